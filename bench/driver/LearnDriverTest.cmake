# Runs varnel-bench learn with the tree learners and naive Bayes on small
# public datasets: the output lines in their order, the root splits that the
# datasets are known for, --set and --test (on a file whose reader codes the
# categories in another order), the cross-validation and bootstrap estimates,
# the --pmml export, and the refusals.
# (execute_process hands the output over with CR LF turned into LF.)
#   cmake -DBENCH=<varnel-bench> -DDATA=<testdata> -DWORK=<scratch> -P LearnDriverTest.cmake
include(${CMAKE_CURRENT_LIST_DIR}/DriverCommon.cmake)

# The node lines only for the tree learners, the estimates' lines only when
# asked for.
function(learn)
  run(learn ${ARGN})
  if(NOT out MATCHES "^learn_ms ${num}\n(threads [0-9]+\n)?(nodes [0-9]+\nleaves [0-9]+\nroot [^\n]+\n)?confusion( [^ \n]+)+\n([^ \n]+( [0-9]+)+\n)+error ${num}\n")
    message(FATAL_ERROR "unexpected output:\n${out}")
  endif()
  string(REGEX REPLACE "^.*\nerror [^\n]+\n" "" estimates "${out}")
  set(n "-?[0-9.]+e?[-+]?[0-9]*")
  if(NOT estimates MATCHES "^(cv_error ${n}\ncv_std ${n}\ncv_ms ${n}\n)?(bootstrap632_error ${n}\nbootstrap632plus_error ${n}\nbootstrap_std ${n}\nbootstrap_ms ${n}\n)?$")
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

# The same examples with the class first, the columns in another order and
# the rows sorted by class: its reader codes hard, soft, none as 1, 2, 3 and
# normal before reduced. Matched by name and recoded by label, it gives the
# matrix of the learning file.
learn(${DATA}/contact-lenses.arff --class contact-lenses --method TArbreDecisionID3
      --test ${DATA}/contact-lenses-reordered.arff)
expect("\nconfusion none soft hard\nnone 12 1 2\nsoft 0 5 0\nhard 0 0 4\nerror 0\\.125\n")

# A category the model never saw stops at the split on it, whose node
# answers with its majority (none at the root); a class label that the
# learning file lacks is refused.
file(READ ${DATA}/contact-lenses-reordered.arff reordered)
string(REPLACE "soft,normal,no,myope,young" "soft,high,no,myope,young" unseen "${reordered}")
file(WRITE ${WORK}/unseen-category.arff "${unseen}")
learn(${DATA}/contact-lenses.arff --class contact-lenses --method TArbreDecisionID3 --test ${WORK}/unseen-category.arff)
expect("\nconfusion none soft hard\nnone 12 1 2\nsoft 1 4 0\nhard 0 0 4\nerror 0\\.1666666")
string(REPLACE "hard,normal,yes,myope,young" "bifocal,normal,yes,myope,young" unseen "${unseen}")
file(WRITE ${WORK}/unseen-class.arff "${unseen}")
refused("the class of .*unseen-class.arff has values that .*contact-lenses.arff has not: \"bifocal\"" learn
        ${DATA}/contact-lenses.arff --class contact-lenses --method TArbreDecisionID3 --test ${WORK}/unseen-class.arff)

# 14 examples: Improved ChAID's start-up minimum node size (20) leaves one leaf.
learn(${DATA}/weather.nominal.arff --class play --method TArbreDecisionImprovedChAID)
expect("\nnodes 1\nleaves 1\nroot -\nconfusion no yes\nno 0 5\nyes 0 9\nerror 0\\.35714285714285")

# ChAID has no minimum sizes; the multithreaded ChAID has Improved ChAID's.
learn(${DATA}/contact-lenses.arff --class contact-lenses --method TArbreDecisionChAID --set Split=0.05)
expect("\nroot tear-prod-rate\n")
learn(${DATA}/contact-lenses.arff --class contact-lenses --method TArbreDecisionMultithreadChAID --set Split=0.05
      --set MinSizeBS=2 --set MinSizeAS=1)
expect("\nroot tear-prod-rate\n")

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

