// The window "Données Influentes et Points Aberrants": the row of cut-offs
// at the top, the measures table below it with a red frame around every cell
// that passes its cut-off, and the table's pop-up menu "&Sauver" (the table
// as a text file) and "&Fermer" (DonneesInfluentes.h).
#pragma once

#include <QWidget>
#include <memory>

#include "apps/regression/DonneesInfluentes.h"

class QAction;
class QFrame;
class QTableWidget;

namespace varnel::data {
class TSaveCopyGridView;
}

namespace varnel::regression {

class TFrmAberrantsForm : public QWidget {
  Q_OBJECT
 public:
  explicit TFrmAberrantsForm(std::shared_ptr<TFrmAberrants> result, QWidget* parent = nullptr);
  const TFrmAberrants& Result() const { return *FResult; }
  QTableWidget* StgValCoupure() const { return FStgValCoupure; }
  data::TSaveCopyGridView* Measures() const { return FMeasures; }
  QAction* Sauver() const { return FSauver; }
  QAction* Fermer() const { return FFermer; }

 private:
  std::shared_ptr<TFrmAberrants> FResult;
  QTableWidget* FStgValCoupure;
  QFrame* PnlLstPoints;
  data::TSaveCopyGridView* FMeasures;
  QAction* FSauver;
  QAction* FFermer;
};

// Registers the window with the Qt port under "TFrmAberrants".
void RegisterAberrantsWindow();

}  // namespace varnel::regression
