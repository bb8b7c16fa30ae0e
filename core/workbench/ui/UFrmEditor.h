// The learning-set editor: the MDI child window "Learning set editor" that
// holds the data grid, with the grid's status bar and the import progress bar
// at the bottom. The workbench creates one at start-up; through it every
// other part of the program reaches the grid.
//
// The window owns the grid and shows it through a TGridView. When the program
// is started with a data file as its first argument, the window loads it into
// the grid while it is created.
#pragma once

#include <QStringList>
#include <QWidget>
#include <memory>

#include "TransformGrid.h"

class QProgressBar;

namespace varnel::data {
class TGridStatusBar;
class TGridView;
}  // namespace varnel::data

namespace varnel::workbench {

class TFrmLSEditor : public QWidget {
  Q_OBJECT
 public:
  // The grid, its view and the status bar; then the program's arguments
  // (the program's name first, as QCoreApplication gives them). The
  // association-rule program takes the clipboard's dataset at once
  // (TClipboardHandOver::Immediate), the others wait for it.
  explicit TFrmLSEditor(const QStringList& arguments = {}, QWidget* parent = nullptr,
                        TClipboardHandOver handOver = TClipboardHandOver::WaitAndClear);
  ~TFrmLSEditor() override;

  TTransformGrid& Grid() const { return *FGrid; }
  data::TGridView& GridView() const { return *View; }
  data::TGridStatusBar& StatusBar() const { return *StBarEditor; }
  QProgressBar& ProgressBar() const { return *Progress; }

  // The first argument after the program's name, when there is one, as the
  // grid takes it: a path whose upper-case form holds ".FVM" is loaded ("File
  // not found" when it does not exist), "spreadsheet_speaking" and
  // "calc_speaking" read the dataset from the clipboard.
  void ProcessCommandLine(const QStringList& arguments);

 private:
  std::unique_ptr<TTransformGrid> FGrid;
  data::TGridView* View = nullptr;
  data::TGridStatusBar* StBarEditor = nullptr;
  QProgressBar* Progress = nullptr;
  std::unique_ptr<TGridProgressBar> ProgressBarHost;
};

}  // namespace varnel::workbench
