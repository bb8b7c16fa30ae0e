// The perceptrons on small hand-made sets: the training step worked out by
// hand, the stopping rules, the examples without a class or with a missing
// input, the seeded network, XOR and a separable set, the held-out part of
// the perceptron with a learning/test ratio, the dialogs' refusals and the
// model window without widgets.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/data/counting/UVecteur.h"
#include "core/data/files/UNumberFormat.h"
#include "core/methods/UAllMethods.h"
#include "core/methods/perceptron/UCalcFastSimpleMLP.h"
#include "core/methods/perceptron/UCalcMLP_TERC.h"
#include "core/methods/perceptron/UCalcSingleLayerPerceptron.h"
#include "core/methods/perceptron/UFrmDlgSimpleMLP.h"
#include "core/methods/perceptron/UFrmSimpleMLP.h"
#include "core/methods/tests/TreeFixtures.h"
#include "core/workbench/UCalcParameters.h"
#include "platform/AnalysisRun.h"
#include "platform/Random.h"
#include "platform/ScriptedPort.h"

using namespace varnel;
using namespace varnel::treetest;

namespace {

std::vector<double> AllWeights(const TFastSimpleMLP& mlp) {
  std::vector<double> w;
  for (int32_t b = 2; b <= mlp.LayerCount(); ++b)
    for (int32_t v = 1; v <= mlp.LayerSize(b); ++v)
      for (int32_t j = 0; j <= mlp.LayerSize(b - 1); ++j) w.push_back(mlp.Weight(b, v, j));
  return w;
}

// The share of the examples that the learner misclassifies.
double Resubstitution(TFastSimpleMLP& mlp, TreeCase& c) {
  int errors = 0;
  TVecteur distribution;
  for (int32_t e = 1; e <= c.Count(); ++e) {
    TModalite* prediction = nullptr;
    double confidence = 0;
    mlp.Classify(c.Attributes, e, prediction, distribution, confidence);
    if (!prediction || float(prediction->Code) != c.Class->GetValue(e)) ++errors;
  }
  return double(errors) / c.Count();
}

// XOR: the four corners, `repeats` times over.
std::unique_ptr<TreeCase> XorCase(int repeats) {
  std::string pattern;
  std::vector<float> a, b;
  for (int r = 0; r < repeats; ++r) {
    pattern += "nyyn";
    for (float x : {0.f, 0.f, 1.f, 1.f}) a.push_back(x);
    for (float y : {0.f, 1.f, 0.f, 1.f}) b.push_back(y);
  }
  auto c = std::make_unique<TreeCase>(pattern);
  c->Add(Continuous("a", a));
  c->Add(Continuous("b", b));
  return c;
}

// Two clouds apart: "yes" where a + b < 1, "no" where a + b > 1.
std::unique_ptr<TreeCase> SeparableCase() {
  std::string pattern;
  std::vector<float> a, b;
  for (int i = 0; i < 40; ++i) {
    const float x = float(i % 8) / 10, y = float(i / 8) / 10;  // 0..0.7 x 0..0.4
    const bool yes = i % 2 == 0;
    pattern += yes ? 'y' : 'n';
    a.push_back(yes ? x * 0.5f : 1.2f + x);
    b.push_back(yes ? y * 0.5f : 0.4f + y);
  }
  auto c = std::make_unique<TreeCase>(pattern);
  c->Add(Continuous("a", a));
  c->Add(Continuous("b", b));
  return c;
}

class Perceptron : public ::testing::Test {
 protected:
  void SetUp() override { platform::RandomSeed(7); }
  platform::ScopedScriptedPort Port;
};

}  // namespace

TEST_F(Perceptron, ActivationIsTheLogisticFunctionWithAFlatCentre) {
  TreeCase c("yn");
  c.Add(Continuous("x", {0, 1}));
  auto mlp = c.Learner<TFastSimpleMLP>();
  const struct {
    double X, Y;
  } cases[] = {{0, 0.5}, {5e-11, 0.5}, {-5e-11, 0.5}, {2, 1 / (1 + std::exp(-2.0))}, {-3, 1 / (1 + std::exp(3.0))}};
  for (const auto& k : cases) EXPECT_DOUBLE_EQ(mlp->Activation(k.X), k.Y) << k.X;
  EXPECT_DOUBLE_EQ(mlp->ActivationDerivative(0.25), 0.1875);
}

