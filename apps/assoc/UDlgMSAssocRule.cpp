/*
 * Refuses dialog input that cannot start a run, and paces a long run on the GUI thread. Start
 * stores the run's two callbacks, Tick lets window messages through as the run goes on, and Abort
 * calls the stored stop. Finish drops both callbacks.
 */
#include "apps/assoc/UDlgMSAssocRule.h"

#include <filesystem>

#include "apps/assoc/files/UMSRuleFile.h"
#include "platform/System.h"

namespace varnel {

std::string TfrmMSAssocRuleParameter::Refusal() const { return FileName.empty() ? SNoRuleFileName : std::string(); }

bool TfrmMSAssocRuleParameter::ConfirmReplacing() {
  std::error_code error;
  ReplaceConfirmed = !AskBeforeReplacing || !std::filesystem::exists(FileName, error) ||
                     platform::Confirm(ReplaceRuleFileQuestion(FileName));
  return ReplaceConfirmed;
}

std::string TdlgPrmAPriori::Refusal() const { return Support <= 0 ? SAPrioriSupportZero : std::string(); }

std::string ExecutionProgressText(int32_t rules, int64_t milliseconds) {
  return "[" + std::to_string(rules) + "] règles en " + std::to_string(milliseconds) + " ms.";
}

void TExecutionControl::Start(std::function<void()> stop, std::function<int32_t()> rules) {
  Stop = std::move(stop);
  Rules = std::move(rules);
  Active = true;
  Pumped = false;
  StartTick = platform::TickCount();
  if (OnStart) OnStart();
}

void TExecutionControl::Tick() {
  if (!Active) return;
  const uint32_t now = platform::TickCount();
  // Unsigned subtraction survives the counter's wrap: from 4294967290 to 50 is 56 ms, still too
  // soon.
  if (Pumped && static_cast<uint32_t>(now - LastPump) < PumpInterval) return;
  // Stamped before the messages run, so a Tick re-entered from one of them within the interval
  // returns.
  Pumped = true;
  LastPump = now;
  platform::Port().ProcessMessages();
}

void TExecutionControl::Abort() {
  if (Active && Stop) Stop();
}

void TExecutionControl::Finish() {
  if (!Active) return;
  // Cleared first, so a nested Finish does nothing.
  Active = false;
  if (OnFinish) OnFinish();
  Stop = nullptr;
  Rules = nullptr;
}

int64_t TExecutionControl::ElapsedMilliseconds() const {
  return Active ? static_cast<uint32_t>(platform::TickCount() - StartTick) : 0;
}

}  // namespace varnel
