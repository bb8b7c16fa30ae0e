// The rule table the viewer copies and saves, the viewer's commands and the
// parameter dialog's fields, through the scripted port.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <random>
#include <fstream>
#include <cmath>
#include <sstream>

#include "apps/assoc/UBufString.h"
#include "apps/assoc/UDlgPrmZSAssocRule.h"
#include "apps/assoc/UFrmZSAssocRuleCommands.h"
#include "core/data/model/UExceptions.h"
#include "platform/ScriptedPort.h"

using namespace varnel;
namespace fs = std::filesystem;

namespace {

// A rule base of two rules with round measures.
std::unique_ptr<TZSRuleBase> TwoRules() {
  auto rules = std::make_unique<TZSRuleBase>(1.0);
  auto add = [&](int32_t id, std::string x, std::string y, int32_t nx, double s, double c, double r, double l,
                 double v) {
    TZSRule rule;
    rule.Id = id;
    rule.AntecedentLength = nx;
    rule.ConsequentLength = 1;
    rule.Length = nx + 1;
    rule.Support = s;
    rule.Confidence = c;
    rule.Recall = r;
    rule.Lift = l;
    rule.Conviction = v;
    rules->Add(rule, x, y);
  };
  add(1, "a=x & b=y", "c=z", 2, 0.25, 0.8, 0.5, 1.6, 2.5);
  add(2, "d", "c=w", 1, 0.125, 1.0, 0.25, 1.0, 1.75);
  return rules;
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(text.substr(start, end - start));
  EXPECT_EQ(start, text.size()) << "the last line has no CR LF";
  return lines;
}

const std::string kHeader =
    "Id\tAntecedent\tConsequent\tLength\tSupport\tConfidence\tRecall\tF-measure\tLift\tConviction";

}  // namespace

// Every sort key orders the rule base as a stable sort by the key's order
// would: texts byte by byte (bytes above 127 after the others), lengths
// around the 16 bytes the sort packs into its keys, shared beginnings,
// repeated texts and measures, a measure that is not a number.
TEST(ZSRuleTable, EverySortKeyIsAStableSortByItsOrder) {
  std::mt19937 gen(5);
  const std::string letters = "aAbB & =\xc3\xa9z";
  auto text = [&] {
    std::string t = (gen() % 2 == 0) ? "department1=t & " : "";
    for (int k = static_cast<int>(gen() % 24); k > 0; --k) t += letters[gen() % letters.size()];
    return t;
  };
  TZSRuleBase rules(2.0);
  for (int i = 1; i <= 3000; ++i) {
    TZSRule r;
    r.Id = (i * 7919) % 3001;
    const std::string antecedent = text();
    const std::string consequent = (i % 3 == 0) ? "c" : text();
    r.AntecedentLength = 1 + static_cast<int32_t>(gen() % 3);
    r.ConsequentLength = 1 + static_cast<int32_t>(gen() % 2);
    r.Length = r.AntecedentLength + r.ConsequentLength;
    r.Support = (gen() % 10) / 10.0;
    r.Confidence = (i == 17) ? std::nan("") : (gen() % 7) / 7.0;
    r.Recall = (gen() % 5) / 5.0;
    r.Lift = (gen() % 13) / 3.0;
    r.Conviction = (gen() % 11) / 2.0;
    rules.Add(r, antecedent, consequent);
  }
  using R = TZSRule;
  auto text3 = [](const R& a, const R& b, int32_t la, int32_t lb, std::string_view ta, std::string_view tb) {
    return la != lb ? la < lb : ta < tb;
  };
  auto desc = [](double a, double b) { return a > b || (a == a && b != b); };
  const std::function<bool(const R&, const R&)> less[] = {
      [](const R& a, const R& b) { return a.Id < b.Id; },
      [&](const R& a, const R& b) { return text3(a, b, a.AntecedentLength, b.AntecedentLength, a.Antecedent, b.Antecedent); },
      [&](const R& a, const R& b) { return text3(a, b, a.ConsequentLength, b.ConsequentLength, a.Consequent, b.Consequent); },
      [](const R& a, const R& b) { return a.Length < b.Length; },
      [&](const R& a, const R& b) { return desc(a.Support, b.Support); },
      [&](const R& a, const R& b) { return desc(a.Confidence, b.Confidence); },
      [&](const R& a, const R& b) { return desc(a.Recall, b.Recall); },
      [&](const R& a, const R& b) { return desc(a.FMeasure(), b.FMeasure()); },
      [&](const R& a, const R& b) { return desc(a.Lift, b.Lift); },
      [&](const R& a, const R& b) { return desc(a.Conviction, b.Conviction); },
      [](const R& a, const R& b) {
        if (a.Consequent != b.Consequent) return a.Consequent < b.Consequent;
        if (a.AntecedentLength != b.AntecedentLength) return a.AntecedentLength < b.AntecedentLength;
        return a.Antecedent < b.Antecedent;
      },
  };
  for (int32_t key = 0; key <= 10; ++key) {
    rules.Sort(key == 3 ? 1 : 4);  // from another order
    // The rules move in place: a rule is known by its Id (all different).
    std::vector<R> expected;
    for (int32_t i = 0; i < rules.Count(); ++i) expected.push_back(rules.Rule(i));
    std::stable_sort(expected.begin(), expected.end(), [&](const R& a, const R& b) { return less[key](a, b); });
    rules.Sort(key == 10 ? -1 : key);
    for (int32_t i = 0; i < rules.Count(); ++i) {
      const R& got = rules.Rule(i);
      const R& want = expected[static_cast<size_t>(i)];
      ASSERT_EQ(got.Id, want.Id) << "key " << key << " at " << i;
      ASSERT_EQ(got.Antecedent, want.Antecedent);
      ASSERT_EQ(got.Consequent, want.Consequent);
    }
  }
}

