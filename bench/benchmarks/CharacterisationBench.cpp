// Node characterisation: the tables every tree node computes at creation, one
// pass over the node's examples per attribute, on 1,000,000 examples x 20
// attributes (10 continuous, 10 discrete of 4 categories) and a class of 3.
#include <benchmark/benchmark.h>

#include <memory>

#include "core/data/counting/UListeIndividus.h"
#include "core/data/model/UListeVariable.h"
#include "core/methods/trees/UCalcStatDesComp.h"
#include "platform/Random.h"

namespace {

using namespace varnel;

// Times BuildNodeCharacterisation on one shared random dataset, made at first use and then only
// read. The root benchmark passes every example and no earlier result. The other passes a random
// half together with the characterisation of the whole set, as a child node would have its
// parent's.
constexpr int32_t kExamples = 1'000'000;

struct Data {
  TListeVariable Columns;
  TObjectList Attributes;
  TDataVar* Class = nullptr;
  TListeIndividus All{kExamples};
  std::unique_ptr<TListeIndividus> Half;
  std::unique_ptr<TLstStatDesComp> Root;

  Data() {
    platform::RandomSeed(2026);
    // Columns takes ownership of each column through AddVariable; this list only points to them,
    // so it must not delete them as well.
    Attributes.OwnsItems = false;
    for (int32_t a = 0; a < 20; ++a) {
      const bool discrete = a >= 10;
      auto column = std::make_unique<TDataVar>("a" + std::to_string(a), nullptr, kExamples, discrete ? 1 : 0);
      if (discrete)
        for (int32_t k = 1; k <= 4; ++k) column->Categories->AddCategory(k, "c" + std::to_string(k));
      float* v = column->Values();
      // Examples are numbered from 1. RandomBelow(4) gives 0 to 3, so the added 1 yields the codes
      // 1 to 4 declared above.
      for (int32_t i = 1; i <= kExamples; ++i)
        v[i] = discrete ? float(1 + platform::RandomBelow(4)) : float(platform::RandomUniform() * 100);
      Attributes.Add(Columns.AddVariable(std::move(column)));
    }
    auto y = std::make_unique<TDataVar>("class", nullptr, kExamples, 1);
    for (int32_t k = 1; k <= 3; ++k) y->Categories->AddCategory(k, "y" + std::to_string(k));
    for (int32_t i = 1; i <= kExamples; ++i) y->Values()[i] = float(1 + platform::RandomBelow(3));
    Class = Columns.AddVariable(std::move(y));
    Columns.ExampleCount = kExamples;
    All.FillAll();
    // Needs All already filled, as the half is drawn from it.
    Half = All.SampleWithoutReplacement(kExamples / 2);
    Root = BuildNodeCharacterisation(*Class, Attributes, All, nullptr);
  }
};

Data& Shared() {
  // Built during the first call, which the benchmarks make before their timed loop.
  static Data data;
  return data;
}

void BM_CharacteriseRoot(benchmark::State& state) {
  Data& d = Shared();
  for (auto _ : state) benchmark::DoNotOptimize(BuildNodeCharacterisation(*d.Class, d.Attributes, d.All, nullptr));
  // 21 values per example, the 20 attributes and the class: 21 million per iteration.
  state.SetItemsProcessed(state.iterations() * int64_t(kExamples) * 21);
}
BENCHMARK(BM_CharacteriseRoot)->Unit(benchmark::kMillisecond);

void BM_CharacteriseHalfNode(benchmark::State& state) {
  Data& d = Shared();
  for (auto _ : state)
    benchmark::DoNotOptimize(BuildNodeCharacterisation(*d.Class, d.Attributes, *d.Half, d.Root.get()));
  // Half the examples: 500,000 x 21 = 10.5 million values per iteration.
  state.SetItemsProcessed(state.iterations() * int64_t(kExamples / 2) * 21);
}
BENCHMARK(BM_CharacteriseHalfNode)->Unit(benchmark::kMillisecond);

}  // namespace
