// The limited search, ID3-IV and the ChAID family on small hand-made cases,
// and the keys their dialogs write.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/data/model/UExceptions.h"
#include "core/methods/tests/TreeFixtures.h"
#include "core/methods/trees/UCalcArbreDecision.h"
#include "core/methods/trees/UCalcC45.h"
#include "core/methods/trees/UCalcChAID.h"
#include "core/methods/trees/UCalcCostSensitive.h"
#include "core/methods/trees/UCalcFastC45.h"
#include "core/methods/trees/UCalcFTree.h"
#include "core/methods/trees/UCalcGID3Assistant86.h"
#include "core/methods/trees/UCalcGrapheInductionVarnel.h"
#include "core/methods/trees/UFrmDecisionGraph.h"
#include "core/methods/trees/UFrmDlgDecisionTree.h"
#include "core/methods/UAllMethods.h"
#include "core/workbench/UCalcParameters.h"
#include "platform/ScriptedPort.h"
#include "platform/WorkerPool.h"

using namespace varnel;
using namespace varnel::treetest;

namespace {

// Classifies one example and hands back the category the tree predicts. The pointer is returned
// rather than its label, so a test can compare it by address with a node's Conclusion. Each call
// also checks that the confidence is 1, so a test going through here checks that as well.
TModalite* Predict(TArbreDecision& tree, TreeCase& c, int32_t example) {
  TModalite* prediction = nullptr;
  // Sized for the two classes, yes and no, that the cases classified through this helper have.
  TVecteur distribution(2);
  double confidence = 0;
  tree.Classify(c.Attributes, example, prediction, distribution, confidence);
  EXPECT_EQ(confidence, 1.0);
  return prediction;
}

// 40 examples: a = 1 holds 15 yes and 5 no, a = 2 holds 8 yes and 12 no; the
// chi-square p-value of that table is about 0.025.
std::unique_ptr<TreeCase> SidakCase(int constantAttributes) {
  // The class string and the values of a must stay aligned: the first 20 letters (15 y, 5 n) fall
  // under a = 1, the last 20 (8 y, 12 n) under a = 2. The chi-square is 40 * (15*12 - 5*8)^2 /
  // (20*20*23*17) = 5.01 with one degree of freedom, which gives the p-value stated above.
  std::string classes = std::string(15, 'y') + std::string(5, 'n') + std::string(8, 'y') + std::string(12, 'n');
  auto owned = std::make_unique<TreeCase>(classes);
  TreeCase& c = *owned;
  std::vector<float> a(40, 1.0f);
  std::fill(a.begin() + 20, a.end(), 2.0f);
  c.Add(Discrete("a", {"1", "2"}, a));
  // An attribute of one category cannot separate anything, so these add no competing split. They
  // only raise the number of attributes that the level is corrected for.
  for (int i = 0; i < constantAttributes; ++i) c.Add(Discrete("c" + std::to_string(i), {"1"}, std::vector<float>(40, 1)));
  c.Set("p-value", "0.05");
  return owned;
}

}  // namespace

// ------------------------------------------------------------- limited search, ID3

TEST(LimitedSearch, DepthOneMakesExactlyOneSplit) {
  platform::ScopedScriptedPort port;
  // a makes the best first split; x then separates examples 9 and 10 from
  // the other examples of their branches.
  TreeCase c("yyyynnnnyn");
  // a = 1 holds 4 yes and example 10, a no; a = 2 holds 4 no and example 9, a yes. Within either
  // branch x is at most 2 except for the odd one at 5, so a second level of splits makes the
  // branches pure and the unrestricted tree has more than 3 nodes.
  c.Add(Discrete("a", {"1", "2"}, {1, 1, 1, 1, 2, 2, 2, 2, 2, 1}));
  c.Add(Continuous("x", {1, 2, 1, 2, 1, 2, 1, 2, 5, 5}));
  c.Set("Depth", "5");
  EXPECT_GT(c.Learned<TArbreDecision>()->Nodes->Count(), 3);
  // The settings stay in the case from one learner to the next. Each learner reads them when it is
  // built, so a key has to be set before the call that builds the learner it is meant for.
  c.Set("Depth", "1");
  auto tree = c.Learned<TArbreDecision>();
  EXPECT_EQ(tree->Nodes->Root()->Children.Count(), 2);
  EXPECT_EQ(tree->Nodes->Count(), 3);
  // Depth counts splits along a path while levels count nodes, the root being level 1: one split
  // gives level 2.
  EXPECT_EQ(tree->Nodes->MaxLevel(), 2);

  c.Set("Depth", "not a number");  // read as 5
  // The learner is built but not run, since its parameters are already filled in from the settings
  // at that point.
  EXPECT_EQ(c.Learner<TArbreDecision>()->Parameters[1], 5);
}

// The attribute a separates the two examples perfectly. The table's chi-square is 2, a p-value of
// about 0.16, which the level of 0.5 would let through, so it is the number of examples that keeps
// the root a leaf.
TEST(ID3, AtMostTwoExamplesGiveASingleLeaf) {
  platform::ScopedScriptedPort port;
  TreeCase c("yn");
  c.Add(Discrete("a", {"1", "2"}, {1, 2}));
  c.Set("p-value", "0.5");
  auto tree = c.Learned<TArbreDecisionID3>();
  EXPECT_EQ(tree->Nodes->Count(), 1);
  // The leaf count comes last because it is reported once the tree is complete; the thread line
  // comes first.
  EXPECT_EQ(port.ReportLines.back(), "id3 : nombre de feuilles 1");
  EXPECT_EQ(port.ReportLines.front(), "Number of THREADS used = 1");
}

TEST(ID3, TheSplitLevelIsCorrectedForTheNumberOfAttributes) {
  platform::ScopedScriptedPort port;
  // One attribute: 0.025 < 0.05, the split is made.
  auto alone = SidakCase(0)->Learned<TArbreDecisionID3>();
  // The root and one child for each of the two categories of a.
  EXPECT_EQ(alone->Nodes->Count(), 3);
  // Five attributes: the level is 1 - 0.95^(1/5) = 0.0102 < 0.025: no split.
  auto five = SidakCase(4);
  auto among = five->Learned<TArbreDecisionID3>();
  // The constant attributes count in the correction although none of them can split. That is why
  // the same table for a passes alone and fails among five.
  EXPECT_EQ(among->Parameters[ParamAttributeCount], 5);
  EXPECT_EQ(among->Nodes->Count(), 1);
  // Candidate 0 is a, the first attribute added. A refused candidate stays on the node with its
  // goodness, so a positive Goodness beside Accepted = 0 shows that the corrected level refused
  // it, not a lack of gain.
  const TAttributeChildNode& candidate = *among->Nodes->Root()->Candidates.GetCandidate(0);
  EXPECT_EQ(candidate.Accepted, 0);
  EXPECT_GT(candidate.Goodness, 0);
  // The attributes by decreasing goodness: a first.
  EXPECT_EQ(among->Nodes->Root()->Candidates.Order.Get(1), 1);
  EXPECT_EQ(among->Nodes->Root()->Candidates.GoodnessColumn, nullptr);
}

