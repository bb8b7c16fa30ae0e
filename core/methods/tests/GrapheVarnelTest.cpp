// The induction graph on small hand-made cases: the generalised-entropy
// goodness, merging two leaves into a node of two parents, the order of
// splits and merges, the level cap, the rule filter and the layout.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "core/data/counting/UTableauCroise.h"
#include "core/methods/tests/TreeFixtures.h"
#include "core/methods/trees/UCalcExportPMML.h"
#include "core/methods/trees/UCalcGrapheInductionVarnel.h"
#include "core/methods/trees/UCalcTreeLayout.h"
#include "core/methods/trees/UFrmDecisionGraph.h"
#include "core/methods/trees/UTreeCanvas.h"
#include "platform/ScriptedPort.h"

using namespace varnel;
using namespace varnel::treetest;

namespace {

// Daróczy's entropy of order 2 of the counts, each probability smoothed as
// (n_i + lambda) / (n + m lambda): 2 (1 - sum p^2).
double H2(const std::vector<double>& counts, double lambda) {
  double n = 0;
  for (double c : counts) n += c;
  double squares = 0;
  for (double c : counts) {
    const double p = (c + lambda) / (n + double(counts.size()) * lambda);
    squares += p * p;
  }
  return 2 * (1 - squares);
}

// 15 examples. a: 1 on examples 1-5 (all yes), 2 on 6-10 (one yes, four no),
// 3 on 11-15 (all yes); `emptyCategory` adds a category 4 that no example
// has. b separates the yes from the no where a = 2, and is weaker than a at
// the root.
std::unique_ptr<TreeCase> GraphCase(bool emptyCategory = false) {
  auto c = std::make_unique<TreeCase>("yyyyyynnnnyyyyy");
  std::vector<std::string> labels = {"1", "2", "3"};
  if (emptyCategory) labels.push_back("4");
  c->Add(Discrete("a", labels, {1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3}));
  c->Add(Discrete("b", {"1", "2"}, {1, 2, 1, 2, 1, 1, 2, 2, 2, 2, 2, 1, 2, 1, 2}));
  return c;
}

std::vector<int32_t> InOrder(const TListeIndividus& list) { return std::vector<int32_t>(list.begin(), list.end()); }

TModalite* Predict(TGrapheVARNEL& graph, TreeCase& c, int32_t example) {
  TModalite* prediction = nullptr;
  TVecteur distribution(2);
  double confidence = 0;
  graph.Classify(c.Attributes, example, prediction, distribution, confidence);
  return prediction;
}

// Counts the connectors and keeps the texts drawn.
struct CountingCanvas : TTreeCanvas {
  void SetFont(int32_t, bool, uint32_t) override {}
  void Rectangle(int32_t, int32_t, int32_t, int32_t, uint32_t, std::optional<uint32_t>) override {}
  void Polyline(const std::vector<std::pair<int32_t, int32_t>>& points, uint32_t) override { Lines.push_back(points); }
  int32_t TextWidth(const std::string& text) override { return 7 * int32_t(text.size()); }
  int32_t TextHeight() override { return 14; }
  void Text(int32_t, int32_t, const std::string& text, std::optional<uint32_t>) override { Texts.push_back(text); }
  std::vector<std::vector<std::pair<int32_t, int32_t>>> Lines;
  std::vector<std::string> Texts;
};

}  // namespace

TEST(Varnel, SplitGoodnessIsTheWeightedGainOfTheOrderTwoEntropySmoothedByLambda) {
  platform::ScopedScriptedPort port;
  for (const char* lambda : {"1.0", "0.5", "0"}) {
    auto c = GraphCase();
    c->Set("Lambda", lambda);
    auto graph = c->Learned<TGrapheVARNEL>();
    const double l = std::atof(lambda);
    EXPECT_FLOAT_EQ(graph->Parameters[ParamVarnelLambda], float(l));
    EXPECT_EQ(graph->Parameters[ParamVarnelMinChildSize], 5);
    EXPECT_EQ(graph->Parameters[ParamVarnelReferenceSize], 15);
    TNode& root = *graph->Nodes->Root();
    ASSERT_EQ(root.Candidates.Count(), 2);
    // a: (5, 0), (1, 4), (5, 0) under a root of (11, 4).
    const double gainA = H2({11, 4}, l) - (10 * H2({5, 0}, l) + 5 * H2({1, 4}, l)) / 15;
    const double gainB = H2({11, 4}, l) - (6 * H2({6, 0}, l) + 9 * H2({5, 4}, l)) / 15;
    EXPECT_NEAR(root.Candidates.GetCandidate(0)->Goodness, 15 * gainA / 15, 1e-5) << lambda;
    EXPECT_NEAR(root.Candidates.GetCandidate(1)->Goodness, 15 * gainB / 15, 1e-5) << lambda;
    EXPECT_EQ(root.Candidates.BestIndex, 0);
  }
}

