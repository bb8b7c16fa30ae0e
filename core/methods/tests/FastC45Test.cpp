// Very fast C4.5: the children estimated from the parent's counts and the
// attributes' probability tables, one split per attribute on a path, the true
// counts after learning, the keys, and the learner on public datasets.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include "core/data/counting/UTableauCroise.h"
#include "core/methods/bayes/UCalcNaiveBayes.h"
#include "core/methods/tests/LearnerDataFixtures.h"
#include "core/methods/tests/TreeFixtures.h"
#include "core/methods/trees/UCalcFastC45.h"
#include "core/methods/trees/UCalcTreeLayout.h"
#include "core/methods/trees/UFrmDecisionGraph.h"
#include "core/methods/trees/UTreeCanvas.h"
#include "platform/ScriptedPort.h"
#include "platform/WorkerPool.h"

using namespace varnel;
using namespace varnel::treetest;

namespace {

// 32 examples, a and b independent given the class: yes (p, r) x 6, (p, s) x 6,
// (q, r) x 2, (q, s) x 2; no (p, r) x 3, (p, s) x 1, (q, r) x 9, (q, s) x 3.
// c is "z" for the first 4 "no" examples only, "u" otherwise.
std::unique_ptr<TreeCase> IndependentCase() {
  std::string classes;
  std::vector<float> a, b, c;
  auto add = [&](char y, float va, float vb, int times) {
    for (int i = 0; i < times; ++i) {
      classes += y;
      a.push_back(va);
      b.push_back(vb);
    }
  };
  add('y', 1, 1, 6), add('y', 1, 2, 6), add('y', 2, 1, 2), add('y', 2, 2, 2);
  add('n', 1, 1, 3), add('n', 1, 2, 1), add('n', 2, 1, 9), add('n', 2, 2, 3);
  int noSeen = 0;
  for (char y : classes) c.push_back(y == 'n' && noSeen++ < 4 ? 2.0f : 1.0f);
  auto tc = std::make_unique<TreeCase>(classes);
  tc->Add(Discrete("a", {"p", "q"}, a));
  tc->Add(Discrete("b", {"r", "s"}, b));
  tc->Add(Discrete("c", {"u", "z"}, c));
  return tc;
}

// A node list grown by hand over the tables that a learning left on the
// attributes.
struct Growth {
  Growth(TreeCase& c, TTreeParameters& parameters)
      : Nodes(*c.Class, parameters, NodeClassOf<TNodeFastC45>(), &c.Attributes) {
    Nodes.RootCounts.CountExamples(c.All(), *c.Class);
    Nodes.CreateRootFromCounts(c.All());
  }
  TNodeFastC45& Root() { return static_cast<TNodeFastC45&>(*Nodes.Root()); }
  // A new candidate of the node on the attribute (the node keeps it).
  static TAttributeChildNode& Try(TNodeFastC45& node, TDataVar& attribute) {
    node.TryAttribute(attribute);
    return *node.Candidates.GetCandidate(node.Candidates.Count() - 1);
  }
  TListeNodeFastC45 Nodes;
};

void ExpectCounts(const TVecteur& v, float yes, float no, const std::string& what) {
  EXPECT_NEAR(v.GetValue(1), yes, 1e-4) << what;
  EXPECT_NEAR(v.GetValue(2), no, 1e-4) << what;
  EXPECT_NEAR(v.GetValue(0), yes + no, 1e-4) << what;
}

TDataVar& Attribute(TreeCase& c, int32_t i) { return *c.Attributes.GetAs<TDataVar>(i); }

// Whether every split premise from the node up to the root covers the example.
bool PathCovers(const TNode& node, const TObjectList& attributes, int32_t e) {
  for (const TNode* n = &node; n && !n->IsRoot(); n = n->GetParent())
    if (!n->SplitPremise->CoversIfResolvable(attributes, e)) return false;
  return true;
}

}  // namespace