TEST(ID3, AnEmptyLeafPredictsTheRootMajority) {
  platform::ScopedScriptedPort port;
  // Category 3 of a is never seen; the root's majority is yes.
  TreeCase c("yyyyyynnnn");
  // Categories 1 and 2 split the 6 yes and 4 no perfectly (chi-square 10, p about 0.002), well
  // under the level, so the split is made and the unseen category gets its child.
  c.Add(Discrete("a", {"1", "2", "3"}, {1, 1, 1, 1, 1, 1, 2, 2, 2, 2}));
  c.Set("p-value", "0.05");
  auto tree = c.Learned<TArbreDecisionID3>();
  const TNode& root = *tree->Nodes->Root();
  // ID3 makes a child for each declared category, seen or not. Improved ChAID differs: it drops a
  // child without examples, as a test further down checks.
  ASSERT_EQ(root.Children.Count(), 3);
  EXPECT_EQ(root.GetChild(2)->Total(), 0);
  // With no example the leaf has no majority of its own. Children are indexed from 0, so child 2
  // stands for category 3.
  EXPECT_EQ(root.GetChild(2)->Conclusion->Label, "yes");
  EXPECT_EQ(root.GetChild(1)->Conclusion->Label, "no");
}

TEST(ImprovedChAID, AnExampleOfACategoryWithoutABranchTakesTheInnerNodesConclusion) {
  platform::ScopedScriptedPort port;
  // Examples 11 and 12 are not learned: a missing value, and a category that
  // Improved ChAID's branches do not hold (no learning example has it).
  // a = 1 holds 15 yes, a = 2 holds 13 no; the root concludes yes.
  TreeCase c("yyyyyynnnnnyyyyyyyyynnnnnnnnny");
  // The values line up with the class letters by position. Position 11 is the missing value M and
  // position 12 the only 3, so leaving those two out of the learning leaves category 3 declared
  // but unseen.
  c.Add(Discrete("a", {"1", "2", "3"}, {1, 1, 1, 1, 1, 1, 2, 2, 2, 2, M, 3, 1, 1, 1, 1, 1, 1, 1, 1,
                                        2, 2, 2, 2, 2, 2, 2, 2, 2, 1}));
  std::vector<int32_t> learned;
  for (int32_t e = 1; e <= c.Count(); ++e)
    if (e != 11 && e != 12) learned.push_back(e);
  TListeIndividus examples(int32_t(learned.size()));
  // Examples and the positions of a TListeIndividus count from 1, the vector from 0, hence the
  // shift.
  for (size_t i = 0; i < learned.size(); ++i) examples.Put(int32_t(i) + 1, learned[i]);

  c.Set("MinSizeAS", "2");
  c.Set("MinSizeBS", "2");
  c.Set("Split", "0.05");
  // The learner is built first and run by hand because it must learn from the reduced list and not
  // from the whole case.
  auto chaid = c.Learner<TArbreDecisionImprovedChAID>();
  chaid->Learning(examples, nullptr);
  ASSERT_EQ(chaid->Nodes->Root()->Children.Count(), 2);
  // Example 12 matches neither branch, so the walk ends at the root and answers with the root's
  // own conclusion. Inner nodes therefore need a conclusion as much as leaves do.
  EXPECT_EQ(Predict(*chaid, c, 12), chaid->Nodes->Root()->Conclusion);
  EXPECT_EQ(Predict(*chaid, c, 1)->Label, "yes");
}

// An example whose value a split reads is missing is learned in the split's
// largest child, and classified there too: the errors that the leaves' class
// counts describe (the ones the pruning weighs) are the errors the tree makes
// on its learning examples. Here the largest child (a = p, x < 5) holds 9
// "no"; the 4 examples with the value missing are "yes", which makes "yes"
// the root's majority, so a walk stopping at the root would hide the 4 errors
// that the leaf counts.
TEST(TreeLearners, AMissingValueIsClassifiedWhereTheLearningSentIt) {
  platform::ScopedScriptedPort port;
  const std::string classes = "nnnnnnnnn" "yyyyyy" "yyyy";
  // Indices here count from 0 and examples from 1. Indices 0 to 8 keep the value 1 and are the 9
  // no, 9 to 14 take the second value and are 6 yes, and 15 to 18 are missing and are the last 4
  // yes. Example 16 is thus the first with a missing value.
  std::vector<float> a(19, 1), x(19, 1);
  for (int32_t i = 9; i < 15; ++i) a[size_t(i)] = 2, x[size_t(i)] = 9;
  for (int32_t i = 15; i < 19; ++i) a[size_t(i)] = M, x[size_t(i)] = M;
  for (const bool discrete : {true, false}) {
    TreeCase c(classes);
    c.Add(discrete ? Discrete("a", {"p", "q"}, a) : Continuous("x", x));
    // Both keys are set for all the learners of the loop: Depth is the one the limited search's
    // dialog writes, p-value the one of ID3. The C4.5 dialog writes neither.
    c.Set("Depth", "3");
    c.Set("p-value", "0.05");
    std::vector<std::unique_ptr<TArbreDecision>> trees;
    trees.push_back(c.Learned<TArbreDecision>());
    trees.push_back(c.Learned<TArbreDecisionID3>());
    trees.push_back(c.Learned<TArbreDecisionC45>());
    for (const auto& tree : trees) {
      SCOPED_TRACE(std::string(tree->ClassName()) + (discrete ? " on a" : " on x"));
      const TNode& root = *tree->Nodes->Root();
      ASSERT_EQ(root.Children.Count(), 2);
      // Counting the missing ones, the root holds 10 yes against 9 no.
      EXPECT_EQ(root.Conclusion->Label, "yes");
      // FallbackChild is the index of the child that takes the examples whose split value is
      // missing. Growth and classification must agree on it, otherwise the counts in the leaves
      // stop describing what the tree predicts.
      const TNode& largest = *root.GetChild(root.FallbackChild);
      // 9 examples with the first value and the 4 missing ones. The 9 no still outvote the 4 yes,
      // so the leaf concludes against the root.
      EXPECT_EQ(largest.Total(), 13);
      EXPECT_EQ(largest.Conclusion->Label, "no");
      int32_t fromCounts = 0, classified = 0;
      for (TObject* item : tree->Nodes->Leaves) {
        const auto& leaf = static_cast<const TNode&>(*item);
        // Slot 0 of a distribution is the total and class k sits in slot k, while IndexOf counts
        // from 0, hence the + 1. The errors of a leaf are its total less the count of its
        // concluded class: 13 - 9 = 4 for the largest child, 6 - 6 = 0 for the other.
        fromCounts += int32_t(leaf.Total() - leaf.Distribution.GetValue(c.Class->Categories->IndexOf(leaf.Conclusion) + 1));
      }
      // A class value is the code of its category, so the prediction's Code can be compared with
      // it directly.
      for (int32_t e = 1; e <= c.Count(); ++e) classified += Predict(*tree, c, e)->Code != int32_t(c.Class->GetValue(e));
      EXPECT_EQ(fromCounts, 4);
      EXPECT_EQ(classified, fromCounts);
      EXPECT_EQ(Predict(*tree, c, 16), largest.Conclusion);
    }
  }
}

// --------------------------------------------------------------------- ChAID family

TEST(ChAID, CategoriesWithTheSameClassMixMergeIntoOneChildWhichIsRejected) {
  platform::ScopedScriptedPort port;
  // Each category holds 2 yes and 2 no. No pair differs at all, so merging goes on until a single
  // group is left, and one group cannot split a node.
  TreeCase c("yynnyynnyynn");
  c.Add(Discrete("a", {"1", "2", "3"}, {1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3}));
  auto tree = c.Learned<TArbreDecisionChAID>();
  const TAttributeChildNode& candidate = *tree->Nodes->Root()->Candidates.GetCandidate(0);
  // The refused candidate is kept with its merged child, which makes the result of the merging
  // visible although the tree stays a single leaf.
  ASSERT_EQ(candidate.Count(), 1);
  EXPECT_EQ(candidate.GetChild(0)->Premise->GetText(), "a in [1,2,3]");
  EXPECT_EQ(candidate.GetChild(0)->Distribution.GetValue(0), 12);
  EXPECT_EQ(candidate.Accepted, 0);
  EXPECT_EQ(tree->Nodes->Count(), 1);
}

