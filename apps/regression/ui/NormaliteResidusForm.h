// The window "Normalité des résidus -- Tests asymptotiques": a lowered panel
// at the top and the table of the tests (NormaliteResidus.h). Closing it only
// minimises it; "R&éinitialiser" releases it.
#pragma once

#include <QWidget>
#include <memory>

#include "apps/regression/NormaliteResidus.h"

class QLabel;

namespace varnel::data {
class TSaveCopyGridView;
}

namespace varnel::regression {

class TFrmNormaliteResidusForm : public QWidget {
  Q_OBJECT
 public:
  explicit TFrmNormaliteResidusForm(std::shared_ptr<TFrmNormaliteResidus> result, QWidget* parent = nullptr);
  data::TSaveCopyGridView* Table() const { return FTable; }

 private:
  std::shared_ptr<TFrmNormaliteResidus> FResult;
  QLabel* Panel1;
  data::TSaveCopyGridView* FTable;
};

// Registers the window with the Qt port under "TFrmNormaliteResidus".
void RegisterNormaliteResidusWindow();

}  // namespace varnel::regression
