// Sequential reading of a 10-million-value column through GetValue: paged to
// disk (one cached page of 16384 values) against in memory, and the locked
// paged column read through its buffer.
#include <benchmark/benchmark.h>

#include <memory>

#include "core/data/model/UBufferedDataVar.h"

using namespace varnel;

namespace {

constexpr int32_t kValues = 10'000'000;  // a multiple of 4

template <const TDataVarClass* Class>
TDataVar& Column() {
  static std::unique_ptr<TDataVar> column = [] {
    InitDataModule();
    auto c = Class->Create("bench", nullptr, kValues, 0);
    for (int32_t i = 1; i <= kValues; ++i) c->SetValue(i, float(i % 1000));
    return c;
  }();
  return *column;
}

template <const TDataVarClass* Class>
void BM_ReadColumn(benchmark::State& state) {
  TDataVar& column = Column<Class>();
  for (auto _ : state) {
    // Four sums, so that the chain of additions does not hide the cost of reading.
    double s0 = 0, s1 = 0, s2 = 0, s3 = 0;
    for (int32_t i = 1; i <= kValues; i += 4) {
      s0 += column.GetValue(i);
      s1 += column.GetValue(i + 1);
      s2 += column.GetValue(i + 2);
      s3 += column.GetValue(i + 3);
    }
    benchmark::DoNotOptimize(s0 + s1 + s2 + s3);
  }
  state.SetItemsProcessed(state.iterations() * int64_t(kValues));
}

void BM_ReadPagedColumnLocked(benchmark::State& state) {
  TDataVar& column = Column<&BufferedDataVarClass>();
  for (auto _ : state) {
    column.Lock(ColumnBuffer1());
    const float* values = column.Values();
    double s0 = 0, s1 = 0, s2 = 0, s3 = 0;
    for (int32_t i = 1; i <= kValues; i += 4) {
      s0 += values[i];
      s1 += values[i + 1];
      s2 += values[i + 2];
      s3 += values[i + 3];
    }
    benchmark::DoNotOptimize(s0 + s1 + s2 + s3);
    column.Unlock();
  }
  state.SetItemsProcessed(state.iterations() * int64_t(kValues));
}

}  // namespace

BENCHMARK(BM_ReadColumn<&DataVarClass>)->Name("DataColumns/InMemoryGetValue")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadColumn<&BufferedDataVarClass>)->Name("DataColumns/PagedGetValue")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadPagedColumnLocked)->Name("DataColumns/PagedLockedArray")->Unit(benchmark::kMillisecond);
