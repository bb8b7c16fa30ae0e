// The multithreaded ChAID on the wide synthetic learning set (1,000,000
// examples x 32 attributes, SyntheticLearningSet.h) with 1, 2, 4 and 8
// split-search threads: the whole learning (growth, conclusions, post-pruning)
// as "&Learning..." runs it, and the split search of the root alone. Times are
// wall-clock (the workers' time is not the calling thread's CPU time).
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/benchmarks/SyntheticLearningSet.h"
#include "core/methods/trees/UCalcChAID.h"
#include "core/methods/trees/UFrmDlgDecisionTree.h"
#include "core/workbench/UCalcParameters.h"
#include "platform/IniFile.h"
#include "platform/ScriptedPort.h"
#include "platform/WorkerPool.h"

namespace {

using namespace varnel;

// Sets the split-search thread count for one benchmark, then puts it back.
struct ThreadCountScope {
  explicit ThreadCountScope(int64_t threads) { platform::SetRunThreadCount(int32_t(threads)); }
  ~ThreadCountScope() { platform::SetRunThreadCount(Saved); }
  int32_t Saved = platform::RunThreadCount();
};

void BM_LearnMultithreadChAID(benchmark::State& state) {
  bench::TSyntheticLearningSet& data = bench::WideLearningSet();
  platform::ScopedScriptedPort port;
  TAlgoParameter parameters("bench.ini");
  const TLearningArgs args = bench::ChooseMethod<TFrmDlgMultithreadChAID>(data, parameters);
  const ThreadCountScope threads(state.range(0));
  int32_t nodes = 0, leaves = 0;
  for (auto _ : state) {
    auto tree = NewLearning<TArbreDecisionMultithreadChAID>(args);
    tree->Learning(data.Examples, nullptr);
    nodes = tree->Nodes->Count();
    leaves = tree->Nodes->Leaves.Count();
  }
  state.counters["nodes"] = nodes;
  state.counters["leaves"] = leaves;
  state.counters["processors"] = platform::ProcessorCount();
}

void BM_MultithreadChAIDRootSearch(benchmark::State& state) {
  bench::TSyntheticLearningSet& data = bench::WideLearningSet();
  platform::ScopedScriptedPort port;
  TAlgoParameter parameters("bench.ini");
  const TLearningArgs args = bench::ChooseMethod<TFrmDlgMultithreadChAID>(data, parameters);
  const ThreadCountScope threads(state.range(0));
  int32_t best = -1;
  for (auto _ : state) {
    state.PauseTiming();
    auto tree = NewLearning<TArbreDecisionMultithreadChAID>(args);
    TNode* root = tree->Nodes->CreateRoot(data.Examples);
    state.ResumeTiming();
    best = root->FindBestSplit();
  }
  state.counters["best"] = best;
}

BENCHMARK(BM_LearnMultithreadChAID)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_MultithreadChAIDRootSearch)
    ->Arg(1)->Arg(2)->Arg(4)->Arg(8)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();

}  // namespace