# The nearest-neighbour classifier: each weather example is its own nearest
# (no two rows are equal); with k = 3 two "no" are outvoted. The relative
# neighbourhood graph gives each iris example its own vote at weight 100000.
learn(${DATA}/weather.nominal.arff --class play --method T1NN)
expect("^learn_ms ${num}\nconfusion no yes\nno 5 0\nyes 0 9\nerror 0\n")
learn(${DATA}/weather.nominal.arff --class play --method T1NN --set k=3)
expect("\nno 3 2\nyes 0 9\nerror 0\\.1428571428")
learn(${DATA}/intervals/iris.arff --class class --method TClassifGeoRNG)
expect("\nIris-setosa 50 0 0\nIris-versicolor 0 50 0\nIris-virginica 0 0 50\nerror 0\n")
# A vote tie is broken by the seeded generator: one seed, one estimate.
learn(${DATA}/regression/diabetes.arff --class class --method T1NN --set k=4 --cv 5 --seed 9)
string(REGEX MATCH "cv_error [^\n]+\ncv_std [^\n]+" first "${out}")
learn(${DATA}/regression/diabetes.arff --class class --method T1NN --set k=4 --cv 5 --seed 9)
expect("\n${first}\n")

# The binary oblivious tree: with 14 weather examples a premise needs |phi|
# above sqrt(3.5 / 14) = 0.5, which none reaches (overcast has 0.47): the
# priors alone say yes. On the contact lenses it makes the errors of ID3.
# The multi-valued tree keeps tear-prod-rate alone: reduced gives none,
# normal soft.
learn(${DATA}/weather.nominal.arff --class play --method TODTree)
expect("\nconfusion no yes\nno 0 5\nyes 0 9\n")
learn(${DATA}/contact-lenses.arff --class contact-lenses --method TODTree)
expect("\nnone 12 1 2\nsoft 0 5 0\nhard 0 0 4\nerror 0\\.125\n")
learn(${DATA}/contact-lenses.arff --class contact-lenses --method TMVODTree --set UseDepth=1 --set MaxDepth=1)
expect("\nnone 12 3 0\nsoft 0 5 0\nhard 0 4 0\n")

# Their models as text: the binary tree's tests are premises, each with the
# class probabilities of the examples it covers and of the others; the
# multi-valued tree's are attributes, each with its premises' table.
run(learn ${DATA}/vote.arff --class Class --method TODTree --model)
expect("\nerror ${num}\nmodel\npriors 1 ${num} ${num}\n")
expect("\nphysician-fee-freeze in \\[[ny]\\]\n  covered 0\\.[0-9]+ 0\\.[0-9]+ 0\\.[0-9]+\n  not covered 0\\.[0-9]+ 0\\.[0-9]+ 0\\.[0-9]+\n")
expect("\n  not covered [^\n]+\nend model\n")
run(learn ${DATA}/vote.arff --class Class --method TMVODTree --model)
expect("\nmodel\npriors 1 ${num} ${num}\nphysician-fee-freeze\n  physician-fee-freeze in \\[y\\] ${num} ${num} ${num}\n")

# ASSISTANT 86 puts overcast against the two other outlooks (14 x 0.226 bits
# reach the suitability 3); GID3 at its dialog's level 0.001 makes no split,
# at 0.05 the split of ID3.
learn(${DATA}/weather.nominal.arff --class play --method TArbreDecisionAssistant86)
expect("\nnodes 3\nleaves 2\nroot outlook\n")
learn(${DATA}/contact-lenses.arff --class contact-lenses --method TArbreDecisionGID3)
expect("\nnodes 1\nleaves 1\nroot -\n")
learn(${DATA}/contact-lenses.arff --class contact-lenses --method TArbreDecisionGID3 --set p-value=0.05)
expect("\nnodes 5\nleaves 3\nroot tear-prod-rate\n")

# Estimates. Improved ChAID keeps one leaf on the weather examples, the
# majority of its learning set: leaving one out, each of the 5 "no" is missed
# and none of the 9 "yes", whatever the order: 5/14, with the standard
# deviation sqrt(5/14 x 9/14) of the 0/1 fold errors.
learn(${DATA}/weather.nominal.arff --class play --method TArbreDecisionImprovedChAID --cv 14)
expect("\nerror 0\\.357142857[0-9]*\ncv_error 0\\.357142857[0-9]*\ncv_std 0\\.47915742[0-9]*\ncv_ms ${num}\n$")

# A majority leaf is no better than the class distribution: the .632+
# correction is nil and both bootstrap estimates are equal. One seed gives
# the same figures at every run, whether cross-validation runs before or not.
learn(${DATA}/weather.nominal.arff --class play --method TArbreDecisionImprovedChAID --bootstrap 25 --seed 7)
string(REGEX MATCH "bootstrap632_error ([^\n]+)\nbootstrap632plus_error ([^\n]+)\nbootstrap_std ([^\n]+)" estimates "${out}")
if(NOT CMAKE_MATCH_1 STREQUAL CMAKE_MATCH_2)
  message(FATAL_ERROR ".632 and .632+ differ for a majority leaf:\n${out}")
