// The learning-set editor's menu without its window: the table, the rules
// applied when a menu opens and the grid operation each item runs.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "core/data/dialogs/UStatDialogs.h"
#include "core/data/grid/ApprentissageGrid.h"
#include "core/data/grid/IOGrid.h"
#include "core/data/model/UBufferedDataVar.h"
#include "core/data/testing/ColumnFixtures.h"
#include "core/workbench/tests/EditorMenuCaptions.h"
#include "core/workbench/UFrmEditorMenu.h"
#include "platform/ScriptedPort.h"

namespace varnel {
namespace {

using E = TEditorItem;
using test::ContinuousColumn;
using test::DiscreteColumn;

// Counts the calls that reach the host instead of opening or closing anything, so a test can check
// that a command was passed on and how often. All four counters start at 0 for each test, as the
// fixture holds its own Host.
struct Host : TEditorHost {
  int Foreign = 0, Arff = 0, Exits = 0, Redraws = 0;
  void FindForeignDatabaseWindow() override { ++Foreign; }
  void ShowArffConverter() override { ++Arff; }
  void ExitApplication() override { ++Exits; }
  void RedrawGrid() override { ++Redraws; }
};

class EditorMenuTest : public ::testing::Test {
 protected:
  // Runs after the members below are built, so the grid starts without this dataset and gets it at
  // the end. The tests rely on its size: four examples and two variables, which with the label
  // column 0 gives grid columns 0..2 and, with the header row 0, rows 0..4.
  void SetUp() override {
    InitDataModule();
    // x has a missing value at example 2; c is discrete.
    auto dataset = std::make_unique<TListeVariable>();
    // The label column, ExampleCount and both value lists must agree on four examples.
    dataset->Labels = dataset->LabelClass->Create(4);
    dataset->ExampleCount = 4;
    dataset->AddVariable(ContinuousColumn("x", {1, MissingValue, 3, 4}));
    dataset->AddVariable(DiscreteColumn("c", {{1, "a"}, {2, "b"}}, {1, 2, 1, 2}));
    // Ownership passes to the grid; the local pointer is empty afterwards, so tests reach the data
    // through Grid.
    Grid.ReplaceDataset(std::move(dataset));
  }
  // Declaration order matters: the port is in place before the grid and the commands are made and
  // goes last, and Commands is built from Grid and H, so it must follow both.
  platform::ScopedScriptedPort Port;
  TApprentissageGrid Grid;
  Host H;
  TEditorCommands Commands{Grid, H};
};

// Captions in menu order, sub-menus indented, hidden items marked.
void Flatten(const std::vector<TEditorMenuEntry>& entries, const std::string& indent, std::vector<std::string>& out) {
  // Writes a parent before its children and goes down with two more spaces, so a third-level item
  // comes out as "    &Create samples" below "  Subsample &management". That is the exact form of
  // the expected list.
  for (const auto& e : entries) {
    out.push_back(indent + e.Caption + (e.Visible ? "" : " (hidden)"));
    Flatten(e.Items, indent + "  ", out);
  }
}

TEST_F(EditorMenuTest, TheMenuTableHasEveryItemOnceWithItsVisibility) {
  std::vector<std::string> lines;
  Flatten(EditorMenuTable(), "", lines);
  const std::vector<std::string>& expected = test::EditorMenuCaptions();
  // One comparison covers captions, order, nesting and visibility, since all four are part of the
  // lines.
  EXPECT_EQ(lines, expected);
  // Every item is in the table once, and the state starts from it.
  TEditorMenuState state;
  // Starts at 1 and takes each number below EditorItemCount as an item, so the enum must stay
  // without gaps: a number that has no menu entry would fail here.
  for (size_t i = 1; i < EditorItemCount; ++i) {
    const auto item = static_cast<E>(i);
    EXPECT_EQ(EditorMenuEntry(item).Item, item);
    EXPECT_EQ(state[item].Visible, EditorMenuEntry(item).Visible);
  }
  EXPECT_THROW(EditorMenuEntry(E::None), std::logic_error);
}

TEST_F(EditorMenuTest, OpeningMenusEnablesItemsByTheExampleListsTheSelectionAndTheLock) {
  // Showing the window: all examples active, so nothing is idle.
  Grid.GetSelectionPremises().Add(new TPremisse);
  // The premise added just before must be gone after FormShow, which the zero count shows.
  Commands.FormShow();
  EXPECT_EQ(Grid.GetSelectionPremises().Count(), 0);
  Commands.OpenMenu(E::SubsampleManagement);
  EXPECT_TRUE(Commands.Menu.Enabled(E::SaveActiveExamples));
  EXPECT_FALSE(Commands.Menu.Enabled(E::SaveInactiveExamples));
  // Examples 1 and 2 become the active ones, which leaves 3 and 4 idle and gives the item for
  // inactive examples something to save. The menu is opened again before each check because that
  // is when the rules are applied.
  Grid.SelectRange(1, 2);
  Commands.OpenMenu(E::SubsampleManagement);
  EXPECT_TRUE(Commands.Menu.Enabled(E::SaveInactiveExamples));
  Grid.ClearAnalysis();
  Commands.OpenMenu(E::SubsampleManagement);
  EXPECT_FALSE(Commands.Menu.Enabled(E::SaveActiveExamples));

  struct Case { TGridRect Selection; bool MoveExamples, MoveVariables; };
  // Rectangles are left, top, right, bottom. {0, 2, 2, 3} spans columns 0..2 and so takes rows 2
  // and 3 whole, which allows moving examples; {1, 0, 2, 4} spans rows 0..4 and takes both
  // variables whole; {1, 1, 1, 1} is a single cell and allows neither.
  for (const Case& c : {Case{{1, 1, 1, 1}, false, false}, Case{{0, 2, 2, 3}, true, false},
                        Case{{1, 0, 2, 4}, false, true}}) {
    Grid.SetSelection(c.Selection);
    Commands.OpenMenu(E::DataMenu);
    EXPECT_EQ(Commands.Menu.Enabled(E::MoveExamples), c.MoveExamples);
    // Deleting examples is enabled for all three selections, whereas deleting variables follows
    // the same condition as moving them.
    EXPECT_TRUE(Commands.Menu.Enabled(E::DeleteExamples));
    EXPECT_EQ(Commands.Menu.Enabled(E::MoveVariables), c.MoveVariables);
    EXPECT_EQ(Commands.Menu.Enabled(E::DeleteVariables), c.MoveVariables);
    EXPECT_TRUE(Commands.Menu.Enabled(E::DataMenu));
  }

  // An analysis runs: "&Data" goes, "&File" and "&Statistics" stay; it comes
  // back when the analysis stops.
  Grid.SetEditing(false);
  Commands.OpenMenu(E::DataMenu);
  EXPECT_FALSE(Commands.Menu.Enabled(E::DataMenu));
  Commands.OpenMenu(E::FileMenu);
  Commands.OpenMenu(E::StatisticsMenu);
  EXPECT_TRUE(Commands.Menu.Enabled(E::FileMenu));
  EXPECT_TRUE(Commands.Menu.Enabled(E::StatisticsMenu));
  Grid.SetEditing(true);
  // The way back is a call of its own and needs no opening of the Data menu, which is disabled at
  // this point.
  Commands.EnableDataMenu();
  EXPECT_TRUE(Commands.Menu.Enabled(E::DataMenu));
}

TEST_F(EditorMenuTest, EachItemRunsItsGridOperation) {
  // What each command asks first: the dialog's class or the file dialog's filter.
  const std::map<E, std::string> asks = {
      {E::OpenFile, SOpenFilter},         {E::SaveFileAs, SSaveAsFilter},
      {E::Export, SExportFilter},         {E::Import, SImportFilter},
      {E::CreateSamples, "TFrmSamples"},  {E::PickRowsFromText, "TFrmPickRows"},
      {E::PickRowsReservoir, "TFrmPrmPickSample"}, {E::Replace, "TFrmAskReplace"},
      {E::AddExamples, "TFrmAddCases"},   {E::DefineLabels, "TFrmChangeNames"},
      {E::AddVariables, "TFrmAddVars"},   {E::DefineSpecifications, "Tfrmlistevar"},
      {E::TransformDiscrete, "TFrmQuali"}, {E::TransformContinuous, "TFrmQuanti"},
      {E::Univariate, "TFrmDescriptiveStatistic"}, {E::ContingencyTables, "TFrmSelectVarChi2"},
      {E::Conditional, "TFrmStatCond"},   {E::Scatterplot, "TFrmSelectScatter"},
      {E::ReplaceMissing, "TFrmMisDataVars"}, {E::Outliers, "TFrmMisDataVars"},  // "Detect outliers"
  };
  for (const auto& [item, expected] : asks) {
    // The records are emptied for each item so that front() below is the first thing this very
    // item asked for.
    Port.DialogClasses.clear();
    Port.FileRequests.clear();
    Port.Files.push_back(std::nullopt);  // file dialogs are cancelled
    EXPECT_TRUE(Commands.Execute(item));
    // A file request takes precedence over a dialog, and an item that asks nothing gives an empty
    // text, which matches no entry of the map.
    const std::string asked = !Port.FileRequests.empty() ? Port.FileRequests.front().Filter
                              : !Port.DialogClasses.empty() ? Port.DialogClasses.front() : "";
    EXPECT_EQ(asked, expected) << EditorMenuEntry(item).Caption;
    // Items that open no file dialog leave the cancel answer unused; it is dropped so that it
    // can't answer a later request.
    Port.Files.clear();
  }
  // Clears what the cancelled commands may have reported, so that the check for no messages
  // further down covers just the steps from here on.
  Port.Messages.clear();
  // The scatterplot with markers asks for the marker attribute.
  bool markers = false;
  Port.Dialogs.push_back([&](platform::DialogRequest& r) {
    // The field is copied while the dialog exists. A dialog of another class would make the cast
    // throw, and the false returned below cancels the command.
    markers = dynamic_cast<TFrmSelectScatter&>(r).WithMarkers;
    return false;
  });
  EXPECT_TRUE(Commands.Execute(E::ScatterplotMarkers));
  EXPECT_TRUE(markers);

  // The host's items.
  Commands.Execute(E::ForeignDatabases);
  Commands.Execute(E::LoadArff);
  Commands.Execute(E::Exit);
  EXPECT_EQ(H.Foreign + H.Arff + H.Exits, 3);

  // Whole rows and columns.
  Grid.SetSelection({0, 4, 2, 4});
  // Row 4 is selected over columns 0..2, so example 4 goes and three remain.
  EXPECT_TRUE(Commands.Execute(E::DeleteExamples));
  EXPECT_EQ(Grid.GetExampleCount(), 3);
  // With three examples left a whole column now ends at row 3, not 4. Column 2 is "c", so "x"
  // stays for the next step.
  Grid.SetSelection({2, 0, 2, 3});
  EXPECT_TRUE(Commands.Execute(E::DeleteVariables));
  EXPECT_EQ(Grid.GetVariableCount(), 1);

  // Missing data: the example with a missing value goes, the grid is redrawn.
  const int redraws = H.Redraws;
  // "x" now holds 1, missing, 3: example 2 goes and two examples remain. This count depends on the
  // deletions above.
  EXPECT_TRUE(Commands.Execute(E::DeleteMissingExamples));
  EXPECT_EQ(Grid.GetExampleCount(), 2);
  EXPECT_EQ(H.Redraws, redraws + 1);
  EXPECT_TRUE(Port.Messages.empty());

  // New.
  EXPECT_TRUE(Commands.Execute(E::NewFile));
  EXPECT_EQ(Grid.GetFileName(), "NEW.FVM");
  EXPECT_EQ(Grid.GetVariableCount(), 1);

  // Items without command, and the sub-menus.
  for (E item : {E::Cut, E::Copy, E::Paste, E::MergeDatasets, E::JoinDatasets, E::FileMenu, E::Bivariate}) {
    // False means that the item has no command, and HasCommand must agree. A command whose dialog
    // was cancelled still returned true in the loop above.
    EXPECT_FALSE(Commands.Execute(item));
    EXPECT_FALSE(TEditorCommands::HasCommand(item));
  }
}

TEST_F(EditorMenuTest, SavingActiveAndIdleExamplesWritesTheirSubsetsBesideTheDataset) {
  const auto dir = std::filesystem::temp_directory_path() / "varnel_editor_subsets";
  std::filesystem::create_directories(dir);
  // The subsets take their folder and stem from this name: d.fvm gives d_actives.fvm and
  // d_inactives.fvm.
  Grid.SetFileName((dir / "d.fvm").string());
  // Examples 2 and 3 are active, 1 and 4 idle.
  Grid.SelectRange(2, 3);
  Commands.Execute(E::SaveActiveExamples);
  Commands.Execute(E::SaveInactiveExamples);
  TListeVariable actives, idle;
  actives.LoadFromFile((dir / "d_actives.fvm").string());
  idle.LoadFromFile((dir / "d_inactives.fvm").string());
  EXPECT_EQ(actives.ExampleCount, 2);
  EXPECT_EQ(idle.ExampleCount, 2);
  // Examples count from 1 in the saved files too: the second active one is the former example 3,
  // the second idle one the former example 4.
  EXPECT_EQ(actives.GetVariable(0)->GetValue(2), 3.0f);
  EXPECT_EQ(idle.GetVariable(0)->GetValue(2), 4.0f);
  std::filesystem::remove_all(dir);
}

TEST_F(EditorMenuTest, WhileAnAnalysisExistsRecodingThatFreesColumnsOrExamplesIsRefused) {
  Grid.SetEditing(false);
  // A refused command still returns true, since the item has one; the refusal shows only in the
  // message and the unchanged data.
  for (E item : {E::DeleteMissingExamples, E::TransformDiscrete}) EXPECT_TRUE(Commands.Execute(item));
  EXPECT_EQ(Grid.GetExampleCount(), 4);
  // The refusal comes before the recoding dialog opens, so the user isn't asked for settings that
  // can't be applied.
  EXPECT_TRUE(Port.DialogClasses.empty());
  EXPECT_EQ(Port.MessageTexts(), std::vector<std::string>(2, "You cannot edit dataset during analysis process"));
  // The statistics views stay available.
  Commands.Execute(E::Univariate);
  EXPECT_EQ(Port.DialogClasses, std::vector<std::string>{"TFrmDescriptiveStatistic"});
}

TEST_F(EditorMenuTest, WithPagedColumnsDeletingMissingExamplesIsRefused) {
  // The class is switched after SetUp built the dataset, so the refusal follows the setting in
  // force when the command runs. It is shared by the tests and is put back before the checks.
  SetColumnClass(BufferedDataVarClass);
  EXPECT_TRUE(Commands.Execute(E::DeleteMissingExamples));
  SetColumnClass(DataVarClass);
  EXPECT_EQ(Grid.GetExampleCount(), 4);
  EXPECT_EQ(Port.MessageTexts(),
            std::vector<std::string>{"This feature is not available with the buffered data management option\n"
                                     "Please check the \"varnel.ini\" file"});
}

}  // namespace
}  // namespace varnel
