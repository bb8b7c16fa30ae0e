// Tree learners on the synthetic learning set (SyntheticLearningSet.h):
// each iteration learns one tree from scratch with the settings of the
// method's dialog, as "&Learning..." does.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/benchmarks/SyntheticLearningSet.h"
#include "core/data/counting/UListeIndividus.h"
#include "core/data/model/UListeVariable.h"
#include "core/methods/trees/UCalcArbreDecision.h"
#include "core/methods/trees/UCalcC45.h"
#include "core/methods/trees/UCalcChAID.h"
#include "core/methods/trees/UCalcGID3Assistant86.h"
#include "core/methods/trees/UFrmDlgDecisionTree.h"
#include "core/workbench/UCalcParameters.h"
#include "platform/IniFile.h"
#include "platform/Random.h"
#include "platform/ScriptedPort.h"

namespace {

using namespace varnel;

// Learner is the tree to time and Dialog the one whose settings it takes, so the two must belong
// to the same method. The data are taken by reference and shared between benchmarks, not rebuilt
// for each.
template <class Learner, class Dialog>
void LearnTree(benchmark::State& state, bench::TSyntheticLearningSet& data = bench::SharedLearningSet()) {
  platform::ScopedScriptedPort port;
  TAlgoParameter parameters("bench.ini");
  // Done once before the loop, so that neither preparing the data nor choosing the method is
  // timed.
  const TLearningArgs args = bench::ChooseMethod<Dialog>(data, parameters);
  // Declared outside the loop because each tree is destroyed at the end of its iteration; the
  // counts of the last one remain for the counters.
  int32_t nodes = 0, leaves = 0;
  for (auto _ : state) {
    // A new tree each time, so nothing learnt carries over. Its construction and destruction fall
    // within the measured time.
    auto tree = NewLearning<Learner>(args);
    tree->Learning(data.Examples, nullptr);
    nodes = tree->Nodes->Count();
    leaves = tree->Nodes->Leaves.Count();
  }
  // Plain values, not rates: they show the size of the tree behind the time, and a change in them
  // means that the timings no longer compare like with like.
  state.counters["nodes"] = nodes;
  state.counters["leaves"] = leaves;
}

void BM_LearnID3(benchmark::State& state) { LearnTree<TArbreDecisionID3, TFrmDlgID3>(state); }
void BM_LearnChAID(benchmark::State& state) { LearnTree<TArbreDecisionChAID, TFrmDlgChAID>(state); }
void BM_LearnImprovedChAID(benchmark::State& state) {
  LearnTree<TArbreDecisionImprovedChAID, TFrmDlgImprovedChAID>(state);
}

void BM_LearnGID3(benchmark::State& state) { LearnTree<TArbreDecisionGID3, TFrmDlgGID3>(state); }
void BM_LearnAssistant86(benchmark::State& state) {
  LearnTree<TArbreDecisionAssistant86, TFrmDlgAssistant86>(state);
}

// C4.5 grown and pruned on the wide set (32 attributes).
void BM_LearnC45Wide(benchmark::State& state) {
  // The explicit second argument replaces the default shared set.
  LearnTree<TArbreDecisionC45, TFrmDlgC45>(state, bench::WideLearningSet());
}

// One iteration is fixed for each learner, which keeps the library from repeating a long learning
// to fill its minimum time. The time reported is thus a single sample.
BENCHMARK(BM_LearnID3)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_LearnChAID)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_LearnImprovedChAID)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_LearnGID3)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_LearnAssistant86)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_LearnC45Wide)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