// ------------------------------------------------------------------ estimated counts

TEST(FastC45, TheAttributesCarryTablesOfConditionProbabilitiesGivenTheClass) {
  platform::ScopedScriptedPort port;
  auto c = IndependentCase();
  c->Add(Continuous("x", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16,
                          21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36}));
  std::vector<float> m(32, 1);
  m[0] = M, m[1] = 2, m[31] = M;
  c->Add(Discrete("m", {"u", "v"}, m));
  auto tree = c->Learned<TArbreDecisionFastC45>();
  const TTableProba* a = ProbabilityTableOf(Attribute(*c, 0));
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->AttributeName, "a");
  EXPECT_EQ(a->Premisses->GetText(), "a in [p] - a in [q] - ");
  const TTableauCroise& p = *a->Probabilities;
  // Rows: all, yes, no; columns: p, q. Not smoothed.
  EXPECT_FLOAT_EQ(p.GetValue(1, 1), 12.0f / 16);
  EXPECT_FLOAT_EQ(p.GetValue(1, 2), 4.0f / 16);
  EXPECT_FLOAT_EQ(p.GetValue(2, 1), 4.0f / 16);
  EXPECT_FLOAT_EQ(p.GetValue(0, 1), 16.0f / 32);
  EXPECT_FLOAT_EQ(ProbabilityTableOf(Attribute(*c, 2))->Probabilities->GetValue(1, 2), 0);
  // The continuous attribute: the intervals of its supervised cut, here one
  // cut between the classes.
  const TTableProba* x = ProbabilityTableOf(Attribute(*c, 3));
  ASSERT_NE(x, nullptr);
  ASSERT_EQ(x->Premisses->Count(), 2);
  EXPECT_FLOAT_EQ(x->Probabilities->GetValue(1, 1), 1);
  EXPECT_FLOAT_EQ(x->Probabilities->GetValue(2, 2), 1);
  // Missing values are under no condition: the rows are over 15 examples.
  const TTableauCroise& pm = *ProbabilityTableOf(Attribute(*c, 4))->Probabilities;
  EXPECT_FLOAT_EQ(pm.GetValue(1, 0), 15);
  EXPECT_FLOAT_EQ(pm.GetValue(1, 2), 1.0f / 15);
  EXPECT_FLOAT_EQ(pm.GetValue(2, 1), 1);
  EXPECT_FLOAT_EQ(pm.GetValue(0, 0), 30);
  // x separates the classes: the root splits on it into two pure leaves.
  ASSERT_EQ(tree->Nodes->Count(), 3);
  EXPECT_EQ(tree->Nodes->Root()->GetChild(0)->SplitPremise->GetProposition(0)->Attribute->Name, "x");
}

