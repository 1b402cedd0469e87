# The floors of src/, lowest first, and what each one stands on:
#   core      src/core/: the shared vocabulary
#   platform  src/platform/: the machine under the program; what one system does its own way is in
#             src/platform/posix/ or src/platform/windows/, behind the same headers, and only the
#             folder of the system built for is compiled
#   screen    src/screen/: the text-screen kit
#   state     the subsystems' state: their *_state units, drawing_store, wheel_parameters and
#             prediction_list
#   engines   src/methods/ and every other unit of results/, analysis/ and wheel/ that is not one
#             of their screens: the computing that runs without a screen
#   commands  src/commands/: the command line and the companion commands, which run without
#             the screen
#   program   the full-screen program: src/help/, program.h, and the subsystems' screens and
#             runs on the screen, the units named *_menu, *_screen, *_window, *_display or
#             *_entry, and program_* (what works on the whole program, such as its results file)
#   shell     src/shell/: start-up, the main menu, the configuration file
# A file joins its floor by its folder and name alone; a new unit of results/, analysis/ or
# wheel/ is an engine unless its name says it is a screen.
set(QV_FLOORS core platform screen state engines commands program shell)
set(QV_FLOOR_core_SEES core)
set(QV_FLOOR_platform_SEES core platform)
set(QV_FLOOR_screen_SEES core platform screen)
set(QV_FLOOR_state_SEES core state)
set(QV_FLOOR_engines_SEES core platform state engines)
set(QV_FLOOR_commands_SEES core platform state engines commands)
set(QV_FLOOR_program_SEES core platform screen state engines program)
set(QV_FLOOR_shell_SEES core platform screen state engines program shell)

set(QV_STATE_UNITS "(_state|^drawing_store|^wheel_parameters|^prediction_list)$")
set(QV_PROGRAM_UNITS "(_menu|_screen|_window|_display|_entry)$|^program_")

# The floor of a file of src/, given by its path below src/.
function(qv_floor_of path out)
  string(REGEX REPLACE "\\.(h|cpp)$" "" unit "${path}")
  get_filename_component(name "${unit}" NAME)
  if(path MATCHES "^(core|platform|screen|shell|commands)/")
    set(floor ${CMAKE_MATCH_1})
  elseif(path MATCHES "^help/" OR path STREQUAL "program.h")
    set(floor program)
  elseif(path MATCHES "^(results|analysis|wheel|methods)/")
    if(name MATCHES "${QV_STATE_UNITS}")
      set(floor state)
    elseif(path MATCHES "^methods/" OR NOT name MATCHES "${QV_PROGRAM_UNITS}")
      set(floor engines)
    else()
      set(floor program)
    endif()
  else()
    message(FATAL_ERROR "src/${path} is on no floor: give it a folder of the layout")
  endif()
  set(${out} ${floor} PARENT_SCOPE)
endfunction()

# One static library qv_<floor> for every floor. The headers of a floor are reached through
# build/floors/<floor>/, which holds one forwarding header for each; a floor's include path
# holds the folders of the floors it sees and no other.
function(qv_add_floors)
  set(root ${CMAKE_BINARY_DIR}/floors)
  file(GLOB_RECURSE files CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR}/src
       ${CMAKE_SOURCE_DIR}/src/*.cpp ${CMAKE_SOURCE_DIR}/src/*.h)
  list(REMOVE_ITEM files main.cpp)
  if(WIN32)
    list(FILTER files EXCLUDE REGEX "^platform/posix/")
  else()
    list(FILTER files EXCLUDE REGEX "^platform/windows/")
  endif()
  set(made "")
  foreach(path ${files})
    qv_floor_of(${path} floor)
    if(path MATCHES "\\.cpp$")
      list(APPEND sources_${floor} ${CMAKE_SOURCE_DIR}/src/${path})
    else()
      set(forward ${root}/${floor}/${path})
      set(alone ${root}/alone/${path}.cpp)
      file(CONFIGURE OUTPUT ${forward} CONTENT "#pragma once\n#include \"${CMAKE_SOURCE_DIR}/src/${path}\"\n")
      file(CONFIGURE OUTPUT ${alone} CONTENT "#include \"${path}\"\n")
      list(APPEND made ${forward} ${alone})
      list(APPEND sources_${floor} ${alone})
    endif()
  endforeach()
  # Forwarding headers of files that are gone, or that changed floor, are removed.
  file(GLOB_RECURSE old ${root}/*)
  foreach(f ${old})
    if(NOT f IN_LIST made)
      file(REMOVE ${f})
    endif()
  endforeach()

  set(below "")
  foreach(floor ${QV_FLOORS})
    add_library(qv_${floor} STATIC ${sources_${floor}})
    foreach(seen ${QV_FLOOR_${floor}_SEES})
      target_include_directories(qv_${floor} PRIVATE ${root}/${seen})
    endforeach()
    foreach(lower ${below})
      if(lower IN_LIST QV_FLOOR_${floor}_SEES)
        target_link_libraries(qv_${floor} PUBLIC qv_${lower})
      endif()
    endforeach()
    list(APPEND below ${floor})
  endforeach()
endfunction()
