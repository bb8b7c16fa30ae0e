// The regression program.
#include <QApplication>

#include "apps/regression/ui/UDrovaskStartup.h"
#include "core/text/containers/UContainerLibrary.h"
#include "platform/Random.h"

int main(int argc, char** argv) {
  varnel::platform::RandomizeFromClock();
  QApplication app(argc, argv);
  // The text container library's registries, made by every program of the suite.
  varnel::text::RegisterContainerLibrary();
  varnel::regression::TDrovaskStartup startup(app, QApplication::arguments());
  return startup.Run();
}