TEST(FastC45, ChildrenAreEstimatedFromTheParentsCountsAndTheTables) {
  platform::ScopedScriptedPort port;
  auto c = IndependentCase();
  auto learner = c->Learned<TArbreDecisionFastC45>();
  Growth g(*c, learner->Parameters);

  // At the root the estimates are the true counts.
  TAttributeChildNode& onA = Growth::Try(g.Root(), Attribute(*c, 0));
  ASSERT_EQ(onA.Count(), 2);
  ExpectCounts(onA.GetChild(0)->Distribution, 12, 4, "a = p");
  ExpectCounts(onA.GetChild(1)->Distribution, 4, 12, "a = q");
  EXPECT_TRUE(onA.Accepted);
  EXPECT_DOUBLE_EQ(onA.Goodness, onA.BuildTable()->GainRatio());
  // A condition that no "yes" example satisfies: 0 "yes" in its child.
  const TAttributeChildNode& onC = Growth::Try(g.Root(), Attribute(*c, 2));
  ExpectCounts(onC.GetChild(1)->Distribution, 0, 4, "c = z");

  // c (gain ratio 0.35) beats a (0.19); a is taken by hand, as the node
  // information window does. Its children get the estimates and no example.
  g.Root().Candidates.Reset();
  ASSERT_EQ(g.Root().FindBestSplit(), 2);
  g.Root().Candidates.BestIndex = 0;
  g.Nodes.ActivateSplit(0);
  ASSERT_EQ(g.Root().Children.Count(), 2);
  auto& p = static_cast<TNodeFastC45&>(*g.Root().GetChild(0));
  EXPECT_EQ(p.SplitAttribute, &Attribute(*c, 0));
  EXPECT_EQ(p.Examples.Size(), 0);
  ExpectCounts(p.Distribution, 12, 4, "node a = p");
  EXPECT_EQ(g.Root().FallbackChild, -1);

  // Below it, b independent of a given the class: the estimates are the true
  // counts, (p, r) 6 yes and 3 no, (p, s) 6 and 1.
  const TAttributeChildNode& onB = Growth::Try(p, Attribute(*c, 1));
  ExpectCounts(onB.GetChild(0)->Distribution, 6, 3, "a = p, b = r");
  ExpectCounts(onB.GetChild(1)->Distribution, 6, 1, "a = p, b = s");
  // c is not independent of a given the class: the estimates put 4 x 12/16
  // "no" under "u" and 4 x 4/16 under "z", where the examples hold 0 and 4.
  const TAttributeChildNode& onCBelow = Growth::Try(p, Attribute(*c, 2));
  ExpectCounts(onCBelow.GetChild(0)->Distribution, 12, 3, "a = p, c = u");
  ExpectCounts(onCBelow.GetChild(1)->Distribution, 0, 1, "a = p, c = z");

  // a itself never splits a second time on the path, whatever its estimate.
  TAttributeChildNode& again = Growth::Try(p, Attribute(*c, 0));
  EXPECT_EQ(again.Count(), 2);
  EXPECT_EQ(again.Goodness, 0);
  EXPECT_EQ(again.SecondValue, 0);
  EXPECT_EQ(again.Accepted, 0);
  EXPECT_GT(again.BuildTable()->GainRatio(), 0);
  EXPECT_TRUE(p.UsedOnPath(Attribute(*c, 0)));
  EXPECT_FALSE(p.UsedOnPath(Attribute(*c, 1)));
  EXPECT_FALSE(g.Root().UsedOnPath(Attribute(*c, 0)));
}

TEST(FastC45, AnAttributeIsUsedOncePerPathInALearnedTree) {
  platform::ScopedScriptedPort port;
  // a splits best at the root and again below each branch by its estimates
  // (its categories are many and the class follows them), but a path may hold
  // it once only.
  TreeCase c("yyyynnnnyyyynnnnyynn");
  c.Add(Discrete("a", {"1", "2", "3", "4", "5"}, {1, 1, 2, 2, 3, 3, 4, 4, 1, 1, 2, 2, 5, 5, 5, 5, 1, 2, 3, 4}));
  c.Add(Discrete("b", {"l", "m"}, {1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 1, 2, 2}));
  c.Set("Confidence level", "100");
  c.Set("Leaf size", "1");
  auto tree = c.Learned<TArbreDecisionFastC45>();
  ASSERT_GT(tree->Nodes->Count(), 1);
  for (int32_t i = 0; i < tree->Nodes->Count(); ++i) {
    std::map<const TDataVar*, int> used;
    for (const TNode* n = tree->Nodes->GetNode(i); n && !n->IsRoot(); n = n->GetParent())
      EXPECT_EQ(++used[static_cast<const TNodeFastC45*>(n)->SplitAttribute], 1) << i;
  }
}

// ------------------------------------------------------------------ true counts

