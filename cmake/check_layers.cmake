# The include check: every include in the sources goes down the layers of
# cmake/layers.cmake, and every file and folder of the sources has a layer.
#   common  <-  converter/tune  <-  converter/music  <-  converter/reader
#                                               ^-------  converter/tex
#   converter/driver sits above all of these, converter/main.cpp on the
#   driver; sorter uses common only, sorter/main.cpp the sorter.
# What it reads: every file at any depth under common/, converter/ and
# sorter/, whatever its name. What it refuses:
#   - a file or folder there that no layer holds (a new folder under
#     converter/ is given a place in the table first);
#   - an include, of any spelling (`#include "..."`, `#include <...>`,
#     blanks around the `#`, `#include_next`, `#import`, the `%:` digraph),
#     that reaches a project file of a layer that the including file's layer
#     may not use, or a project file outside the layers (tests/, fuzz/). The
#     path is followed as the compiler follows it: a quoted path from the
#     including file's folder first and then from the source root, a path in
#     angle brackets from the source root, `..` and `.` resolved and links
#     followed; a path that names no existing file is judged by every place
#     it could name under the top folders of the sources;
#   - an include whose path is a macro, which the check cannot follow.
# Headers outside the project (`<string>`, `<gtest/gtest.h>`) pass. A call
# into a higher layer without any include is the link check's to catch
# (add_layers in layers.cmake).
# Run as `cmake -DSOURCE_DIR=<root> -P check_layers.cmake`.
cmake_minimum_required(VERSION 3.20)
include(${CMAKE_CURRENT_LIST_DIR}/layers.cmake)

file(REAL_PATH "${SOURCE_DIR}" root)
set(problems "")

foreach(layer IN LISTS LAYERS)
  foreach(used IN LISTS LAYER_USES_${layer})
    if(NOT used IN_LIST LAYERS)
      string(APPEND problems "  layers.cmake: ${layer} uses ${used}, which is no layer\n")
    endif()
  endforeach()
endforeach()

# check_include(<name> <layer> <line>): appends to `problems` where the
# include <line> of the file <name> (relative to the root), in <layer>,
# reaches a place that <layer> may not use.
function(check_include name layer line)
  string(STRIP "${line}" shown)
  set(include_pattern "^[ \t]*(#|%:)[ \t]*(include_next|include|import)[ \t]*(.*)$")
  string(REGEX MATCH "${include_pattern}" matched "${line}")
  set(operand "${CMAKE_MATCH_3}")
  if(operand MATCHES "^\"([^\"]*)\"")
    set(quoted TRUE)
  elseif(operand MATCHES "^<([^>]*)>")
    set(quoted FALSE)
  else()
    set(problems "${problems}  ${name}: ${shown}: an include by a macro, which this check cannot follow\n"
        PARENT_SCOPE)
    return()
  endif()
  set(path "${CMAKE_MATCH_1}")

  get_filename_component(folder "${root}/${name}" DIRECTORY)
  if(IS_ABSOLUTE "${path}")
    set(candidates "${path}")
  elseif(quoted)
    set(candidates "${folder}/${path}" "${root}/${path}")
  else()
    set(candidates "${root}/${path}")
  endif()
  # The file the compiler takes, where one exists; else every place named.
  set(exists FALSE)
  foreach(candidate IN LISTS candidates)
    if(EXISTS "${candidate}" AND NOT IS_DIRECTORY "${candidate}")
      file(REAL_PATH "${candidate}" candidates)
      set(exists TRUE)
      break()
    endif()
  endforeach()

  set(allowed "${layer}" ${LAYER_USES_${layer}})
  foreach(candidate IN LISTS candidates)
    cmake_path(SET target NORMALIZE "${candidate}")
    file(RELATIVE_PATH reached "${root}" "${target}")
    if(reached STREQUAL "" OR reached MATCHES "^\\.\\.(/|$)")
      continue()  # outside the project
    endif()
    layer_of("${reached}" target_layer)
    if(target_layer STREQUAL "")
      if(exists)
        set(problems "${problems}  ${name}: ${shown}: reaches ${reached}, outside the layers\n"
            PARENT_SCOPE)
        return()
      endif()
    elseif(target_layer STREQUAL "?")
      set(problems "${problems}  ${name}: ${shown}: reaches ${reached}, in no layer\n"
          PARENT_SCOPE)
      return()
    elseif(NOT target_layer IN_LIST allowed)
      set(problems "${problems}  ${name}: ${shown}: reaches ${target_layer}, which ${layer} may not use\n"
          PARENT_SCOPE)
      return()
    endif()
  endforeach()
endfunction()

foreach(top IN LISTS LAYER_ROOTS)
  if(NOT IS_DIRECTORY "${root}/${top}")
    continue()
  endif()
  file(GLOB_RECURSE entries LIST_DIRECTORIES true "${root}/${top}/*")
  list(SORT entries)
  # Folders first: one that no layer holds is named once, not with its files.
  set(placeless "")
  foreach(entry IN LISTS entries)
    if(NOT IS_DIRECTORY "${entry}")
      continue()
    endif()
    file(RELATIVE_PATH name "${root}" "${entry}")
    layer_of("${name}" layer)
    if(NOT layer STREQUAL "?")
      continue()
    endif()
    set(holds_layers FALSE)  # a folder such as converter/ that holds layers
    foreach(some IN LISTS LAYERS)
      string(FIND "${some}" "${name}/" at)
      if(at EQUAL 0)
        set(holds_layers TRUE)
      endif()
    endforeach()
    get_filename_component(parent "${name}" DIRECTORY)
    if(parent IN_LIST placeless)
      list(APPEND placeless "${name}")
    elseif(NOT holds_layers)
      list(APPEND placeless "${name}")
      string(APPEND problems "  ${name}/: a folder in no layer; give it a place in cmake/layers.cmake\n")
    endif()
  endforeach()

  foreach(entry IN LISTS entries)
    if(IS_DIRECTORY "${entry}")
      continue()
    endif()
    file(RELATIVE_PATH name "${root}" "${entry}")
    layer_of("${name}" layer)
    if(layer STREQUAL "?")
      get_filename_component(folder "${name}" DIRECTORY)
      if(NOT folder IN_LIST placeless)
        string(APPEND problems "  ${name}: a file in no layer; give it a place in cmake/layers.cmake\n")
      endif()
      continue()
    endif()
    file(STRINGS "${entry}" lines REGEX "^[ \t]*(#|%:)[ \t]*(include|import)")
    foreach(line IN LISTS lines)
      check_include("${name}" "${layer}" "${line}")
    endforeach()
  endforeach()
endforeach()

if(problems)
  message(FATAL_ERROR "against the layers of cmake/layers.cmake:\n${problems}")
endif()
