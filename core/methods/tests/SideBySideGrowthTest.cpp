// C4.5's growth with subtrees on threads lending themselves to it
// (platform::TTaskBoard): the tree of the growth on one thread, node
// for node, in the same list order with the same positions.
//
// These tests also make the ThreadSanitizer build (VARNEL_TSAN, README).
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "core/data/model/UExceptions.h"
#include "core/methods/tests/TreeGrowthFixtures.h"
#include "core/methods/trees/UCalcC45.h"
#include "platform/TaskBoard.h"
#include "platform/testing/Lenders.h"

using namespace varnel;
using namespace varnel::datatest;

TEST(SideBySideGrowth, C45GrowsTheTreeOfTheGrowthOnOneThread) {
  // With lenders, GrowAll hands them subtrees (here of 40 examples or more)
  // and the candidates of large nodes (here of 500 examples or more), and
  // puts the nodes back in the order of the growth on one thread: the same
  // list (positions, boxes, counts), the same leaves, and after the pruning
  // the same leaves with the same examples.
  Dataset d(std::string(VARNEL_TEST_DATA) + "/golden/synthetic.arff", "synthetic");
  HardenSynthetic(d);
  TObjectList& attributes = d.Grid.GetPredictiveAttributes();
  for (const auto& [order, rootExamples] : RootOrders(d.Count()))
    for (const TNodeClass nodeClass : {NodeClassOf<TNodeC45>(), NodeClassOf<TNodeC45Improved>()}) {
      SCOPED_TRACE(order);
      TTreeParameters parameters = C45GrowthParameters(attributes.Count());
      TListeNodeC45 alone(d.Class(), parameters, nodeClass, &attributes);
      alone.CreateRoot(rootExamples);
      alone.GrowAll();

      TListeNodeC45 helped(d.Class(), parameters, nodeClass, &attributes);
      helped.CreateRoot(rootExamples);
      helped.LentSubtree = 40;
      helped.LentNode = 500;
      platform::TTaskBoard board;
      {
        const test::Lenders lenders(board, 3);
        const platform::TTaskBoard::TScope scope(board);
        helped.GrowAll();
      }
      EXPECT_GT(board.TasksLent(), 3);
      EXPECT_GT(alone.Count(), 50);
      EXPECT_EQ(helped.SortedSplits.load(), alone.SortedSplits.load());
      EXPECT_EQ(DescribeNodes(helped), DescribeNodes(alone));
      EXPECT_EQ(helped.LevelPositions, alone.LevelPositions);
      EXPECT_EQ(DescribeCandidates(*helped.Root()), DescribeCandidates(*alone.Root()));

      for (TListeNodeC45* nodes : {&alone, &helped}) {
        nodes->AssignConclusions(true, nullptr, nullptr);
        nodes->Pruning(0.25);
      }
      EXPECT_EQ(DescribeNodes(helped), DescribeNodes(alone));
      ASSERT_EQ(helped.Leaves.Count(), alone.Leaves.Count());
      for (int32_t i = 0; i < helped.Leaves.Count(); ++i)
        EXPECT_EQ(std::vector<int32_t>(helped.GetLeaf(i)->Examples.begin(), helped.GetLeaf(i)->Examples.end()),
                  std::vector<int32_t>(alone.GetLeaf(i)->Examples.begin(), alone.GetLeaf(i)->Examples.end()))
            << i;
    }
}

namespace {

// A C4.5 node whose continuous candidates fail from the fourth level down.
class TFailingDeepNode : public TNodeC45 {
 public:
  using TNodeC45::TNodeC45;
  bool CreateChildContinuous(TDataVar& attribute, TAttributeChildNode& candidate, TCutCriterion criterion) override {
    if (Level >= 4) throw EVarnelError("no cut this deep");
    return TNodeC45::CreateChildContinuous(attribute, candidate, criterion);
  }
};

}  // namespace

TEST(SideBySideGrowth, AFailingSubtreeEndsTheGrowthWithTheListWhole) {
  // The error of a subtree grown on a lending thread reaches GrowAll's
  // caller once every subtree has stopped; the nodes grown are all in the
  // list, in order, and the leaves are the list's leaves.
  Dataset d(std::string(VARNEL_TEST_DATA) + "/golden/synthetic.arff", "synthetic");
  TObjectList& attributes = d.Grid.GetPredictiveAttributes();
  TTreeParameters parameters = C45GrowthParameters(attributes.Count());
  TListeNodeC45 helped(d.Class(), parameters, NodeClassOf<TFailingDeepNode>(), &attributes);
  helped.CreateRoot(d.All());
  helped.LentSubtree = 40;
  platform::TTaskBoard board;
  {
    const test::Lenders lenders(board, 3);
    const platform::TTaskBoard::TScope scope(board);
    EXPECT_THROW(helped.GrowAll(), EVarnelError);
  }
  ASSERT_GT(helped.Count(), 1);
  int32_t leaves = 0;
  for (int32_t i = 0; i < helped.Count(); ++i) {
    const TNode& node = *helped.GetNode(i);
    leaves += node.IsLeaf() ? 1 : 0;
    // Every node comes after its parent, at a level below it.
    if (const TNode* parent = node.GetParent()) {
      EXPECT_LT(helped.IndexOf(parent), i);
      EXPECT_EQ(node.Level, parent->Level + 1);
    }
  }
  EXPECT_EQ(helped.Leaves.Count(), leaves);
}
