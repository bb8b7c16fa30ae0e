// Count vectors: the class distribution of a list of examples, the loop that
// every learner runs at each node and candidate.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

#include "core/data/counting/UListeIndividus.h"
#include "core/data/counting/UVecteur.h"
#include "core/data/model/UListeVariable.h"
#include "platform/Random.h"

namespace {

using namespace varnel;

constexpr int32_t kCountExamples = 10'000'000;
constexpr int32_t kCategories = 5;

// A discrete column of 5 categories drawn at random, 1% missing. With `gaps` the
// codes are 10, 20, ... 50 instead of 1..5.
std::unique_ptr<TDataVar> MakeDiscreteColumn(bool gaps) {
  platform::RandomSeed(2025);
  auto c = std::make_unique<TDataVar>("y", nullptr, kCountExamples, 1);
  const int32_t step = gaps ? 10 : 1;
  for (int32_t k = 1; k <= kCategories; ++k) c->Categories->AddCategory(k * step, "c");
  float* v = c->Values();
  for (int32_t i = 1; i <= kCountExamples; ++i) {
    const double u = platform::RandomUniform();
    v[i] = u < 0.01 ? -99999.0f : float((1 + int32_t(u * kCategories) % kCategories) * step);
  }
  return c;
}

const TDataVar& DiscreteColumn(bool gaps) {
  static std::unique_ptr<TDataVar> consecutive = MakeDiscreteColumn(false);
  static std::unique_ptr<TDataVar> withGaps = MakeDiscreteColumn(true);
  return gaps ? *withGaps : *consecutive;
}

// All examples, in order (range 0) or shuffled as after a sampling (range 1).
const TListeIndividus& Examples(bool shuffled) {
  static std::unique_ptr<TListeIndividus> lists[2];
  auto& list = lists[shuffled];
  if (!list) {
    list = std::make_unique<TListeIndividus>(kCountExamples);
    list->FillAll();
    if (shuffled) {
      platform::RandomSeed(99);
      for (int32_t i = kCountExamples; i > 1; --i) {
        const int32_t j = 1 + int32_t(platform::RandomUniform() * i);
        const int32_t t = list->Get(i);
        list->Put(i, list->Get(j));
        list->Put(j, t);
      }
    }
  }
  return *list;
}

// Args: shuffled list (0/1), codes with gaps (0/1).
void BM_CountExamples(benchmark::State& state) {
  const TDataVar& column = DiscreteColumn(state.range(1) != 0);
  const TListeIndividus& examples = Examples(state.range(0) != 0);
  TVecteur counts(kCategories);
  for (auto _ : state) {
    counts.CountExamples(examples, column);
    benchmark::DoNotOptimize(counts.Data.data());
  }
  state.SetItemsProcessed(state.iterations() * kCountExamples);
}
BENCHMARK(BM_CountExamples)
    ->ArgNames({"shuffled", "gaps"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Unit(benchmark::kMillisecond);

void BM_CountAll(benchmark::State& state) {
  const TDataVar& column = DiscreteColumn(false);
  TVecteur counts(kCategories);
  for (auto _ : state) {
    counts.CountAll(kCountExamples, column);
    benchmark::DoNotOptimize(counts.Data.data());
  }
  state.SetItemsProcessed(state.iterations() * kCountExamples);
}
BENCHMARK(BM_CountAll)->Unit(benchmark::kMillisecond);

}  // namespace
