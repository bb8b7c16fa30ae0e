// Error estimation by resampling, with a learner that predicts the majority
// class of the examples it learned (so that every fold's error can be known).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <numeric>
#include <set>

#include "core/data/counting/UListeIndividus.h"
#include "core/data/counting/UTableauCroise.h"
#include "core/data/counting/UVecteur.h"
#include "core/data/model/UListeVariable.h"
#include "core/workbench/testing/MajorityLearner.h"
#include "core/workbench/tests/DatasetAccess.h"
#include "core/workbench/UAnalysisGrid.h"
#include "core/workbench/UBaseClasseApprentissage.h"
#include "core/workbench/UCalcBootstrap.h"
#include "core/workbench/UCalcCrossValidation.h"
#include "core/workbench/UCalcMultipleCrossValidation.h"
#include "core/workbench/UCalcParameters.h"
#include "core/workbench/UFrmMainCommands.h"
#include "core/workbench/UResamplingCommands.h"
#include "platform/Random.h"
#include "platform/ScriptedPort.h"

using namespace varnel;
using namespace varnel::platform;

using varnel::test::gLearned;
using varnel::test::TMajorityLearning;

namespace {

// Runs the resamplers on datasets small enough for their counts and averages to be worked out by
// hand, then drives the same classes through the main window's commands. A test calls Make to fill
// Data and point Grid and Options at its columns, adjusts Options, builds a resampler from them
// and reads the records that Run leaves in Results. The global gLearned logs the examples of each
// learning, so a fold can be checked from both sides: what it learned and what it tested. The
// command tests go through Port instead, which answers the dialogs and keeps the messages, result
// windows and status texts.
std::unique_ptr<TDataVar> Discrete(const std::string& name, int32_t categories, const std::vector<float>& values) {
  auto column = std::make_unique<TDataVar>(name, nullptr, int32_t(values.size()), 1);
  for (int32_t c = 1; c <= categories; ++c) column->Categories->AddCategory(c, name + std::to_string(c));
  for (size_t i = 0; i < values.size(); ++i) column->SetValue(int32_t(i) + 1, values[i]);
  return column;
}

TListeIndividus All(int32_t n) {
  TListeIndividus list(n);
  list.FillAll();
  return list;
}

// Each test gets a fresh dataset, grid and result list, with the majority learner selected by name
// in the parameter store.
class Resampling : public ::testing::Test {
 protected:
  void SetUp() override {
    InitCalcParameters();
    RegisterLearningFramework();
    RegisterLearningClass<TMajorityLearning>("TMajorityLearning");
    // The learner is chosen by class name through this key, so a test makes building fail just by
    // writing a name that nobody registered.
    AlgoParameters().Store.WriteString(SectionParameters, KeyMethodClassName, "TMajorityLearning");
    AlgoParameters().Store.WriteString(SectionGlobal, KeyAggregating, "TSingleLearning");
    RandomSeed(5);
    // The log is global: entries left by an earlier test would break the counts of learnings
    // below.
    gLearned.clear();
  }
  void TearDown() override { FinalizeCalcParameters(); }

  // n examples: class 1 for the first `ones`, else 2; a cluster attribute
  // "g" of `clusters` categories (example i in cluster 1 + i mod clusters).
  void Make(int32_t n, int32_t ones, int32_t clusters = 2) {
    // Make(23, 15) gives 15 examples of class 1 and 8 of class 2. With two clusters, example 1
    // falls in cluster 2 and example 2 in cluster 1.
    std::vector<float> cls, group;
    for (int32_t i = 1; i <= n; ++i) {
      cls.push_back(i <= ones ? 1.0f : 2.0f);
      group.push_back(float(1 + i % clusters));
    }
    Data.AddVariable(Discrete("g", clusters, group));
    Data.AddVariable(Discrete("class", 2, cls));
    Data.ExampleCount = n;
    // The columns are looked up by name, so they must be in Data before this point.
    Grid.SetClassAttribute(Data.FindVariable("class"));
    Grid.SetPredictiveAttributes({"g"});
    // Strata follow the class by default; the clustered test points this attribute at "g" instead.
    Options.StratificationAttribute1 = Data.FindVariable("class");
  }
  // In the lists checked below, record 0 holds the means, record 1 the standard deviations, and
  // the folds, runs or replicates start at 2.
  TResultTest& Record(int32_t i) { return *Results.GetAs<TResultTest>(i); }

