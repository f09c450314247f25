# Runs a program and checks both how it ended and what it printed, for tests
# where either alone would hide a fault: ctest's PASS_REGULAR_EXPRESSION
# ignores the exit code, so a program that printed the expected line and then
# crashed (or was stopped by a sanitizer) would pass.
#
#   cmake -DPROGRAM=<path> "-DARGS=a;b;c" "-DEXPECT=regex;regex" ["-DREJECT=regex;regex"] -P TolvaCheckRun.cmake
#
# Passes when the program exits with 0 and its output (stdout and stderr)
# matches every EXPECT expression and no REJECT expression.
execute_process(COMMAND ${PROGRAM} ${ARGS}
                OUTPUT_VARIABLE _out ERROR_VARIABLE _out
                RESULT_VARIABLE _result)
message("${_out}")
if(NOT _result STREQUAL "0")
  message(FATAL_ERROR "${PROGRAM} ended with ${_result}")
endif()
foreach(_expect IN LISTS EXPECT)
  if(NOT _out MATCHES "${_expect}")
    message(FATAL_ERROR "${PROGRAM} printed nothing matching \"${_expect}\"")
  endif()
endforeach()
foreach(_reject IN LISTS REJECT)
  if(_out MATCHES "${_reject}")
    message(FATAL_ERROR "${PROGRAM} printed something matching \"${_reject}\"")
  endif()
endforeach()
