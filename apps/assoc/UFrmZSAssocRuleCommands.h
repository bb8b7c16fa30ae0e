// The rule viewer "Association Rule Viewer" without its window: its ten
// columns (the index of a column is its sort key in TZSRuleBase), the text of
// a cell, the direction of each column's sort, and the commands of its menu
// "Rule management": the beta of the F-measure, the rule table copied to the
// clipboard and saved to a file. The Qt window ui/UFrmZSAssocRule shows a
// rule base through a table model that calls these.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "apps/assoc/UCalcZSAssocRule.h"
#include "platform/UiPort.h"

namespace varnel {

inline constexpr const char* SZSAssocRuleViewerForm = "Association Rule Viewer";
inline constexpr const char* SRuleManagementMenu = "Rule management";
inline constexpr const char* SBetaItem = "Beta parameter for f-measure...";
inline constexpr const char* SCopyRulesItem = "Copy rules to clibpoard";
inline constexpr const char* SSaveRulesItem = "Save ruleset...";
inline constexpr const char* SBetaInputCaption = "Beta value for f-measure";
inline constexpr const char* SBetaInputPrompt = "Set the new value";
inline constexpr const char* SSaveRulesetTitle = "Save ruleset";
inline constexpr const char* SSaveRulesetFilter = "Textfile format (*.txt)|*.txt";

struct TRuleColumn {
  const char* Header;
  int Width;  // pixels; 0: the view's default
};
inline constexpr int RuleColumnCount = 10;
const std::array<TRuleColumn, RuleColumnCount>& RuleColumns();

// The text of a cell: Id, the two texts and the length as they are, the
// measures with four decimals (the F-measure with the rule base's beta).
std::string RuleCellText(const TZSRule& rule, int column);
// Columns 0 to 3 sort ascending, 4 to 9 descending.
inline bool SortsAscending(int column) { return column <= 3; }

// "Association rule viewer (Beta = %.2f)".
std::string ViewerCaption(double beta);
// "Number of rules : %d".
std::string RuleCountInformation(int32_t rules);

// "Copy rules to clibpoard": the whole table on the clipboard, under the
// busy cursor.
void CopyRulesToClipboard(const TZSRuleBase& rules);
// "Save ruleset...": when a file is chosen, the table written to it under
// the busy cursor; false when no file was chosen. A file that cannot be
// written is told by an error box.
bool SaveRuleset(const TZSRuleBase& rules);
// "Beta parameter for f-measure...": the input box with the current beta; on
// OK a number becomes the rule base's beta (a text that is not a number
// leaves it, silently). True when the beta changed.
bool ChangeBeta(TZSRuleBase& rules);

}  // namespace varnel