// Only the construction matters here: the two examples and the ten one-category attributes exist
// to give the correction an attribute count of 10.
TEST(ChAID, TheSplitLevelIsSidakCorrectedUnlessSetByHand) {
  platform::ScopedScriptedPort port;
  TreeCase c("yn");
  for (int i = 0; i < 10; ++i) c.Add(Discrete("a" + std::to_string(i), {"1"}, {1, 1}));
  c.Set("Split", "0.01");
  // Type 0 corrects for the number of attributes: 1 - 0.99^(1/10) = 0.0010045.
  c.Set("TypeBonferroni", "0");
  EXPECT_NEAR(c.Learner<TArbreDecisionChAID>()->Parameters[ParamSplitLevel], 1 - std::pow(0.99, 0.1), 1e-8);
  EXPECT_NEAR(c.Learner<TArbreDecisionChAID>()->Parameters[ParamSplitLevel], 0.001005, 1e-6);
  // Type 1 takes the number of tests from ValueBonferroni instead. One test leaves the level as it
  // is: 1 - 0.99^1 = 0.01.
  c.Set("TypeBonferroni", "1");
  c.Set("ValueBonferroni", "1");
  EXPECT_FLOAT_EQ(c.Learner<TArbreDecisionChAID>()->Parameters[ParamSplitLevel], 0.01f);
  // A correction over no test would accept every split: taken as one test.
  c.Set("ValueBonferroni", "0");
  EXPECT_FLOAT_EQ(c.Learner<TArbreDecisionChAID>()->Parameters[ParamSplitLevel], 0.01f);
  // One level that does not parse discards the other too: the valid 0.2 for Split gives way to
  // 0.01. The correction set above is still in force and counts as one test, so the default shows
  // up unchanged.
  c.Set("Merge", "x");  // both back to their defaults
  c.Set("Split", "0.2");
  auto defaults = c.Learner<TArbreDecisionChAID>();
  EXPECT_FLOAT_EQ(defaults->Parameters[ParamMergeLevel], 0.05f);
  EXPECT_FLOAT_EQ(defaults->Parameters[ParamSplitLevel], 0.01f);
}

// a separates the 9 yes from the 40 no perfectly, so significance is not in question and only the
// size of the smaller branch decides. The limit is inclusive: 9 examples fail a minimum of 10 and
// pass a minimum of 9.
TEST(ImprovedChAID, ABranchBelowTheMinimumChildSizeRejectsTheSplit) {
  platform::ScopedScriptedPort port;
  TreeCase c(std::string(9, 'y') + std::string(40, 'n'));
  std::vector<float> a(49, 2.0f);
  std::fill(a.begin(), a.begin() + 9, 1.0f);
  c.Add(Discrete("a", {"1", "2"}, a));
  c.Set("MinSizeBS", "5");
  c.Set("Split", "0.01");
  c.Set("MinSizeAS", "10");
  EXPECT_EQ(c.Learned<TArbreDecisionImprovedChAID>()->Nodes->Count(), 1);
  c.Set("MinSizeAS", "9");
  EXPECT_EQ(c.Learned<TArbreDecisionImprovedChAID>()->Nodes->Count(), 3);
}

// b splits the 20 examples into two pure halves, so the tree has 3 nodes whenever a split is
// allowed and nothing is left to split below. A count of 1 therefore means that a limit stopped
// the root.
TEST(ImprovedChAID, MaximumDepthAndMinimumNodeSizeStopTheGrowth) {
  platform::ScopedScriptedPort port;
  // 20 examples that b separates.
  TreeCase c("yyyyyyyyyynnnnnnnnnn");
  c.Add(Discrete("a", {"1", "2"}, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2}));
  c.Add(Discrete("b", {"1", "2"}, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2}));
  c.Set("Split", "0.05");
  c.Set("MinSizeAS", "1");
  c.Set("MinSizeBS", "2");
  // MaxDepth counts levels with the root included: 1 allows no split, 2 allows one. MinSizeBS must
  // be exceeded, not just reached: the root's 20 examples are not split at 20 and are at 19.
  struct Row {
    const char* MaxDepth;
    const char* MinSizeBS;
    int32_t Nodes;
  } rows[] = {{"1", "2", 1}, {"2", "2", 3}, {"4", "20", 1}, {"4", "19", 3}};
  for (const Row& r : rows) {
    c.Set("MaxDepth", r.MaxDepth);
    c.Set("MinSizeBS", r.MinSizeBS);
    auto tree = c.Learned<TArbreDecisionImprovedChAID>();
    EXPECT_EQ(tree->Nodes->Count(), r.Nodes) << "MaxDepth " << r.MaxDepth << ", MinSizeBS " << r.MinSizeBS;
    // MaxLevel is in the same unit as MaxDepth, so the two compare directly.
    EXPECT_LE(tree->Nodes->MaxLevel(), std::atoi(r.MaxDepth));
  }
}

TEST(ImprovedChAID, ACategoryAbsentFromTheNodeDoesNotRejectTheAttribute) {
  platform::ScopedScriptedPort port;
  // Category 3 of a has no example: its empty child is dropped, the two
  // others make a significant split whose branches are big enough.
  TreeCase c(std::string(15, 'y') + std::string(15, 'n'));
  std::vector<float> a(30, 2.0f);
  std::fill(a.begin(), a.begin() + 15, 1.0f);
  c.Add(Discrete("a", {"1", "2", "3"}, a));
  // The two real branches hold 15 examples each. The empty one would fail this minimum, so it has
  // to be dropped before the branch sizes are checked, or an unseen category would block a good
  // attribute.
  c.Set("MinSizeAS", "5");
  c.Set("MinSizeBS", "5");
  c.Set("MaxDepth", "4");
  c.Set("Split", "0.01");
  auto tree = c.Learned<TArbreDecisionImprovedChAID>();
  const TNode& root = *tree->Nodes->Root();
  ASSERT_EQ(root.Children.Count(), 2);
  // Each branch names only its own category; the unseen one is not folded into either.
  EXPECT_EQ(PremiseLabels(*root.GetChild(0)), std::vector<std::string>{"1"});
  EXPECT_EQ(PremiseLabels(*root.GetChild(1)), std::vector<std::string>{"2"});
}

