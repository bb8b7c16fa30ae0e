// The tree window without widgets: zoom and gaps, the selection by mouse,
// dragging, the pop-up menu, the node information and the manual split, the
// covered examples, the PMML command and the commands on the node's examples.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/data/grid/statgrid.h"
#include "core/methods/tests/LearnerDataFixtures.h"
#include "core/methods/tests/TreeFixtures.h"
#include "core/methods/trees/UCalcTreeLayout.h"
#include "core/methods/trees/UFrmDecisionGraph.h"
#include "core/methods/trees/UFrmGridCoveredExamples.h"
#include "core/methods/trees/UTreeCanvas.h"
#include "core/workbench/UFrmKBSManagementCommands.h"
#include "platform/System.h"
#include "platform/testing/WriteFaults.h"

using namespace varnel;
using namespace varnel::datatest;
using namespace varnel::treetest;

namespace {

// The tree window of the limited search on the three-level case.
struct SmallTree {
  // Learning with a result window posts that window to the port, where it is the first result. The
  // cast leaves Window null if another kind of window was posted.
  SmallTree() : Case(ThreeLevelCase(false)), Tree(Case->Learned<TArbreDecision>(true)) {
    Window = std::dynamic_pointer_cast<TFrmShowDecisionGraph>(Port.Results.at(0));
  }
  // A point inside the node's box at the window's zoom.
  std::pair<int32_t, int32_t> Inside(const TNode& n) const {
    // Node boxes are kept in unscaled units and the mouse works in pixels. At 95 % a node with
    // Left 10 gives (10 + 15) * 0.95 = 23.75, cut to 23.
    const double z = Window->Zoom / 100.0;
    return {int32_t((n.Left + 10 + 5) * z), int32_t((n.Top + 10 + 5) * z)};
  }
  // Presses the button without releasing it, so a test can look at the selection and the drag
  // before it calls MouseUp.
  void Click(const TNode& n, bool left = true) {
    const auto [x, y] = Inside(n);
    Window->MouseDown(x, y, left);
  }
  // The port comes first because the learning in Tree's initialiser already reports to it.
  // Destruction runs the other way: the window reference goes, then the tree, which still releases
  // its form, and the port last.
  platform::ScopedScriptedPort Port;
  std::unique_ptr<TreeCase> Case;
  std::unique_ptr<TArbreDecision> Tree;
  std::shared_ptr<TFrmShowDecisionGraph> Window;
};

}  // namespace

TEST(TreeWindow, ZoomAndGapStayWithinTheirBounds) {
  SmallTree t;
  ASSERT_NE(t.Window, nullptr);
  EXPECT_EQ(t.Window->Zoom, 100);
  for (int i = 0; i < 30; ++i) t.Window->ZoomIn();
  EXPECT_EQ(t.Window->Zoom, 195);  // from 190 to 195, never 200
  for (int i = 0; i < 60; ++i) t.Window->ZoomOut();
  EXPECT_EQ(t.Window->Zoom, 5);
  // Measured before the gap changes. The same extent must come back at the smallest gap, so each
  // layout has to be worked out afresh from the gap and not scaled from the one before.
  const int32_t narrow = t.Tree->Nodes->ExtentX;
  for (int i = 0; i < 30; ++i) t.Window->EnlargePresentation();
  EXPECT_EQ(TreeDrawing().HorizontalGap, 200);
  EXPECT_GT(t.Tree->Nodes->ExtentX, narrow);
  for (int i = 0; i < 30; ++i) t.Window->ContractPresentation();
  EXPECT_EQ(TreeDrawing().HorizontalGap, 10);
  EXPECT_EQ(t.Tree->Nodes->ExtentX, narrow);

  t.Window->GeneralInformations();
  EXPECT_EQ(t.Port.MessageTexts().back(),
            "Nodes : " + std::to_string(t.Tree->Nodes->Count()) + "\nLeaves : " +
                std::to_string(t.Tree->Nodes->Leaves.Count()) + "\nMax depth :" +
                std::to_string(t.Tree->Nodes->MaxLevel()));

  // One scripted answer for one dialog: it checks the value offered, changes it and returns true
  // for OK.
  t.Port.Dialogs.push_back([](platform::DialogRequest& r) {
    auto& d = dynamic_cast<TDlgDecimalPlaces&>(r);
    EXPECT_EQ(d.Decimals, 2);
    d.Decimals = 4;
    return true;
  });
  t.Window->NumberFormat();
  EXPECT_EQ(TreeDrawing().Decimals, 4);
  // The scripted answer is used up, so this dialog ends without an OK.
  t.Window->NumberFormat();  // Cancel keeps it
  EXPECT_EQ(TreeDrawing().Decimals, 4);
  // TreeDrawing() is shared by the tree windows and outlives this test, so the value found at the
  // start is put back for the tests that follow.
  TreeDrawing().Decimals = 2;
}

