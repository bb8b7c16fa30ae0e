#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <fstream>
#include <set>
#include <thread>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/AnalysisRun.h"
#include "platform/Random.h"
#include "platform/RecordingPort.h"
#include "platform/ScriptedPort.h"
#include "platform/System.h"
#include "platform/testing/WriteFaults.h"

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

// A stop asked while an analysis runs lasts until the outermost run ends; one
// asked while none runs is forgotten.
TEST(AnalysisRun, AStopAskedDuringARunLastsUntilItsEnd) {
  EXPECT_FALSE(AnalysisRunning());
  RequestAnalysisStop();
  EXPECT_FALSE(AnalysisStopRequested());
  {
    const ScopedAnalysisRun outer;
    EXPECT_TRUE(AnalysisRunning());
    EXPECT_FALSE(AnalysisStopRequested());
    {
      const ScopedAnalysisRun inner;
      RequestAnalysisStop();
    }
    EXPECT_TRUE(AnalysisRunning());
    bool seen = false;
    std::thread([&] { seen = AnalysisStopRequested(); }).join();
    EXPECT_TRUE(seen);
  }
  EXPECT_FALSE(AnalysisRunning());
  EXPECT_FALSE(AnalysisStopRequested());
  const ScopedAnalysisRun next;
  EXPECT_FALSE(AnalysisStopRequested());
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

namespace {

// A folder of its own for a test, removed afterwards.
struct ScratchDir {
  explicit ScratchDir(const std::string& name)
      : Path(fs::path(TempPath()) / (name + "-" + std::to_string(::getpid()))) {
    fs::remove_all(Path);
    fs::create_directories(Path);
  }
  ~ScratchDir() {
    std::error_code ec;
    fs::permissions(Path, fs::perms::owner_all, ec);
    fs::remove_all(Path, ec);
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(Path)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  fs::path Path;
};

std::string Contents(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Runs f in a child process and returns what it wrote to its pipe; the
// child's exit status in status. With drop set, the child gives up the
// super-user's rights first (folder permissions do not bind the super-user).
std::string InChild(const std::function<std::string()>& f, int& status, bool drop = false) {
  int fds[2];
  if (::pipe(fds) != 0) return "no pipe";
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(fds[0]);
    if (drop && ::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(77);
    const std::string text = f();
    if (!text.empty() && ::write(fds[1], text.data(), text.size()) < 0) ::_exit(3);
    ::_exit(0);
  }
  ::close(fds[1]);
  std::string text;
  char buf[512];
  for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;) text.append(buf, static_cast<size_t>(n));
  ::close(fds[0]);
  ::waitpid(child, &status, 0);
  return text;
}

}  // namespace

// A save ended by a signal leaves its temporary file; the next save of the
// same target removes it, and only what was left by processes that no longer
// run.
TEST(System, TheNextSaveRemovesTheTemporaryFileOfASaveEndedByASignal) {
  ScratchDir dir("atomic-stale");
  const fs::path target = dir.Path / "data.fvm";
  WriteFileAtomic(target.string(), "old");
  int status = 0;
  InChild(
      [&] {
        AtomicFile f(target);
        std::ofstream(f.TempName()) << "half written";
        ::kill(::getpid(), SIGKILL);
        return std::string();
      },
      status);
  ASSERT_TRUE(WIFSIGNALED(status));
  const std::string prefix = AtomicFile::TempPrefix(target);
  ASSERT_EQ(dir.Names().size(), 2u);
  EXPECT_EQ(dir.Names()[0].rfind(prefix, 0), 0u) << dir.Names()[0];
  EXPECT_EQ(Contents(target), "old");

  // This process's own temporary file (a save still running) and another
  // target's are left alone.
  const std::string own = prefix + std::to_string(::getpid()) + "-abcdef";
  const std::string other = AtomicFile::TempPrefix(dir.Path / "other.fvm") + "1-abcdef";
  std::ofstream(dir.Path / own) << "in progress";
  std::ofstream(dir.Path / other) << "another file";
  WriteFileAtomic(target.string(), "new");
  EXPECT_EQ(Contents(target), "new");
  std::vector<std::string> expected = {own, other, "data.fvm"};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(dir.Names(), expected);
}

// Saving through a symbolic link (or a chain of them) replaces the file the
// link leads to and keeps the link; a link that leads nowhere yet creates it.
TEST(System, SavingThroughASymbolicLinkKeepsTheLink) {
  ScratchDir dir("atomic-link");
  fs::create_directories(dir.Path / "store");
  const fs::path real = dir.Path / "store" / "real.fvm";
  const fs::path link = dir.Path / "link.fvm";
  const fs::path chain = dir.Path / "chain.fvm";
  WriteFileAtomic(real.string(), "old");
  fs::create_symlink("store/real.fvm", link);
  fs::create_symlink("link.fvm", chain);
  for (const fs::path& path : {link, chain}) {
    const std::string text = "new through " + path.filename().string();
    WriteFileAtomic(path.string(), text);
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(path))) << path;
    EXPECT_EQ(Contents(real), text);
  }
  EXPECT_EQ(fs::read_symlink(link), "store/real.fvm");
  EXPECT_EQ(fs::read_symlink(chain), "link.fvm");
  EXPECT_EQ(dir.Names(), (std::vector<std::string>{"chain.fvm", "link.fvm", "store"}));

  const fs::path dangling = dir.Path / "dangling.fvm";
  fs::create_symlink("store/later.fvm", dangling);
  WriteFileAtomic(dangling.string(), "made");
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(dangling)));
  EXPECT_EQ(Contents(dir.Path / "store" / "later.fvm"), "made");
}