TEST(ImprovedChAID, PriorsReweightTheNodeCountsAgainstItsOwnRoot) {
  platform::ScopedScriptedPort port;
  TreeCase c("yyyyyyyynnyyyynnnnnn");  // 12 yes, 8 no
  c.Add(Discrete("a", {"1", "2"}, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2}));
  c.Set("Priors", "1");
  // Branch a = 1 holds 8 yes and 2 no, a = 2 holds 4 yes and 6 no. On the plain counts the
  // chi-square is 20 * (8*6 - 2*4)^2 / (10*10*12*8) = 3.33, p about 0.07. That is above the usual
  // merge level of 0.05, so the levels of this case are widened to 0.2.
  c.Set("Merge", "0.2");
  c.Set("MinSizeAS", "1");
  c.Set("MinSizeBS", "2");
  c.Set("Split", "0.2");
  // One slot per class from 1 on, and their sum in slot 0, as in the distributions.
  TVecteur priors(2);
  priors.SetValue(1, 0.5f);
  priors.SetValue(2, 0.5f);
  priors.SetValue(0, 1.0f);
  auto tree = c.Learner<TArbreDecisionImprovedChAID>();
  // The node list exists as soon as the learner is built, so the priors can be attached before the
  // learning that uses them. The list holds a plain pointer to this local vector, which must
  // outlive the learning.
  tree->Nodes->Priors = &priors;
  tree->Learning(c.All(), nullptr);
  const TNode& root = *tree->Nodes->Root();
  ASSERT_EQ(root.Children.Count(), 2);
  // Branch a = 1 holds 8 of the 12 yes and 2 of the 8 no.
  const TNode& first = *root.GetChild(0);
  // A weighted count is the branch's share of the class at the root times the class prior: 8/12 *
  // 0.5 = 0.333 for yes, 2/8 * 0.5 = 0.125 for no, and 0.458 in slot 0 for both.
  EXPECT_FLOAT_EQ(first.Distribution.GetValue(1), 8.0f / 12 * 0.5f);
  EXPECT_FLOAT_EQ(first.Distribution.GetValue(2), 2.0f / 8 * 0.5f);
  EXPECT_FLOAT_EQ(first.Distribution.GetValue(0), 8.0f / 12 * 0.5f + 2.0f / 8 * 0.5f);
  // The shares above are taken from the root's counts. They have to stay plain: 12 yes is the
  // divisor in 8/12.
  EXPECT_EQ(root.Distribution.GetValue(1), 12);  // the root keeps its counts
}

// The list is driven by hand, without a learner, so that one step can be observed: create the
// root, split it, give every node its conclusion, then merge. Branch a = 1 holds 5 yes and 1 no, a
// = 2 holds 4 yes and 2 no.
TEST(MultithreadChAID, SiblingLeavesOfOneConclusionMergeIntoTheirParent) {
  platform::ScopedScriptedPort port;
  // Both branches of a conclude yes.
  TreeCase c("yyyyynyyyynn");
  c.Add(Discrete("a", {"1", "2"}, {1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2}));
  TTreeParameters parameters;
  TListeNodeChAIDMT list(*c.Class, parameters, NodeClassOf<TNode>(), &c.Attributes);
  list.CreateRoot(c.All());
  // Expand returns the index of the node it split, here the root, and -1 when no node can be
  // split.
  ASSERT_EQ(list.Expand(), 0);
  // The merge compares the conclusions of sibling leaves, so they must be assigned first.
  list.AssignConclusions(true, nullptr, nullptr);
  ASSERT_EQ(list.Count(), 3);

  list.MergeSameConclusionLeaves();
  EXPECT_EQ(list.Count(), 1);
  // The parent takes the place of its two children in the leaf list as well, not only in the node
  // list.
  EXPECT_EQ(list.Leaves.Count(), 1);
  EXPECT_EQ(list.Root()->Conclusion->Label, "yes");
}

TEST(MultithreadChAID, PruningCutsASplitThatDoesNotLowerTheErrorsSignificantly) {
  platform::ScopedScriptedPort port;
  struct Row {
    const char* Classes;
    std::vector<float> A;
    // Nodes left after the pruning: 1 when the split is cut back to the root, 3 when it stays.
    int32_t NodesAfter;
  } rows[] = {
      // 9 yes 3 no; the branches make 1 + 2 errors, as many as the root: cut.
      {"yyyyynyyyynn", {1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2}, 1},
      // 10 yes 10 no split perfectly: kept.
      {"yyyyyyyyyynnnnnnnnnn", {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2}, 3},
  };
  for (const Row& r : rows) {
    TreeCase c(r.Classes);
    c.Add(Discrete("a", {"1", "2"}, r.A));
    TTreeParameters parameters;
    TListeNodeChAIDMT list(*c.Class, parameters, NodeClassOf<TNode>(), &c.Attributes);
    list.CreateRoot(c.All());
    ASSERT_EQ(list.Expand(), 0);
    list.AssignConclusions(true, nullptr, nullptr);
    // In the second row the split takes the errors from 10 at the root to 0 in the branches, a
    // drop that is significant at 0.05.
    list.Pruning(0.05);
    EXPECT_EQ(list.Count(), r.NodesAfter) << r.Classes;
    if (r.NodesAfter == 1) {
      // A node turned back into a leaf must own all the examples of the children it lost. The
      // lists are compared sorted, since only their content matters here.
      EXPECT_EQ(Sorted(list.Root()->Examples), Sorted(c.All()));
    }
  }
}

namespace {

// 25 examples: categories 1 and 3 of a hold only "yes", 2 only "no"; a
// ChAID split on a that keeps nodes of at least 2 examples.
std::unique_ptr<TreeCase> ThreeCategoryCase() {
  // The letters line up with a: 10 yes under category 1, 10 no under 2, 5 yes under 3. ChAID
  // merges 1 and 3 into one pure branch, while a learner that makes a child per category gets
  // three.
  auto owned = std::make_unique<TreeCase>("yyyyyyyyyynnnnnnnnnnyyyyy");
  TreeCase& c = *owned;
  c.Add(Discrete("a", {"1", "2", "3"}, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2,
                                        3, 3, 3, 3, 3}));
  c.Set("MinSizeAS", "2");
  c.Set("MinSizeBS", "2");
  c.Set("Split", "0.05");
  return owned;
}

}  // namespace

TEST(MultithreadChAID, LearningReportsTheLeafCountsAndKeepsTheThreadCount) {
  platform::ScopedScriptedPort port;
  auto owned = ThreeCategoryCase();
  TreeCase& c = *owned;
  // The count is set before the learner is built, to show that the multithreaded learner takes the
  // current value as it is and reports it.
  platform::SetRunThreadCount(3);
  auto tree = c.Learned<TArbreDecisionMultithreadChAID>();
  EXPECT_EQ(platform::RunThreadCount(), 3);
  // The whole report is compared, so the order counts: threads, leaves as grown, leaves after the
  // merge of equal conclusions, leaves after the error pruning. Both leaves are pure and conclude
  // differently, so neither step removes one.
  EXPECT_EQ(port.ReportLines,
            (std::vector<std::string>{"Number of THREADS used = 3", "MT-iCHAID, nb of leaves before pruning 2",
                                      "MT-iCHAID, leaves after pruning conclusion : 2",
                                      "MT-iCHAID, leaves after pruning err rate : 2"}));
  // Categories 1 and 3 have the same class mix and were merged.
  EXPECT_EQ(PremiseLabels(*tree->Nodes->Root()->GetChild(0)), (std::vector<std::string>{"1", "3"}));
  c.Learner<TArbreDecisionImprovedChAID>();
  // Building the single-threaded variant is enough to bring the count back to 1, with no learning
  // at all.
  EXPECT_EQ(platform::RunThreadCount(), 1);
}

// ------------------------------------------------------------------ learning sequence

namespace {

// A learner of family F whose growth fails after its first split.
template <class F>
class FailingGrowth : public F {
 public:
  using F::F;

