// The workbench's MDI main window: the menu built from the menu table, the
// tool bar, the two-panel status bar and the docking panel on the left. Its
// commands are TMainCommands; the window adds what only a window does (tool
// bar, status bar and explorer visibility, the window list, child windows).
#pragma once

#include <QMainWindow>
#include <QPointer>
#include <map>

#include "core/workbench/UFrmMainCommands.h"

class QAction;
class QDockWidget;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QToolBar;

namespace varnel::platform::qt {
class QtPort;
}

namespace varnel::workbench {

// The window class of a widget: the class name it was created under (kept by
// placeholders and windows made by class name), else its own class name
// without namespace.
QString WindowClassName(const QWidget* widget);
void SetWindowClassName(QWidget* widget, const QString& className);

class TFrmMain : public QMainWindow, public TMainWindowHost {
  Q_OBJECT
 public:
  // The window's creation: caption, settings file, start-up method. With a
  // port, the port's dialogs take this window as parent, its result windows
  // open in the MDI area and its status texts go to the two panels.
  explicit TFrmMain(platform::qt::QtPort* port = nullptr, QWidget* parent = nullptr);
  ~TFrmMain() override;

  QMdiArea* MdiArea() const { return Mdi; }
  TMainCommands& Commands() { return MainCommands; }
  QAction* Action(TMainItem item) const;
  QToolBar* ToolBar() const { return Tools; }
  QDockWidget* PanelDock() const { return Dock; }
  QString StatusPanelText(int panel) const;
  void SetStatusPanel(int panel, const QString& text);

  // The windows the main window arranges when it is first shown.
  void SetProjectExplorer(QWidget* explorer);
  void SetLearningSetEditor(QWidget* editor);
  void SetAnalysisReport(QWidget* report);
  // Makes a window an MDI child of this one, as every child is made
  // (MdiChildren.h: closing only minimises it unless it frees itself).
  QMdiSubWindow* AddChildWindow(QWidget* window);

  // Brings the menu's actions in line with the commands' menu state.
  void SyncMenu();

  // TMainWindowHost
  void ReleaseChildWindows(const std::vector<std::string>& keptClasses) override;
  void ShowExplorerParameters(const std::vector<std::string>& lines) override;
  void EnableEditorDataMenu() override;

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildMenu();
  void AddEntries(QMenu* menu, const std::vector<TMenuEntry>& entries);
  QAction* AddAction(QMenu* menu, const TMenuEntry& entry);
  void BuildToolBar();
  void BuildStatusBar();
  void Trigger(TMainItem item);
  void FormShow();
  void ToggleProjectExplorer(bool shown);
  void FillWindowList();

  TMainCommands MainCommands{*this};
  QMdiArea* Mdi;
  QToolBar* Tools = nullptr;
  QDockWidget* Dock = nullptr;
  QLabel* Panels[2] = {};
  QMenu* WindowMenu = nullptr;
  std::map<TMainItem, QAction*> Actions;
  QList<QAction*> WindowListActions;
  QPointer<QWidget> Explorer;
  QPointer<QWidget> Editor;
  QPointer<QWidget> Report;
  bool Shown = false;
};

}  // namespace varnel::workbench
