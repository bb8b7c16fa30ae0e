// The learning-set editor's menu as data, and its commands without any
// window: the table of items with their captions and visibility, the rules
// that enable items when a menu opens, and the grid operation each item runs.
// The Qt window (ui/UFrmEditor) builds its menu bar from EditorMenuTable()
// and forwards to TEditorCommands; tests drive the commands headless.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/workbench/UFrmMainMenu.h"

namespace varnel {

class TApprentissageGrid;

inline constexpr const char* SLearningSetEditorCaption = "Learning set editor";
inline constexpr const char* SBufferedNotAvailable =
    "This feature is not available with the buffered data management option\n"
    "Please check the \"varnel.ini\" file";
// The name of the foreign-database window that "Access foreign &databases"
// looks for among the main window's children.
inline constexpr const char* SForeignDatabaseWindow = "FrmDataSet";
inline constexpr const char* SActiveSuffix = "actives";
inline constexpr const char* SInactiveSuffix = "inactives";

// Every item of the editor's menu, menus and sub-menus included.
enum class TEditorItem : uint8_t {
  None,
  // "&File"
  FileMenu,
  NewFile,
  OpenFile,
  SaveFile,
  SaveFileAs,
  Export,
  ForeignDatabases,
  Import,
  LoadArff,
  SubsampleManagement,
  CreateSamples,
  SaveActiveExamples,
  SaveInactiveExamples,
  PickRowsFromText,
  PickRowsReservoir,
  MergeDatasets,
  JoinDatasets,
  Exit,
  // "&Edit"
  EditMenu,
  Cut,
  Copy,
  Paste,
  Replace,
  // "&Data"
  DataMenu,
  AddExamples,
  MoveExamples,
  DeleteExamples,
  DefineLabels,
  AddVariables,
  MoveVariables,
  DeleteVariables,
  DefineSpecifications,
  // "&Statistics"
  StatisticsMenu,
  DescriptiveStatistics,
  Univariate,
  Bivariate,
  Scatterplot,
  ScatterplotMarkers,
  Conditional,
  ContingencyTables,
  Transform,
  TransformDiscrete,
  TransformContinuous,
  MissingData,
  DeleteMissingExamples,
  ReplaceMissing,
  Outliers,
  Count_
};
inline constexpr std::size_t EditorItemCount = static_cast<std::size_t>(TEditorItem::Count_);

// One entry of the menu; a sub-menu when Items is not empty.
struct TEditorMenuEntry {
  TEditorItem Item = TEditorItem::None;
  std::string Caption;
  bool Visible = true;
  std::vector<TEditorMenuEntry> Items;
};

// The menu bar, menus in order.
const std::vector<TEditorMenuEntry>& EditorMenuTable();
// The entry of an item (throws std::logic_error for None or an unknown item).
const TEditorMenuEntry& EditorMenuEntry(TEditorItem item);

class TEditorMenuState {
 public:
  TEditorMenuState();
  const TItemState& operator[](TEditorItem item) const { return States[static_cast<std::size_t>(item)]; }
  TItemState& operator[](TEditorItem item) { return States[static_cast<std::size_t>(item)]; }
  bool Enabled(TEditorItem item) const { return (*this)[item].Enabled; }
  void SetEnabled(TEditorItem item, bool enabled) { (*this)[item].Enabled = enabled; }

 private:
  std::array<TItemState, EditorItemCount> States;
};

// What the editor's commands ask of the windows around it.
class TEditorHost {
 public:
  virtual ~TEditorHost() = default;
  // Looks among the main window's children for the one named "FrmDataSet".
  virtual void FindForeignDatabaseWindow() {}
  // Shows the ARFF converter window modally.
  virtual void ShowArffConverter() {}
  // Ends the application.
  virtual void ExitApplication() {}
  // The grid's dataset changed shape or values: the view and the status bar
  // are redrawn.
  virtual void RedrawGrid() {}
};

class TEditorCommands {
 public:
  TEditorCommands(TApprentissageGrid& grid, TEditorHost& host) : Grid(grid), Host(host) {}

  // Showing the window: the conditions of the active-example selection are
  // freed and every example becomes active.
  void FormShow();

  // A menu or sub-menu opens: "Subsample &management" enables its two save
  // items by the example lists; "&Data" enables its items by the grid's
  // selection, and is disabled as a whole while the grid is locked for an
  // analysis.
  void OpenMenu(TEditorItem item);
  // The analysis stopped: "&Data" is enabled again.
  void EnableDataMenu() { Menu.SetEnabled(TEditorItem::DataMenu, true); }

  // Runs the command of an item; false when the item has no command here
  // (the sub-menus, the items without command, and commands still to come).
  bool Execute(TEditorItem item);
  // The item runs a command (Execute does something for it).
  static bool HasCommand(TEditorItem item);

  // Paged columns are in force (the buffered data management option).
  static bool Buffered();

  TEditorMenuState Menu;

 private:
  TApprentissageGrid& Grid;
  TEditorHost& Host;
};

}  // namespace varnel
