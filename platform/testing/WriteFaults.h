// The faults a save meets, for the tests of every writer: a full disk and a
// folder that cannot be written. A writer under these faults must fail with a
// message naming its file and the system's reason, leave the previous file
// byte for byte as it was and leave no temporary file behind.
//
// A full disk is a limit on the size of the files this process writes
// (RLIMIT_FSIZE, with SIGXFSZ ignored): a write past it fails with EFBIG
// ("File too large"), as ENOSPC would on a disk that fills. A folder that
// cannot be written is a folder of mode 0555; the super-user, whom such modes
// do not bind, gives up on the calling thread the rights that override them
// (CAP_DAC_OVERRIDE and its kin) for the time of the write. Where neither
// works the read-only case is skipped and says so. Both faults are set and
// undone within this process, so that a writer that needs the GUI (a chart's
// picture) runs under them as it would in the program; the rights over file
// modes are given up by the calling thread only, so a writer runs on it.
#pragma once

#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/capability.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

namespace varnel::writefaults {

// One writer of the programs, run through the road the user takes (the
// command with the port answering its dialog with target) where it can be.
struct WriterCase {
  const char* Name;
  // The target's name in the scratch folder.
  const char* FileName;
  // Writes target and returns what the user was told of a failure (an error
  // box, the exception that reaches the window), "" when nothing.
  std::function<std::string(const std::filesystem::path& target)> Write;
};

// The size past which the "full disk" refuses writes: every writer of the
// table writes more than this.
inline constexpr rlim_t kFullDiskBytes = 16;

// A disk that is full once a file holds bytes bytes: sets the file size
// limit of this process (every thread) and ignores SIGXFSZ until destroyed.
class FullDisk {
 public:
  explicit FullDisk(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &Saved);
    Signal = ::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = Saved;
    limited.rlim_cur = std::min<rlim_t>(bytes, Saved.rlim_max);
    ::setrlimit(RLIMIT_FSIZE, &limited);
  }
  ~FullDisk() {
    ::setrlimit(RLIMIT_FSIZE, &Saved);
    ::signal(SIGXFSZ, Signal);
  }
  FullDisk(const FullDisk&) = delete;
  FullDisk& operator=(const FullDisk&) = delete;

 private:
  rlimit Saved{};
  sighandler_t Signal = SIG_DFL;
};

// Gives up, on the calling thread, the super-user's rights over file modes
// (nothing for another user); given back when destroyed.
class WithoutModeOverride {
 public:
  WithoutModeOverride() {
    if (::geteuid() != 0) return;
    if (::syscall(SYS_capget, &Header, Saved) != 0) return;
    __user_cap_data_struct less[2] = {Saved[0], Saved[1]};
    for (int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER}) less[cap / 32].effective &= ~(1u << (cap % 32));
    Changed = ::syscall(SYS_capset, &Header, less) == 0;
  }
  ~WithoutModeOverride() {
    if (Changed) ::syscall(SYS_capset, &Header, Saved);
  }
  WithoutModeOverride(const WithoutModeOverride&) = delete;
  WithoutModeOverride& operator=(const WithoutModeOverride&) = delete;

 private:
  __user_cap_header_struct Header{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct Saved[2]{};
  bool Changed = false;
};

inline std::string FileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline std::vector<std::string> NamesIn(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Runs the writer in a fresh folder under root: once without a fault (it
// writes its file, over a previous one), then on a full disk and in a
// read-only folder, where it must fail with the file's name and the system's
// reason and leave the previous file byte for byte.
inline void CheckWriteFaults(const WriterCase& c, const std::filesystem::path& root) {
  namespace fs = std::filesystem;
  SCOPED_TRACE(c.Name);
  // a previous file that no writer would write: bytes of every kind
  std::string old = "previous file\r\n";
  for (int b = 0; b < 256; ++b) old.push_back(static_cast<char>(b));
  const auto fresh = [&](const char* fault) {
    const fs::path folder = root / (std::string(c.FileName) + "." + fault);
    fs::remove_all(folder);
    fs::create_directories(folder);
    std::ofstream(folder / c.FileName, std::ios::binary) << old;
    return folder / c.FileName;
  };
  const std::vector<std::string> onlyTarget{c.FileName};

  {
    const fs::path target = fresh("plain");
    EXPECT_EQ(c.Write(target), "") << "the writer failed without a fault";
    const std::string written = FileBytes(target);
    EXPECT_TRUE(written != old) << "the writer did not write its file";
    EXPECT_GT(written.size(), kFullDiskBytes) << "too short a file to meet the full disk";
    EXPECT_EQ(NamesIn(target.parent_path()), onlyTarget);
  }

  {
    const fs::path target = fresh("full");
    std::string message;
    {
      FullDisk full(kFullDiskBytes);
      message = c.Write(target);
    }
    EXPECT_NE(message.find(target.string()), std::string::npos) << "on a full disk: " << message;
    EXPECT_EQ(message.find(".vrnsave-"), std::string::npos) << "the temporary file named: " << message;
    EXPECT_NE(message.find(std::strerror(EFBIG)), std::string::npos) << "on a full disk: " << message;
    EXPECT_TRUE(FileBytes(target) == old) << "a full disk damaged the previous file: " << FileBytes(target).size()
                                          << " bytes";
    EXPECT_EQ(NamesIn(target.parent_path()), onlyTarget) << "a full disk left a temporary file";
  }

  {
    const fs::path target = fresh("readonly");
    const fs::path folder = target.parent_path();
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    std::string message;
    bool bound = false;
    {
      WithoutModeOverride user;
      const std::string probe = (folder / "probe").string();
      const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
      bound = fd < 0;
      if (fd >= 0) {
        ::close(fd);
        ::unlink(probe.c_str());
      }
      if (bound) message = c.Write(target);
    }
    fs::permissions(folder, fs::perms::owner_all);
    if (bound) {
      EXPECT_NE(message.find(target.string()), std::string::npos) << "in a read-only folder: " << message;
      EXPECT_NE(message.find(std::strerror(EACCES)), std::string::npos) << "in a read-only folder: " << message;
      EXPECT_TRUE(FileBytes(target) == old) << "a read-only folder lost the previous file";
      EXPECT_EQ(NamesIn(folder), onlyTarget);
    } else {
      std::cout << "[ note ] " << c.Name << ": the folder's mode does not bind this user; read-only case skipped\n";
    }
  }
}

}  // namespace varnel::writefaults
