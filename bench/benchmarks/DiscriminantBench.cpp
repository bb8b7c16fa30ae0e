// The linear discriminant analysis on 1,000,000 examples x 20 continuous
// attributes and 5 classes: reading the columns once (the floor of one pass
// over the data), the plain learner, and the two threaded variants with 1, 2,
// 4 and 8 threads (the per-class one runs at most that many of its 5 class
// jobs at once). Times are wall-clock.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>

#include "core/data/counting/UListeIndividus.h"
#include "core/data/model/UListeVariable.h"
#include "core/methods/discriminant/UCalcLinearDAThread.h"
#include "core/methods/discriminant/UCalcLinearDAThreadBis.h"
#include "core/methods/trees/UCalcDescriptionNode.h"
#include "platform/IniFile.h"
#include "platform/Random.h"
#include "platform/ScriptedPort.h"
#include "platform/WorkerPool.h"

namespace {

using namespace varnel;

constexpr int32_t kExamples = 1'000'000;
constexpr int kAttributes = 20;
constexpr int kClasses = 5;

// Class c uniform over 1..5; attribute j uniform on [0, 1) shifted by c (j + 1) / 20.
struct TDiscriminantSet {
  TDiscriminantSet() : Examples(kExamples) {
    platform::RandomSeed(7);
    Columns.Init(kExamples, 0);
    Attributes.OwnsItems = false;
    auto y = Columns.NewColumn("class", kExamples, 1);
    for (int32_t c = 1; c <= kClasses; ++c) y->Categories->AddCategory(c, "c" + std::to_string(c));
    for (int32_t i = 1; i <= kExamples; ++i) y->SetValue(i, float(1 + platform::RandomBelow(kClasses)));
    for (int a = 0; a < kAttributes; ++a) {
      auto x = Columns.NewColumn("x" + std::to_string(a), kExamples, 0);
      for (int32_t i = 1; i <= kExamples; ++i)
        x->SetValue(i, float(platform::RandomUniform() + y->GetValue(i) * (a + 1) / 20.0));
      Attributes.Add(Columns.AddVariable(std::move(x)));
    }
    Class = Columns.AddVariable(std::move(y));
    Examples.FillAll();
  }
  TListeVariable Columns;
  TObjectList Attributes;
  TDataVar* Class = nullptr;
  TListeIndividus Examples;
};

TDiscriminantSet& Set() {
  static TDiscriminantSet data;
  return data;
}

template <class L>
void Learn(benchmark::State& state, int32_t threads) {
  TDiscriminantSet& data = Set();
  platform::ScopedScriptedPort port;
  platform::TMemIniFile store;
  store.WriteInteger("Parameters", "NbThreads", threads);
  const int32_t saved = platform::RunThreadCount();
  platform::SetRunThreadCount(threads);
  TLearningArgs args;
  args.Section = "Parameters";
  args.Store = &store;
  args.Attributes = &data.Attributes;
  args.ClassAttribute = data.Class;
  for (auto _ : state) {
    auto learner = NewLearning<L>(args);
    learner->Learning(data.Examples, nullptr);
    benchmark::DoNotOptimize(learner->Constant(1));
  }
  platform::SetRunThreadCount(saved);
  state.counters["processors"] = platform::ProcessorCount();
}

// Every value of the 21 columns read once, column by column.
void BM_ReadColumnsOnce(benchmark::State& state) {
  TDiscriminantSet& data = Set();
  for (auto _ : state) {
    double sum = 0;
    for (int32_t c = 0; c < data.Columns.Count(); ++c) {
      const float* v = data.Columns.GetVariable(c)->Values();
      for (int32_t i = 1; i <= kExamples; ++i) sum += v[i];
    }
    benchmark::DoNotOptimize(sum);
  }
}

void BM_LearnLinearDA(benchmark::State& state) { Learn<TLinearDA>(state, 1); }
void BM_LearnLinearDAThreadBis(benchmark::State& state) { Learn<TLinearDAThreadBis>(state, int32_t(state.range(0))); }
void BM_LearnLinearDAThread(benchmark::State& state) { Learn<TLinearDAThread>(state, int32_t(state.range(0))); }

}  // namespace

BENCHMARK(BM_ReadColumnsOnce)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LearnLinearDA)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LearnLinearDAThreadBis)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LearnLinearDAThread)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();
