# Checks that every folder includes only from itself and the layers below
# it, so that a dependency against the direction fails the build:
#   common  <-  converter/tune  <-  converter/music  <-  converter/reader
#                                               ^-------  converter/tex
#   converter/driver sits above all; sorter uses common only.
# Run as `cmake -DSOURCE_DIR=<root> -P check_layers.cmake`.
set(allowed_common "common")
set(allowed_converter/tune "common;converter/tune")
set(allowed_converter/music "common;converter/tune;converter/music")
set(allowed_converter/reader "common;converter/tune;converter/music;converter/reader")
set(allowed_converter/tex "common;converter/tune;converter/music;converter/tex")
set(allowed_converter/driver
    "common;converter/tune;converter/music;converter/reader;converter/tex;converter/driver")
set(allowed_sorter "common;sorter")

set(violations "")
foreach(layer common converter/tune converter/music converter/reader converter/tex
        converter/driver sorter)
  file(GLOB sources "${SOURCE_DIR}/${layer}/*.h" "${SOURCE_DIR}/${layer}/*.cpp")
  foreach(source ${sources})
    file(STRINGS "${source}" includes REGEX "^#include \"")
    foreach(line ${includes})
      string(REGEX REPLACE "^#include \"(.*)/[^/]*\".*$" "\\1" folder "${line}")
      list(FIND allowed_${layer} "${folder}" found)
      if(found EQUAL -1)
        file(RELATIVE_PATH name "${SOURCE_DIR}" "${source}")
        string(APPEND violations "  ${name}: ${line}\n")
      endif()
    endforeach()
  endforeach()
endforeach()
if(violations)
  message(FATAL_ERROR "includes against the direction of the layers:\n${violations}")
endif()
