// C4.5 and improved C4.5 on hand-made candidates, nodes and trees: the
// acceptance of a split, the measures, the pessimistic estimates, the pruning
// decisions, the keys read, and small trees worked out by hand.
#include <gtest/gtest.h>

#include <cmath>

#include "core/data/counting/UTableauCroise.h"
#include "core/methods/tests/TreeFixtures.h"
#include "core/methods/trees/UCalcC45.h"
#include "platform/ScriptedPort.h"

using namespace varnel;
using namespace varnel::treetest;

namespace {

// A one-attribute case (attribute a with `categories` categories) and a C4.5
// node list over node class N with its root on every example.
template <class N>
struct C45Case {
  explicit C45Case(const std::string& classes, int categories = 4) : Case(classes) {
    std::vector<std::string> labels;
    for (int i = 1; i <= categories; ++i) labels.push_back(std::to_string(i));
    Case.Add(Discrete("a", labels, std::vector<float>(classes.size(), 1)));
    Parameters.Clear();
    Parameters[ParamLeafSize] = 2;
    Nodes = std::make_unique<TListeNodeC45>(*Case.Class, Parameters, NodeClassOf<N>(), &Case.Attributes);
    Nodes->CreateRoot(Case.All());
  }
  TNodeC45& Root() { return static_cast<TNodeC45&>(*Nodes->Root()); }

  // A candidate of the root with one child per (yes, no) count pair.
  template <class C>
  std::unique_ptr<C> Candidate(const std::vector<std::pair<float, float>>& counts) {
    TDataVar& a = *Case.Attributes.GetAs<TDataVar>(0);
    auto candidate = std::make_unique<C>(a, Root());
    for (size_t i = 0; i < counts.size(); ++i) {
      const float code[] = {float(i + 1)};
      auto premise = std::make_unique<TPremisse>();
      premise->AddProposition(std::make_unique<TDiscreteProposition>(a, code, TProposition::opIn));
      candidate->AddNew(std::make_unique<TChildNode>(std::move(premise), &Root(), Counts(counts[i])));
    }
    return candidate;
  }

  // A node below `parent` with the given counts and as many examples (none
  // for an empty node).
  TNodeC45& Add(TNode& parent, std::pair<float, float> yesNo) {
    TVecteur counts = Counts(yesNo);
    TNodeArgs args;
    args.ClassAttribute = Case.Class;
    args.Parameters = &Parameters;
    args.NodeList = Nodes.get();
    args.Parent = &parent;
    args.Distribution = &counts;
    const auto n = int32_t(yesNo.first + yesNo.second);
    args.Examples = n > 0 ? Range(1, n) : TListeIndividus();
    args.Attributes = &Case.Attributes;
    return static_cast<TNodeC45&>(*Nodes->AddNode(Nodes->NewNode(args)));
  }

  static TVecteur Counts(std::pair<float, float> yesNo) {
    TVecteur v(2);
    v.SetValue(1, yesNo.first);
    v.SetValue(2, yesNo.second);
    v.SetValue(0, yesNo.first + yesNo.second);
    return v;
  }

  TreeCase Case;
  TTreeParameters Parameters;
  std::unique_ptr<TListeNodeC45> Nodes;
};

// A root of 5 yes and 3 no whose children are built by the test.
struct PruneCase : C45Case<TNodeC45> {
  PruneCase() : C45Case("yyyyynnn") {}
};

std::string Labels(const TNode& node) { return node.Conclusion ? node.Conclusion->Label : "?"; }

}  // namespace

// ------------------------------------------------------------------------ candidates