TEST(ZSRuleTable, BufferGrowsByItsStepAndKeepsWhatWasWritten) {
  TBufString buffer(4);
  buffer.Reset();
  buffer.Append("abc");
  EXPECT_EQ(buffer.Capacity, 4);
  buffer.Append("");
  EXPECT_EQ(buffer.LastLength, 0);
  buffer.Append("defghij");  // needs room up to the 11th character: grows twice
  EXPECT_EQ(buffer.Capacity, 12);
  EXPECT_EQ(buffer.WritePosition, 11);
  buffer.Finish();
  EXPECT_EQ(buffer.Text, "abcdefghij");
}

// The header, then one line per rule in the rule base's order, every line
// ending with CR LF; the file holds the same bytes; a rule base with no rule
// gives the header alone.
TEST(ZSRuleTable, TextAndFileHoldTheHeaderAndOneLinePerRuleEachEndingWithCrLf) {
  const auto rules = TwoRules();
  const std::string text = RuleTableText(*rules);
  EXPECT_EQ(Lines(text), (std::vector<std::string>{
                             kHeader,
                             "1\ta=x & b=y\tc=z\t3\t0.2500\t0.8000\t0.5000\t0.6154\t1.6000\t2.5000",
                             "2\td\tc=w\t2\t0.1250\t1.0000\t0.2500\t0.4000\t1.0000\t1.7500",
                         }));
  const fs::path dir = fs::temp_directory_path() / "palvorn_rule_table";
  fs::create_directories(dir);
  SaveRuleTable(*rules, (dir / "rules.txt").string());
  EXPECT_EQ(ReadFile(dir / "rules.txt"), text);

  rules->Sort(4);  // support, descending: the order written
  EXPECT_EQ(Lines(RuleTableText(*rules))[1].substr(0, 2), "1\t");
  rules->Sort(0);

  const TZSRuleBase none(1.0);
  EXPECT_EQ(RuleTableText(none), kHeader + "\r\n");
  SaveRuleTable(none, (dir / "none.txt").string());
  EXPECT_EQ(ReadFile(dir / "none.txt"), kHeader + "\r\n");
  // A file that cannot be made leaves nothing behind.
  EXPECT_THROW(SaveRuleTable(none, (dir / "missing" / "x.txt").string()), std::runtime_error);
  fs::remove_all(dir);
}

