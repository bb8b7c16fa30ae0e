// The miner's worker thread and the progress dialog's watch, with the test
// playing the GUI thread: it reads the rule count as the dialog's timer does,
// sets the stop flag as "Stop process" does, and lets the port run the
// worker's termination notice. No Qt: the ThreadSanitizer build runs these
// tests as they are.
#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

#include "apps/assoc/tests/AssocFixtures.h"
#include "apps/assoc/UDlgManageZSAssocRule.h"
#include "core/data/model/UExceptions.h"
#include "platform/ScriptedPort.h"

using namespace varnel;
using namespace assoctest;

namespace {

// A dataset with its list of every example, as the launcher hands them over.
struct TMiningInput {
  explicit TMiningInput(const SourceTable& table)
      : Dataset(MakeDataset(table)), Examples(Dataset->ExampleCount) {
    Examples.FillAll();
  }
  std::shared_ptr<TZSThreadAssoc> Thread(const TZSAssocParameters& p) const {
    auto thread = std::make_shared<TZSThreadAssoc>();
    thread->SetupLearner(AllAttributes(*Dataset), std::make_unique<TZSAssocParameters>(p), Examples.Size());
    thread->SetExamples(Examples);
    return thread;
  }
  std::unique_ptr<TListeVariable> Dataset;
  TListeIndividus Examples;
};

// The GUI thread's loop: messages run (the port's posted tasks among them)
// until the condition holds.
template <class Done>
void PumpUntil(platform::ScriptedPort& port, Done done) {
  while (!done()) {
    port.ProcessMessages();
    std::this_thread::yield();
  }
}

std::vector<std::string> RuleTexts(const TZSRuleBase& rules) {
  std::vector<std::string> texts;
  for (int32_t i = 0; i < rules.Count(); ++i)
    texts.push_back(std::to_string(rules.Rule(i).Id) + " " + std::string(rules.Rule(i).Antecedent) + " -> " +
                    std::string(rules.Rule(i).Consequent));
  return texts;
}

// The long run of the stop tests: thousands of rules, stopped after a hundred.
SourceTable LongRunTable() { return RandomTable(9, 300, 12); }
const TZSAssocParameters kLongRun = Params(0.02, 0.0, 5, 2);

}  // namespace

// Started suspended and resumed, the worker mines; its notice runs on the GUI
// thread only when the GUI thread lets messages run, after Execute has
// returned; then the thread object lets go of itself and of the miner, while
// the rule base taken in the notice lives on with the complete run's rules.
TEST(ZSThreadAssoc, TheNoticeRunsOnTheGuiThreadAfterTheRunAndTheThreadFreesItself) {
  platform::ScopedScriptedPort port;
  const TMiningInput input(RandomTable(3, 200, 8));
  const TZSAssocParameters p = Params(0.05, 0.5, 4, 2);
  const MinedRun direct = Mine(*input.Dataset, p);
  ASSERT_GT(direct.Rules->Count(), 20);

  std::shared_ptr<TZSThreadAssoc> thread = input.Thread(p);
  thread->FreeOnTerminate = true;
  EXPECT_FALSE(thread->Started());
  bool noticed = false, finishedAtNotice = false;
  std::thread::id noticeThread;
  std::unique_ptr<TZSRuleBase> rules;
  thread->OnTerminate = [&](TZSThreadAssoc& t) {
    noticed = true;
    noticeThread = std::this_thread::get_id();
    finishedAtNotice = t.Finished();
    rules = t.Learner().TakeRuleBase();
  };
  const std::weak_ptr<TZSThreadAssoc> alive = thread;
  const TZSThreadAssoc* running = thread.get();
  thread->Resume();
  EXPECT_THROW(thread->Resume(), std::logic_error);  // one run per thread
  thread.reset();  // the launcher keeps no reference: the thread holds itself

  // The worker ends on its own; nothing is noticed before messages run.
  while (!running->Finished()) std::this_thread::yield();
  EXPECT_FALSE(noticed);
  PumpUntil(port, [&] { return noticed; });
  EXPECT_EQ(noticeThread, std::this_thread::get_id());
  EXPECT_TRUE(finishedAtNotice);
  EXPECT_TRUE(alive.expired());
  ASSERT_NE(rules, nullptr);
  EXPECT_EQ(RuleTexts(*rules), RuleTexts(*direct.Rules));

  // A thread must be held by a shared pointer, with a miner and examples.
  TZSThreadAssoc unshared;
  EXPECT_THROW(unshared.Resume(), std::logic_error);
  EXPECT_THROW(std::make_shared<TZSThreadAssoc>()->Resume(), std::logic_error);
}

