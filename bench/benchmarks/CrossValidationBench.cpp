// 10-fold cross-validation of a tree learner on 100,000 examples x 20
// attributes (SyntheticLearningSet.h) against one learning on 90 % of them,
// both through the workbench's analysis object as the resampling commands
// build it, with the settings of the method's dialog. Cross-validation should
// cost close to ten such learnings (plus the tests on the held-out tenth):
// compare the times. A fold learns on its examples in the shuffled order they
// were cut from; the learning on the same 90 % in that order shows what the
// order alone costs.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <exception>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bench/benchmarks/SyntheticLearningSet.h"
#include "core/data/counting/UListeIndividus.h"
#include "core/data/model/UListeVariable.h"
#include "core/methods/trees/UCalcArbreDecision.h"
#include "core/methods/UAllMethods.h"
#include "core/workbench/UAnalysisGrid.h"
#include "core/workbench/UCalcComiteLearning.h"
#include "core/workbench/UCalcCrossValidation.h"
#include "core/workbench/UCalcParameters.h"
#include "core/workbench/UFicheParametreBase.h"
#include "platform/IniFile.h"
#include "platform/Random.h"
#include "platform/ScriptedPort.h"

namespace {

using namespace varnel;

// The learner under measure: any registered learner class whose dialog
// writes this name.
constexpr const char* kLearnerClass = "TArbreDecisionC45";
constexpr int32_t kExamples = 100'000;
constexpr int32_t kFolds = 10;

struct Fixture {
  Fixture() : Data(10, 10, kExamples), Grid(Data.Columns, "synthetic") {
    InitCalcParameters(TProgramKind::Workbench);
    RegisterLearningFramework();
    RegisterAllMethods();
    ChooseMethodByClassName(kLearnerClass);
    Grid.SetClassAttribute(Data.Class);
    Grid.GetPredictiveAttributes().OwnsItems = false;
    for (int32_t i = 0; i < Data.Attributes.Count(); ++i) Grid.GetPredictiveAttributes().Add(Data.Attributes[i]);
    // The first 90 % of a shuffle of the examples: what one fold learns on.
    platform::RandomSeed(1);
    std::vector<std::pair<double, int32_t>> keyed;
    for (int32_t example : Data.Examples) keyed.emplace_back(platform::RandomUniform(), example);
    std::sort(keyed.begin(), keyed.end());
    const int32_t learning = kExamples - kExamples / kFolds;
    std::vector<int32_t> chosen;
    NinetyPercentShuffled.SetSize(learning);
    for (int32_t i = 0; i < learning; ++i) {
      chosen.push_back(keyed[size_t(i)].second);
      NinetyPercentShuffled.Put(i + 1, keyed[size_t(i)].second);
    }
    std::sort(chosen.begin(), chosen.end());
    for (int32_t example : chosen) NinetyPercent.Add(example);
    NinetyPercent.EndAdd();
  }
  bench::TSyntheticLearningSet Data;
  TDatasetAnalysisGrid Grid;
  TListeIndividus NinetyPercent;          // in example order
  TListeIndividus NinetyPercentShuffled;  // the same, in the shuffle's order
};

Fixture& Shared() {
  static platform::ScopedScriptedPort port;
  static Fixture fixture;
  return fixture;
}

// One learning of the examples of the list, timed.
void LearnList(benchmark::State& state, const TListeIndividus& examples) {
  Fixture& f = Shared();
  for (auto _ : state) {
    auto analysis = BuildAnalysisObject(f.Grid, false);
    if (!analysis) {
      state.SkipWithError("the learner cannot be built");
      return;
    }
    analysis->Learn(examples, &f.Grid);
    benchmark::DoNotOptimize(analysis.get());
  }
  state.SetLabel(kLearnerClass);
}

void BM_LearnNinetyPercent(benchmark::State& state) { LearnList(state, Shared().NinetyPercent); }

// The same examples listed in the shuffled order that a fold's learning set
// keeps: the learners read the columns out of order.
void BM_LearnNinetyPercentShuffled(benchmark::State& state) { LearnList(state, Shared().NinetyPercentShuffled); }

void BM_CrossValidation10(benchmark::State& state) {
  Fixture& f = Shared();
  double error = 1;
  for (auto _ : state) {
    TResamplingOptions options;
    options.FoldCount = kFolds;
    TCrossValidation cv(nullptr, options, f.Grid);
    TObjectList records;
    platform::RandomSeed(1);
    try {
      error = cv.Run(f.Data.Examples, f.Grid.GetExampleCount(), f.Grid, records);
    } catch (const std::exception& e) {
      state.SkipWithError(e.what());
      return;
    }
  }
  state.counters["cv_error"] = error;
  state.SetLabel(kLearnerClass);
}

BENCHMARK(BM_LearnNinetyPercent)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_LearnNinetyPercentShuffled)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_CrossValidation10)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
