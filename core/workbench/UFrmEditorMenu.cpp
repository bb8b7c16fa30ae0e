/*
 * Holds the learning-set editor's menu as one static table and turns a chosen item into a call on
 * the grid or the host window. The table gives captions and initial visibility; TEditorMenuState
 * copies the visibility into a flat array indexed by item, where OpenMenu later changes the
 * enabled flags. OpenMenu is meant to run as a menu opens, since it reads the grid's example
 * lists, selection and lock at that moment. Execute runs the command, then has the grid recheck
 * its analysis definition and the host redraw. HasCommand answers from its own list of items,
 * which has to match the cases of Execute.
 */
#include "core/workbench/UFrmEditorMenu.h"

#include <stdexcept>

#include "core/data/grid/ApprentissageGrid.h"
#include "core/data/grid/ManipGrid.h"
#include "core/data/model/UBufferedDataVar.h"
#include "platform/UiPort.h"

namespace varnel {

namespace {

using E = TEditorItem;

// A leaf has an empty Items list, which is what tells it from a sub-menu.
TEditorMenuEntry Item(E item, const char* caption, bool visible = true) { return {item, caption, visible, {}}; }
TEditorMenuEntry Menu(E item, const char* caption, std::vector<TEditorMenuEntry> items, bool visible = true) {
  return {item, caption, visible, std::move(items)};
}

// Depth-first search: an entry is tested before its own sub-items, and those before its next
// sibling. The pointer returned points into the vector passed in, so it is good only as long as
// that vector lives and is not changed.
const TEditorMenuEntry* Find(const std::vector<TEditorMenuEntry>& entries, E item) {
  for (const TEditorMenuEntry& e : entries) {
    if (e.Item == item) return &e;
    if (const TEditorMenuEntry* found = Find(e.Items, item)) return found;
  }
  return nullptr;
}

// Each entry's own flag is copied, and a hidden sub-menu does not pass its state down:
// ForeignDatabases starts hidden while Import inside it is still marked visible. Items absent from
// the table, such as None, keep the default of TItemState.
void SetVisibility(TEditorMenuState& state, const std::vector<TEditorMenuEntry>& entries) {
  for (const TEditorMenuEntry& e : entries) {
    state[e.Item].Visible = e.Visible;
    SetVisibility(state, e.Items);
  }
}

}  // namespace

// Built on the first call and kept until the program ends, so references and pointers to its
// entries stay valid. A new item needs a value in TEditorItem as well as an entry here; without
// the entry EditorMenuEntry throws for it.
const std::vector<TEditorMenuEntry>& EditorMenuTable() {
  static const std::vector<TEditorMenuEntry> table = {
      Menu(E::FileMenu, "&File",
           {Item(E::NewFile, "&New"),
            Item(E::OpenFile, "&Open..."),
            Item(E::SaveFile, "&Save"),
            Item(E::SaveFileAs, "Save &as..."),
            Item(E::Export, "&Export..."),
            Menu(E::ForeignDatabases, "Access foreign &databases",
                 {Item(E::Import, "&Import..."), Item(E::LoadArff, "Load ARFF...", false)}, false),
            Menu(E::SubsampleManagement, "Subsample &management",
                 {Item(E::CreateSamples, "&Create samples"),
                  Item(E::SaveActiveExamples, "Save &active examples"),
                  Item(E::SaveInactiveExamples, "Save &inactive examples"),
                  Item(E::PickRowsFromText, "&Pick rows from text files [fast but use frequently first records]",
                       false),
                  Item(E::PickRowsReservoir, "Pick &rows from text files [slow but more robust]", false),
                  Item(E::MergeDatasets, "&Merge datasets", false),
                  Item(E::JoinDatasets, "&Join datasets", false)}),
            Item(E::Exit, "E&xit")}),
      Menu(E::EditMenu, "&Edit",
           {Item(E::Cut, "&Cut"), Item(E::Copy, "C&opy"), Item(E::Paste, "&Paste"), Item(E::Replace, "&Replace")}),
      Menu(E::DataMenu, "&Data",
           {Item(E::AddExamples, "&Add examples..."),
            Item(E::MoveExamples, "&Move examples", false),
            Item(E::DeleteExamples, "&Delete examples", false),
            Item(E::DefineLabels, "Define &labels"),
            Item(E::AddVariables, "Add &variables"),
            Item(E::MoveVariables, "M&ove variables", false),
            Item(E::DeleteVariables, "D&elete variables", false),
            Item(E::DefineSpecifications, "Define &specifications")}),
      Menu(E::StatisticsMenu, "&Statistics",
           {Menu(E::DescriptiveStatistics, "&Descriptive statistics", {Item(E::Univariate, "&Univariate...")}),
            Menu(E::Bivariate, "&Bivariate",
                 {Item(E::Scatterplot, "&Scatterplot..."),
                  Item(E::ScatterplotMarkers, "Scatterplot with &markers...")}),
            Item(E::Conditional, "&Conditional..."),
            Item(E::ContingencyTables, "Contingency &tables..."),
            Menu(E::Transform, "&Transform",
                 {Item(E::TransformDiscrete, "&Discrete attributes"),
                  Item(E::TransformContinuous, "&Continuous attributes")}),
            Menu(E::MissingData, "&Missing data",
                 {Item(E::DeleteMissingExamples, "&Delete examples"), Item(E::ReplaceMissing, "&Replace by values")}),
            Item(E::Outliers, "&Outliers management", false)}),
  };
  return table;
}

// None is turned away before the search; Count_ or an item left out of the table is searched for,
// not found, and ends in the same exception.
const TEditorMenuEntry& EditorMenuEntry(TEditorItem item) {
  if (const TEditorMenuEntry* e = item == E::None ? nullptr : Find(EditorMenuTable(), item)) return *e;
  throw std::logic_error("No such editor menu item");
}

TEditorMenuState::TEditorMenuState() { SetVisibility(*this, EditorMenuTable()); }

// ---- commands -----------------------------------------------------------------------------

bool TEditorCommands::Buffered() { return &GetColumnClass() == &BufferedDataVarClass; }

void TEditorCommands::FormShow() {
  Grid.GetSelectionPremises().FreeAll();
  Grid.SelectAll();
}

// Items other than the two handled here keep the flags they had.
void TEditorCommands::OpenMenu(TEditorItem item) {
  switch (item) {
    case E::SubsampleManagement:
      // An empty example list leaves nothing to write, so its save item is disabled; each list is
      // judged separately.
      Menu.SetEnabled(E::SaveActiveExamples, Grid.GetLearningExamples().Size() > 0);
      Menu.SetEnabled(E::SaveInactiveExamples, Grid.GetIdleExamples().Size() > 0);
      break;
    case E::DataMenu: {
      // The flags depend on where the selection starts: with Left 0 and Top 3, moving examples is
      // enabled while moving and deleting variables are disabled.
      const TGridRect& s = Grid.Selection();
      Menu.SetEnabled(E::MoveExamples, s.Left == 0);
      Menu.SetEnabled(E::DeleteExamples, true);
      Menu.SetEnabled(E::MoveVariables, s.Top == 0);
      Menu.SetEnabled(E::DeleteVariables, s.Top == 0);
      // This branch only switches the menu off. Opening it again after the lock has gone does not
      // switch it back on; that takes a call to EnableDataMenu.
      if (Grid.DatasetLocked()) Menu.SetEnabled(E::DataMenu, false);
      break;
    }
    default: break;
  }
}

// Keep this list in step with Execute: an item added to one switch belongs in the other too.
// ForeignDatabases is the one sub-menu listed, because it runs a host command itself. Cut, Copy,
// Paste, MergeDatasets and JoinDatasets fall to the default.
bool TEditorCommands::HasCommand(TEditorItem item) {
  switch (item) {
    case E::NewFile: case E::OpenFile: case E::SaveFile: case E::SaveFileAs: case E::Export:
    case E::ForeignDatabases: case E::Import: case E::LoadArff:
    case E::CreateSamples: case E::SaveActiveExamples: case E::SaveInactiveExamples:
    case E::PickRowsFromText: case E::PickRowsReservoir: case E::Exit:
    case E::Replace:
    case E::AddExamples: case E::MoveExamples: case E::DeleteExamples: case E::DefineLabels:
    case E::AddVariables: case E::MoveVariables: case E::DeleteVariables: case E::DefineSpecifications:
    case E::Univariate: case E::Scatterplot: case E::ScatterplotMarkers: case E::Conditional:
    case E::ContingencyTables:
    case E::TransformDiscrete: case E::TransformContinuous: case E::DeleteMissingExamples:
    case E::ReplaceMissing: case E::Outliers:
      return true;
    default:
      return false;
  }
}

// True means that the item was recognised, not that data changed: a refused DeleteMissingExamples
// returns true as well. Cases that break go on to the common refresh at the end, while those that
// return skip it. The flags in Menu are not consulted, so a hidden item such as LoadArff runs when
// asked for.
bool TEditorCommands::Execute(TEditorItem item) {
  switch (item) {
    case E::NewFile: Grid.NewFile(); break;
    case E::OpenFile: Grid.OpenFile(); break;
    case E::SaveFile: Grid.SaveFile(); break;
    case E::SaveFileAs: Grid.SaveFileAs(); break;
    case E::Export: Grid.Export(); break;
    case E::ForeignDatabases: Host.FindForeignDatabaseWindow(); break;
    case E::Import: Grid.Import(); break;
    case E::LoadArff: Host.ShowArffConverter(); break;
    case E::CreateSamples: Grid.CreateSamples(); break;
    // Both save items share WriteSubset and differ only in the example list and the suffix handed
    // over with it.
    case E::SaveActiveExamples: Grid.WriteSubset(Grid.GetLearningExamples(), SActiveSuffix); break;
    case E::SaveInactiveExamples: Grid.WriteSubset(Grid.GetIdleExamples(), SInactiveSuffix); break;
    case E::PickRowsFromText: Grid.PickRowsFromText(); break;
    case E::PickRowsReservoir: Grid.PickRowsReservoir(); break;
    // Returns at once, so the grid is neither checked nor redrawn after the application was told
    // to end.
    case E::Exit: Host.ExitApplication(); return true;
    case E::Replace: Grid.Replace(); break;
    case E::AddExamples: Grid.AddExamples(); break;
    case E::MoveExamples: Grid.MoveExamples(); break;
    case E::DeleteExamples: Grid.DeleteExamples(); break;
    case E::DefineLabels: Grid.DefineLabels(); break;
    case E::AddVariables: Grid.AddVariables(); break;
    case E::MoveVariables: Grid.MoveVariables(); break;
    case E::DeleteVariables: Grid.DeleteVariables(); break;
    case E::DefineSpecifications: Grid.DefineSpecifications(); break;
    case E::Univariate: Grid.UnivariateStatistics(); break;
    // The second argument is what separates the two scatterplot items: false for the plain one,
    // true for the one with markers.
    case E::Scatterplot: Grid.Scatterplot(nullptr, false); break;
    case E::ScatterplotMarkers: Grid.Scatterplot(nullptr, true); break;
    case E::Conditional: Grid.ConditionalStatistics(); break;
    case E::ContingencyTables: Grid.ContingencyTables(); break;
    case E::TransformDiscrete: Grid.TransformDiscrete(); break;
    case E::TransformContinuous: Grid.TransformContinuous(); break;
    case E::DeleteMissingExamples:
      // With paged columns the command is refused with a message and the grid is left untouched,
      // hence no refresh.
      if (Buffered()) {
        platform::ShowError(SBufferedNotAvailable);
        return true;
      }
      Grid.DeleteMissingExamples();
      break;
    case E::ReplaceMissing: Grid.ReplaceMissingValues(); break;
    case E::Outliers: Grid.FlagOutliers(); break;
    // An item without a command leaves here, before the refresh.
    default: return false;
  }
  // A command may have freed columns or changed the examples.
  Grid.CheckAnalysisDefinition();
  // Drawn after the check, so that the view shows the grid as the check left it.
  Host.RedrawGrid();
  return true;
}

}  // namespace varnel