 protected:
  // One split is made before the error is thrown, so there is a partial tree to look at: a root
  // with children, but no conclusion assigned by the growth itself.
  void GrowTree(const TListeIndividus&) override {
    // F is a template parameter, so its members are only found through this->.
    this->Grow(1);
    throw EVarnelError("growth failed");
  }
};

// The outcome of a learning that threw. Shown points at a node list owned by Tree, so the two
// travel together and Shown is only meaningful while Tree lives.
struct FailedLearning {
  std::unique_ptr<TArbreDecision> Tree;
  std::string Error;
  const TListeNode* Shown = nullptr;  // what the tree window shows
};

template <class F>
FailedLearning LearnUntilTheGrowthFails(TreeCase& c) {
  FailedLearning result;
  // The override is put under the real learner class, so everything around the growth, including
  // how the error is handled, is that learner's own code.
  auto tree = c.Learner<FailingGrowth<F>>(true);
  try {
    tree->Learning(c.All(), nullptr);
  } catch (const EVarnelError& e) {
    result.Error = e.what();
  }
  // The reference cast throws if the result form is not the decision graph window, which makes a
  // learner with another window fail here and not compare as showing nothing.
  result.Shown = dynamic_cast<TFrmShowDecisionGraph&>(*tree->ResultForm).Nodes;
  // Moving the owner does not move the learner, so the list address read just above stays valid.
  result.Tree = std::move(tree);
  return result;
}

// The learner of class L on the case: its node list and root classes.
template <class L>
void ExpectNodeClasses(TreeCase& c, const std::string& list, const std::string& node) {
  SCOPED_TRACE(list + " of " + node);
  auto tree = c.Learner<L>();
  // The list is checked before the learning, then again by address after it: a learning that built
  // a fresh list, perhaps of another class, would change the pointer.
  ASSERT_NE(tree->Nodes, nullptr);
  EXPECT_EQ(tree->Nodes->Count(), 0);
  const TListeNode* built = tree->Nodes.get();
  tree->Learning(c.All(), nullptr);
  EXPECT_EQ(tree->Nodes.get(), built);
  EXPECT_EQ(tree->Nodes->ClassName(), list);
  ASSERT_NE(tree->Nodes->Root(), nullptr);
  EXPECT_EQ(tree->Nodes->Root()->ClassName(), node);
}

// An empty list gives false, so a tree that was never started does not pass for a concluded one.
bool EveryNodeConcludes(const TListeNode& nodes) {
  for (int32_t i = 0; i < nodes.Count(); ++i)
    if (!nodes.GetNode(i)->Conclusion) return false;
  return nodes.Count() > 0;
}

}  // namespace

// Each tree learner grows on the node list of its own class over its own
// node class, whatever its chain of constructors: the list is there, empty,
// as soon as the learner is built, and its learning keeps it.
TEST(TreeLearners, EachGrowsOnItsOwnNodeListOfItsOwnNodes) {
  platform::ScopedScriptedPort port;
  TreeCase c("yyyyyynnnnnnyynn");
  // a = p holds 7 yes and 1 no, a = q holds 1 yes and 7 no.
  c.Add(Discrete("a", {"p", "q"}, {1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 1, 2, 1, 2}));
  ExpectNodeClasses<TArbreDecision>(c, "TListeNode", "TNode");
  ExpectNodeClasses<TArbreDecisionID3>(c, "TListeNodeID3", "TNodeID3");
  ExpectNodeClasses<TArbreDecisionGID3>(c, "TListeNodeGID3", "TNodeGID3");
  ExpectNodeClasses<TArbreDecisionAssistant86>(c, "TListeNodeAssistant86", "TNodeAssistant86");
  ExpectNodeClasses<TArbreDecisionChAID>(c, "TListeNodeChAID", "TNodeChAID");
  ExpectNodeClasses<TArbreDecisionImprovedChAID>(c, "TListeNodeImprovedChAID", "TNodeImprovedChAID");
  ExpectNodeClasses<TArbreDecisionMultithreadChAID>(c, "TListeNodeChAIDMT", "TNodeChAIDMT");
  ExpectNodeClasses<TArbreDecisionCostSensitive>(c, "TListeNodeCostSensitive", "TNodeCostSensitive");
  ExpectNodeClasses<TArbreDecisionC45>(c, "TListeNodeC45", "TNodeC45");
  // Improved C4.5 has no list of its own: it grows on the list of C4.5 and differs by its node
  // class. It is the one row where the two names do not match.
  ExpectNodeClasses<TArbreDecisionC45Improved>(c, "TListeNodeC45", "TNodeC45Improved");
  ExpectNodeClasses<TArbreCostSensitiveC45>(c, "TListeNodeCostSensitiveC45", "TNodeCostSensitiveC45");
  ExpectNodeClasses<TArbreDecisionFastC45>(c, "TListeNodeFastC45", "TNodeFastC45");
  ExpectNodeClasses<TArbreDecisionFTree>(c, "TListeNodeFTree", "TNodeFTree");
  ExpectNodeClasses<TGrapheVARNEL>(c, "TListeNodeVARNEL", "TNodeVARNEL");
}

// When the growth fails, every learner of the ID3 family still concludes
// the tree grown so far, with its own conclusion steps, and shows it before
// the error goes on; the limited search lets the error go at once.
TEST(LearningSequence, AFailedGrowthShowsThePartialTreeOfTheID3Family) {
  platform::ScopedScriptedPort port;
  auto owned = ThreeCategoryCase();
  TreeCase& c = *owned;
  c.Set("p-value", "0.5");

  const FailedLearning limited = LearnUntilTheGrowthFails<TArbreDecision>(c);
  EXPECT_EQ(limited.Error, "growth failed");
  // The root and one child for each of the three categories: the split made before the error is
  // still there.
  EXPECT_EQ(limited.Tree->Nodes->Count(), 4);
  EXPECT_EQ(limited.Shown, nullptr);
  // The conclusions are assigned after the growth, a step this learner never reaches.
  EXPECT_EQ(limited.Tree->Nodes->Root()->Conclusion, nullptr);

  // The learners differ in how they split: ID3 makes a child per category, ChAID merges categories
  // first. The loop therefore asks for more than one node and not for an exact count.
  for (const FailedLearning& failed :
       {LearnUntilTheGrowthFails<TArbreDecisionID3>(c), LearnUntilTheGrowthFails<TArbreDecisionC45>(c),
        LearnUntilTheGrowthFails<TArbreDecisionMultithreadChAID>(c)}) {
    SCOPED_TRACE(failed.Tree->ClassName());
    EXPECT_EQ(failed.Error, "growth failed");
    EXPECT_GT(failed.Tree->Nodes->Count(), 1);
    // The window shows the learner's own list, not another one.
    EXPECT_EQ(failed.Shown, failed.Tree->Nodes.get());
    EXPECT_TRUE(EveryNodeConcludes(*failed.Tree->Nodes));
  }
  // Only a complete learning reports the ID3 leaf count; the multithreaded
  // ChAID's conclusion steps (the pruning and its report) run all the same.
  for (const std::string& line : port.ReportLines) EXPECT_EQ(line.find("id3 :"), std::string::npos) << line;
  // The leaf count of 2 stands for the merged branch {1, 3} and the branch {2}, which the pruning
  // keeps.
  EXPECT_NE(std::find(port.ReportLines.begin(), port.ReportLines.end(),
                      "MT-iCHAID, leaves after pruning err rate : 2"),
            port.ReportLines.end());
}

// --------------------------------------------------------------------------- dialogs