// One input, one hidden unit, two outputs: the step written out, the deltas
// of the hidden layer taken with the output weights just updated.
TEST_F(Perceptron, TheTrainingStepBackPropagatesThroughTheWeightsJustUpdated) {
  TreeCase c("yn");
  c.Add(Continuous("x", {0, 1}));
  c.Set("Layers", "1");
  c.Set("Layer_1", "1");
  c.Set("Learning rate", "0.5");
  auto mlp = c.Learner<TFastSimpleMLP>();
  ASSERT_EQ(mlp->LayerCount(), 3);
  mlp->Weight(2, 1, 0) = 0.1, mlp->Weight(2, 1, 1) = 0.2;
  mlp->Weight(3, 1, 0) = 0.3, mlp->Weight(3, 1, 1) = 0.4;
  mlp->Weight(3, 2, 0) = -0.5, mlp->Weight(3, 2, 1) = 0.6;

  auto s = [](double x) { return 1 / (1 + std::exp(-x)); };
  const double x = 2, lr = 0.5;
  const double h = s(0.1 + 0.2 * x), o1 = s(0.3 + 0.4 * h), o2 = s(-0.5 + 0.6 * h);
  const double d1 = (1 - o1) * o1 * (1 - o1), d2 = (0 - o2) * o2 * (1 - o2);
  const double w11 = 0.4 + lr * d1 * h, w21 = 0.6 + lr * d2 * h;
  const double dh = (d1 * w11 + d2 * w21) * h * (1 - h);

  const double error = mlp->TrainExample(&x, 1);
  EXPECT_DOUBLE_EQ(error, 0.5 * ((1 - o1) * (1 - o1) + o2 * o2));
  EXPECT_DOUBLE_EQ(mlp->Weight(3, 1, 0), 0.3 + lr * d1);
  EXPECT_DOUBLE_EQ(mlp->Weight(3, 1, 1), w11);
  EXPECT_DOUBLE_EQ(mlp->Weight(3, 2, 1), w21);
  EXPECT_DOUBLE_EQ(mlp->UnitDelta(2, 1), dh);
  EXPECT_DOUBLE_EQ(mlp->Weight(2, 1, 0), 0.1 + lr * dh);
  EXPECT_DOUBLE_EQ(mlp->Weight(2, 1, 1), 0.2 + lr * dh * x);
}

TEST_F(Perceptron, TheLayoutFollowsTheSectionAndTheLearnerDefaults) {
  TreeCase c("yn");
  c.Add(Continuous("x", {0, 1}));
  c.Add(Continuous("z", {0, 1}));
  {
    auto mlp = c.Learner<TFastSimpleMLP>();  // an empty section: the learner's defaults
    EXPECT_EQ(mlp->MaxIter, 200);
    EXPECT_DOUBLE_EQ(mlp->MaxError, 0.05);
    EXPECT_DOUBLE_EQ(mlp->LearningRate, 0.15);
    EXPECT_EQ(std::vector<int32_t>(mlp->LayerSizes.begin(), mlp->LayerSizes.end()), (std::vector<int32_t>{2, 1, 2}));
    EXPECT_EQ(AllWeights(*mlp), std::vector<double>(3 + 2 * 2, 0.0));
  }
  c.Set("Layers", "2");
  c.Set("Layer_1", "4");
  c.Set("Layer_2", "3");
  auto two = c.Learner<TFastSimpleMLP>();
  EXPECT_EQ(std::vector<int32_t>(two->LayerSizes.begin(), two->LayerSizes.end()), (std::vector<int32_t>{2, 4, 3, 2}));
  EXPECT_EQ(AllWeights(*two).size(), size_t(4 * 3 + 3 * 5 + 2 * 4));
  // No hidden layer: the inputs feed the outputs.
  c.Set("Layers", "0");
  auto none = c.Learner<TFastSimpleMLP>();
  EXPECT_EQ(std::vector<int32_t>(none->LayerSizes.begin(), none->LayerSizes.end()), (std::vector<int32_t>{2, 2}));
}

TEST_F(Perceptron, AMaxErrorOrLearningRateThatIsNoNumberFailsTheConstruction) {
  for (const char* key : {"Max Error", "Learning rate"}) {
    TreeCase c("yn");
    c.Add(Continuous("x", {0, 1}));
    c.Set(key, "0,5x");
    try {
      c.Learner<TFastSimpleMLP>();
      ADD_FAILURE() << key;
    } catch (const ELearningError& e) {
      EXPECT_STREQ(e.what(), "'0,5x' is not a valid floating point value");
    }
  }
}

// "Max Iter" counts the epochs run: one window pump after each.
TEST_F(Perceptron, MaxIterIsTheNumberOfEpochsRun) {
  for (int maxIter : {0, 1, 3}) {
    auto c = XorCase(1);
    c->Set("Max Iter", std::to_string(maxIter));
    c->Set("Max Error", "0");
    auto mlp = c->Learner<TFastSimpleMLP>();
    platform::RandomSeed(3);
    const int pumps = Port.MessagePumps;
    mlp->Learning(c->All(), nullptr);
    EXPECT_EQ(mlp->Iterations.Value, maxIter);
    EXPECT_EQ(Port.MessagePumps - pumps, maxIter);
    EXPECT_EQ(mlp->StopFlag.Value, -1.0);
    EXPECT_EQ(mlp->Confusion.GetValue(0, 0), 4);
    if (maxIter == 0) {
      // The initial network is kept: the first draws of the seed.
      platform::RandomSeed(3);
      for (double w : AllWeights(*mlp)) EXPECT_EQ(w, platform::RandomUniform() * 0.001);
    }
  }
}

// The user stopping the analysis that learns (a resampling's fold) ends
// training after the epoch under way.
TEST_F(Perceptron, StoppingTheRunningAnalysisEndsTrainingAfterTheEpoch) {
  auto c = XorCase(1);
  c->Set("Max Iter", "50");
  c->Set("Max Error", "0");
  auto mlp = c->Learner<TFastSimpleMLP>();
  {
    const platform::ScopedAnalysisRun run;
    platform::RequestAnalysisStop();
    mlp->Learning(c->All(), nullptr);
    EXPECT_EQ(mlp->Iterations.Value, 1);
  }
  // The next analysis runs its epochs.
  const platform::ScopedAnalysisRun run;
  mlp->Learning(c->All(), nullptr);
  EXPECT_EQ(mlp->Iterations.Value, 50);
}

TEST_F(Perceptron, AFirstEpochUnderMaxErrorEndsTraining) {
  auto c = XorCase(1);
  c->Set("Max Iter", "50");
  c->Set("Max Error", "1.5");  // every error rate is below
  auto mlp = c->Learned<TFastSimpleMLP>();
  EXPECT_EQ(mlp->Iterations.Value, 1);
}

// The stop button, pressed while training runs (a message the port lets run
// after the window opened), ends training after the next epoch; the network
// reached is kept and classifies.
TEST_F(Perceptron, AStopRequestEndsTrainingAfterTheCurrentEpochKeepingTheNetwork) {
  auto c = SeparableCase();
  c->Set("Max Iter", "1000");
  c->Set("Max Error", "0");
  c->Set("Layers", "0");
  auto mlp = c->Learner<TFastSimpleMLP>(true);
  ASSERT_EQ(Port.Results.size(), 1u);
  auto window = std::dynamic_pointer_cast<TFrmSimpleMLP>(Port.Results[0]);
  ASSERT_NE(window, nullptr);
  Port.PostToGuiThread([&] { window->BtnStopClick(); });
  mlp->Learning(c->All(), nullptr);
  EXPECT_EQ(mlp->Iterations.Value, 1);
  EXPECT_EQ(mlp->StopFlag.Value, -1.0);
  for (double w : AllWeights(*mlp)) EXPECT_NE(w, 0.0);
  EXPECT_GT(std::fabs(mlp->Weight(2, 1, 1)), 0.001);  // trained past the initial draws
  EXPECT_LT(Resubstitution(*mlp, *c), 0.5);
}

