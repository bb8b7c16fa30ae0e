// The window "Graphiques": the tabs "Résidus" and "Prévision vs Observation"
// over the panel of the chart control, which shows the residuals or the
// fitted values against the observed values (Graphiques.h) with the zero line
// or the diagonal; its popup menu copies the chart to the clipboard or saves
// it as an SVG or PNG picture.
#pragma once

#include <QWidget>
#include <memory>

#include "apps/regression/Graphiques.h"

class QFrame;
class QMenu;
class QTabBar;

namespace varnel::regression {

class TxyGraph;

class TFrmGraphiquesForm : public QWidget {
  Q_OBJECT
 public:
  explicit TFrmGraphiquesForm(std::shared_ptr<TFrmGraphiques> result, QWidget* parent = nullptr);
  QTabBar* TabCtrl() const { return FTabCtrl; }
  QFrame* PnlGr() const { return FPnlGr; }
  TxyGraph* Graph() const { return FGraph; }
  QMenu* PopupMenu() const { return FPopupMenu; }

  // Draws the chart of the tab (0 residuals, 1 fitted values).
  void TabCtrlChange(int index);
  // "Copier": the chart to the clipboard.
  void Copier1Click();
  // "Sauver": asks for a file and writes the chart there; a cancelled dialog
  // writes nothing, a failure shows its error. True when a file was written.
  bool Sauver1Click();

 private:
  std::shared_ptr<TFrmGraphiques> FResult;
  QTabBar* FTabCtrl;
  QFrame* FPnlGr;
  TxyGraph* FGraph;
  QMenu* FPopupMenu;
};

// Registers the window with the Qt port under "TFrmGraphiques".
void RegisterGraphiquesWindow();

}  // namespace varnel::regression
