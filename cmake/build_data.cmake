# The program's version, and the data the program finds beside it: the samples the "samples"
# command copies and methods.txt. The build tree holds them beside the program as an
# installation does, so that the built program's "samples" works before it is installed.
# Included by install.cmake and by windows_package.cmake.

# The version is the program's own, as --version shows it.
file(GLOB_RECURSE QV_VERSION_HEADERS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/*.h)
foreach(header ${QV_VERSION_HEADERS})
  file(STRINGS ${header} QV_VERSION_LINE REGEX "inline constexpr std::string_view kVersion = \"")
  if(QV_VERSION_LINE)
    string(REGEX REPLACE ".*kVersion = \"([^\"]+)\".*" "\\1" QV_VERSION "${QV_VERSION_LINE}")
    break()
  endif()
endforeach()
if(NOT QV_VERSION)
  message(FATAL_ERROR "the program's version (kVersion) was not found under src/")
endif()

# The samples the "samples" command copies: the results files of samples/ and methods.txt.
file(GLOB QV_SAMPLE_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/samples/*.txt ${CMAKE_SOURCE_DIR}/samples/*.ca)
list(REMOVE_ITEM QV_SAMPLE_FILES ${CMAKE_SOURCE_DIR}/samples/methods.txt)
set(QV_METHODS_FILE ${CMAKE_SOURCE_DIR}/samples/methods.txt)

set(QV_BUILD_DATA ${CMAKE_BINARY_DIR}/share/quorvantixel)
set(QV_BUILD_DATA_FILES)
foreach(sample ${QV_SAMPLE_FILES})
  get_filename_component(name ${sample} NAME)
  list(APPEND QV_BUILD_DATA_FILES ${QV_BUILD_DATA}/samples/${name})
  add_custom_command(OUTPUT ${QV_BUILD_DATA}/samples/${name}
                     COMMAND ${CMAKE_COMMAND} -E copy ${sample} ${QV_BUILD_DATA}/samples/${name}
                     DEPENDS ${sample} VERBATIM)
endforeach()
add_custom_command(OUTPUT ${QV_BUILD_DATA}/methods.txt
                   COMMAND ${CMAKE_COMMAND} -E copy ${QV_METHODS_FILE} ${QV_BUILD_DATA}/methods.txt
                   DEPENDS ${QV_METHODS_FILE} VERBATIM)
list(APPEND QV_BUILD_DATA_FILES ${QV_BUILD_DATA}/methods.txt)

add_custom_target(build_data ALL DEPENDS ${QV_BUILD_DATA_FILES})
