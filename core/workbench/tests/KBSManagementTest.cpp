// The knowledge-based system management window's commands, headless.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/data/counting/UListeIndividus.h"
#include "core/data/grid/ApprentissageGrid.h"
#include "core/data/model/UListeVariable.h"
#include "core/workbench/tests/KBSFixture.h"
#include "core/workbench/UFrmKBSManagementCommands.h"
#include "platform/ScriptedPort.h"
#include "platform/testing/WriteFaults.h"

using namespace varnel;
using platform::ScopedScriptedPort;

namespace {

using Fixture = test::TKBSFixture;

// A view that logs what the window announces. The parts arrive as a bit mask, so one call can
// carry several of them and each bit is tested on its own. It holds the window by reference, and a
// test whose window outlives the recorder detaches it first.
struct Recorder : TGestionKBS::TView {
  explicit Recorder(TGestionKBS& w) : Window(w) {}
  void KBSChanged(unsigned parts) override {
    // The caption is read during the notification, so passing texts such as a running count are
    // kept, which a look at the window afterwards would miss.
    if (parts & TGestionKBS::CaptionPart) Captions.push_back(Window.Caption());
    if (parts & TGestionKBS::TreeVisibilityPart) Visibility.push_back(Window.TreeVisible);
    if (parts & TGestionKBS::TreePart) ++TreeRedraws;
  }
  TGestionKBS& Window;
  std::vector<std::string> Captions;
  std::vector<bool> Visibility;
  int TreeRedraws = 0;
};

// Flattens the tree into one list, each rule's text followed by its conditions indented by two
// spaces. A single comparison then checks texts, order and which rule a condition hangs under; the
// fixture's two rules give four lines.
std::vector<std::string> Texts(const TGestionKBS& w) {
  std::vector<std::string> texts;
  for (const auto& node : w.Tree) {
    texts.push_back(node.Text);
    for (const auto& c : node.Conditions) texts.push_back("  " + c);
  }
  return texts;
}

// Read in binary mode, so line ends are compared exactly as written. A file that cannot be opened
// gives an empty string.
std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The order of the members matters: they are destroyed in reverse, so the window and the port,
// which holds a second reference to it, go before the dataset and example lists the window was
// opened on.
class KBSManagement : public ::testing::Test {
 protected:
  // The base is handed over as a unique_ptr, so this window owns it. The port is already
  // constructed here and receives the window as its first result.
  void SetUp() override { Window = ManageKnowledgeBase(F.Data, F.Learning, F.Test, F.Base()); }
  Fixture F;
  ScopedScriptedPort Port;
  std::shared_ptr<TGestionKBS> Window;
};

}  // namespace

TEST_F(KBSManagement, OpensAsAWindowWithTheAttributesAndTheTreeOfRules) {
  ASSERT_EQ(Port.Results.size(), 1u);
  EXPECT_EQ(Port.Results[0], Window);
  EXPECT_EQ(Window->WindowClass(), "TFrmGestionKBS");
  EXPECT_EQ(Window->Caption(), "Knowledge based system management");
  EXPECT_EQ(Window->AttributeNames, (std::vector<std::string>{"outlook", "temp", "play"}));
  // No attribute is chosen at first, and so every input that depends on one starts disabled.
  EXPECT_EQ(Window->AttributeIndex, -1);
  EXPECT_FALSE(Window->ComparisonEnabled || Window->MembershipEnabled || Window->ValuesEnabled ||
               Window->NumericEnabled || Window->ValidateEnabled);
  // Nothing has been evaluated yet, so both rules show zero accuracy and zero counts. Conclusion 1
  // is shown by its label "yes" and 2 by "no"; the threshold 30 is printed with two decimals.
  EXPECT_EQ(Texts(*Window), (std::vector<std::string>{"play in [yes] with accuracy 0.0000 on (0,0)",
                                                      "  outlook in [sunny]",
                                                      "play in [no] with accuracy 0.0000 on (0,0)",
                                                      "  temp >=30.00"}));
  // The positions in these two lists are the indices the selection calls take: 4 is ">" for a
  // comparison, 1 is "not in" for a membership.
  EXPECT_EQ(KBSComparisonItems(), (std::vector<std::string>{"<", "<=", "=", ">=", ">", "<>"}));
  EXPECT_EQ(KBSMembershipItems(), (std::vector<std::string>{"in", "not in"}));
}

