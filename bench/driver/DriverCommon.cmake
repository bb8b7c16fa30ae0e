# Helpers shared by the driver tests (include()d after BENCH is set).
set(num "-?[0-9.]+(e[-+][0-9]+)?")

# expect(PATTERN): the caller's `out` matches the regular expression.
function(expect pattern)
  if(NOT out MATCHES "${pattern}")
    message(FATAL_ERROR "\"${pattern}\" not found in:\n${out}")
  endif()
endfunction()

# bench_run(COMMAND ARGS...): runs varnel-bench COMMAND ARGS..., fails the test
# unless it succeeds, and leaves its output in the caller's `out`.
function(bench_run command)
  execute_process(COMMAND ${BENCH} ${command} ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE result ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "varnel-bench ${command} ${ARGN} failed (${rc}): ${err}")
  endif()
  set(out "${result}" PARENT_SCOPE)
endfunction()

# bench_refused(COMMAND EXPECTED ARGS...): varnel-bench COMMAND ARGS... fails
# with an error message matching EXPECTED.
function(bench_refused command expected)
  execute_process(COMMAND ${BENCH} ${command} ${ARGN} RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
  if(rc EQUAL 0 OR NOT err MATCHES "${expected}")
    message(FATAL_ERROR "varnel-bench ${command} ${ARGN} was not refused with \"${expected}\": ${err}")
  endif()
endfunction()
