// A scratch folder with tagged texts for the text categorisation tests.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/data/model/UListeVariable.h"
#include "core/text/containers/UContainerLibrary.h"
#include "platform/UiPort.h"
#include "platform/ScriptedPort.h"

namespace varnel::text::testing {

// Each test works in a folder named after the process id and the test's own name, so tests running
// at the same time in several processes don't touch each other's files.
class TextFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    InitDataModule();
    RegisterContainerLibrary();
    Dir = std::filesystem::temp_directory_path() /
          ("varnel-text-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Empties what an earlier run with the same process id and test name may have left.
    std::filesystem::remove_all(Dir);
    std::filesystem::create_directories(Dir);
    // SetPort hands back the port it replaces. TearDown reinstates it, so no pointer to this
    // member outlives the fixture there.
    Previous = platform::SetPort(&Port);
  }
  void TearDown() override {
    platform::SetPort(Previous);
    std::filesystem::remove_all(Dir);
  }

 public:

  std::string Write(const std::string& name, const std::string& text) const {
    const std::string path = (Dir / name).string();
    // Binary mode keeps line ends as given, and the temporary stream closes at the semicolon, so
    // the file is complete before its path is returned.
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  std::string Read(const std::string& name) const {
    std::ifstream in(Dir / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::string Folder() const { return Dir.string(); }

  std::filesystem::path Dir;
  platform::ScriptedPort Port;
  platform::UiPort* Previous = nullptr;
};

}  // namespace varnel::text::testing
