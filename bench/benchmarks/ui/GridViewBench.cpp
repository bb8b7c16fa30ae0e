// The data grid's view on a dataset of 1,000,000 examples by 50 continuous
// attributes, on Qt's offscreen platform: the view shown on the dataset, its
// first page painted, the current cell moved to the last example and the last
// page painted; and one page of scrolling near the end. The view reads only the
// cells it paints, so both costs must not grow with the number of examples
// beyond the headers' bookkeeping.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPixmap>
#include <QScrollBar>
#include <memory>

#include "bench/benchmarks/MeasurementDataset.h"
#include "core/data/grid/CellsGrid.h"
#include "core/data/model/UListeVariable.h"
#include "core/data/ui/UGridView.h"

namespace {

using namespace varnel;

constexpr int32_t kExamples = 1'000'000;
constexpr int32_t kAttributes = 50;

// A grid holding measurements with two decimals, 1 % missing.
TCellsGrid& BigGrid() {
  static std::unique_ptr<TCellsGrid> grid = [] {
    auto d = bench::MeasurementDataset(kExamples, kAttributes);
    for (int32_t j = 0; j < kAttributes; ++j) d->GetVariable(j)->Decimals = 2;
    auto g = std::make_unique<TCellsGrid>();
    g->ReplaceDataset(std::move(d));
    return g;
  }();
  return *grid;
}

void BM_GridViewShowAndScrollToLastRow(benchmark::State& state) {
  TCellsGrid& grid = BigGrid();
  for (auto _ : state) {
    grid.FocusCell(1, 1);
    auto view = std::make_unique<data::TGridView>(grid);
    view->resize(1200, 800);
    view->show();
    benchmark::DoNotOptimize(view->grab());  // the first page
    grid.FocusCell(1, kExamples);            // as Ctrl+End would: the view scrolls to the last example
    benchmark::DoNotOptimize(view->grab());  // the last page
    if (view->rowAt(view->viewport()->height() - 1) < kExamples - 100) state.SkipWithError("not at the end");
    view.reset();
  }
  state.counters["rows"] = kExamples;
  state.counters["cols"] = kAttributes;
}
BENCHMARK(BM_GridViewShowAndScrollToLastRow)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_GridViewScrollOnePage(benchmark::State& state) {
  TCellsGrid& grid = BigGrid();
  grid.FocusCell(1, 1);
  data::TGridView view(grid);
  view.resize(1200, 800);
  view.show();
  QScrollBar* bar = view.verticalScrollBar();
  const int page = bar->pageStep();
  int position = bar->maximum() - 200 * page;
  for (auto _ : state) {
    position = position + page > bar->maximum() ? bar->maximum() - 200 * page : position + page;
    bar->setValue(position);
    benchmark::DoNotOptimize(view.grab());
  }
}
BENCHMARK(BM_GridViewScrollOnePage)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
