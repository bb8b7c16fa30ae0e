# The learned models, their errors and their 10-fold cross-validation
# estimates (seed 7) for C4.5, improved C4.5, ChAID, the multithreaded ChAID
# (1 and 4 threads) and naive Bayes on a few public datasets and a synthetic
# one, compared line for line with testdata/golden/learners.txt: a change
# meant to be faster must leave every figure as it was. The times are left
# out. After a change meant to alter a result, write the file again with
#   cmake -DBENCH=<varnel-bench> -DDATA=<testdata> -DUPDATE=1 -P GoldenDriverTest.cmake
include(${CMAKE_CURRENT_LIST_DIR}/DriverCommon.cmake)

set(datasets
    "vote.arff|Class"
    "breast-cancer.arff|Class"
    "credit-g.arff|class"
    "regression/diabetes.arff|class"
    "regression/glass.arff|Type"
    "golden/synthetic.arff|class")
set(methods
    "TArbreDecisionC45"
    "TArbreDecisionC45Improved"
    "TArbreDecisionChAID"
    "TArbreDecisionMultithreadChAID --threads 1"
    "TArbreDecisionMultithreadChAID --threads 4"
    "TNaiveBayes")

set(all "")
foreach(dataset IN LISTS datasets)
  string(REPLACE "|" ";" parts "${dataset}")
  list(GET parts 0 file)
  list(GET parts 1 class)
  foreach(method IN LISTS methods)
    separate_arguments(margs UNIX_COMMAND "${method}")
    run(learn ${DATA}/${file} --class ${class} --method ${margs} --model --cv 10 --seed 7)
    string(REGEX REPLACE "(^|\n)(learn_ms|threads|cv_ms) [^\n]*" "" out "${out}")
    string(REGEX REPLACE "^\n" "" out "${out}")
    string(APPEND all "== ${file} ${method}\n${out}")
  endforeach()
endforeach()

set(golden ${DATA}/golden/learners.txt)
if(UPDATE)
  file(WRITE ${golden} "${all}")
  return()
endif()
file(READ ${golden} expected)
if(NOT all STREQUAL expected)
  file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/learners.actual.txt "${all}")
  execute_process(COMMAND diff ${golden} ${CMAKE_CURRENT_BINARY_DIR}/learners.actual.txt OUTPUT_VARIABLE d)
  message(FATAL_ERROR "the learners' results differ from ${golden}:\n${d}")
endif()
