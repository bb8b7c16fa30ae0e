// The rule-base and decision-list windows without widgets: the rows and
// texts shown, sorting by column, cutting the list, the text export and the
// hand-over to the knowledge-base management window.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "core/data/files/UNumberFormat.h"
#include "core/data/grid/statgrid.h"
#include "core/methods/rules/UCalcDecisionListCN2.h"
#include "core/methods/rules/UCalcRuleInductionCN2.h"
#include "core/methods/rules/UFrmDecisionList.h"
#include "core/methods/rules/UFrmKBSInducted.h"
#include "core/methods/tests/RuleFixtures.h"
#include "core/workbench/UFrmKBSManagementCommands.h"
#include "platform/testing/WriteFaults.h"

using namespace varnel;
using namespace varnel::ruletest;

namespace {

// contact-lenses in a learning-set grid, the model window of the method shown.
class RuleWindows : public RulesOnData {
 protected:
  // The base fixture comes first, and the grid must hold its dataset before the analysis is built,
  // because the analysis works on the grid's dataset and not on one of its own.
  void SetUp() override {
    RulesOnData::SetUp();
    InitDataModule();
    Grid.ReplaceDataset(test_support::ReadArffFile(TestData("contact-lenses.arff")));
    Analysis = std::make_unique<TDatasetAnalysisGrid>(Grid.GetDataset(), "contact-lenses.fvm");
    const int32_t p = Grid.GetDataset().Count();
    // The class is the last variable of the file: with p variables it has index p - 1, and indices
    // 0 to p - 2 become the predictive attributes.
    Analysis->SetClassAttribute(Grid.GetDataset().GetVariable(p - 1));
    for (int32_t i = 0; i < p - 1; ++i) Analysis->GetPredictiveAttributes().Add(Grid.GetDataset().GetVariable(i));
    // The variables belong to the grid's dataset, so this list must only borrow them; owning them
    // too would delete them twice.
    Analysis->GetPredictiveAttributes().OwnsItems = false;
    Analysis->StatGrid = &Grid;
  }
  void TearDown() override {
    // The model goes first, while the grid and the analysis it was built on still exist and before
    // the base fixture takes its own state down.
    Model.reset();
    RulesOnData::TearDown();
  }
  // Learns the chosen method on all the examples and returns the first window of type W among the
  // port's results, or null when none was shown. Callers assert on null before using it.
  template <class W>
  std::shared_ptr<W> Learn(const char* dialog, const std::vector<std::pair<std::string, std::string>>& keys = {}) {
    // The method and its keys have to be chosen before BuildAnalysisObject, which is given only
    // the analysis and no method.
    ChooseMethod(dialog, keys);
    Model = BuildAnalysisObject(*Analysis, true);
    TListeIndividus all(Grid.GetDataset().ExampleCount);
    all.FillAll();
    Model->Learn(all, Analysis.get());
    for (auto& r : Port.Results)
      if (auto w = std::dynamic_pointer_cast<W>(r)) return w;
    return nullptr;
  }
  // Expects exactly one new result since the count "before" was taken. It gives null when nothing
  // or more than one was shown, or when the last result is another kind of window.
  std::shared_ptr<TGestionKBS> HandedOver(size_t before) {
    if (Port.Results.size() != before + 1) return nullptr;
    return std::dynamic_pointer_cast<TGestionKBS>(Port.Results.back());
  }

  // Members are destroyed in reverse order, so the analysis goes before the grid whose dataset it
  // uses.
  TStatGrid Grid;
  std::unique_ptr<TDatasetAnalysisGrid> Analysis;
  std::unique_ptr<TComiteLearning> Model;
};

// The cells come in the order of the rows shown, so the result changes with each sort.
std::vector<std::string> Column(const TFrmKBSInducted& w, int32_t column) {
  std::vector<std::string> cells;
  for (const auto& row : w.Rows) cells.push_back(row.Cells[size_t(column)]);
  return cells;
}

TEST_F(RuleWindows, TheRuleBaseListsEveryRuleAndTheDefaultCounts) {
  auto w = Learn<TFrmKBSInducted>("TFrmDlgPrmCN2", {{"Significance", "0.5"}});
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->Caption(), "Rule base");
  const int32_t n = w->RuleBase->Count();
  ASSERT_GE(n, 2);
  // The text starts with a space, as the default rule's text at the bottom does.
  EXPECT_EQ(w->TopText, " Number of rules : " + std::to_string(n));
  ASSERT_EQ(int32_t(w->Rows.size()), n);
  // Before any click the rows stand in the rule base's order, so row 0 is rule 0. Its support cell
  // is element 0 of the distribution, the total, written as an integer.
  const TRegle& first = *w->RuleBase->GetRegle(0);
  EXPECT_EQ(w->Rows[0].Cells, (std::vector<std::string>{"1", "If", first.GetPremiseText(), "then",
                                                        first.GetConclusionText(),
                                                        std::to_string(int(first.Distribution.GetValue(0))),
                                                        FormatFloatFixed(first.Accuracy, 3),
                                                        FormatFloatFixed(first.LiftMeasure, 3)}));
  // Element 0 is the total over the classes, so the class counts shown start at element 1.
  const TVecteur& d = w->RuleBase->DefaultRule->Distribution;
  // The classes in their category order: the order of their first examples
  // in the file.
  EXPECT_EQ(w->BottomText, " Default rule : [none:" + FormatFloatFixed(d.GetValue(1), 0) + " , soft:" +
                               FormatFloatFixed(d.GetValue(2), 0) + " , hard:" + FormatFloatFixed(d.GetValue(3), 0) +
                               "]");
}

