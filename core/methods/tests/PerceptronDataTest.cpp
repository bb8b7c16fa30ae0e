// The perceptrons on iris and diabetes (the copies under testdata/), learned
// and tested through the analysis object: 10-fold cross-validation errors in
// the range of a reference multilayer perceptron trained by plain stochastic
// gradient with the same layers and epochs (testdata/perceptron), and the
// workbench's cross-validation building them without a window.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <optional>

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
