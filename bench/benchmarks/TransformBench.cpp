// The recoding commands over a column of ten million examples (1 % missing
// values): standardising in place, and discretizing by equal-frequency and
// by supervised cut points into a new column.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>

#include "core/data/grid/TransformGrid.h"
#include "platform/ScriptedPort.h"

namespace {

constexpr int32_t kExamples = 10'000'000;

// A grid holding x (normal) and a two-class attribute that x predicts.
std::unique_ptr<varnel::TTransformGrid> BigGrid() {
  varnel::InitDataModule();
  auto dataset = std::make_unique<varnel::TListeVariable>();
  dataset->Labels = dataset->LabelClass->Create(kExamples);
  dataset->ExampleCount = kExamples;
  auto* x = dataset->AddVariable(dataset->NewColumn("x", kExamples, 0));
  auto* y = dataset->AddVariable(dataset->NewColumn("y", kExamples, 1));
  y->Categories->AddCategory(1, "lo");
  y->Categories->AddCategory(2, "hi");
  std::mt19937 gen(42);
  std::normal_distribution<float> normal(10.0f, 3.0f);
  std::uniform_int_distribution<int> percent(0, 99);
  for (int32_t i = 1; i <= kExamples; ++i) {
    float v = normal(gen);
    x->SetValue(i, percent(gen) == 0 ? varnel::MissingValue : v);
    y->SetValue(i, v + normal(gen) / 3 > 10.0f ? 2.0f : 1.0f);
  }
  auto grid = std::make_unique<varnel::TTransformGrid>();
  grid->ReplaceDataset(std::move(dataset));
  return grid;
}

void BM_Standardise(benchmark::State& state) {
  varnel::platform::ScopedScriptedPort port;
  auto grid = BigGrid();
  varnel::TDataVar& x = *grid->GetDataset().GetVariable(0);
  for (auto _ : state) grid->Normalize(x, x, true);
  state.SetItemsProcessed(state.iterations() * kExamples);
}
BENCHMARK(BM_Standardise)->Unit(benchmark::kMillisecond);

void BM_Discretize(benchmark::State& state) {
  varnel::platform::ScopedScriptedPort port;
  auto grid = BigGrid();
  varnel::TDataVar& x = *grid->GetDataset().GetVariable(0);
  varnel::TDataVar& destination = grid->AppendColumn("T_x", 0);
  const int method = static_cast<int>(state.range(0));
  for (auto _ : state) grid->DiscretizeAttribute(x, destination, method == 3 ? "y" : "10", method);
  state.SetItemsProcessed(state.iterations() * kExamples);
}
// 2: equal frequency, 10 intervals; 3: supervised by y.
BENCHMARK(BM_Discretize)->ArgName("method")->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

}  // namespace
