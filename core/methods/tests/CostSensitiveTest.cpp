// The cost-sensitive ChAID and C4.5 trees on small hand-made cases: the cost
// goodness, the conclusions by expected cost, the cost pruning, and learning
// without a cost matrix or with one of the wrong size.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "core/data/counting/UTableauCroise.h"
#include "core/data/model/UExceptions.h"
#include "core/methods/tests/TreeFixtures.h"
#include "core/methods/trees/UCalcCostSensitive.h"
#include "core/workbench/UCalcComiteLearning.h"
#include "core/workbench/UCalcSingleLearning.h"
#include "platform/ScriptedPort.h"

using namespace varnel;
using namespace varnel::treetest;

namespace {

// A K x K cost matrix: 1 off the diagonal, 0 on it (the one that defining the
// class attribute makes).
std::unique_ptr<TTableauCroise> UnitCosts(int32_t k) {
  auto costs = std::make_unique<TTableauCroise>(k, k);
  for (int32_t i = 0; i <= k; ++i)
    for (int32_t j = 0; j <= k; ++j) costs->SetValue(i, j, i == j && i > 0 ? 0.0f : 1.0f);
  return costs;
}

// A learner built by an analysis object holding the costs (nil: none), as the
// workbench builds it; the analysis object lives as long as the learner.
template <class L>
struct WithCosts {
  WithCosts(TreeCase& c, TTableauCroise* costs) {
    TComiteLearningArgs args;
    args.Store = &c.Store;
    args.Costs = costs;
    args.Attributes = &c.Attributes;
    args.ClassAttribute = c.Class;
    Analysis = std::make_unique<TSingleLearning>(args);
    TLearningArgs learner;
    learner.Section = "Parameters";
    learner.Store = &c.Store;
    learner.Context = Analysis.get();
    learner.Attributes = &c.Attributes;
    learner.ClassAttribute = c.Class;
    Learner = NewLearning<L>(learner);
  }
  L& Learned(TreeCase& c) {
    Learner->Learning(c.All(), nullptr);
    return *Learner;
  }
  std::unique_ptr<TSingleLearning> Analysis;
  std::unique_ptr<L> Learner;
};

TModalite* Predict(TArbreDecision& tree, TreeCase& c, int32_t example) {
  TModalite* prediction = nullptr;
  TVecteur distribution(2);
  double confidence = 0;
  tree.Classify(c.Attributes, example, prediction, distribution, confidence);
  return prediction;
}

// 20 examples: a = 1 holds 8 yes and 2 no, a = 2 holds 2 yes and 8 no
// (chi-square 7.2, p about 0.007; Tschuprow's t 0.36).
std::unique_ptr<TreeCase> TwoBranchCase() {
  auto c = std::make_unique<TreeCase>("yyyyyyyynnyynnnnnnnn");
  std::vector<float> a(20, 1.0f);
  std::fill(a.begin() + 10, a.end(), 2.0f);
  c->Add(Discrete("a", {"1", "2"}, a));
  c->Set("MinSizeBS", "5");
  c->Set("MaxDepth", "2");
  return c;
}

// 20 examples: a = 1 holds 10 no, a = 2 holds `yes` yes and 10 - yes no.
std::unique_ptr<TreeCase> PruningCase(int yes) {
  auto c = std::make_unique<TreeCase>(std::string(10, 'n') + std::string(size_t(yes), 'y') +
                                      std::string(size_t(10 - yes), 'n'));
  std::vector<float> a(20, 1.0f);
  std::fill(a.begin() + 10, a.end(), 2.0f);
  c->Add(Discrete("a", {"1", "2"}, a));
  return c;
}

}  // namespace

// ------------------------------------------------------------------ cost-sensitive ChAID

TEST(CostSensitiveTree, TheCostSwitchReplacesTschuprowsTByTheCostGain) {
  platform::ScopedScriptedPort port;
  auto c = TwoBranchCase();
  auto unit = UnitCosts(2);
  auto skewed = UnitCosts(2);
  skewed->SetValue(2, 1, 4);  // predicting yes for a no costs 4
  struct Row {
    const char* Activate;
    TTableauCroise* Costs;
    double Goodness;
  } rows[] = {
      {"0", unit.get(), 0.36},   // Tschuprow's t: 7.2 / 20
      {"1", unit.get(), 0.18},   // 0.5 - (0.32 + 0.32) / 2
      {"1", skewed.get(), 0.45}, // 1.25 - (0.8 + 0.8) / 2
      {"1", nullptr, 0.36},      // no matrix: t again
  };
  for (const Row& r : rows) {
    c->Set("CostActivate", r.Activate);
    WithCosts<TArbreDecisionCostSensitive> tree(*c, r.Costs);
    tree.Learned(*c);
    EXPECT_EQ(tree.Learner->Nodes->Costs, std::string(r.Activate) == "1" ? r.Costs : nullptr);
    const TNode* root = tree.Learner->Nodes->Root();
    ASSERT_EQ(root->Children.Count(), 2) << r.Activate;
    ASSERT_NE(root->BestCandidate(), nullptr);
    EXPECT_NEAR(root->BestCandidate()->Goodness, r.Goodness, 1e-6) << r.Activate;
    // The leaves conclude their majority class whatever the costs.
    EXPECT_EQ(Predict(*tree.Learner, *c, 1)->Label, "yes");
    EXPECT_EQ(Predict(*tree.Learner, *c, 20)->Label, "no");
  }
}

