# Runs varnel-bench learn with the tree learners and naive Bayes on small
# public datasets: the output lines in their order, the root splits that the
# datasets are known for, --set and --test, and the refusals.
# (execute_process hands the output over with CR LF turned into LF.)
#   cmake -DBENCH=<varnel-bench> -DDATA=<testdata> -P LearnDriverTest.cmake
include(${CMAKE_CURRENT_LIST_DIR}/DriverCommon.cmake)

# The node lines only for the tree learners.
function(learn)
  run(learn ${ARGN})
  if(NOT out MATCHES "^learn_ms ${num}\n(threads [0-9]+\n)?(nodes [0-9]+\nleaves [0-9]+\nroot [^\n]+\n)?confusion( [^ \n]+)+\n([^ \n]+( [0-9]+)+\n)+error ${num}\n$")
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
expect("\nnone 12 1 2\nsoft 0 5 0\nhard 0 0 4\nerror 0\\.125\n")

# 14 examples: Improved ChAID's start-up minimum node size (20) leaves one leaf.
learn(${DATA}/weather.nominal.arff --class play --method TArbreDecisionImprovedChAID)
expect("\nnodes 1\nleaves 1\nroot -\nconfusion no yes\nno 0 5\nyes 0 9\nerror 0\\.35714285714285")

foreach(method TArbreDecisionChAID TArbreDecisionMultithreadChAID)
  learn(${DATA}/contact-lenses.arff --class contact-lenses --method ${method} --set Split=0.05 --set MinSizeBS=2
        --set MinSizeAS=1)
  expect("\nroot tear-prod-rate\n")
endforeach()

# --threads: the multithreaded ChAID keeps the count and grows the tree of one
# thread; another tree learner puts the count back to 1.
set(chaid ${DATA}/contact-lenses.arff --class contact-lenses --method TArbreDecisionMultithreadChAID --set Split=0.05
    --set MinSizeBS=2 --set MinSizeAS=1 --set EnablePostPruning=0)
learn(${chaid} --threads 1)
expect("^learn_ms ${num}\nthreads 1\nnodes [0-9]+\nleaves [0-9]+\nroot tear-prod-rate\n")
string(REGEX REPLACE "^learn_ms [^\n]*\nthreads 1\n" "" sequential "${out}")
foreach(threads 3 16)
  learn(${chaid} --threads ${threads})
  expect("^learn_ms ${num}\nthreads ${threads}\n")
  string(REGEX REPLACE "^learn_ms [^\n]*\nthreads ${threads}\n" "" threaded "${out}")
  if(NOT threaded STREQUAL sequential)
    message(FATAL_ERROR "${threads} threads grew another tree:\n${threaded}\nthan one thread:\n${sequential}")
  endif()
endforeach()
learn(${DATA}/contact-lenses.arff --class contact-lenses --method TArbreDecisionID3 --threads 4)
expect("^learn_ms ${num}\nthreads 1\nnodes 5\n")

# Naive Bayes with the class distribution as priors misses one "no" of the
# weather examples; with equal priors it makes the errors of ID3 on the
# contact lenses.
learn(${DATA}/weather.nominal.arff --class play --method TNaiveBayes)
expect("^learn_ms ${num}\nconfusion no yes\nno 4 1\nyes 0 9\nerror 0\\.0714285714")
learn(${DATA}/contact-lenses.arff --class contact-lenses --method TNaiveBayes --set Priors=1)
expect("\nnone 12 1 2\nsoft 0 5 0\nhard 0 0 4\nerror 0\\.125\n")

# ASSISTANT 86 puts overcast against the two other outlooks (14 x 0.226 bits
# reach the suitability 3); GID3 at its dialog's level 0.001 makes no split,
# at 0.05 the split of ID3.
learn(${DATA}/weather.nominal.arff --class play --method TArbreDecisionAssistant86)
expect("\nnodes 3\nleaves 2\nroot outlook\n")
learn(${DATA}/contact-lenses.arff --class contact-lenses --method TArbreDecisionGID3)
expect("\nnodes 1\nleaves 1\nroot -\n")
learn(${DATA}/contact-lenses.arff --class contact-lenses --method TArbreDecisionGID3 --set p-value=0.05)
expect("\nnodes 5\nleaves 3\nroot tear-prod-rate\n")

refused("no attribute \"nope\"" learn ${DATA}/weather.nominal.arff --class nope --method TArbreDecisionID3)
refused("no learner class \"TNoSuchTree\"" learn ${DATA}/weather.nominal.arff --class play --method TNoSuchTree)
refused("--set needs KEY=VALUE" learn ${DATA}/weather.nominal.arff --class play --method TArbreDecisionID3 --set Depth)
foreach(bad 0 17 x 2x)
  refused("--threads needs a number from 1 to 16, not \"${bad}\"" learn ${DATA}/weather.nominal.arff --class play
          --method TArbreDecisionMultithreadChAID --threads ${bad})
endforeach()
refused("--class NAME and --method CLASSNAME are required" learn ${DATA}/weather.nominal.arff --method TArbreDecisionID3 --set a=1)
