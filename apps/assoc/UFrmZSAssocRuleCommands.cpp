#include "apps/assoc/UFrmZSAssocRuleCommands.h"

#include <stdexcept>

#include "core/data/files/UNumberFormat.h"

namespace varnel {

const std::array<TRuleColumn, RuleColumnCount>& RuleColumns() {
  static const std::array<TRuleColumn, RuleColumnCount> columns = {{
      {"Id", 30},
      {"Antecedent", 350},
      {"Consequent", 150},
      {"Length", 0},
      {"Support", 0},
      {"Confidence", 0},
      {"Recall", 0},
      {"F-measure", 0},
      {"Lift", 0},
      {"Conviction", 0},
  }};
  return columns;
}

std::string RuleCellText(const TZSRule& rule, int column) {
  switch (column) {
    case 0: return std::to_string(rule.Id);
    case 1: return std::string(rule.Antecedent);
    case 2: return std::string(rule.Consequent);
    case 3: return std::to_string(rule.Length);
    case 4: return FormatFloatFixed(rule.Support, 4);
    case 5: return FormatFloatFixed(rule.Confidence, 4);
    case 6: return FormatFloatFixed(rule.Recall, 4);
    case 7: return FormatFloatFixed(rule.FMeasure(), 4);
    case 8: return FormatFloatFixed(rule.Lift, 4);
    case 9: return FormatFloatFixed(rule.Conviction, 4);
    default: return std::string();
  }
}

std::string ViewerCaption(double beta) {
  return "Association rule viewer (Beta = " + FormatFloatFixed(beta, 2) + ")";
}

std::string RuleCountInformation(int32_t rules) { return "Number of rules : " + std::to_string(rules); }

void CopyRulesToClipboard(const TZSRuleBase& rules) {
  platform::BusyCursor busy;
  platform::Port().SetClipboardText(RuleTableText(rules));
}

bool SaveRuleset(const TZSRuleBase& rules) {
  platform::FileRequest request;
  request.Title = SSaveRulesetTitle;
  request.Filter = SSaveRulesetFilter;
  request.DefaultExt = "txt";
  const auto path = platform::Port().SaveFile(request);
  if (!path) return false;
  try {
    platform::BusyCursor busy;
    SaveRuleTable(rules, *path);
  } catch (const std::exception& e) {
    platform::ShowError(e.what());
  }
  return true;
}

bool ChangeBeta(TZSRuleBase& rules) {
  const auto text = platform::Port().InputText(SBetaInputCaption, SBetaInputPrompt, FormatFloatGeneral(rules.Beta, 15));
  double beta;
  if (!text || !TryReadNumber(*text, beta)) return false;
  rules.Beta = beta;
  return true;
}

}  // namespace varnel