TEST(C45, ASplitNeedsTwoBranchesOfTheLeafSize) {
  C45Case<TNodeC45> c("yyyynnnn");
  struct Row {
    std::vector<std::pair<float, float>> Counts;
    float LeafSize;
    bool Accepted;
  } rows[] = {
      // Three branches, only one of 2 or more.
      {{{3, 1}, {1, 0}, {0, 1}}, 2, false},
      {{{2, 0}, {0, 2}}, 2, true},
      {{{2, 0}, {0, 2}}, 3, false},
      {{{4, 1}, {0, 3}, {0, 0}}, 3, true},
      // One branch only is never a split.
      {{{4, 4}}, 1, false},
  };
  for (const Row& r : rows) {
    c.Parameters[ParamLeafSize] = r.LeafSize;
    auto candidate = c.Candidate<TAttributeCNC45>(r.Counts);
    EXPECT_EQ(candidate->Evaluate(c.Parameters, *c.Nodes), r.Accepted) << r.Counts.size() << " " << r.LeafSize;
    if (r.Counts.size() >= 2) {
      EXPECT_DOUBLE_EQ(candidate->Goodness, candidate->BuildTable()->GainRatio());
    } else {
      EXPECT_EQ(candidate->Goodness, 0);
    }
  }
  // Split by halves into pure branches: gain 1 bit, split information 1 bit.
  auto pure = c.Candidate<TAttributeCNC45>({{4, 0}, {0, 4}});
  pure->Evaluate(c.Parameters, *c.Nodes);
  EXPECT_DOUBLE_EQ(pure->Goodness, 1.0);
  // Gain 1 bit over an unequal three-way split: 1 / H(4/8, 2/8, 2/8) = 1 / 1.5.
  auto three = c.Candidate<TAttributeCNC45>({{4, 0}, {0, 2}, {0, 2}});
  c.Parameters[ParamLeafSize] = 2;
  EXPECT_TRUE(three->Evaluate(c.Parameters, *c.Nodes));
  EXPECT_NEAR(three->Goodness, 1.0 / 1.5, 1e-12);
}

TEST(ImprovedC45, ASplitNeedsTwoBranchesOfMoreThanTwoExamples) {
  C45Case<TNodeC45Improved> c("yyyyyynnnnnn");
  c.Parameters[ParamSignedRho] = -2;
  c.Parameters[ParamLeafSize] = 100;  // not read
  struct Row {
    std::vector<std::pair<float, float>> Counts;
    bool Accepted;
  } rows[] = {
      {{{3, 0}, {0, 3}}, true},
      {{{2, 0}, {0, 2}}, false},
      {{{3, 0}, {0, 2}, {0, 1}}, false},
      {{{3, 0}, {0, 3}, {3, 3}}, true},
  };
  for (const Row& r : rows) {
    auto candidate = c.Candidate<TAttributeCNC45Improved>(r.Counts);
    EXPECT_EQ(candidate->Evaluate(c.Parameters, *c.Nodes), r.Accepted) << r.Counts.size();
  }
}

TEST(ImprovedC45, TheSignOfRhoChoosesThePlainMeasureOrTheRatio) {
  C45Case<TNodeC45Improved> c("yyyyyynnnnnn");
  const std::vector<std::pair<float, float>> counts = {{5, 1}, {1, 3}, {0, 2}};
  auto reference = c.Candidate<TAttributeCNC45Improved>(counts)->BuildTable();
  // The ratio divides by the attribute's rank concentration (2/3 here).
  ASSERT_NE(reference->RankReduction(3), reference->RankReductionRatio());
  struct Row {
    float Index;
    double Expected;
  } rows[] = {
      {3, reference->RankReduction(3)},
      {0, reference->RankReduction(0)},
      // The ratio takes its terms with Rho = 1, whatever the Rho given.
      {-3, reference->RankReductionRatio()},
      {-0.5f, reference->RankReductionRatio()},
      {-0.0f, reference->RankReductionRatio()},
  };
  for (const Row& r : rows) {
    c.Parameters[ParamSignedRho] = r.Index;
    auto candidate = c.Candidate<TAttributeCNC45Improved>(counts);
    EXPECT_TRUE(candidate->Evaluate(c.Parameters, *c.Nodes));
    EXPECT_DOUBLE_EQ(candidate->Goodness, r.Expected) << r.Index;
  }
}

// ---------------------------------------------------------------- error estimates

TEST(C45, PessimisticErrorsOfANode) {
  PruneCase c;
  const TNodeC45& node = c.Root();
  // No error among 6 examples at CF 0.25: 6 (1 - 0.25^(1/6)).
  EXPECT_NEAR(node.GetAddedErrors(0.25, 0, 6), 1.2378, 1e-4);
  EXPECT_NEAR(node.GetAddedErrors(0.25, 0, 6), 6 * (1 - std::pow(0.25, 1.0 / 6)), 1e-12);
  // C4.5's own figures: the upper bounds of 0/6, 1/16 and 0/1 at 25 %.
  EXPECT_NEAR((1 + node.GetAddedErrors(0.25, 1, 16)) / 16, 0.157, 1e-3);
  EXPECT_NEAR(node.GetAddedErrors(0.25, 0, 1), 0.75, 1e-12);
  // CF 1: a deviate of 0, so half an error for e >= 1, nothing for e = 0.
  EXPECT_NEAR(node.GetAddedErrors(1.0, 3, 50), 0.5, 1e-12);
  EXPECT_EQ(node.GetAddedErrors(1.0, 0, 50), 0);
  EXPECT_EQ(node.GetAddedErrors(0.25, 0, 0), 0);

  // The root as a leaf: conclusion yes, 3 errors among 8.
  TNodeC45& root = c.Root();
  EXPECT_EQ(root.GetLeafErrors(*c.Case.Class), 3);
  EXPECT_EQ(Labels(root), "yes");
  EXPECT_NEAR(root.GetEstimatedErrors(*c.Case.Class, 0.25), 3 + node.GetAddedErrors(0.25, 3, 8), 1e-12);
  EXPECT_NEAR(root.GetEstimatedErrors(*c.Case.Class, 1.0), 3.5, 1e-12);
}

