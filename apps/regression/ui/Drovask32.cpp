// The regression program.
#include <QApplication>

#include "Random.h"
#include "UDrovaskStartup.h"

int main(int argc, char** argv) {
  varnel::platform::RandomizeFromClock();
  QApplication app(argc, argv);
  varnel::regression::TDrovaskStartup startup(app, QApplication::arguments());
  return startup.Run();
}