namespace {

// Class is the name the dialog is registered under, which can differ from the one the class gives
// itself. Priors is the value that PriorsUsable must have after the confirmation.
struct DialogCase {
  const char* Class;
  std::vector<std::pair<std::string, std::string>> Keys;  // expected, in any order
  int Priors;
};

std::vector<std::string> SectionLines(platform::TMemIniFile& store) { return store.ReadSectionValues("Parameters"); }

// Confirms the case's dialog over a section holding a stale key: the lines it
// wrote and the lines expected, both sorted.
std::pair<std::vector<std::string>, std::vector<std::string>> ConfirmCase(const DialogCase& c,
                                                                          TAlgoParameter& parameters) {
  // The stale key appears in no expected list, so equality of the two lists also proves that the
  // dialog erased the section before writing.
  parameters.Store.WriteString("Parameters", "Stale", "1");
  auto dialog = ParameterDialogClasses().Create(c.Class, "Parameters");
  // A name that is not registered gives two empty lists, which would compare equal. The callers
  // therefore assert first that the expected list is not empty.
  if (!dialog) return {};
  dialog->Parameters = &parameters;
  dialog->Confirm();
  std::vector<std::string> expected;
  for (const auto& [key, value] : c.Keys) expected.push_back(key + "=" + value);
  std::vector<std::string> written = SectionLines(parameters.Store);
  std::sort(expected.begin(), expected.end());
  std::sort(written.begin(), written.end());
  return {written, expected};
}

}  // namespace

TEST(TreeDialogs, EachWritesItsMethodAndDefaultsIntoAnErasedSection) {
  // Fills the table of dialog classes that the cases are created from by name.
  RegisterAllMethods();
  const DialogCase cases[] = {
      {"TFrmSimpleAlgo",
       {{"MethodName", "A limited search induction tree algorithm (Vennick - 1991)"},
        {"MethodClassName", "TArbreDecision"}, {"Hdl", "0"}, {"Depth", "10"}, {"Sampling", "1"},
        {"SamplingPart", "5000"}},
       0},
      {"TFrmDlgID3",
       {{"MethodName", "ID3-IV (Harrowby - 1986)"}, {"MethodClassName", "TArbreDecisionID3"}, {"Hdl", "1"},
        {"p-value", "0.05"}, {"Sampling", "0"}, {"SamplingPart", "5000"}},
       0},
      {"TFrmDlgChAID",
       {{"MethodName", "ChAID (Fennick - 1980)"}, {"MethodClassName", "TArbreDecisionChAID"}, {"Hdl", "4"},
        {"Merge", "0.05"}, {"Split", "0.01"}, {"TypeBonferroni", "0"}, {"ValueBonferroni", "1"},
        {"Sampling", "0"}, {"SamplingPart", "5000"}},
       0},
      {"TFrmDlgImprovedChAID",
       {{"MethodName", "Improved ChAID (Tschuprow Goodness of Split)"},
        {"MethodClassName", "TArbreDecisionImprovedChAID"}, {"Hdl", "8"}, {"Merge", "0.05"}, {"Split", "0.001"},
        {"TypeBonferroni", "1"}, {"ValueBonferroni", "1"}, {"MaxDepth", "4"}, {"MinSizeBS", "20"},
        {"MinSizeAS", "10"}, {"Sampling", "0"}, {"SamplingPart", "5000"}, {"Priors", "0"}},
       1},
      {"TFrmDlgMultithreadChAID",
       {{"MethodName", "Multithreaded ChAID (Tschuprow)"}, {"MethodClassName", "TArbreDecisionMultithreadChAID"},
        {"Hdl", "19"}, {"Merge", "0.05"}, {"Split", "0.001"}, {"TypeBonferroni", "1"}, {"ValueBonferroni", "1"},
        {"MaxDepth", "6"}, {"MinSizeBS", "20"}, {"MinSizeAS", "10"}, {"Sampling", "0"}, {"SamplingPart", "5000"},
        {"Priors", "0"}, {"EnablePostPruning", "1"}, {"SigLevelPostPruning", "0.05"}, {"Number threads", "2"}},
       1},
      {"TFrmDlgGID3",
       {{"MethodName", "GID3 (Dulmar, Ostrand, Druvelle & Wexley - 1988)"}, {"MethodClassName", "TArbreDecisionGID3"},
        {"Hdl", "2"}, {"p-value", "0.001"}, {"Tolerance", "1.2"}, {"Sampling", "0"}, {"SamplingPart", "5000"}},
       0},
      {"TFrmDlgAssistant86",
       {{"MethodName", "ASSISTANT 86 (Brisko, Marlovic & Sedlan - 1986)"},
        {"MethodClassName", "TArbreDecisionAssistant86"}, {"Hdl", "3"}, {"Attribute suitability", "3"},
        {"Class frequency", "90"}, {"Node weight", "5"}, {"Sampling", "0"}, {"SamplingPart", "5000"}},
       0},
      {"TFrmDlgC45",
       {{"MethodName", "C4.5 (Harrowby - 1993)"}, {"MethodClassName", "TArbreDecisionC45"}, {"Hdl", "5"},
        {"Confidence level", "25"}, {"Leaf size", "2"}, {"Sampling", "0"}, {"SamplingPart", "5000"}},
       0},
      {"TFrmDlgC45Improved",
       {{"MethodName", "Improved C4.5 (Quessander & Dunmere - 1999)"}, {"MethodClassName", "TArbreDecisionC45Improved"},
        {"Hdl", "6"}, {"Confidence level", "25"}, {"Rho", "2"}, {"Improved gain ratio", "1"}, {"Sampling", "0"},
        {"SamplingPart", "5000"}},
       0},
  };
  for (const DialogCase& c : cases) {
    // The multithreaded ChAID dialog offers the current thread count as its default, which is
    // where the "Number threads" value of 2 expected above comes from.
    platform::SetRunThreadCount(2);
    TAlgoParameter parameters("test.ini");
    // These three start at values that no dialog is expected to leave, so the checks below pass
    // only if the confirmation really assigned them.
    parameters.PriorsUsable = 7;
    parameters.CostsUsable = 7;
    parameters.KindMode = 1;
    const auto [written, expected] = ConfirmCase(c, parameters);
    ASSERT_FALSE(expected.empty()) << c.Class;
    EXPECT_EQ(written, expected) << c.Class;
    // Only the improved and the multithreaded ChAID accept priors; the other rows expect 0.
    EXPECT_EQ(parameters.PriorsUsable, c.Priors) << c.Class;
    EXPECT_EQ(parameters.CostsUsable, 0);
    EXPECT_EQ(parameters.KindMode, 3);
  }
}

TEST(TreeDialogs, TextsThatDoNotParseAreResetBeforeTheyAreWritten) {
  TAlgoParameter parameters("test.ini");
  auto& store = parameters.Store;
  // The decimal comma counts as text that does not parse. The value written in its place is 0.001,
  // which is not the 0.05 that a fresh ID3 dialog starts with.
  for (const char* text : {"", "abc", "0,05"}) {
    TFrmDlgID3 id3("Parameters");
    id3.Parameters = &parameters;
    id3.ConfidenceLevel = text;
    id3.Confirm();
    EXPECT_EQ(store.ReadString("Parameters", "p-value", ""), "0.001") << text;
  }
  TFrmDlgChAID chaid("Parameters");
  chaid.Parameters = &parameters;
  // Merge is valid and still goes back to 0.05, because the two levels are reset together when
  // either fails.
  chaid.Merge = "0.2";
  chaid.Split = "x";
  chaid.Confirm();
  EXPECT_EQ(store.ReadString("Parameters", "Merge", ""), "0.05");
  EXPECT_EQ(store.ReadString("Parameters", "Split", ""), "0.01");

  TFrmDlgMultithreadChAID mt("Parameters");
  mt.Parameters = &parameters;
  mt.Merge = "0.1";
  mt.Split = "0.02";
  // The post-pruning level belongs to the same group: its failure also discards the valid 0.1 and
  // 0.02. Split becomes 0.01, not the 0.001 that this dialog starts with.
  mt.SigLevelPostPruning = "?";
  // Above the limit of 16. The bounded value is both stored and put in force for the run, as the
  // two checks on 16 show.
  mt.Threads = 40;
  mt.Confirm();
  EXPECT_EQ(store.ReadString("Parameters", "Merge", ""), "0.05");
  EXPECT_EQ(store.ReadString("Parameters", "Split", ""), "0.01");
  EXPECT_EQ(store.ReadString("Parameters", "SigLevelPostPruning", ""), "0.05");
  EXPECT_EQ(store.ReadInteger("Parameters", "Number threads", 0), 16);
  EXPECT_EQ(platform::RunThreadCount(), 16);
  // The thread count is shared by the whole process. Leaving it at 16 would change what later
  // tests see, such as one that expects a single thread in the report.
  platform::SetRunThreadCount(1);
}

