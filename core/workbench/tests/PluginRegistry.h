// Test helper: a stand-in registry file listing plug-in learning methods, in
// force for the helper's lifetime.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/System.h"

namespace varnel::test_support {

class ScopedPluginRegistry {
 public:
  ScopedPluginRegistry() : Path(platform::CreateTempFile("vrnreg")) { setenv("VARNEL_REGISTRY", Path.c_str(), 1); }
  ~ScopedPluginRegistry() {
    unsetenv("VARNEL_REGISTRY");
    std::filesystem::remove(Path);
  }
  ScopedPluginRegistry(const ScopedPluginRegistry&) = delete;
  ScopedPluginRegistry& operator=(const ScopedPluginRegistry&) = delete;

  void Write(const std::string& text) const { std::ofstream(Path) << text; }

  // The key holding "DLL Count".
  static std::string Header(int count) {
    return "[HKEY_LOCAL_MACHINE\\Software\\Varnel for Windows\\DLL Algorithm]\nDLL Count=" +
           std::to_string(count) + "\n";
  }
  // The subkey of plug-in method n.
  static std::string Entry(int n, const std::string& name, const std::string& path, int attributes,
                           bool dialog = false) {
    return "[HKEY_LOCAL_MACHINE\\Software\\Varnel for Windows\\DLL Algorithm\\Method_" + std::to_string(n) +
           "]\nMethod name=" + name + "\nParameter Dialogbox=" + (dialog ? "1" : "0") +
           "\nDLL Dialogbox=TDlgMajority\nDLL Method=" + path + "\nAttributes=" + std::to_string(attributes) +
           "\n";
  }

  const std::string Path;
};

}  // namespace varnel::test_support
