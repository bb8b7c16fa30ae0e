#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <thread>

#include <sys/stat.h>

#include "Random.h"
#include "ScriptedPort.h"
#include "System.h"

using namespace varnel::platform;
namespace fs = std::filesystem;

TEST(ScriptedPort, AnswersFromItsQueuesThenDefaultsAndRecordsEverything) {
  ScopedScriptedPort port;
  port.Answers = {Answer::No};
  port.Files = {std::string("/tmp/a.fvm")};
  port.FilterIndexes = {3};

  EXPECT_FALSE(Confirm("Save changes?"));
  EXPECT_TRUE(Confirm("Really?"));  // queue empty: the first button
  FileRequest req;
  req.Title = "Open";
  req.Filter = "Native|*.fvm|Text|*.txt|Any|*.*";
  EXPECT_EQ(Port().OpenFile(req), std::optional<std::string>("/tmp/a.fvm"));
  EXPECT_EQ(req.FilterIndex, 3);
  EXPECT_EQ(Port().OpenFile(req), std::nullopt);  // Cancel when no file is queued
  Port().SetStatusText(1, "Exec.Time : 12 ms.");
  Port().AppendReport("line");
  Port().SetClipboardText("a\tb\r\n");

  EXPECT_EQ(port.MessageTexts(), (std::vector<std::string>{"Save changes?", "Really?"}));
  EXPECT_EQ(port.StatusTexts[1].back(), "Exec.Time : 12 ms.");
  EXPECT_EQ(port.ReportLines.back(), "line");
  EXPECT_TRUE(Port().HasClipboardText());
  EXPECT_EQ(Port().ClipboardText(), "a\tb\r\n");
}

TEST(ScriptedPort, DialogHandlerFillsTheRequestAndScopeRestoresTheHeadlessPort) {
  struct TDlgSample : DialogRequest {
    int Value = 0;
    std::string ClassName() const override { return "TDlgSample"; }
  } dlg;
  {
    ScopedScriptedPort port;
    port.Dialogs.push_back([](DialogRequest& r) {
      static_cast<TDlgSample&>(r).Value = 7;
      return true;
    });
    EXPECT_TRUE(Port().RunDialog(dlg));
    EXPECT_FALSE(Port().RunDialog(dlg));  // no handler left: Cancel
    EXPECT_EQ(port.DialogClasses, (std::vector<std::string>{"TDlgSample", "TDlgSample"}));
  }
  EXPECT_EQ(dlg.Value, 7);
  EXPECT_FALSE(Port().RunDialog(dlg));  // headless default
}

// Tasks posted from worker threads wait for the GUI thread: the scripted port
// runs them, in the order posted, when it lets messages run, on its caller's
// thread; a task may post another, which runs in the same pump.
TEST(ScriptedPort, TasksPostedFromOtherThreadsRunInOrderWhenMessagesRun) {
  ScopedScriptedPort port;
  const std::thread::id gui = std::this_thread::get_id();
  std::vector<int> ran;
  bool allOnGui = true;
  std::vector<std::thread> workers;
  for (int w = 0; w < 4; ++w)
    workers.emplace_back([&, w] {
      for (int i = 0; i < 50; ++i)
        Port().PostToGuiThread([&, w, i] {
          allOnGui = allOnGui && std::this_thread::get_id() == gui;
          ran.push_back(w * 100 + i);
        });
    });
  for (auto& t : workers) t.join();
  EXPECT_TRUE(ran.empty());  // nothing runs before the GUI thread lets it
  Port().PostToGuiThread([&] { Port().PostToGuiThread([&] { ran.push_back(-1); }); });
  Port().ProcessMessages();
  EXPECT_TRUE(allOnGui);
  ASSERT_EQ(ran.size(), 201u);
  EXPECT_EQ(ran.back(), -1);
  for (int w = 0; w < 4; ++w) {
    std::vector<int> mine;
    for (int v : ran)
      if (v >= w * 100 && v < w * 100 + 100) mine.push_back(v);
    ASSERT_EQ(mine.size(), 50u);
    EXPECT_TRUE(std::is_sorted(mine.begin(), mine.end()));
  }
  EXPECT_EQ(port.RunPostedTasks(), 0);
}

TEST(System, TempFilesAreUniqueAndInTheTempFolder) {
  std::string a = CreateTempFile("vrn"), b = CreateTempFile("vrn");
  EXPECT_NE(a, b);
  EXPECT_EQ(a.rfind(TempPath() + "vrn", 0), 0u);
  EXPECT_EQ(FileSize(a), 0);
  fs::remove(a);
  fs::remove(b);
  EXPECT_EQ(FileSize(a), -1);
}

TEST(System, AtomicFileReplacesTheTargetOnlyOnCommit) {
  fs::path target = fs::path(TempPath()) / "atomic_target.txt";
  { std::ofstream(target) << "old"; }
  {
    AtomicFile f(target);
    std::ofstream(f.TempName()) << "half written";
  }  // abandoned: the target keeps its contents, the temporary file is gone
  std::ifstream in(target);
  std::string s;
  in >> s;
  EXPECT_EQ(s, "old");
  {
    AtomicFile f(target);
    std::ofstream(f.TempName()) << "new";
    f.Commit();
  }
  std::ifstream in2(target);
  in2 >> s;
  EXPECT_EQ(s, "new");
  for (auto& e : fs::directory_iterator(target.parent_path()))
    EXPECT_EQ(e.path().filename().string().rfind(".atomic_target.txt.", 0), std::string::npos);
  // the replaced file keeps the target's permissions
  fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  {
    AtomicFile f(target);
    f.Commit();
  }
  EXPECT_EQ(fs::status(target).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  fs::remove(target);
  // a new file gets the mode of any newly created file, not a private one
  const mode_t mask = ::umask(022);
  {
    AtomicFile f(target);
    f.Commit();
  }
  ::umask(mask);
  EXPECT_EQ(fs::status(target).permissions(), fs::perms::owner_read | fs::perms::owner_write |
                                                  fs::perms::group_read | fs::perms::others_read);
  fs::remove(target);
}

TEST(System, TickCountFollowsTheClockAndTheExecutableIsFound) {
  uint32_t t0 = TickCount();
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  uint32_t elapsed = TickCount() - t0;
  EXPECT_GE(elapsed, 30u);
  EXPECT_LT(elapsed, 5000u);
  EXPECT_EQ(ExecutableDir().back(), '/');
  EXPECT_EQ(ExecutableName(), "varnel_platform_tests");
}

TEST(Random, SeededSequencesRepeatAndStayInRange) {
  RandomSeed(42);
  std::vector<double> first;
  for (int i = 0; i < 100; ++i) first.push_back(RandomUniform());
  RandomSeed(42);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(RandomUniform(), first[i]);
  std::set<int> seen;
  for (int i = 0; i < 1000; ++i) {
    int v = RandomBelow(5);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 5);
    seen.insert(v);
  }
  EXPECT_EQ(seen.size(), 5u);
  EXPECT_EQ(RandomBelow(0), 0);
  for (double u : first) {
    EXPECT_GE(u, 0.0);
    EXPECT_LT(u, 1.0);
  }
}
