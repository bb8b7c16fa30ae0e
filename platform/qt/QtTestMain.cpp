// Entry point of the Qt test executables: the programs' application object
// (an exception escaping an event handler is shown, as in the programs) on
// the offscreen platform (unless the environment chose another), then every
// GoogleTest test.
#include <cstdlib>
#include <gtest/gtest.h>

#include "platform/qt/ProgramGuard.h"

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  varnel::platform::qt::GuardedApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
