// Ordinary least squares on 1,000,000 examples and 10 exogenous variables
// (plus the constant): extracting Y and X from the dataset's columns, and the
// estimation itself (X'X and X'Y in one pass, inverse, residual variance).
#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "apps/regression/ManipDATA.h"
#include "apps/regression/MCO.h"

namespace {

using namespace varnel;

constexpr int Examples = 1'000'000;
constexpr int Exogenous = 10;

struct OlsData {
  TListeVariable Dataset;
  std::vector<std::string> Names;

  OlsData() {
    InitDataModule();
    Dataset.Init(Examples, Exogenous + 1);
    std::mt19937 rng(42);
    std::normal_distribution<float> noise(0.0f, 1.0f);
    Dataset.GetVariable(0)->Name = "y";
    for (int j = 1; j <= Exogenous; ++j) {
      Names.push_back("x" + std::to_string(j));
      Dataset.GetVariable(j)->Name = Names.back();
    }
    for (int i = 1; i <= Examples; ++i) {
      float y = 3.0f;
      for (int j = 1; j <= Exogenous; ++j) {
        const float x = noise(rng);
        Dataset.GetVariable(j)->SetValue(i, x);
        y += float(j) * x;
      }
      Dataset.GetVariable(0)->SetValue(i, y + noise(rng));
    }
  }
};

OlsData& Data() {
  static OlsData data;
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