// The progress dialog's side: its ticks read the counter the worker raises,
// never lower than before; "Stop process" ends the search; the notice closes
// the dialog, hands the rules found so far (sorted, numbered) to one viewer
// with the counts reached, and gives the dataset back to the launcher. A
// second run is refused while one is watched.
TEST(ZSThreadAssoc, TheWatchReadsTheCounterStopsTheMinerAndOpensOneViewer) {
  platform::ScopedScriptedPort port;
  const TMiningInput input(LongRunTable());
  const MinedRun full = Mine(*input.Dataset, kLongRun);
  ASSERT_GT(full.Rules->Count(), 1000);

  TZSAssocWatch watch;
  int shown = 0, closed = 0, finished = 0;
  watch.OnStart = [&] { ++shown; };
  watch.OnFinish = [&] { ++closed; };
  std::shared_ptr<TZSThreadAssoc> run = input.Thread(kLongRun);
  run->FreeOnTerminate = true;
  const std::weak_ptr<TZSThreadAssoc> alive = run;
  watch.StartWatching(std::move(run), [&] { ++finished; });
  EXPECT_EQ(shown, 1);
  EXPECT_TRUE(watch.Watching());
  EXPECT_THROW(watch.StartWatching(input.Thread(kLongRun)), std::logic_error);

  int32_t lastCount = 0;
  int64_t lastElapsed = 0;
  bool wentDown = false;
  PumpUntil(port, [&] {
    if (!watch.Watching()) return true;
    const int32_t count = watch.RulesSoFar();
    const int64_t elapsed = watch.ElapsedMilliseconds();
    wentDown = wentDown || count < lastCount || elapsed < lastElapsed;
    lastCount = count;
    lastElapsed = elapsed;
    if (count >= 100) watch.Stop();
    return false;
  });
  EXPECT_FALSE(wentDown);
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(finished, 1);
  EXPECT_TRUE(alive.expired());
  EXPECT_TRUE(port.Messages.empty());

  ASSERT_EQ(port.Results.size(), 1u);
  auto* viewer = dynamic_cast<TZSAssocRuleResult*>(port.Results[0].get());
  ASSERT_NE(viewer, nullptr);
  EXPECT_EQ(viewer->WindowClass(), "TfrmZSAssocRule");
  EXPECT_EQ(viewer->Caption(), "Association rule viewer (Beta = 1.00)");
  const TZSRuleBase& rules = *viewer->Rules;
  EXPECT_GE(rules.Count(), 100);
  EXPECT_GE(rules.Count(), lastCount);
  EXPECT_LT(rules.Count(), full.Rules->Count());
  for (int32_t i = 0; i < rules.Count(); ++i) ASSERT_EQ(rules.Rule(i).Id, i + 1);
  const std::string prefix = "Frequent itemsets = ";
  ASSERT_EQ(viewer->Information.rfind(prefix, 0), 0u) << viewer->Information;
  const int32_t frequent = std::stoi(viewer->Information.substr(prefix.size()));
  EXPECT_GT(frequent, 0);
  EXPECT_LT(frequent, full.FrequentItemsets);
  EXPECT_NE(viewer->Information.find(", Rules = " + std::to_string(rules.Count()) + ", Calculation time = "),
            std::string::npos)
      << viewer->Information;
  EXPECT_EQ(viewer->Information.substr(viewer->Information.size() - 4), " ms.");
}

// Closing the program during a run: the watch stops the miner and joins its
// worker at once; the notice already posted then finds nothing and opens no
// viewer. A thread freed while it runs stops and joins its worker the same way.
TEST(ZSThreadAssoc, StoppingAndWaitingForgetsTheRunAndALateNoticeOpensNothing) {
  platform::ScopedScriptedPort port;
  const TMiningInput input(LongRunTable());
  {
    TZSAssocWatch watch;
    int closed = 0, finished = 0;
    watch.OnFinish = [&] { ++closed; };
    std::shared_ptr<TZSThreadAssoc> run = input.Thread(kLongRun);
    run->FreeOnTerminate = true;
    const std::weak_ptr<TZSThreadAssoc> alive = run;
    watch.StartWatching(std::move(run), [&] { ++finished; });
    while (watch.RulesSoFar() == 0) std::this_thread::yield();
    watch.StopAndWait();
    EXPECT_FALSE(watch.Watching());
    EXPECT_TRUE(alive.expired());  // joined and freed before StopAndWait returned
    EXPECT_EQ(closed, 1);
    port.ProcessMessages();
    EXPECT_EQ(finished, 0);
    EXPECT_TRUE(port.Results.empty());
  }
  {
    std::shared_ptr<TZSThreadAssoc> run = input.Thread(kLongRun);
    bool noticed = false;
    run->OnTerminate = [&](TZSThreadAssoc&) { noticed = true; };
    run->Resume();
    while (run->Learner().RulesSoFar() == 0) std::this_thread::yield();
    run.reset();  // stops and joins
    port.ProcessMessages();
    EXPECT_FALSE(noticed);
  }
}

// A miner that fails on the worker (its example list does not hold the count
// it was made for) is told by an error box when the notice runs; no viewer
// opens and the launcher gets the dataset back.
TEST(ZSThreadAssoc, AFailureOnTheWorkerIsToldWhenTheNoticeRuns) {
  platform::ScopedScriptedPort port;
  const TMiningInput input(RandomTable(4, 40, 4));
  TListeIndividus fewer(10);
  fewer.FillAll();
  auto thread = std::make_shared<TZSThreadAssoc>();
  thread->SetupLearner(AllAttributes(*input.Dataset), std::make_unique<TZSAssocParameters>(Params(0.1, 0.5, 3, 1)),
                       input.Examples.Size());
  thread->SetExamples(fewer);
  TZSAssocWatch watch;
  bool finished = false;
  watch.StartWatching(thread, [&] { finished = true; });
  PumpUntil(port, [&] { return !watch.Watching(); });
  EXPECT_TRUE(finished);
  EXPECT_TRUE(port.Results.empty());
  EXPECT_EQ(port.MessageTexts(), std::vector<std::string>{MsgExampleCountMismatch});
  EXPECT_NE(thread->Error, nullptr);
}
