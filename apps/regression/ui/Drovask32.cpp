// The regression program.
#include <QApplication>

#include "EventLoop.h"
#include "IOGridForms.h"
#include "QtPort.h"
#include "Random.h"
#include "UTextFormatForms.h"
#include "UFrmMainDrovask.h"

int main(int argc, char** argv) {
  varnel::platform::RandomizeFromClock();
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Drovask 2.0 pour Windows 95"));
  varnel::platform::qt::QtPort port;
  varnel::platform::SetPort(&port);
  varnel::data::RegisterIOGridForms();
  varnel::data::RegisterTextFormatForms();

  varnel::regression::TFrmMainDrovask main;
  port.SetMainWindow(&main, main.MdiArea(), nullptr);
  main.showMaximized();
  int rc = varnel::platform::qt::RunEventLoop(app);
  varnel::platform::SetPort(nullptr);
  return rc;
}
