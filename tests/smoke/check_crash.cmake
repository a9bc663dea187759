# Runs one case of the crash fixture as ctest runs a test program and passes
# only when the crash failed the run: an exit status other than 0, the crash
# guard's report (its first line matching HEAD, a line of the place or of
# its callers naming WHERE) and nothing of the test after the crash.
#   cmake -DEMULATOR=<wine-run.sh> -DPROGRAM=<crash_fixture.exe> -DCASE=<test>
#         -DHEAD=<regex> -DWHERE=<regex> [-DAT_START=1] -P check_crash.cmake
cmake_minimum_required(VERSION 3.25)

foreach(var EMULATOR PROGRAM CASE HEAD WHERE)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "check_crash: ${var} is not set")
  endif()
endforeach()

if(AT_START)
  set(ENV{CRASH_FIXTURE_AT_START} 1)
endif()
execute_process(COMMAND ${EMULATOR} ${PROGRAM} --gtest_filter=Crash.${CASE}
  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
message("${output}")

set(problems)
if("${status}" STREQUAL "0")
  list(APPEND problems "the run ended with exit status 0")
endif()
if(NOT output MATCHES "\n${HEAD}")
  list(APPEND problems "no report that matches: ${HEAD}")
endif()
if(NOT output MATCHES "\n  (at|from) [^\n]*${WHERE}")
  list(APPEND problems "the report names no place that matches: ${WHERE}")
endif()
if(output MATCHES "went on after the crash")
  list(APPEND problems "the test went on after the crash")
endif()
if(problems)
  list(JOIN problems "\n  " text)
  message(FATAL_ERROR "crash check of ${CASE} (exit status ${status}):\n  ${text}")
endif()
message("crash check of ${CASE}: failed the run (exit status ${status}) with the report")
