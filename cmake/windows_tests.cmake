# The unit tests of the Windows build, run under Wine by ctest (the toolchain names Wine as the
# emulator). GoogleTest is built from Debian's sources with the cross-compiler.
#
# Left out of the Windows build, each for its reason:
#   - tests/support/file_calls.cpp and the tests that use it: they stand in for the C
#     library's fsync and rename and kill forked children at a chosen call, which only a POSIX
#     system has; the Windows files' promises are tested by tests/windows/ instead.
#   - tests of the POSIX terminal (a pseudo-terminal, termios, signals, terminal descriptions)
#     and of POSIX file semantics (modes, links, descriptors, resource limits).
#   - the man page's test: the man page belongs to the Linux installation.
set(QV_GTEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest's sources, built for the Windows tests")
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(gtest_disable_pthreads OFF CACHE BOOL "" FORCE)
add_subdirectory(${QV_GTEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
target_compile_options(gtest PRIVATE -w)
target_compile_options(gtest_main PRIVATE -w)  # GoogleTest names its GTest:: targets itself

set(QV_POSIX_ONLY_TESTS
    tests/support/file_calls.cpp
    tests/platform/files_test.cpp
    tests/platform/terminal_platform_test.cpp
    tests/platform/terminal_type_test.cpp
    tests/platform/streamed_report_test.cpp
    tests/results/interrupted_save_test.cpp
    tests/results/drawing_entry_test.cpp
    tests/results/program_results_file_test.cpp
    tests/results/file_screen_test.cpp
    tests/shell/main_menu_test.cpp
    tests/shell/config_file_test.cpp
    tests/shell/own_files_test.cpp
    tests/commands/companion_commands_test.cpp
    tests/commands/man_page_test.cpp)
foreach(source ${QV_POSIX_ONLY_TESTS})
  list(REMOVE_ITEM QV_TEST_SOURCES ${CMAKE_SOURCE_DIR}/${source})
endforeach()

# Wine keeps its prefix in the build folder, so the tests never touch the user's own. It is made
# once before the tests, which would otherwise all start making it at the same moment.
set(QV_WINE_ENVIRONMENT "WINEPREFIX=${CMAKE_BINARY_DIR}/wineprefix" "WINEDEBUG=-all")
add_test(NAME windows.wine_prefix COMMAND ${CMAKE_COMMAND} -E env ${QV_WINE_ENVIRONMENT} ${QV_WINE} wineboot -u)
set_tests_properties(windows.wine_prefix PROPERTIES FIXTURES_SETUP wine_prefix LABELS windows)

# The Linux build's program, for the tests that compare what the two make of the same files.
set(QV_LINUX_PROGRAM "" CACHE FILEPATH "The Linux build's quorvantixel, for the comparing tests")

# Test cases built for Windows that cannot apply there, each with its reason. They are listed
# with the label "posix-only", which the test command leaves out (ctest -LE posix-only).
set(QV_POSIX_ONLY_CASES
    # Windows' names are blind to case: "lotto.txt" is there when LOTTO.TXT is.
    SamplesTest.LeavesEveryFileThatIsThereInAnyCase
    # They make symbolic links with std::filesystem, which on Windows needs a privilege an
    # ordinary user lacks; Wine's CreateSymbolicLinkW reports success and makes no link.
    ReportFile.OnlyOverAnEarlierReportAndNeverOverAResultsFileOrAHeldOne
    SamplesTest.WhatIsInTheWayOfASampleIsToldAndFails)
list(JOIN QV_POSIX_ONLY_CASES ":" QV_POSIX_ONLY_FILTER)

function(qv_add_windows_unit_tests target)
  # The test cases are listed when the tests run (a listing at build time would start Wine in
  # the middle of the build).
  # WindowsFilesChild is the part of a test that the test runs itself in a child process.
  gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120
                       TEST_FILTER "-${QV_POSIX_ONLY_FILTER}:WindowsFilesChild.*"
                       PROPERTIES LABELS windows ENVIRONMENT "${QV_WINE_ENVIRONMENT}" FIXTURES_REQUIRED wine_prefix)
  gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120 TEST_FILTER "${QV_POSIX_ONLY_FILTER}"
                       PROPERTIES LABELS posix-only ENVIRONMENT "${QV_WINE_ENVIRONMENT}" FIXTURES_REQUIRED wine_prefix)
  add_dependencies(${target} build_data)  # the samples beside the test program

  # The companion commands make the same bytes as the Linux build's program on the samples.
  add_test(NAME windows.same_as_linux
           COMMAND bash ${CMAKE_SOURCE_DIR}/tests/windows/same_as_linux.sh $<TARGET_FILE:quorvantixel>
                   "${QV_LINUX_PROGRAM}" ${CMAKE_SOURCE_DIR})
  # The full-screen program in Wine's console shows the Linux build's screens for the same keys.
  add_test(NAME windows.screens
           COMMAND bash ${CMAKE_SOURCE_DIR}/tests/windows/screens.sh $<TARGET_FILE:quorvantixel> "${QV_LINUX_PROGRAM}"
                   ${CMAKE_SOURCE_DIR})
  set_tests_properties(windows.screens PROPERTIES LABELS windows ENVIRONMENT "${QV_WINE_ENVIRONMENT}"
                                                  FIXTURES_REQUIRED wine_prefix TIMEOUT 300 RUN_SERIAL TRUE)
  set_tests_properties(windows.same_as_linux PROPERTIES LABELS windows ENVIRONMENT "${QV_WINE_ENVIRONMENT}"
                                                        FIXTURES_REQUIRED wine_prefix TIMEOUT 300)
endfunction()