TEST_F(KBSManagement, FillingShowsTheRunningRuleCountInTheCaption) {
  // Built directly and without a base, so that the recorder is attached before the first rule is
  // filled in.
  TGestionKBS window(F.Data, F.Learning, F.Test);
  Recorder view(window);
  window.AttachView(&view);
  // SetUp has already opened a filled window on the same port, so only the difference from this
  // count is compared.
  const int pumps = Port.MessagePumps;
  auto base = F.Base();
  window.SetRuleBase(*base);  // borrowed
  // One caption for each rule as it is added, then the normal title again; the messages are pumped
  // once per rule, hence 2 below.
  EXPECT_EQ(view.Captions,
            (std::vector<std::string>{"1 rules", "2 rules", "Knowledge based system management"}));
  EXPECT_EQ(Port.MessagePumps - pumps, 2);
  EXPECT_EQ(window.RuleBase(), base.get());
  window.DetachView(&view);
}

TEST_F(KBSManagement, ChoosingAnAttributeSetsUpItsOperatorsAndValues) {
  // A node is a rule index and a condition index, -1 standing for the rule itself: {0, -1} is the
  // first rule, {1, 0} the first condition of the second, and {} no node.
  Window->SelectNode({0, -1});
  Window->ClickValue(0);  // nothing listed yet
  Window->SelectAttribute(0);  // outlook, discrete
  EXPECT_TRUE(Window->MembershipEnabled);
  EXPECT_EQ(Window->MembershipIndex, 0);
  EXPECT_TRUE(Window->ValuesEnabled);
  EXPECT_TRUE(Window->MultiSelect);
  EXPECT_EQ(Window->ValueLabels, (std::vector<std::string>{"sunny", "rain", "overcast"}));
  // A rule is selected, yet Validate stays off until at least one value is picked.
  EXPECT_FALSE(Window->ComparisonEnabled || Window->NumericEnabled || Window->ValidateEnabled);

  Window->ClickValue(1);
  EXPECT_TRUE(Window->ValidateEnabled);
  // Changing the attribute drops the values picked for the previous one, so Validate goes off
  // again until a number is typed.
  Window->SelectAttribute(1);  // temp, continuous
  EXPECT_TRUE(Window->ComparisonEnabled);
  EXPECT_EQ(Window->ComparisonIndex, 0);
  EXPECT_TRUE(Window->NumericEnabled);
  EXPECT_TRUE(Window->ValueLabels.empty());
  EXPECT_FALSE(Window->MembershipEnabled || Window->ValuesEnabled || Window->ValidateEnabled);
}

// Runs each text with or without a selected node. A valid number alone is not enough, a comma is
// not a decimal separator, and an exponent or surrounding spaces are accepted.
TEST_F(KBSManagement, OnlyANumberWithARuleAndANodeEnablesValidate) {
  Window->SelectAttribute(1);
  struct Case {
    bool node;
    const char* text;
    bool enabled;
  } cases[] = {
      {false, "12.5", false}, {true, "12.5", true}, {true, "abc", false}, {true, "1,5", false},
      {true, "", false},      {true, "-3e2", true}, {true, " 7 ", true},
  };
  for (const auto& c : cases) {
    Window->SelectNode(c.node ? TKBSNode{1, 0} : TKBSNode{});
    Window->EditNumber(c.text);
    EXPECT_EQ(Window->ValidateEnabled, c.enabled) << c.text;
  }
  // A non-numeric entry is not validated even when called.
  Window->EditNumber("x");
  // The last case left node {1, 0} selected, so only the text "x" stands in the way. The second
  // rule must keep its single condition and no third rule may appear.
  Window->Validate();
  EXPECT_EQ(Window->RuleBase()->Count(), 2);
  EXPECT_EQ(Window->RuleBase()->GetRegle(1)->Count(), 1);
}