// ------------------------------------------------------------------------- pruning

TEST(C45, ANodeIsPrunedWhenItsEstimateDoesNotExceedItsChildren) {
  struct Row {
    const char* Case;
    std::vector<std::pair<float, float>> Children;
    bool Pruned;
  } rows[] = {
      // CF 1: the node (5, 3) is worth 3.5 errors; (4, 1) and (1, 2) 1.5 each.
      {"informative children", {{4, 1}, {1, 2}}, false},
      // An empty child counts for a third of the node's 3.5: 3 + 1.17 >= 3.5.
      {"an empty third child", {{4, 1}, {1, 2}, {0, 0}}, true},
      // (5, 0) is worth nothing, (0, 3) nothing: kept.
      {"pure children", {{5, 0}, {0, 3}}, false},
      // The children (4, 3) worth 3.5 and (1, 0) nothing: equal, pruned.
      {"equal estimates", {{4, 3}, {1, 0}}, true},
  };
  for (const Row& r : rows) {
    PruneCase c;
    for (const auto& counts : r.Children) c.Add(c.Root(), counts);
    c.Nodes->Pruning(1.0);
    EXPECT_EQ(c.Nodes->Count(), r.Pruned ? 1 : 1 + int32_t(r.Children.size())) << r.Case;
    EXPECT_EQ(c.Nodes->Leaves.Count(), r.Pruned ? 1 : int32_t(r.Children.size())) << r.Case;
    EXPECT_EQ(c.Root().IsLeaf(), r.Pruned) << r.Case;
    EXPECT_EQ(Labels(c.Root()), "yes") << r.Case;
  }
}

TEST(C45, PruningWorksUpFromTheDeepestLeaves) {
  {
    // x (4, 1) over (3, 0) and (1, 1): 1.5 against 0 + 1.5, x becomes a leaf;
    // then the root (3.5) against x and y (1.5 each): kept.
    PruneCase c;
    TNodeC45& x = c.Add(c.Root(), {4, 1});
    TNodeC45& y = c.Add(c.Root(), {1, 2});
    c.Add(x, {3, 0});
    c.Add(x, {1, 1});
    EXPECT_EQ(c.Nodes->Count(), 5);
    c.Nodes->Pruning(1.0);
    EXPECT_EQ(c.Nodes->Count(), 3);
    ASSERT_EQ(c.Nodes->Leaves.Count(), 2);
    EXPECT_EQ(c.Nodes->GetLeaf(0), &x);
    EXPECT_EQ(c.Nodes->GetLeaf(1), &y);
    EXPECT_EQ(Labels(x), "yes");
    EXPECT_EQ(Labels(y), "no");
    EXPECT_EQ(c.Nodes->MaxLevel(), 2);
  }
  {
    // x (4, 1) over (4, 0) and (0, 1) is kept: the root is never evaluated,
    // although as a leaf it would be worth less than its children.
    PruneCase c;
    TNodeC45& x = c.Add(c.Root(), {4, 1});
    c.Add(c.Root(), {1, 2});
    c.Add(x, {4, 0});
    c.Add(x, {0, 1});
    c.Nodes->Pruning(1.0);
    EXPECT_EQ(c.Nodes->Count(), 5);
    EXPECT_EQ(c.Nodes->Leaves.Count(), 3);
    EXPECT_EQ(c.Nodes->MaxLevel(), 3);
  }
  {
    // Two levels pruned in turn: the whole tree goes back to the root.
    PruneCase c;
    TNodeC45& x = c.Add(c.Root(), {3, 2});
    c.Add(c.Root(), {2, 1});
    c.Add(x, {2, 1});
    c.Add(x, {1, 1});
    c.Nodes->Pruning(1.0);
    EXPECT_EQ(c.Nodes->Count(), 1);
    EXPECT_EQ(c.Nodes->Leaves.Count(), 1);
    EXPECT_EQ(c.Nodes->GetLeaf(0), &c.Root());
  }
}

