// System services the programs lean on: the millisecond tick counter, the
// temporary folder and temporary files, the executable's own path, and files
// written under a temporary name and renamed over their target when complete.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace varnel::platform {

// Milliseconds since an arbitrary start, wrapping like a 32-bit tick count.
uint32_t TickCount();

// The user's temporary folder with a trailing '/' ($TMPDIR, else /tmp/); the
// executable's folder when neither exists.
std::string TempPath();

// Creates a new empty file with a unique name in the temporary folder, the name
// starting with prefix, and returns its path. Throws std::runtime_error when no
// file can be created.
std::string CreateTempFile(const std::string& prefix);

// The running program's path and folder (with a trailing '/').
std::string ExecutablePath();
std::string ExecutableDir();
// The executable's name without folder and extension ("Varnel_Research").
std::string ExecutableName();

// Asks the system to back a large block of memory that has not been touched
// yet with huge pages (Linux transparent huge pages in "madvise" mode), which
// makes filling it markedly cheaper; nothing for blocks under a few megabytes.
void AdviseHugePages(void* data, std::size_t bytes);

// Size of a file in bytes, -1 when it cannot be read.
int64_t FileSize(const std::string& path);

// The whole contents of a regular file; false when it cannot be read.
bool ReadWholeFile(const std::string& path, std::string& contents);
// Writes a whole file through an AtomicFile. Throws std::runtime_error
// "Cannot create file "<path>"" when it cannot be written; the previous file
// is then left as it was.
void WriteFileAtomic(const std::string& path, std::string_view contents);

// A temporary file beside a target, renamed over it by Commit(). Destroyed
// without Commit(), it removes the temporary file and leaves the target as it was.
class AtomicFile {
 public:
  explicit AtomicFile(std::filesystem::path target);
  ~AtomicFile();
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  const std::filesystem::path& TempName() const { return Temp; }
  const std::filesystem::path& Target() const { return TargetPath; }
  void Commit();  // throws std::runtime_error when the rename fails

 private:
  std::filesystem::path TargetPath;
  std::filesystem::path Temp;
  bool Committed = false;
};

}  // namespace varnel::platform
