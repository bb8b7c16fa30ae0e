// The induction graph on public datasets, learned and tested through the
// analysis object as the workbench does.
#include <gtest/gtest.h>

#include <cstdio>

#include "core/methods/tests/LearnerDataFixtures.h"
#include "core/methods/trees/UCalcGrapheInductionVarnel.h"

using namespace varnel;
using namespace varnel::datatest;

TEST_F(TreeLearnersOnData, VarnelGraphsTestWellUnderTheMajorityErrorAndJoinLeaves) {
  // The 10-fold error stays under these shares of the majority error (near
  // it on breast-cancer, a hard set).
  const std::pair<const char*, double> sets[] = {
      {"vote.arff", 0.2}, {"iris.arff", 0.2}, {"breast-cancer.arff", 1.15}, {"diabetes.arff", 0.85}};
  int32_t joined = 0;
  for (const auto& [name, share] : sets) {
    Dataset d(name);
    ChooseMethod("TFrmDlgVARNEL");
    TGrapheVARNEL* graph = nullptr;
    const double learning = LearnAndTest(d, d.All(), d.All(), &graph);
    ASSERT_NE(graph, nullptr) << name;
    const TListeNode& nodes = *graph->Nodes;
    int32_t merged = 0;
    for (int32_t i = 0; i < nodes.Count(); ++i) {
      const TNode& node = *nodes.GetNode(i);
      EXPECT_NE(node.Conclusion, nullptr) << name;
      EXPECT_LE(node.Level, VarnelMaxLevel + 1) << name;
      if (node.Parents.Count() > 1) {
        ++merged;
        // A joined node holds its parents' examples and counts.
        const TNode& a = *node.Parents.GetAs<TNode>(0);
        const TNode& b = *node.Parents.GetAs<TNode>(1);
        EXPECT_EQ(node.Total(), a.Total() + b.Total()) << name;
        EXPECT_EQ(node.Examples.Size(), int32_t(node.Total())) << name;
      }
    }
    joined += merged;
    // Every leaf's examples, joined nodes counted once, are the learning set.
    double covered = 0;
    for (int32_t i = 0; i < nodes.Leaves.Count(); ++i) covered += nodes.GetLeaf(i)->Total();
    EXPECT_EQ(covered, nodes.Root()->Total()) << name;
    const double majority = d.MajorityError(d.All());
    EXPECT_LE(learning, majority) << name;
    const int32_t nodeCount = nodes.Count(), leafCount = nodes.Leaves.Count();
    // The cross-validation frees the graph.
    const double validated = CrossValidated(d, 10);
    std::printf("%s: nodes %d, leaves %d, joined %d, learning %.4f, 10-fold %.4f (majority %.4f)\n", name,
                nodeCount, leafCount, merged, learning, validated, majority);
    EXPECT_LT(validated, share * majority) << name;
  }
  EXPECT_GT(joined, 0);
}
