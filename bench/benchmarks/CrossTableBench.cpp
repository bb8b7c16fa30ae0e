// Contingency tables: the fill of a class-by-attribute table over a large set
// of examples, the loop that scores every candidate attribute of a tree node.
#include <benchmark/benchmark.h>

#include <memory>

#include "core/data/counting/UListeIndividus.h"
#include "core/data/counting/UTableauCroise.h"
#include "core/data/model/UListeVariable.h"
#include "platform/Random.h"

namespace {

using namespace varnel;

constexpr int32_t kExamples = 10'000'000;

// A discrete column of k categories drawn at random, 1% missing; codes 1..k,
// or 10, 20, ... with `gaps`.
std::unique_ptr<TDataVar> RandomDiscrete(const char* name, int32_t k, bool gaps, uint64_t seed) {
  platform::RandomSeed(seed);
  auto c = std::make_unique<TDataVar>(name, nullptr, kExamples, 1);
  const int32_t step = gaps ? 10 : 1;
  for (int32_t code = 1; code <= k; ++code) c->Categories->AddCategory(code * step, "c");
  float* v = c->Values();
  for (int32_t i = 1; i <= kExamples; ++i) {
    const double u = platform::RandomUniform();
    v[i] = u < 0.01 ? MissingValue : float((1 + platform::RandomBelow(k)) * step);
  }
  return c;
}

const TDataVar& ClassColumn() {
  static auto column = RandomDiscrete("class", 3, false, 11);
  return *column;
}

const TDataVar& Attribute(bool gaps) {
  static auto consecutive = RandomDiscrete("a", 5, false, 12);
  static auto withGaps = RandomDiscrete("b", 5, true, 13);
  return gaps ? *withGaps : *consecutive;
}

// All examples in number order, or shuffled as a node's examples are after
// earlier sorts and samples.
const TListeIndividus& Examples(bool shuffled) {
  static std::unique_ptr<TListeIndividus> lists[2];
  auto& list = lists[shuffled];
  if (!list) {
    list = std::make_unique<TListeIndividus>(kExamples);
    list->FillAll();
    if (shuffled) {
      platform::RandomSeed(5);
      for (int32_t i = kExamples; i > 1; --i) {
        const int32_t j = platform::RandomBelow(i) + 1;
        const int32_t t = list->Get(i);
        list->Put(i, list->Get(j));
        list->Put(j, t);
      }
    }
  }
  return *list;
}

// Examples 1..n of the two columns. Arg: attribute codes with gaps (0/1).
void BM_CrossTableFillFromVariables(benchmark::State& state) {
  const TDataVar& y = ClassColumn();
  const TDataVar& x = Attribute(state.range(0) != 0);
  TTableauCroise table(3, 5);
  for (auto _ : state) {
    table.FillFromVariables(kExamples, y, x);
    benchmark::DoNotOptimize(table.Cells.data());
  }
  state.SetItemsProcessed(state.iterations() * kExamples);
}
BENCHMARK(BM_CrossTableFillFromVariables)
    ->ArgName("gaps")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);

// An example list. Args: shuffled list (0/1), attribute codes with gaps (0/1).
void BM_CrossTableFillFromExamples(benchmark::State& state) {
  const TDataVar& y = ClassColumn();
  const TDataVar& x = Attribute(state.range(1) != 0);
  const TListeIndividus& examples = Examples(state.range(0) != 0);
  TTableauCroise table(3, 5);
  for (auto _ : state) {
    table.FillFromExamples(examples, y, x);
    benchmark::DoNotOptimize(table.Cells.data());
  }
  state.SetItemsProcessed(state.iterations() * kExamples);
}
BENCHMARK(BM_CrossTableFillFromExamples)
    ->ArgNames({"shuffled", "gaps"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace
