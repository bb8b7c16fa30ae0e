// The dialogs of the memory-safe extractors and of the in-memory A PRIORI
// run, as plain fields, and the execution control of the extractors' runs.
//
// "Paramétrage assoc. memory safe" (TfrmMSAssocRuleParameter) is made once
// and reused, so the values typed last stay: support and confidence in
// percent, the largest itemset, the rule file's name (the name chosen stays
// from one run to the next) and "Visualize rules". "A Priori Parameters"
// (TdlgPrmAPriori) holds the two percentages.
//
// "Contrôle exécution" (TdlgControlExecution) is shown while an extractor
// runs on the GUI thread: the extractor lets window messages run every tenth
// of a second through Tick, so that the window's timer shows the rules made
// so far and its "Abort" button stops the run (the rule file then says it
// was stopped).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/UiPort.h"

namespace varnel {

inline constexpr const char* SMSAssocParameterCaption = "Paramétrage assoc. memory safe";
inline constexpr const char* SAPrioriParameterCaption = "A Priori Parameters";
inline constexpr const char* SControlExecutionCaption = "Contrôle exécution";
inline constexpr const char* SRuleFileFilter = "Ruleset|*.rules";
inline constexpr const char* SNoRuleFileName = "Give the rule file a name";
inline constexpr const char* SAPrioriSupportZero =
    "The minimum support must be greater than 0 % (a support of 0 % enumerates every subset of the items)";

struct TfrmMSAssocRuleParameter : platform::DialogRequest {
  std::string ClassName() const override { return "TfrmMSAssocRuleParameter"; }
  int32_t Support = 10;     // spinSupport "Support (%) :", 1..100
  int32_t Confidence = 75;  // spinConfiance "Confiance (%) :", 1..100
  int32_t Depth = 4;        // spinDepth "Max Depth :", 2..10
  std::string FileName;     // fileSave "Rulebase name :"
  bool LoadRules = true;    // chkLoad "Visualize rules"
  // The rule file is about to be written: OK asks before an existing file
  // is replaced (the item transaction file's command does not).
  bool AskBeforeReplacing = false;
  // OK was given for the file as it is named (the dialog asked, or there was
  // nothing to replace); the command asks itself otherwise.
  bool ReplaceConfirmed = false;

  static constexpr int32_t MinPercent = 1, MaxPercent = 100, MinDepth = 2, MaxDepth = 10;
  // Why OK is refused (an empty file name); empty when acceptable.
  std::string Refusal() const;
  // OK for the file named: true when nothing is to be replaced or the user
  // agrees to replace it (asked through the port).
  bool ConfirmReplacing();
};

struct TdlgPrmAPriori : platform::DialogRequest {
  std::string ClassName() const override { return "TdlgPrmAPriori"; }
  int32_t Support = 33;     // spinSupport "Support min :", 0..100 %
  int32_t Confidence = 75;  // spinConfiance "Confidence min :", 0..100 %
  // Why OK is refused (a support of 0 %); empty when acceptable.
  std::string Refusal() const;
};

// "[%d] règles en %d ms."
std::string ExecutionProgressText(int32_t rules, int64_t milliseconds);

class TExecutionControl {
 public:
  static constexpr uint32_t PumpInterval = 100;  // milliseconds between two message runs
  static constexpr int TimerInterval = 300;      // the window's timer

  // A run starts: its stop and its rule counter; the window shows itself.
  void Start(std::function<void()> stop, std::function<int32_t()> rules);
  // Called by the extractor now and then: lets window messages run when a
  // tenth of a second has passed since they last did (at once the first time).
  void Tick();
  // "Abort": the run stops at its next step.
  void Abort();
  // The run is over: the window hides.
  void Finish();
  bool Running() const { return Active; }

  int64_t ElapsedMilliseconds() const;
  int32_t RulesSoFar() const { return Rules ? Rules() : 0; }

  std::function<void()> OnStart;
  std::function<void()> OnFinish;

 private:
  std::function<void()> Stop;
  std::function<int32_t()> Rules;
  bool Active = false;
  bool Pumped = false;
  uint32_t StartTick = 0;
  uint32_t LastPump = 0;
};

}  // namespace varnel
