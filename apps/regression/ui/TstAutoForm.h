// The window " Auto-corrélation des résidus": the panel " Test
// autocorrélation des résidus" over the tests' table and the panel
// " Estimateurs E.G.L.S de rho" over the estimates of rho (TstAuto.h).
#pragma once

#include <QWidget>
#include <memory>

#include "apps/regression/TstAuto.h"

namespace varnel::data {
class TSaveCopyGridView;
}

namespace varnel::regression {

class TFrmTstAutoForm : public QWidget {
  Q_OBJECT
 public:
  explicit TFrmTstAutoForm(std::shared_ptr<TFrmTstAuto> result, QWidget* parent = nullptr);
  data::TSaveCopyGridView* StgTstAuto() const { return FStgTstAuto; }
  data::TSaveCopyGridView* StgRhoAuto() const { return FStgRhoAuto; }

 private:
  std::shared_ptr<TFrmTstAuto> FResult;
  data::TSaveCopyGridView* FStgTstAuto;
  data::TSaveCopyGridView* FStgRhoAuto;
};

// Registers the window with the Qt port under "TFrmTstAuto".
void RegisterTstAutoWindow();

}  // namespace varnel::regression