TEST_F(Perceptron, EqualOutputsPredictTheLowerClassWithUnnormalisedOutputs) {
  TreeCase c("ny");
  c.Add(Continuous("x", {1, 2}));
  auto mlp = c.Learner<TFastSimpleMLP>();  // every weight 0: every output 0.5
  TVecteur distribution;
  TModalite* prediction = nullptr;
  double confidence = 0;
  mlp->Classify(c.Attributes, 1, prediction, distribution, confidence);
  ASSERT_NE(prediction, nullptr);
  EXPECT_EQ(prediction->Label, "yes");
  EXPECT_EQ(distribution.GetValue(0), 1.0f);
  EXPECT_EQ(distribution.GetValue(1), 0.5f);
  EXPECT_EQ(distribution.GetValue(2), 0.5f);
  EXPECT_EQ(confidence, 1.0);
}

// An example without a class is left out; a missing input takes its
// attribute's mean over the learning examples, at learning and at
// classification.
TEST_F(Perceptron, MissingClassesAreLeftOutAndMissingInputsTakeTheLearningMean) {
  auto learn = [](TreeCase& c) {
    c.Set("Max Iter", "20");
    c.Set("Max Error", "0");
    auto mlp = c.Learner<TFastSimpleMLP>();
    platform::RandomSeed(11);
    mlp->Learning(c.All(), nullptr);
    return mlp;
  };
  TreeCase holes("yn-yny");
  holes.Add(Continuous("x", {1, 4, 100, M, 5, 3}));
  TreeCase plain("ynyny");
  // The mean of x over the examples with a class and a value: (1 + 4 + 5 + 3) / 4.
  plain.Add(Continuous("x", {1, 4, 3.25f, 5, 3}));
  auto a = learn(holes);
  auto b = learn(plain);
  EXPECT_EQ(a->InputMeans(), std::vector<double>{3.25});
  EXPECT_EQ(AllWeights(*a), AllWeights(*b));
  EXPECT_EQ(a->Confusion.GetValue(0, 0), 5);

  TVecteur da, db;
  TModalite *pa = nullptr, *pb = nullptr;
  double confidence = 0;
  a->Classify(holes.Attributes, 4, pa, da, confidence);
  b->Classify(plain.Attributes, 3, pb, db, confidence);
  EXPECT_EQ(da.GetValue(1), db.GetValue(1));
  EXPECT_EQ(da.GetValue(2), db.GetValue(2));
}

TEST_F(Perceptron, TheSameSeedGivesTheSameNetwork) {
  auto c = XorCase(2);
  c->Set("Max Iter", "5");
  std::vector<std::vector<double>> runs;
  for (uint64_t seed : {5, 5, 6}) {
    auto mlp = c->Learner<TFastSimpleMLP>();
    platform::RandomSeed(seed);
    mlp->Learning(c->All(), nullptr);
    runs.push_back(AllWeights(*mlp));
  }
  EXPECT_EQ(runs[0], runs[1]);
  EXPECT_NE(runs[0], runs[2]);
}

TEST_F(Perceptron, OneHiddenLayerLearnsXorWhichTheSingleLayerPerceptronCannot) {
  auto c = XorCase(10);
  c->Set("Max Iter", "5000");
  c->Set("Max Error", "0.01");
  c->Set("Learning rate", "1");
  for (const char* units : {"2", "3", "4"}) {
    c->Set("Layer_1", units);
    auto mlp = c->Learner<TFastSimpleMLP>();
    platform::RandomSeed(2);
    mlp->Learning(c->All(), nullptr);
    EXPECT_EQ(mlp->ErrorRate.Value, 0.0) << units << " units, " << mlp->Iterations.Value << " epochs";
    EXPECT_LT(mlp->Iterations.Value, 5000) << units;
    EXPECT_EQ(Resubstitution(*mlp, *c), 0.0) << units;
  }
  auto slp = c->Learned<TSingleLayerPerceptron>();
  EXPECT_EQ(slp->Iterations.Value, 5000);
  EXPECT_GE(slp->ErrorRate.Value, 0.25);
}

TEST_F(Perceptron, TheSingleLayerPerceptronLearnsASeparableSet) {
  auto c = SeparableCase();
  c->Set("Max Iter", "2000");
  c->Set("Max Error", "0.01");
  c->Set("Learning rate", "0.5");
  auto slp = c->Learned<TSingleLayerPerceptron>();
  EXPECT_EQ(slp->ErrorRate.Value, 0.0);
  EXPECT_EQ(Resubstitution(*slp, *c), 0.0);
}

