// The learning workbench.
#include <QApplication>

#include "UAllMethodForms.h"
#include "UAllMethods.h"
#include "UCalcComiteLearning.h"
#include "UWorkbenchStartup.h"
#include "pointerform.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // The learning framework and the learning methods with their dialogs and windows.
  varnel::RegisterLearningFramework();
  varnel::RegisterAllMethods();
  varnel::workbench::RegisterLearningWindows();
  varnel::methods::RegisterAllMethodForms();
  varnel::workbench::TWorkbenchStartup startup(app, QApplication::arguments());
  return startup.Run();
}
