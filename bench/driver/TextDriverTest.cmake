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

# Settings that hold no terms code nothing: refused like a missing file.
file(MAKE_DIRECTORY ${WORK}/noterms)
file(WRITE ${WORK}/noterms/TextParameters.ini "[parameters]\r\nselection criterion=3\r\n\r\n[classes]\r\nSport= OR ( sport )\r\n")
refused("No List of terms loaded" text ${TEXTS} --code ${WORK}/noterms/coded.fvm)

# The settings are replaced only once OUT is written: an OUT that cannot be
# written (a folder stands in its place) leaves the previous run's settings
# byte for byte, and a first run that fails leaves no settings file.
file(READ ${WORK}/TextParameters.ini settings)
file(MAKE_DIRECTORY ${WORK}/taken.fvm)
refused("taken\\.fvm" text ${TEXTS} --classes "Sport = OR ( sport )" --criterion 2 --terms 5 --min-df 2
        ${WORK}/taken.fvm)
file(READ ${WORK}/TextParameters.ini after)
if(NOT after STREQUAL settings)
  message(FATAL_ERROR "a failed run changed the settings:\n${after}")
endif()
file(MAKE_DIRECTORY ${WORK}/fresh/taken.fvm)
refused("taken\\.fvm" text ${TEXTS} --classes "Sport = OR ( sport )" --min-df 2 ${WORK}/fresh/taken.fvm)
if(EXISTS ${WORK}/fresh/TextParameters.ini)
  message(FATAL_ERROR "a failed first run left a settings file")
endif()

# A stop-word list that is missing or no file is refused, with the program's
# message on standard error; a list given takes its words out of the terms.
foreach(list ${WORK}/none.txt ${WORK}/fresh)
  execute_process(COMMAND ${BENCH} text ${TEXTS} --classes "Sport = OR ( sport )" --min-df 2 --stopwords ${list}
                  ${WORK}/stop.fvm RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
  if(rc EQUAL 0 OR NOT err MATCHES "^Information: Stopwords list does not exist\n")
    message(FATAL_ERROR "--stopwords ${list} was not refused (${rc}): ${err}")
  endif()
endforeach()
set(words text ${TEXTS} --classes "Sport = OR ( sport )" --classes "Rest = OR ( cooking computing )" --terms 10
    --min-df 2)
run(${words} ${WORK}/plain.fvm)
string(REGEX MATCHALL "\nterm [0-9]+ [^\n]+" plain "${out}")
string(REGEX REPLACE "\nterm [0-9]+ " "" plain "${plain}")
list(GET plain 0 first)
list(GET plain 1 second)
file(WRITE ${WORK}/stop.txt "${first}\r\n${second}\n")
run(${words} --stopwords ${WORK}/stop.txt ${WORK}/stopped.fvm)
if(out MATCHES "\nterm [0-9]+ (${first}|${second})\n" OR NOT out MATCHES "\nterms 10\n")
  message(FATAL_ERROR "the stop words ${first} and ${second} are still terms:\n${out}")
endif()
