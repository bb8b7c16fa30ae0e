/*
 * Follows one mining run from the GUI thread, from the worker's start to the result window.
 * StartWatching takes the thread object and resumes it; meanwhile StateText and RulesSoFar read
 * the miner's atomics. The run ends either through the posted notice, in FinishWatching, which
 * shows the rules, or through StopAndWait, which discards them. Both empty Thread, so another run
 * can be watched.
 */
#include "apps/assoc/UDlgManageZSAssocRule.h"

#include <stdexcept>

#include "apps/assoc/UFrmZSAssocRuleCommands.h"
#include "platform/System.h"

namespace varnel {

std::string TZSAssocRuleResult::Caption() const { return ViewerCaption(Beta); }

std::string RunInformation(int32_t frequentItemsets, int32_t rules, int64_t milliseconds, bool memoryExhausted) {
  std::string text = "Frequent itemsets = " + std::to_string(frequentItemsets) + ", Rules = " +
                     std::to_string(rules) + ", Calculation time = " + std::to_string(milliseconds) + " ms.";
  if (memoryExhausted) text += " " + NotEnoughMemoryText(rules);
  return text;
}

std::string SortingAfterStopText(int32_t rules) {
  return "Stop taken: sorting the " + std::to_string(rules) + " rules found so far...";
}

std::string SortingText(int32_t rules) { return "Sorting the " + std::to_string(rules) + " rules..."; }

std::string SortingAfterMemoryText(int32_t rules) { return NotEnoughMemoryText(rules) + "; sorting them..."; }

std::string TZSAssocWatch::StateText() const {
  if (!Thread) return {};
  const TZSAssocLearning& miner = Thread->Learner();
  const int32_t rules = miner.RulesSoFar();
  const bool sorting = miner.Phase() != TZSAssocLearning::TPhase::Mining;
  // Memory exhaustion outranks a pressed stop. Sorting here includes the Done phase, which lasts
  // until the notice arrives.
  if (miner.MemoryExhausted()) return sorting ? SortingAfterMemoryText(rules) : NotEnoughMemoryText(rules);
  if (StopPressed) return sorting ? SortingAfterStopText(rules) : SStopTaken;
  return sorting ? SortingText(rules) : std::string();
}

TZSAssocWatch::~TZSAssocWatch() { StopAndWait(); }

void TZSAssocWatch::StartWatching(std::shared_ptr<TZSThreadAssoc> thread, std::function<void()> finished) {
  if (Thread) throw std::logic_error("The progress dialog watches a run already");
  Thread = std::move(thread);
  Finished = std::move(finished);
  StopPressed = false;
  // Set before Resume, since the notice may be posted as soon as the worker runs. It captures
  // this, so the watch must outlive the run or abandon it, as the destructor does.
  Thread->OnTerminate = [this](TZSThreadAssoc& t) { FinishWatching(t); };
  try {
    Thread->Resume();
  } catch (...) {
    // A failed start leaves no run watched, so StartWatching can be called again.
    Thread.reset();
    Finished = nullptr;
    throw;
  }
  StartTick = platform::TickCount();
  if (OnStart) OnStart();
}

int64_t TZSAssocWatch::ElapsedMilliseconds() const {
  return static_cast<uint32_t>(platform::TickCount() - StartTick);
}

int32_t TZSAssocWatch::RulesSoFar() const { return Thread ? Thread->Learner().RulesSoFar() : 0; }

void TZSAssocWatch::Stop() {
  if (!Thread) return;
  StopPressed = true;
  Thread->Terminate();
}

void TZSAssocWatch::StopAndWait() {
  if (!Thread) return;
  const std::shared_ptr<TZSThreadAssoc> thread = std::move(Thread);
  // Dropped uncalled: after an abandoned run the launcher's callback does not run.
  Finished = nullptr;
  thread->Abandon();
  if (OnFinish) OnFinish();
}

void TZSAssocWatch::FinishWatching(TZSThreadAssoc& thread) {
  const int64_t elapsed = ElapsedMilliseconds();
  if (OnFinish) OnFinish();
  // Both move to locals: keep holds the thread object alive while its reference is used, and the
  // emptied Thread lets finished start another run without the logic_error.
  const std::function<void()> finished = std::move(Finished);
  const std::shared_ptr<TZSThreadAssoc> keep = std::move(Thread);
  // The notice runs from the event loop: a failure is told, not thrown.
  try {
    if (thread.Error) std::rethrow_exception(thread.Error);
    TZSAssocLearning& miner = thread.Learner();
    std::unique_ptr<TZSRuleBase> rules = miner.TakeRuleBase();
    // Read before rules moves into the result; the warning below needs it too.
    const int32_t count = rules->Count();
    const bool memoryExhausted = miner.MemoryExhausted();
    auto result = std::make_shared<TZSAssocRuleResult>(
        std::move(rules), RunInformation(miner.FrequentItemsetCount, count, elapsed, memoryExhausted));
    result->MemoryBudget = MemoryBudget;
    platform::Port().ShowResult(std::move(result));
    // The viewer shows what was found; the box says why there is no more.
    if (memoryExhausted) platform::ShowWarning(NotEnoughMemoryText(count));
  } catch (const std::exception& e) {
    platform::ShowError(e.what());
  }
  // The run is over whatever happened: the launcher gets the dataset back.
  if (finished) finished();
}

}  // namespace varnel
