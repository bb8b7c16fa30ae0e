// The analysis report window: a rich-text editor with a formatting tool bar,
// a ruler and a list of themes, into which the programs write their running
// log. One window lives for the whole run (it has no close handler: closing it
// only minimises it); core code appends lines through the port, which
// ConnectToPort routes here.
#pragma once

#include <QMainWindow>
#include <QPointer>
#include <memory>
#include <string>
#include <vector>

#include "core/data/report/UAnalysisReport.h"

class QAction;
class QActionGroup;
class QLabel;
class QListWidget;
class QSpinBox;
class QTextEdit;

namespace varnel::platform::qt {
class QtPort;
}

namespace varnel::data {

class TReportRuler;
class TReportTextEdit;

class TFrmAnalysisReport : public QMainWindow {
  Q_OBJECT
 public:
  explicit TFrmAnalysisReport(QWidget* parent = nullptr);
  ~TFrmAnalysisReport() override;

  // Lines written through the port reach this window. With pumpMessages (the
  // association-rule program) each line lets pending window messages run.
  void ConnectToPort(platform::qt::QtPort& port, bool pumpMessages = false);

  void AppendLine(const std::string& line);
  // A result added as a theme; the window is brought to normal size.
  void AddTheme(const std::string& caption, const std::vector<std::string>& lines);
  void ClickTheme(int index);

  TAnalysisReport& Report() { return *Model; }
  TReportEditor& Editor() { return *EditorAdapter; }
  QTextEdit* TextEditor() const;
  TReportRuler* Ruler() const { return RulerBar; }
  QListWidget* ThemeList() const { return Themes; }
  QString StatusText(int panel) const;

  // Tool bar commands.
  void FileOpen();
  void FileSave();
  // Files dropped on the window or its editor.
  void DropFiles(const std::vector<std::string>& files);

  // Brings the tool bar, the ruler and the status bar in line with the caret.
  void SelectionChange();
  // A ruler marker released: the current paragraph takes its indent.
  void ApplyRulerMarker(int marker, int markerLeft, int halfWidth);

 protected:
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void BuildActions();
  void RefreshThemeList();
  void AddThemeItem(const std::string& caption);
  void EditingChanged();
  void ClipboardChanged();
  void SetAlignment(Qt::Alignment alignment);
  void ToggleBullets(bool on);

  TReportTextEdit* Text = nullptr;
  TReportRuler* RulerBar = nullptr;
  QListWidget* Themes = nullptr;
  QLabel* Panels[3] = {};
  QSpinBox* FontSize = nullptr;
  QAction* OpenAct = nullptr;
  QAction* SaveAct = nullptr;
  QAction* PrintAct = nullptr;
  QAction* UndoAct = nullptr;
  QAction* CutAct = nullptr;
  QAction* CopyAct = nullptr;
  QAction* PasteAct = nullptr;
  QAction* BoldAct = nullptr;
  QAction* ItalicAct = nullptr;
  QAction* UnderlineAct = nullptr;
  QAction* LeftAct = nullptr;
  QAction* CenterAct = nullptr;
  QAction* RightAct = nullptr;
  QAction* BulletsAct = nullptr;
  bool Updating = false;

  std::unique_ptr<TReportEditor> EditorAdapter;
  std::unique_ptr<TAnalysisReport> Model;
};

// The ruler above the editor: markers for the first-line, left and right
// indents of the current paragraph, dragged with the mouse.
class TReportRuler : public QWidget {
  Q_OBJECT
 public:
  enum Marker { FirstIndent = 0, LeftIndent = 1, RightIndent = 2 };
  explicit TReportRuler(TFrmAnalysisReport* report);

  void SetIndents(int firstIndent, int leftIndent, int rightIndent);
  QWidget* MarkerWidget(int marker) const { return Markers[marker]; }
  bool Dragging() const { return DraggedMarker >= 0; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  TFrmAnalysisReport* Report;
  QWidget* Markers[3] = {};
  int Indents[3] = {};
  int DraggedMarker = -1;
  int DragOffset = 0;
};

// The report window of the running program, or nullptr.
TFrmAnalysisReport* FrmAnalysisReport();

}  // namespace varnel::data