TEST(Varnel, CandidatesNeedTwoChildrenOfTheNodeSizeAndAPositiveGoodness) {
  platform::ScopedScriptedPort port;
  auto c = GraphCase();
  c->Set("Size", "5");
  auto graph = c->Learned<TGrapheVARNEL>();
  // The node a = 2 (1 yes, 4 no) would split on b into 1 and 4 examples.
  TNode& middle = *graph->Nodes->Root()->GetChild(1);
  ASSERT_TRUE(middle.IsLeaf());
  middle.RestoreCandidates();
  ASSERT_EQ(middle.Candidates.Count(), 2);
  const TAttributeChildNode& onB = *middle.Candidates.GetCandidate(1);
  EXPECT_GT(onB.Goodness, 0);
  EXPECT_EQ(onB.Accepted, 0);
  // a has one category left there: one child, goodness 0, not accepted.
  EXPECT_EQ(middle.Candidates.GetCandidate(0)->Count(), 1);
  EXPECT_EQ(middle.Candidates.GetCandidate(0)->Goodness, 0);
  EXPECT_EQ(middle.Candidates.GetCandidate(0)->Accepted, 0);
  EXPECT_LT(middle.Candidates.BestIndex, 0);
}

TEST(Varnel, LeavesOfLikeDistributionsMergeIntoANodeOfTwoParents) {
  platform::ScopedScriptedPort port;
  auto c = GraphCase();
  auto graph = c->Learned<TGrapheVARNEL>();
  TListeNode& nodes = *graph->Nodes;
  // root, its three children on a, and the node joining a = 1 and a = 3.
  ASSERT_EQ(nodes.Count(), 5);
  TNode& root = *nodes.Root();
  TNode& first = *root.GetChild(0);
  TNode& third = *root.GetChild(2);
  TNode& merged = *nodes.GetNode(4);
  ASSERT_EQ(merged.Parents.Count(), 2);
  EXPECT_EQ(merged.Parents.GetAs<TNode>(0), &first);
  EXPECT_EQ(merged.Parents.GetAs<TNode>(1), &third);
  EXPECT_EQ(first.Children.Count(), 1);
  EXPECT_EQ(third.GetChild(0), &merged);
  EXPECT_EQ(merged.Level, 3);
  EXPECT_EQ(merged.SplitPremise->Count(), 0);
  EXPECT_EQ(merged.Distribution.GetValue(0), 10);
  EXPECT_EQ(merged.Distribution.GetValue(1), 10);
  // The first parent's examples, then the second's; the parents give theirs
  // back, the joined node keeps its own.
  EXPECT_EQ(InOrder(merged.Examples), (std::vector<int32_t>{1, 2, 3, 4, 5, 11, 12, 13, 14, 15}));
  EXPECT_EQ(first.Examples.Size(), 0);
  EXPECT_EQ(third.Examples.Size(), 0);
  EXPECT_EQ(InOrder(merged.ExamplesAsCreated()), InOrder(merged.Examples));
  ASSERT_EQ(nodes.Leaves.Count(), 2);
  EXPECT_EQ(nodes.GetLeaf(0), root.GetChild(1));
  EXPECT_EQ(nodes.GetLeaf(1), &merged);

  // Its rules are its parents' rules; either way leads to it.
  const auto rules = merged.BuildRules();
  ASSERT_EQ(rules->Count(), 2);
  ASSERT_EQ(rules->GetRegle(0)->Count(), 1);
  ASSERT_EQ(rules->GetRegle(1)->Count(), 1);
  EXPECT_EQ(rules->GetRegle(0)->GetProposition(0)->GetText(), first.SplitPremise->GetProposition(0)->GetText());
  EXPECT_EQ(rules->GetRegle(1)->GetProposition(0)->GetText(), third.SplitPremise->GetProposition(0)->GetText());
  for (int32_t e : {1, 5, 11, 15}) {
    ASSERT_NE(Predict(*graph, *c, e), nullptr);
    EXPECT_EQ(Predict(*graph, *c, e)->Label, "yes") << e;
  }
  EXPECT_EQ(Predict(*graph, *c, 8)->Label, "no");

  // Its examples came down both ways: a split on a offers both categories.
  ASSERT_FALSE(merged.Explored());
  merged.ExploreSplit();
  const TAttributeChildNode& onA = *merged.Candidates.GetCandidate(0);
  ASSERT_EQ(onA.Count(), 2);
  EXPECT_EQ(onA.GetChild(0)->Premise->GetText(), "a in [1]");
  EXPECT_EQ(onA.GetChild(0)->Distribution.GetValue(0), 5);
  EXPECT_EQ(onA.GetChild(1)->Premise->GetText(), "a in [3]");
  EXPECT_EQ(onA.GetChild(1)->Distribution.GetValue(0), 5);

  // Cutting below a parent removes the joined node; both parents are leaves
  // again and get their examples back.
  nodes.CutBelow(first);
  EXPECT_EQ(nodes.Count(), 4);
  EXPECT_TRUE(third.IsLeaf());
  EXPECT_EQ(nodes.Leaves.Count(), 3);
  ASSERT_NE(third.Conclusion, nullptr);
  EXPECT_TRUE(first.RebuildExamples());
  EXPECT_TRUE(third.RebuildExamples());
  EXPECT_EQ(InOrder(first.Examples), (std::vector<int32_t>{1, 2, 3, 4, 5}));
  EXPECT_EQ(InOrder(third.Examples), (std::vector<int32_t>{11, 12, 13, 14, 15}));
}

