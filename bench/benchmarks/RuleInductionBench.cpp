// The rule learners and decision lists learning from scratch with the
// settings of their dialogs, as "&Learning..." does: C4.5 rules on credit-g
// (from $VARNEL_DATA, else /work/shared/data; skipped when absent) and on a
// 100,000 x 20 synthetic learning set (SyntheticLearningSet.h), CN2 (its 10
// discrete attributes), the CN2 decision list and IREP on the same set. The
// counters give the rules learned and their conditions.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/benchmarks/SyntheticLearningSet.h"
#include "core/data/files/UArffFile.h"
#include "core/methods/rules/UFrmDlgRuleInduction.h"
#include "core/workbench/UCalcParameters.h"
#include "platform/ScriptedPort.h"

namespace {

using namespace varnel;

// A learning set: the input attributes, the class attribute, the examples.
struct TLearningSet {
  TObjectList* Attributes = nullptr;
  TDataVar* Class = nullptr;
  TListeIndividus* Examples = nullptr;
};

TLearningSet Synthetic100k() {
  static bench::TSyntheticLearningSet data(10, 10, 100'000);
  return {&data.Attributes, data.Class, &data.Examples};
}

// credit-g with its last column as the class attribute; no class attribute
// when the file is not there.
TLearningSet CreditG() {
  struct TData {
    std::unique_ptr<TListeVariable> Columns;
    TObjectList Attributes;
    TListeIndividus Examples;
  };
  static std::unique_ptr<TData> data = [] {
    const char* folder = std::getenv("VARNEL_DATA");
    const std::string file = std::string(folder ? folder : "/work/shared/data") + "/credit-g.arff";
    if (!std::filesystem::exists(file)) return std::unique_ptr<TData>();
    auto d = std::make_unique<TData>();
    d->Columns = std::make_unique<TListeVariable>();
    ReadArff(file, *d->Columns);
    d->Attributes.OwnsItems = false;
    const int32_t p = d->Columns->Count();
    for (int32_t i = 0; i < p - 1; ++i) d->Attributes.Add(d->Columns->GetVariable(i));
    d->Examples = TListeIndividus(d->Columns->GetVariable(p - 1)->Count());
    d->Examples.FillAll();
    return d;
  }();
  if (!data) return {};
  return {&data->Attributes, data->Columns->GetVariable(data->Columns->Count() - 1), &data->Examples};
}

int32_t Conditions(const TBaseRegle& rules) {
  int32_t n = 0;
  for (TObject* item : rules) n += static_cast<TRegle*>(item)->Count();
  return n;
}

// The learner arguments over the set, the store's "Parameters" filled by the
// method's dialog with its defaults.
template <class Dialog>
TLearningArgs DefaultArgs(const TLearningSet& data, TAlgoParameter& parameters) {
  Dialog dialog("Parameters");
  dialog.Parameters = &parameters;
  dialog.Confirm();
  TLearningArgs args;
  args.Section = "Parameters";
  args.Store = &parameters.Store;
  args.Attributes = data.Attributes;
  args.ClassAttribute = data.Class;
  return args;
}

template <class Learner, class Dialog>
void LearnRules(benchmark::State& state, TLearningSet data, TBaseRegle& (*rulesOf)(Learner&)) {
  if (!data.Class) {
    state.SkipWithError("no data file");
    return;
  }
  platform::ScopedScriptedPort port;
  TAlgoParameter parameters("bench.ini");
  const TLearningArgs args = DefaultArgs<Dialog>(data, parameters);
  int32_t rules = 0, conditions = 0;
  for (auto _ : state) {
    auto learner = NewLearning<Learner>(args);
    learner->Learning(*data.Examples, nullptr);
    rules = rulesOf(*learner).Count();
    conditions = Conditions(rulesOf(*learner));
  }
  state.counters["rules"] = rules;
  state.counters["conditions"] = conditions;
  for (TObject* item : *data.Attributes) static_cast<TDataVar*>(item)->Premisses.reset();
}

template <class L>
TBaseRegle& RuleSet(L& learner) {
  return *learner.RuleBase;
}
template <class L>
TBaseRegle& RuleList(L& learner) {
  return *learner.RuleList;
}

void BM_LearnC45RulesCreditG(benchmark::State& state) {
  LearnRules<TC45Rules, TFrmDlgC45Rules>(state, CreditG(), RuleSet<TC45Rules>);
}
void BM_LearnC45Rules100k(benchmark::State& state) {
  LearnRules<TC45Rules, TFrmDlgC45Rules>(state, Synthetic100k(), RuleSet<TC45Rules>);
}
// The pruned C4.5 tree that C4.5 rules starts from, for comparison.
void BM_LearnC45Tree100k(benchmark::State& state) {
  const TLearningSet data = Synthetic100k();
  platform::ScopedScriptedPort port;
  TAlgoParameter parameters("bench.ini");
  const TLearningArgs args = DefaultArgs<TFrmDlgC45Rules>(data, parameters);
  int32_t leaves = 0;
  for (auto _ : state) {
    auto tree = NewLearning<TArbreDecisionC45>(args);
    tree->Learning(*data.Examples, nullptr);
    leaves = tree->Nodes->Leaves.Count();
  }
  state.counters["leaves"] = leaves;
}
void BM_LearnCN2100k(benchmark::State& state) {
  LearnRules<TRuleInductionCN2, TFrmDlgPrmCN2>(state, Synthetic100k(), RuleSet<TRuleInductionCN2>);
}
void BM_LearnCN2Like100k(benchmark::State& state) {
  LearnRules<TImprovedRuleInductionCN2, TFrmDlgPrmCN2Improved>(state, Synthetic100k(),
                                                               RuleSet<TImprovedRuleInductionCN2>);
}
void BM_LearnDecisionListCN2100k(benchmark::State& state) {
  LearnRules<TDecisionListCN2, TFrmDlgDLCN2>(state, Synthetic100k(), RuleList<TDecisionListCN2>);
}
void BM_LearnIREP100k(benchmark::State& state) {
  LearnRules<TDecisionListIREP, TFrmDlgDLIREP>(state, Synthetic100k(), RuleList<TDecisionListIREP>);
}

BENCHMARK(BM_LearnC45RulesCreditG)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_LearnC45Rules100k)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_LearnC45Tree100k)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_LearnCN2100k)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_LearnCN2Like100k)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_LearnDecisionListCN2100k)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_LearnIREP100k)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