TEST(C45, TheWorkListTakesTheDeepestNodeOfHighestPositionFirst) {
  PruneCase c;
  TNodeC45& x = c.Add(c.Root(), {4, 1});
  TNodeC45& y = c.Add(c.Root(), {1, 2});
  TNodeC45& x1 = c.Add(x, {3, 0});
  TNodeC45& x2 = c.Add(x, {1, 1});
  TSortedLeaves leaves;
  for (TNode* node : {static_cast<TNode*>(&y), static_cast<TNode*>(&x1), static_cast<TNode*>(&c.Root()),
                      static_cast<TNode*>(&x2), static_cast<TNode*>(&x)})
    leaves.Add(node);
  leaves.Add(&x1);  // a duplicate is not added twice
  ASSERT_EQ(leaves.Count(), 5);
  const TNode* expected[] = {&x2, &x1, &y, &x, &c.Root()};
  for (int32_t i = 0; i < 5; ++i) EXPECT_EQ(leaves.GetNode(i), expected[i]) << i;
}

// ------------------------------------------------------------------------ learners

TEST(C45, KeysGiveTheConfidenceFactorLeafSizeAndSignedRho) {
  platform::ScopedScriptedPort port;
  TreeCase c("yn");
  c.Add(Discrete("a", {"1"}, {1, 1}));
  auto defaults = c.Learner<TArbreDecisionC45>();
  EXPECT_FLOAT_EQ(defaults->Parameters[ParamConfidenceFactor], 0.25f);
  EXPECT_FLOAT_EQ(defaults->Parameters[ParamLeafSize], 2);
  EXPECT_FLOAT_EQ(defaults->Parameters[ParamAttributeCount], 1);
  EXPECT_EQ(defaults->Nodes->ClassName(), "TListeNodeC45");

  c.Set("Confidence level", "10");
  c.Set("Leaf size", "5");
  auto set = c.Learner<TArbreDecisionC45>();
  EXPECT_FLOAT_EQ(set->Parameters[ParamConfidenceFactor], 0.1f);
  EXPECT_FLOAT_EQ(set->Parameters[ParamLeafSize], 5);

  struct Row {
    const char* Rho;
    const char* Ratio;
    float Index;
  } rows[] = {{nullptr, nullptr, -2}, {"0.5", "1", -0.5f}, {"0.5", "0", 0.5f}, {"x", "0", 2}, {"3", "2", -3}};
  for (const Row& r : rows) {
    TreeCase d("yn");
    d.Add(Discrete("a", {"1"}, {1, 1}));
    if (r.Rho) d.Set("Rho", r.Rho);
    if (r.Ratio) d.Set("Improved gain ratio", r.Ratio);
    auto improved = d.Learner<TArbreDecisionC45Improved>();
    EXPECT_FLOAT_EQ(improved->Parameters[ParamSignedRho], r.Index) << (r.Rho ? r.Rho : "default");
    EXPECT_FLOAT_EQ(improved->Parameters[ParamConfidenceFactor], 0.25f);
  }
}