TEST(Varnel, GrowingAgainAfterACutJoinsTheLeavesWithTheirExamples) {
  platform::ScopedScriptedPort port;
  for (const bool root : {false, true}) {
    auto c = GraphCase();
    c->Set("Size", "1");
    auto graph = c->Learned<TGrapheVARNEL>();
    TListeNode& nodes = *graph->Nodes;
    const int32_t grown = nodes.Count();
    // Cut back to the root, or to the parents of the first join, then grown
    // again as "Expand all" does: the same graph, every leaf with the
    // examples its counts say.
    if (root) {
      nodes.CutBelow(*nodes.Root());
      EXPECT_EQ(nodes.Count(), 1);
    } else {
      nodes.CutBelow(*nodes.Root()->GetChild(0));
      nodes.CutBelow(*nodes.Root()->GetChild(1));
      EXPECT_EQ(nodes.Count(), 4);
    }
    while (nodes.Expand() > -1) {
    }
    EXPECT_EQ(nodes.Count(), grown) << root;
    for (int32_t i = 0; i < nodes.Leaves.Count(); ++i)
      EXPECT_EQ(nodes.GetLeaf(i)->Examples.Size(), int32_t(nodes.GetLeaf(i)->Total())) << root << " " << i;
    TNode& last = *nodes.GetNode(nodes.Count() - 1);
    EXPECT_EQ(last.Parents.Count(), 2);
    EXPECT_EQ(Sorted(last.Examples), (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 11, 12, 13, 14, 15}));
  }
}

