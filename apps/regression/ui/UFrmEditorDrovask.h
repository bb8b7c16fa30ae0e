// The regression program's data editor "Editeur de données": the MDI child
// that holds the shared data grid (and its view with the editing pop-up menu)
// and, at its bottom, the hidden progress bar of long reads. The grid draws
// the main window's status bar. The editor is created last at start-up,
// handles the program's start-up argument through the grid, and lives for the
// whole run: "R&éinitialiser" keeps it, and closing it only minimises it.
#pragma once

#include <QStringList>
#include <QWidget>
#include <memory>

#include "ApprentissageGrid.h"
#include "UManipGridView.h"

class QProgressBar;

namespace varnel::regression {

class TFrmEditor : public QWidget {
  Q_OBJECT
 public:
  // The grid drawing status (the main window's status bar; not owned), then
  // the program's arguments (the program's name first): the first one after
  // the name is handled by the grid whether or not there is one.
  TFrmEditor(TGridStatusPanels* status, const QStringList& arguments, QWidget* parent = nullptr);
  ~TFrmEditor() override;

  TApprentissageGrid& Grid() const { return *FGrid; }
  data::TManipGridView& GridView() const { return *View; }
  QProgressBar& ProgressIO() const { return *Progress; }

  // The view and the status panels after the dataset changed.
  void Redraw();

 private:
  class TProgressHost;
  std::unique_ptr<TApprentissageGrid> FGrid;
  std::unique_ptr<TProgressHost> ProgressHost;
  data::TManipGridView* View = nullptr;
  QProgressBar* Progress = nullptr;
  TGridStatusPanels* Status = nullptr;
};

}  // namespace varnel::regression