TEST(CostSensitiveTree, GrowsAsImprovedChAIDWithoutPriorsOrMinimumChildSize) {
  platform::ScopedScriptedPort port;
  auto c = TwoBranchCase();
  c->Set("MinSizeAS", "11");  // more than either branch holds
  c->Set("Priors", "1");
  auto improved = c->Learned<TArbreDecisionImprovedChAID>();
  EXPECT_EQ(improved->Nodes->Count(), 1);

  auto cost = c->Learned<TArbreDecisionCostSensitive>();
  EXPECT_EQ(cost->Parameters[ParamPriors], 0);
  EXPECT_EQ(cost->Parameters[ParamCostActivate], 0);
  EXPECT_EQ(cost->Nodes->Priors, nullptr);
  c->Set("MinSizeAS", "0");
  auto unlimited = c->Learned<TArbreDecisionImprovedChAID>();
  // The same tree; the root's conclusion, a tie (10, 10), is drawn at random.
  std::vector<std::string> grown = TreeText(*cost->Nodes), expected = TreeText(*unlimited->Nodes);
  ASSERT_EQ(grown.size(), 3u);
  ASSERT_EQ(expected.size(), 3u);
  EXPECT_EQ(std::vector(grown.begin() + 1, grown.end()), std::vector(expected.begin() + 1, expected.end()));
}

// ------------------------------------------------------------------- cost-sensitive C4.5

TEST(CostSensitiveC45, ALeafConcludesTheClassOfSmallestExpectedCost) {
  platform::ScopedScriptedPort port;
  struct Row {
    const char* Classes;
    const char* Lambda;
    float CostOfNoAsYes;  // cost(2, 1)
    const char* Expected;
    double Cost;
  } rows[] = {
      {"nn", "3", 1, "no", 0.375},           // p = (3/8, 5/8)
      {"yyyyyynnnn", "3", 1, "yes", 7.0 / 16},
      {"yyyyyynnnn", "0", 1, "yes", 0.4},    // the majority class
      {"yyyyyynnnn", "3", 5, "no", 9.0 / 16},  // yes would cost 5 x 7/16
      {"yyyyyynnnn", "abc", 5, "no", 9.0 / 16},  // Lambda back to 3
  };
  for (const Row& r : rows) {
    TreeCase c(r.Classes);
    c.Add(Discrete("a", {"p"}, std::vector<float>(c.Count(), 1)));
    c.Set("Lambda", r.Lambda);
    auto costs = UnitCosts(2);
    costs->SetValue(2, 1, r.CostOfNoAsYes);
    WithCosts<TArbreCostSensitiveC45> tree(c, costs.get());
    tree.Learned(c);
    auto& root = static_cast<TNodeCostSensitiveC45&>(*tree.Learner->Nodes->Root());
    ASSERT_TRUE(root.IsLeaf());
    ASSERT_NE(root.Conclusion, nullptr);
    EXPECT_EQ(root.Conclusion->Label, r.Expected) << r.Classes << " " << r.Lambda;
    EXPECT_EQ(Predict(*tree.Learner, c, 1)->Label, r.Expected);
    EXPECT_NEAR(root.ConcludeByCost(*c.Class, costs.get()), r.Cost, 1e-6) << r.Classes << " " << r.Lambda;
    EXPECT_NEAR(root.NodeCost(*c.Class, costs.get()), r.Cost, 1e-6);
  }
}

TEST(CostSensitiveC45, PruningComparesExpectedCostsAndCutsSiblingsOfTheParentsConclusion) {
  platform::ScopedScriptedPort port;
  // Unit costs, a = 2 with 8 yes: the node (8 yes, 12 no) costs 11/26, its
  // leaves no (3/16) and yes (5/16) only 1/4 together: the split stays.
  {
    auto c = PruningCase(8);
    auto costs = UnitCosts(2);
    WithCosts<TArbreCostSensitiveC45> tree(*c, costs.get());
    tree.Learned(*c);
    ASSERT_EQ(tree.Learner->Nodes->Count(), 3);
    EXPECT_EQ(Predict(*tree.Learner, *c, 1)->Label, "no");
    EXPECT_EQ(Predict(*tree.Learner, *c, 11)->Label, "yes");
  }
  // Predicting no for a yes costs 10, a = 2 with 5 yes: every node concludes
  // yes. The leaves' expected cost (0.65625) is below the node's (18/26), yet
  // a split that changes no conclusion is cut.
  {
    auto c = PruningCase(5);
    auto costs = UnitCosts(2);
    costs->SetValue(1, 2, 10);
    WithCosts<TArbreCostSensitiveC45> tree(*c, costs.get());
    tree.Learned(*c);
    ASSERT_EQ(tree.Learner->Nodes->Count(), 1);
    const TNode& root = *tree.Learner->Nodes->Root();
    EXPECT_EQ(root.Conclusion->Label, "yes");
    EXPECT_EQ(tree.Learner->Nodes->Leaves.Count(), 1);
  }
}