// A folder that cannot be written: the save fails, saying which file and why,
// and the old file stays as it was.
TEST(System, ASaveInAReadOnlyFolderFailsClearlyAndKeepsTheOldFile) {
  ScratchDir dir("atomic-readonly");
  const fs::path target = dir.Path / "kept.fvm";
  WriteFileAtomic(target.string(), "old");
  fs::permissions(dir.Path, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
  int status = 0;
  const std::string message = InChild(
      [&] {
        try {
          WriteFileAtomic(target.string(), "new");
        } catch (const std::exception& e) {
          return std::string(e.what());
        }
        return std::string("no error");
      },
      status, true);
  if (WIFEXITED(status) && WEXITSTATUS(status) == 77) GTEST_SKIP() << "cannot give up the super-user's rights";
  EXPECT_EQ(message, "Cannot create file \"" + target.string() + "\". No new file can be made in the folder \"" +
                         dir.Path.string() + "\": Permission denied");
  EXPECT_EQ(Contents(target), "old");
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"kept.fvm"});
}

// Files committed together are all replaced or none: when the second cannot
// be renamed (its target is a folder), the first gets its old contents back.
TEST(System, FilesCommittedTogetherAreAllReplacedOrNone) {
  ScratchDir dir("atomic-pair");
  const fs::path data = dir.Path / "d.dat";
  const fs::path fresh = dir.Path / "new.dat";
  const fs::path description = dir.Path / "d.par";
  WriteFileAtomic(data.string(), "old data");
  {
    AtomicFile a(data), b(fresh), c(description);
    // a folder appears where the description goes (a folder named as the
    // target from the start is refused at once)
    fs::create_directories(description);
    std::ofstream(a.TempName()) << "new data";
    std::ofstream(b.TempName()) << "new file";
    std::ofstream(c.TempName()) << "new description";
    EXPECT_THROW(AtomicFile::CommitAll({&a, &b, &c}), std::runtime_error);
  }
  EXPECT_EQ(Contents(data), "old data");
  EXPECT_EQ(dir.Names(), (std::vector<std::string>{"d.dat", "d.par"}));

  fs::remove(description);
  {
    AtomicFile a(data), c(description);
    std::ofstream(a.TempName()) << "new data";
    std::ofstream(c.TempName()) << "new description";
    AtomicFile::CommitAll({&a, &c});
  }
  EXPECT_EQ(Contents(data), "new data");
  EXPECT_EQ(Contents(description), "new description");
  EXPECT_EQ(dir.Names(), (std::vector<std::string>{"d.dat", "d.par"}));
}

