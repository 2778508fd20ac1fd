# The checks of the layers on a copy of the small tree in fixture/: the clean
# tree passes, and each way against the direction fails the check meant for
# it, with a message that names the offending file.
#   CHECK=include  the include check (cmake/check_layers.cmake) on every
#                  spelling of an include up the layers, and on a file and a
#                  folder that no layer holds;
#   CHECK=link     the link check of add_layers on a call up the layers that
#                  no include shows: the include check lets it pass, the
#                  build fails.
# Run as `cmake -DCHECK=include|link -DSOURCE_DIR=<project root>
#   -DWORK_DIR=<scratch folder> [-DCXX=<compiler> -DGENERATOR=<generator>]
#   -P layers_test.cmake`.
cmake_minimum_required(VERSION 3.20)

set(tree "${WORK_DIR}/tree")
file(REMOVE_RECURSE "${WORK_DIR}")
file(COPY "${SOURCE_DIR}/tests/layers/fixture/" DESTINATION "${tree}")

# include_check(<result> <output>): runs the include check on the tree.
function(include_check result output)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${tree}
            -P ${SOURCE_DIR}/cmake/check_layers.cmake
    RESULT_VARIABLE status OUTPUT_VARIABLE text ERROR_VARIABLE text)
  set(${result} "${status}" PARENT_SCOPE)
  set(${output} "${text}" PARENT_SCOPE)
endfunction()

set(failures "")
include_check(status output)
if(NOT status EQUAL 0)
  string(APPEND failures "the include check refuses the clean tree:\n${output}\n")
endif()

if(CHECK STREQUAL "include")
  # A file added to the clean tree, its one line, and what the message names.
  set(cases
    converter/reader/angle.cpp    [[#include <converter/tex/writer.h>]]
      converter/reader/angle.cpp
    converter/reader/steps/up.h   [[#include "../../tex/writer.h"]]
      converter/reader/steps/up.h
    converter/reader/blanks.cpp   [[  #   include "converter/tex/writer.h"]]
      converter/reader/blanks.cpp
    converter/reader/through.cpp  [[#include "converter/reader/../tex/./writer.h"]]
      converter/reader/through.cpp
    converter/reader/next.cpp     [[#include_next <converter/tex/writer.h>]]
      converter/reader/next.cpp
    common/upwards.cpp            [[#include "converter/reader/reader.h"]]
      common/upwards.cpp
    common/absent.cpp             [[#include "sorter/order.h"]]
      common/absent.cpp
    converter/tex/macro.cpp       [[#include READER_HEADER]]
      converter/tex/macro.cpp
    converter/midi/midi.h         [[#pragma once]] 
      converter/midi/
    converter/notes.h             [[#pragma once]]
      converter/notes.h
  )
  list(LENGTH cases length)
  math(EXPR last "${length} - 1")
  foreach(at RANGE 0 ${last} 3)
    math(EXPR at_text "${at} + 1")
    math(EXPR at_named "${at} + 2")
    list(GET cases ${at} file)
    list(GET cases ${at_text} text)
    list(GET cases ${at_named} named)
    file(WRITE "${tree}/${file}" "${text}\n")
    include_check(status output)
    if(status EQUAL 0)
      string(APPEND failures "${file} (${text}) passes the include check\n")
    endif()
    string(FIND "${output}" " ${named}:" named_at)
    if(NOT status EQUAL 0 AND named_at EQUAL -1)
      string(APPEND failures "the include check refuses ${file} (${text}) without naming ${named}:\n${output}\n")
    endif()
    file(REMOVE "${tree}/${file}")
    if(file MATCHES "^converter/midi/")
      file(REMOVE_RECURSE "${tree}/converter/midi")
    endif()
  endforeach()

elseif(CHECK STREQUAL "link")
  set(build "${WORK_DIR}/build")
  set(ENV{MAKEFLAGS} "")  # the fixture's build is not part of an outer make
  set(options "")
  if(GENERATOR)
    list(APPEND options -G "${GENERATOR}")
  endif()
  if(CXX)
    list(APPEND options "-DCMAKE_CXX_COMPILER=${CXX}")
  endif()
  execute_process(
    COMMAND ${CMAKE_COMMAND} -S ${tree} -B ${build} ${options}
            -DLAYERS_MODULE=${SOURCE_DIR}/cmake/layers.cmake
    RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "the fixture does not configure:\n${output}")
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} --build ${build}
                  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT status EQUAL 0)
    string(APPEND failures "the clean tree does not build:\n${output}\n")
  endif()

  # The reader calls the TeX writer, declaring the function itself.
  file(WRITE "${tree}/converter/reader/call.cpp"
       "int write_tex();\n\nint read_and_write() { return write_tex(); }\n")
  include_check(status output)
  if(NOT status EQUAL 0)
    string(APPEND failures "the include check refuses a call without an include:\n${output}\n")
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} --build ${build}
                  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(status EQUAL 0)
    string(APPEND failures "the reader's call of the TeX writer builds\n")
  # As GNU ld and as lld say it.
  elseif(NOT output MATCHES "call\\.cpp[^\n]*undefined reference[^\n]*write_tex"
         AND NOT output MATCHES "undefined symbol: write_tex[^\n]*\n[^\n]*call\\.cpp")
    string(APPEND failures "the build fails without naming call.cpp and write_tex:\n${output}\n")
  endif()

else()
  message(FATAL_ERROR "CHECK is include or link, not '${CHECK}'")
endif()

if(failures)
  message(FATAL_ERROR "${failures}")
endif()