// The viewer's commands: copying puts the table on the clipboard under the
// busy cursor; saving asks for a file with the dialog's title, filter and
// extension and writes the same table; a new beta changes the F-measure
// column, the caption and the next table, and nothing else; a beta that is
// not a number is ignored without a message.
TEST(ZSRuleViewerCommands, CopySaveAndBetaThroughThePort) {
  platform::ScopedScriptedPort port;
  const auto rules = TwoRules();
  CopyRulesToClipboard(*rules);
  EXPECT_EQ(port.Clipboard, RuleTableText(*rules));
  EXPECT_EQ(port.Cursors, (std::vector<platform::Cursor>{platform::Cursor::Busy, platform::Cursor::Default}));

  const fs::path file = fs::temp_directory_path() / "palvorn_saved_rules.txt";
  port.Files = {std::nullopt, file.string()};
  EXPECT_FALSE(SaveRuleset(*rules));
  EXPECT_TRUE(SaveRuleset(*rules));
  ASSERT_EQ(port.FileRequests.size(), 2u);
  EXPECT_EQ(port.FileRequests[1].Title, "Save ruleset");
  EXPECT_EQ(port.FileRequests[1].Filter, "Textfile format (*.txt)|*.txt");
  EXPECT_EQ(port.FileRequests[1].DefaultExt, "txt");
  EXPECT_EQ(ReadFile(file), RuleTableText(*rules));
  fs::remove(file);

  const std::string before = RuleTableText(*rules);
  EXPECT_EQ(ViewerCaption(rules->Beta), "Association rule viewer (Beta = 1.00)");
  port.Texts = {std::string("2"), std::string("two"), std::nullopt};
  EXPECT_TRUE(ChangeBeta(*rules));
  EXPECT_FALSE(ChangeBeta(*rules));
  EXPECT_FALSE(ChangeBeta(*rules));
  EXPECT_EQ(rules->Beta, 2.0);
  EXPECT_EQ(ViewerCaption(rules->Beta), "Association rule viewer (Beta = 2.00)");
  // F = 5 * 0.8 * 0.5 / (0.5 + 4 * 0.8)
  EXPECT_EQ(RuleCellText(rules->Rule(0), 7), "0.5405");
  const std::vector<std::string> was = Lines(before), now = Lines(RuleTableText(*rules));
  ASSERT_EQ(was.size(), now.size());
  for (size_t i = 1; i < was.size(); ++i) {
    auto fields = [](const std::string& line) {
      std::vector<std::string> f;
      std::stringstream s(line);
      for (std::string cell; std::getline(s, cell, '\t');) f.push_back(cell);
      return f;
    };
    std::vector<std::string> a = fields(was[i]), b = fields(now[i]);
    ASSERT_EQ(a.size(), 10u);
    EXPECT_NE(a[7], b[7]);
    a[7] = b[7];
    EXPECT_EQ(a, b);
  }
  EXPECT_TRUE(port.Messages.empty());
}

// A copy holds to the memory budget of a run: the clipboard and its copies
// take ClipboardBytesPerTextByte bytes per byte of text, so the text of a
// copy stays within the budget's share; a table that does not fit is cut
// after the last rule that does, with a last line that says how many rules
// there are and to save them, and the same warning; when not one rule fits,
// the clipboard keeps what it held and the warning says why.
TEST(ZSRuleViewerCommands, ACopyHoldsToTheMemoryBudget) {
  const std::string header = kHeader + "\r\n";
  const std::string first = "1\ta=x & b=y\tc=z\t3\t0.2500\t0.8000\t0.5000\t0.6154\t1.6000\t2.5000\r\n";
  const std::string second = "2\td\tc=w\t2\t0.1250\t1.0000\t0.2500\t0.4000\t1.0000\t1.7500\r\n";
  const std::string cut =
      "Only the first 1 of the 2 rules were copied (not enough memory for all of them): use \"Save ruleset...\" to "
      "write every rule";
  const std::string refused = "Not enough memory to copy the 2 rules: use \"Save ruleset...\" to write every rule";
  const size_t k = ClipboardBytesPerTextByte;
  const size_t whole = (header + first + second).size();
  const struct {
    size_t Budget;
    std::string Clipboard, Warning;
  } cases[] = {
      {0, header + first + second, ""},  // the default share of the memory left
      {k * whole, header + first + second, ""},
      {k * whole - 1, header + first + cut + "\r\n", cut},
      {k * (header + first).size(), header + first + cut + "\r\n", cut},
      {k * (header + first).size() - 1, "held before", refused},
      {1, "held before", refused},
  };
  const auto rules = TwoRules();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Budget);
    platform::ScopedScriptedPort port;
    port.Clipboard = "held before";
    CopyRulesToClipboard(*rules, c.Budget);
    EXPECT_EQ(port.Clipboard, c.Clipboard);
    if (c.Warning.empty()) {
      EXPECT_TRUE(port.Messages.empty());
    } else {
      ASSERT_EQ(port.Messages.size(), 1u);
      EXPECT_EQ(port.Messages[0].Kind, platform::MessageKind::Warning);
      EXPECT_EQ(port.Messages[0].Text, c.Warning);
    }
    EXPECT_EQ(port.Cursors, (std::vector<platform::Cursor>{platform::Cursor::Busy, platform::Cursor::Default}));
  }
}

