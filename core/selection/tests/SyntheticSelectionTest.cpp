// The synthetic set of 20 binary attributes of which 3 determine the class:
// the forward wrapper, ReliefF, MIFS and partial correlation each rank the 3
// informative attributes first.
#include <gtest/gtest.h>

#include "core/methods/UAllMethods.h"
#include "core/selection/UCalcBaseWrapper.h"
#include "core/selection/UCalcMIFS.h"
#include "core/selection/UCalcRelief.h"
#include "core/selection/tests/SelectionFixtures.h"
#include "core/workbench/UCalcComiteLearning.h"
#include "core/workbench/UCalcParameters.h"
#include "platform/Random.h"
#include "platform/ScriptedPort.h"

using namespace varnel;
using namespace varnel::seltest;

namespace {

struct Synthetic : ::testing::Test {
  void SetUp() override {
    set.ReadArffFile(TestData("selection/synthetic20.arff"));
    // A fatal failure in SetUp keeps the test body from running, so a wrongly read file is
    // reported here and not as a bad ranking.
    ASSERT_EQ(set.Candidates().size(), 20u);
    // Fixes the random sequence, so that whatever a test draws is the same on every run.
    platform::RandomSeed(1);
  }
  std::vector<std::string> Names(const TAttributeList& list) {
    std::vector<std::string> names;
    for (const TDataVar* a : list) names.push_back(a->Name);
    return names;
  }
  platform::ScopedScriptedPort port;
  SelectionSet set;
};

}  // namespace

TEST_F(Synthetic, ForwardWrapperAddsTheInformativeAttributesFirst) {
  InitCalcParameters();
  RegisterLearningFramework();
  RegisterAllMethods();
  ChooseMethodByClassName("TNaiveBayes");
  TWrapperEstimation estimation;
  estimation.Method = 0;
  estimation.Options.FoldCount = 5;
  TFSWrapper wrapper(&set.Grid, set.Candidates(), set.Grid.GetClassAttribute(), estimation);
  // The first three steps are the point; the stop keeps them.
  wrapper.OnChange = [&] {
    // With 20 candidates the first four steps estimate 20 + 19 + 18 + 17 = 74 subsets, against 210
    // for a run to the full set, and each estimate is a five-fold cross-validation.
    if (wrapper.Solutions.Count() == 4) wrapper.StopRequested = 1;
  };
  const TListeIndividus all = set.All();
  wrapper.Run(&all, false, false);
  ASSERT_GE(wrapper.Solutions.Count(), 3);
  // Solutions are cumulative, so index 2 holds all three attributes added so far. FirstThree sorts
  // them, which leaves the order of their arrival free.
  EXPECT_EQ(FirstThree(Names(wrapper.Solutions.Get(2).Attributes)), SyntheticInformative);
  EXPECT_LT(wrapper.Solutions.Get(2).Error, 0.05);  // the three write the class
  // Three binary attributes write 8 classes. Knowing one leaves 4 equally open, so a guess errs
  // about 3 times in 4, and 0.75 lies just above the bound.
  EXPECT_GT(wrapper.Solutions.Get(0).Error, 0.7);   // one of them leaves 4 classes open
  FinalizeCalcParameters();
}

TEST_F(Synthetic, ReliefFWeighsTheInformativeAttributesHighest) {
  TReliefF relief(&set.Grid, set.Candidates(), set.Grid.GetClassAttribute(), 400, 0.1);
  const TListeIndividus all = set.All();
  relief.Run(&all, false, false);
  std::vector<std::string> ranking;
  // WeightOrder gives positions in the candidate list, not names, so they are looked up in a list
  // built in the same order.
  for (int32_t j : relief.WeightOrder()) ranking.push_back(set.Candidates()[size_t(j)]->Name);
  EXPECT_EQ(FirstThree(ranking), SyntheticInformative);
  EXPECT_EQ(FirstThree(Names(relief.AboveThreshold())), SyntheticInformative);
}

TEST_F(Synthetic, MifsAndPartialCorrelationPickTheInformativeAttributesFirst) {
  TSelVarMIFS mifs(&set.Grid, set.Candidates(), set.Grid.GetClassAttribute(), 1.0);
  mifs.Run(nullptr, false, false);
  // Current is read as a ranking: its first three entries must be the informative attributes, and
  // what follows them is not checked.
  EXPECT_EQ(FirstThree(Names(mifs.Current)), SyntheticInformative);
  // Both measures must find the same three attributes; the measure is streamed so that a failure
  // tells which one did not.
  for (int32_t measure : {0, 1}) {
    TPartialCorr partial(&set.Grid, set.Candidates(), set.Grid.GetClassAttribute(), measure);
    partial.Run(nullptr, false, false);
    EXPECT_EQ(FirstThree(Names(partial.Current)), SyntheticInformative) << measure;
  }
}