// With no node only adding a rule is offered, a rule node adds its removal, and a condition node
// offers just the removal of that condition. Evaluating and saving do not depend on the selection.
TEST_F(KBSManagement, PopupItemsFollowTheSelectedNodeAndTheExampleLists) {
  struct Case {
    TKBSNode node;
    bool add, removeRule, removeCondition;
  } cases[] = {{{}, true, false, false}, {{0, -1}, true, true, false}, {{1, 0}, false, false, true}};
  for (const auto& c : cases) {
    Window->SelectNode(c.node);
    const TKBSPopupState s = Window->PopupState();
    EXPECT_EQ(s.AddRule, c.add);
    EXPECT_EQ(s.RemoveRule, c.removeRule);
    EXPECT_EQ(s.RemoveProposition, c.removeCondition);
    EXPECT_TRUE(s.EvaluateOnActiveSet);
    EXPECT_TRUE(s.EvaluateOnInactiveSet);
    EXPECT_TRUE(s.SaveToTextFile);
  }
  // Empty example lists, then an empty base.
  Fixture g;
  // Emptied before the window opens: only the evaluation on the test examples is lost, the
  // learning list still having four.
  g.Test = TListeIndividus();
  auto w = ManageKnowledgeBase(g.Data, g.Learning, g.Test, g.Base());
  EXPECT_TRUE(w->PopupState().EvaluateOnActiveSet);
  EXPECT_FALSE(w->PopupState().EvaluateOnInactiveSet);
  // A base without rules disables both evaluations and saving, even though the learning examples
  // are still there.
  auto empty = ManageKnowledgeBase(g.Data, g.Learning, g.Test, std::make_unique<TBaseRegle>(*g.Play));
  const TKBSPopupState s = empty->PopupState();
  EXPECT_TRUE(s.AddRule);
  EXPECT_FALSE(s.EvaluateOnActiveSet || s.EvaluateOnInactiveSet || s.SaveToTextFile);
  // A disabled item does nothing.
  empty->RunPopupItem(TKBSPopupItem::RemoveRule);
  EXPECT_EQ(empty->RuleBase()->Count(), 0);
}

// While a rule is being added the value list shows the classes instead of the attribute's values,
// and the attribute list is locked until Validate ends that mode.
TEST_F(KBSManagement, AddingARuleConcludesTheChosenClass) {
  // Chosen beforehand so that the return of its values after Validate can be checked.
  Window->SelectAttribute(0);
  Window->RunPopupItem(TKBSPopupItem::AddRule);
  EXPECT_TRUE(Window->AddingRule);
  EXPECT_FALSE(Window->AttributeListEnabled);
  // A rule concludes exactly one class, so a second click replaces the first instead of adding to
  // it.
  EXPECT_FALSE(Window->MultiSelect);
  EXPECT_EQ(Window->ValueLabels, (std::vector<std::string>{"yes", "no"}));
  EXPECT_FALSE(Window->ValidateEnabled);
  Window->SelectAttribute(1);  // the list is disabled
  EXPECT_EQ(Window->AttributeIndex, 0);
  Window->ClickValue(0);
  Window->ClickValue(1);  // single choice: "no" alone
  EXPECT_EQ(Window->ValueSelected, (std::vector<bool>{false, true}));
  EXPECT_TRUE(Window->ValidateEnabled);
  Window->Validate();
  // The new rule goes to the end, at index 2, with no condition yet.
  ASSERT_EQ(Window->RuleBase()->Count(), 3);
  EXPECT_EQ(Window->RuleBase()->GetRegle(2)->ConcludedCategory()->Label, "no");
  EXPECT_EQ(Window->Tree.back().Text, "play in [no] with accuracy 0.0000 on (0,0)");
  EXPECT_TRUE(Window->Tree.back().Conditions.empty());
  EXPECT_FALSE(Window->AddingRule);
  EXPECT_TRUE(Window->AttributeListEnabled);
  EXPECT_TRUE(Window->MultiSelect);
  // The chosen attribute's values are back.
  EXPECT_EQ(Window->ValueLabels, (std::vector<std::string>{"sunny", "rain", "overcast"}));

  // With no rule at all, a click is enough while adding.
  Fixture g;
  auto empty = ManageKnowledgeBase(g.Data, g.Learning, g.Test, std::make_unique<TBaseRegle>(*g.Play));
  // No node can be selected in an empty tree, so adding a rule must not ask for one, unlike adding
  // a condition.
  empty->AddRule();
  empty->ClickValue(0);
  EXPECT_TRUE(empty->ValidateEnabled);
  empty->Validate();
  EXPECT_EQ(empty->Tree.size(), 1u);
}

