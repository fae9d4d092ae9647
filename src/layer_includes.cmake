# SPDX-FileCopyrightText: 2026 The Morrowby developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks that no source of src/ includes a header of a layer above its own.
#   cmake -DSRC=<src folder> -P layer_includes.cmake
include(${SRC}/layers.cmake)

set(faults "")
foreach(layer ${layers})
  file(GLOB_RECURSE sources ${SRC}/${layer}/*.h ${SRC}/${layer}/*.cpp)
  foreach(source ${sources})
    file(STRINGS ${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]+\"[a-z_]+/")
    foreach(line ${includes})
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]+\"([a-z_]+)/.*" "\\1" used "${line}")
      if(NOT DEFINED rank_${used})
        continue()
      endif()
      if(rank_${used} GREATER rank_${layer} OR (NOT used STREQUAL layer AND rank_${used} EQUAL rank_${layer}))
        file(RELATIVE_PATH where ${SRC} ${source})
        list(APPEND faults "${where}: ${line}")
      endif()
    endforeach()
  endforeach()
endforeach()

# The operating system's own headers only behind its seams: the files
# (core/native_file*) and the office process (reports/office_process*).
set(system_faults "")
file(GLOB_RECURSE all_sources ${SRC}/*.h ${SRC}/*.cpp)
foreach(source ${all_sources})
  file(RELATIVE_PATH where ${SRC} ${source})
  if(where MATCHES "^core/native_file|^reports/office_process")
    continue()
  endif()
  file(STRINGS ${source} system REGEX "^[ \t]*#[ \t]*include[ \t]+<(unistd|fcntl|sys/)")
  foreach(line ${system})
    list(APPEND system_faults "${where}: ${line}")
  endforeach()
endforeach()
if(system_faults)
  list(JOIN system_faults "\n  " text)
  message(FATAL_ERROR "System headers outside core/native_file and reports/office_process:\n  ${text}")
endif()

if(faults)
  list(JOIN faults "\n  " text)
  message(FATAL_ERROR "Includes that run up a layer (core -> ui -> reports -> tally -> stats, maintenance -> app):\n  ${text}")
endif()
message(STATUS "No include runs up a layer")
