// The perceptrons on iris and diabetes (the copies under testdata/), learned
// and tested through the analysis object: 10-fold cross-validation errors in
// the range of a reference multilayer perceptron trained by plain stochastic
// gradient with the same layers and epochs (testdata/perceptron), the
// workbench's cross-validation building them without a window, and the model
// window's error chart after a short training.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <optional>

#include "core/methods/perceptron/UCalcFastSimpleMLP.h"
#include "core/methods/perceptron/UCalcMLP_TERC.h"
#include "core/methods/perceptron/UFrmSimpleMLP.h"
#include "core/methods/tests/LearnerDataFixtures.h"
#include "core/workbench/UCalcCrossValidation.h"
#include "platform/Random.h"

using namespace varnel;
using namespace varnel::datatest;

namespace {

// The fixture of the learner data tests, its datasets read from testdata/.
class PerceptronOnData : public LearnersOnData {
 protected:
  void SetUp() override {
    if (const char* folder = std::getenv("VARNEL_DATA")) Saved = folder;
    setenv("VARNEL_DATA", VARNEL_TEST_DATA, 1);
    InitCalcParameters();
    RegisterLearningFramework();
    RegisterAllMethods();
  }
  void TearDown() override {
    LearnersOnData::TearDown();
    if (Saved)
      setenv("VARNEL_DATA", Saved->c_str(), 1);
    else
      unsetenv("VARNEL_DATA");
  }
  std::optional<std::string> Saved;
};

}  // namespace

// The folds hold the examples whose number is f modulo 10, as in the
// reference script; 200 epochs, the dialogs' other defaults (10 hidden units,
// rate 0.5). The reference's figures (testdata/perceptron/reference.txt) at
// rate 0.5 and 0.125: iris 0.53 and 0.10 with 10 hidden units, 0.11 and 0.07
// without; diabetes 0.35 and 0.35 with 10 hidden units, 0.38 and 0.40
// without. On diabetes the raw inputs
// (glucose, insulin in the hundreds) saturate the logistic units from the
// first examples: the multilayer perceptron ends on the majority class, the
// single-layer perceptron on whichever class its outputs saturated for.
TEST_F(PerceptronOnData, TenFoldCrossValidationIsInTheRangeOfTheReference) {
  struct Case {
    const char* File;
    const char* Dialog;
    double Bound;  // the error not to reach
  };
  const Case cases[] = {{"intervals/iris.arff", "TFrmDlgSimpleMLP", 0.10},
                        {"intervals/iris.arff", "TFrmDlgSingleLayerPerceptron", 0.25},
                        {"intervals/iris.arff", "TFrmDlgMLP_TERC", 0.15},
                        {"regression/diabetes.arff", "TFrmDlgSimpleMLP", 0.36},
                        {"regression/diabetes.arff", "TFrmDlgSingleLayerPerceptron", 0.66}};
  for (const Case& c : cases) {
    Dataset d(c.File);
    ChooseMethod(c.Dialog, {{"Max Iter", "200"}});
    platform::RandomSeed(1);
    const double error = CrossValidated(d, 10);
    std::printf("%s %s: 10-fold %.4f (majority %.4f)\n", c.File, c.Dialog, error, d.MajorityError(d.All()));
    EXPECT_LT(error, c.Bound) << c.File << " " << c.Dialog;
  }
  EXPECT_TRUE(Port.Results.empty());
}

// Resampling builds its learners without windows: a 10-fold cross-validation
// of a perceptron opens nothing and says nothing.
TEST_F(PerceptronOnData, CrossValidationOpensNoWindow) {
  Dataset d("intervals/iris.arff");
  for (const char* dialog : {"TFrmDlgSimpleMLP", "TFrmDlgSingleLayerPerceptron", "TFrmDlgMLP_TERC"}) {
    ChooseMethod(dialog, {{"Max Iter", "20"}});
    TResamplingOptions options;
    options.FoldCount = 10;
    TCrossValidation cv(nullptr, options, d.Grid);
    TObjectList records;
    platform::RandomSeed(2);
    const double error = cv.Run(d.All(), d.Count(), d.Grid, records);
    EXPECT_LT(error, 0.7) << dialog;
    EXPECT_EQ(cv.FoldCount(), 10);
  }
  EXPECT_TRUE(Port.Results.empty());
  EXPECT_TRUE(Port.Messages.empty());
}

