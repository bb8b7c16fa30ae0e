// The attribute filters on 100,000 examples x 20 attributes: PODBUT on 20
// discrete attributes (every separation count a grouping of the examples),
// ReliefF with a sample of 1,000 on 10 continuous and 10 discrete attributes
// (1,000 nearest searches over the sample).
#include <benchmark/benchmark.h>

#include "bench/benchmarks/SyntheticLearningSet.h"
#include "core/selection/UCalcRelief.h"
#include "core/selection/UCalcTentativePODBUT.h"

namespace {

using namespace varnel;

TAttributeList Candidates(const bench::TSyntheticLearningSet& data) {
  TAttributeList list;
  for (int32_t i = 0; i < data.Attributes.Count(); ++i) list.push_back(data.Attributes.GetAs<TDataVar>(i));
  return list;
}

void BM_PodbutDiscrete100k(benchmark::State& state) {
  static bench::TSyntheticLearningSet data(0, 20, 100'000);
  for (auto _ : state) {
    TSelectingVariable podbut(nullptr, Candidates(data), data.Class, 100'000);
    podbut.Run(nullptr, false, false);
    benchmark::DoNotOptimize(podbut.Chosen.data());
    state.counters["chosen"] = double(podbut.Chosen.size());
  }
}
BENCHMARK(BM_PodbutDiscrete100k)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ReliefFSample1000Of100k(benchmark::State& state) {
  static bench::TSyntheticLearningSet data(10, 10, 100'000);
  for (auto _ : state) {
    platform::RandomSeed(7);
    TReliefF relief(nullptr, Candidates(data), data.Class, 1000, 0.1);
    relief.Run(&data.Examples, false, false);
    benchmark::DoNotOptimize(relief.Weights.data());
  }
}
BENCHMARK(BM_ReliefFSample1000Of100k)->Unit(benchmark::kMillisecond);

}  // namespace
