// The learning workbench.
#include <QApplication>

#include "UWorkbenchStartup.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  varnel::workbench::TWorkbenchStartup startup(app, QApplication::arguments());
  return startup.Run();
}
