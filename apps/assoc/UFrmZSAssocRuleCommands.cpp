/*
 * Gives the rule viewer its cell texts and carries out its copy, save and beta commands. For a
 * copy, CopyRulesToClipboard turns a memory budget into a text limit, RuleTableHead builds as much
 * of the table as fits, and the number of rules it reports decides between a full copy, a cut one
 * with a warning, and a refusal. Saving hands the whole table to SaveRuleTable with no such limit.
 */
#include "apps/assoc/UFrmZSAssocRuleCommands.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <string_view>

#include "core/data/files/UNumberFormat.h"

namespace varnel {

// The position of an entry is the column number that RuleCellText switches on and SortsAscending
// tests, so reordering the table means changing those too.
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

namespace {

// The room the last line of a head cut short needs.
constexpr size_t kCutLineRoom = 256;

// The bytes of a rule's line with its line end, from its texts' lengths and
// the widths its numbers mostly have (a lift or a conviction of 10 or more
// takes more).
size_t LineBytes(const TZSRule& rule) {
  size_t digits = 1;
  // One more digit per division by ten: 1234 gives 4, and any id below 10 gives 1.
  for (int32_t id = rule.Id; id >= 10; id /= 10) ++digits;
  // Ten columns need nine tabs, the length is taken as one digit, and each of the six measures as
  // six characters, such as 0.1234. An id of 12 with texts of 20 and 10 bytes makes 2 + 20 + 10 +
  // 9 + 2 + 1 + 36 = 80.
  constexpr size_t tabs = 9, lineEnd = 2, length = 1, measures = 6 * 6;
  return digits + rule.Antecedent.size() + rule.Consequent.size() + tabs + lineEnd + length + measures;
}

}  // namespace

TRuleTableHead RuleTableHead(const TZSRuleBase& rules, size_t maxBytes) {
  const std::string_view header = SRuleTableHeader, lineEnd = SRuleTableLineEnd;
  // The text is made in room taken once: growing it by doubling would leave
  // the allocator holding the blocks it outgrew, twice the text at the end.
  size_t room = header.size() + lineEnd.size();
  // Stops once the limit is passed, since the reservation is capped there anyway. An estimate that
  // falls short costs at most a reallocation: the loop that fills the text measures the real
  // lines.
  for (int32_t i = 0; i < rules.Count() && room <= maxBytes; ++i) room += LineBytes(rules.Rule(i));
  TRuleTableHead head;
  head.Text.reserve(std::min(room, maxBytes) + kCutLineRoom);
  // The header goes in without a test against maxBytes, so Text may exceed a very small limit
  // while Rules stays 0.
  head.Text.append(header).append(lineEnd);
  std::string line;
  for (int32_t i = 0; i < rules.Count(); ++i) {
    line.clear();
    AppendRuleLine(line, rules.Rule(i));
    // The first line that does not fit ends the head, even if a later one is shorter, so the rules
    // copied are an unbroken run from the start.
    if (head.Text.size() + line.size() + lineEnd.size() > maxBytes) break;
    head.Text.append(line).append(lineEnd);
    ++head.Rules;
  }
  return head;
}

std::string CopiedHeadText(int32_t copied, int32_t rules) {
  return "Only the first " + std::to_string(copied) + " of the " + std::to_string(rules) +
         " rules were copied (not enough memory for all of them): use \"" + SSaveRulesItem +
         "\" to write every rule";
}

std::string CopyRefusedText(int32_t rules) {
  return "Not enough memory to copy the " + std::to_string(rules) + " rules: use \"" + SSaveRulesItem +
         "\" to write every rule";
}

void CopyRulesToClipboard(const TZSRuleBase& rules, size_t memoryBudget) {
  std::string warning;
  {
    platform::BusyCursor busy;
    const size_t budget = memoryBudget != 0 ? memoryBudget : TZSAssocLearning::DefaultMemoryBudget();
    // The budget covers the peak of the whole copy, not the text alone: 400 MB allow 100 MB of
    // text.
    TRuleTableHead head = RuleTableHead(rules, budget / ClipboardBytesPerTextByte);
    // Tested before the zero case: an empty rule base has 0 of 0 rules and gets its header copied,
    // not a refusal.
    if (head.Rules == rules.Count()) {
      platform::Port().SetClipboardText(head.Text);
      return;
    }
    if (head.Rules == 0) {
      warning = CopyRefusedText(rules.Count());
    } else {
      warning = CopiedHeadText(head.Rules, rules.Count());
      // This line is not counted in the limit; the kCutLineRoom reserved beyond it is there to
      // take it without moving the text.
      head.Text += warning;
      head.Text += SRuleTableLineEnd;
      platform::Port().SetClipboardText(head.Text);
    }
  }
  // Told once the cursor is back.
  platform::ShowWarning(warning);
}

// True means that a file was chosen, even if writing it then failed and the error box was shown.
bool SaveRuleset(const TZSRuleBase& rules) {
  platform::FileRequest request;
  request.Title = SSaveRulesetTitle;
  request.Filter = SSaveRulesetFilter;
  request.DefaultExt = "txt";
  const auto path = platform::Port().SaveFile(request);
  if (!path) return false;
  try {
    // Ends with the try block, so the error box does not open under the busy cursor.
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
  // A cancelled box is caught first, so its missing text is never read, and beta is used only
  // after a successful read. Confirming the old value unchanged also returns true.
  if (!text || !TryReadNumber(*text, beta)) return false;
  rules.Beta = beta;
  return true;
}

}  // namespace varnel
