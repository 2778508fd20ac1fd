# The layers of the sources, what each may use, and the libraries they are
# built into. Both checks of the direction read this one table: the include
# check (check_layers.cmake) and the link check (add_layers below).
#
# A layer is a path under the source root: a folder with everything under
# it, or a single file (a program's main.cpp). A file belongs to the layer of
# the longest path that holds it. A layer may use itself and the layers its
# USES names, no other; the lists are written out whole (what a layer may use
# through another is listed too). A layer with a LIBRARY is built into that
# static library from its .cpp files, linking the libraries of the layers it
# uses; a layer without one is a program's file, built by the project.

set(LAYERS "")
set(_LAYERS_CMAKE_DIR "${CMAKE_CURRENT_LIST_DIR}")

# layer(<path> [LIBRARY <name>] [USES <path>...]): adds a layer to the table.
macro(layer path)
  cmake_parse_arguments(_layer "" "LIBRARY" "USES" ${ARGN})
  list(APPEND LAYERS "${path}")
  set("LAYER_LIBRARY_${path}" "${_layer_LIBRARY}")
  set("LAYER_USES_${path}" "${_layer_USES}")
endmacro()

# Index records and formats, fatal errors, line reading (both programs).
layer(common             LIBRARY index_common)
# The converter morvalen: the tune model; keys, meters, lengths and
# transposition; the tune reader; the TeX writer; the run; its main.
layer(converter/tune     LIBRARY tune    USES common)
layer(converter/music    LIBRARY music   USES converter/tune common)
layer(converter/reader   LIBRARY reader  USES converter/music converter/tune common)
layer(converter/tex      LIBRARY tex     USES converter/music converter/tune common)
layer(converter/driver   LIBRARY driver  USES converter/reader converter/tex converter/music
                                              converter/tune common)
layer(converter/main.cpp                 USES converter/driver common)
# The index sorter tessaly and its main.
layer(sorter             LIBRARY sorter  USES common)
layer(sorter/main.cpp                    USES sorter common)
# The PDF and book command morvalen-pdf, which runs the two programs and TeX.
layer(pdf                LIBRARY pdf)
layer(pdf/main.cpp                       USES pdf)

# The top folders of the sources (common, converter, sorter): every file and
# folder under them must lie in a layer.
set(LAYER_ROOTS "")
foreach(_path IN LISTS LAYERS)
  string(REGEX REPLACE "/.*" "" _top "${_path}")
  list(APPEND LAYER_ROOTS "${_top}")
endforeach()
list(REMOVE_DUPLICATES LAYER_ROOTS)

# layer_of(<path> <out>): the layer of <path>, relative to the source root.
# <out> is the layer; "?" for a place under a top folder of the sources that
# no layer holds; "" for a place outside the sources.
function(layer_of path out)
  set(best "")
  set(best_length 0)
  foreach(layer IN LISTS LAYERS)
    string(FIND "${path}/" "${layer}/" at)
    string(LENGTH "${layer}" length)
    if(at EQUAL 0 AND length GREATER best_length)
      set(best "${layer}")
      set(best_length ${length})
    endif()
  endforeach()
  if(best STREQUAL "")
    string(REGEX REPLACE "/.*" "" top "${path}")
    if(top IN_LIST LAYER_ROOTS)
      set(best "?")
    endif()
  endif()
  set(${out} "${best}" PARENT_SCOPE)
endfunction()

# add_layers(): the targets of the layers whose folders are under the current
# source folder:
#   layer_check        runs the include check; every layer's library waits
#                      for it
#   <library>          each layer's static library, linking the libraries of
#                      the layers it uses (an interface library where the
#                      layer has no .cpp file)
#   <library>_links    the link check: a program made of the whole library
#                      and a main that does nothing, linked with the
#                      libraries of the layers it uses and nothing else, so
#                      that a call into any other layer is an undefined
#                      symbol and fails the build. Linking a program rather
#                      than a shared library needs no position-independent
#                      code and no second compile, and the sanitizers'
#                      runtimes come with it as with every program.
function(add_layers)
  set(root "${CMAKE_CURRENT_SOURCE_DIR}")
  add_custom_target(layer_check ALL
    COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${root}
            -P ${_LAYERS_CMAKE_DIR}/check_layers.cmake
    COMMENT "Checking that every include goes down the layers")
  set(empty_main "${CMAKE_CURRENT_BINARY_DIR}/layer_links_main.cpp")
  file(CONFIGURE OUTPUT "${empty_main}" CONTENT "int main() { return 0; }\n")
  add_library(layer_links_main OBJECT "${empty_main}")

  foreach(layer IN LISTS LAYERS)
    set(library "${LAYER_LIBRARY_${layer}}")
    if(NOT library)
      continue()
    endif()
    set(uses "")
    foreach(used IN LISTS LAYER_USES_${layer})
      if(LAYER_LIBRARY_${used})
        list(APPEND uses "${LAYER_LIBRARY_${used}}")
      endif()
    endforeach()
    # The layer's own sources: those under its folder that no deeper layer
    # (a program's main.cpp) holds.
    file(GLOB_RECURSE found CONFIGURE_DEPENDS "${root}/${layer}/*.cpp")
    set(sources "")
    foreach(source IN LISTS found)
      file(RELATIVE_PATH name "${root}" "${source}")
      layer_of("${name}" owner)
      if(owner STREQUAL layer)
        list(APPEND sources "${source}")
      endif()
    endforeach()
    if(NOT sources)
      add_library(${library} INTERFACE)
      target_link_libraries(${library} INTERFACE ${uses})
      continue()
    endif()
    add_library(${library} STATIC ${sources})
    target_link_libraries(${library} PUBLIC ${uses})
    add_dependencies(${library} layer_check)

    add_executable(${library}_links $<TARGET_OBJECTS:layer_links_main>)
    target_link_libraries(${library}_links PRIVATE
      "-Wl,--whole-archive,$<TARGET_FILE:${library}>,--no-whole-archive" ${library})
  endforeach()
endfunction()