// The safe save itself, whole and through its buffered writer (short lines
// and a block larger than its buffer), on a full disk and in a read-only
// folder: the previous file stays, the message names the file and the reason.
TEST(System, TheSafeSaveKeepsThePreviousFileOnEveryWriteFault) {
  ScratchDir dir("atomic-faults");
  const std::string block(300000, 'x');
  const std::vector<varnel::writefaults::WriterCase> writers = {
      {"WriteFileAtomic", "whole.txt",
       [](const fs::path& target) {
         try {
           WriteFileAtomic(target.string(), "a whole file of some length\r\n");
         } catch (const std::exception& e) {
           return std::string(e.what());
         }
         return std::string();
       }},
      {"AtomicWriter", "lines.txt",
       [&](const fs::path& target) {
         try {
           AtomicWriter file(target);
           for (int i = 0; i < 1000; ++i) file.Line("line " + std::to_string(i));
           file.Write(block);
           file.Commit();
         } catch (const std::exception& e) {
           return std::string(e.what());
         }
         return std::string();
       }},
  };
  for (const auto& w : writers) varnel::writefaults::CheckWriteFaults(w, dir.Path);
}

// What a rename would replace must be a file: a folder, a pipe or a device
// (/dev/full, /dev/null) named as the target is refused before anything is
// written, and stays what it was.
TEST(System, ASaveOverSomethingOtherThanAFileIsRefused) {
  ScratchDir dir("atomic-not-a-file");
  const fs::path folder = dir.Path / "folder.txt";
  const fs::path pipe = dir.Path / "pipe.txt";
  fs::create_directories(folder);
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  const auto refusal = [](const fs::path& target) {
    try {
      WriteFileAtomic(target.string(), "text");
    } catch (const std::exception& e) {
      return std::string(e.what());
    }
    return std::string("no error");
  };
  EXPECT_EQ(refusal(folder), "Cannot create file \"" + folder.string() + "\". Is a directory");
  EXPECT_EQ(refusal(pipe), "Cannot create file \"" + pipe.string() + "\". It is not a regular file");
  EXPECT_TRUE(fs::is_directory(folder));
  EXPECT_TRUE(fs::is_fifo(pipe));
  EXPECT_EQ(dir.Names(), (std::vector<std::string>{"folder.txt", "pipe.txt"}));
  if (fs::exists("/dev/full")) {
    EXPECT_EQ(refusal("/dev/full"), "Cannot create file \"/dev/full\". It is not a regular file");
    EXPECT_TRUE(fs::is_character_file("/dev/full"));
  }
}

namespace {
// the AddressSanitizer runtime, linked into the sanitizer build
extern "C" void __asan_init() __attribute__((weak));
}  // namespace

