# SPDX-FileCopyrightText: 2026 The Morrowby developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks two habits: every include of the project's own in src/ names its
# layer ("core/result.h", never "result.h"), and every header of src/,
# tests/, bench/ and tools/ opens, after its SPDX lines and #pragma once,
# with a comment saying what it holds.
#   cmake -DROOT=<source tree> -P header_habits.cmake
set(faults "")
file(GLOB_RECURSE sources ${ROOT}/src/*.h ${ROOT}/src/*.cpp)
foreach(source ${sources})
  file(RELATIVE_PATH where ${ROOT} ${source})
  file(STRINGS ${source} bare REGEX "^[ \t]*#[ \t]*include[ \t]+\"[^/\"]+\"")
  foreach(line ${bare})
    if(line MATCHES "\\.moc\"|\"moc_") # automoc's own output
      continue()
    endif()
    list(APPEND faults "${where}: ${line} (name the layer: \"<folder>/<file>\")")
  endforeach()
endforeach()

file(GLOB_RECURSE headers ${ROOT}/src/*.h ${ROOT}/tests/*.h ${ROOT}/bench/*.h ${ROOT}/tools/*.h)
foreach(header ${headers})
  file(RELATIVE_PATH where ${ROOT} ${header})
  # Empty lines do not reach the list, so this is the first line with text
  # after #pragma once.
  file(STRINGS ${header} lines)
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
endforeach()

if(faults)
  list(JOIN faults "\n  " text)
  message(FATAL_ERROR "Sources that break the house habits:\n  ${text}")
endif()
message(STATUS "Every include of src names its layer; every header says what it holds")
