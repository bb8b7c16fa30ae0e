// Naive Bayes on the synthetic learning set (SyntheticLearningSet.h): each
// iteration learns from scratch with the settings of its dialog, as
// "&Learning..." does (premises, supervised intervals of the continuous
// attributes, the tables); a second benchmark classifies every example. On
// the discrete set (20 discrete attributes), the learning beside one counting
// pass over the columns (class x category code of every attribute into a flat
// array), the least that any learner of these tables must do.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/benchmarks/SyntheticLearningSet.h"
#include "core/methods/bayes/UCalcNaiveBayes.h"
#include "core/methods/bayes/UFrmDlgNaiveBayes.h"
#include "core/workbench/UCalcParameters.h"
#include "platform/IniFile.h"
#include "platform/ScriptedPort.h"

namespace {

using namespace varnel;

std::unique_ptr<TNaiveBayes> NewNaiveBayes(bench::TSyntheticLearningSet& data, TAlgoParameter& parameters) {
  return NewLearning<TNaiveBayes>(bench::ChooseMethod<TFrmDlgNaiveBayes>(data, parameters));
}

void LearnNaiveBayes(benchmark::State& state, bench::TSyntheticLearningSet& data) {
  platform::ScopedScriptedPort port;
  TAlgoParameter parameters("bench.ini");
  int32_t premises = 0;
  for (auto _ : state) {
    auto bayes = NewNaiveBayes(data, parameters);
    bayes->Learning(data.Examples, nullptr);
    premises = 0;
    for (int32_t t = 0; t < bayes->Tables.Count(); ++t) premises += bayes->GetTable(t)->Premisses->Count();
  }
  state.counters["premises"] = premises;
}

void BM_LearnNaiveBayes(benchmark::State& state) { LearnNaiveBayes(state, bench::SharedLearningSet()); }
void BM_LearnNaiveBayesDiscrete(benchmark::State& state) { LearnNaiveBayes(state, bench::DiscreteLearningSet()); }

void BM_CountingPassDiscrete(benchmark::State& state) {
  bench::TSyntheticLearningSet& data = bench::DiscreteLearningSet();
  const float* y = data.Class->Values();
  std::vector<uint32_t> counts;
  for (auto _ : state) {
    for (TObject* item : data.Attributes) {
      const float* x = static_cast<TDataVar*>(item)->Values();
      counts.assign(3 * 5, 0);
      for (int32_t e = 1; e <= bench::kSyntheticExamples; ++e) ++counts[size_t(y[e]) * 5 + size_t(x[e])];
      benchmark::DoNotOptimize(counts.data());
    }
  }
}

void BM_ClassifyNaiveBayes(benchmark::State& state) {
  bench::TSyntheticLearningSet& data = bench::SharedLearningSet();
  platform::ScopedScriptedPort port;
  TAlgoParameter parameters("bench.ini");
  auto bayes = NewNaiveBayes(data, parameters);
  bayes->Learning(data.Examples, nullptr);
  TVecteur distribution(2);
  int64_t errors = 0;
  for (auto _ : state) {
    errors = 0;
    for (int32_t e = 1; e <= bench::kSyntheticExamples; ++e) {
      TModalite* prediction = nullptr;
      double confidence = 0;
      bayes->Classify(data.Attributes, e, prediction, distribution, confidence);
      if (!prediction || prediction->Code != int32_t(data.Class->GetValue(e))) ++errors;
    }
  }
  state.counters["error"] = double(errors) / bench::kSyntheticExamples;
}

BENCHMARK(BM_LearnNaiveBayes)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_LearnNaiveBayesDiscrete)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CountingPassDiscrete)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ClassifyNaiveBayes)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