TEST(C45, TheWeatherTreeIsGrownAndKeptWhole) {
  platform::ScopedScriptedPort port;
  // The 14 weather examples: outlook (gain ratio 0.156) beats humidity
  // (0.152); sunny splits on humidity, rainy on windy, both into pure leaves
  // that the pruning at 25 % keeps.
  TreeCase c("nnyyynyny" "yyyyn");
  c.Add(Discrete("outlook", {"sunny", "overcast", "rainy"}, {1, 1, 2, 3, 3, 3, 2, 1, 1, 3, 1, 2, 2, 3}));
  c.Add(Discrete("temperature", {"hot", "mild", "cool"}, {1, 1, 1, 2, 3, 3, 3, 2, 3, 2, 2, 2, 1, 2}));
  c.Add(Discrete("humidity", {"high", "normal"}, {1, 1, 1, 1, 2, 2, 2, 1, 2, 2, 2, 1, 2, 1}));
  c.Add(Discrete("windy", {"false", "true"}, {1, 2, 1, 1, 1, 2, 2, 1, 1, 1, 2, 2, 1, 2}));
  auto tree = c.Learned<TArbreDecisionC45>();
  const std::vector<std::string> expected = {
      "root => yes (9, 5)",
      "  outlook in [sunny] => no (2, 3)",
      "    humidity in [high] => no (0, 3)",
      "    humidity in [normal] => yes (2, 0)",
      "  outlook in [overcast] => yes (4, 0)",
      "  outlook in [rainy] => yes (3, 2)",
      "    windy in [false] => yes (3, 0)",
      "    windy in [true] => no (0, 2)",
  };
  EXPECT_EQ(TreeText(*tree->Nodes), expected);
  EXPECT_EQ(tree->Nodes->Leaves.Count(), 5);
  // No report line.
  EXPECT_EQ(port.ReportLines.size(), 1u);
  EXPECT_EQ(port.ReportLines.front(), "Number of THREADS used = 1");

  // At CF 100 % the estimates are those of the raw counts plus 0.5: sunny
  // (2 + 0.5) against its pure leaves (0): still kept.
  c.Set("Confidence level", "100");
  EXPECT_EQ(c.Learned<TArbreDecisionC45>()->Nodes->Count(), 8);
  // With leaves of 3 examples at least, sunny and rainy cannot be split; the
  // root as a leaf (5 + 1.80 errors) is then worth less than its three leaves
  // (3.24 + 1.17 + 3.24): pruned back to the root.
  c.Set("Confidence level", "25");
  c.Set("Leaf size", "3");
  auto big = c.Learned<TArbreDecisionC45>();
  EXPECT_EQ(big->Nodes->Count(), 1);
  EXPECT_EQ(Labels(*big->Nodes->Root()), "yes");
}

TEST(C45, AContinuousAttributeIsCutOnlyWhenTheGainPaysForTheCutsTried) {
  platform::ScopedScriptedPort port;
  // 8 examples, yes below 4.5: gain 1 > log2(7) / 8, the cut is made.
  TreeCase clean("yyyynnnn");
  clean.Add(Continuous("x", {1, 2, 3, 4, 5, 6, 7, 8}));
  auto tree = clean.Learned<TArbreDecisionC45>();
  ASSERT_EQ(tree->Nodes->Count(), 3);
  EXPECT_EQ(tree->Nodes->Root()->GetChild(0)->SplitPremise->GetText(), "x < 4.50");
  EXPECT_EQ(tree->Nodes->Root()->CutCriterion, CutGainLog);

  // Alternating classes: the best cut (after the first example) gains
  // 0.138 bits, under log2(7) / 8 = 0.351; no split.
  TreeCase noisy("ynynynyn");
  noisy.Add(Continuous("x", {1, 2, 3, 4, 5, 6, 7, 8}));
  auto leaf = noisy.Learned<TArbreDecisionC45>();
  EXPECT_EQ(leaf->Nodes->Count(), 1);
  const TCandidateAttribute& candidates = leaf->Nodes->Root()->Candidates;
  ASSERT_EQ(candidates.Count(), 1);
  EXPECT_EQ(candidates.GetCandidate(0)->Count(), 1);
  EXPECT_EQ(candidates.GetCandidate(0)->Accepted, 0);
}

TEST(C45, TheSameSplitWithSmallBranchesIsTakenOnlyByImprovedC45) {
  platform::ScopedScriptedPort port;
  // a splits 6 examples into 3 + 3 pure branches, b into (3 yes), (2 no),
  // (1 no). C4.5 with leaf size 4 takes neither; improved C4.5 takes a.
  TreeCase c("yyynnn");
  c.Add(Discrete("a", {"1", "2"}, {1, 1, 1, 2, 2, 2}));
  c.Set("Leaf size", "4");
  EXPECT_EQ(c.Learned<TArbreDecisionC45>()->Nodes->Count(), 1);
  auto improved = c.Learned<TArbreDecisionC45Improved>();
  ASSERT_EQ(improved->Nodes->Count(), 3);
  EXPECT_EQ(Labels(*improved->Nodes->Root()->GetChild(0)), "yes");

  TreeCase d("yyynnn");
  d.Add(Discrete("b", {"1", "2", "3"}, {1, 1, 1, 2, 2, 3}));
  EXPECT_EQ(d.Learned<TArbreDecisionC45Improved>()->Nodes->Count(), 1);
  // C4.5 with its default leaf size 2 takes it: (3) and (2) hold 2 or more.
  EXPECT_EQ(d.Learned<TArbreDecisionC45>()->Nodes->Count(), 4);
}
