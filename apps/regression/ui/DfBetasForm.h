// The window "DfBeta et DfBetas": the DFBETA table in the left panel, which
// keeps half of the window's width, and the DFBETAS table filling the rest
// (DfBetas.h).
#pragma once

#include <QWidget>
#include <memory>

#include "apps/regression/DfBetas.h"

class QFrame;

namespace varnel::data {
class TSaveCopyGridView;
}

namespace varnel::regression {

class TFrmDfBetasForm : public QWidget {
  Q_OBJECT
 public:
  explicit TFrmDfBetasForm(std::shared_ptr<TFrmDfBetas> result, QWidget* parent = nullptr);
  QFrame* PnlDfBeta() const { return FPnlDfBeta; }
  QFrame* PnlDfBetas() const { return FPnlDfBetas; }
  data::TSaveCopyGridView* DfBeta() const { return FDfBeta; }
  data::TSaveCopyGridView* DfBetas() const { return FDfBetas; }
  // Twice the room of the wider table: each takes half the window.
  QSize sizeHint() const override;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  std::shared_ptr<TFrmDfBetas> FResult;
  QFrame* FPnlDfBeta;
  QFrame* FPnlDfBetas;
  data::TSaveCopyGridView* FDfBeta;
  data::TSaveCopyGridView* FDfBetas;
};

// Registers the window with the Qt port under "TFrmDfBetas".
void RegisterDfBetasWindow();

}  // namespace varnel::regression