endif()
set(first "${estimates}")
learn(${DATA}/contact-lenses.arff --class contact-lenses --method TArbreDecisionID3 --cv 4 --bootstrap 25 --seed 7)
set(id3 "${out}")
learn(${DATA}/weather.nominal.arff --class play --method TArbreDecisionImprovedChAID --cv 3 --bootstrap 25 --seed 7)
string(REGEX MATCH "bootstrap632_error ([^\n]+)\nbootstrap632plus_error ([^\n]+)\nbootstrap_std ([^\n]+)" estimates "${out}")
if(NOT estimates STREQUAL first)
  message(FATAL_ERROR "--seed 7 gave other estimates:\n${first}\n${estimates}")
endif()
learn(${DATA}/contact-lenses.arff --class contact-lenses --method TArbreDecisionID3 --cv 4 --bootstrap 25 --seed 7)
string(REGEX REPLACE "_ms [^\n]+" "" a "${id3}")
string(REGEX REPLACE "_ms [^\n]+" "" b "${out}")
if(NOT a STREQUAL b)
  message(FATAL_ERROR "--seed 7 gave other estimates:\n${a}\n${b}")
endif()
# ID3 fits the contact lenses better than it predicts them: .632+ at least .632.
string(REGEX MATCH "bootstrap632_error ([^\n]+)\nbootstrap632plus_error ([^\n]+)" estimates "${out}")
if(CMAKE_MATCH_2 LESS CMAKE_MATCH_1)
  message(FATAL_ERROR ".632+ below .632 for an overfitting tree:\n${out}")
endif()
learn(${DATA}/contact-lenses.arff --class contact-lenses --method TArbreDecisionID3 --cv 3 --stratified --seed 1)
expect("\ncv_error ${num}\ncv_std ${num}\ncv_ms ${num}\n$")

refused("--cv needs a whole number from 2 to 2147483647, not \"1\"" learn ${DATA}/weather.nominal.arff --class play --method TArbreDecisionID3 --cv 1)
refused("--cv 15 asks for more folds than the 14 examples" learn ${DATA}/weather.nominal.arff --class play
        --method TArbreDecisionID3 --cv 15)
refused("--cv needs a whole number from 2 to 2147483647, not \"ten\"" learn ${DATA}/weather.nominal.arff --class play
        --method TArbreDecisionID3 --cv ten)
refused("--bootstrap needs a whole number from 1 to 1000000, not \"0\"" learn ${DATA}/weather.nominal.arff --class play
        --method TArbreDecisionID3 --bootstrap 0)
refused("--stratified goes with --cv K" learn ${DATA}/weather.nominal.arff --class play --method TArbreDecisionID3
        --stratified)
refused("no attribute \"play\" in .*contact-lenses" learn ${DATA}/weather.nominal.arff --class play
        --method TArbreDecisionID3 --test ${DATA}/contact-lenses.arff)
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
# A key that is none of the method's settings is refused with the list of its
# settings (a misspelt or foreign key would otherwise change nothing); keys
# are matched whatever their letter case, as the store reads them.
refused("TArbreDecisionChAID has no setting \"MinSizeBS\"; its settings: Merge, Split, TypeBonferroni, ValueBonferroni, Sampling, SamplingPart\n"
        learn ${DATA}/contact-lenses.arff --class contact-lenses --method TArbreDecisionChAID --set MinSizeBS=2)
refused("TArbreDecisionC45 has no setting \"Leafsize\"; its settings: Confidence level, Leaf size, Sampling, SamplingPart\n"
        learn ${DATA}/contact-lenses.arff --class contact-lenses --method TArbreDecisionC45 --set Leafsize=1)
learn(${DATA}/weather.nominal.arff --class play --method TArbreDecision --set depth=1)
expect("\nnodes 4\nleaves 3\nroot outlook\n")
foreach(bad 0 17 x 2x)
  refused("--threads needs a whole number from 1 to 16, not \"${bad}\"" learn ${DATA}/weather.nominal.arff --class play
          --method TArbreDecisionMultithreadChAID --threads ${bad})
endforeach()
refused("--class NAME and --method CLASSNAME are required" learn ${DATA}/weather.nominal.arff --method TArbreDecisionID3 --set a=1)

