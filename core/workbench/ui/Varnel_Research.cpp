// The learning workbench.
#include <QApplication>

#include "EventLoop.h"
#include "QtPort.h"
#include "Random.h"
#include "UFrmMain.h"

int main(int argc, char** argv) {
  varnel::platform::RandomizeFromClock();
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Varnel Research Edition"));
  varnel::platform::qt::QtPort port;
  varnel::platform::SetPort(&port);

  varnel::workbench::TFrmMain main;
  port.SetMainWindow(&main, main.MdiArea(), nullptr);
  main.showMaximized();
  int rc = varnel::platform::qt::RunEventLoop(app);
  varnel::platform::SetPort(nullptr);
  return rc;
}
