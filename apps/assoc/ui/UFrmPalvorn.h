// The association-rule program's MDI main window `TFrmMainForm`: the menu
// built from the menu table (hidden items hidden), a tool bar with the
// learning-set editor's New, Open and Save, the left-hand panel with the
// chosen attributes, the example counts and the mining parameters beside the
// MDI area, and a status bar. Its commands are TPalvornCommands; the window
// adds what only a window does (the window list, arranging the children,
// placing the editor and the report when it is first shown).
#pragma once

#include <QMainWindow>
#include <QPointer>
#include <map>

#include "apps/assoc/UFrmPalvornCommands.h"

class QAction;
class QListWidget;
class QMdiArea;
class QMenu;
class QSplitter;
class QToolBar;

namespace varnel::platform::qt {
class QtPort;
}

namespace varnel::workbench {
class TFrmLSEditor;
}

namespace varnel::assoc {

class TdlgZSAssoc;

class TFrmMainForm : public QMainWindow, public TPalvornHost {
  Q_OBJECT
 public:
  // With a port, the port's dialogs take this window as parent and its
  // result windows open in the MDI area.
  explicit TFrmMainForm(platform::qt::QtPort* port = nullptr, QWidget* parent = nullptr);
  ~TFrmMainForm() override;

  QMdiArea* MdiArea() const { return Mdi; }
  TPalvornCommands& Commands() { return FCommands; }
  QAction* Action(TPalvornItem item) const;
  QToolBar* ToolBar() const { return Tools; }
  QWidget* PnlAnalysisInformation() const { return Panel; }
  QListWidget* LstSelectedAttributes() const { return Attributes; }
  QListWidget* LstSelectedExamples() const { return Examples; }
  QListWidget* LstParameters() const { return Parameters; }

  // The windows made at start-up that the main window works with.
  void SetLearningSetEditor(workbench::TFrmLSEditor* editor);
  void SetAnalysisReport(QWidget* report);
  void SetProgressDialog(TdlgZSAssoc* dialog);
  // Makes a window an MDI child of this one (MdiChildren.h).
  QWidget* AddChildWindow(QWidget* window);

  // Brings the menu's actions in line with the commands' menu state.
  void SyncMenu();

  // TPalvornHost
  void ShowSelectedAttributes(const std::vector<std::string>& lines) override;
  void ShowSelectedExamples(const std::vector<std::string>& lines) override;
  void ShowParameters(const std::vector<std::string>& lines) override;
  void ArrangeChildWindows(bool tile) override;
  void RunStateChanged() override;
  void ShowAnalysisReport() override;
  void SetReportStatus(int panel, const std::string& text) override;
  void ShowRuleFile(const std::string& path) override;

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildMenu();
  void AddEntries(QMenu* menu, const std::vector<TPalvornMenuEntry>& entries);
  void BuildToolBar();
  QWidget* BuildPanel();
  void Trigger(TPalvornItem item);
  void FormShow();

  TPalvornCommands FCommands{*this};
  QMdiArea* Mdi;
  QSplitter* Splitter = nullptr;
  QWidget* Panel = nullptr;
  QListWidget* Attributes = nullptr;
  QListWidget* Examples = nullptr;
  QListWidget* Parameters = nullptr;
  QToolBar* Tools = nullptr;
  QMenu* WindowMenu = nullptr;
  std::map<TPalvornItem, QAction*> Actions;
  QList<QAction*> WindowListActions;
  QPointer<workbench::TFrmLSEditor> Editor;
  QPointer<QWidget> Report;
  bool Shown = false;
};

}  // namespace varnel::assoc
