// The association rule viewer on a rule base of 1,000,000 rules, on Qt's
// offscreen platform: the viewer made on the rules, shown and its first page
// painted; then a click on each column's header, which sorts the rule base
// by that column (from the order of another column, set before the timing)
// and repaints the page. The view reads only the cells it paints, so that
// opening costs nothing per rule and sorting costs the sort alone.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPixmap>
#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "apps/assoc/ui/UFrmZSAssocRule.h"

namespace {

using namespace varnel;

constexpr int32_t kRules = 1'000'000;

// Rules of one to three antecedent items and one or two consequent items
// among 200 item labels, with measures drawn at random, in a random order.
std::unique_ptr<TZSRuleBase> MillionRules() {
  std::mt19937 gen(11);
  std::vector<std::string> labels;
  for (int i = 0; i < 200; ++i) labels.push_back("department" + std::to_string(i) + "=t");
  std::uniform_int_distribution<int> item(0, 199);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  auto text = [&](int count) {
    std::vector<std::string> parts;
    for (int k = 0; k < count; ++k) parts.push_back(labels[static_cast<size_t>(item(gen))]);
    std::sort(parts.begin(), parts.end());
    std::string joined;
    for (const auto& p : parts) joined += (joined.empty() ? "" : " & ") + p;
    return joined;
  };
  struct Drawn {
    TZSRule Fields;
    std::string Antecedent, Consequent;
  };
  std::vector<Drawn> drawn(static_cast<size_t>(kRules));
  for (int32_t i = 0; i < kRules; ++i) {
    TZSRule& r = drawn[static_cast<size_t>(i)].Fields;
    r.Id = i + 1;
    r.AntecedentLength = 1 + static_cast<int32_t>(gen() % 3);
    r.ConsequentLength = 1 + static_cast<int32_t>(gen() % 2);
    r.Length = r.AntecedentLength + r.ConsequentLength;
    drawn[static_cast<size_t>(i)].Antecedent = text(r.AntecedentLength);
    drawn[static_cast<size_t>(i)].Consequent = text(r.ConsequentLength);
    r.Support = unit(gen) * 0.5;
    r.Confidence = 0.5 + unit(gen) * 0.5;
    r.Recall = unit(gen);
    r.Lift = 0.5 + unit(gen) * 2;
    r.Conviction = 0.5 + unit(gen) * 3;
  }
  std::shuffle(drawn.begin(), drawn.end(), gen);
  auto rules = std::make_unique<TZSRuleBase>(1.0);
  for (const Drawn& d : drawn) rules->Add(d.Fields, d.Antecedent, d.Consequent);
  return rules;
}

// A copy of the million rules for a viewer to take (the rules' pointer to
// their base follows the copy).
std::unique_ptr<TZSRuleBase> CopyOf(const TZSRuleBase& rules) {
  auto copy = std::make_unique<TZSRuleBase>(rules.Beta);
  for (int32_t i = 0; i < rules.Count(); ++i) copy->Add(rules.Rule(i), rules.Rule(i).Antecedent, rules.Rule(i).Consequent);
  return copy;
}

const TZSRuleBase& Source() {
  static std::unique_ptr<TZSRuleBase> rules = MillionRules();
  return *rules;
}

void BM_ViewerOpensAMillionRules(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    std::unique_ptr<TZSRuleBase> rules = CopyOf(Source());
    state.ResumeTiming();
    auto viewer = std::make_unique<assoc::TfrmZSAssocRule>(std::move(rules));
    viewer->resize(1200, 800);
    viewer->show();
    benchmark::DoNotOptimize(viewer->grab());  // the first page
    state.PauseTiming();
    viewer.reset();
    state.ResumeTiming();
  }
  state.counters["rules"] = kRules;
}
BENCHMARK(BM_ViewerOpensAMillionRules)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ViewerSortsAMillionRulesByAColumn(benchmark::State& state) {
  const int column = static_cast<int>(state.range(0));
  assoc::TfrmZSAssocRule viewer(CopyOf(Source()));
  viewer.resize(1200, 800);
  viewer.show();
  for (auto _ : state) {
    state.PauseTiming();
    viewer.RuleBase().Sort(column == 1 ? 4 : 1);  // another order to start from
    state.ResumeTiming();
    viewer.HeaderClick(column);
    benchmark::DoNotOptimize(viewer.grab());
  }
  state.counters["rules"] = kRules;
}
BENCHMARK(BM_ViewerSortsAMillionRulesByAColumn)->DenseRange(0, 9)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

