// The main window's host for the tests of its commands: there is no window
// to free, show or enable.
#pragma once

#include <string>
#include <vector>

#include "core/workbench/UFrmMainCommands.h"

namespace varnel::test {

class NoWindowsHost : public TMainWindowHost {
 public:
  void ReleaseChildWindows(const std::vector<std::string>&) override {}
  void ShowExplorerParameters(const std::vector<std::string>&) override {}
  void EnableEditorDataMenu() override {}
};

}  // namespace varnel::test