# The one-versus-all tree seeking "yes" on the weather, worked out by hand:
# the greedy grouping puts sunny (2 yes, 3 no) against overcast and rainy
# (7 yes, 2 no), the group that scores (9/14)^1.75 KL(7/9 || 9/14) = 0.169;
# no split of that group scores more than the group itself, and sunny is no
# larger than the minimum size to split. With the default sizes the 14
# examples stay one leaf. A positive class that the class attribute does not
# have is refused.
learn(${DATA}/weather.nominal.arff --class play --method TArbreDecisionFTree --set pos_value=1 --set MinSizeBS=5
      --set MinSizeAS=2)
expect("\nnodes 3\nleaves 2\nroot outlook\nconfusion no yes\nno 3 2\nyes 2 7\nerror 0\\.2857")
learn(${DATA}/weather.nominal.arff --class play --method TArbreDecisionFTree --set pos_value=1)
expect("\nnodes 1\nleaves 1\nroot -\n")
refused("The positive class value is not a category of the class attribute" learn ${DATA}/weather.nominal.arff
        --class play --method TArbreDecisionFTree --set pos_value=2)
# The cost-sensitive trees under the default costs (1 off the diagonal). The
# cost-sensitive C4.5 keeps the tree of C4.5; growing by cost gains at Lambda
# 0 and leaf size 1, its leaves' costs are their plain error rates and the
# tree grows one split more. The cost-sensitive ChAID stops at its dialog's
# 20 examples before a split.
learn(${DATA}/contact-lenses.arff --class contact-lenses --method TArbreCostSensitiveC45)
expect("\nnodes 5\nleaves 3\nroot tear-prod-rate\n")
expect("\nnone 12 1 2\nsoft 0 5 0\nhard 0 0 4\nerror 0\\.125\n")
learn(${DATA}/contact-lenses.arff --class contact-lenses --method TArbreCostSensitiveC45 --set Lambda=0
      --set "Leaf size=1" --set Growing=1 --cv 4 --seed 1)
expect("\nnodes 7\nleaves 4\nroot tear-prod-rate\n")
learn(${DATA}/contact-lenses.arff --class contact-lenses --method TArbreDecisionCostSensitive --set CostActivate=1)
expect("\nnodes 3\nleaves 2\nroot tear-prod-rate\nconfusion none soft hard\nnone 12 3 0\nsoft 0 5 0\nhard 0 4 0\n")

# The induction graph: with its dialog's node size of 5 no merge pays and it
# grows ID3's tree; with a node size of 1 it splits further and joins leaves
# of like classes, three leaves for eight nodes. A Lambda that does not parse
# fails the learning.
learn(${DATA}/contact-lenses.arff --class contact-lenses --method TGrapheVARNEL)
expect("\nnodes 5\nleaves 3\nroot tear-prod-rate\n")
expect("\nnone 12 1 2\nsoft 0 5 0\nhard 0 0 4\nerror 0\\.125\n")
learn(${DATA}/contact-lenses.arff --class contact-lenses --method TGrapheVARNEL --set Size=1)
expect("\nnodes 8\nleaves 3\nroot tear-prod-rate\n")
expect("\nnone 14 1 0\nsoft 0 5 0\nhard 1 0 3\nerror 0\\.08333")
refused("'x' is not a valid floating point value" learn ${DATA}/weather.nominal.arff --class play
        --method TGrapheVARNEL --set Lambda=x)
# Very fast C4.5 grows on counts estimated from the root's and recounts them
# before the pruning of C4.5. On the contact lenses the estimates follow the
# true counts closely: tear-prod-rate, then astigmatism, three leaves. On the
# weather examples sunny's estimated humidity branch "normal" (1.93 examples)
# is under the leaf size, the windy split taken instead does not survive the
# pruning, and the tree goes back to its root; with leaves of 1 sunny splits on
# humidity and one "no" is missed.
learn(${DATA}/contact-lenses.arff --class contact-lenses --method TArbreDecisionFastC45)
expect("\nnodes 5\nleaves 3\nroot tear-prod-rate\nconfusion none soft hard\nnone 12 1 2\nsoft 0 5 0\nhard 0 0 4\nerror 0\\.125\n")
learn(${DATA}/weather.nominal.arff --class play --method TArbreDecisionFastC45)
expect("\nnodes 1\nleaves 1\nroot -\n")
learn(${DATA}/weather.nominal.arff --class play --method TArbreDecisionFastC45 --set "Leaf size=1" --cv 7 --seed 1)
expect("\nnodes 10\nleaves 6\nroot outlook\nconfusion no yes\nno 4 1\nyes 0 9\nerror 0\\.0714285714")
expect("\ncv_error ${num}\ncv_std ${num}\ncv_ms ${num}\n$")

