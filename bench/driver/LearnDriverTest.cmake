# Runs varnel-bench learn with the tree learners and naive Bayes on small
# public datasets: the output lines in their order, the root splits that the
# datasets are known for, --set and --test, and the refusals.
# (execute_process hands the output over with CR LF turned into LF.)
#   cmake -DBENCH=<varnel-bench> -DDATA=<testdata> -P LearnDriverTest.cmake
include(${CMAKE_CURRENT_LIST_DIR}/DriverCommon.cmake)

# The node lines only for the tree learners.
function(learn)
  run(learn ${ARGN})
  if(NOT out MATCHES "^learn_ms ${num}\n(nodes [0-9]+\nleaves [0-9]+\nroot [^\n]+\n)?confusion( [^ \n]+)+\n([^ \n]+( [0-9]+)+\n)+error ${num}\n$")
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

# C4.5 grows outlook, then humidity under sunny and windy under rainy; the
# pruning at 25 % keeps the five pure leaves. With leaves of 3 examples the
# two mixed outlooks cannot be split and the tree is pruned back to its root.
learn(${DATA}/weather.nominal.arff --class play --method TArbreDecisionC45)
expect("\nnodes 8\nleaves 5\nroot outlook\nconfusion no yes\nno 5 0\nyes 0 9\nerror 0\n")
learn(${DATA}/weather.nominal.arff --class play --method TArbreDecisionC45 --set "Leaf size=3")
expect("\nnodes 1\nleaves 1\nroot -\n")
# On the contact lenses C4.5 keeps tear-prod-rate, astigmatism and the
# spectacle prescription: four leaves.
learn(${DATA}/contact-lenses.arff --class contact-lenses --method TArbreDecisionC45)
expect("\nnodes 7\nleaves 4\nroot tear-prod-rate\n")
expect("\nnone 14 1 0\nsoft 0 5 0\nhard 1 0 3\nerror 0\\.08333")
# Improved C4.5: the plain rank reduction with Rho 0 (the majority's error
# rate) picks tear-prod-rate and with Rho 2 astigmatism; the ratio, whose
# terms are taken with Rho 1, picks astigmatism whatever Rho.
foreach(setting "Improved gain ratio=0;Rho=0;tear-prod-rate" "Improved gain ratio=0;Rho=2;astigmatism"
        "Improved gain ratio=1;Rho=0;astigmatism" "Improved gain ratio=1;Rho=5;astigmatism")
  list(GET setting 0 ratio)
  list(GET setting 1 rho)
  list(GET setting 2 root)
  learn(${DATA}/contact-lenses.arff --class contact-lenses --method TArbreDecisionC45Improved --set "${ratio}"
        --set "${rho}")
  expect("\nroot ${root}\n")
endforeach()

refused("no attribute \"nope\"" learn ${DATA}/weather.nominal.arff --class nope --method TArbreDecisionID3)
refused("no learner class \"TNoSuchTree\"" learn ${DATA}/weather.nominal.arff --class play --method TNoSuchTree)
refused("--set needs KEY=VALUE" learn ${DATA}/weather.nominal.arff --class play --method TArbreDecisionID3 --set Depth)
refused("--class NAME and --method CLASSNAME are required" learn ${DATA}/weather.nominal.arff --method TArbreDecisionID3 --set a=1)
