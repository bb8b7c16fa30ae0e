// The learning workbench.
#include <QApplication>

#include "core/methods/UAllMethods.h"
#include "core/methods/ui/UAllMethodForms.h"
#include "core/selection/USelectionCommands.h"
#include "core/selection/ui/USelectionWindows.h"
#include "core/text/categorisation/UTextCommands.h"
#include "core/text/containers/UContainerLibrary.h"
#include "core/text/ui/UmainSelectorForm.h"
#include "core/workbench/UCalcComiteLearning.h"
#include "core/workbench/ui/pointerform.h"
#include "core/workbench/ui/UWorkbenchStartup.h"
#include "platform/qt/ProgramGuard.h"

int main(int argc, char** argv) {
  // An error that a command lets escape into the event loop is shown and the
  // program goes on.
  varnel::platform::qt::GuardedApplication app(argc, argv);
  // The learning framework and the learning methods with their dialogs and windows.
  varnel::RegisterLearningFramework();
  varnel::RegisterAllMethods();
  varnel::workbench::RegisterLearningWindows();
  varnel::methods::RegisterAllMethodForms();
  // The text container library's registries, made by every program of the suite.
  varnel::text::RegisterContainerLibrary();
  // The hidden "&Text" menu's commands and the text categorisation dialog.
  varnel::text::RegisterTextMenu();
  varnel::text::RegisterClassSelectorForm();
  // The "&Feature selection" menu: its commands, their dialogs and windows.
  varnel::RegisterSelectionCommands();
  varnel::selection::RegisterSelectionForms();
  // An error that escapes the start-up or the event loop is shown, not an abort.
  return varnel::platform::qt::RunShowingErrors([&app] {
    varnel::workbench::TWorkbenchStartup startup(app, QApplication::arguments());
    return startup.Run();
  });
}