TEST(FastC45, TheTreeShowsTheTrueCountsOfTheLearningExamples) {
  platform::ScopedScriptedPort port;
  // b copies a on most examples: the estimates below a split on a are far
  // from the truth and fractional.
  TreeCase c("yyyyyyynnnnnnnyyynnnn");
  c.Add(Discrete("a", {"p", "q"}, {1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 1, 1, 2, 2, 1, 1, 2, 2}));
  c.Add(Discrete("b", {"r", "s"}, {1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2, 1, 1, 2, 2, 1, 2, 1}));
  c.Add(Continuous("x", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21}));
  // A missing class is counted nowhere.
  c.Class->SetValue(20, M);
  c.Set("Confidence level", "100");
  c.Set("Leaf size", "1");
  auto tree = c.Learned<TArbreDecisionFastC45>();
  ASSERT_GT(tree->Nodes->Count(), 1);
  for (int32_t i = 0; i < tree->Nodes->Count(); ++i) {
    const TNode& node = *tree->Nodes->GetNode(i);
    float yes = 0, no = 0;
    int32_t covered = 0;
    for (int32_t e = 1; e <= c.Count(); ++e) {
      if (!PathCovers(node, c.Attributes, e)) continue;
      ++covered;
      if (c.Class->GetValue(e) != M) (c.Class->GetValue(e) == 1 ? yes : no) += 1;
    }
    ExpectCounts(node.Distribution, yes, no, "node " + std::to_string(i));
    EXPECT_NE(node.Conclusion, nullptr);
    // The leaves have their examples back, the one of no class included.
    if (node.IsLeaf()) {
      EXPECT_EQ(node.Examples.Size(), covered);
    }
  }
}

TEST(FastC45, ThePrunedTreeIsThatOfC45OnTheTrueCounts) {
  platform::ScopedScriptedPort port;
  // The weather examples. At the root the estimates are exact and outlook
  // wins as in C4.5; below sunny the estimated humidity split leaves 1.93
  // "normal" examples, under the leaf size, and windy is taken instead;
  // its true counts (1, 2) and (1, 1) do not pay for it, nor rainy's.
  TreeCase c("nnyyynyny" "yyyyn");
  c.Add(Discrete("outlook", {"sunny", "overcast", "rainy"}, {1, 1, 2, 3, 3, 3, 2, 1, 1, 3, 1, 2, 2, 3}));
  c.Add(Discrete("temperature", {"hot", "mild", "cool"}, {1, 1, 1, 2, 3, 3, 3, 2, 3, 2, 2, 2, 1, 2}));
  c.Add(Discrete("humidity", {"high", "normal"}, {1, 1, 1, 1, 2, 2, 2, 1, 2, 2, 2, 1, 2, 1}));
  c.Add(Discrete("windy", {"false", "true"}, {1, 2, 1, 1, 1, 2, 2, 1, 1, 1, 2, 2, 1, 2}));
  c.Set("Confidence level", "100");
  auto tree = c.Learned<TArbreDecisionFastC45>();
  const std::vector<std::string> expected = {
      "root => yes (9, 5)",
      "  outlook in [sunny] => no (2, 3)",
      "  outlook in [overcast] => yes (4, 0)",
      "  outlook in [rainy] => yes (3, 2)",
  };
  EXPECT_EQ(TreeText(*tree->Nodes), expected);
  EXPECT_EQ(tree->Nodes->ClassName(), "TListeNodeFastC45");
  // The leaves, pruned back from splits or never split, have their examples.
  const TNode& root = *tree->Nodes->Root();
  EXPECT_EQ(Sorted(root.GetChild(0)->Examples), (std::vector<int32_t>{1, 2, 8, 9, 11}));
  EXPECT_EQ(Sorted(root.GetChild(1)->Examples), (std::vector<int32_t>{3, 7, 12, 13}));
  EXPECT_EQ(Sorted(root.GetChild(2)->Examples), (std::vector<int32_t>{4, 5, 6, 10, 14}));
  EXPECT_EQ(root.Examples.Size(), 14);
  // Leaves of 1: sunny splits on humidity into pure leaves, which stay.
  c.Set("Leaf size", "1");
  auto deeper = c.Learned<TArbreDecisionFastC45>();
  const TNode& sunny = *deeper->Nodes->Root()->GetChild(0);
  ASSERT_EQ(sunny.Children.Count(), 2);
  EXPECT_EQ(sunny.GetChild(0)->SplitPremise->GetText(), "humidity in [high]");
  ExpectCounts(sunny.GetChild(0)->Distribution, 0, 3, "sunny, high");
  ExpectCounts(sunny.GetChild(1)->Distribution, 2, 0, "sunny, normal");
  // The node information window builds sunny's candidates again, their
  // children's conditions with them; the split taken stays the best.
  auto& node = const_cast<TNode&>(sunny);
  ASSERT_TRUE(node.Candidates.Released);
  node.RestoreCandidates();
  ASSERT_EQ(node.Candidates.Count(), 4);
  const TAttributeChildNode* best = node.BestCandidate();
  ASSERT_NE(best, nullptr);
  EXPECT_EQ(best->Attribute->Name, "humidity");
  EXPECT_EQ(best->GetChild(1)->Premise->GetText(), "humidity in [normal]");
  EXPECT_EQ(node.Candidates.GetCandidate(0)->Accepted, 0);  // outlook, used above
  // No report line but the thread count of each learner built.
  EXPECT_EQ(port.ReportLines, std::vector<std::string>(2, "Number of THREADS used = 1"));
}