TEST(CostSensitiveC45, GrowsByCostGainOnRequestAndNeedsTwoChildrenAboveTheLeafSize) {
  platform::ScopedScriptedPort port;
  auto c = PruningCase(8);
  auto costs = UnitCosts(2);
  struct Row {
    const char* Growing;
    double Goodness;
  } rows[] = {
      {"1", 0.32},      // 0.48 - (0 + 0.32) / 2
      {"0", 0.609987},  // the gain ratio: (0.970951 - 0.721928 / 2) / 1
  };
  for (const Row& r : rows) {
    c->Set("Growing", r.Growing);
    WithCosts<TArbreCostSensitiveC45> tree(*c, costs.get());
    tree.Learned(*c);
    const TAttributeChildNode* best = tree.Learner->Nodes->Root()->BestCandidate();
    ASSERT_NE(best, nullptr);
    EXPECT_NEAR(best->Goodness, r.Goodness, 1e-5) << r.Growing;
  }

  // Two branches of 2 examples: C4.5 admits them at leaf size 2, this learner
  // only below.
  TreeCase small("yynn");
  small.Add(Discrete("a", {"1", "2"}, {1, 1, 2, 2}));
  for (const auto& [leafSize, accepted] : {std::pair{"2", 0}, std::pair{"1", 1}}) {
    small.Set("Leaf size", leafSize);
    WithCosts<TArbreCostSensitiveC45> tree(small, costs.get());
    tree.Learned(small);
    const TNode& root = *tree.Learner->Nodes->Root();
    ASSERT_EQ(root.Candidates.Count(), 1);
    EXPECT_EQ(root.Candidates.GetCandidate(0)->Accepted, accepted) << leafSize;
    EXPECT_EQ(tree.Learner->Nodes->Count(), accepted ? 3 : 1);
  }
}

TEST(CostSensitiveC45, LearnsWithoutACostMatrixAndRefusesOneOfTheWrongSize) {
  platform::ScopedScriptedPort port;
  auto c = PruningCase(8);
  c->Set("Growing", "1");
  c->Set("Pruning", "1");
  auto tree = c->Learned<TArbreCostSensitiveC45>();  // no analysis object: no costs
  EXPECT_EQ(tree->Nodes->Costs, nullptr);
  EXPECT_EQ(Predict(*tree, *c, 1)->Label, "no");
  EXPECT_EQ(Predict(*tree, *c, 11)->Label, "yes");

  auto wrong = UnitCosts(3);
  WithCosts<TArbreCostSensitiveC45> c45(*c, wrong.get());
  EXPECT_THROW(c45.Learned(*c), EVarnelError);
  c->Set("CostActivate", "1");
  WithCosts<TArbreDecisionCostSensitive> chaid(*c, wrong.get());
  EXPECT_THROW(chaid.Learned(*c), EVarnelError);
}

TEST(CostSensitiveC45, AnEmptyLeafWithoutSmoothingHasAFiniteCost) {
  platform::ScopedScriptedPort port;
  // Category 3 of a has no example: its leaf is empty, and at Lambda 0 its
  // class probabilities would be 0 / 0.
  TreeCase c(std::string(10, 'n') + std::string(8, 'y') + std::string(2, 'n'));
  std::vector<float> a(20, 1.0f);
  std::fill(a.begin() + 10, a.end(), 2.0f);
  c.Add(Discrete("a", {"1", "2", "3"}, a));
  c.Set("Lambda", "0");
  auto costs = UnitCosts(2);
  WithCosts<TArbreCostSensitiveC45> tree(c, costs.get());
  tree.Learned(c);
  ASSERT_EQ(tree.Learner->Nodes->Count(), 4);
  for (int32_t i = 0; i < tree.Learner->Nodes->Count(); ++i) {
    auto& node = static_cast<TNodeCostSensitiveC45&>(*tree.Learner->Nodes->GetNode(i));
    const double cost = node.NodeCost(*c.Class, costs.get());
    EXPECT_TRUE(std::isfinite(cost)) << i;
    if (node.Total() == 0) {
      EXPECT_EQ(node.SmoothedProbability(1), 0.5);
      EXPECT_EQ(node.Conclusion, tree.Learner->Nodes->Root()->Conclusion);
    }
  }
}
