/*
 * Constructs TTraceLog objects against an empty temporary folder and checks the file name,
 * threaded tracing and the clean-up in the destructor. The fixture sets TMPDIR before each test
 * body, so a log must be built inside the body to see that folder. Inner scopes end a log's life
 * early, which lets a test look at the folder after the destructor has run.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>
#include <vector>

#include "core/data/report/UToolTraceLog.h"

using namespace varnel;
namespace fs = std::filesystem;

namespace {

// Points TMPDIR at a fresh folder for the life of the fixture.
class TraceLogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The standard library may read TMPDIR here, so the path is taken before the variable is
    // changed.
    Dir = fs::temp_directory_path() / ("tracelog_test_" + std::to_string(::getpid()));
    fs::remove_all(Dir);
    fs::create_directories(Dir);
    if (const char* old = std::getenv("TMPDIR")) OldTmp = old;
    ::setenv("TMPDIR", Dir.c_str(), 1);
  }
  void TearDown() override {
    if (OldTmp) ::setenv("TMPDIR", OldTmp->c_str(), 1); else ::unsetenv("TMPDIR");
    fs::remove_all(Dir);
  }
  static void Touch(const fs::path& p) { std::ofstream(p) << "x"; }

  fs::path Dir;
  std::optional<std::string> OldTmp;
};

TEST_F(TraceLogTest, NamesItsFileAfterTheProgramInTheTemporaryFolder) {
  TTraceLog log;
  EXPECT_EQ(log.TempPath, Dir.string() + "/");
  EXPECT_EQ(log.FileName, log.TempPath + "varnel_data_tests_debug.txt");
}

TEST_F(TraceLogTest, TracingFromSeveralThreadsOnlyNotesTheTickAndWritesNothing) {
  {
    TTraceLog log;
    // A start value that Trace must overwrite, which makes the later check meaningful.
    log.LastTick = -1;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
      threads.emplace_back([&log] {
        for (int i = 0; i < 1000; ++i) log.Trace("Calculs en threads = 12 ms.");
      });
    for (auto& th : threads) th.join();
    EXPECT_NE(log.LastTick.load(), -1);
    EXPECT_FALSE(fs::exists(log.FileName));
  }
  EXPECT_TRUE(fs::is_empty(Dir));
}

TEST_F(TraceLogTest, DeletesOnlyAFileBearingItsOwnNameAtExit) {
  const fs::path own = Dir / "varnel_data_tests_debug.txt";
  const fs::path other = Dir / "Other_Program_debug.txt";
  Touch(own);
  Touch(other);
  { TTraceLog log; }
  EXPECT_FALSE(fs::exists(own));
  EXPECT_TRUE(fs::exists(other));

  // a folder of that name is not the log's file: it stays with its contents
  fs::create_directories(own);
  // A recursive delete in the destructor would take this file too.
  Touch(own / "keep.txt");
  { TTraceLog log; }
  EXPECT_TRUE(fs::exists(own / "keep.txt"));
}

}  // namespace