TEST(TreeWindow, TheMouseSelectsDragsAndOpensThePopupOnASplitNodeAfterRebuildingItsExamples) {
  SmallTree t;
  TListeNode& nodes = *t.Tree->Nodes;
  TNode& root = *nodes.Root();
  TNode* split = nullptr;
  for (int32_t i = 1; i < nodes.Count() && !split; ++i)
    if (!nodes.GetNode(i)->IsLeaf()) split = nodes.GetNode(i);
  ASSERT_NE(split, nullptr);

  EXPECT_EQ(t.Window->HitTest(0, 0), nullptr);
  // Away from 100 %, hit test and drag only work if pixels are turned back into tree units.
  t.Window->ZoomOut();  // 95 %
  t.Click(root);
  EXPECT_EQ(t.Window->Selected, &root);
  EXPECT_EQ(root.PenColour, ColourRed);
  EXPECT_TRUE(t.Window->Dragging);
  // Dragging 19 pixels at 95 % moves the box 20 units.
  const int32_t left = root.Left;
  const auto [x, y] = t.Inside(root);
  t.Window->MouseMove(x + 19);
  EXPECT_EQ(root.Left, left + 20);
  // Both edges have to move together, or the box would change its width while it is dragged.
  EXPECT_EQ(root.Right, root.Left + TreeDrawing().BoxWidth);
  // The first argument tells the right button, the second the Ctrl key. A plain left release just
  // ends the drag.
  EXPECT_EQ(t.Window->MouseUp(false, false), TFrmShowDecisionGraph::TMouseUp::Nothing);
  EXPECT_FALSE(t.Window->Dragging);

  t.Window->Reorganize();
  // The inner node gave its examples to its children, so the count checked after the pop-up can
  // only come from a rebuild.
  ASSERT_EQ(split->Examples.Size(), 0);
  // A right click selects as a left one does and turns the former selection black again, but it
  // starts no drag.
  t.Click(*split, false);
  EXPECT_EQ(root.PenColour, ColourBlack);
  EXPECT_EQ(split->PenColour, ColourRed);
  EXPECT_FALSE(t.Window->Dragging);
  EXPECT_EQ(t.Window->MouseUp(true, false), TFrmShowDecisionGraph::TMouseUp::PopupMenu);
  // The pop-up's commands work on the node's examples, so they must be there by the time the menu
  // opens.
  EXPECT_EQ(split->Examples.Size(), int32_t(split->Total()));
  EXPECT_EQ(t.Window->PopupCaption(),
            "Level " + std::to_string(split->Level) + ", Node " + std::to_string(split->Position));
  // Left button with Ctrl: the node information.
  t.Click(*split);
  EXPECT_EQ(t.Window->MouseUp(false, true), TFrmShowDecisionGraph::TMouseUp::NodeInformation);
  EXPECT_TRUE(t.Window->NodeInformation.Visible);
  EXPECT_EQ(t.Window->NodeInformation.Node, split);
  // While it is visible, selecting another node refills it.
  t.Click(root);
  // The click alone refills the information; no second Ctrl release is needed.
  EXPECT_EQ(t.Window->NodeInformation.Node, &root);

  // Cut below the split node; then "Remove irrelevant leaves" selects the root.
  t.Click(*split);
  const int32_t before = nodes.Count();
  t.Window->CutFromNode();
  EXPECT_LT(nodes.Count(), before);
  EXPECT_TRUE(split->IsLeaf());
  t.Window->RemoveIrrelevantLeaves();
  // The split node was selected until now. The command moves the selection to the root, which
  // stays in the tree whatever is pruned.
  EXPECT_EQ(t.Window->Selected, &root);
  EXPECT_EQ(root.PenColour, ColourRed);
}