TEST(Varnel, AMergeWorthMoreThanTheBestSplitComesFirst) {
  platform::ScopedScriptedPort port;
  auto c = GraphCase();
  c->Set("Size", "1");
  auto graph = c->Learned<TGrapheVARNEL>();
  TListeNode& nodes = *graph->Nodes;
  // Step 1 splits the root on a; step 2 merges a = 1 with a = 3 (worth
  // about 0.123) before a = 2 splits on b (about 0.065) at step 3; step 4
  // merges the pure yes leaf of that split into the joined node.
  ASSERT_EQ(nodes.Count(), 8);
  EXPECT_EQ(nodes.GetNode(4)->Parents.Count(), 2);
  EXPECT_EQ(nodes.GetNode(5)->GetParent(), nodes.Root()->GetChild(1));
  EXPECT_EQ(nodes.GetNode(6)->GetParent(), nodes.Root()->GetChild(1));
  TNode& last = *nodes.GetNode(7);
  ASSERT_EQ(last.Parents.Count(), 2);
  EXPECT_EQ(last.Parents.GetAs<TNode>(0), nodes.GetNode(4));
  EXPECT_EQ(last.Parents.GetAs<TNode>(1), nodes.GetNode(5));
  EXPECT_EQ(last.Level, 4);
  EXPECT_EQ(last.Distribution.GetValue(1), 11);
  EXPECT_EQ(last.BuildRules()->Count(), 3);
  // The joined node below a join keeps its examples: no single path rebuilds them.
  EXPECT_EQ(nodes.GetNode(4)->Examples.Size(), 10);
  EXPECT_EQ(Sorted(last.Examples), (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 11, 12, 13, 14, 15}));
  EXPECT_EQ(Predict(*graph, *c, 6)->Label, "yes");
  EXPECT_EQ(Predict(*graph, *c, 7)->Label, "no");

  // The merge values, checked against the formula: (a = 1, a = 3) of 10
  // examples, weighted by the 15 of the learning set.
  const double merge = 10 * (H2({5, 0}, 1) - H2({10, 0}, 1)) / 15;
  EXPECT_NEAR(merge, 0.1228, 1e-3);
  const double split = 5 * (H2({1, 4}, 1) - (H2({1, 0}, 1) + 4 * H2({0, 4}, 1)) / 5) / 15;
  EXPECT_LT(split, merge);
}

TEST(Varnel, GrowthEndsAfterTheStepThatCreatesLevel31) {
  platform::ScopedScriptedPort port;
  auto c = GraphCase();
  for (const int32_t rootLevel : {1, 29, 30}) {
    TTreeParameters parameters;
    parameters.Clear();
    parameters[ParamAttributeCount] = 2;
    parameters[ParamVarnelLambda] = 1;
    parameters[ParamVarnelMinChildSize] = 1;
    parameters[ParamVarnelReferenceSize] = 15;
    TListeNodeVARNEL nodes(*c->Class, parameters, NodeClassOf<TNodeVARNEL>(), &c->Attributes);
    nodes.CreateRoot(c->All());
    nodes.Root()->Level = rootLevel;
    const double value = nodes.Expand();
    ASSERT_EQ(nodes.Count(), 4) << rootLevel;
    EXPECT_EQ(nodes.GetNode(3)->Level, rootLevel + 1);
    if (rootLevel < 30)
      EXPECT_GT(value, -1) << rootLevel;
    else
      EXPECT_EQ(value, -1);
  }
}

TEST(Varnel, RulesThatCoverNoExampleLeaveTheGraphsRuleBaseOnly) {
  platform::ScopedScriptedPort port;
  auto c = GraphCase(true);
  c->Set("Size", "0");
  auto graph = c->Learned<TGrapheVARNEL>();
  TListeNode& nodes = *graph->Nodes;
  TNode& empty = *nodes.Root()->GetChild(3);
  ASSERT_EQ(empty.Total(), 0);
  ASSERT_TRUE(empty.IsLeaf());
  int32_t leafRules = 0;
  for (int32_t i = 0; i < nodes.Leaves.Count(); ++i) leafRules += nodes.GetLeaf(i)->BuildRules()->Count();
  const auto rules = nodes.BuildRuleBase();
  EXPECT_EQ(rules->Count(), leafRules - 1);
  for (int32_t i = 0; i < rules->Count(); ++i) EXPECT_GT(rules->GetRegle(i)->Distribution.GetValue(0), 0);
  // The base node list keeps them.
  auto all = std::make_unique<TBaseRegle>(*c->Class);
  for (int32_t i = 0; i < nodes.Leaves.Count(); ++i) all->AddCopies(*nodes.GetLeaf(i)->BuildRules());
  nodes.TListeNode::FilterRules(all);
  EXPECT_EQ(all->Count(), leafRules);
}