  // Grid is constructed from Data, so Data has to stay declared before it.
  TListeVariable Data;
  TDatasetAnalysisGrid Grid{Data, "data.fvm"};
  TResamplingOptions Options;
  TObjectList Results;
  ScopedScriptedPort Port;
};

}  // namespace

TEST(ResamplingFolds, SizesAreNDivKPlusOneForTheFirstNModKFolds) {
  // The sizes come as running totals starting at 0, and fold i covers the span from c[i - 1] to
  // c[i]. Here 23 mod 10 is 3, so three folds of 3 and seven of 2 make 23.
  std::vector<int32_t> c = TCrossValidation::CumulativeFoldSizes(23, 10);
  std::vector<int32_t> sizes;
  for (size_t i = 1; i < c.size(); ++i) sizes.push_back(c[i] - c[i - 1]);
  EXPECT_EQ(sizes, (std::vector<int32_t>{3, 3, 3, 2, 2, 2, 2, 2, 2, 2}));
  EXPECT_EQ(c.front(), 0);
}

TEST_F(Resampling, CrossValidationTestsEveryExampleOnceAndAveragesTheFolds) {
  Make(23, 15);
  Options.FoldCount = 10;
  TCrossValidation cv(nullptr, Options, Grid);
  const double error = cv.Run(All(23), 23, Grid, Results);
  // Ten folds plus the mean and the standard deviation.
  ASSERT_EQ(Results.Count(), 12);
  ASSERT_EQ(gLearned.size(), 10u);
  double sum = 0, squares = 0, total = 0;
  for (int32_t f = 2; f < 12; ++f) {
    EXPECT_EQ(Record(f).Confusion->R, 2);
    sum += Record(f).Error;
    squares += Record(f).Error * Record(f).Error;
    // Cell (0, 0) of a confusion matrix is the grand total, here the number of examples the fold
    // tested.
    total += Record(f).Confusion->GetValue(0, 0);
    // Each fold learns on the examples it does not test.
    EXPECT_EQ(gLearned[size_t(f - 2)].size() + size_t(Record(f).Confusion->GetValue(0, 0)), 23u);
  }
  std::map<int32_t, int> learnedBy;
  for (const auto& learned : gLearned)
    for (int32_t example : learned) ++learnedBy[example];
  ASSERT_EQ(learnedBy.size(), 23u);
  // An example is held out of one fold in ten, so it is learned nine times.
  for (const auto& [example, folds] : learnedBy) EXPECT_EQ(folds, 9) << example;
  EXPECT_EQ(total, 23);
  // The folds weigh the same whatever their size: a fold of 3 counts no more than a fold of 2.
  EXPECT_DOUBLE_EQ(error, sum / 10);
  EXPECT_DOUBLE_EQ(Record(0).Error, sum / 10);
  // The deviation divides by the number of folds, 10, and not by 9. The tolerance absorbs the
  // rounding of the subtraction.
  EXPECT_NEAR(Record(1).Error, std::sqrt(squares / 10 - (sum / 10) * (sum / 10)), 1e-12);
  // The mean matrix is the cell-by-cell mean of the folds'.
  double cell = 0;
  // Rows are actual classes and columns predicted ones, so this cell counts the class 2 examples
  // taken for class 1.
  for (int32_t f = 2; f < 12; ++f) cell += Record(f).Confusion->GetValue(2, 1);
  EXPECT_FLOAT_EQ(Record(0).Confusion->GetValue(2, 1), float(cell / 10));
}