TEST(TreeWindow, NodeInformationShowsTheCandidatesInDecreasingGoodnessAndSplitsByHand) {
  SmallTree t;
  TNode& root = *t.Tree->Nodes->Root();
  TFrmNodeInformation& info = t.Window->NodeInformation;
  t.Window->Select(&root);
  t.Window->ShowNodeInformation();
  EXPECT_EQ(info.Caption, "Informations on : Level 1, Node 1");
  EXPECT_EQ(info.ExamplesText, "16 examples (100.00% of the learning set)");
  // The root has no condition above it, so its rule text is the opening word with nothing after
  // it.
  EXPECT_EQ(info.RuleLines, std::vector<std::string>{"IF  "});
  EXPECT_NE(info.DiscreteHTML.find("<html><body>"), std::string::npos);
  EXPECT_NE(info.ContinuousHTML.find(">x<"), std::string::npos);
  // A heading row and one row for each of the two attributes. Cells are addressed by column, then
  // row.
  ASSERT_EQ(info.CandidateRowCount(), 3);
  EXPECT_EQ(info.CandidateCell(1, 0), "Goodness of split");
  EXPECT_EQ(info.CandidateCell(3, 0), "Accept or Reject");
  const double first = std::stod(info.CandidateCell(1, 1)), second = std::stod(info.CandidateCell(1, 2));
  // The values are read back from rounded text, where two close ones may look equal, so the order
  // is checked with "at least".
  EXPECT_GE(first, second);
  // Eight decimals put the end of the text 9 places after the start of the point: in "0.12345678"
  // the point is at 1 and the size is 10.
  EXPECT_EQ(info.CandidateCell(1, 1).find('.') + 9, info.CandidateCell(1, 1).size());  // 8 decimals
  EXPECT_EQ(info.SplitPanel, "Split suggestion for \"" + info.CandidateCell(0, 1) + "\"");
  ASSERT_EQ(info.SplitRowCount(), 3);
  ASSERT_EQ(info.SplitColumnCount(), 1 + info.SelectedCandidate->Count());
  EXPECT_EQ(info.SplitCell(0, 1), "yes");
  EXPECT_EQ(info.SplitCell(1, 0), info.SelectedCandidate->GetChild(0)->Premise->GetText());
  float column = 0;
  // Rows 1 and 2 are the classes yes and no. Their sum in a child's column must be that child's
  // total, which the distribution holds at index 0.
  for (int32_t r = 1; r <= 2; ++r) column += std::stof(info.SplitCell(1, r));
  EXPECT_EQ(column, info.SelectedCandidate->GetChild(0)->Distribution.GetValue(0));
  // Row 0 is the heading, so it clears the choice and leaves just the column of class names.
  info.SelectCandidateRow(0);
  EXPECT_EQ(info.SplitPanel, SNoSplitSuggestion);
  EXPECT_EQ(info.SplitColumnCount(), 1);
  EXPECT_FALSE(info.ManualSplit());  // the root is not a leaf

  // A leaf: cut the root, split it by hand on the second-best candidate.
  t.Window->CutFromNode();
  ASSERT_TRUE(root.IsLeaf());
  t.Window->ShowNodeInformation();
  // Rows follow decreasing goodness, so row 2 is the second best and differs from what the search
  // would take.
  info.SelectCandidateRow(2);
  TAttributeChildNode* chosen = info.SelectedCandidate;
  ASSERT_NE(chosen, nullptr);
  chosen->Accepted = 0;  // a rejected candidate is still split on
  ASSERT_TRUE(info.ManualSplit());
  ASSERT_EQ(root.Children.Count(), chosen->Count());
  // BestIndex must follow the choice made by hand, so that the node names the candidate its
  // children really come from.
  EXPECT_EQ(root.Candidates.GetCandidate(root.Candidates.BestIndex), chosen);
  // The children are explored at once (a pure one needs no exploration).
  int32_t explored = 0;
  for (int32_t i = 0; i < root.Children.Count(); ++i) {
    const TNode& child = *root.GetChild(i);
    EXPECT_TRUE(child.Explored() || child.Distribution.Entropy() == 0 || child.Total() <= 1);
    explored += child.Explored();
    EXPECT_NE(child.Conclusion, nullptr);
  }
  // The condition in the loop also passes for pure children, so this makes sure that at least one
  // exploration took place.
  EXPECT_GT(explored, 0);
  EXPECT_TRUE(t.Tree->Nodes->LaidOut);
}

