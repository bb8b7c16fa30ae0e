#include "UFrmMainDrovask.h"

#include <QMdiArea>
#include <QStatusBar>

namespace varnel::regression {

TFrmMainDrovask::TFrmMainDrovask(QWidget* parent) : QMainWindow(parent), Mdi(new QMdiArea(this)) {
  setObjectName(QStringLiteral("FrmMainDrovask"));
  setWindowTitle(QStringLiteral("Drovask"));
  setCentralWidget(Mdi);
  statusBar();
}

}  // namespace varnel::regression
