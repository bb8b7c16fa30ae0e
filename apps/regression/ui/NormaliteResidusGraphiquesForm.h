// The window "Normalité des résidus" with its page "Droite de Henry": the
// sorted residuals against their theoretical quantiles (red points) and the
// diagonal (blue line) on the program's chart control, drawn once at
// creation; the control's popup menu copies or saves the picture.
#pragma once

#include <QWidget>
#include <memory>

#include "apps/regression/NormaliteResidusGraphiques.h"

class QTabWidget;

namespace varnel::regression {

class TxyGraph;

class TFrmGrNormaliteForm : public QWidget {
  Q_OBJECT
 public:
  explicit TFrmGrNormaliteForm(std::shared_ptr<TFrmGrNormalite> result, QWidget* parent = nullptr);
  QTabWidget* PgCntrl() const { return FPgCntrl; }
  TxyGraph* Graph() const { return FGraph; }

 private:
  std::shared_ptr<TFrmGrNormalite> FResult;
  QTabWidget* FPgCntrl;
  TxyGraph* FGraph;
};

// Registers the window with the Qt port under "TFrmGrNormalite".
void RegisterGrNormaliteWindow();

}  // namespace varnel::regression