// The single-layer perceptron reads the section without writing to it: the
// user's layers stay for the multilayer perceptron.
TEST_F(Perceptron, TheSingleLayerPerceptronLeavesTheUsersLayersInTheSection) {
  TreeCase c("yn");
  c.Add(Continuous("x", {0, 1}));
  c.Set("Layers", "3");
  auto slp = c.Learner<TSingleLayerPerceptron>();
  EXPECT_EQ(slp->LayerCount(), 2);
  EXPECT_EQ(slp->Layers, 0);
  EXPECT_EQ(c.Store.ReadString("Parameters", "Layers", ""), "3");
  EXPECT_EQ(c.Learner<TFastSimpleMLP>()->LayerCount(), 5);
}

TEST_F(Perceptron, TheRatioSplitsTheLearningExamples) {
  TreeCase c("yynnyynny");
  c.Add(Continuous("x", {1, 2, 3, 4, 5, 6, 7, 8, 9}));
  c.Set("Max Iter", "2");
  auto terc = c.Learner<TMLP_TERC>();
  EXPECT_EQ(terc->LearningSampleRatio, 50);
  terc->Learning(c.All(), nullptr);
  EXPECT_EQ(terc->LearningPartSize, 4);
  EXPECT_EQ(terc->TestPartSize, 5);
  // The confusion counts are the held-out part's.
  EXPECT_EQ(terc->Confusion.GetValue(0, 0), 5);
}

// The held-out examples carry the opposite class of their neighbours: the
// learning part is learned to 0 error and training stops there, though the
// held-out part is all wrong.
TEST_F(Perceptron, TrainingWithARatioStopsOnTheLearningPartsErrorRate) {
  constexpr int n = 20;
  TListeIndividus all(n);
  all.FillAll();
  std::unique_ptr<TListeIndividus> first, second;
  platform::RandomSeed(21);
  all.SplitRandom(70, first, second);
  std::vector<bool> held(n + 1, false);
  for (int32_t e : *second) held[size_t(e)] = true;

  std::string pattern;
  std::vector<float> x;
  for (int e = 1; e <= n; ++e) {
    const bool yes = (e <= n / 2) != held[size_t(e)];
    pattern += yes ? 'y' : 'n';
    x.push_back(float(e) / n);
  }
  TreeCase c(pattern);
  c.Add(Continuous("x", x));
  c.Set("Learning sample ratio", "70");
  c.Set("Max Iter", "20000");
  c.Set("Max Error", "0.01");
  c.Set("Learning rate", "0.5");
  c.Set("Layers", "0");
  auto terc = c.Learner<TMLP_TERC>(true);
  auto window = std::dynamic_pointer_cast<TFrmMLP_TERC>(Port.Results.at(0));
  ASSERT_NE(window, nullptr);
  platform::RandomSeed(21);
  terc->Learning(c.All(), nullptr);
  EXPECT_EQ(terc->TestPartSize, 6);
  EXPECT_EQ(terc->ErrorRate.Value, 0.0);
  EXPECT_LT(terc->Iterations.Value, 20000);
  EXPECT_GT(terc->TestErrorRate.Value, 0.5);
  EXPECT_EQ(terc->Confusion.GetValue(0, 0), 6);

  // The window's curves: learning error in blue, test error in green.
  window->TimerTimer();
  ASSERT_EQ(window->Series.size(), 2u);
  EXPECT_EQ(window->Series[0].Color, ColorBlue);
  EXPECT_EQ(window->Series[1].Color, ColorGreen);
  EXPECT_EQ(window->Series[0].Points.back().Y, 0.0);
  EXPECT_EQ(window->Series[1].Points.back().Y, terc->TestErrorRate.Value);
  EXPECT_EQ(window->PnlError, "E.Rate: 0.000");
}

// ---------------------------------------------------------------- dialogs