TEST(Varnel, AJoinedNodeIsLaidOutBetweenItsParents) {
  platform::ScopedScriptedPort port;
  auto c = GraphCase();
  auto graph = c->Learned<TGrapheVARNEL>();
  TListeNode& nodes = *graph->Nodes;
  ASSERT_EQ(nodes.LaidOut, 1);
  TNode& first = *nodes.Root()->GetChild(0);
  TNode& third = *nodes.Root()->GetChild(2);
  TNode& merged = *nodes.GetNode(4);
  EXPECT_NEAR(merged.Left, (first.Left + third.Left) / 2.0, 1);
  EXPECT_EQ(merged.Right - merged.Left, TreeDrawing().BoxWidth);
  EXPECT_LT(first.Right, nodes.Root()->GetChild(1)->Left);
  EXPECT_LT(nodes.Root()->GetChild(1)->Right, third.Left);
  EXPECT_GT(merged.Top, first.Bottom);

  // Drawn with a connector from each parent down to its top centre, and no
  // condition of its own.
  CountingCanvas canvas;
  nodes.DrawAll(0, 0, canvas, 100);
  const std::pair<int32_t, int32_t> top{(merged.Left + merged.Right) / 2, merged.Top};
  int32_t arriving = 0;
  for (const auto& line : canvas.Lines)
    if (std::abs(line.back().first - top.first) <= 1 && line.back().second == top.second) ++arriving;
  EXPECT_EQ(arriving, 2);
  // Five links, each ending at its child's top centre (a connector is drawn in
  // pieces around the labels it meets).
  int32_t links = 0;
  for (const auto& line : canvas.Lines)
    for (int32_t i = 1; i < nodes.Count(); ++i) {
      const TNode& n = *nodes.GetNode(i);
      if (std::abs(line.back().first - (n.Left + n.Right) / 2) <= 1 && line.back().second == n.Top) ++links;
    }
  EXPECT_EQ(links, 5);
  EXPECT_EQ(std::count(canvas.Texts.begin(), canvas.Texts.end(), "a"), 3);
}

TEST(Varnel, ANodeCentredOntoItsLeftNeighbourMovesRightWithoutItsChildren) {
  // b splits the root into a pure leaf (b = 1) and a node that c splits into
  // two leaves of unlike classes: no two leaves are worth joining.
  platform::ScopedScriptedPort port;
  TreeCase c(std::string(10, 'y') + "yyyyynnnnn" + std::string(10, 'n'));
  std::vector<float> b(30, 2), cValues(30, 2);
  for (size_t i = 0; i < 10; ++i) {
    b[i] = 1;
    cValues[i] = float(1 + i % 2);
  }
  std::fill(cValues.begin() + 10, cValues.begin() + 20, 1.0f);
  c.Add(Discrete("b", {"1", "2"}, b));
  c.Add(Discrete("c", {"1", "2"}, cValues));
  auto graph = c.Learned<TGrapheVARNEL>();
  TListeNode& nodes = *graph->Nodes;
  ASSERT_EQ(nodes.Count(), 5);
  const TNode& root = *nodes.Root();
  const TNode& left = *root.GetChild(0);
  const TNode& right = *root.GetChild(1);
  ASSERT_TRUE(left.IsLeaf());
  ASSERT_EQ(right.Children.Count(), 2);
  // Boxes of 130 with gaps of 10: the right node's children spread 75 to
  // either side of it; centred over them it would end 5 into the left node's
  // gap, so it moves 5 right, and they stay.
  EXPECT_EQ(TreeDrawing().BoxWidth, 130);
  EXPECT_EQ(left.Left, 10);
  EXPECT_EQ(right.Left, 150);
  EXPECT_EQ(right.GetChild(0)->Left, 75);
  EXPECT_EQ(right.GetChild(1)->Left, 215);
  EXPECT_EQ(root.Left, 80);
}

TEST(Varnel, TheReferenceSizeIsTheSampleWhenSamplingAndALambdaThatDoesNotParseFails) {
  platform::ScopedScriptedPort port;
  auto c = GraphCase();
  c->Set("Sampling", "1");
  c->Set("SamplingPart", "12");
  auto graph = c->Learned<TGrapheVARNEL>();
  EXPECT_EQ(graph->Parameters[ParamVarnelReferenceSize], 12);
  EXPECT_EQ(graph->Parameters[ParamSampleSize], 12);
  for (const TObject* item : *graph->Nodes) EXPECT_NE(static_cast<const TNode*>(item)->Conclusion, nullptr);

  auto bad = GraphCase();
  bad->Set("Lambda", "one");
  EXPECT_ANY_THROW(bad->Learner<TGrapheVARNEL>());
}

