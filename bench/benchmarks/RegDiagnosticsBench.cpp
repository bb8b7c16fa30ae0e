// The influence measures and DFBETAS of a regression on 100,000 examples and
// 10 exogenous variables (plus the constant): the leverages read from
// x(i)' (X'X)^-1 x(i) and DFBETA by the leave-one-out update, in O(n p^2)
// time and O(n p) memory (the n x n hat matrix would take 160 GB); then the
// same through the two windows' tables (labels, 32-bit cells, cut-offs).
#include <benchmark/benchmark.h>

#include "apps/regression/DfBetas.h"
#include "apps/regression/DonneesInfluentes.h"
#include "apps/regression/UCalcDiagnostics.h"
#include "bench/benchmarks/RegressionDataset.h"

namespace {

using namespace varnel;

constexpr int Examples = 100'000;
constexpr int Exogenous = 10;

struct TDiagnosticsData {
  bench::TRegressionDataset Source{Examples, Exogenous};
  TRegressionDescription Description;
  std::unique_ptr<TCurrentRegression> Regression;
  TDiagnosticsData() {
    Description.Endogenous = "y";
    Description.Exogenous = Source.Names;
    Regression = EstimateRegression(Description, Source.Dataset);
  }
};

TDiagnosticsData& Data() {
  static TDiagnosticsData data;
  return data;
}

void BM_InfluenceAndDfBetas(benchmark::State& state) {
  const TCurrentRegression& r = *Data().Regression;
  std::size_t bytes = 0;
  for (auto _ : state) {
    const TInfluenceMeasures m = InfluenceMeasures(r.Data.Y, r.Data.X, r.Fit);
    const TDfBetas d = DfBetas(r.Data.X, r.Fit, m);
    benchmark::DoNotOptimize(d.DfBetas.data());
    bytes = (9 * m.Hat.size() + d.DfBeta.size() + d.DfBetas.size()) * sizeof(Extended);
  }
  state.counters["result_MB"] = double(bytes) / 1e6;
  state.SetItemsProcessed(state.iterations() * Examples);
}
BENCHMARK(BM_InfluenceAndDfBetas)->Unit(benchmark::kMillisecond);

void BM_InfluenceWindows(benchmark::State& state) {
  TDiagnosticsData& d = Data();
  for (auto _ : state) {
    const TFrmAberrants influence(*d.Regression);
    const TFrmDfBetas dfbetas(d.Description, *d.Regression);
    benchmark::DoNotOptimize(influence.Measures->Lignes() + dfbetas.DfBetas->Lignes());
  }
  state.SetItemsProcessed(state.iterations() * Examples);
}
BENCHMARK(BM_InfluenceWindows)->Unit(benchmark::kMillisecond);

}  // namespace