TEST_F(RuleWindows, SupportSortsAscendingThenDescendingAndTheNumberColumnRestoresTheOrder) {
  auto w = Learn<TFrmKBSInducted>("TFrmDlgPrmCN2", {{"Significance", "0.5"}});
  ASSERT_NE(w, nullptr);
  auto supports = [&] {
    std::vector<int> v;
    for (const std::string& s : Column(*w, TFrmKBSInducted::ColSupport)) v.push_back(std::stoi(s));
    return v;
  };
  // The first click on a column sorts upwards and a second click on the same column reverses it,
  // so the two clicks must follow each other directly.
  w->ColumnClick(TFrmKBSInducted::ColSupport);
  const std::vector<int> up = supports();
  EXPECT_TRUE(std::is_sorted(up.begin(), up.end()));
  w->ColumnClick(TFrmKBSInducted::ColSupport);
  const std::vector<int> down = supports();
  // Read from its end, a descending list is ascending.
  EXPECT_TRUE(std::is_sorted(down.rbegin(), down.rend()));
  // Were all supports equal, both sorted checks would pass without any sorting; two different ends
  // rule that out.
  EXPECT_NE(down.front(), down.back());
  w->ColumnClick(TFrmKBSInducted::ColNumber);
  std::vector<std::string> numbers;
  // The expected numbers follow their value. A sort of the cells as text would put "10" before "2"
  // once there are ten rules.
  for (int32_t r = 1; r <= w->RuleBase->Count(); ++r) numbers.push_back(std::to_string(r));
  EXPECT_EQ(Column(*w, TFrmKBSInducted::ColNumber), numbers);
  // The unnamed columns do nothing.
  w->ColumnClick(TFrmKBSInducted::ColSupport);
  // The order compared is the one left by the support sort, so a click that fell back to another
  // order could be noticed.
  const auto before = Column(*w, TFrmKBSInducted::ColNumber);
  w->ColumnClick(TFrmKBSInducted::ColIf);
  EXPECT_EQ(Column(*w, TFrmKBSInducted::ColNumber), before);
}

TEST_F(RuleWindows, PruningAtTheFirstRowMovesEveryRulesCountsToTheDefaultRule) {
  auto w = Learn<TFrmKBSInducted>("TFrmDlgPrmCN2", {{"Significance", "0.5"}});
  ASSERT_NE(w, nullptr);
  // Row -1 stands for no selection: the user is told so, and the cut below still finds its rules.
  w->PruneRulesHere(-1);
  EXPECT_EQ(Port.MessageTexts(), std::vector<std::string>{"You must select an item before"});
  // The sum is made on a copy and before the cut, since the rules are gone from the base
  // afterwards. Element 0, the total, is added along with classes 1 to K, which keeps it equal to
  // their sum.
  TVecteur expected = w->RuleBase->DefaultRule->Distribution;
  for (TObject* item : *w->RuleBase)
    for (int32_t c = 0; c <= expected.K; ++c) expected.Data[size_t(c)] += static_cast<TRegle*>(item)->Distribution.Data[size_t(c)];
  // The cut takes the given row and those after it, so row 0 empties the base.
  w->PruneRulesHere(0);
  EXPECT_EQ(w->RuleBase->Count(), 0);
  EXPECT_TRUE(w->Rows.empty());
  EXPECT_EQ(w->TopText, " Number of rules : 0");
  EXPECT_EQ(w->RuleBase->DefaultRule->Distribution.Data, expected.Data);
}

TEST_F(RuleWindows, CreateKBSHandsACopyOfTheRulesInDisplayOrder) {
  auto w = Learn<TFrmKBSInducted>("TFrmDlgPrmCN2", {{"Significance", "0.5"}});
  ASSERT_NE(w, nullptr);
  // Without this sort the display order would be the learned order, and the comparison below could
  // not tell which of the two is handed over.
  w->ColumnClick(TFrmKBSInducted::ColSupport);
  // Learning has already put a window among the results, so the count is taken just before the
  // hand-over.
  const size_t before = Port.Results.size();
  w->CreateKBS();
  auto kbs = HandedOver(before);
  ASSERT_NE(kbs, nullptr);
  // Only the listed rules are handed over here; the default rule adds none, unlike the decision
  // list's hand-over.
  ASSERT_EQ(kbs->RuleBase()->Count(), w->RuleBase->Count());
  for (int32_t r = 0; r < kbs->RuleBase()->Count(); ++r)
    EXPECT_EQ(kbs->RuleBase()->GetRegle(r)->GetPremiseText(), w->Rows[size_t(r)].Cells[TFrmKBSInducted::ColPremise]);
}