TEST(Varnel, RemovingIrrelevantLeavesOfAGraphKeepsItsPredictions) {
  platform::ScopedScriptedPort port;
  auto c = GraphCase();
  c->Set("Size", "1");
  auto graph = c->Learned<TGrapheVARNEL>();
  std::vector<std::string> before;
  for (int32_t e = 1; e <= c->Count(); ++e) before.push_back(Predict(*graph, *c, e)->Label);
  TListeNode& nodes = *graph->Nodes;
  nodes.MergeSameConclusionLeaves();
  EXPECT_LT(nodes.Count(), 8);
  double covered = 0;
  for (int32_t i = 0; i < nodes.Leaves.Count(); ++i) {
    const TNode& leaf = *nodes.GetLeaf(i);
    EXPECT_EQ(leaf.Examples.Size(), int32_t(leaf.Total()));
    covered += leaf.Total();
  }
  EXPECT_EQ(covered, 15);
  for (int32_t e = 1; e <= c->Count(); ++e) EXPECT_EQ(Predict(*graph, *c, e)->Label, before[size_t(e) - 1]) << e;
}

TEST(Varnel, TheTreeWindowShowsAJoinedNodeAndRegrowsAGraphCutByHand) {
  platform::ScopedScriptedPort port;
  auto c = GraphCase();
  auto graph = c->Learned<TGrapheVARNEL>(true);
  auto window = std::dynamic_pointer_cast<TFrmShowDecisionGraph>(port.Results.at(0));
  ASSERT_NE(window, nullptr);
  TListeNode& nodes = *graph->Nodes;
  TNode& merged = *nodes.GetNode(4);
  ASSERT_EQ(merged.Parents.Count(), 2);

  // The joined node by mouse: its information shows both ways down and its
  // own examples; its candidates are built again from them.
  window->MouseDown(merged.Left + 15, merged.Top + 15, true);
  window->MouseUp(false, false);
  ASSERT_EQ(window->Selected, &merged);
  window->ShowNodeInformation();
  TFrmNodeInformation& info = window->NodeInformation;
  EXPECT_EQ(info.Caption, "Informations on : Level 3, Node 1");
  EXPECT_EQ(info.ExamplesText, "10 examples (66.67% of the learning set)");
  EXPECT_EQ(info.RuleLines.size(), 2u);

  // A parent whose examples were given back gets them again for its menu.
  TNode& first = *nodes.Root()->GetChild(0);
  ASSERT_EQ(first.Examples.Size(), 0);
  window->MouseDown(first.Left + 15, first.Top + 15, false);
  EXPECT_EQ(window->MouseUp(true, false), TFrmShowDecisionGraph::TMouseUp::PopupMenu);
  EXPECT_EQ(InOrder(first.Examples), (std::vector<int32_t>{1, 2, 3, 4, 5}));

  // Cut from that parent, then "Expand all" joins the two leaves again.
  window->CutFromNode();
  EXPECT_EQ(nodes.Count(), 4);
  window->ExpandAll();
  ASSERT_EQ(nodes.Count(), 5);
  EXPECT_EQ(nodes.GetNode(4)->Parents.Count(), 2);
  EXPECT_EQ(nodes.GetNode(4)->Examples.Size(), 10);
  EXPECT_EQ(nodes.LaidOut, 1);
}

TEST(Varnel, ThePMMLExportWritesAJoinedNodeUnderEachParentWithATruePredicate) {
  platform::ScopedScriptedPort port;
  auto c = GraphCase();
  auto graph = c->Learned<TGrapheVARNEL>();
  const std::string pmml = PMMLDocument(*graph->Nodes);
  size_t truths = 0;
  for (size_t at = pmml.find("<True/>"); at != std::string::npos; at = pmml.find("<True/>", at + 1)) ++truths;
  // The root's and the joined node's, once under each of its parents.
  EXPECT_EQ(truths, 3u);
  size_t nodes = 0;
  for (size_t at = pmml.find("<Node "); at != std::string::npos; at = pmml.find("<Node ", at + 1)) ++nodes;
  EXPECT_EQ(nodes, 6u);
}
