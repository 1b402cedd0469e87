# Checks the includes of src/ against the floors, without building: every file includes only
# files of the floors its own floor sees, and the engines' headers include nothing of the
# platform either (their sources may reach the files through it; what the companion commands
# include of an engine stays free of the machine).
#   cmake -DQV_SOURCE_DIR=<source dir> -P cmake/check_includes.cmake
cmake_minimum_required(VERSION 3.20)
include(${CMAKE_CURRENT_LIST_DIR}/floors.cmake)
file(GLOB_RECURSE files RELATIVE ${QV_SOURCE_DIR}/src ${QV_SOURCE_DIR}/src/*.h ${QV_SOURCE_DIR}/src/*.cpp)
list(REMOVE_ITEM files main.cpp)
set(faults 0)
foreach(path ${files})
  qv_floor_of(${path} floor)
  file(STRINGS ${QV_SOURCE_DIR}/src/${path} lines REGEX "^#include \"")
  foreach(line ${lines})
    string(REGEX REPLACE "^#include \"([^\"]+)\".*" "\\1" included "${line}")
    if(NOT EXISTS ${QV_SOURCE_DIR}/src/${included})
      continue()  # a header of the tests' or a sibling's own, not one of src/
    endif()
    qv_floor_of(${included} reached)
    if(NOT reached IN_LIST QV_FLOOR_${floor}_SEES)
      message("src/${path} (${floor}) includes ${included} (${reached}): against the grain")
      math(EXPR faults "${faults} + 1")
    elseif(floor STREQUAL engines AND path MATCHES "\\.h$" AND reached STREQUAL platform)
      message("src/${path}, an engine's header, includes ${included} of the platform")
      math(EXPR faults "${faults} + 1")
    endif()
  endforeach()
endforeach()
if(faults GREATER 0)
  message(FATAL_ERROR "${faults} includes against the floors")
endif()
