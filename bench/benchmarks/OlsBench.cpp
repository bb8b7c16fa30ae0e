// Ordinary least squares on 1,000,000 examples and 10 exogenous variables
// (plus the constant): extracting Y and X from the dataset's columns, and the
// estimation itself (X'X and X'Y in one pass, inverse, residual variance).
#include <benchmark/benchmark.h>

#include "apps/regression/ManipDATA.h"
#include "apps/regression/MCO.h"
#include "bench/benchmarks/RegressionDataset.h"

namespace {

using namespace varnel;

constexpr int Examples = 1'000'000;
constexpr int Exogenous = 10;

using OlsData = bench::TRegressionDataset;

OlsData& Data() {
  static OlsData data(Examples, Exogenous);
  return data;
}

void BM_OlsExtract(benchmark::State& state) {
  OlsData& d = Data();
  for (auto _ : state) {
    TRegressionData r = BuildRegressionMatrices(d.Dataset, "y", d.Names, true);
    benchmark::DoNotOptimize(r.X.Row(1));
  }
  state.SetItemsProcessed(state.iterations() * Examples);
}
BENCHMARK(BM_OlsExtract)->Unit(benchmark::kMillisecond);

void BM_OlsEstimate(benchmark::State& state) {
  OlsData& d = Data();
  const TRegressionData r = BuildRegressionMatrices(d.Dataset, "y", d.Names, true);
  for (auto _ : state) {
    TOLSResult ols = ComputeOLS(r.Y, r.X);
    benchmark::DoNotOptimize(ols.ResidualVariance);
  }
  state.SetItemsProcessed(state.iterations() * Examples);
}
BENCHMARK(BM_OlsEstimate)->Unit(benchmark::kMillisecond);

}  // namespace
