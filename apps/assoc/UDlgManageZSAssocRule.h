// What the progress dialog "Process association rules mining..." does,
// without its window: it watches one run of the miner's worker thread at a
// time, gives the elapsed milliseconds and the rules made so far at each tick
// of its 400 ms timer (reading the miner's counter only, never waiting for
// it), stops the miner through its flag, and, when the worker's termination
// notice reaches the GUI thread, hands the rule base to a new rule viewer
// through the port (window class "TfrmZSAssocRule").
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "apps/assoc/UCalcZSAssocRule.h"
#include "platform/UiPort.h"

namespace varnel {

inline constexpr const char* SZSAssocProgressCaption = "Process association rules mining...";
inline constexpr const char* SZSAssocRuleViewerClass = "TfrmZSAssocRule";
inline constexpr int SZSAssocTimerInterval = 400;  // milliseconds

// The rule viewer's contents: the rule base it takes over and the line of its
// information panel.
struct TZSAssocRuleResult : platform::ResultObject {
  TZSAssocRuleResult(std::unique_ptr<TZSRuleBase> rules, std::string information)
      : Rules(std::move(rules)), Information(std::move(information)), Beta(Rules ? Rules->Beta : 1.0) {}
  std::string WindowClass() const override { return SZSAssocRuleViewerClass; }
  // "Association rule viewer (Beta = %.2f)".
  std::string Caption() const override;

  std::unique_ptr<TZSRuleBase> Rules;  // taken by the viewer
  std::string Information;
  double Beta;  // the rule base's, for the caption
  // The memory the viewer's copies may take, as the run's (0: the default
  // share of the memory left).
  size_t MemoryBudget = 0;
};

// "Frequent itemsets = %d, Rules = %d, Calculation time = %d ms.", then,
// after a run stopped for want of memory, " Not enough memory: the run
// stopped after N rules".
std::string RunInformation(int32_t frequentItemsets, int32_t rules, int64_t milliseconds,
                           bool memoryExhausted = false);

class TZSAssocWatch {
 public:
  TZSAssocWatch() = default;
  // A run still watched is stopped and its worker joined.
  ~TZSAssocWatch();
  TZSAssocWatch(const TZSAssocWatch&) = delete;
  TZSAssocWatch& operator=(const TZSAssocWatch&) = delete;

  // StartWatching: keeps the thread, makes FinishWatching its termination
  // notice, starts it, records the start tick, then OnStart (the window shows
  // itself and starts its timer). finished runs after FinishWatching (the
  // launcher gives the dataset back). One run at a time: std::logic_error
  // while a run is watched.
  void StartWatching(std::shared_ptr<TZSThreadAssoc> thread, std::function<void()> finished = {});
  // A run is watched: from StartWatching until its notice has run.
  bool Watching() const { return Thread != nullptr; }

  // The timer's tick: milliseconds since the start and rules made so far.
  int64_t ElapsedMilliseconds() const;
  int32_t RulesSoFar() const;
  // What the run is doing once it no longer only searches: the stop taken
  // (by "Stop process" or for want of memory) and the rules being sorted;
  // empty while the search goes on.
  std::string StateText() const;
  // "Stop process" was pressed for the run watched.
  bool StopTaken() const { return StopPressed; }

  // "Stop process": the miner ends its search at its next itemset extension.
  void Stop();
  // Closing the program: the miner is stopped, its worker joined and the run
  // forgotten; no viewer opens. Nothing when no run is watched.
  void StopAndWait();

  // The memory the runs' viewers may take to copy their rules (0: the
  // default share of the memory left), the launcher's budget for the runs.
  size_t MemoryBudget = 0;

  // The window's side: shown with its timer on, then timer off and closed.
  std::function<void()> OnStart;
  std::function<void()> OnFinish;

 private:
  void FinishWatching(TZSThreadAssoc& thread);

  std::shared_ptr<TZSThreadAssoc> Thread;
  std::function<void()> Finished;
  uint32_t StartTick = 0;
  bool StopPressed = false;
};

// The progress dialog's state lines.
inline constexpr const char* SStopTaken = "Stop taken: the search ends";
std::string SortingAfterStopText(int32_t rules);    // "Stop taken: sorting the N rules found so far..."
std::string SortingText(int32_t rules);             // "Sorting the N rules..."
std::string SortingAfterMemoryText(int32_t rules);  // "Not enough memory: ... N rules; sorting them..."

}  // namespace varnel