// These two dialogs store their text edits without parsing them, unlike those of ID3 and ChAID, so
// whatever reads the keys must cope with text that is not a number.
TEST(TreeDialogs, GID3AndAssistant86WriteTheirEditsAsTyped) {
  TAlgoParameter parameters("test.ini");
  TFrmDlgGID3 gid3("Parameters");
  gid3.Parameters = &parameters;
  gid3.ConfidenceLevel = "abc";
  gid3.Tolerance = "1,5";
  gid3.Confirm();
  EXPECT_EQ(parameters.Store.ReadString("Parameters", "p-value", ""), "abc");
  EXPECT_EQ(parameters.Store.ReadString("Parameters", "Tolerance", ""), "1,5");
  TFrmDlgAssistant86 assistant("Parameters");
  assistant.Parameters = &parameters;
  assistant.AttributeSuitability = "";
  assistant.ClassFrequency = 100;
  assistant.NodeWeight = 0;
  assistant.Confirm();
  EXPECT_EQ(parameters.Store.ReadString("Parameters", "Attribute suitability", "?"), "");
  EXPECT_EQ(parameters.Store.ReadInteger("Parameters", "Class frequency", 0), 100);
  // The fallback differs from the expected 0, so a missing key cannot pass for a stored zero.
  EXPECT_EQ(parameters.Store.ReadInteger("Parameters", "Node weight", 1), 0);
  // The GID3 dialog wrote this key into the same section earlier; the second confirmation erased
  // it along with the rest.
  EXPECT_EQ(parameters.Store.ReadString("Parameters", "p-value", "none"), "none");
}

TEST(TreeDialogs, ImprovedChAIDWritesThePriorsChoiceTheUserMade) {
  TAlgoParameter parameters("test.ini");
  for (int choice : {0, 1}) {
    TFrmDlgImprovedChAID dialog("Parameters");
    dialog.Parameters = &parameters;
    dialog.Priors = choice;
    dialog.Confirm();
    // The fallback of -1 is neither of the choices, so a key that was not written fails for both.
    EXPECT_EQ(parameters.Store.ReadInteger("Parameters", "Priors", -1), choice);
  }
}

// ------------------------------------------------------------ one-versus-all tree

