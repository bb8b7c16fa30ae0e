// Tree learners on a synthetic dataset of 1,000,000 examples x 20 attributes
// (10 continuous uniform on [0, 1), 10 discrete of 4 categories): the class
// (2 categories) is "yes" when c0 > 0.5 and d0 is 1 or 2, or when c1 < 0.2,
// with 5% of the labels flipped. Each iteration learns one tree from
// scratch with the settings of the method's dialog, as "&Learning..." does.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "IniFile.h"
#include "Random.h"
#include "ScriptedPort.h"
#include "UCalcArbreDecision.h"
#include "UCalcChAID.h"
#include "UCalcParameters.h"
#include "UFrmDlgDecisionTree.h"
#include "UListeIndividus.h"
#include "UListeVariable.h"

namespace {

using namespace varnel;

constexpr int32_t kExamples = 1'000'000;

struct Data {
  Data() {
    platform::RandomSeed(42);
    Columns.Init(kExamples, 0);
    Attributes.OwnsItems = false;
    for (int a = 0; a < 10; ++a) {
      auto c = Columns.NewColumn("c" + std::to_string(a), kExamples, 0);
      for (int32_t i = 1; i <= kExamples; ++i) c->SetValue(i, float(platform::RandomUniform()));
      Attributes.Add(Columns.AddVariable(std::move(c)));
    }
    for (int a = 0; a < 10; ++a) {
      auto d = Columns.NewColumn("d" + std::to_string(a), kExamples, 1);
      for (int32_t code = 1; code <= 4; ++code) d->Categories->AddCategory(code, "v" + std::to_string(code));
      for (int32_t i = 1; i <= kExamples; ++i) d->SetValue(i, float(1 + platform::RandomBelow(4)));
      Attributes.Add(Columns.AddVariable(std::move(d)));
    }
    auto y = Columns.NewColumn("class", kExamples, 1);
    y->Categories->AddCategory(1, "yes");
    y->Categories->AddCategory(2, "no");
    const TDataVar& c0 = *Columns.GetVariable(0);
    const TDataVar& c1 = *Columns.GetVariable(1);
    const TDataVar& d0 = *Columns.GetVariable(10);
    for (int32_t i = 1; i <= kExamples; ++i) {
      bool yes = (c0.GetValue(i) > 0.5f && d0.GetValue(i) <= 2) || c1.GetValue(i) < 0.2f;
      if (platform::RandomUniform() < 0.05) yes = !yes;
      y->SetValue(i, yes ? 1.0f : 2.0f);
    }
    Class = Columns.AddVariable(std::move(y));
    Examples.FillAll();
  }
  TListeVariable Columns;
  TObjectList Attributes;
  TDataVar* Class = nullptr;
  TListeIndividus Examples{kExamples};
};

Data& Shared() {
  static Data data;
  return data;
}

template <class Learner, class Dialog>
void LearnTree(benchmark::State& state) {
  Data& data = Shared();
  platform::ScopedScriptedPort port;
  TAlgoParameter parameters("bench.ini");
  Dialog dialog("Parameters");
  dialog.Parameters = &parameters;
  dialog.Confirm();
  TLearningArgs args;
  args.Section = "Parameters";
  args.Store = &parameters.Store;
  args.Attributes = &data.Attributes;
  args.ClassAttribute = data.Class;
  int32_t nodes = 0, leaves = 0;
  for (auto _ : state) {
    auto tree = NewLearning<Learner>(args);
    tree->Learning(data.Examples, nullptr);
    nodes = tree->Nodes->Count();
    leaves = tree->Nodes->Leaves.Count();
  }
  state.counters["nodes"] = nodes;
  state.counters["leaves"] = leaves;
}

void BM_LearnID3(benchmark::State& state) { LearnTree<TArbreDecisionID3, TFrmDlgID3>(state); }
void BM_LearnChAID(benchmark::State& state) { LearnTree<TArbreDecisionChAID, TFrmDlgChAID>(state); }
void BM_LearnImprovedChAID(benchmark::State& state) {
  LearnTree<TArbreDecisionImprovedChAID, TFrmDlgImprovedChAID>(state);
}

BENCHMARK(BM_LearnID3)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_LearnChAID)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_LearnImprovedChAID)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
