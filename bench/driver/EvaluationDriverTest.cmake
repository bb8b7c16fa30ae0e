# Runs varnel-bench roc on the committed score files and compares the area
# under the ROC curve with scikit-learn's (testdata/roc/reference.txt, made by
# make_reference.py), and learn --bias-variance: its lines, and the refusals
# of a pool too large for the examples and of a single iteration.
#   cmake -DBENCH=<varnel-bench> -DDATA=<testdata> -P EvaluationDriverTest.cmake
include(${CMAKE_CURRENT_LIST_DIR}/DriverCommon.cmake)

file(STRINGS ${DATA}/roc/reference.txt references)
foreach(reference ${references})
  string(REPLACE " " ";" reference "${reference}")
  list(GET reference 0 name)
  list(GET reference 1 area)
  run(roc ${DATA}/roc/${name} --class class --positive pos --score score)
  string(REPLACE "." "\\." pattern "${area}")
  expect("^area ${pattern}\npoint 0 0\n")
  expect("\npoint 1 1\n$")
  # A point every n div 20 examples between (0, 0) and (1, 1): 45 examples
  # give 22 sampled points (step 2), 60 give 20 (step 3).
  string(REGEX MATCHALL "point " points "${out}")
  list(LENGTH points count)
  if(name STREQUAL "roc-distinct.arff" AND NOT count EQUAL 24)
    message(FATAL_ERROR "${name}: ${count} points instead of 24:\n${out}")
  elseif(name STREQUAL "roc-ties.arff" AND NOT count EQUAL 22)
    message(FATAL_ERROR "${name}: ${count} points instead of 22:\n${out}")
  endif()
endforeach()

# Negatives ranked as positives: the area is the complement.
run(roc ${DATA}/roc/roc-ties.arff --class class --positive neg --score score)
expect("^area 0\\.319754464285714")
refused("\"maybe\" is no value of the class attribute \"class\"" roc ${DATA}/roc/roc-ties.arff --class class
        --positive maybe --score score)
refused("the score attribute \"class\" is not continuous" roc ${DATA}/roc/roc-ties.arff --class class
        --positive pos --score class)

# The bias-variance decomposition follows the learning's lines. Noise is 0
# with a known class per example, and the bias and variance of the 0-1 loss
# lie in [0, 1].
set(share "(0|0\\.[0-9]+|1)(e-[0-9]+)?")
run(learn ${DATA}/contact-lenses.arff --class contact-lenses --method TArbreDecisionID3 --bias-variance 8,20 --seed 3)
expect("\nerror ${num}\nbv_size_train 8\nbv_iterations 20\nbv_error_rate ${share}\nbv_sigma 0\nbv_bias -?${share}\nbv_variance ${share}\n$")
string(REGEX REPLACE "^.*\nerror [^\n]+\n" "" first "${out}")
run(learn ${DATA}/contact-lenses.arff --class contact-lenses --method TArbreDecisionID3 --bias-variance 8,20 --seed 3)
string(REGEX REPLACE "^.*\nerror [^\n]+\n" "" out "${out}")
if(NOT out STREQUAL first)
  message(FATAL_ERROR "--seed 3 gave another decomposition:\n${first}\n${out}")
endif()
refused("Learning sample size is too small \\(< 2\\*Trainpool size\\)" learn ${DATA}/contact-lenses.arff
        --class contact-lenses --method TArbreDecisionID3 --bias-variance 13,20)
refused("--bias-variance needs 2 to 1000000 iterations" learn ${DATA}/contact-lenses.arff --class contact-lenses
        --method TArbreDecisionID3 --bias-variance 8,1)
refused("--bias-variance needs POOL,ITERATIONS" learn ${DATA}/contact-lenses.arff --class contact-lenses
        --method TArbreDecisionID3 --bias-variance 8)
