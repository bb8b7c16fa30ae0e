// The method catalogue "Select an induction method": six pages of method
// captions; a click on a caption shows it in the panel PnlSelected, which OK
// returns. One catalogue lives for the whole run; "&Standard algorithm..."
// shows it through the port.
#pragma once

#include <QDialog>
#include <QPointer>

#include "core/workbench/UMethodCatalogue.h"

class QLabel;
class QListWidget;
class QTabWidget;

namespace varnel::workbench {

class TFrmSelectStandardAlgorithmForm : public QDialog {
  Q_OBJECT
 public:
  explicit TFrmSelectStandardAlgorithmForm(QWidget* parent = nullptr);

  // Shows the catalogue modally on the request's selection; on OK the request
  // takes the panel's caption. True on OK.
  bool Execute(TFrmSelectStandardAlgorithm& request);

  QLabel* PnlSelected() const { return Selected; }
  QTabWidget* PageMethod() const { return Pages; }
  // The list of a page (0 to 5).
  QListWidget* List(int page) const;

  // The catalogue created at start-up, while it exists.
  static QPointer<TFrmSelectStandardAlgorithmForm>& Instance();

 private:
  void ItemClicked(int page, int row);

  TFrmSelectStandardAlgorithm Working;
  QLabel* Selected;
  QTabWidget* Pages;
};

// Registers the catalogue with the Qt port under "TFrmSelectStandardAlgorithm"
// (the instance of the run when there is one, else a catalogue of its own).
void RegisterSelectStandardAlgorithmForm();

}  // namespace varnel::workbench