TEST_F(Resampling, StratifiedOrderPutsEveryCategoryInEachFoldInProportion) {
  Make(30, 10);
  Options.FoldCount = 5;
  Options.Sampling = 1;
  TCrossValidation cv(nullptr, Options, Grid);
  std::vector<int32_t> ordered = cv.OrderExamples(All(30), Options.StratificationAttribute1, nullptr);
  // Thirty distinct numbers: the ordering neither loses nor repeats an example.
  ASSERT_EQ(std::set<int32_t>(ordered.begin(), ordered.end()).size(), 30u);
  for (int32_t fold = 0; fold < 5; ++fold) {
    int32_t ones = 0;
    // Consecutive slices of the ordering form the folds, 30 / 5 = 6 examples each. Examples 1 to
    // 10 are class 1, so a proportional fold holds two of them.
    for (int32_t p = fold * 6; p < fold * 6 + 6; ++p) ones += ordered[size_t(p)] <= 10 ? 1 : 0;
    EXPECT_EQ(ones, 2) << "fold " << fold + 1;
  }
}

TEST_F(Resampling, TwoAttributeStrataAreTheCellsOfTheirCrossTable) {
  Make(40, 20, 2);  // the cells (class, g) hold 10 examples each
  Options.FoldCount = 5;
  Options.StratificationAttribute2 = Data.FindVariable("g");
  TStratifiedCrossValidation cv(nullptr, Options, Grid);
  std::vector<int32_t> ordered = cv.OrderExamples(All(40), Options.StratificationAttribute1,
                                                  Options.StratificationAttribute2);
  for (int32_t fold = 0; fold < 5; ++fold) {
    std::map<std::pair<bool, int32_t>, int32_t> cells;
    for (int32_t p = fold * 8; p < fold * 8 + 8; ++p) {
      int32_t e = ordered[size_t(p)];
      // The key rebuilds the cell from the example number: up to 20 is class 1, and the parity
      // decides the category of "g".
      ++cells[{e <= 20, e % 2}];
    }
    // A fold has 8 places, so if the cells present hold 2 examples each, all four cells must be
    // present.
    for (const auto& [cell, count] : cells) EXPECT_EQ(count, 2);
  }
}

TEST_F(Resampling, ClusteredFoldsKeepEveryCluster) {
  // 10 clusters in 3 folds: every cluster is used, in folds of 4, 3 and 3.
  Make(50, 25, 10);
  Options.FoldCount = 3;
  // The clustered variant reads its clusters from the first stratification attribute.
  Options.StratificationAttribute1 = Data.FindVariable("g");
  TGrappesCrossValidation few(nullptr, Options, Grid);
  few.Run(All(50), 50, Grid, Results);
  EXPECT_EQ(few.FoldCount(), 3);
  ASSERT_EQ(Results.Count(), 5);
  double tested = 0;
  std::multiset<size_t> clustersPerFold;
  for (int32_t f = 2; f < 5; ++f) {
    tested += Record(f).Confusion->GetValue(0, 0);
    // A cluster has 5 examples, so the quotient is the number of clusters tested. The total of 50
    // checked below leaves no room for a remainder once the quotients add up to 10.
    clustersPerFold.insert(size_t(Record(f).Confusion->GetValue(0, 0)) / 5);
  }
  EXPECT_EQ(tested, 50);
  // A multiset, because it does not matter which fold gets the fourth cluster.
  EXPECT_EQ(clustersPerFold, (std::multiset<size_t>{3, 3, 4}));

  // Fewer clusters than folds: one fold per cluster.
  Results.FreeAll();
  Options.FoldCount = 20;
  TGrappesCrossValidation many(nullptr, Options, Grid);
  many.Run(All(50), 50, Grid, Results);
  // FoldCount() gives the folds really used, which can be fewer than the option asks for.
  EXPECT_EQ(many.FoldCount(), 10);
  EXPECT_EQ(Results.Count(), 12);
}

