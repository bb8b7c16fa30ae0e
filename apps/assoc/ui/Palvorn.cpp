// The association-rule miner.
#include <QApplication>

#include "apps/assoc/ui/UFrmPalvorn.h"
#include "core/data/ui/IOGridForms.h"
#include "core/data/ui/UTextFormatForms.h"
#include "platform/qt/EventLoop.h"
#include "platform/qt/QtPort.h"
#include "platform/Random.h"

int main(int argc, char** argv) {
  varnel::platform::RandomizeFromClock();
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Palvorn"));
  varnel::platform::qt::QtPort port;
  varnel::platform::SetPort(&port);
  varnel::data::RegisterIOGridForms();
  varnel::data::RegisterTextFormatForms();

  varnel::assoc::TFrmMainForm main;
  port.SetMainWindow(&main, main.MdiArea(), nullptr);
  main.showMaximized();
  int rc = varnel::platform::qt::RunEventLoop(app);
  varnel::platform::SetPort(nullptr);
  return rc;
}