TEST(TreeDialogs, FTreeWritesItsKeysAndTheGridsPositiveClass) {
  RegisterAllMethods();
  TAlgoParameter parameters("test.ini");
  parameters.Store.WriteString("Parameters", "Stale", "1");
  parameters.PriorsUsable = 7;
  parameters.KindMode = 1;
  auto dialog = ParameterDialogClasses().Create("TFrmDlgFTreeParameters", "Parameters");
  ASSERT_NE(dialog, nullptr);
  dialog->Parameters = &parameters;
  // Stands for the class picked in the dialog's grid; it is what ends up as pos_value below.
  dialog->PositiveClass = 2;
  dialog->Confirm();
  std::vector<std::string> written = SectionLines(parameters.Store);
  // Compared as a whole, so an extra key would fail too: this dialog writes Sampling but no
  // SamplingPart.
  std::vector<std::string> expected = {
      "MethodName=One-Vs-All Decision Tree", "MethodClassName=TArbreDecisionFTree", "Hdl=8", "MaxDepth=10",
      "MinSizeBS=20", "MinSizeAS=10", "min_difference=0.0001", "alpha=1.75", "Sampling=0", "Priors=0",
      "pos_value=2"};
  std::sort(written.begin(), written.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(written, expected);
  EXPECT_EQ(parameters.PriorsUsable, 0);
  EXPECT_EQ(parameters.CostsUsable, 0);
  EXPECT_EQ(parameters.KindMode, 3);
  // The other dialogs are not checked for this flag. Here it goes with the pos_value key, which
  // this method reads in addition to its numbers.
  EXPECT_EQ(parameters.PositiveValueNeeded, 1);
}

TEST(TreeDialogs, FTreeResetsBothNumbersWhenOneDoesNotParseAndKeepsTheStoredClassWithoutAGrid) {
  TAlgoParameter parameters("test.ini");
  auto& store = parameters.Store;
  const struct {
    const char* Alpha;
    const char* Threshold;
    double WrittenAlpha, WrittenThreshold;
  } cases[] = {{"2", "0.01", 2, 0.01}, {"abc", "0.01", 1.75, 0.0001}, {"0.5", "1,5", 1.75, 0.0001}};
  for (const auto& c : cases) {
    // Written before the dialog is confirmed, and PositiveClass is left alone below. The
    // confirmation erases the section, so the dialog has to carry this value over for it to be
    // found again.
    store.WriteInteger("Parameters", "pos_value", 1);  // from "Set positive class value..."
    TFrmDlgFTreeParameters dialog("Parameters");
    dialog.Parameters = &parameters;
    dialog.Alpha = c.Alpha;
    dialog.Threshold = c.Threshold;
    // Above the limit, to be stored as 100.
    dialog.MaxDepth = 250;
    dialog.Confirm();
    // In the second row the valid 0.01 is lost with "abc", and in the third the valid 0.5 is lost
    // with "1,5": both numbers are kept or both go back to 1.75 and 0.0001.
    EXPECT_EQ(store.ReadFloat("Parameters", "alpha", -1), c.WrittenAlpha) << c.Alpha;
    EXPECT_EQ(store.ReadFloat("Parameters", "min_difference", -1), c.WrittenThreshold) << c.Threshold;
    EXPECT_EQ(store.ReadInteger("Parameters", "pos_value", -1), 1);
    EXPECT_EQ(store.ReadInteger("Parameters", "MaxDepth", -1), 100);
  }
}
// ---------------------------------------------------------------- cost-sensitive trees

TEST(TreeDialogs, CostSensitiveDialogsWriteTheirKeysAndDeclareTheCosts) {
  RegisterAllMethods();
  const DialogCase cases[] = {
      // No "MinSizeAS", no "Priors".
      {"TFrmDlgCostTree",
       {{"MethodName", "Cost sensitive decision tree (Quessander & Ferrovin - 2001)"},
        {"MethodClassName", "TArbreDecisionCostSensitive"}, {"Hdl", "9"}, {"Merge", "0.05"}, {"Split", "0.001"},
        {"TypeBonferroni", "1"}, {"ValueBonferroni", "1"}, {"MaxDepth", "4"}, {"MinSizeBS", "20"},
        {"Sampling", "0"}, {"SamplingPart", "5000"}, {"CostActivate", "0"}},
       0},
      {"TFrmDlgCostSensitiveC45",
       {{"MethodName", "Cost sensitive C4.5 (Quessander & Ferrovin - 2001)"},
        {"MethodClassName", "TArbreCostSensitiveC45"}, {"Hdl", "10"}, {"Confidence level", "25"}, {"Leaf size", "2"},
        {"Lambda", "3"}, {"Sampling", "0"}, {"SamplingPart", "5000"}, {"Growing", "0"}, {"Pruning", "1"}},
       0},
  };
  for (const DialogCase& c : cases) {
    TAlgoParameter parameters("test.ini");
    parameters.PriorsUsable = 7;
    // Starts at 0, unlike in the test of the other methods, so that the 1 expected below can only
    // come from the dialog.
    parameters.CostsUsable = 0;
    parameters.KindMode = 1;
    const auto [written, expected] = ConfirmCase(c, parameters);
    ASSERT_FALSE(expected.empty()) << c.Class;
    EXPECT_EQ(written, expected) << c.Class;
    EXPECT_EQ(parameters.PriorsUsable, 0) << c.Class;
    EXPECT_EQ(parameters.CostsUsable, 1) << c.Class;
    EXPECT_EQ(parameters.KindMode, 3) << c.Class;
  }
}

TEST(TreeDialogs, CostSensitiveDialogsWriteTheirChoices) {
  TAlgoParameter parameters("test.ini");
  auto& store = parameters.Store;
  TFrmDlgCostTree tree("Parameters");
  tree.Parameters = &parameters;
  tree.CostActivate = true;
  tree.Split = "abc";  // both levels back to their defaults
  tree.Merge = "0.2";
  // The field can be set, but this dialog does not write it: the key is still absent after the
  // confirmation.
  tree.Priors = 1;
  tree.Confirm();
  EXPECT_EQ(store.ReadInteger("Parameters", "CostActivate", -1), 1);
  EXPECT_EQ(store.ReadString("Parameters", "Merge", ""), "0.05");
  // The reset value is 0.01, whereas an untouched dialog of this class writes 0.001.
  EXPECT_EQ(store.ReadString("Parameters", "Split", ""), "0.01");
  EXPECT_EQ(store.ReadString("Parameters", "Priors", "none"), "none");

  TFrmDlgCostSensitiveC45 c45("Parameters");
  c45.Parameters = &parameters;
  c45.Lambda = "0,5";  // as typed
  // Both switches are the reverse of this dialog's defaults, Growing 0 and Pruning 1, so defaults
  // written by mistake would fail.
  c45.Growing = true;
  c45.Pruning = false;
  c45.LeafSize = 4;
  c45.Confirm();
  EXPECT_EQ(store.ReadString("Parameters", "Lambda", ""), "0,5");
  EXPECT_EQ(store.ReadInteger("Parameters", "Growing", -1), 1);
  EXPECT_EQ(store.ReadInteger("Parameters", "Pruning", -1), 0);
  EXPECT_EQ(store.ReadInteger("Parameters", "Leaf size", -1), 4);
  // The cost tree's key from the first half is gone, since this confirmation erased the section
  // they share.
  EXPECT_EQ(store.ReadString("Parameters", "CostActivate", "none"), "none");
}

// -------------------------------------------------------------- induction graph

TEST(TreeDialogs, VarnelWritesItsMethodDefaultsAndLambdaAsTyped) {
  RegisterAllMethods();
  TAlgoParameter parameters("test.ini");
  parameters.Store.WriteString("Parameters", "Stale", "1");
  parameters.PriorsUsable = 7;
  auto dialog = ParameterDialogClasses().Create("TFrmDlgVARNEL", "Parameters");
  ASSERT_NE(dialog, nullptr);
  dialog->Parameters = &parameters;
  dialog->Confirm();
  std::vector<std::string> written = SectionLines(parameters.Store);
  std::sort(written.begin(), written.end());
  // The complete section in sorted order. The sampling size differs from the 5000 of most tree
  // dialogs, and the stale key must be missing.
  EXPECT_EQ(written, (std::vector<std::string>{"Hdl=7", "Lambda=1",
                                               "MethodClassName=TGrapheVARNEL",
                                               "MethodName=VARNEL (Morvath & Quessander - 1996)",
                                               "Sampling=0", "SamplingPart=2500", "Size=5"}));
  EXPECT_EQ(parameters.PriorsUsable, 0);
  EXPECT_EQ(parameters.CostsUsable, 0);
  EXPECT_EQ(parameters.KindMode, 3);

  TFrmDlgVARNEL typed("Parameters");
  typed.Parameters = &parameters;
  // The text is stored unparsed, as with the edits of GID3, while the node size is a number.
  typed.Lambda = "0,5";
  typed.NodeSize = 12;
  typed.Confirm();
  EXPECT_EQ(parameters.Store.ReadString("Parameters", "Lambda", ""), "0,5");
  EXPECT_EQ(parameters.Store.ReadInteger("Parameters", "Size", 0), 12);
}

TEST(TreeDialogs, FastC45WritesItsLevelAndLeafSizeButNoSampling) {
  RegisterAllMethods();
  TAlgoParameter parameters("test.ini");
  // A sampling choice left by another method. This dialog writes no sampling key, so only the
  // erasing of the section keeps the old one from applying to this method.
  parameters.Store.WriteString("Parameters", "Sampling", "2");
  parameters.PriorsUsable = 7;
  parameters.CostsUsable = 7;
  // Registered as "TFrmDlgFastC45", the class spells itself "TfrmDlgFastC45".
  auto dialog = ParameterDialogClasses().Create("TFrmDlgFastC45", "Parameters");
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->ClassName(), "TfrmDlgFastC45");
  dialog->Parameters = &parameters;
  dialog->Confirm();
  std::vector<std::string> written = SectionLines(parameters.Store);
  std::sort(written.begin(), written.end());
  EXPECT_EQ(written, (std::vector<std::string>{"Confidence level=25", "Hdl=11", "Leaf size=2",
                                               "MethodClassName=TArbreDecisionFastC45",
                                               "MethodName=Very fast C4.5 (Naive Bayes assumption)"}));
  EXPECT_EQ(parameters.PriorsUsable, 0);
  EXPECT_EQ(parameters.CostsUsable, 0);
  EXPECT_EQ(parameters.KindMode, 3);
  // The fields belong to the concrete dialog and not to the base that Create returns; the class
  // name checked above backs the cast.
  auto& fast = static_cast<TfrmDlgFastC45&>(*dialog);
  fast.ConfidenceLevel = 0;
  fast.LeafSize = 9;
  fast.Confirm();
  // A level of 0 is raised to 1, the lowest this dialog stores.
  EXPECT_EQ(parameters.Store.ReadInteger("Parameters", "Confidence level", 0), 1);
  EXPECT_EQ(parameters.Store.ReadInteger("Parameters", "Leaf size", 0), 9);
  // The method registry's row names the dialog; a batch run that asks for
  // the learner class finds it through it.
  InitCalcParameters();
  EXPECT_EQ(MethodRegistry().DialogClassOf("Very fast C4.5 (Naive Bayes assumption)"), "TFrmDlgFastC45");
  // Choosing by learner class writes that method's dialog defaults into the global parameters.
  ChooseMethodByClassName("TArbreDecisionFastC45");
  EXPECT_EQ(AlgoParameters().Store.ReadString("Parameters", "MethodName", ""),
            "Very fast C4.5 (Naive Bayes assumption)");
  // The level is the default 25 and not the 1 confirmed above, which went to the local parameters:
  // the two stores are separate.
  EXPECT_EQ(AlgoParameters().Store.ReadInteger("Parameters", "Confidence level", 0), 25);
  // Pairs with InitCalcParameters; the global parameters and the registry are only used between
  // the two calls.
  FinalizeCalcParameters();
}
