// Seemingly unrelated regressions over 10 blocks of 100,000 examples and 5
// exogenous variables (plus the constant): the blocks' ordinary fits, the
// residual covariance, X' W X and X' W Y from the blocks' cross products
// (S^-1 kron I, never the 10^6 x 10^6 weight matrix), the joint solution.
// The whole fit must stay under 2 s.
#include <benchmark/benchmark.h>

#include "apps/regression/CalculsSUR.h"
#include "bench/benchmarks/RegressionDataset.h"

namespace {

using namespace varnel;

constexpr int Blocks = 10;
constexpr int BlockSize = 100'000;
constexpr int Exogenous = 5;

bench::TRegressionDataset& Data() {
  static bench::TRegressionDataset data(Blocks * BlockSize, Exogenous);
  return data;
}

void BM_SurJointFit(benchmark::State& state) {
  bench::TRegressionDataset& d = Data();
  for (auto _ : state) {
    TResultCalculSURList r = ComputeSUR(Blocks, d.Dataset, true, d.Names, "y");
    benchmark::DoNotOptimize(r.Blocks.back().RSquared);
  }
  state.SetItemsProcessed(state.iterations() * Blocks * BlockSize);
}
BENCHMARK(BM_SurJointFit)->Unit(benchmark::kMillisecond);

}  // namespace
