// The association-rule miner.
#include <QApplication>

#include "apps/assoc/ui/UPalvornStartup.h"
#include "core/text/containers/UContainerLibrary.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // The text container library's registries, made by every program of the suite.
  varnel::text::RegisterContainerLibrary();
  varnel::assoc::TPalvornStartup startup(app, QApplication::arguments());
  return startup.Run();
}