TEST_F(Resampling, AFoldWithoutALearnerEndsTheCommand) {
  Make(10, 5);
  AlgoParameters().Store.WriteString(SectionParameters, KeyMethodClassName, "TNoSuchLearner");
  TCrossValidation cv(nullptr, Options, Grid);
  EXPECT_THROW(cv.Run(All(10), 10, Grid, Results), EResamplingStopped);
  // A single message: the run stops at the first fold that has no learner instead of complaining
  // for each one.
  EXPECT_EQ(Port.MessageTexts(), std::vector<std::string>{"Error on building learning object"});
  EXPECT_EQ(Results.Count(), 0);
}

TEST_F(Resampling, RepeatedCrossValidationKeepsOneRecordPerRun) {
  Make(20, 12);
  Options.FoldCount = 4;
  Options.RunCount = 3;
  TMultipleCV cv(nullptr, Options, Grid);
  const double error = cv.Run(All(20), 20, Grid, Results);
  ASSERT_EQ(Results.Count(), 5);
  // Three runs of four folds; the records kept are those of the runs, not of the folds.
  EXPECT_EQ(gLearned.size(), 12u);
  EXPECT_NEAR(error, (Record(2).Error + Record(3).Error + Record(4).Error) / 3, 1e-12);
}

TEST_F(Resampling, BootstrapLearnsOnDrawsAndTestsOnTheRest) {
  Make(30, 20);
  Options.ReplicationCount = 25;
  TBootstrap bootstrap(nullptr, Options, Grid);
  const double error = bootstrap.Run(All(30), 30, Grid, Results);
  ASSERT_EQ(Results.Count(), 27);
  // 25 replicates, then the resubstitution learning on every example.
  ASSERT_EQ(gLearned.size(), 26u);
  EXPECT_EQ(gLearned.back().size(), 30u);
  for (int32_t b = 0; b < 25; ++b) {
    // The set drops repeated draws. A replicate learns 30 draws with repeats and tests the
    // examples never drawn, so distinct draws plus tested examples make 30.
    const std::set<int32_t> drawn(gLearned[size_t(b)].begin(), gLearned[size_t(b)].end());
    EXPECT_EQ(gLearned[size_t(b)].size(), 30u);
    EXPECT_EQ(double(drawn.size()) + Record(b + 2).Confusion->GetValue(0, 0), 30);
  }
  // The majority learner errs on the 10 examples of class 2 in resubstitution.
  double sum = 0;
  for (int32_t b = 2; b < 27; ++b) sum += Record(b).Error;
  // With a mean replicate error of 0.35, for example, this gives 0.368 x 0.3333 + 0.632 x 0.35 =
  // 0.3439.
  EXPECT_NEAR(error, 0.368 * (10.0 / 30) + 0.632 * sum / 25, 1e-12);
}

TEST_F(Resampling, AReplicateThatDrawsEveryExampleIsSkipped) {
  Make(1, 1);
  Options.ReplicationCount = 5;
  TBootstrap bootstrap(nullptr, Options, Grid);
  // With one example each draw takes it and nothing is left to test. When no replicate counts, the
  // estimate is 1, the worst error.
  EXPECT_EQ(bootstrap.Run(All(1), 1, Grid, Results), 1.0);
  EXPECT_EQ(Results.Count(), 0);
  // The skip comes before learning, and without a usable replicate the resubstitution learning is
  // left out too.
  EXPECT_TRUE(gLearned.empty());
}

TEST_F(Resampling, AFailingReplicateAddsNoRecord) {
  Make(10, 5);
  // This flag makes the learning itself fail. Unlike a learner that cannot be built, it ends in an
  // error of 1 without an exception.
  AlgoParameters().Store.WriteInteger(SectionParameters, "MajorityFail", 1);
  TBootstrap bootstrap(nullptr, Options, Grid);
  EXPECT_EQ(bootstrap.Run(All(10), 10, Grid, Results), 1.0);
  EXPECT_EQ(Results.Count(), 0);
}

