// The association-rule miner.
#include <QApplication>

#include "apps/assoc/ui/UPalvornStartup.h"
#include "core/text/containers/UContainerLibrary.h"
#include "platform/qt/ProgramGuard.h"

int main(int argc, char** argv) {
  // An error that a command lets escape into the event loop is shown and the
  // program goes on.
  varnel::platform::qt::GuardedApplication app(argc, argv);
  // The text container library's registries, made by every program of the suite.
  varnel::text::RegisterContainerLibrary();
  // An error that escapes the start-up or the event loop is shown, not an abort.
  return varnel::platform::qt::RunShowingErrors([&app] {
    varnel::assoc::TPalvornStartup startup(app, QApplication::arguments());
    return startup.Run();
  });
}