TEST_F(Perceptron, TheDialogsRefuseAMaxErrorOrLearningRateThatIsNoNumber) {
  InitCalcParameters();
  RegisterAllMethods();
  for (const char* dialogClass : {"TFrmDlgSimpleMLP", "TFrmDlgSingleLayerPerceptron", "TFrmDlgMLP_TERC"}) {
    for (int field : {0, 1}) {
      SCOPED_TRACE(dialogClass);
      AlgoParameters().Store.EraseSection(SectionParameters);
      AlgoParameters().Store.WriteString(SectionParameters, KeyMethodClassName, "TNaiveBayes");
      Port.Messages.clear();
      auto dialog = ParameterDialogClasses().Create(dialogClass, SectionParameters);
      ASSERT_NE(dialog, nullptr);
      auto& perceptron = dynamic_cast<TFrmDlgPerceptron&>(*dialog);
      dialog->Parameters = &AlgoParameters();
      (field == 0 ? perceptron.MaxError : perceptron.LearningRate) = "abc";
      EXPECT_EQ(perceptron.CheckNumbers(), "'abc' is not a valid floating point value");
      dialog->Confirm();
      EXPECT_EQ(Port.MessageTexts(), std::vector<std::string>{"'abc' is not a valid floating point value"});
      EXPECT_EQ(AlgoParameters().Store.ReadString(SectionParameters, KeyMethodClassName, ""), "TNaiveBayes");
      (field == 0 ? perceptron.MaxError : perceptron.LearningRate) = "0.25";
      EXPECT_EQ(perceptron.CheckNumbers(), "");
    }
  }
  FinalizeCalcParameters();
}

TEST_F(Perceptron, TheLayerGridWritesOneSizePerHiddenLayer) {
  InitCalcParameters();
  TFrmDlgMLP_TERC dialog(SectionParameters);
  dialog.Parameters = &AlgoParameters();
  EXPECT_EQ(dialog.NodesPerLayer, std::vector<std::string>{"10"});
  dialog.SetLayers(3);
  EXPECT_TRUE(dialog.NodesVisible());
  dialog.NodesPerLayer[1] = "x";
  dialog.NodesPerLayer[2] = "7";
  dialog.Ratio = 70;
  dialog.Confirm();
  EXPECT_EQ(AlgoParameters().Store.ReadSectionValues(SectionParameters),
            (std::vector<std::string>{"MethodName=Multi-Layer Perceptron (Test Error rate control)",
                                      "MethodClassName=TMLP_TERC", "Hdl=23", "Max Iter=5000", "Max Error=0.05",
                                      "Layers=3", "Learning rate=0.5", "Learning sample ratio=70", "Layer_1=10",
                                      "Layer_2=1", "Layer_3=7"}));
  EXPECT_EQ(AlgoParameters().KindMode, 2);
  EXPECT_EQ(AlgoParameters().PriorsUsable, 0);
  dialog.SetLayers(0);
  EXPECT_FALSE(dialog.NodesVisible());
  EXPECT_TRUE(dialog.NodesPerLayer.empty());
  FinalizeCalcParameters();
}

// ---------------------------------------------------------------- the window

TEST_F(Perceptron, TheWindowFollowsTheMonitorAndKeepsThirtyPoints) {
  auto c = XorCase(1);
  c->Set("Max Iter", "3");
  c->Set("Max Error", "0");
  auto mlp = c->Learner<TFastSimpleMLP>(true);
  auto window = std::dynamic_pointer_cast<TFrmSimpleMLP>(Port.Results.at(0));
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->Caption(), "Multilayer perceptron");
  EXPECT_EQ(window->SvGridCoef->GetCell(1, 0), "Coef.");
  mlp->Learning(c->All(), nullptr);
  EXPECT_TRUE(window->TimerEnabled);
  EXPECT_TRUE(window->LedOn);
  ASSERT_EQ(window->Series.size(), 1u);
  EXPECT_EQ(window->Series[0].Color, ColorRed);
  // No point before the first epoch: the timer has not ticked yet.
  EXPECT_TRUE(window->Series[0].Points.empty());
  EXPECT_EQ(window->SvGridMC->GetCell(0, 1), "yes");
  EXPECT_EQ(window->SvGridMC->GetCell(2, 0), "no");

  window->TimerTimer();
  EXPECT_EQ(window->CounterValue, "3");
  EXPECT_EQ(window->PnlError, "E.Rate: " + FormatFloatFixed(mlp->ErrorRate.Value, 3));
  float counted = 0;
  for (int32_t r = 1; r <= 2; ++r)
    for (int32_t col = 1; col <= 2; ++col) {
      EXPECT_EQ(window->SvGridMC->GetCellValue(col, r), mlp->Confusion.GetValue(r, col));
      counted += window->SvGridMC->GetCellValue(col, r);
    }
  EXPECT_EQ(counted, 4);
  // Training has ended: the first tick stopped the timer and the LED.
  EXPECT_FALSE(window->TimerEnabled);
  EXPECT_FALSE(window->LedOn);
  // The curve's x is the epoch, whatever the number of ticks: one point per
  // epoch ended, the last at the last epoch, none more while no epoch ends.
  ASSERT_EQ(window->Series[0].Points.size(), 3u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(window->Series[0].Points[size_t(i)].X, i + 1);
  EXPECT_EQ(window->Series[0].Points.back().Y, mlp->ErrorRate.Value);
  for (int i = 0; i < 3; ++i) window->TimerTimer();
  EXPECT_EQ(window->Series[0].Points.size(), 3u);
  // A longer run, the timer ticking once in a while: the last 30 epochs.
  mlp->MaxIter = 85;
  mlp->Learning(c->All(), nullptr);
  EXPECT_TRUE(window->Series[0].Points.empty());
  window->TimerTimer();
  ASSERT_EQ(window->Series[0].Points.size(), 30u);
  EXPECT_EQ(window->Series[0].Points.front().X, 56);
  EXPECT_EQ(window->Series[0].Points.back().X, 85);
}

