# SPDX-FileCopyrightText: 2026 The Morrowby developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks two habits of the sources of src/: every include of the project's
# own names its layer ("core/result.h", never "result.h"), and every header
# opens, after its SPDX lines and #pragma once, with a comment saying what it
# holds.
#   cmake -DSRC=<src folder> -P header_habits.cmake
set(faults "")
file(GLOB_RECURSE sources ${SRC}/*.h ${SRC}/*.cpp)
foreach(source ${sources})
  file(RELATIVE_PATH where ${SRC} ${source})
  file(STRINGS ${source} bare REGEX "^[ \t]*#[ \t]*include[ \t]+\"[^/\"]+\"")
  foreach(line ${bare})
    if(line MATCHES "\\.moc\"|\"moc_") # automoc's own output
      continue()
    endif()
    list(APPEND faults "${where}: ${line} (name the layer: \"<folder>/<file>\")")
  endforeach()
  if(source MATCHES "\\.h$")
    file(STRINGS ${source} lines)
    set(seen_pragma FALSE)
    set(opening "")
    foreach(line ${lines})
      if(seen_pragma)
        set(opening "${line}")
        break()
      elseif(line MATCHES "^#pragma once")
        set(seen_pragma TRUE)
      endif()
    endforeach()
    if(NOT opening MATCHES "^//")
      list(APPEND faults "${where}: no comment after #pragma once saying what the header holds")
    endif()
  endif()
endforeach()
if(faults)
  list(JOIN faults "\n  " text)
  message(FATAL_ERROR "Sources that break the house habits:\n  ${text}")
endif()
message(STATUS "Every include names its layer; every header says what it holds")
