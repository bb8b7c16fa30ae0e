# Standard output is checked like a file: each command that prints, run with
# its standard output on a full device, fails with exit code 1 and "Write
# error on standard output: <reason>", whether its output is cut at the end
# (a few lines left in the buffer) or in the middle (a dump larger than the
# buffer); a command that prints nothing is not failed by it.
#   cmake -DBENCH=<varnel-bench> -DDATA=<testdata> -DTEXTS=<examples/texts> -DWORK=<scratch folder> -P StdoutDriverTest.cmake
include(${CMAKE_CURRENT_LIST_DIR}/DriverCommon.cmake)
if(NOT EXISTS /dev/full)
  message(STATUS "no /dev/full: nothing to check")
  return()
endif()

# One command line a row, its words separated by "|".
set(commands
    "--help"
    "dump|--help"
    "load|${DATA}/native/sample.FVM"
    "dump|${DATA}/native/sample.FVM"
    "dump|${DATA}/credit-g.arff"
    "ols|${DATA}/regression/cpu.arff|--y|class|--x|MYCT,MMIN|--report"
    "ols|${DATA}/regression/cpu.arff|--y|class|--x|MYCT|--diagnostics"
    "sur|${DATA}/regression/sur.arff|--y|y|--x|x1|--blocks|2"
    "learn|${DATA}/weather.nominal.arff|--class|play|--method|TArbreDecisionC45|--model"
    "learn|${DATA}/weather.nominal.arff|--class|play|--method|TNaiveBayes|--cv|3|--seed|1"
    "assoc|${DATA}/weather.nominal.arff|--support|0.1|--confidence|0.8|--length|4|--consequent|1"
    "assoc|${DATA}/weather.nominal.arff|--miner|apriori|--support|0.2|--confidence|0.7"
    "select|${DATA}/weather.nominal.arff|--class|play|--method|podbut"
    "text|${TEXTS}|--classes|Sport = OR ( sport )|--classes|Rest = OR ( cooking computing )|--min-df|2|${WORK}/terms.fvm")
foreach(row IN LISTS commands)
  string(REPLACE "|" ";" args "${row}")
  execute_process(COMMAND ${BENCH} ${args} RESULT_VARIABLE rc OUTPUT_FILE /dev/full ERROR_VARIABLE err)
  if(NOT rc EQUAL 1 OR NOT err MATCHES "Write error on standard output: No space left on device\n$")
    message(FATAL_ERROR "varnel-bench ${args} on a full standard output gave ${rc}: ${err}")
  endif()
endforeach()

file(WRITE ${WORK}/words.txt "caresses\nrelational\n")
execute_process(COMMAND ${BENCH} stem INPUT_FILE ${WORK}/words.txt RESULT_VARIABLE rc OUTPUT_FILE /dev/full
                ERROR_VARIABLE err)
if(NOT rc EQUAL 1 OR NOT err MATCHES "Write error on standard output: No space left on device")
  message(FATAL_ERROR "varnel-bench stem on a full standard output gave ${rc}: ${err}")
endif()

# convert prints nothing: its output file is what counts.
execute_process(COMMAND ${BENCH} convert ${DATA}/native/sample.FVM ${WORK}/copy.arff RESULT_VARIABLE rc
                OUTPUT_FILE /dev/full ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT EXISTS ${WORK}/copy.arff)
  message(FATAL_ERROR "convert with a full standard output gave ${rc}: ${err}")
endif()