TEST(FastC45, TheTreeWindowShowsTheLearnedTree) {
  platform::ScopedScriptedPort port;
  auto c = IndependentCase();
  c->Set("Leaf size", "1");
  auto tree = c->Learned<TArbreDecisionFastC45>(true);
  std::shared_ptr<TFrmShowDecisionGraph> window;
  for (auto& r : port.Results)
    if (auto w = std::dynamic_pointer_cast<TFrmShowDecisionGraph>(r)) window = w;
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->Nodes, tree->Nodes.get());
  EXPECT_EQ(tree->Nodes->LaidOut, 1);
  ASSERT_GT(tree->Nodes->Count(), 1);
  // The root's child boxes sit below it, side by side.
  const TNode& root = *tree->Nodes->Root();
  EXPECT_GT(root.GetChild(0)->Top, root.Bottom);
  EXPECT_LT(root.GetChild(0)->Right, root.GetChild(1)->Left);
}

TEST(FastC45, AnIntervalNodeIsDrawnWithBothBounds) {
  platform::ScopedScriptedPort port;
  // x cuts the classes into three intervals: yes up to 5, no up to 10, yes
  // above.
  TreeCase c(std::string(40, 'y') + std::string(40, 'n') + std::string(40, 'y'));
  std::vector<float> x;
  for (int i = 1; i <= 120; ++i) x.push_back(float(i) / 8);
  c.Add(Continuous("x", x));
  auto tree = c.Learned<TArbreDecisionFastC45>();
  const TNode& root = *tree->Nodes->Root();
  ASSERT_EQ(root.Children.Count(), 3);
  EXPECT_EQ(root.GetChild(1)->SplitPremise->GetText(), "x >=5.06 and x < 10.06");
  struct Texts : TTreeCanvas {
    void SetFont(int32_t, bool, uint32_t) override {}
    void Rectangle(int32_t, int32_t, int32_t, int32_t, uint32_t, std::optional<uint32_t>) override {}
    void Polyline(const std::vector<std::pair<int32_t, int32_t>>&, uint32_t) override {}
    int32_t TextWidth(const std::string& text) override { return int32_t(text.size()); }
    int32_t TextHeight() override { return 14; }
    void Text(int32_t, int32_t, const std::string& text, std::optional<uint32_t>) override { All.push_back(text); }
    std::vector<std::string> All;
  } canvas;
  TreeDrawing().Decimals = 2;
  root.GetChild(1)->Draw(*c.Class, 0, canvas, 100, 0);
  EXPECT_NE(std::find(canvas.All.begin(), canvas.All.end(), ">=5.06 and < 10.06"), canvas.All.end());
  root.GetChild(2)->Draw(*c.Class, 0, canvas, 100, 0);
  EXPECT_NE(std::find(canvas.All.begin(), canvas.All.end(), ">=10.06"), canvas.All.end());
}