TEST_F(KBSManagement, ValidateAddsAConditionToTheSelectedRule) {
  Window->SelectAttribute(0);
  Window->SelectMembership(1);  // not in
  Window->SelectNode({0, -1});
  // Clicked as overcast, then rain; the condition lists them in the order of the attribute's
  // categories, rain first.
  Window->ClickValue(2);
  Window->ClickValue(1);
  Window->Validate();
  Window->SelectAttribute(1);
  Window->SelectComparison(4);  // >
  Window->SelectNode({1, 0});   // a condition node: its rule
  Window->EditNumber("12.25");
  Window->Validate();
  // Each new condition goes after the existing ones of its rule. The operator fills two
  // characters, so ">" is followed by a space and ">=" is not.
  EXPECT_EQ(Texts(*Window), (std::vector<std::string>{"play in [yes] with accuracy 0.0000 on (0,0)",
                                                      "  outlook in [sunny]",
                                                      "  outlook not in [rain,overcast]",
                                                      "play in [no] with accuracy 0.0000 on (0,0)",
                                                      "  temp >=30.00",
                                                      "  temp > 12.25"}));
  EXPECT_EQ(Window->RuleBase()->GetRegle(0)->GetPremiseText(),
            "outlook in [sunny] and outlook not in [rain,overcast]");
}

TEST_F(KBSManagement, RemovingRulesAndConditions) {
  Window->SelectNode({1, 0});
  Window->RunPopupItem(TKBSPopupItem::RemoveRule);  // disabled on a condition node
  EXPECT_EQ(Window->RuleBase()->Count(), 2);
  Window->RunPopupItem(TKBSPopupItem::RemoveProposition);
  EXPECT_EQ(Window->RuleBase()->GetRegle(1)->Count(), 0);
  // Removing a node clears the selection, so a stale index cannot point at something else.
  EXPECT_TRUE(Window->Selected.IsNone());
  Window->SelectNode({0, -1});
  Window->RunPopupItem(TKBSPopupItem::RemoveRule);
  // The rule left moves from index 1 to index 0, and its only condition was removed above, so the
  // tree is a single line.
  ASSERT_EQ(Window->RuleBase()->Count(), 1);
  EXPECT_EQ(Texts(*Window), (std::vector<std::string>{"play in [no] with accuracy 0.0000 on (0,0)"}));
  // Validate after its node is gone does nothing.
  Window->SelectAttribute(1);
  Window->SelectNode({0, -1});
  Window->EditNumber("5");
  // The number is typed while a rule is selected and the selection is then cleared, leaving
  // Validate with a valid value but no rule to add it to.
  Window->SelectNode({});
  Window->Validate();
  EXPECT_EQ(Window->RuleBase()->GetRegle(0)->Count(), 0);
}