TEST_F(Perceptron, TheWindowDrawsTheNetworkAndListsTheWeightsOfAUnit) {
  TreeCase c("yny");
  c.Add(Continuous("x", {0, 1, 2}));
  c.Add(Continuous("z", {0, 1, 2}));
  c.Set("Layers", "1");
  c.Set("Layer_1", "3");
  auto mlp = c.Learner<TFastSimpleMLP>(true);
  auto window = std::dynamic_pointer_cast<TFrmSimpleMLP>(Port.Results.at(0));
  mlp->Learning(c.All(), nullptr);
  EXPECT_EQ(window->DrawColCount(), 12);
  EXPECT_EQ(window->DrawRowCount(), 6);
  // Unit v of layer i with n units: column 4 (i - 1), row M + 2v - n - 1.
  const struct {
    int32_t Layer, Unit, Col, Row;
  } cells[] = {{1, 1, 0, 2}, {1, 2, 0, 4}, {2, 1, 4, 1}, {2, 3, 4, 5}, {3, 2, 8, 4}};
  for (const auto& k : cells) {
    int32_t col = -1, row = -1;
    window->UnitCell(k.Layer, k.Unit, col, row);
    EXPECT_EQ(col, k.Col);
    EXPECT_EQ(row, k.Row);
    const auto unit = window->UnitAt(k.Col, k.Row);
    EXPECT_EQ(unit.Layer, k.Layer);
    EXPECT_EQ(unit.Unit, k.Unit);
  }
  EXPECT_FALSE(window->DrawGridNNSelectCell(4, 2));  // between two units
  EXPECT_FALSE(window->DrawGridNNSelectCell(1, 1));
  ASSERT_TRUE(window->DrawGridNNSelectCell(8, 4));  // output unit 2: three hidden units and the bias
  EXPECT_TRUE(window->CoefVisible);
  EXPECT_EQ(window->SvGridCoef->Lignes(), 4);
  EXPECT_EQ(window->SvGridCoef->GetCell(0, 3), "3");
  EXPECT_EQ(window->SvGridCoef->GetCellValue(1, 3), float(mlp->Weight(3, 2, 3)));
  EXPECT_EQ(window->SvGridCoef->GetCell(0, 4), "");
  EXPECT_EQ(window->SvGridCoef->GetCellValue(1, 4), float(mlp->Weight(3, 2, 0)));
  ASSERT_TRUE(window->DrawGridNNSelectCell(0, 2));
  EXPECT_FALSE(window->CoefVisible);

  window->SpeedButton1Click();
  EXPECT_EQ(window->DefaultColWidth, 80);
  EXPECT_EQ(window->DefaultRowHeight, 30);
  window->SpeedButton2Click();
  EXPECT_EQ(window->DefaultColWidth, 64);
  EXPECT_EQ(window->DefaultRowHeight, 24);
}
