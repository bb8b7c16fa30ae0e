// The ZS association miner: the supermarket baskets (4,627 transactions, 217
// attributes) at support 0.1 and confidence 0.9, and a synthetic dataset of
// 100,000 examples and 50 binary attributes. Each iteration builds the items
// and mines from scratch, as a run of the program does. Beside it, on the
// baskets at the same thresholds and with no depth left out, the program's
// other miners: the A PRIORI engine and the extractors MS.1 and MS.2 (their
// rule files written to /dev/null), which find the same rules.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "apps/assoc/miners/UAssocAPriori.h"
#include "apps/assoc/miners/UMSCalcAssocObject.h"
#include "apps/assoc/miners/UWSCalcAssocRule.h"
#include "apps/assoc/UCalcZSAssocRule.h"
#include "core/data/counting/UListeIndividus.h"
#include "core/data/files/UArffFile.h"
#include "core/data/model/UListeVariable.h"
#include "platform/Random.h"

namespace {

using namespace varnel;

std::string DataFolder() {
  const char* folder = std::getenv("VARNEL_DATA");
  return folder != nullptr ? folder : "/work/shared/data";
}

const TListeVariable& Supermarket() {
  static std::unique_ptr<TListeVariable> dataset = [] {
    auto d = std::make_unique<TListeVariable>();
    ReadArff(DataFolder() + "/supermarket.arff", *d);
    return d;
  }();
  return *dataset;
}

// 50 binary attributes ("no" code 1, "yes" code 2) in ten groups of five: an
// example is active in a group with probability 0.3, and an attribute is "yes"
// with probability 0.9 in an active group and 0.05 otherwise, so that the
// attributes of one group give confident rules.
const TListeVariable& Synthetic() {
  static std::unique_ptr<TListeVariable> dataset = [] {
    constexpr int32_t n = 100'000;
    constexpr int32_t groups = 10, perGroup = 5;
    platform::RandomSeed(2024);
    auto ds = std::make_unique<TListeVariable>();
    ds->Init(n, 0);
    std::vector<TDataVar*> columns;
    for (int32_t k = 0; k < groups * perGroup; ++k) {
      auto column = ds->NewColumn("b" + std::to_string(k + 1), n, 1);
      column->Categories->AddCategory(1, "no");
      column->Categories->AddCategory(2, "yes");
      columns.push_back(ds->AddVariable(std::move(column)));
    }
    for (int32_t i = 1; i <= n; ++i)
      for (int32_t g = 0; g < groups; ++g) {
        const bool active = platform::RandomUniform() < 0.3;
        for (int32_t m = 0; m < perGroup; ++m) {
          const bool yes = platform::RandomUniform() < (active ? 0.9 : 0.05);
          columns[static_cast<size_t>(g * perGroup + m)]->SetValue(i, yes ? 2.0f : 1.0f);
        }
      }
    return ds;
  }();
  return *dataset;
}

void Mine(benchmark::State& state, const TListeVariable& dataset, double support, double confidence) {
  std::vector<const TDataVar*> attributes;
  for (int32_t k = 0; k < dataset.Count(); ++k) attributes.push_back(dataset.GetVariable(k));
  TListeIndividus examples(dataset.ExampleCount);
  examples.FillAll();
  const auto length = static_cast<int32_t>(state.range(0));
  int32_t rules = 0, itemsets = 0, items = 0;
  for (auto _ : state) {
    auto parameters = std::make_unique<TZSAssocParameters>();
    parameters->MinSupport = support;
    parameters->MinConfidence = confidence;
    parameters->MaxRuleLength = length;
    parameters->MaxConsequentLength = 1;
    TZSAssocLearning miner(attributes, dataset.ExampleCount, std::move(parameters));
    miner.Run(examples);
    rules = miner.RuleBase->Count();
    itemsets = miner.FrequentItemsetCount;
    items = miner.Items.Count();
  }
  state.counters["items"] = items;
  state.counters["itemsets"] = itemsets;
  state.counters["rules"] = rules;
}

void BM_ZSMineSupermarket(benchmark::State& state) { Mine(state, Supermarket(), 0.1, 0.9); }
BENCHMARK(BM_ZSMineSupermarket)->Arg(4)->Arg(6)->Unit(benchmark::kMillisecond);

void BM_ZSMineSynthetic100k(benchmark::State& state) { Mine(state, Synthetic(), 0.1, 0.9); }
BENCHMARK(BM_ZSMineSynthetic100k)->Arg(4)->Unit(benchmark::kMillisecond);

// Every frequent itemset of the baskets at support 0.1 has fewer items.
constexpr int32_t kWholeDepth = 20;

void BM_ZSMineSupermarketWhole(benchmark::State& state) {
  const TListeVariable& dataset = Supermarket();
  std::vector<const TDataVar*> attributes;
  for (int32_t k = 0; k < dataset.Count(); ++k) attributes.push_back(dataset.GetVariable(k));
  TListeIndividus examples(dataset.ExampleCount);
  examples.FillAll();
  int32_t rules = 0;
  for (auto _ : state) {
    auto parameters = std::make_unique<TZSAssocParameters>();
    parameters->MinSupport = 0.1;
    parameters->MinConfidence = 0.9;
    parameters->MaxRuleLength = kWholeDepth;
    parameters->MaxConsequentLength = kWholeDepth - 1;
    TZSAssocLearning miner(attributes, dataset.ExampleCount, std::move(parameters));
    miner.Run(examples);
    rules = miner.RuleBase->Count();
  }
  state.counters["rules"] = rules;
}
BENCHMARK(BM_ZSMineSupermarketWhole)->Unit(benchmark::kMillisecond);

void BM_APrioriSupermarket(benchmark::State& state) {
  const TListeVariable& dataset = Supermarket();
  std::vector<TDataVar*> attributes;
  for (int32_t k = 0; k < dataset.Count(); ++k) attributes.push_back(dataset.GetVariable(k));
  TListeIndividus examples(dataset.ExampleCount);
  examples.FillAll();
  int32_t rules = 0;
  for (auto _ : state) {
    TAssocAPriori engine(attributes, 10, 90);
    engine.Run(examples);
    rules = engine.RuleCount;
  }
  state.counters["rules"] = rules;
}
BENCHMARK(BM_APrioriSupermarket)->Unit(benchmark::kMillisecond);

void BM_MemorySafeSupermarket(benchmark::State& state) {
  const TListeVariable& dataset = Supermarket();
  std::vector<const TDataVar*> attributes;
  for (int32_t k = 0; k < dataset.Count(); ++k) attributes.push_back(dataset.GetVariable(k));
  TListeIndividus examples(dataset.ExampleCount);
  examples.FillAll();
  const bool ms2 = state.range(0) == 2;
  int32_t rules = 0;
  for (auto _ : state) {
    if (ms2) {
      TWSAssocLearning miner(attributes, "/dev/null", examples.Size(), kWholeDepth, 0.9, 0.1);
      miner.Run(examples);
      rules = miner.RulesSoFar();
    } else {
      TMSAssocLearning miner(attributes, "/dev/null", kWholeDepth, 0.9, 0.1);
      miner.Run(examples);
      rules = miner.RulesSoFar();
    }
  }
  state.counters["rules"] = rules;
}
BENCHMARK(BM_MemorySafeSupermarket)->Arg(1)->Arg(2)->ArgName("MS")->Unit(benchmark::kMillisecond);

}  // namespace
