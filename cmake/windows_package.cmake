# The Windows build as it is shipped: a zip to unpack anywhere (cpack -G ZIP) and an installer
# (cpack -G NSIS), both with the program, the samples, methods.txt, the README, the licence and
# "Start here.cmd", which opens a console of 80 x 25 in a folder of the user's own.
include(cmake/build_data.cmake)