TEST_F(KBSManagement, EvaluatesOnTheLearningOrTheTestExamplesKeepingTheConclusions) {
  Recorder view(*Window);
  Window->AttachView(&view);
  Window->RunPopupItem(TKBSPopupItem::EvaluateOnActiveSet);
  // Learning 1..4: sunny 1, 2 (yes, no); temp >= 30: 3, 4 (no, no); nothing left.
  EXPECT_EQ(Texts(*Window), (std::vector<std::string>{"play in [yes] with accuracy 0.5000 on (1,1)",
                                                      "  outlook in [sunny]",
                                                      "play in [no] with accuracy 1.0000 on (0,2)",
                                                      "  temp >=30.00"}));
  // The tree is hidden while it is rebuilt and shown again afterwards, one notification each.
  EXPECT_EQ(view.Visibility, (std::vector<bool>{false, true}));
  EXPECT_TRUE(Window->TreeVisible);
  Window->RunPopupItem(TKBSPopupItem::EvaluateOnInactiveSet);
  // Test 5, 6: temp >= 30, both yes.
  EXPECT_EQ(Window->Tree[0].Text, "play in [yes] with accuracy 0.0000 on (0,0)");
  EXPECT_EQ(Window->Tree[1].Text, "play in [no] with accuracy 0.0000 on (2,0)");
  Window->DetachView(&view);
}

