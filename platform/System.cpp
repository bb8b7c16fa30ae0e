#include "System.h"

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>
#include <vector>

namespace varnel::platform {

namespace fs = std::filesystem;

uint32_t TickCount() {
  using namespace std::chrono;
  return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

std::string ExecutablePath() {
  std::error_code ec;
  fs::path p = fs::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : p.string();
}

std::string ExecutableDir() {
  fs::path p(ExecutablePath());
  std::string dir = p.has_parent_path() ? p.parent_path().string() : fs::current_path().string();
  if (dir.empty() || dir.back() != '/') dir += '/';
  return dir;
}

std::string ExecutableName() { return fs::path(ExecutablePath()).stem().string(); }

std::string TempPath() {
  std::error_code ec;
  for (const char* candidate : {static_cast<const char*>(std::getenv("TMPDIR")), "/tmp"}) {
    if (candidate && *candidate && fs::is_directory(candidate, ec)) {
      std::string dir = candidate;
      if (dir.back() != '/') dir += '/';
      return dir;
    }
  }
  return ExecutableDir();
}

std::string CreateTempFile(const std::string& prefix) {
  std::string pattern = TempPath() + prefix + "XXXXXX";
  std::vector<char> buf(pattern.begin(), pattern.end());
  buf.push_back('\0');
  int fd = ::mkstemp(buf.data());
  if (fd < 0) throw std::runtime_error("Cannot create a temporary file in " + TempPath());
  ::close(fd);
  return std::string(buf.data());
}

void AdviseHugePages(void* data, std::size_t bytes) {
  constexpr std::uintptr_t kHuge = std::uintptr_t{2} << 20;
  if (bytes < kHuge) return;
  const auto start = reinterpret_cast<std::uintptr_t>(data);
  const std::uintptr_t first = (start + kHuge - 1) & ~(kHuge - 1);
  const std::uintptr_t last = (start + bytes) & ~(kHuge - 1);
  if (last > first) ::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
}

int64_t FileSize(const std::string& path) {
  std::error_code ec;
  auto size = fs::file_size(path, ec);
  return ec ? -1 : static_cast<int64_t>(size);
}

bool ReadWholeFile(const std::string& path, std::string& contents) {
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream buf;
  buf << in.rdbuf();
  if (in.bad()) return false;
  contents = std::move(buf).str();
  return true;
}

void WriteFileAtomic(const std::string& path, std::string_view contents) {
  try {
    AtomicFile file(path);
    {
      std::ofstream out(file.TempName(), std::ios::binary);
      out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
      out.flush();
      if (!out) throw std::runtime_error("write");
    }
    file.Commit();
  } catch (const std::exception&) {
    throw std::runtime_error("Cannot create file \"" + path + "\"");
  }
}

AtomicFile::AtomicFile(fs::path target) : TargetPath(std::move(target)) {
  fs::path dir = TargetPath.has_parent_path() ? TargetPath.parent_path() : fs::path(".");
  std::string pattern = (dir / ("." + TargetPath.filename().string() + ".XXXXXX")).string();
  std::vector<char> buf(pattern.begin(), pattern.end());
  buf.push_back('\0');
  int fd = ::mkstemp(buf.data());
  if (fd < 0) throw std::runtime_error("Cannot create a file in " + dir.string());
  // mkstemp makes the file private; the renamed file gets the target's mode,
  // or the mode of a newly created file
  struct stat st{};
  mode_t mode;
  if (::stat(TargetPath.c_str(), &st) == 0) {
    mode = st.st_mode & 07777;
  } else {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }
  ::fchmod(fd, mode);
  ::close(fd);
  Temp = buf.data();
}

AtomicFile::~AtomicFile() {
  if (!Committed) {
    std::error_code ec;
    fs::remove(Temp, ec);
  }
}

void AtomicFile::Commit() {
  std::error_code ec;
  fs::rename(Temp, TargetPath, ec);
  if (ec) throw std::runtime_error("Cannot write " + TargetPath.string() + ": " + ec.message());
  Committed = true;
}

}  // namespace varnel::platform
