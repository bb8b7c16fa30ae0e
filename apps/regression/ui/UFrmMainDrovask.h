// The regression program's MDI main window "Drovask": the menu built from the
// menu table, the panel of three speed buttons at the top, the four-panel
// status bar (the mode, then the grid's file name and counts) and the MDI
// area. Its commands are TDrovaskCommands; the window adds what only a window
// does (the window list, tiling and cascading, the child windows, the help).
#pragma once

#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <map>

#include "apps/regression/UFrmMainDrovaskCommands.h"

class QAction;
class QCloseEvent;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QToolBar;

namespace varnel::data {
class TGridStatusBar;
}

namespace varnel::platform::qt {
class QtPort;
}

namespace varnel::regression {

class TFrmEditor;

class TFrmMainDrovask : public QMainWindow, public TDrovaskHost {
  Q_OBJECT
 public:
  // The window's creation. With a port, the port's dialogs take this window as
  // parent, its result windows open in the MDI area and its mode texts go to
  // status panel 0.
  explicit TFrmMainDrovask(platform::qt::QtPort* port = nullptr, QWidget* parent = nullptr);
  ~TFrmMainDrovask() override;

  QMdiArea* MdiArea() const { return Mdi; }
  data::TGridStatusBar* MainStBar() const { return StatusPanels; }
  TDrovaskCommands& Commands() { return MainCommands; }
  QAction* Action(TDrovaskItem item) const;
  QToolBar* Panel2() const { return SpeedButtons; }

  // The data editor: made an MDI child, its grid given to the commands.
  void SetEditor(TFrmEditor* editor);
  TFrmEditor* Editor() const;

  // Runs a menu item as its action does (the errors shown), then brings the
  // menu in line with the commands' state.
  void Trigger(TDrovaskItem item);
  void SyncMenu();

  // TDrovaskHost
  void RedrawGrid() override;
  void RunGridCommand(TManipCommand command) override;
  void ReleaseChildWindows() override;
  void CloseMainWindow() override;
  void ShowHelp(int32_t context) override;

 protected:
  // The program ends with its main window: the help window, a window of its
  // own beside it, closes with it.
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildMenu();
  void AddEntries(QMenu* menu, const std::vector<TDrovaskMenuEntry>& entries);
  void BuildSpeedButtons();
  void BuildStatusBar();
  // Every child to its normal size, then tiled or cascaded.
  void Arrange(bool tile);

  TDrovaskCommands MainCommands{*this};
  QMdiArea* Mdi;
  QToolBar* SpeedButtons = nullptr;
  data::TGridStatusBar* StatusPanels = nullptr;
  QMenu* WindowMenu = nullptr;
  QList<QAction*> WindowListActions;
  std::map<TDrovaskItem, QAction*> Actions;
  QPointer<TFrmEditor> FEditor;
};

}  // namespace varnel::regression