// A file is read whole or not at all, and why not is said with its name: a
// missing file, a folder, a pipe (refused without waiting for a writer), a
// read that fails (/proc/self/mem at address 0) and, under a memory cap, a
// file larger than the memory left. The files of /proc, whose size reads 0,
// are read to their end.
TEST(System, AFileIsReadWholeOrItsFailureIsToldWithItsName) {
  ScratchDir dir("read-whole");
  const fs::path pipe = dir.Path / "pipe";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  struct Case {
    std::string Path, Reason;
  };
  const std::vector<Case> cases = {
      {(dir.Path / "missing.txt").string(), "No such file or directory"},
      {dir.Path.string(), "Is a directory"},
      {pipe.string(), "It is not a regular file"},
      {"/proc/self/mem", "Input/output error"},
  };
  for (const Case& c : cases) {
    std::string contents = "untouched", error;
    EXPECT_FALSE(ReadWholeFile(c.Path, contents, &error)) << c.Path;
    EXPECT_EQ(error, "Cannot read file \"" + c.Path + "\". " + c.Reason);
    EXPECT_EQ(contents, "untouched");
  }
  std::string status;
  ASSERT_TRUE(ReadWholeFile("/proc/self/status", status));
  EXPECT_NE(status.find("\nPid:\t" + std::to_string(::getpid()) + "\n"), std::string::npos);

  // under a memory cap, a 256 MB file (sparse: it takes no disk) does not fit
  if (&__asan_init != nullptr) GTEST_SKIP() << "a cap on the address space does not suit AddressSanitizer";
  const fs::path big = dir.Path / "big.txt";
  { std::ofstream(big) << "start"; }
  fs::resize_file(big, int64_t{256} << 20);
  std::string size;
  std::ifstream("/proc/self/statm") >> size;
  const rlim_t used = std::stoull(size) * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE));
  rlimit saved{};
  ::getrlimit(RLIMIT_AS, &saved);
  rlimit cap = saved;
  cap.rlim_cur = used + (rlim_t{64} << 20);
  std::string contents, error;
  bool read = true;
  if (::setrlimit(RLIMIT_AS, &cap) == 0) {
    read = ReadWholeFile(big.string(), contents, &error);
    ::setrlimit(RLIMIT_AS, &saved);
  }
  EXPECT_FALSE(read) << "read " << contents.size() << " bytes";
  EXPECT_EQ(error, "Cannot read file \"" + big.string() + "\". Not enough memory to hold its 268435456 bytes");
}

