# The program as it is installed: the man page, the bash completion, the samples, and the
# Debian package built from the same rules; and the tests of those. Included at the end of
# CMakeLists.txt, after the program's and the tests' targets.

if(QV_TESTS)
  target_compile_definitions(quorv_tests PRIVATE QV_DOC_DIR="${CMAKE_SOURCE_DIR}/doc")
  # The man page passes a man-page linter without a warning.
  add_test(NAME package.man_page_lint
           COMMAND bash ${CMAKE_SOURCE_DIR}/tests/package/man_page_lint.sh ${CMAKE_SOURCE_DIR}/doc/quorvantixel.1)
endif()
