// Stopping the miner, and the counters other threads read while it runs on a
// worker thread. The ThreadSanitizer build (./test --tsan) runs these tests too.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <set>
#include <thread>
#include <tuple>

#include "apps/assoc/tests/AssocFixtures.h"
#include "platform/System.h"

using namespace varnel;
using namespace assoctest;

namespace {

// Every rule is one of the complete run's, numbered from 1 in the default order.
void ExpectSortedSubsetOf(const TZSRuleBase& rules, const TZSRuleBase& full) {
  std::set<std::pair<std::string, std::string>> all;
  for (int32_t i = 0; i < full.Count(); ++i) all.emplace(full.Rule(i).Antecedent, full.Rule(i).Consequent);
  for (int32_t i = 0; i < rules.Count(); ++i) {
    const TZSRule& r = rules.Rule(i);
    EXPECT_EQ(r.Id, i + 1);
    EXPECT_TRUE(all.count({std::string(r.Antecedent), std::string(r.Consequent)})) << r.Antecedent << " -> " << r.Consequent;
    if (i > 0) {
      const TZSRule& q = rules.Rule(i - 1);
      ASSERT_LE(std::tie(q.Consequent, q.AntecedentLength, q.Antecedent),
                std::tie(r.Consequent, r.AntecedentLength, r.Antecedent));
    }
  }
}

}  // namespace

TEST(ZSMinerStop, AStopBeforeTheFirstExtensionGivesNothing) {
  const auto dataset = MakeDataset(RandomTable(5, 50, 6));
  TListeIndividus examples(50);
  examples.FillAll();
  TZSAssocLearning miner(AllAttributes(*dataset), 50, std::make_unique<TZSAssocParameters>(Params(0.05, 0.0, 4, 2)));
  miner.RequestStop();
  miner.Run(examples);
  EXPECT_EQ(miner.RuleBase->Count(), 0);
  EXPECT_EQ(miner.FrequentItemsetCount, 0);
  EXPECT_EQ(miner.RulesSoFar(), 0);
}

// A stop from another thread while the search runs keeps the rules already
// made, each one a rule of the complete run, sorted and numbered from 1.
TEST(ZSMinerStop, AStopFromAnotherThreadKeepsTheRulesFoundSortedAndNumbered) {
  const SourceTable table = RandomTable(9, 300, 12);
  const auto dataset = MakeDataset(table);
  const TZSAssocParameters p = Params(0.02, 0.0, 5, 2);
  const MinedRun full = Mine(*dataset, p);

  TListeIndividus examples(dataset->ExampleCount);
  examples.FillAll();
  TZSAssocLearning miner(AllAttributes(*dataset), dataset->ExampleCount, std::make_unique<TZSAssocParameters>(p));
  std::thread worker([&] { miner.Run(examples); });
  while (miner.RulesSoFar() < 100) std::this_thread::yield();
  miner.RequestStop();
  worker.join();

  const TZSRuleBase& rules = *miner.RuleBase;
  EXPECT_EQ(rules.Count(), miner.RulesSoFar());
  EXPECT_GE(rules.Count(), 100);
  EXPECT_LT(rules.Count(), full.Rules->Count());
  EXPECT_LE(miner.FrequentItemsetCount, full.FrequentItemsets);
  ExpectSortedSubsetOf(rules, *full.Rules);
}

// Two threads read the rule count while the worker mines, as the progress
// display and the stop button do: neither ever sees it go down, and the one
// that asks for the stop midway ends the search with the rules found so far.
TEST(ZSMinerStop, ReadersOfTheRuleCountSeeItGrowAndOneOfThemStopsTheWorker) {
  const auto dataset = MakeDataset(RandomTable(9, 300, 12));
  const TZSAssocParameters p = Params(0.02, 0.0, 5, 2);
  const MinedRun full = Mine(*dataset, p);
  ASSERT_GT(full.Rules->Count(), 1000);

  TListeIndividus examples(dataset->ExampleCount);
  examples.FillAll();
  TZSAssocLearning miner(AllAttributes(*dataset), dataset->ExampleCount, std::make_unique<TZSAssocParameters>(p));
  std::atomic<bool> finished{false};
  struct Reader {
    int32_t Last = 0;
    bool WentDown = false;
  } display, stopper;
  auto read = [&](Reader& reader, int32_t stopAt) {
    while (!finished.load(std::memory_order_acquire)) {
      const int32_t now = miner.RulesSoFar();
      reader.WentDown = reader.WentDown || now < reader.Last;
      reader.Last = now;
      if (now >= stopAt) miner.RequestStop();
      std::this_thread::yield();
    }
  };
  std::thread worker([&] {
    miner.Run(examples);
    finished.store(true, std::memory_order_release);
  });
  std::thread displayThread(read, std::ref(display), INT32_MAX);
  read(stopper, 200);
  displayThread.join();
  worker.join();

  EXPECT_FALSE(display.WentDown);
  EXPECT_FALSE(stopper.WentDown);
  const TZSRuleBase& rules = *miner.RuleBase;
  EXPECT_EQ(rules.Count(), miner.RulesSoFar());
  EXPECT_LE(display.Last, rules.Count());
  EXPECT_GE(rules.Count(), 200);
  EXPECT_LT(rules.Count(), full.Rules->Count());
  ExpectSortedSubsetOf(rules, *full.Rules);
}

// A run whose rules would take more than its memory budget stops by itself as
// if Stop had been pressed: the rules found so far are kept, sorted and
// numbered, within the budget, and the miner says why.
TEST(ZSMinerStop, ARunStopsBeforeItsRulesOutgrowTheMemoryBudget) {
  const auto dataset = MakeDataset(RandomTable(9, 300, 12));
  const TZSAssocParameters p = Params(0.02, 0.0, 5, 2);
  const MinedRun full = Mine(*dataset, p);

  TListeIndividus examples(dataset->ExampleCount);
  examples.FillAll();
  TZSAssocLearning miner(AllAttributes(*dataset), dataset->ExampleCount, std::make_unique<TZSAssocParameters>(p));
  constexpr size_t budget = size_t{12} << 20;
  miner.MemoryBudget = budget;
  miner.Run(examples);
  EXPECT_TRUE(miner.MemoryExhausted());
  EXPECT_EQ(miner.Phase(), TZSAssocLearning::TPhase::Done);
  const TZSRuleBase& rules = *miner.RuleBase;
  EXPECT_EQ(rules.Count(), miner.RulesSoFar());
  EXPECT_GT(rules.Count(), 1000);
  EXPECT_LT(rules.Count(), full.Rules->Count());
  EXPECT_LE(rules.MemoryBytes() + rules.Count() * TZSRuleBase::kSortBytesPerRule, budget);
  ExpectSortedSubsetOf(rules, *full.Rules);
  EXPECT_EQ(NotEnoughMemoryText(rules.Count()),
            "Not enough memory: the run stopped after " + std::to_string(rules.Count()) + " rules");
}

// The default budget is a share of what the process may still take: never
// more than half the machine's memory or half of the process's limits.
TEST(ZSMinerStop, TheDefaultMemoryBudgetIsHalfOfTheLowestLimit) {
  const size_t budget = TZSAssocLearning::DefaultMemoryBudget();
  EXPECT_GT(budget, 0u);
  if (const size_t physical = platform::PhysicalMemoryBytes()) EXPECT_LE(budget, physical / 2);
  for (int resource : {RLIMIT_AS, RLIMIT_DATA}) {
    rlimit limit{};
    if (::getrlimit(resource, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
      EXPECT_LE(budget, size_t(limit.rlim_cur / 2));
  }
}