// Without the system's link to the running program, its path comes from the
// name it was started by, never from the current folder.
TEST(System, TheProgramIsFoundByItsStartingNameWithoutProc) {
  const fs::path folder = fs::path(CreateTempFile("vrnprog")).concat(".d");
  fs::create_directories(folder / "bin");
  const fs::path program = folder / "bin" / "prog";
  std::ofstream(program) << "#!/bin/sh\n";
  fs::permissions(program, fs::perms::owner_all);
  std::ofstream(folder / "bin" / "data") << "not a program";
  fs::create_symlink(program, folder / "link");
  const std::string none = "/nonexistent/proc/self/exe";
  const std::string bin = (folder / "bin").string();
  struct Case {
    std::string Link, Argv0, Path;
    fs::path Current;
    std::string Expected;
  } cases[] = {
      {"/proc/self/exe", "whatever", "", "/", ExecutablePath()},
      {none, program.string(), "", "/", program.string()},
      {none, "bin/prog", "", folder, program.string()},
      {none, "./link", "", folder, program.string()},  // the link followed
      {none, "prog", "/nonexistent:" + bin, "/", program.string()},
      {none, "prog", "", folder / "bin", ""},          // a bare name is not the current folder's
      {none, "prog", ":.:bin", folder, ""},            // nor through relative folders of the search path
      {none, "data", bin, "/", ""},                    // not executable
      {none, "bin/absent", "", folder, ""},
      {none, "", bin, folder, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FindProgramPath(c.Link, c.Argv0, c.Path, c.Current), c.Expected) << c.Argv0 << " in " << c.Current;
  EXPECT_FALSE(ExecutablePath().empty());
  fs::remove_all(folder);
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

// The byte writer hands on every byte in order, small writes through its
// buffer and large blocks straight, and keeps the first failure's reason: on
// a full device nothing is lost in silence, and nothing more is written.
TEST(System, TheByteWriterWritesEveryByteOrKeepsTheFirstFailure) {
  ScratchDir dir("byte-writer");
  const fs::path path = dir.Path / "out.bin";
  std::string expected;
  {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(fd, 0);
    ByteWriter out(fd, 16);
    for (const std::string& piece : {std::string("abc"), std::string(15, 'm'), std::string(40, 'L'), std::string("z")}) {
      out.Write(piece);
      expected += piece;
    }
    out.Flush();
    EXPECT_EQ(out.Error(), 0);
    ::close(fd);
  }
  std::ifstream in(path, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), expected);

  const int full = ::open("/dev/full", O_WRONLY);
  if (full < 0) GTEST_SKIP() << "no /dev/full";
  ByteWriter out(full, 16);
  out.Write("short");
  EXPECT_EQ(out.Error(), 0);  // still in the buffer
  out.Flush();
  EXPECT_EQ(out.Error(), ENOSPC);
  out.Fail(EIO);  // a later failure does not hide the first
  out.Write(std::string(100, 'x'));
  EXPECT_EQ(out.Error(), ENOSPC);
  ::close(full);
}

// Large blocks start on a huge-page boundary and come zero-filled (the label
// store counts on it), whole to their last byte, whether they are rounded up
// to whole huge pages (within an eighth) or end on a plain page.
TEST(System, LargeBlocksAreAlignedZeroFilledAndWhole) {
  constexpr size_t kHuge = size_t{2} << 20;
  for (size_t bytes : {kLargeBlockBytes, kHuge - 1, kHuge + 1, 3 * kHuge / 2, 4 * kHuge - 4096, 4 * kHuge + 12345}) {
    for (int round = 0; round < 2; ++round) {  // the second block may reuse the first one's addresses
      auto* block = static_cast<unsigned char*>(AllocateLargeBlock(bytes));
      ASSERT_NE(block, nullptr) << bytes;
      EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % kHuge, 0u) << bytes;
      EXPECT_TRUE(std::all_of(block, block + bytes, [](unsigned char b) { return b == 0; })) << bytes;
      std::fill(block, block + bytes, 0xAB);
      FreeLargeBlock(block, bytes);
    }
  }
  EXPECT_EQ(AllocateLargeBlock(0), nullptr);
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

// A worker's stream placed after the draws of the work before it gives what
// the process-wide generator gives there, and leaves the generator as if the
// draws had been taken from it.
TEST(Random, AThreadStreamDrawsWhatTheGeneratorWouldAndCountsItsDraws) {
  RandomSeed(7);
  std::vector<double> sequential;
  for (int i = 0; i < 5; ++i) sequential.push_back(RandomUniform());
  const int32_t below = RandomBelow(1000);
  const double after = RandomUniform();

  RandomSeed(7);
  const RandomStream start = RandomStream::FromProcessGenerator();
  RandomStream second = start, first = start;
  uint64_t placedAt = 99;
  second.PlaceOnFirstDraw([&] { return placedAt = first.Draws(); });
  std::vector<double> drawn(5);
  std::thread worker([&] {
    // Drawn on another thread; the first stream ends before the second draws.
    {
      const ScopedRandomStream own(first);
      for (int i = 0; i < 3; ++i) drawn[size_t(i)] = RandomUniform();
    }
    const ScopedRandomStream own(second);
    for (int i = 3; i < 5; ++i) drawn[size_t(i)] = RandomUniform();
    EXPECT_EQ(RandomBelow(1000), below);
  });
  worker.join();
  EXPECT_EQ(drawn, sequential);
  EXPECT_EQ(placedAt, 3u);
  EXPECT_EQ(first.Draws(), 3u);
  EXPECT_GE(second.Draws(), 3u);  // a uniform integer may take more than one raw draw
  // Closed, a stream hands its count over once; a draw after that is noted.
  uint64_t handed = 0;
  int closings = 0;
  first.WhenClosed([&](uint64_t draws) {
    handed = draws;
    ++closings;
  });
  EXPECT_FALSE(first.DrewAfterClosing());
  {
    const ScopedRandomStream own(first);
    NoMoreDraws();
    NoMoreDraws();
    EXPECT_EQ(handed, 3u);
    EXPECT_FALSE(first.DrewAfterClosing());
    RandomUniform();
  }
  EXPECT_EQ(closings, 1);
  EXPECT_TRUE(first.DrewAfterClosing());
  EXPECT_EQ(first.Draws(), 4u);
  // The calling thread's generator was not touched until told to skip.
  RandomStream unplaced = RandomStream::FromProcessGenerator();
  EXPECT_EQ(unplaced.Draws(), 0u);
  SkipRandomDraws(first.Draws() - 1 + second.Draws());
  EXPECT_EQ(RandomUniform(), after);
}

TEST(Random, AStreamDrawingAheadCountsAtOnceAndRedrawsAtItsPlace) {
  RandomSeed(7);
  std::vector<double> sequential;
  for (int i = 0; i < 6; ++i) sequential.push_back(RandomUniform());

  RandomSeed(7);
  const RandomStream start = RandomStream::FromProcessGenerator();
  RandomStream ahead = start, unplaced = start;
  bool placeAsked = false;
  ahead.PlaceOnFirstDraw([&] {
    placeAsked = true;
    return uint64_t(2);
  });
  {
    const ScopedRandomStream own(unplaced);
    EXPECT_FALSE(DrawAhead());  // nothing to wait for
  }
  const ScopedRandomStream own(ahead);
  EXPECT_TRUE(DrawAhead());
  for (int i = 0; i < 4; ++i) RandomUniform();
  EXPECT_FALSE(placeAsked);
  EXPECT_EQ(ThreadDraws(), 4u);
  NoMoreDraws();
  {
    // Draws 1 and 3 of the stream, at place 2: the sequence's 4th and 6th.
    ScopedRedraws redraws;
    EXPECT_TRUE(placeAsked);
    redraws.MoveTo(1);
    EXPECT_EQ(RandomUniform(), sequential[3]);
    redraws.MoveTo(3);
    EXPECT_EQ(RandomUniform(), sequential[5]);
  }
  EXPECT_FALSE(ahead.DrewAfterClosing());
  EXPECT_EQ(ahead.Draws(), 4u);
}

TEST(RecordingPort, KeepsWhatAThreadShowsAndReplaysItInOrderOnAnotherPort) {
  ScopedScriptedPort gui;
  RecordingPort recorded;
  std::thread worker([&] {
    const ScopedThreadPort own(recorded);
    Port().SetCursor(Cursor::Busy);
    Port().AppendReport("line 1");
    EXPECT_EQ(Port().Message(MessageKind::Confirmation, "Confirmation", "go?", Buttons::YesNo), Answer::Yes);
    Port().SetStatusText(1, "status");
    struct Named : DialogRequest {
      std::string ClassName() const override { return "TNamed"; }
    } dialog;
    EXPECT_FALSE(Port().RunDialog(dialog));
    Port().AppendReport("line 2");
  });
  worker.join();
  // Nothing reached the GUI's port; the calling thread still talks to it.
  EXPECT_TRUE(gui.ReportLines.empty());
  EXPECT_EQ(&Port(), &gui);
  EXPECT_EQ(recorded.Size(), 5u);
  Port().AppendReport("before");
  recorded.ReplayOn(Port());
  EXPECT_EQ(gui.ReportLines, (std::vector<std::string>{"before", "line 1", "line 2"}));
  EXPECT_EQ(gui.Cursors, std::vector<Cursor>{Cursor::Busy});
  EXPECT_EQ(gui.MessageTexts(), std::vector<std::string>{"go?"});
  EXPECT_EQ(gui.StatusTexts[1], std::vector<std::string>{"status"});
  EXPECT_TRUE(gui.DialogClasses.empty());
  EXPECT_EQ(recorded.Size(), 0u);
}
