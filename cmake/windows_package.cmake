# The Windows build as it is shipped: a zip to unpack anywhere (cpack -G ZIP) and an installer
# (cpack -G NSIS) that puts the program in Program Files with a Start-menu entry and an
# uninstaller. Both hold the program, the samples and methods.txt where the "samples" command
# finds them (share\quorvantixel beside the program), methods.txt, the README and the licence
# to read, and "Start here.cmd", which opens a console of 80 x 25 in a folder of the user's own.
include(cmake/build_data.cmake)

install(TARGETS quorvantixel RUNTIME DESTINATION . COMPONENT program)
install(FILES ${QV_SAMPLE_FILES} DESTINATION share/quorvantixel/samples COMPONENT program)
install(FILES ${QV_METHODS_FILE} DESTINATION share/quorvantixel COMPONENT program)
install(FILES ${QV_METHODS_FILE} ${CMAKE_SOURCE_DIR}/README.md ${CMAKE_SOURCE_DIR}/LICENSE
              "${CMAKE_SOURCE_DIR}/cmake/Start here.cmd"
        DESTINATION . COMPONENT program)

set(CPACK_PACKAGE_NAME quorvantixel)
set(CPACK_PACKAGE_VENDOR "Quorvantixel maintainers")
set(CPACK_PACKAGE_VERSION ${QV_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "The lottery analyst: past drawings, prediction methods tested against them, wheels")
set(CPACK_PACKAGE_FILE_NAME quorvantixel-${QV_VERSION}-win64)
set(CPACK_PACKAGE_INSTALL_DIRECTORY Quorvantixel)
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR ZIP)
# The installer: 64-bit Program Files, the Start-menu entry runs "Start here.cmd".
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
set(CPACK_NSIS_DISPLAY_NAME "Quorvantixel ${QV_VERSION}")
set(CPACK_NSIS_PACKAGE_NAME "Quorvantixel")
set(CPACK_NSIS_MENU_LINKS "Start here.cmd" "Quorvantixel")
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
include(CPack)

if(QV_TESTS)
  # The zip and the installer are made and their listings checked.
  add_test(NAME windows.package COMMAND bash ${CMAKE_SOURCE_DIR}/tests/windows/package.sh ${CMAKE_BINARY_DIR}
                                        ${QV_VERSION})
  set_tests_properties(windows.package PROPERTIES LABELS windows TIMEOUT 300)
endif()
