#include "apps/assoc/ui/UFrmPalvorn.h"

#include <QMdiArea>
#include <QStatusBar>

namespace varnel::assoc {

TFrmMainForm::TFrmMainForm(QWidget* parent) : QMainWindow(parent), Mdi(new QMdiArea(this)) {
  setObjectName(QStringLiteral("FrmMainForm"));
  setWindowTitle(QStringLiteral("Palvorn"));
  setCentralWidget(Mdi);
  statusBar();
}

}  // namespace varnel::assoc
