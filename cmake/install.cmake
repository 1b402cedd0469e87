# The program as it is installed: the binary, the man page, the bash completion, the samples and
# the documents, with `cmake --install build [--prefix DIR]` (the default prefix is /usr/local),
# and the Debian package made by `cpack -G DEB` from the same rules; then the tests of those.
# Included at the end of CMakeLists.txt, after the program's and the tests' targets.

include(GNUInstallDirs)

include(cmake/build_data.cmake)

# The bash completion, written from the program's table of options by a small build tool.
add_executable(make_completion ${CMAKE_SOURCE_DIR}/cmake/make_completion.cpp)
target_link_libraries(make_completion PRIVATE quorv)
set(QV_COMPLETION ${CMAKE_BINARY_DIR}/completion/quorvantixel)
add_custom_command(OUTPUT ${QV_COMPLETION}
                   COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/completion
                   COMMAND make_completion ${QV_COMPLETION}
                   DEPENDS make_completion VERBATIM)

set(QV_MAINTAINER "Quorvantixel maintainers <maintainers@quorvantixel.example>"
    CACHE STRING "The package's maintainer, name and address, for the Debian package")

# For the Debian package: the changelog and the man page compressed as Debian wants them.
set(QV_DEB_DIR ${CMAKE_BINARY_DIR}/debian)
configure_file(${CMAKE_SOURCE_DIR}/cmake/changelog.in ${QV_DEB_DIR}/changelog @ONLY)
find_program(QV_GZIP gzip)
add_custom_command(OUTPUT ${QV_DEB_DIR}/changelog.gz ${QV_DEB_DIR}/quorvantixel.6.gz
                   COMMAND ${QV_GZIP} -9nc ${QV_DEB_DIR}/changelog > ${QV_DEB_DIR}/changelog.gz
                   COMMAND ${QV_GZIP} -9nc ${CMAKE_SOURCE_DIR}/doc/quorvantixel.6 > ${QV_DEB_DIR}/quorvantixel.6.gz
                   DEPENDS ${QV_DEB_DIR}/changelog ${CMAKE_SOURCE_DIR}/doc/quorvantixel.6)

add_custom_target(installed_files ALL DEPENDS ${QV_BUILD_DATA_FILES} ${QV_COMPLETION}
                  ${QV_DEB_DIR}/changelog.gz ${QV_DEB_DIR}/quorvantixel.6.gz)

# ---- What is installed ----
# The component "program" is in every installation; "plain" only in `cmake --install` (the
# program in bin/, the man page as it is), "debian" only in the package (the program in
# games/, as Debian keeps games, the man page and the changelog compressed). The man page is a
# game's, in section 6, in both: its section is written in the page itself. The program stays
# in bin/ of a prefix, where ~/.local/bin is on the PATH and ~/.local/games is not
# (-DCMAKE_INSTALL_BINDIR=games gives Debian's layout under /usr/local too).
install(TARGETS quorvantixel RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT plain)
install(TARGETS quorvantixel RUNTIME DESTINATION games COMPONENT debian EXCLUDE_FROM_ALL)
install(FILES ${QV_SAMPLE_FILES} DESTINATION ${CMAKE_INSTALL_DATADIR}/quorvantixel/samples COMPONENT program)
install(FILES ${QV_METHODS_FILE} DESTINATION ${CMAKE_INSTALL_DATADIR}/quorvantixel COMPONENT program)
install(FILES ${CMAKE_SOURCE_DIR}/README.md ${QV_METHODS_FILE} ${CMAKE_SOURCE_DIR}/doc/copyright
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/quorvantixel COMPONENT program)
install(FILES ${QV_COMPLETION} DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions COMPONENT program)
install(FILES ${CMAKE_SOURCE_DIR}/doc/quorvantixel.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6 COMPONENT plain)
install(FILES ${QV_DEB_DIR}/quorvantixel.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6 COMPONENT debian
        EXCLUDE_FROM_ALL)
install(FILES ${QV_DEB_DIR}/changelog.gz DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/quorvantixel COMPONENT debian
        EXCLUDE_FROM_ALL)

# ---- The Debian package: quorvantixel_<version>_<arch>.deb ----
set(CPACK_PACKAGE_NAME quorvantixel)
set(CPACK_PACKAGE_VERSION ${QV_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_CONTACT "${QV_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "full-screen lottery number chooser: analysis, prediction, wheels")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Quorvantixel helps a lottery player choose numbers at a text terminal
(80 x 25). It keeps a results file of past drawings, tests a catalogue of
841 prediction methods against it, predicts the next drawing from the best
of them, and builds lottery wheels with a guaranteed number of hits.
Companion commands import published draw histories, analyse and predict
for scripts, back test the methods and the program's advice against fair
drawings, search for smaller wheels with the same guarantee and check what
the tickets of a wheel cover. No method can make a fair drawing
predictable: the back test shows how the methods compare with chance.")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_COMPONENTS_ALL program debian)
set(CPACK_GENERATOR DEB)
include(CPack)

if(QV_TESTS)
  target_compile_definitions(quorv_tests PRIVATE QV_DOC_DIR="${CMAKE_SOURCE_DIR}/doc")
  add_dependencies(quorv_tests installed_files)  # the samples beside the test program
  # The man page passes a man-page linter without a warning.
  add_test(NAME package.man_page_lint
           COMMAND bash ${CMAKE_SOURCE_DIR}/tests/package/man_page_lint.sh ${CMAKE_SOURCE_DIR}/doc/quorvantixel.6)
  # The completion, driven through bash's completion machinery.
  add_test(NAME package.bash_completion
           COMMAND bash ${CMAKE_SOURCE_DIR}/tests/package/bash_completion.sh ${QV_COMPLETION}
                   $<TARGET_FILE:quorvantixel>)
  # An installation into a folder of one's own, without root.
  add_test(NAME package.install_prefix
           COMMAND bash ${CMAKE_SOURCE_DIR}/tests/package/install_prefix.sh ${CMAKE_BINARY_DIR} ${QV_VERSION})
  # The Debian package, made from a build without sanitizers (one is what would be shipped).
  if(NOT QV_SANITIZE)
    add_test(NAME package.debian
             COMMAND bash ${CMAKE_SOURCE_DIR}/tests/package/debian_package.sh ${CMAKE_BINARY_DIR} ${QV_VERSION}
                     ${CMAKE_SOURCE_DIR})
  endif()
endif()
