// The bias-variance decomposition: its identity on any tally, the learners
// that are always wrong or always right, the bounds of its counts and the
// command's refusals.
#include <gtest/gtest.h>

#include <random>

#include "core/data/counting/UListeIndividus.h"
#include "core/data/model/UListeVariable.h"
#include "core/workbench/evaluation/UCalcBVDecomposition.h"
#include "core/workbench/testing/MajorityLearner.h"
#include "core/workbench/tests/DatasetAccess.h"
#include "core/workbench/UAnalysisGrid.h"
#include "core/workbench/UCalcParameters.h"
#include "platform/Random.h"
#include "platform/ScriptedPort.h"

using namespace varnel;

// Without the correction term, noise + bias + variance is the error rate on
// any tally; with it, the bias is lower by the mean of p (1 - p) / (I - 1).
TEST(BVDecomposition, TermsAddUpToTheErrorRateOnAnyTally) {
  std::mt19937 random(11);
  for (int trial = 0; trial < 200; ++trial) {
    const int32_t k = 2 + int32_t(random() % 4), m = 1 + int32_t(random() % 30), runs = 2 + int32_t(random() % 40);
    std::vector<uint32_t> tally(size_t(m) * size_t(k), 0);
    std::vector<int32_t> actual(static_cast<size_t>(m), 0);
    uint64_t errors = 0;
    double correction = 0;
    for (int32_t j = 0; j < m; ++j) {
      actual[size_t(j)] = 1 + int32_t(random() % uint32_t(k));
      for (int32_t r = 0; r < runs; ++r) ++tally[size_t(j) * k + random() % uint32_t(k)];
      errors += uint64_t(runs) - tally[size_t(j) * k + size_t(actual[size_t(j)] - 1)];
      for (int32_t c = 0; c < k; ++c) {
        const double p = double(tally[size_t(j) * k + size_t(c)]) / runs;
        correction += p * (1 - p) / (runs - 1);
      }
    }
    correction /= 2.0 * m;
    TBVDResult plain, corrected;
    TBVDecomposition::Decompose(tally, actual, k, runs, errors, plain, false);
    TBVDecomposition::Decompose(tally, actual, k, runs, errors, corrected, true);
    EXPECT_EQ(plain.Noise, 0.0);
    EXPECT_NEAR(plain.Noise + plain.Bias + plain.Variance, plain.ErrorRate, 1e-12) << trial;
    EXPECT_NEAR(plain.Bias - corrected.Bias, correction, 1e-12) << trial;
    EXPECT_EQ(plain.Variance, corrected.Variance);
  }
}

namespace {

class BVCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    test::StartWithMajorityLearning();
    AlgoParameters().Store.WriteString(SectionGlobal, KeyAggregating, "TSingleLearning");
    platform::RandomSeed(3);
  }
  void TearDown() override { FinalizeCalcParameters(); }

  // n examples of class 2, then m of class `testClass`; the first n learn,
  // the last m are the test examples.
  void Make(int32_t n, int32_t m, float testClass) {
    auto cls = std::make_unique<TDataVar>("class", nullptr, n + m, 1);
    cls->Categories->AddCategory(1, "a");
    cls->Categories->AddCategory(2, "b");
    auto x = std::make_unique<TDataVar>("x", nullptr, n + m, 0);
    for (int32_t i = 1; i <= n + m; ++i) {
      cls->SetValue(i, i <= n ? 2.0f : testClass);
      x->SetValue(i, float(i));
    }
    Data.AddVariable(std::move(x));
    Data.AddVariable(std::move(cls));
    Data.ExampleCount = n + m;
    Grid.SetClassAttribute(Data.FindVariable("class"));
    Grid.SetPredictiveAttributes({"x"});
    Access.Learning.SetSize(n);
    Access.Learning.FillAll();
    Access.Idle.SetSize(m);
    for (int32_t j = 1; j <= m; ++j) Access.Idle.Put(j, n + j);
  }
  static std::function<bool(platform::DialogRequest&)> Answer(int32_t pool, int32_t iterations) {
    return [=](platform::DialogRequest& request) {
      auto& d = dynamic_cast<TfrmDlgBVDecomposition&>(request);
      d.spinTPoolSize = pool;
      d.spinIterations = iterations;
      return true;
    };
  }
  const TBVDResult& Shown(size_t i = 0) {
    auto* window = dynamic_cast<TBVDecomposeResult*>(Port.Results.at(i).get());
    return *window->Results.GetAs<TBVDResult>(0);
  }

  platform::ScopedScriptedPort Port;
  TListeVariable Data;
  TDatasetAnalysisGrid Grid{Data, "bv.fvm"};
  test::TDatasetAccess Access{Grid};
};

}  // namespace