TEST(ZSRuleViewerCommands, CellsFollowTheColumnTable) {
  const auto rules = TwoRules();
  std::vector<std::string> headers, cells;
  for (int c = 0; c < RuleColumnCount; ++c) {
    headers.push_back(RuleColumns()[static_cast<size_t>(c)].Header);
    cells.push_back(RuleCellText(rules->Rule(1), c));
  }
  std::string joined;
  for (const auto& h : headers) joined += (joined.empty() ? "" : "\t") + h;
  EXPECT_EQ(joined, kHeader);
  EXPECT_EQ(cells, (std::vector<std::string>{"2", "d", "c=w", "2", "0.1250", "1.0000", "0.2500", "0.4000",
                                             "1.0000", "1.7500"}));
  EXPECT_EQ(RuleColumns()[0].Width, 30);
  EXPECT_EQ(RuleColumns()[1].Width, 350);
  EXPECT_EQ(RuleColumns()[2].Width, 150);
  for (int c = 0; c < RuleColumnCount; ++c) EXPECT_EQ(SortsAscending(c), c <= 3) << c;
}

// ---------------------------------------------------------------- parameter dialog

// The dialog's fields become the miner's parameters; the consequent is kept
// one item shorter than the rule, and the list shows the lengths as typed.
TEST(ZSParameterDialog, BuildsTheParametersWithTheConsequentLimit) {
  TdlgPrmZSAssoc dialog;
  EXPECT_EQ(dialog.Support, "0.1");
  EXPECT_EQ(dialog.Confidence, "0.8");
  EXPECT_EQ(dialog.RuleLength, 4);
  EXPECT_EQ(dialog.ConsLength, 1);
  EXPECT_EQ(dialog.Beta, "1");
  struct Case {
    int32_t Rule, Consequent, Expected;
  };
  for (const Case& c : {Case{2, 3, 1}, Case{4, 1, 1}, Case{4, 3, 3}, Case{4, 9, 3}, Case{6, 2, 2}}) {
    dialog.RuleLength = c.Rule;
    dialog.ConsLength = c.Consequent;
    const auto p = dialog.BuildParameters();
    EXPECT_EQ(p->MaxRuleLength, c.Rule);
    EXPECT_EQ(p->MaxConsequentLength, c.Expected) << c.Rule << " " << c.Consequent;
  }
  dialog.Support = " 0.25 ";
  dialog.Confidence = "0.5";
  dialog.Beta = "2";
  dialog.RuleLength = 4;
  dialog.ConsLength = 2;
  const auto p = dialog.BuildParameters();
  EXPECT_EQ(p->MinSupport, 0.25);
  EXPECT_EQ(p->MinConfidence, 0.5);
  EXPECT_EQ(p->Beta, 2.0);
  EXPECT_EQ(ListParameters(*p), (std::vector<std::string>{"Min support = 0.2500", "Min confidence = 0.5000",
                                                          "Max rule length = 4", "Max cons. length = 2"}));
}

// A text that is not a number is refused with a message naming the field
// (no silent fallback to other thresholds); a minimum support of 0 or less is
// refused too.
TEST(ZSParameterDialog, RefusesATextThatIsNotANumberNamingItsFieldAndASupportOfZero) {
  struct Case {
    std::string TdlgPrmZSAssoc::*Field;
    std::string Text;
    std::string Message;
  };
  const Case cases[] = {
      {&TdlgPrmZSAssoc::Support, "0,1", "\"0,1\" is not a valid number for \"Support\""},
      {&TdlgPrmZSAssoc::Confidence, "", "\"\" is not a valid number for \"Confidence\""},
      {&TdlgPrmZSAssoc::Beta, "one", "\"one\" is not a valid number for \"Beta (for F-measure)\""},
      {&TdlgPrmZSAssoc::Support, "0", MsgSupportNotPositive},
      {&TdlgPrmZSAssoc::Support, "-0.1", MsgSupportNotPositive},
  };
  for (const Case& c : cases) {
    TdlgPrmZSAssoc dialog;
    dialog.*c.Field = c.Text;
    EXPECT_EQ(dialog.Refusal(), c.Message);
    try {
      dialog.BuildParameters();
      ADD_FAILURE() << c.Text << " was accepted";
    } catch (const EInvalidArgument& e) {
      EXPECT_EQ(e.what(), c.Message);
    }
  }
  TdlgPrmZSAssoc dialog;
  EXPECT_EQ(dialog.Refusal(), "");
  dialog.RuleLength = 1;
  EXPECT_EQ(dialog.Refusal(), MsgRuleLengthTooSmall);
}
