// The learning-set editor: the MDI child window "Learning set editor" that
// holds the learning-set grid, with its menu bar ("&File", "&Edit", "&Data",
// "&Statistics"), the grid's status bar and the import progress bar at the
// bottom. The workbench and the association-rule program create one at
// start-up; through it every other part of the program reaches the grid.
//
// The menu is built from EditorMenuTable() (hidden items stay hidden) and
// runs TEditorCommands; the grid's view carries the grid's pop-up menu (file,
// editing, recoding and statistics items).
#pragma once

#include <QStringList>
#include <QWidget>
#include <map>
#include <memory>

#include "core/data/grid/ApprentissageGrid.h"
#include "core/data/grid/IOGrid.h"
#include "core/data/ui/UManipGridView.h"
#include "core/workbench/UFrmEditorMenu.h"

class QAction;
class QMenu;
class QMenuBar;
class QProgressBar;

namespace varnel {
class TLearningSetGrid;
}

namespace varnel::data {
class TGridStatusBar;
}  // namespace varnel::data

namespace varnel::workbench {

class TFrmLSEditor : public QWidget {
  Q_OBJECT
 public:
  // The grid, its view, the menu and the status bar; then the program's
  // arguments (the program's name first, as QCoreApplication gives them).
  // The association-rule program takes the clipboard's dataset at once
  // (TClipboardHandOver::Immediate), the others wait for it. A program may
  // hand over a grid of its own kind (else a TApprentissageGrid is made).
  explicit TFrmLSEditor(const QStringList& arguments = {}, QWidget* parent = nullptr,
                        TClipboardHandOver handOver = TClipboardHandOver::WaitAndClear,
                        std::unique_ptr<TApprentissageGrid> grid = nullptr);
  ~TFrmLSEditor() override;

  TApprentissageGrid& Grid() const { return *FGrid; }
  data::TManipGridView& GridView() const { return *View; }
  data::TGridStatusBar& StatusBar() const { return *StBarEditor; }
  QProgressBar& ProgressBar() const { return *Progress; }
  QMenuBar& MenuBar() const { return *FMenuBar; }
  TEditorCommands& Commands() { return *FCommands; }
  // The grid as the main window's commands and the analysis object reach it.
  TLearningSetGrid& LearningSetAccess() const { return *Access; }
  // The menu action of an item (a sub-menu's own action for a sub-menu).
  QAction* ItemAction(TEditorItem item) const;

  // The first argument after the program's name, when there is one, as the
  // grid takes it: a path whose upper-case form holds ".FVM" is loaded ("File
  // not found" when it does not exist), "spreadsheet_speaking" and
  // "calc_speaking" read the dataset from the clipboard.
  void ProcessCommandLine(const QStringList& arguments);

  // Runs a menu item's command as its action does; false when the item has
  // no command.
  bool RunItem(TEditorItem item);
  // A menu opens: its rules, then its items' enabling.
  void OpenMenu(TEditorItem item);

 public slots:
  // The analysis stopped: "&Data" is enabled again.
  void EnableDataMenu();

 protected:
  // The window's showing runs FormShow: once, when it first appears. The MDI
  // area hides and shows its children again and again as other children
  // come, go, minimise or maximise; that is no showing of the window.
  void showEvent(QShowEvent* event) override;

 private:
  class THost;
  void BuildMenu();
  void AddEntries(QMenu* menu, const std::vector<TEditorMenuEntry>& entries);
  void HookPopupItems();
  void ShowMenuState();
  void Redraw();

  std::unique_ptr<TApprentissageGrid> FGrid;
  std::unique_ptr<THost> FHost;
  std::unique_ptr<TEditorCommands> FCommands;
  std::unique_ptr<TLearningSetGrid> Access;
  data::TManipGridView* View = nullptr;
  data::TGridStatusBar* StBarEditor = nullptr;
  QProgressBar* Progress = nullptr;
  QMenuBar* FMenuBar = nullptr;
  std::map<TEditorItem, QAction*> Actions;
  std::unique_ptr<TGridProgressBar> ProgressBarHost;
  bool FormShown = false;
};

}  // namespace varnel::workbench
