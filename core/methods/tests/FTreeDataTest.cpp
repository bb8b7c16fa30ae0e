// The one-versus-all tree on public datasets, learned and tested through the
// analysis object as the workbench does.
#include <gtest/gtest.h>

#include <cstdio>

#include "core/methods/tests/LearnerDataFixtures.h"
#include "core/methods/trees/UCalcFTree.h"

using namespace varnel;
using namespace varnel::datatest;

namespace {

class FTreeOnData : public LearnersOnData {};

// The share of the class at `position` among the node's examples.
double Share(const TNode& node, int32_t position) { return node.Distribution.GetValue(position) / node.Total(); }

}  // namespace

TEST_F(FTreeOnData, EachSplitIsolatesAGroupRicherInThePositiveClass) {
  for (const char* name : {"vote.arff", "breast-cancer.arff", "diabetes.arff", "iris.arff"}) {
    Dataset d(name);
    const int32_t classes = d.Class().Categories->Count();
    for (int32_t positive = 0; positive < classes; ++positive) {
      ChooseMethod("TFrmDlgFTreeParameters", {{"pos_value", std::to_string(positive)}});
      TArbreDecision* tree = nullptr;
      LearnAndTest(d, d.All(), d.All(), &tree);
      ASSERT_NE(tree, nullptr);
      const TNode& root = *tree->Nodes->Root();
      ASSERT_EQ(root.Children.Count(), 2) << name << " positive " << positive;
      const double q = Share(root, positive + 1);
      for (int32_t i = 0; i < tree->Nodes->Count(); ++i) {
        const TNode& node = *tree->Nodes->GetNode(i);
        EXPECT_LE(node.Level, 10) << name;
        if (node.IsLeaf()) continue;
        EXPECT_EQ(node.Children.Count(), 2) << name;
        // The better group of a split holds more positives than the
        // learning set and than the node itself, and more than MinSizeAS.
        const double best = std::max(Share(*node.GetChild(0), positive + 1), Share(*node.GetChild(1), positive + 1));
        EXPECT_GT(best, q) << name << " positive " << positive;
        EXPECT_GT(best, Share(node, positive + 1)) << name << " positive " << positive;
        EXPECT_GT(node.GetChild(0)->Total(), 10) << name;
        EXPECT_GT(node.GetChild(1)->Total(), 10) << name;
      }
    }
  }
}

TEST_F(FTreeOnData, TenFoldErrorsStayInTheRangeOfTheGroupsSought) {
  // The tree seeks a group rich in one class, not the best classifier: the
  // coverage weight (1.75) favours large groups, so its errors lie above
  // those of C4.5 and depend on the class sought. The ceilings are a few
  // points above the errors measured. Seeking setosa, the root's group takes
  // in some versicolor and the other two irises are then never told apart.
  struct Row {
    const char* Name;
    const char* Positive;
    double Ceiling;  // percent
  } rows[] = {{"vote.arff", "republican", 16},          {"vote.arff", "democrat", 10},
              {"diabetes.arff", "tested_positive", 35}, {"diabetes.arff", "tested_negative", 29},
              {"credit-g.arff", "bad", 33},             {"credit-g.arff", "good", 32},
              {"breast-cancer.arff", "recurrence-events", 33}, {"iris.arff", "Iris-versicolor", 20},
              {"iris.arff", "Iris-setosa", 34}};
  for (const Row& r : rows) {
    Dataset d(r.Name);
    const TListeModalite& labels = *d.Class().Categories;
    const int32_t positive = labels.PositionOfCode(labels.CodeOfLabel(r.Positive)) - 1;
    ASSERT_GE(positive, 0) << r.Positive;
    ChooseMethod("TFrmDlgFTreeParameters", {{"pos_value", std::to_string(positive)}});
    const double error = 100 * CrossValidated(d, 10);
    const double majority = 100 * d.MajorityError(d.All());
    std::printf("One-vs-all tree 10-fold error on %s (positive %s): %.1f %% (majority %.1f %%)\n", r.Name,
                r.Positive, error, majority);
    EXPECT_LT(error, r.Ceiling) << r.Name << " " << r.Positive;
  }
}
