# Runs varnel-bench stem on a few words (CR LF and LF lines, a word that is no
# term), and varnel-bench text on the example corpus: the best terms, then the
# same texts coded with the saved terms, and the refusals.
#   cmake -DBENCH=<varnel-bench> -DWORK=<scratch folder> -DTEXTS=<examples/texts> -P TextDriverTest.cmake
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

run(text ${TEXTS} --classes "Sport = OR ( sport )" --classes "Rest = OR ( cooking computing )" --criterion 2
    --terms 15 --min-df 2 --stem ${WORK}/terms.fvm)
expect("^texts 36\nexamples 38\nterms 15\n")
expect("\nterm 1 [a-z]+\n")
run(text ${TEXTS} --stem --code ${WORK}/coded.arff)
expect("^texts 36\nexamples 38\nterms 15\n")
file(READ ${WORK}/coded.arff arff)
if(NOT arff MATCHES "@attribute Class {Sport,Rest}")
  message(FATAL_ERROR "unexpected coded file:\n${arff}")
endif()
refused("--classes" text ${TEXTS} ${WORK}/other.fvm)
file(MAKE_DIRECTORY ${WORK}/empty)
refused("No List of terms loaded" text ${TEXTS} --code ${WORK}/empty/coded.fvm)