// The decision list's text among the writers on a full disk and in a
// read-only folder (platform/testing/WriteFaults.h).
TEST_F(RuleWindows, TheDecisionListKeepsThePreviousFileOnAFullDiskAndInAReadOnlyFolder) {
  auto w = Learn<TFrmDecisionList>("TFrmDlgDLCn2", {{"Significance", "0.5"}});
  ASSERT_NE(w, nullptr);
  // The process number in the name keeps test runs at the same time out of each other's folder.
  const auto root = std::filesystem::temp_directory_path() / ("decision_list_faults_" + std::to_string(::getpid()));
  // The function makes one attempt at saving to the target it is given and returns what the user
  // was told about it.
  writefaults::CheckWriteFaults({"decision list", "list.txt",
                                 [&](const std::filesystem::path& target) {
                                   // Messages of an earlier attempt are dropped, so that the text
                                   // returned belongs to this one alone.
                                   Port.Messages.clear();
                                   // The queued path is the answer to the file dialog that
                                   // SaveToTextFile opens, so it must be there before the call.
                                   Port.Files.push_back(target.string());
                                   w->SaveToTextFile();
                                   std::string told;
                                   for (const std::string& m : Port.MessageTexts()) told += m;
                                   return told;
                                 }},
                                root);
  std::filesystem::remove_all(root);
}

TEST_F(RuleWindows, TheDecisionListShowsCopiesSavesAndCutsItsRules) {
  auto w = Learn<TFrmDecisionList>("TFrmDlgDLCn2", {{"Significance", "0.5"}});
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->Caption(), "Decision List");
  const int32_t n = w->RuleList->Count();
  // With two rules at least, node 1 is a rule with "ELSE" before it and not yet the default rule.
  ASSERT_GE(n, 2);
  ASSERT_EQ(int32_t(w->Nodes.size()), n + 1);
  EXPECT_EQ(w->Nodes[0].Text, w->RuleList->GetRegle(0)->GetText());
  EXPECT_EQ(w->Nodes[1].Text, "ELSE " + w->RuleList->GetRegle(1)->GetText());
  EXPECT_EQ(w->Nodes.back().Text, "ELSE (DEFAULT RULE) " + w->RuleList->DefaultRule->GetConclusionText());

  std::string expected;
  // Every line ends in a carriage return and a line feed, the last one too; the clipboard and the
  // file must hold the same text.
  for (const auto& node : w->Nodes) expected += node.Text + "\r\n";
  w->CopyToClipboard();
  EXPECT_EQ(Port.Clipboard, expected);

  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("decision_list_" + std::to_string(::getpid()) + ".txt");
  Port.Files.push_back(file.string());
  w->SaveToTextFile();
  ASSERT_EQ(Port.FileRequests.size(), 1u);
  EXPECT_EQ(Port.FileRequests[0].Title, "Save decision list as text");
  EXPECT_EQ(Port.FileRequests[0].Filter, "Decision list as text|*.txt");
  EXPECT_EQ(Port.FileRequests[0].DefaultExt, "TXT");
  // Binary mode keeps the line ends as they were written, so the comparison covers them.
  std::ifstream in(file, std::ios::binary);
  std::stringstream saved;
  saved << in.rdbuf();
  EXPECT_EQ(saved.str(), expected);
  std::filesystem::remove(file);

  // The default rule's node cuts nothing; the first rule's leaves the default
  // rule alone with every learning example.
  w->PruneRulesHere(n);
  EXPECT_EQ(w->RuleList->Count(), n);
  // The hand-over is tried while all n rules are still there; the cut at node 0 further down
  // removes them.
  const size_t before = Port.Results.size();
  w->CreateKBS();
  auto kbs = HandedOver(before);
  ASSERT_NE(kbs, nullptr);
  // One rule more than the list holds, as many as the window has nodes.
  EXPECT_EQ(kbs->RuleBase()->Count(), n + 1);
  w->PruneRulesHere(0);
  EXPECT_EQ(w->RuleList->Count(), 0);
  ASSERT_EQ(w->Nodes.size(), 1u);
  // The total comes first, then none, soft and hard: 15 + 5 + 4 = 24.
  EXPECT_EQ(w->RuleList->DefaultRule->Distribution.Data, (std::vector<float>{24, 15, 5, 4}));
  // The conclusion follows the new counts, in which none leads with 15 examples.
  EXPECT_EQ(w->RuleList->DefaultRule->ConcludedCategory()->Label, "none");
}

}  // namespace