// The majority learner always predicts "b": always wrong on test examples of
// class "a" (bias 1, no variance), always right on examples of class "b".
// The test examples are the last rows: the tally is sized to them.
TEST_F(BVCommand, AlwaysWrongHasBiasOneAndNoVariance) {
  Make(300, 7, 1.0f);
  Port.Dialogs.push_back(Answer(100, 5));
  BiasVarianceCommand(Access);
  ASSERT_EQ(Port.Results.size(), 1u);
  EXPECT_EQ(Port.Results[0]->Caption(), "Bias-Variance Decomposition Result");
  const TBVDResult& wrong = Shown();
  EXPECT_EQ(wrong.TrainingSize, 100);
  EXPECT_EQ(wrong.Iterations, 5);
  EXPECT_DOUBLE_EQ(wrong.ErrorRate, 1.0);
  EXPECT_DOUBLE_EQ(wrong.Bias, 1.0);
  EXPECT_DOUBLE_EQ(wrong.Variance, 0.0);
  EXPECT_DOUBLE_EQ(wrong.Noise, 0.0);
  ASSERT_FALSE(Port.StatusTexts[1].empty());
  EXPECT_EQ(Port.StatusTexts[1].back().rfind("Time : ", 0), 0u);
  EXPECT_EQ(Port.StatusTexts[1].back().substr(Port.StatusTexts[1].back().size() - 4), " ms.");

  auto table = dynamic_cast<TBVDecomposeResult*>(Port.Results[0].get())->Table();
  EXPECT_EQ(table->GetCell(1, 0), "Value");
  EXPECT_EQ(table->GetCell(0, 1), "Size train");
  EXPECT_EQ(table->GetCell(1, 1), "100.0000");
  EXPECT_EQ(table->GetCell(0, 4), "Sigma");
  EXPECT_EQ(table->GetCell(0, 6), "Variance");
  EXPECT_EQ(table->GetCell(1, 5), "1.0000");
}

TEST_F(BVCommand, AlwaysRightHasNoError) {
  Make(300, 7, 2.0f);
  Port.Dialogs.push_back(Answer(10, 2));
  BiasVarianceCommand(Access);
  ASSERT_EQ(Port.Results.size(), 1u);
  const TBVDResult& right = Shown();
  EXPECT_DOUBLE_EQ(right.ErrorRate, 0.0);
  EXPECT_DOUBLE_EQ(right.Bias, 0.0);
  EXPECT_DOUBLE_EQ(right.Variance, 0.0);
}

TEST_F(BVCommand, RefusesWithoutTestExamplesOrWithTooFewLearningExamples) {
  Make(150, 0, 1.0f);
  BiasVarianceCommand(Access);
  EXPECT_EQ(Port.MessageTexts(), std::vector<std::string>{"Idle sample must be initialized"});
  EXPECT_TRUE(Port.DialogClasses.empty());

  Access.Idle.SetSize(1);
  Access.Idle.Put(1, 150);
  Port.Dialogs.push_back(Answer(100, 50));  // 150 < 2 x 100
  BiasVarianceCommand(Access);
  EXPECT_EQ(Port.MessageTexts().back(), "Learning sample size is too small (< 2*Trainpool size)");
  EXPECT_EQ(Port.DialogClasses, std::vector<std::string>{"TfrmDlgBVDecomposition"});
  EXPECT_TRUE(Port.Results.empty());

  // Counts outside the spin boxes' bounds never reach the decomposition.
  Port.Dialogs.push_back(Answer(10, 1));
  BiasVarianceCommand(Access);
  EXPECT_TRUE(Port.Results.empty());
  const TBVDTestSet test{&Access.Idle, Grid.GetClassAttribute(), &Grid.GetPredictiveAttributes(), 150};
  EXPECT_THROW(TBVDecomposition(nullptr, 10, 1, Grid, test), std::invalid_argument);
  EXPECT_THROW(TBVDecomposition(nullptr, 0, 5, Grid, test), std::invalid_argument);
}
