// The analysis object's classification loop: Predict and Test over a large
// example list, with a learner that costs almost nothing, so that what is
// measured is the framework's own work per example.
#include <benchmark/benchmark.h>

#include <memory>

#include "core/data/counting/UListeIndividus.h"
#include "core/data/counting/UTableauCroise.h"
#include "core/data/model/UListeVariable.h"
#include "core/workbench/UCalcComiteLearning.h"
#include "core/workbench/UCalcSingleLearning.h"
#include "platform/IniFile.h"
#include "platform/Random.h"

namespace {

using namespace varnel;

// The fixture registers a trivial learner, names it in its own settings store and trains one
// analysis object on the full example list. Both benchmarks reuse that trained object, so the
// setup stays outside their loops. Class and attribute are drawn from different seeds, so copying
// one to predict the other is often wrong and Test has real errors to count.
constexpr int32_t kExamples = 1'000'000;

// Predicts the class category at the position of the first attribute's value.
class TCopyLearning : public TLearning {
 public:
  using TLearning::TLearning;
  void Learning(const TListeIndividus&, TAnalysisGrid*) override {}
  void Classify(const TObjectList& attributes, int32_t example, TModalite*& prediction, TVecteur& distribution,
                double& confidence) override {
    const auto* first = static_cast<const TDataVar*>(attributes[0]);
    const int32_t p = static_cast<int32_t>(first->GetValue(example));
    // Values run from 1 to 3 while positions start at 0, so value 2 picks GetModalite(1). The
    // distribution is left as the caller passed it.
    prediction = ClassAttribute->Categories->GetModalite(p - 1);
    confidence = 1;
  }
};

std::unique_ptr<TDataVar> RandomDiscrete(const char* name, uint64_t seed) {
  platform::RandomSeed(seed);
  auto c = std::make_unique<TDataVar>(name, nullptr, kExamples, 1);
  // The categories share the name "c" and differ only in their codes.
  for (int32_t code = 1; code <= 3; ++code) c->Categories->AddCategory(code, "c");
  // Examples are numbered from 1. RandomBelow(3) gives 0 to 2, so adding 1 lands on a category
  // code.
  for (int32_t i = 1; i <= kExamples; ++i) c->SetValue(i, float(1 + platform::RandomBelow(3)));
  return c;
}

struct Fixture {
  Fixture() {
    RegisterLearningFramework();
    RegisterLearningClass<TCopyLearning>("TCopyLearning");
    Store.WriteString("Parameters", "MethodClassName", "TCopyLearning");
    // The unique_ptr member Attribute owns the column; an owning list would delete it a second
    // time.
    Attributes.OwnsItems = false;
    Attributes.Add(Attribute.get());
    Examples.FillAll();
    TComiteLearningArgs args;
    args.Store = &Store;
    args.Attributes = &Attributes;
    args.ClassAttribute = Class.get();
    Analysis = std::make_unique<TSingleLearning>(args);
    Analysis->Learn(Examples, nullptr);
  }
  std::unique_ptr<TDataVar> Class = RandomDiscrete("class", 1);
  std::unique_ptr<TDataVar> Attribute = RandomDiscrete("a", 2);
  platform::TMemIniFile Store;
  TObjectList Attributes;
  TListeIndividus Examples{kExamples};
  // Declared last so that it is destroyed first, while the store, attributes and class it was
  // given by address still exist.
  std::unique_ptr<TSingleLearning> Analysis;
};

Fixture& Shared() {
  static Fixture fixture;
  return fixture;
}

void BM_Predict(benchmark::State& state) {
  Fixture& f = Shared();
  for (auto _ : state) {
    auto column = f.Analysis->Predict(f.Examples, f.Attributes, nullptr, kExamples);
    benchmark::DoNotOptimize(column->Values());
  }
  state.SetItemsProcessed(state.iterations() * kExamples);
}
BENCHMARK(BM_Predict)->Unit(benchmark::kMillisecond);

void BM_Test(benchmark::State& state) {
  Fixture& f = Shared();
  for (auto _ : state) {
    double error = 0;
    std::unique_ptr<TTableauCroise> confusion;
    f.Analysis->Test(f.Examples, *f.Class, nullptr, error, kExamples, confusion, f.Attributes);
    benchmark::DoNotOptimize(error);
  }
  state.SetItemsProcessed(state.iterations() * kExamples);
}
BENCHMARK(BM_Test)->Unit(benchmark::kMillisecond);

}  // namespace
