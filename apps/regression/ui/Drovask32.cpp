// The regression program.
#include <QApplication>

#include "apps/regression/ui/UDrovaskStartup.h"
#include "core/text/containers/UContainerLibrary.h"
#include "platform/Random.h"
#include "platform/qt/ProgramGuard.h"

int main(int argc, char** argv) {
  varnel::platform::RandomizeFromClock();
  // An error that a command lets escape into the event loop is shown and the
  // program goes on.
  varnel::platform::qt::GuardedApplication app(argc, argv);
  // The text container library's registries, made by every program of the suite.
  varnel::text::RegisterContainerLibrary();
  // An error that escapes the start-up or the event loop is shown, not an abort.
  return varnel::platform::qt::RunShowingErrors([&app] {
    varnel::regression::TDrovaskStartup startup(app, QApplication::arguments());
    return startup.Run();
  });
}
