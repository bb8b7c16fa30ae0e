# Runs varnel-bench learn with the three perceptrons by class name on iris:
# with --seed the same network (the same matrix and estimates) at every run,
# the multilayer perceptron far under the majority error, the settings keys
# that are not the method's refused.
#   cmake -DBENCH=<varnel-bench> -DDATA=<testdata> -P PerceptronDriverTest.cmake
include(${CMAKE_CURRENT_LIST_DIR}/DriverCommon.cmake)

set(iris ${DATA}/intervals/iris.arff --class class)

# The output without its times.
function(learned)
  run(learn ${ARGN})
  if(NOT out MATCHES "^learn_ms ${num}\nconfusion Iris-setosa Iris-versicolor Iris-virginica\n(Iris-[a-z]+( [0-9]+)+\n)+error ${num}\n")
    message(FATAL_ERROR "unexpected output:\n${out}")
  endif()
  string(REGEX REPLACE "(learn_ms|cv_ms) [^\n]+\n" "" out "${out}")
  set(out "${out}" PARENT_SCOPE)
endfunction()

foreach(method TFastSimpleMLP TSingleLayerPerceptron TMLP_TERC)
  learned(${iris} --method ${method} "--set" "Max Iter=30" --cv 3 --seed 5)
  set(first "${out}")
  learned(${iris} --method ${method} "--set" "Max Iter=30" --cv 3 --seed 5)
  if(NOT out STREQUAL first)
    message(FATAL_ERROR "${method}: another model with the same seed:\n${first}\n---\n${out}")
  endif()
  expect("\ncv_error ${num}\ncv_std ${num}\n$")
endforeach()

# The dialog's defaults (10 hidden units, rate 0.5) with 200 epochs: a few
# errors on the learning examples.
learned(${iris} --method TFastSimpleMLP --set "Max Iter=200" --seed 1)
expect("\nerror 0\\.0[0-9]*\n$")

# The single-layer perceptron has no layers to set; the ratio is the
# test-error control's.
refused("TSingleLayerPerceptron has no setting \"Layers\"" learn ${iris} --method TSingleLayerPerceptron --set Layers=2)
learned(${iris} --method TMLP_TERC --set "Learning sample ratio=80" --set "Max Iter=10" --seed 2)
