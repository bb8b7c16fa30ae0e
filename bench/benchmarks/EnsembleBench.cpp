// Bagging of 25 C4.5 members on 100,000 examples x 20 attributes
// (SyntheticLearningSet.h) against 25 single learnings of C4.5 on bootstrap
// samples of the same size, through the workbench's analysis object: the
// committee's own work (drawing and sorting the samples, evaluating each
// member on the learning examples) is the difference.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/benchmarks/SyntheticLearningSet.h"
#include "core/methods/UAllMethods.h"
#include "core/workbench/UAnalysisGrid.h"
#include "core/workbench/UCalcComiteLearning.h"
#include "core/workbench/UCalcParameters.h"
#include "core/workbench/ensembles/UCalcNumericalNormalization.h"
#include "platform/Random.h"
#include "platform/ScriptedPort.h"

namespace {

using namespace varnel;

// Both benchmarks share one fixture, built on first use and before either timed loop starts. Each
// selects its strategy by class name, then repeatedly has BuildAnalysisObject make a new object
// from the grid and trains it. The strategy choice is not held by the fixture or the benchmark, so
// each function sets the one it needs before building anything.
constexpr int32_t kExamples = 100'000;
constexpr int32_t kMembers = 25;

struct Fixture {
  Fixture() : Data(10, 10, kExamples), Grid(Data.Columns, "synthetic") {
    InitCalcParameters(TProgramKind::Workbench);
    RegisterLearningFramework();
    RegisterAllMethods();
    ChooseMethodByClassName("TArbreDecisionC45");
    Grid.SetClassAttribute(Data.Class);
    // The same attribute objects are also listed in Data, so this list must not delete them.
    Grid.GetPredictiveAttributes().OwnsItems = false;
    for (int32_t i = 0; i < Data.Attributes.Count(); ++i) Grid.GetPredictiveAttributes().Add(Data.Attributes[i]);
  }
  // Must stay above Grid: members are initialised in declaration order, and Grid's constructor
  // takes Data.Columns.
  bench::TSyntheticLearningSet Data;
  TDatasetAnalysisGrid Grid;
  platform::ScopedScriptedPort Port;
};

Fixture& Shared() {
  static Fixture f;
  return f;
}

void BM_Bagging25C45(benchmark::State& state) {
  Fixture& f = Shared();
  ChooseStrategyByClassName("TBaggingLearning");
  AlgoParameters().Store.WriteInteger(SectionGlobal, KeyNbDemande, kMembers);
  for (auto _ : state) {
    // Reseeding inside the loop starts each iteration from the same random sequence.
    platform::RandomSeed(3);
    std::unique_ptr<TComiteLearning> bagging = BuildAnalysisObject(f.Grid, false);
    bagging->Learn(f.Data.Examples, &f.Grid);
    benchmark::DoNotOptimize(bagging->Count());
  }
  ChooseStrategyByClassName("TSingleLearning");
}
BENCHMARK(BM_Bagging25C45)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_TwentyFiveSingleC45(benchmark::State& state) {
  Fixture& f = Shared();
  ChooseStrategyByClassName("TSingleLearning");
  platform::RandomSeed(3);
  std::vector<TListeIndividus> samples(kMembers);
  // The samples are drawn and sorted before timing starts, so the loop below pays only for
  // building and training the 25 objects.
  for (auto& s : samples) {
    s.SetSize(kExamples);
    f.Data.Examples.FillBootstrap(s);
    s.SortIndices(1, s.Size());
  }
  for (auto _ : state) {
    for (const auto& s : samples) {
      std::unique_ptr<TComiteLearning> single = BuildAnalysisObject(f.Grid, false);
      single->Learn(s, &f.Grid);
      benchmark::DoNotOptimize(single->Count());
    }
  }
}
BENCHMARK(BM_TwentyFiveSingleC45)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
