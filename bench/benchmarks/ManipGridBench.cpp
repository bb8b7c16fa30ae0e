// The editing commands of the data grid on 1,000,000 examples x 20
// attributes: inserting examples near the top and deleting them again (every
// column and label below moves in one block), moving a block of examples, and
// copying 100,000 x 5 cells to the clipboard.
#include <benchmark/benchmark.h>

#include <memory>

#include "core/data/grid/ManipGrid.h"
#include "platform/ScriptedPort.h"

namespace {

constexpr int32_t kExamples = 1'000'000;
constexpr int32_t kAttributes = 20;

std::unique_ptr<varnel::TManipGrid> BigGrid() {
  varnel::InitDataModule();
  auto grid = std::make_unique<varnel::TManipGrid>();
  grid->New(kExamples, kAttributes);
  varnel::TListeVariable& d = grid->GetDataset();
  for (int32_t j = 0; j < kAttributes; ++j) {
    float* v = d.GetVariable(j)->Values();
    for (int32_t i = 1; i <= kExamples; ++i) v[i] = static_cast<float>(i % 1000) / 8 + j;
  }
  return grid;
}

void BM_InsertAndDeleteExamples(benchmark::State& state) {
  varnel::platform::ScopedScriptedPort port;
  auto grid = BigGrid();
  for (auto _ : state) {
    grid->InsertExamples(2, 10, false);
    grid->DeleteExampleRange(2, 11);
  }
  state.SetItemsProcessed(state.iterations() * 2 * int64_t{kExamples} * (kAttributes + 1));
}
BENCHMARK(BM_InsertAndDeleteExamples)->Unit(benchmark::kMillisecond);

void BM_MoveExamples(benchmark::State& state) {
  varnel::platform::ScopedScriptedPort port;
  auto grid = BigGrid();
  for (auto _ : state) grid->MoveExampleRange(1, 1000, kExamples, true);
  state.SetItemsProcessed(state.iterations() * int64_t{kExamples} * (kAttributes + 1));
}
BENCHMARK(BM_MoveExamples)->Unit(benchmark::kMillisecond);

void BM_CopySelection(benchmark::State& state) {
  varnel::platform::ScopedScriptedPort port;
  auto grid = BigGrid();
  grid->SetSelection({1, 1, 5, 100'000});
  for (auto _ : state) grid->CopySelection();
  state.SetItemsProcessed(state.iterations() * 500'000);
}
BENCHMARK(BM_CopySelection)->Unit(benchmark::kMillisecond);

}  // namespace