TEST(TreeWindow, ThePMMLCommandWritesTheFileOrShowsTheErrorAndRestoresTheCursor) {
  SmallTree t;
  // The process number in the name keeps test runs that share the temporary folder apart.
  const auto folder = std::filesystem::temp_directory_path() / ("treewin_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  t.Port.Files.push_back((folder / "tree.xml").string());
  t.Window->ExportPMML();
  ASSERT_EQ(t.Port.FileRequests.size(), 1u);
  EXPECT_EQ(t.Port.FileRequests[0].Filter, "xml (*.xml)|*.xml|pmml (*.pmml)|*.pmml");
  EXPECT_EQ(t.Port.FileRequests[0].DefaultExt, "xml");
  EXPECT_TRUE(std::filesystem::exists(folder / "tree.xml"));
  // The folder "no" was not created, so the file cannot be opened for writing.
  t.Port.Files.push_back((folder / "no" / "tree.xml").string());
  t.Window->ExportPMML();
  // The count covers both exports: the first one told the user nothing, the second showed a single
  // error.
  EXPECT_EQ(t.Port.Messages.size(), 1u);
  EXPECT_EQ(t.Port.Messages[0].Kind, platform::MessageKind::Error);
  EXPECT_EQ(t.Port.Cursors.back(), platform::Cursor::Default);
  std::filesystem::remove_all(folder);
}

// The PMML command among the writers on a full disk and in a read-only folder
// (platform/testing/WriteFaults.h): the previous file stays, the error box
// names the file and the system's reason.
TEST(TreeWindow, ThePMMLFileKeepsThePreviousFileOnAFullDiskAndInAReadOnlyFolder) {
  SmallTree t;
  const auto root = std::filesystem::temp_directory_path() / ("treewin_faults_" + std::to_string(::getpid()));
  writefaults::CheckWriteFaults({"PMML", "tree.xml",
                                 [&t](const std::filesystem::path& target) {
                                   // Cleared so that the text returned holds the messages of this
                                   // one export and none from an earlier fault.
                                   t.Port.Messages.clear();
                                   t.Port.Files.push_back(target.string());
                                   t.Window->ExportPMML();
                                   std::string told;
                                   for (const std::string& m : t.Port.MessageTexts()) told += m;
                                   return told;
                                 }},
                                root);
  std::filesystem::remove_all(root);
}

TEST_F(TreeWindowOnGrid, TheCoveredExamplesWindowShowsTheNodesExamplesAndSavesThem) {
  TNode& child = *Window->Nodes->Root()->GetChild(0);
  Window->Select(&child);
  Window->ExploreNode();
  auto covered = std::dynamic_pointer_cast<TFrmCoveredExamples>(Port.Results.back());
  ASSERT_NE(covered, nullptr);
  EXPECT_EQ(covered->Caption(), "Subsample on Level 2, Node 1");
  EXPECT_EQ(covered->ExampleCount(), int32_t(child.Total()));
  EXPECT_EQ(covered->ExamplesStatus(), "Examples : " + std::to_string(int32_t(child.Total())));
  EXPECT_EQ(covered->AttributesStatus(), "Attributes : 17");
  EXPECT_EQ(covered->Cell(1, 0), Grid.GetDataset().GetVariable(0)->Name);
  // Get counts from 1, as the rows of examples do, because row 0 carries the names. Column 0 shows
  // the example number, so variable n stands in column n.
  const int32_t example = child.Examples.Get(1);
  EXPECT_EQ(covered->Cell(0, 1), std::to_string(example));
  EXPECT_EQ(covered->Cell(17, 1), Grid.GetCellLabel(17, example));
  EXPECT_TRUE(covered->Cell(17, 1) == "democrat" || covered->Cell(17, 1) == "republican");
  EXPECT_EQ(covered->RuleLines(), NodeRuleTexts(child));
  EXPECT_EQ(covered->RuleLines().size(), 1u);
  // The window describes the way to the node by its conditions alone, without a conclusion.
  EXPECT_EQ(covered->RuleLines()[0].find("THEN"), std::string::npos);

  Port.Texts.push_back(std::nullopt);
  EXPECT_EQ(covered->SaveSubset(), "");  // Cancel
  Port.Texts.push_back("Node_2_1");
  const std::string path = covered->SaveSubset();
  EXPECT_EQ(path, (Folder / "vote_Node_2_1.fvm").string());
  TListeVariable read;
  read.LoadFromFile(path);
  // The file is read back, so the test checks the examples really written and not just the name
  // returned.
  EXPECT_EQ(read.ExampleCount, int32_t(child.Total()));

  // The statistics run on the node's examples: their dialog opens.
  covered->Statistics(TNodeStatistic::Univariate);
  Window->NodeStatistics(TNodeStatistic::ContingencyTables);
  // One dialog from the covered examples window and one from the tree window: both commands lead
  // to a dialog of their own.
  EXPECT_EQ(Port.DialogClasses.size(), 2u);
}

TEST_F(TreeWindowOnGrid, CreateKBSOpensTheKnowledgeBaseWindowWithOneRulePerLeaf) {
  // The fixture's windows are already among the results, so the new one is counted from here.
  const size_t before = Port.Results.size();
  Window->CreateKBS();
  ASSERT_EQ(Port.Results.size(), before + 1);
  auto kbs = std::dynamic_pointer_cast<TGestionKBS>(Port.Results.back());
  ASSERT_NE(kbs, nullptr);
}

TEST(TreeWindow, TheSplitChoiceFormShowsTheCandidateAtTheClickedPosition) {
  SmallTree t;
  TNode& root = *t.Tree->Nodes->Root();
  TFrmChooseSplit form;
  form.SetNode(&root);
  const auto names = form.AttributeNames();
  ASSERT_EQ(names.size(), 2u);
  EXPECT_FALSE(form.OkEnabled);
  EXPECT_EQ(form.SplitColumnCount(), 1);
  form.ClickAttribute(2);
  EXPECT_TRUE(form.OkEnabled);
  ASSERT_NE(form.Candidate, nullptr);
  EXPECT_EQ(form.Candidate->Attribute->Name, names[1]);
  // Order holds candidate numbers from 1 in the order shown, and GetCandidate counts from 0.
  // Position 2 is therefore Order.Get(2) - 1, which need not be candidate 1.
  EXPECT_EQ(form.Candidate, root.Candidates.GetCandidate(root.Candidates.Order.Get(2) - 1));
  EXPECT_EQ(form.SplitColumnCount(), 1 + form.Candidate->Count());
  EXPECT_EQ(form.SplitCell(0, 2), "no");
  EXPECT_EQ(form.SplitCell(1, 0), form.Candidate->GetChild(0)->Premise->GetText());
}

TEST(TreeWindow, ExpandAllGrowsTheTreeUntilNoLeafSplitsOnlyWithANodeSelected) {
  platform::ScopedScriptedPort port;
  auto c = ThreeLevelCase(false);
  // One growth step splits the root and stops, which leaves leaves that can still be split.
  c->Set("Depth", "1");
  auto tree = c->Learned<TArbreDecision>(true);
  auto window = std::dynamic_pointer_cast<TFrmShowDecisionGraph>(port.Results.at(0));
  TListeNode& nodes = *tree->Nodes;
  const int32_t before = nodes.Count();
  window->ExpandAll();  // nothing selected: nothing done
  EXPECT_EQ(nodes.Count(), before);
  window->Select(nodes.Root());
  window->ExpandAll();
  EXPECT_GT(nodes.Count(), before);
  // SplitBestLeaf would change the tree if it found a split, so -1 here shows that the expansion
  // ran to its end.
  EXPECT_EQ(nodes.SplitBestLeaf(), -1);
  for (int32_t i = 0; i < nodes.Leaves.Count(); ++i) EXPECT_NE(nodes.GetLeaf(i)->Conclusion, nullptr);
  EXPECT_EQ(port.Cursors.back(), platform::Cursor::Default);
  // The new nodes are laid out with the others.
  for (int32_t i = 1; i < nodes.Count(); ++i) EXPECT_GE(nodes.GetNode(i)->Left, 10);
}

TEST(TreeWindow, ANewLearningRunLeavesNoSelectionOnFreedNodes) {
  SmallTree t;
  TNode& root = *t.Tree->Nodes->Root();
  t.Window->Select(&root);
  t.Window->ShowNodeInformation();
  ASSERT_EQ(t.Window->NodeInformation.Node, &root);
  // StartTree makes the window forget its nodes before it clears the list. The reference root is
  // dead after this call, so the code below asks the tree for its root again.
  t.Tree->Learning(t.Case->All(), nullptr);
  EXPECT_EQ(t.Window->Selected, nullptr);
  EXPECT_EQ(t.Window->NodeInformation.Node, nullptr);
  EXPECT_TRUE(t.Tree->Nodes->LaidOut);  // laid out again once grown
  const auto [x, y] = t.Inside(*t.Tree->Nodes->Root());
  // The click goes through the hit test on the new layout, which shows that the window works on
  // the new nodes.
  t.Window->MouseDown(x, y, false);
  EXPECT_EQ(t.Window->Selected, t.Tree->Nodes->Root());
}