TEST(FastC45, TheThreadedSearchGrowsTheSameTree) {
  platform::ScopedScriptedPort port;
  auto c = IndependentCase();
  c->Add(Continuous("x", {5, 2, 3, 4, 1, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16,
                          17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32}));
  c->Set("Leaf size", "1");
  c->Set("Confidence level", "100");
  const TListeIndividus learn = Range(1, 31);  // 16 yes, 15 no: no tie at the root
  auto sequentialLearner = c->Learner<TArbreDecisionFastC45>();
  sequentialLearner->Learning(learn, nullptr);
  const std::vector<std::string> sequential = TreeText(*sequentialLearner->Nodes);
  auto learner = c->Learner<TArbreDecisionFastC45>();
  platform::SetRunThreadCount(4);
  learner->Learning(learn, nullptr);
  platform::SetRunThreadCount(1);
  EXPECT_EQ(TreeText(*learner->Nodes), sequential);
  EXPECT_GT(sequential.size(), 1u);
}

TEST(FastC45, KeysAndEdgeLearningSets) {
  platform::ScopedScriptedPort port;
  TreeCase c("yyn");
  c.Add(Discrete("a", {"1", "2"}, {1, 1, 2}));
  c.Set("Confidence level", "10");
  c.Set("Leaf size", "5");
  auto learner = c.Learner<TArbreDecisionFastC45>();
  EXPECT_FLOAT_EQ(learner->Parameters[ParamConfidenceFactor], 0.1f);
  EXPECT_FLOAT_EQ(learner->Parameters[ParamLeafSize], 5);
  EXPECT_EQ(learner->ClassName(), "TArbreDecisionFastC45");
  // No example: a root of no count, which predicts nothing.
  learner->Learning(TListeIndividus(), nullptr);
  ASSERT_EQ(learner->Nodes->Count(), 1);
  EXPECT_EQ(learner->Nodes->Root()->Total(), 0);
  // No input attribute: the majority leaf.
  TreeCase bare("yyn");
  auto leaf = bare.Learned<TArbreDecisionFastC45>();
  ASSERT_EQ(leaf->Nodes->Count(), 1);
  EXPECT_EQ(leaf->Nodes->Root()->Conclusion->Label, "yes");
}

// ------------------------------------------------------------------ public datasets

using FastC45OnData = varnel::datatest::TreeLearnersOnData;

TEST_F(FastC45OnData, PredictsWellUnderTheMajorityError) {
  using varnel::datatest::Dataset;
  for (const char* name : {"vote.arff", "iris.arff", "breast-cancer.arff", "diabetes.arff"}) {
    Dataset d(name);
    ChooseMethod("TFrmDlgFastC45");
    const double majority = d.MajorityError(d.All());
    const double validated = CrossValidated(d, 10);
    std::printf("%s: 10-fold %.4f (majority %.4f)\n", name, validated, majority);
    if (std::string(name) == "breast-cancer.arff") {
      EXPECT_LT(validated, majority + 0.04) << name;
    } else {
      EXPECT_LT(validated, 0.85 * majority) << name;
    }
    TArbreDecision* tree = nullptr;
    LearnAndTest(d, d.All(), d.All(), &tree);
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->ClassName(), "TArbreDecisionFastC45");
    // The counts of the root are those of the whole set.
    EXPECT_EQ(tree->Nodes->Root()->Total(), float(d.Count())) << name;
  }
}
