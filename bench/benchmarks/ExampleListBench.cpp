// Example lists: sorting a large list on one attribute, and sampling from it.
#include <benchmark/benchmark.h>

#include <memory>

#include "core/data/counting/UListeIndividus.h"
#include "core/data/model/UListeVariable.h"
#include "platform/Random.h"

namespace {

using namespace varnel;

constexpr int32_t kExamples = 10'000'000;

// One continuous column of uniform values over 1..kExamples, built once.
const TDataVar& Column() {
  static std::unique_ptr<TDataVar> column = [] {
    platform::RandomSeed(2024);
    auto c = std::make_unique<TDataVar>("x", nullptr, kExamples, 0);
    for (int32_t i = 1; i <= kExamples; ++i)
      c->SetValue(i, static_cast<float>(platform::RandomUniform() * 1e6));
    return c;
  }();
  return *column;
}

// The sort of all examples on one attribute. Argument 0: the list holds the
// examples in number order; 1: in a random order (as a node's examples are
// after earlier sorts), so the column is read at random places.
void BM_SortOnVariable10M(benchmark::State& state) {
  const TDataVar& column = Column();
  TListeIndividus start(kExamples);
  start.FillAll();
  if (state.range(0) == 1) {
    platform::RandomSeed(5);
    for (int32_t i = kExamples; i > 1; --i) {
      const int32_t j = platform::RandomBelow(i) + 1;
      const int32_t t = start.Get(i);
      start.Put(i, start.Get(j));
      start.Put(j, t);
    }
  }
  TListeIndividus list;
  for (auto _ : state) {
    state.PauseTiming();
    list.CopyFrom(start);
    state.ResumeTiming();
    list.SortOnVariable(column);
    benchmark::DoNotOptimize(list.Get(1));
  }
  state.SetItemsProcessed(state.iterations() * kExamples);
}
BENCHMARK(BM_SortOnVariable10M)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_RandomSample(benchmark::State& state) {
  TListeIndividus list(kExamples);
  list.FillAll();
  const auto n = static_cast<int32_t>(state.range(0));
  platform::RandomSeed(7);
  for (auto _ : state) benchmark::DoNotOptimize(list.RandomSample(n));
}
BENCHMARK(BM_RandomSample)->Arg(100)->Arg(100'000)->Unit(benchmark::kMicrosecond);

}  // namespace
