// DescribeColumn over a column of ten million examples (1 % missing values),
// with and without the median, over all examples and over an example list.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>

#include "core/data/counting/UListeIndividus.h"
#include "core/data/model/UListeVariable.h"
#include "core/data/stats/UCalcDescriptive.h"

namespace {

// Each benchmark describes the same seeded column, built once before any timed loop. The first
// passes a null list and switches the median on or off; the second passes a list of all the
// examples without the median, so its time compares with the first at median 0.
constexpr int32_t kExamples = 10'000'000;

const varnel::TDataVar& BigColumn() {
  static const std::unique_ptr<varnel::TDataVar> column = [] {
    auto c = std::make_unique<varnel::TDataVar>("x", nullptr, kExamples, 0);
    std::mt19937 gen(42);
    std::normal_distribution<float> normal(10.0f, 3.0f);
    std::uniform_int_distribution<int> percent(0, 99);
    // Values are numbered from 1. One draw in 100 (percent 0 of 0 to 99) marks a missing value,
    // and no normal value is drawn for it.
    for (int32_t i = 1; i <= kExamples; ++i)
      c->SetValue(i, percent(gen) == 0 ? varnel::MissingValue : normal(gen));
    return c;
  }();
  return *column;
}

void BM_DescribeColumn(benchmark::State& state) {
  const auto& column = BigColumn();
  const bool withMedian = state.range(0) != 0;
  varnel::TDescription d{};
  for (auto _ : state) {
    varnel::DescribeColumn(kExamples, nullptr, column, d, withMedian);
    benchmark::DoNotOptimize(d);
  }
  state.SetItemsProcessed(state.iterations() * kExamples);
}
BENCHMARK(BM_DescribeColumn)->ArgName("median")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_DescribeColumnOverList(benchmark::State& state) {
  const auto& column = BigColumn();
  varnel::TListeIndividus examples(kExamples);
  // Filled outside the loop, so that only the reading through the list is timed.
  examples.FillAll();
  varnel::TDescription d{};
  for (auto _ : state) {
    varnel::DescribeColumn(kExamples, &examples, column, d, false);
    benchmark::DoNotOptimize(d);
  }
  state.SetItemsProcessed(state.iterations() * kExamples);
}
BENCHMARK(BM_DescribeColumnOverList)->Unit(benchmark::kMillisecond);

}  // namespace