TEST(Bootstrap632Plus, TheOverfittingRateCorrection) {
  // Resubstitution: 40 and 60 actual, predicted 50 / 50, 10 errors.
  TTableauCroise m(2, 2);
  // Row 0 and column 0 hold the margins, which are filled in by hand here because the estimate
  // needs the class proportions.
  m.SetValue(1, 1, 35);
  m.SetValue(1, 2, 5);
  m.SetValue(2, 1, 15);
  m.SetValue(2, 2, 45);
  m.SetValue(1, 0, 40);
  m.SetValue(2, 0, 60);
  m.SetValue(0, 1, 50);
  m.SetValue(0, 2, 50);
  m.SetValue(0, 0, 100);
  // e is (5 + 15) / 100. gamma is the error expected if predictions were independent of the
  // classes: 0.4 x 0.5 + 0.6 x 0.5 = 0.5.
  const double e = 0.2, gamma = 0.4 * 0.5 + 0.6 * 0.5;
  // Err1 <= e: R = 0 and .632+ is .632.
  EXPECT_DOUBLE_EQ(TBootstrap::Estimate632Plus(0.15, e, m), TBootstrap::Estimate632(0.15, e));
  // e < Err1 < gamma.
  const double err1 = 0.3, r = (err1 - e) / (gamma - e);
  EXPECT_NEAR(TBootstrap::Estimate632Plus(err1, e, m),
              0.368 * e + 0.632 * err1 + (err1 - e) * 0.232576 * r / (1 - 0.368 * r), 1e-12);
  // Err1 above gamma: the rate is 1 at most and the estimate stays below 1.
  const double high = TBootstrap::Estimate632Plus(0.9, e, m);
  // The correction uses gamma in place of 0.9, while the .632 term keeps 0.9: 0.6424 + 0.1104 =
  // 0.7528.
  EXPECT_NEAR(high, 0.368 * e + 0.632 * 0.9 + (gamma - e) * 0.232576 / (1 - 0.368), 1e-12);
  EXPECT_LT(high, 1.0);
}

// ---- the main window's commands ------------------------------------------------------------------

using Access = test::TDatasetAccess;

TEST_F(Resampling, TheCrossValidationCommandShowsItsResultWindow) {
  Make(20, 12);
  Access access(Grid);
  Port.Dialogs.push_back([](DialogRequest& r) {
    // The cast to a reference throws if the command opens another dialog.
    auto& d = dynamic_cast<TFrmCVPrm&>(r);
    EXPECT_EQ(d.Folds, 10);
    d.Folds = 4;
    return true;
  });
  ASSERT_TRUE(RunResamplingCommand(TMainItem::CrossValidation, access));
  EXPECT_EQ(access.Learning.Size(), 20);  // every example became a learning example
  ASSERT_EQ(Port.Results.size(), 1u);
  auto& result = dynamic_cast<TResamplingResult&>(*Port.Results[0]);
  EXPECT_EQ(result.Caption(), "4-fold cross validation :data.fvm");
  EXPECT_EQ(result.GroupCaption(), " class ");
  // The literals are split before the digit because a hex escape would otherwise swallow it.
  EXPECT_EQ(result.TabCaptions(), (std::vector<std::string>{"Overrall avg", "Overral std", "Trial n\xC2\xB0" "1",
                                                            "Trial n\xC2\xB0" "2", "Trial n\xC2\xB0" "3",
                                                            "Trial n\xC2\xB0" "4"}));
  auto mean = result.Table(0);
  EXPECT_EQ(mean->Lignes(), 2);
  EXPECT_EQ(mean->Colonnes(), 2);
  EXPECT_EQ(mean->GetCell(1, 0), "class1");
  // Averaged counts can be fractional and show two decimals; a single fold's counts are whole.
  EXPECT_EQ(mean->Precision(), 2);
  EXPECT_EQ(result.Table(2)->Precision(), 0);
  // rfind with position 0 tests for a prefix; the figure after it is not compared.
  EXPECT_EQ(result.StatusText(0).rfind("Cost : ", 0), 0u);
  EXPECT_EQ(result.StatusText(1).rfind("Standard deviation : ", 0), 0u);
  EXPECT_EQ(Port.StatusTexts[1].back().rfind("Time : ", 0), 0u);

  // Cancelled: nothing runs.
  Port.Dialogs.push_back([](DialogRequest&) { return false; });
  RunResamplingCommand(TMainItem::Bootstrap632, access);
  EXPECT_EQ(Port.Results.size(), 1u);
}