TEST_F(KBSManagement, SavesTheKnowledgeBaseTextFile) {
  const auto folder = std::filesystem::temp_directory_path() /
                      ("kbs_window_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
  std::filesystem::create_directories(folder);
  const std::string path = (folder / "rules.txt").string();
  // The answer to the file dialog is queued before the command that asks for it.
  Port.Files.push_back(path);
  Window->RunPopupItem(TKBSPopupItem::SaveToTextFile);
  ASSERT_EQ(Port.FileRequests.size(), 1u);
  EXPECT_EQ(Port.FileRequests[0].Title, "Save KBS into text file");
  EXPECT_EQ(Port.FileRequests[0].Filter, "Text knowledge based system|*.txt");
  EXPECT_EQ(Port.FileRequests[0].DefaultExt, "TXT");
  EXPECT_EQ(ReadText(path),
            "IF outlook in [sunny] THEN play in [yes] with accuracy 0.0000 on (0,0)\n"
            "IF temp >=30.00 THEN play in [no] with accuracy 0.0000 on (0,0)\n");
  // Cancelled: nothing written.
  std::filesystem::remove(path);
  // The one queued path has been used, so this request gets no answer and counts as a cancel. The
  // file was removed first so that any write would show.
  Window->SaveToTextFile();
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_TRUE(Port.Messages.empty());
  // A folder that does not exist: an error message, nothing else.
  Port.Files.push_back((folder / "none" / "rules.txt").string());
  // The folder "none" is never created, so the file cannot be opened; the message has to name it.
  Window->SaveToTextFile();
  ASSERT_EQ(Port.Messages.size(), 1u);
  EXPECT_EQ(Port.Messages[0].Kind, platform::MessageKind::Error);
  EXPECT_NE(Port.Messages[0].Text.find("rules.txt"), std::string::npos);
  std::filesystem::remove_all(folder);
}

// The rule base's text among the writers on a full disk and in a read-only
// folder (platform/testing/WriteFaults.h).
TEST_F(KBSManagement, TheKnowledgeBaseTextKeepsThePreviousFileOnAFullDiskAndInAReadOnlyFolder) {
  // The process id keeps runs going on at the same time out of each other's folder.
  const auto root = std::filesystem::temp_directory_path() / ("kbs_faults_" + std::to_string(::getpid()));
  writefaults::CheckWriteFaults({"rule base", "rules.txt",
                                 [this](const std::filesystem::path& target) {
                                   // Cleared at each call, so the text returned holds the messages
                                   // of this one save; it is empty when none was shown.
                                   Port.Messages.clear();
                                   Port.Files.push_back(target.string());
                                   Window->RunPopupItem(TKBSPopupItem::SaveToTextFile);
                                   std::string told;
                                   for (const std::string& m : Port.MessageTexts()) told += m;
                                   return told;
                                 }},
                                root);
  std::filesystem::remove_all(root);
}

TEST_F(KBSManagement, ABorrowedBaseOutlivesTheWindowAndATakenOneGoesWithIt) {
  auto base = F.Base();
  {
    // Passed by reference, so the window works on the caller's own object: the rule removed here
    // is gone from base as well, which leaves only the one concluding "no".
    auto w = ManageKnowledgeBase(F.Data, F.Learning, F.Test, *base);
    w->SelectNode({0, -1});
    w->RemoveRule();
  }
  EXPECT_EQ(base->Count(), 1);
  EXPECT_EQ(base->GetRegle(0)->ConcludedCategory()->Label, "no");
}

// Opened by the learning-set grid, the window lets go of the grid's dataset
// and example lists before they go.
TEST(KBSManagementOnTheGrid, ReplacingOrFreeingTheDatasetReleasesTheWindow) {
  InitDataModule();
  platform::ScopedScriptedPort port;
  struct View : TGestionKBS::TView {
    // Gathers the bits of all notifications, so the release is found even if others come before or
    // after it.
    unsigned Parts = 0;
    void KBSChanged(unsigned parts) override { Parts |= parts; }
  };
  // The two ways the grid gives up its dataset: being destroyed, or starting a new one in its
  // place.
  for (bool destroy : {false, true}) {
    auto grid = std::make_unique<TApprentissageGrid>();
    // Supplies only the rule base. The grid takes ownership of its dataset, so an equal one is
    // built separately below.
    test::TKBSFixture f;
    auto data = std::make_unique<TListeVariable>();
    data->Labels = data->LabelClass->Create(6);
    data->ExampleCount = 6;
    data->AddVariable(
        test::DiscreteColumn("outlook", {{1, "sunny"}, {2, "rain"}, {3, "overcast"}}, {1, 1, 2, 2, 3, 3}));
    data->AddVariable(test::ContinuousColumn("temp", {10, 20, 30, 40, 50, 60}));
    data->AddVariable(test::DiscreteColumn("play", {{1, "yes"}, {2, "no"}}, {1, 2, 2, 2, 1, 1}));
    grid->ReplaceDataset(std::move(data));
    // Examples 1 to 4 are selected; 5 and 6 remain outside, which is why evaluation on the
    // inactive set is available further down.
    grid->SelectRange(1, 4);
    auto base = f.Base();
    std::shared_ptr<TGestionKBS> window = ManageKnowledgeBase(*grid, std::move(base));
    ASSERT_EQ(port.Results.back(), window);
    EXPECT_EQ(window->AttributeNames, (std::vector<std::string>{"outlook", "temp", "play"}));
    EXPECT_TRUE(window->PopupState().EvaluateOnInactiveSet);
    View view;
    window->AttachView(&view);

    if (destroy)
      grid.reset();
    else
      grid->New(1, 1);
    EXPECT_TRUE(window->IsReleased());
    EXPECT_TRUE(view.Parts & TGestionKBS::ReleasedPart);
    // Nothing it does reaches the freed dataset any more.
    EXPECT_FALSE(window->PopupState().EvaluateOnActiveSet);
    // Called directly as well as through the popup, since the commands themselves must do nothing
    // after the release. The index stays at -1 although an attribute is asked for.
    window->SelectAttribute(1);
    window->EvaluateOnActiveSet();
    window->RunPopupItem(TKBSPopupItem::EvaluateOnInactiveSet);
    EXPECT_EQ(window->AttributeIndex, -1);
    // The port outlives each pass of the loop and shares the window. Dropping its reference lets
    // the window go at the end of the pass, before the fixture whose attributes the rules refer
    // to.
    port.Results.clear();
  }
}
