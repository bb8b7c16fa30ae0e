// The one-versus-all F-measure tree: the group measure worked out by hand,
// the greedy binary grouping of categories, the best cut of a continuous
// attribute, the acceptance limits, the stop tests and the positive class.
#include <gtest/gtest.h>

#include <cmath>

#include "core/methods/tests/TreeFixtures.h"
#include "core/methods/trees/UCalcFTree.h"

using namespace varnel;
using namespace varnel::treetest;

namespace {

TVecteur YesNoCounts(float yes, float no) {
  TVecteur v(2);
  v.SetValue(1, yes);
  v.SetValue(2, no);
  v.SetValue(0, yes + no);
  return v;
}

// A node list of the one-versus-all tree over the case, its root on every
// example, with the parameters given (positive class "yes" by default).
struct FTreeNodes {
  explicit FTreeNodes(TreeCase& c, float alpha = 1, float minSizeAS = 0, float positive = 0) : Case(c) {
    Parameters.Clear();
    Parameters[ParamFTreePositive] = positive;
    Parameters[ParamFTreeAlpha] = alpha;
    Parameters[ParamFTreeMaxDepth] = 10;
    Parameters[ParamFTreeMinSizeAS] = minSizeAS;
    Parameters[ParamFTreeMinDifference] = 0.0001f;
    Nodes = std::make_unique<TListeNodeFTree>(*c.Class, Parameters, NodeClassOf<TNodeFTree>(), &c.Attributes);
    Nodes->CreateRoot(c.All());
  }
  // The root's candidate on the attribute at `index`.
  std::unique_ptr<TAttributeCNFTree> Candidate(int32_t index) {
    TDataVar& attribute = *Case.Attributes.GetAs<TDataVar>(index);
    TNode& root = *Nodes->Root();
    auto candidate = std::make_unique<TAttributeCNFTree>(attribute, root);
    if (attribute.IsDiscrete())
      root.CreateChildDiscrete(attribute, *candidate);
    else
      root.CreateChildContinuous(attribute, *candidate, nullptr);
    return candidate;
  }
  TreeCase& Case;
  TTreeParameters Parameters;
  std::unique_ptr<TListeNodeFTree> Nodes;
};

float Cut(const TChildNode& child) {
  return static_cast<const TContinuousProposition*>(child.Premise->GetProposition(0))->Threshold;
}

std::vector<std::string> Labels(const TChildNode& child) {
  std::vector<std::string> labels;
  const auto* p = static_cast<const TDiscreteProposition*>(child.Premise->GetProposition(0));
  for (int32_t i = 0; i < p->Values->Count(); ++i) labels.push_back(p->Values->GetModalite(i)->Label);
  return labels;
}

// 10 examples x = 1..10, the first five yes: with alpha 1 the best group is
// x < 6.5 (5 yes, 1 no), whose score 0.6 x KL(5/6 || 1/2) = 0.526979 beats
// the pure x < 5.5 (0.5).
std::unique_ptr<TreeCase> CutCase() {
  auto c = std::make_unique<TreeCase>("yyyyynnnnn");
  c->Add(Continuous("x", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
  return c;
}

// 30 examples of a discrete attribute with categories a (10 yes), b (5 yes,
// 5 no) and c (10 no).
std::unique_ptr<TreeCase> GroupCase() {
  auto c = std::make_unique<TreeCase>(std::string(15, 'y') + std::string(15, 'n'));
  std::vector<float> a(30, 2);
  std::fill(a.begin(), a.begin() + 10, 1.0f);
  std::fill(a.begin() + 20, a.end(), 3.0f);
  c->Add(Discrete("a", {"a", "b", "c"}, a));
  return c;
}

}  // namespace

TEST(FTreeMeasure, ScoresAGroupByCoverageAndPositiveDivergence) {
  const TVecteur root = YesNoCounts(10, 10);
  const double kl08 = 0.8 * std::log2(1.6) + 0.2 * std::log2(0.5 / 0.2);  // 0.806844
  struct Case {
    float Yes, No;
    int32_t Positive;
    double Alpha, Expected;
  } cases[] = {
      {8, 2, 1, 1, 0.5 * kl08},
      {8, 2, 1, 0, kl08},               // alpha 0: the coverage no longer counts
      {8, 2, 1, 2, 0.25 * kl08},
      {2, 8, 2, 1, 0.5 * kl08},         // the positive class is "no"
      {3, 7, 1, 1, 0},                  // fewer positives than the learning set
      {5, 5, 1, 1, 0},                  // as many
      {0, 0, 1, 1, 0},                  // an empty group
      {5, 0, 1, 1, 0.25},               // pure: log2(1 / q) = 1
      {10, 10, 1, 1, 0},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(FTreeGroupMeasure(YesNoCounts(c.Yes, c.No), root, c.Positive, c.Alpha), c.Expected, 1e-9)
        << c.Yes << "/" << c.No << " positive " << c.Positive << " alpha " << c.Alpha;
  // An empty learning set scores nothing.
  EXPECT_EQ(FTreeGroupMeasure(YesNoCounts(1, 0), YesNoCounts(0, 0), 1, 1), 0);
}

TEST(FTreeGrouping, ThreeCategoriesEndAsTwoGroupsOfTheGreedySearch) {
  auto c = GroupCase();
  FTreeNodes nodes(*c, 1, 9);
  auto candidate = nodes.Candidate(0);
  // First move: c into A, leaving a and b (15 yes, 5 no) in B, scored
  // 2/3 x KL(0.75 || 0.5); no second move does better.
  const double expected = 2.0 / 3.0 * (0.75 * std::log2(1.5) + 0.25 * std::log2(2.0));
  EXPECT_NEAR(candidate->Goodness, expected, 1e-6);
  EXPECT_TRUE(candidate->Accepted);
  ASSERT_EQ(candidate->Count(), 2);
  EXPECT_EQ(Labels(*candidate->GetChild(0)), (std::vector<std::string>{"c"}));
  EXPECT_EQ(Labels(*candidate->GetChild(1)), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(candidate->GetChild(0)->Distribution.Data, (std::vector<float>{10, 0, 10}));
  EXPECT_EQ(candidate->GetChild(1)->Distribution.Data, (std::vector<float>{20, 15, 5}));
  // The merged children route the examples: a learned root splits into them.
  c->Set("MinSizeAS", "9");
  c->Set("MinSizeBS", "25");
  auto tree = c->Learned<TArbreDecisionFTree>();
  ASSERT_EQ(tree->Nodes->Count(), 3);
  EXPECT_EQ(PremiseLabels(*tree->Nodes->GetNode(2)), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(Sorted(tree->Nodes->GetNode(1)->Examples), Sorted(Range(21, 30)));
}

TEST(FTreeGrouping, AGroupOfExactlyTheMinimumSizeRejectsTheSplit) {
  auto c = GroupCase();
  for (const auto& [minSize, accepted] : {std::pair{9.0f, true}, std::pair{10.0f, false}}) {
    FTreeNodes nodes(*c, 1, minSize);
    EXPECT_EQ(nodes.Candidate(0)->Accepted != 0, accepted) << minSize;
  }
}

TEST(FTreeCut, TheBestCutDependsOnAlpha) {
  auto c = CutCase();
  // alpha 1: x < 6.5 (5 yes, 1 no); alpha 2 still; alpha 0: the first pure
  // group x < 1.5 already scores the most.
  for (const auto& [alpha, cut, leftTotal] : {std::tuple{1.0f, 6.5f, 6.0f}, std::tuple{2.0f, 6.5f, 6.0f},
                                              std::tuple{0.0f, 1.5f, 1.0f}}) {
    FTreeNodes nodes(*c, alpha);
    auto candidate = nodes.Candidate(0);
    ASSERT_EQ(candidate->Count(), 2);
    EXPECT_EQ(Cut(*candidate->GetChild(0)), cut) << alpha;
    EXPECT_EQ(candidate->GetChild(0)->Premise->GetProposition(0)->Operator, TProposition::opLess);
    EXPECT_EQ(candidate->GetChild(1)->Premise->GetProposition(0)->Operator, TProposition::opGreaterOrEqual);
    EXPECT_EQ(candidate->GetChild(0)->Distribution.GetValue(0), leftTotal) << alpha;
    EXPECT_EQ(candidate->GetChild(1)->Distribution.GetValue(0), 10 - leftTotal) << alpha;
  }
  FTreeNodes nodes(*c, 1);
  const double kl = 5.0 / 6 * std::log2(5.0 / 3) + 1.0 / 6 * std::log2(3.0);
  EXPECT_NEAR(nodes.Candidate(0)->Goodness, 0.6 * kl, 1e-6);
}

TEST(FTreeCut, ThePositiveClassChoosesTheGroupSought) {
  auto c = CutCase();
  // Positive "no": x >= 4.5 (1 yes, 5 no) mirrors the group of the yes.
  FTreeNodes nodes(*c, 1, 0, 1);
  EXPECT_EQ(nodes.Nodes->PositiveIndex, 2);
  auto candidate = nodes.Candidate(0);
  ASSERT_EQ(candidate->Count(), 2);
  EXPECT_EQ(Cut(*candidate->GetChild(0)), 4.5f);
  EXPECT_EQ(candidate->GetChild(1)->Distribution.Data, (std::vector<float>{6, 1, 5}));
}

TEST(FTreeCut, ASingleValueGivesOneChildWhichIsRejected) {
  TreeCase c("yyynn");
  c.Add(Continuous("x", {3, 3, 3, 3, 3}));
  c.Add(Continuous("m", {M, M, M, M, M}));
  FTreeNodes nodes(c);
  for (int32_t i : {0, 1}) {
    auto candidate = nodes.Candidate(i);
    EXPECT_LE(candidate->Count(), 1) << i;
    EXPECT_FALSE(candidate->Accepted) << i;
    EXPECT_EQ(candidate->Goodness, -3.4e38) << i;
  }
  ASSERT_EQ(nodes.Candidate(0)->Count(), 1);
}

TEST(FTreeCut, NeighbouringFloatsStillCutBetweenThem) {
  const float low = 1.0f, high = std::nextafter(low, 2.0f);
  TreeCase c("yyynnn");
  c.Add(Continuous("x", {low, low, low, high, high, high}));
  FTreeNodes nodes(c);
  auto candidate = nodes.Candidate(0);
  ASSERT_EQ(candidate->Count(), 2);
  EXPECT_EQ(candidate->GetChild(0)->Distribution.Data, (std::vector<float>{3, 3, 0}));
  const float cut = Cut(*candidate->GetChild(0));
  EXPECT_GT(cut, low);
  EXPECT_LE(cut, high);
}

TEST(FTreeLearner, ReadsItsKeysAndStopsByDepthSizeAndGoodness) {
  auto c = CutCase();
  {
    auto tree = c->Learner<TArbreDecisionFTree>();
    const TTreeParameters& p = tree->Parameters;
    EXPECT_EQ(p[ParamFTreePositive], 0);
    EXPECT_EQ(p[ParamFTreeAlpha], 1.0f);
    EXPECT_EQ(p[ParamFTreeMaxDepth], 4);
    EXPECT_EQ(p[ParamFTreeMinSizeBS], 20);
    EXPECT_EQ(p[ParamFTreeMinSizeAS], 10);
    EXPECT_EQ(p[ParamFTreeMinDifference], 0.0001f);
    EXPECT_EQ(p[ParamSamplingPart], 300);
    EXPECT_EQ(p[1], 0.001f);
  }
  c->Set("alpha", "x");
  c->Set("min_difference", "0,5");
  {
    auto tree = c->Learner<TArbreDecisionFTree>();
    EXPECT_EQ(tree->Parameters[ParamFTreeAlpha], 1.0f);
    EXPECT_EQ(tree->Parameters[ParamFTreeMinDifference], 0.0001f);
  }
  c->Set("alpha", "1");
  c->Set("min_difference", "0.0001");

  // 10 examples are at most the default MinSizeBS: the root stays a leaf.
  EXPECT_EQ(c->Learned<TArbreDecisionFTree>()->Nodes->Count(), 1);
  // Below it, the root splits at 6.5; its left child's best split (the pure
  // x < 5.5, 0.5) scores less than the child itself (0.527): rejected.
  c->Set("MinSizeBS", "5");
  c->Set("MinSizeAS", "0");
  auto tree = c->Learned<TArbreDecisionFTree>();
  ASSERT_EQ(tree->Nodes->Count(), 3);
  EXPECT_EQ(tree->Nodes->GetNode(1)->Total(), 6);
  EXPECT_EQ(tree->Nodes->GetNode(1)->Conclusion->Label, "yes");
  EXPECT_EQ(tree->Nodes->GetNode(2)->Conclusion->Label, "no");
  EXPECT_TRUE(tree->Nodes->GetNode(1)->IsTerminal());
  // A minimum goodness above the best split's keeps the root a leaf; so
  // does a maximum depth of 1.
  c->Set("min_difference", "0.53");
  EXPECT_EQ(c->Learned<TArbreDecisionFTree>()->Nodes->Count(), 1);
  c->Set("min_difference", "0.0001");
  c->Set("MaxDepth", "1");
  EXPECT_EQ(c->Learned<TArbreDecisionFTree>()->Nodes->Count(), 1);
}

TEST(FTreeLearner, TheMaximumDepthBoundsTheLevelsAndEverySplitIsBinary) {
  // 64 examples, x = 1..64, yes on 1..8 and 33..40, and a discrete z of four
  // categories: every split is binary, none below the maximum depth.
  std::string classes;
  std::vector<float> x, z;
  for (int i = 1; i <= 64; ++i) {
    classes += (i <= 8 || (i > 32 && i <= 40)) ? 'y' : 'n';
    x.push_back(float(i));
    z.push_back(float((i * 7) % 4 + 1));
  }
  TreeCase c(classes);
  c.Add(Continuous("x", x));
  c.Add(Discrete("z", {"1", "2", "3", "4"}, z));
  c.Set("MinSizeBS", "2");
  c.Set("MinSizeAS", "0");
  for (int depth : {1, 2, 3, 6}) {
    c.Set("MaxDepth", std::to_string(depth));
    auto tree = c.Learned<TArbreDecisionFTree>();
    if (depth == 1) {
      EXPECT_EQ(tree->Nodes->Count(), 1);
    } else {
      EXPECT_GT(tree->Nodes->Count(), 1) << depth;
    }
    for (int32_t i = 0; i < tree->Nodes->Count(); ++i) {
      const TNode& node = *tree->Nodes->GetNode(i);
      EXPECT_LE(node.Level, depth) << depth;
      EXPECT_TRUE(node.Children.Count() == 0 || node.Children.Count() == 2) << depth;
    }
  }
}

TEST(FTreeLearner, APositiveClassOutsideTheClassCategoriesIsRefused) {
  auto c = CutCase();
  for (const char* index : {"2", "-1"}) {
    c->Set("pos_value", index);
    EXPECT_THROW(c->Learner<TArbreDecisionFTree>(), ELearningError) << index;
  }
  c->Set("pos_value", "1");
  EXPECT_EQ(static_cast<TListeNodeFTree&>(*c->Learner<TArbreDecisionFTree>()->Nodes).PositiveIndex, 2);
}