TEST_F(Resampling, AResamplingCommandWhoseLearnerCannotBeBuiltShowsOnlyTheBox) {
  Make(10, 5);
  AlgoParameters().Store.WriteString(SectionParameters, KeyMethodClassName, "TNoSuchLearner");
  Access access(Grid);
  Port.Dialogs.push_back([](DialogRequest&) { return true; });
  // The exception that ends the run must stay inside the command: if it escaped, it would fail
  // this test.
  RunResamplingCommand(TMainItem::MultipleCrossValidation, access);
  EXPECT_EQ(Port.MessageTexts(), std::vector<std::string>{"Error on building learning object"});
  EXPECT_TRUE(Port.Results.empty());
}

// Each fold, replicate or run shows its step in status panel 1 while it runs,
// then the panel shows the command's time.
TEST_F(Resampling, EveryStepShowsInTheStatusBarWhileItRuns) {
  Make(20, 12);
  auto steps = [](const std::string& prefix, int32_t count) {
    std::vector<std::string> texts;
    for (int32_t i = 1; i <= count; ++i) texts.push_back(prefix + std::to_string(i) + " / " + std::to_string(count));
    return texts;
  };
  // The runs form the outer loop, from "Run 1 / 2 - Fold 1 / 3" to "Run 2 / 2 - Fold 3 / 3", six
  // texts in all.
  std::vector<std::string> runs;
  for (const char* run : {"Run 1 / 2 - ", "Run 2 / 2 - "})
    for (const std::string& fold : steps(std::string(run) + "Fold ", 3)) runs.push_back(fold);
  struct Case {
    TMainItem Item;
    std::function<bool(DialogRequest&)> Dialog;
    std::vector<std::string> Steps;
  };
  const Case cases[] = {
      {TMainItem::CrossValidation,
       [](DialogRequest& r) {
         dynamic_cast<TFrmCVPrm&>(r).Folds = 4;
         return true;
       },
       steps("Fold ", 4)},
      {TMainItem::Bootstrap632Plus,
       [](DialogRequest& r) {
         dynamic_cast<TFrmBootstrapParameter&>(r).Replication = 20;
         return true;
       },
       steps("Replication ", 20)},
      {TMainItem::MultipleCrossValidation,
       [](DialogRequest& r) {
         auto& d = dynamic_cast<TFrmMultipleCVPrm&>(r);
         d.Runs = 2;
         d.Folds = 3;
         return true;
       },
       runs},
  };
  for (const Case& c : cases) {
    Access access(Grid);
    // The port keeps every text it was shown, so the previous case's steps must go first.
    Port.StatusTexts[1].clear();
    Port.Dialogs.push_back(c.Dialog);
    ASSERT_TRUE(RunResamplingCommand(c.Item, access));
    std::vector<std::string> shown = Port.StatusTexts[1];
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back().rfind("Time : ", 0), 0u) << shown.back();
    // With the closing time removed, the whole list is compared, so an extra, missing or misplaced
    // step fails.
    shown.pop_back();
    EXPECT_EQ(shown, c.Steps);
  }
}
