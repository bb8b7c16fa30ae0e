#include "UFrmMain.h"

#include <QMdiArea>
#include <QStatusBar>

namespace varnel::workbench {

TFrmMain::TFrmMain(QWidget* parent) : QMainWindow(parent), Mdi(new QMdiArea(this)) {
  setObjectName(QStringLiteral("FrmMain"));
  setWindowTitle(QString::fromUtf8(VersionText));
  setCentralWidget(Mdi);
  statusBar();
}

}  // namespace varnel::workbench
