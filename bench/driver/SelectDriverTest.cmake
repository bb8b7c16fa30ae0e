# Runs varnel-bench select on the synthetic set of 20 binary attributes whose
# class a04, a11 and a17 write in binary: every method puts those three
# first; the output's lines; the refusals; on iris, subsets of equal errors
# whose estimates differ by their rounding.
#   cmake -DBENCH=<varnel-bench> -DDATA=<testdata> -P SelectDriverTest.cmake
include(${CMAKE_CURRENT_LIST_DIR}/DriverCommon.cmake)

set(file ${DATA}/selection/synthetic20.arff)
set(three "(a04|a11|a17)")
set(step "step [0-9]+ ${num} ")

function(select)
  run(select ${file} --class class --seed 1 ${ARGN})
  if(NOT out MATCHES "^(${step}[^\n]+\n)*chosen [^\n]*\nselect_ms ${num}\n$")
    message(FATAL_ERROR "unexpected output:\n${out}")
  endif()
  set(out "${out}" PARENT_SCOPE)
endfunction()

# The wrappers: forward adds the three first and the subset of the three is
# the best; the stepwise search without tolerance stops there.
select(--method wrapper-forward --set folds=5)
expect("^${step}${three}\n${step}${three},${three}\n${step}${three},${three},${three}\n")
expect("\nchosen ${three},${three},${three}\n")
select(--method stepwise --set folds=5 --set tolerance=0)
expect("\nchosen ${three},${three},${three}\n")
select(--method wrapper-backward --set folds=2 --set estimation=multiple-cv --set runs=1)
expect("^${step}a01,a02,")

# Iris: the first step's petalwidth errs on 7 of 150 examples, and so does the
# third step's subset of three, its fold rates summed in another order
# (0.04666666666666667 and 0.04666666666666666): equal errors, the first
# subset stays the best.
run(select ${DATA}/../examples/iris.fvm --class class --method wrapper-forward --seed 1)
expect("^step 1 0.04666666666666667 petalwidth\n")
expect("\nstep 3 0.04666666666666666 petalwidth,sepallength,sepalwidth\n")
expect("\nchosen petalwidth\n")

# The filters: the three first by weight, step or choice.
foreach(method relieff mifs)
  select(--method ${method})
  expect("^${step}${three}\n${step}${three}\n${step}${three}\n${step}")
endforeach()
select(--method partial-corr --set measure=0)
expect("^${step}${three}\n${step}${three}\n${step}${three}\n${step}")
select(--method podbut)
expect("\nchosen ${three},${three},${three}\n")
# Binary rho needs a binary class: nothing is picked in any sample.
select(--method bootstrap-partial --set repetitions=3)
expect("\nchosen \n")

refused("no selection method \"lasso\"" select ${file} --class class --method lasso)
refused("relieff has no setting \"beta\"" select ${file} --class class --method relieff --set beta=2)
refused("estimation is cv, bootstrap or multiple-cv" select ${file} --class class --method wrapper-forward
        --set estimation=holdout)
