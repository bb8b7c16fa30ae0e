// The cost-sensitive trees on public datasets, learned and tested through the
// analysis object as the workbench does: their 10-fold errors with the
// default costs, and the German credit set under its usual cost matrix
// (a bad customer taken for a good one costs 5, the reverse 1).
#include <gtest/gtest.h>

#include <cstdio>

#include "core/methods/tests/LearnerDataFixtures.h"
#include "core/methods/trees/UCalcCostSensitive.h"

using namespace varnel;
using namespace varnel::datatest;

namespace {

class CostSensitiveOnData : public LearnersOnData {};

}  // namespace

TEST_F(CostSensitiveOnData, TenFoldErrorsWithUnitCostsStayNearTheOtherTrees) {
  // Ceilings in percent; with unit costs the mean cost is the error rate.
  struct Row {
    const char* Name;
    double Tree, C45;
  } rows[] = {
      {"vote.arff", 7, 7},       {"iris.arff", 10, 10},     {"breast-cancer.arff", 35, 32},
      {"diabetes.arff", 30, 30}, {"credit-g.arff", 32, 32},
  };
  for (const Row& r : rows) {
    Dataset d(r.Name);
    ChooseMethod("TFrmDlgCostTree");
    const double tree = 100 * CrossValidated(d, 10);
    ChooseMethod("TFrmDlgCostSensitiveC45");
    const double c45 = 100 * CrossValidated(d, 10);
    std::printf("%s: cost tree %.1f %%, cost-sensitive C4.5 %.1f %% (majority %.1f %%)\n", r.Name, tree, c45,
                100 * d.MajorityError(d.All()));
    EXPECT_LT(tree, r.Tree) << r.Name;
    EXPECT_LT(c45, r.C45) << r.Name;
  }
}

TEST_F(CostSensitiveOnData, TheCreditCostMatrixLowersTheMeanCostOfTheCostSensitiveC45) {
  Dataset d("credit-g.arff");
  TTableauCroise& costs = *d.Grid.GetCosts();
  ASSERT_EQ(d.Class().Categories->GetModalite(1)->Label, "bad");
  const std::vector<std::pair<std::string, std::string>> growing[] = {{}, {{"Growing", "1"}}};
  for (const auto& keys : growing) {
    // The tree learned with unit costs, then with the credit costs; both
    // measured by the mean cost under the credit costs.
    double meanCost[2];
    for (int skewed = 0; skewed < 2; ++skewed) {
      ChooseMethod("TFrmDlgCostSensitiveC45", keys);
      double total = 0;
      for (int32_t f = 0; f < 10; ++f) {
        TListeIndividus learn, test;
        for (int32_t e = 1; e <= d.Count(); ++e) (e % 10 == f ? test : learn).Add(e);
        learn.EndAdd();
        test.EndAdd();
        costs.SetValue(2, 1, skewed ? 5.0f : 1.0f);
        auto analysis = BuildAnalysisObject(d.Grid, false);
        ASSERT_NE(analysis, nullptr);
        analysis->Learn(learn, &d.Grid);
        costs.SetValue(2, 1, 5.0f);
        double cost = 0;
        std::unique_ptr<TTableauCroise> confusion;
        analysis->Test(test, d.Class(), nullptr, cost, d.Count(), confusion, d.Grid.GetPredictiveAttributes());
        total += cost * test.Size();
      }
      meanCost[skewed] = total / d.Count();
    }
    costs.SetValue(2, 1, 1.0f);
    std::printf("credit-g cost-sensitive C4.5%s: mean cost %.3f learned with unit costs, %.3f with the credit costs\n",
                keys.empty() ? "" : " growing by costs", meanCost[0], meanCost[1]);
    // Concluding by the costs cuts the mean cost well down, whatever the tree
    // grows by; predicting "good" for everyone would cost 5 x 0.3.
    EXPECT_LT(meanCost[1], 0.85 * meanCost[0]);
    EXPECT_LT(meanCost[1], 1.0);
  }
}
