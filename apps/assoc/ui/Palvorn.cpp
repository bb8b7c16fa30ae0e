// The association-rule miner.
#include <QApplication>

#include "apps/assoc/ui/UPalvornStartup.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  varnel::assoc::TPalvornStartup startup(app, QApplication::arguments());
  return startup.Run();
}
