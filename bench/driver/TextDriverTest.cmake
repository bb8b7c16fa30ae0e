# Runs varnel-bench stem on a few words (CR LF and LF lines, a word that is no
# term).
#   cmake -DBENCH=<varnel-bench> -DWORK=<scratch folder> -P TextDriverTest.cmake
include(${CMAKE_CURRENT_LIST_DIR}/DriverCommon.cmake)

file(WRITE ${WORK}/words.txt "caresses\r\nrelational\nat\nmotoring\n")
execute_process(COMMAND ${BENCH} stem INPUT_FILE ${WORK}/words.txt RESULT_VARIABLE rc OUTPUT_VARIABLE out
                ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "varnel-bench stem failed (${rc}): ${err}")
endif()
if(NOT out STREQUAL "caresses\tcaress\nrelational\trelat\nat\t\nmotoring\tmotor\n")
  message(FATAL_ERROR "unexpected stems:\n${out}")
endif()