# --pmml writes the learned tree as the tree window's export writes it. One
# outlook of the weather missing (a sunny "no"): the learning sends it to the
# largest outlook, rainy, whose windy split puts it among the "no"; the model
# classifies it there (no error) and names rainy the root's default child.
file(READ ${DATA}/weather.nominal.arff weather)
string(REPLACE "sunny,hot,high,TRUE,no" "?,hot,high,TRUE,no" weather "${weather}")
file(WRITE ${WORK}/weather-missing.arff "${weather}")
learn(${WORK}/weather-missing.arff --class play --method TArbreDecision --pmml ${WORK}/weather.xml)
expect("\nroot outlook\nconfusion no yes\nno 5 0\nyes 0 9\nerror 0\n")
file(READ ${WORK}/weather.xml pmml)
set(out "${pmml}")
expect("^<\\?xml version=\"1.0\" encoding=\"UTF-8\"\\?>\r?\n<PMML version=\"4.2\"")
expect("missingValueStrategy=\"defaultChild\" noTrueChildStrategy=\"returnLastPrediction\">\r?\n")
string(REGEX MATCH "<Node id=\"0\" score=\"yes\" recordCount=\"14.0\" defaultChild=\"([0-9]+)\">" root "${pmml}")
if(NOT root)
  message(FATAL_ERROR "no default child at the root:\n${pmml}")
endif()
expect("<Node id=\"${CMAKE_MATCH_1}\" score=\"yes\" recordCount=\"6.0\" defaultChild=\"[0-9]+\">\r?\n<SimpleSetPredicate field=\"outlook\" booleanOperator=\"isIn\">\r?\n<Array n=\"1\" type=\"string\">\"rainy\" </Array>")
expect("</TreeModel>\r?\n</PMML>\r?\n$")
refused("--pmml writes a tree; TNaiveBayes is not a tree learner" learn ${DATA}/weather.nominal.arff --class play
        --method TNaiveBayes --pmml ${WORK}/bayes.xml)
if(EXISTS ${WORK}/bayes.xml)
  message(FATAL_ERROR "--pmml wrote a file for naive Bayes")
endif()

# The rule learners and decision lists by class name: C4.5 rules classify the
# learning examples as the pruned tree does; IREP's list errs on two.
foreach(method TRuleInductionCN2 TImprovedRuleInductionCN2 TC45Rules TDecisionListCN2 TDecisionListIREP)
  learn(${DATA}/contact-lenses.arff --class contact-lenses --method ${method} --cv 3 --stratified --seed 1)
  expect("\ncv_error ${num}\ncv_std ${num}\ncv_ms ${num}\n$")
endforeach()
learn(${DATA}/contact-lenses.arff --class contact-lenses --method TC45Rules)
expect("\nnone 14 1 0\nsoft 0 5 0\nhard 1 0 3\nerror 0\\.08333")
learn(${DATA}/contact-lenses.arff --class contact-lenses --method TDecisionListIREP)
expect("\nnone 15 0 0\nsoft 1 4 0\nhard 1 0 3\nerror 0\\.08333")
refused("TDecisionListIREP has no setting \"Depth\"; its settings: Function, EnablePruning, PruningSetSize" learn
        ${DATA}/contact-lenses.arff --class contact-lenses --method TDecisionListIREP --set Depth=3)

# The discriminant analyses by class name: the linear and the quadratic
# analysis each misclassify three iris; the threaded ones keep --threads (the
# load-balanced one as its NbThreads). Glass's tableware, 9 examples for 9
# attributes, has a singular covariance: the quadratic analysis fails.
foreach(m TLinearDA TLinearDAThread TLinearDAThreadBis TQuadraticDA)
  learn(${DATA}/intervals/iris.arff --class class --method ${m} --threads 3)
  expect("^learn_ms ${num}\nthreads 3\nconfusion Iris-setosa Iris-versicolor Iris-virginica\nIris-setosa 50 0 0\nIris-versicolor 0 48 2\nIris-virginica 0 1 49\nerror 0\\.02\n")
endforeach()
learn(${DATA}/regression/diabetes.arff --class class --method TLinearDAThreadBis --threads 4 --cv 5 --seed 1)
expect("\nerror 0\\.216145833")
refused("Error during the learning process" learn ${DATA}/regression/glass.arff --class Type --method TQuadraticDA)
