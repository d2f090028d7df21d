# Runs cmake/check_includes.cmake on a folder of the fixture tree and
# compares what it reports, line for line, with FAULTS ("|" between lines;
# empty: the folder must pass).
#
#   cmake -DCHECK=<check_includes.cmake> -DROOT=<fixture> -DFOLDER=<folder>
#         -DMAY_USE=<a,b> -DSDL=ON|OFF -DFAULTS=<line|line...> -P run_case.cmake

cmake_minimum_required(VERSION 3.25)

execute_process(
  COMMAND ${CMAKE_COMMAND} -DROOT=${ROOT} -DFOLDER=${FOLDER} -DMAY_USE=${MAY_USE} -DSDL=${SDL}
    -P ${CHECK}
  RESULT_VARIABLE result
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err)

# The reported lines are the message's indented ones that name a file.
string(REPLACE ";" "," err "${err}")
string(REPLACE "\n" ";" err_lines "${err}")
set(reported "")
foreach(line IN LISTS err_lines)
  if(line MATCHES "^  +(${FOLDER}/[^:]+:[0-9]+: .*)$")
    list(APPEND reported "${CMAKE_MATCH_1}")
  endif()
endforeach()

string(REPLACE "|" ";" expected "${FAULTS}")
if(NOT reported STREQUAL expected)
  string(REPLACE ";" "\n  " expected_text "${expected}")
  string(REPLACE ";" "\n  " reported_text "${reported}")
  message(FATAL_ERROR "expected:\n  ${expected_text}\nreported:\n  ${reported_text}\n(whole output:\n${err})")
endif()
if(expected AND result EQUAL 0)
  message(FATAL_ERROR "the check reported the faults but did not fail")
endif()
if(NOT expected AND NOT result EQUAL 0)
  message(FATAL_ERROR "the check failed with nothing to report:\n${err}")
endif()
