// The rule viewer "Association Rule Viewer" without its window: its ten
// columns (the index of a column is its sort key in TZSRuleBase), the text of
// a cell, the direction of each column's sort, and the commands of its menu
// "Rule management": the beta of the F-measure, the rule table copied to the
// clipboard and saved to a file. The Qt window ui/UFrmZSAssocRule shows a
// rule base through a table model that calls these.
#pragma once

#include <array>
#include <cstddef>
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

// Bytes a copy to the clipboard may take per byte of its text, at its peak:
// the text, made in room taken once, and the clipboard's copy beside it (the
// bytes a paste sends, held once); a program that pastes it as Latin-1 text
// has it converted for the time of the paste, two bytes a character more.
// (Measured: a copy of 240 MB of rules took 0.51 GB of address space, its
// paste 0.47 GB more.)
inline constexpr size_t ClipboardBytesPerTextByte = 4;

// The rule table's head: the header and the lines of the first rules, in the
// rule base's order, as many as fit in maxBytes (the header alone counted
// when not even it fits).
struct TRuleTableHead {
  std::string Text;
  int32_t Rules = 0;  // rule lines in Text
};
TRuleTableHead RuleTableHead(const TZSRuleBase& rules, size_t maxBytes);

// The last line of a copy cut to its head, and the warning that tells of it:
// "Only the first M of the N rules were copied (not enough memory for all of
// them): use "Save ruleset..." to write every rule".
std::string CopiedHeadText(int32_t copied, int32_t rules);
// The warning of a copy refused, when not even one rule fits: "Not enough
// memory to copy the N rules: use "Save ruleset..." to write every rule".
std::string CopyRefusedText(int32_t rules);

// "Copy rules to clibpoard": the table on the clipboard, under the busy
// cursor. The copy holds to the memory budget of a run (memoryBudget bytes;
// 0: TZSAssocLearning::DefaultMemoryBudget(), a share of the memory left to
// the process): when the whole table would take more, the clipboard gets the
// rules that fit followed by the CopiedHeadText line, and the warning says
// so; when not one rule fits, the clipboard is left as it was and the
// warning CopyRefusedText is shown.
void CopyRulesToClipboard(const TZSRuleBase& rules, size_t memoryBudget = 0);
// "Save ruleset...": when a file is chosen, the table written to it under
// the busy cursor; false when no file was chosen. A file that cannot be
// written is told by an error box.
bool SaveRuleset(const TZSRuleBase& rules);
// "Beta parameter for f-measure...": the input box with the current beta; on
// OK a number becomes the rule base's beta (a text that is not a number
// leaves it, silently). True when the beta changed.
bool ChangeBeta(TZSRuleBase& rules);

}  // namespace varnel