// Epochs end far faster than the window's timer ticks: after training the
// chart still has one point per epoch, at that epoch, with the error rates
// the monitor recorded as it ended (the learning one, and the held-out
// part's for the perceptron with a ratio); a longer run keeps the last 30.
TEST_F(PerceptronOnData, TheErrorChartHasOnePointPerEpochWhateverTheTimer) {
  Dataset d("intervals/iris.arff");
  struct Case {
    const char* Dialog;
    int32_t Epochs;
  };
  for (const Case c : {Case{"TFrmDlgSimpleMLP", 20}, Case{"TFrmDlgMLP_TERC", 12}, Case{"TFrmDlgSimpleMLP", 40}}) {
    SCOPED_TRACE(std::string(c.Dialog) + " " + std::to_string(c.Epochs));
    ChooseMethod(c.Dialog, {{"Max Iter", std::to_string(c.Epochs)}, {"Max Error", "0"}, {"Learning rate", "0.125"}, {"Layers", "0"}});
    Port.Results.clear();
    auto analysis = BuildAnalysisObject(d.Grid, true);
    ASSERT_NE(analysis, nullptr);
    platform::RandomSeed(3);
    analysis->Learn(d.All(), &d.Grid);
    ASSERT_EQ(Port.Results.size(), 1u);
    auto window = std::dynamic_pointer_cast<TFrmSimpleMLP>(Port.Results[0]);
    ASSERT_NE(window, nullptr);
    const auto* mlp = dynamic_cast<const TFastSimpleMLP*>(analysis->GetMember(0));
    ASSERT_NE(mlp, nullptr);
    EXPECT_EQ(mlp->Iterations.Value, c.Epochs);
    const bool withTest = dynamic_cast<const TMLP_TERC*>(mlp) != nullptr;

    window->TimerTimer();
    window->TimerTimer();
    ASSERT_EQ(window->Series.size(), withTest ? 2u : 1u);
    const int32_t shown = std::min(c.Epochs, ErrorChartPoints);
    const std::vector<TEpochErrors>& history = mlp->EpochHistory();
    ASSERT_EQ(int32_t(history.size()), shown);
    EXPECT_EQ(history.back().Learning, mlp->ErrorRate.Value);
    if (withTest) {
      EXPECT_EQ(history.back().Test, static_cast<const TMLP_TERC*>(mlp)->TestErrorRate.Value);
    }
    for (const TFrmSimpleMLP::TSeries& series : window->Series) {
      ASSERT_EQ(int32_t(series.Points.size()), shown);
      for (int32_t i = 0; i < shown; ++i) {
        EXPECT_EQ(series.Points[size_t(i)].X, c.Epochs - shown + 1 + i);
        EXPECT_EQ(history[size_t(i)].Epoch, c.Epochs - shown + 1 + i);
      }
    }
    for (int32_t i = 0; i < shown; ++i) {
      EXPECT_EQ(window->Series[0].Points[size_t(i)].Y, history[size_t(i)].Learning);
      if (withTest) {
        EXPECT_EQ(window->Series[1].Points[size_t(i)].Y, history[size_t(i)].Test);
      }
    }
    // Over a whole run the rates move from epoch to epoch: the points are not
    // one value repeated.
    if (c.Epochs > ErrorChartPoints) continue;
    double lowest = 1, highest = 0;
    for (const TEpochErrors& e : history) {
      lowest = std::min(lowest, e.Learning);
      highest = std::max(highest, e.Learning);
    }
    EXPECT_LT(lowest, highest);
  }
}
