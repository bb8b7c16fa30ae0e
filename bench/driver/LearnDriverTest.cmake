# Runs varnel-bench learn with the tree learners on small public datasets: the
# output lines in their order, the root splits that the datasets are known
# for, --set and --test, and the refusals.
# (execute_process hands the output over with CR LF turned into LF.) The ARFF
# reader codes a class's categories in their order of first appearance in the
# data, which is the order of the confusion matrices' rows and columns.
#   cmake -DBENCH=<varnel-bench> -DDATA=<testdata> -P LearnDriverTest.cmake
include(${CMAKE_CURRENT_LIST_DIR}/DriverCommon.cmake)

function(learn)
  bench_run(learn ${ARGN})
  if(NOT out MATCHES "^learn_ms ${num}\nnodes [0-9]+\nleaves [0-9]+\nroot [^\n]+\nconfusion( [^ \n]+)+\n([^ \n]+( [0-9]+)+\n)+error ${num}\n$")
    message(FATAL_ERROR "unexpected output:\n${out}")
  endif()
  set(out "${out}" PARENT_SCOPE)
endfunction()

# The limited search (10 splits) separates the weather examples; outlook has
# the largest gain.
learn(${DATA}/weather.nominal.arff --class play --method TArbreDecision)
expect("\nroot outlook\nconfusion no yes\nno 5 0\nyes 0 9\nerror 0\n")

# At most one split.
learn(${DATA}/weather.nominal.arff --class play --method TArbreDecision --set Depth=1)
expect("\nnodes 4\nleaves 3\nroot outlook\n")

# ID3 at its dialog's level 0.05: tear-prod-rate, then astigmatism.
learn(${DATA}/contact-lenses.arff --class contact-lenses --method TArbreDecisionID3)
expect("\nnodes 5\nleaves 3\nroot tear-prod-rate\n")
expect("\nconfusion none soft hard\nnone 12 1 2\nsoft 0 5 0\nhard 0 0 4\nerror 0\\.125\n")

# The same examples given as a test file give the same matrix.
learn(${DATA}/contact-lenses.arff --class contact-lenses --method TArbreDecisionID3 --test ${DATA}/contact-lenses.arff)
expect("\nhard 0 0 4\nerror 0\\.125\n")

# 14 examples: Improved ChAID's start-up minimum node size (20) leaves one leaf.
learn(${DATA}/weather.nominal.arff --class play --method TArbreDecisionImprovedChAID)
expect("\nnodes 1\nleaves 1\nroot -\nconfusion no yes\nno 0 5\nyes 0 9\nerror 0\\.35714285714285")

foreach(method TArbreDecisionChAID TArbreDecisionMultithreadChAID)
  learn(${DATA}/contact-lenses.arff --class contact-lenses --method ${method} --set Split=0.05 --set MinSizeBS=2
        --set MinSizeAS=1)
  expect("\nroot tear-prod-rate\n")
endforeach()

bench_refused(learn "no attribute \"nope\"" ${DATA}/weather.nominal.arff --class nope --method TArbreDecisionID3)
bench_refused(learn "no learner class \"TNoSuchTree\"" ${DATA}/weather.nominal.arff --class play --method TNoSuchTree)
bench_refused(learn "--set needs KEY=VALUE" ${DATA}/weather.nominal.arff --class play --method TArbreDecisionID3 --set Depth)
bench_refused(learn "--class NAME and --method CLASSNAME are required" ${DATA}/weather.nominal.arff --method TArbreDecisionID3 --set a=1)
