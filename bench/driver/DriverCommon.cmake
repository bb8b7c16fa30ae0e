# Helpers shared by the driver tests (include()d after BENCH is set).
set(num "-?[0-9.]+(e[-+][0-9]+)?")

# expect(PATTERN): the caller's `out` matches the regular expression.
function(expect pattern)
  if(NOT out MATCHES "${pattern}")
    message(FATAL_ERROR "\"${pattern}\" not found in:\n${out}")
  endif()
endfunction()

# A fresh scratch folder ${WORK} when the test has one; run(ARGS...) runs
# ${BENCH} ARGS... and leaves its output in the caller's `out` (its standard
# error in `err`); refused(EXPECTED
# ARGS...) expects it to fail with an error message matching EXPECTED.
if(DEFINED WORK)
  file(REMOVE_RECURSE ${WORK})
  file(MAKE_DIRECTORY ${WORK})
endif()

function(run)
  execute_process(COMMAND ${BENCH} ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "varnel-bench ${ARGN} failed (${rc}): ${err}")
  endif()
  set(out "${out}" PARENT_SCOPE)
  set(err "${err}" PARENT_SCOPE)
endfunction()

function(refused expected)
  execute_process(COMMAND ${BENCH} ${ARGN} RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
  if(rc EQUAL 0 OR NOT err MATCHES "${expected}")
    message(FATAL_ERROR "varnel-bench ${ARGN} was not refused with \"${expected}\": ${err}")
  endif()
endfunction()
