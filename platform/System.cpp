/*
 * Wraps the Linux calls behind the programs' paths, memory and files. Program paths derive from
 * one lookup made before main and kept for the whole run. Array memory comes from mmap or the heap
 * by size alone, so allocation, release and the zero-fill test must see the same byte count. Saves
 * go through layers: AtomicWriter sends bytes through ByteWriter into the temporary file that
 * AtomicFile made beside the target, and its Commit flushes, syncs and closes before AtomicFile
 * renames. A failure before the rename leaves the target alone, and destruction removes the
 * temporary file.
 */
#include "platform/System.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <cstdlib>
#include <fstream>
#include <new>
#include <sstream>
#include <stdexcept>
#include <system_error>
#include <vector>

namespace varnel::platform {

namespace fs = std::filesystem;

// The cast keeps the low 32 bits, so the count wraps after about 49.7 days. Unsigned subtraction
// of two counts still gives the right interval across one wrap.
uint32_t TickCount() {
  using namespace std::chrono;
  return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

std::string FindProgramPath(const std::string& procLink, const std::string& argv0, const std::string& searchPath,
                            const fs::path& currentFolder) {
  std::error_code ec;
  const fs::path linked = fs::read_symlink(procLink, ec);
  if (!ec && linked.is_absolute()) return linked.string();
  const auto program = [&](const fs::path& candidate) {
    std::error_code e;
    return candidate.is_absolute() && fs::is_regular_file(candidate, e) && ::access(candidate.c_str(), X_OK) == 0;
  };
  fs::path found;
  if (argv0.find('/') != std::string::npos) {
    found = fs::path(argv0).is_absolute() ? fs::path(argv0) : currentFolder / argv0;
  } else if (!argv0.empty()) {
    // Only absolute folders: an empty or relative entry would be the current folder.
    std::size_t start = 0;
    // For "/bin:/usr/bin" the first colon is at 4, so start becomes 5; the next search finds none
    // and uses the size, 13, so start becomes 14 and the loop ends.
    while (start <= searchPath.size()) {
      const std::size_t colon = std::min(searchPath.find(':', start), searchPath.size());
      const fs::path folder = searchPath.substr(start, colon - start);
      if (folder.is_absolute() && program(folder / argv0)) {
        found = folder / argv0;
        break;
      }
      start = colon + 1;
    }
  }
  // When nothing was found the path is empty, hence not absolute, and fails this test too. A name
  // containing a slash is checked for being an executable file only here.
  if (!program(found)) return std::string();
  const fs::path resolved = fs::canonical(found, ec);
  return ec ? std::string() : resolved.string();
}

namespace {

// Found once, before main runs, while the current folder is still the one the
// program was started from.
const std::string& StartedProgramPath() {
  static const std::string path = [] {
    std::error_code ec;
    const char* path = std::getenv("PATH");
    return FindProgramPath("/proc/self/exe", program_invocation_name ? program_invocation_name : "",
                           path ? path : "", fs::current_path(ec));
  }();
  return path;
}
// This initialiser forces the lookup before main. Without it the first caller would trigger it,
// perhaps after a change of current folder, and a relative start name would then resolve
// elsewhere.
[[maybe_unused]] const bool FoundAtStart = !StartedProgramPath().empty();

}  // namespace

std::string ExecutablePath() { return StartedProgramPath(); }

std::string ExecutableDir() {
  const fs::path p(ExecutablePath());
  if (!p.has_parent_path())
    throw std::runtime_error("The program's folder cannot be found (/proc is not mounted and the program was started "
                             "as \"" + std::string(program_invocation_name ? program_invocation_name : "") +
                             "\"): its settings are not read from the current folder in its place.");
  std::string dir = p.parent_path().string();
  // A program directly under the root has the folder "/", which must not become "//".
  if (dir.back() != '/') dir += '/';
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

namespace {

// A new empty file whose name is the pattern with its final "XXXXXX" made
// unique; its open descriptor, or -1 (errno set) when none can be made.
int MakeUniqueFile(const std::string& pattern, std::string& name) {
  // mkstemp writes the chosen name over its argument, so it needs a writable, null-terminated copy
  // of the pattern.
  std::vector<char> buf(pattern.begin(), pattern.end());
  buf.push_back('\0');
  const int fd = ::mkstemp(buf.data());
  if (fd >= 0) name = buf.data();
  return fd;
}

}  // namespace

std::string CreateTempFile(const std::string& prefix) {
  std::string name;
  const int fd = MakeUniqueFile(TempPath() + prefix + "XXXXXX", name);
  if (fd < 0) throw std::runtime_error("Cannot create a temporary file in " + TempPath());
  ::close(fd);
  return name;
}

void AdviseHugePages(void* data, std::size_t bytes) {
  constexpr std::uintptr_t kHuge = std::uintptr_t{2} << 20;
  if (bytes < kHuge) return;
  const auto start = reinterpret_cast<std::uintptr_t>(data);
  // The range is rounded inwards so that the advice never reaches memory outside the block. A 6 MB
  // block at address 3 MB ends at 9 MB, so only 4 MB to 8 MB is advised; a block that holds no
  // whole huge page gets none.
  const std::uintptr_t first = (start + kHuge - 1) & ~(kHuge - 1);
  const std::uintptr_t last = (start + bytes) & ~(kHuge - 1);
  if (last > first) ::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
}

void PrefaultPages(void* data, std::size_t bytes) {
#ifdef MADV_POPULATE_WRITE
  const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
  const auto start = reinterpret_cast<std::uintptr_t>(data);
  const std::uintptr_t first = (start + page - 1) & ~(page - 1);
  const std::uintptr_t last = (start + bytes) & ~(page - 1);
  // The result is not checked because this only saves time: a page that was not populated is still
  // faulted in at its first write.
  if (last > first) ::madvise(reinterpret_cast<void*>(first), last - first, MADV_POPULATE_WRITE);
#else
  (void)data;
  (void)bytes;
#endif
}

namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;

// The length of the mapping of a large block of bytes.
std::size_t LargeBlockLength(std::size_t bytes) {
  // A block of 15 MB rounds up to 16 MB, as the extra 1 MB is within an eighth of it. For 5 MB the
  // extra 1 MB exceeds 0.625 MB, so it stays at 5 MB. FreeLargeBlock repeats this calculation
  // instead of storing the length, so both must keep using the same rule.
  const std::size_t huge = (bytes + kHugePage - 1) & ~(kHugePage - 1);
  if (huge - bytes <= bytes / 8) return huge;
  const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
  return (bytes + page - 1) / page * page;
}

}  // namespace

void* AllocateLargeBlock(std::size_t bytes) {
  // The upper bound keeps the rounding and the added huge page from overflowing size_t.
  if (bytes == 0 || bytes > (std::size_t{1} << 62)) return nullptr;
  const std::size_t length = LargeBlockLength(bytes);
  // mapped with a huge page of slack, then cut to the huge-page boundary
  void* mapped = ::mmap(nullptr, length + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) return nullptr;
  const auto start = reinterpret_cast<std::uintptr_t>(mapped);
  // Suppose 4 MB is wanted and the 6 MB mapping starts at 3 MB. The block then starts at 4 MB, and
  // 1 MB is unmapped on each side. If the mapping is already aligned, nothing is cut in front and
  // a whole huge page is cut behind.
  const std::uintptr_t first = (start + kHugePage - 1) & ~(kHugePage - 1);
  if (first > start) ::munmap(mapped, first - start);
  if (const std::size_t after = start + kHugePage - first) ::munmap(reinterpret_cast<void*>(first + length), after);
  ::madvise(reinterpret_cast<void*>(first), length, MADV_HUGEPAGE);
  return reinterpret_cast<void*>(first);
}

void FreeLargeBlock(void* block, std::size_t bytes) {
  if (block) ::munmap(block, LargeBlockLength(bytes));
}

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kHeapOnly = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kHeapOnly = true;
#else
constexpr bool kHeapOnly = false;
#endif
#else
constexpr bool kHeapOnly = false;
#endif

// The one test shared by AllocateArray, FreeArray and ArrayComesZeroFilled. If they disagreed,
// heap memory could be given to munmap or a mapping to operator delete.
bool InLargeBlock(std::size_t bytes) { return !kHeapOnly && bytes >= kLargeBlockBytes; }

}  // namespace

void* AllocateArray(std::size_t bytes) {
  if (!InLargeBlock(bytes)) return ::operator new(bytes);
  void* block = AllocateLargeBlock(bytes);
  if (!block) throw std::bad_alloc();
  return block;
}

void FreeArray(void* array, std::size_t bytes) noexcept {
  if (InLargeBlock(bytes))
    FreeLargeBlock(array, bytes);
  else
    ::operator delete(array);
}

// Anonymous mappings start as zeros, while operator new leaves its bytes uninitialised, so a
// caller may skip clearing only when this returns true.
bool ArrayComesZeroFilled(std::size_t bytes) { return InLargeBlock(bytes); }

std::size_t PhysicalMemoryBytes() {
  const long pages = ::sysconf(_SC_PHYS_PAGES), size = ::sysconf(_SC_PAGESIZE);
  return pages > 0 && size > 0 ? std::size_t(pages) * std::size_t(size) : 0;
}

void ProcessMemory(std::size_t& addressSpace, std::size_t& resident) {
  addressSpace = resident = 0;
  std::ifstream statm("/proc/self/statm");
  std::size_t pages = 0, residentPages = 0;
  // The first two fields of statm count pages, not bytes. If they cannot be read, both results
  // keep the zeros set above.
  if (!(statm >> pages >> residentPages)) return;
  const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
  addressSpace = pages * page;
  resident = residentPages * page;
}

std::size_t MemoryBudgetBytes() {
  // What is left to the process: the machine's memory beside what it holds
  // already, and its limits beside what it has taken of them.
  std::size_t addressSpace = 0, resident = 0;
  ProcessMemory(addressSpace, resident);
  std::size_t physical = PhysicalMemoryBytes();
  // With the physical size unknown, 2 GiB is assumed so that the budget does not fall to zero for
  // that reason alone.
  if (physical == 0) physical = std::size_t{1} << 31;
  std::size_t available = physical > resident ? physical - resident : 0;
  for (int resource : {RLIMIT_AS, RLIMIT_DATA}) {
    rlimit limit{};
    // Both limits are compared with the whole address space. With 16 GiB of memory, 2 GiB
    // resident, a 10 GiB address-space limit and 4 GiB mapped, the lower of 14 and 6 GiB is halved
    // to a budget of 3 GiB. The comparisons before the subtractions keep unsigned values from
    // wrapping when a limit is already passed.
    if (::getrlimit(resource, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
      available = std::min<std::size_t>(available, limit.rlim_cur > addressSpace ? limit.rlim_cur - addressSpace : 0);
  }
  return available / 2;
}

int64_t FileSize(const std::string& path) {
  std::error_code ec;
  auto size = fs::file_size(path, ec);
  return ec ? -1 : static_cast<int64_t>(size);
}

std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  // The text "a\r\nb\n\n" gives "a", "b" and an empty line: the last LF ends the third line, and
  // at then equals the size. Only one CR is dropped from each line.
  for (size_t at = 0; at < text.size();) {
    size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(at, end - at);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.emplace_back(line);
    at = end + 1;
  }
  return lines;
}

bool ReadWholeFile(const std::string& path, std::string& contents, std::string* error) {
  const auto fail = [&](const std::string& reason) {
    if (error) *error = "Cannot read file \"" + path + "\". " + reason;
    return false;
  };
  // a pipe or a device is refused before it is opened: opening a pipe waits
  // for a writer
  struct stat st{};
  if (::stat(path.c_str(), &st) != 0) return fail(std::strerror(errno));
  if (S_ISDIR(st.st_mode)) return fail(std::strerror(EISDIR));
  if (!S_ISREG(st.st_mode)) return fail("It is not a regular file");
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return fail(std::strerror(errno));
  std::string text;
  int reason = 0;
  try {
    // the size the system tells (0 for the files of /proc, which are read
    // until their end all the same)
    if (::fstat(fd, &st) == 0 && st.st_size > 0) text.reserve(static_cast<size_t>(st.st_size));
    size_t held = 0;
    for (;;) {
      // At least 64 KiB is kept free before each read, and the reserved capacity is used first. A
      // 100000-byte file can fill its reservation in one read; the buffer then grows so that the
      // next read can return 0, which marks the end. A zero-length buffer would also return 0 and
      // look like the end.
      if (text.size() - held < (size_t{1} << 16)) text.resize(std::max(text.capacity(), held + (size_t{1} << 16)));
      const ssize_t n = ::read(fd, text.data() + held, text.size() - held);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        // The reason is kept because the close below may change errno.
        reason = errno;
        break;
      }
      if (n == 0) break;
      held += static_cast<size_t>(n);
    }
    // Cuts off the part of the buffer that no read filled.
    text.resize(held);
  } catch (const std::bad_alloc&) {
    ::close(fd);
    return fail("Not enough memory to hold its " + std::to_string(static_cast<int64_t>(st.st_size)) + " bytes");
  }
  ::close(fd);
  if (reason != 0) return fail(std::strerror(reason));
  // The caller's string is touched only here, after every failure has returned.
  contents = std::move(text);
  return true;
}

void WriteFileAtomic(const std::string& path, std::string_view contents) {
  AtomicWriter file(path);
  file.Write(contents);
  file.Commit();
}

namespace {

// The file a chain of symbolic links leads to (the path itself when it is no
// link). A link that leads nowhere yet gives the path it names.
fs::path ResolveLinks(fs::path path) {
  // The bound ends the walk when links form a cycle.
  for (int depth = 0; depth < 40; ++depth) {
    std::error_code ec;
    if (!fs::is_symlink(fs::symlink_status(path, ec))) break;
    const fs::path link = fs::read_symlink(path, ec);
    if (ec) break;
    // A relative link counts from the folder that holds it: /etc/a pointing to b/c leads to
    // /etc/b/c.
    path = link.is_absolute() ? link : path.parent_path() / link;
  }
  return path;
}

// A bare file name has an empty parent path, which cannot be opened or listed as a folder, so "."
// stands in for it.
fs::path FolderOf(const fs::path& file) { return file.has_parent_path() ? file.parent_path() : fs::path("."); }

// A temporary file of this form that its process left behind: the process
// number after the prefix names no running process.
bool IsStaleTemporary(const std::string& name, const std::string& prefix) {
  // With the prefix ".d.csv.vrnsave-", the name ".d.csv.vrnsave-4711-aB3xYz" leaves "4711-aB3xYz":
  // the dash is at 4, six characters follow it, and process 4711 is tested.
  if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) return false;
  const std::string_view rest = std::string_view(name).substr(prefix.size());
  const size_t dash = rest.find('-');
  if (dash == 0 || dash == std::string_view::npos || rest.size() - dash - 1 != 6) return false;
  long pid = 0;
  for (char c : rest.substr(0, dash)) {
    // Testing pid before the next digit is added keeps it below 1000000000, so the cast to pid_t
    // cannot overflow.
    if (c < '0' || c > '9' || pid > 99999999) return false;
    pid = pid * 10 + (c - '0');
  }
  // Zero would make kill address a process group. The own number is left out because another save
  // in this process may still be using its file.
  if (pid <= 0 || pid == ::getpid()) return false;
  // Signal 0 only tests for existence. Just ESRCH counts as gone; EPERM means the process runs
  // under another user, and its file is kept.
  return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

void RemoveStaleTemporaries(const fs::path& folder, const std::string& prefix) {
  std::error_code ec;
  // The sweep is best effort: a folder that cannot be listed ends it quietly, and a file that
  // cannot be removed is passed over.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (IsStaleTemporary(name, prefix)) {
      std::error_code ignored;
      fs::remove(it->path(), ignored);
    }
  }
}

// A new unique name of the prefix's form in the folder, created empty; -1
// (errno set) when none can be made.
int MakeTemporary(const fs::path& folder, const std::string& prefix, fs::path& name) {
  std::string made;
  const int fd = MakeUniqueFile((folder / (prefix + std::to_string(::getpid()) + "-XXXXXX")).string(), made);
  if (fd >= 0) name = made;
  return fd;
}

// Makes a file's latest renames in its folder durable; a folder that cannot be
// synced is left to the system.
void SyncFolder(const fs::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

std::string AtomicFile::TempPrefix(const fs::path& target) { return "." + target.filename().string() + ".vrnsave-"; }

AtomicFile::AtomicFile(fs::path target) : TargetPath(target.empty() ? target : ResolveLinks(target)) {
  if (target.empty()) throw std::runtime_error("Cannot create file \"\". No file name");
  const fs::path dir = FolderOf(TargetPath);
  struct stat existing{};
  // stat fails for a missing target, which is allowed: the save then creates it.
  if (::stat(TargetPath.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode)) {
    throw std::runtime_error("Cannot create file \"" + target.string() + "\". " +
                             (S_ISDIR(existing.st_mode) ? std::string(std::strerror(EISDIR))
                                                        : std::string("It is not a regular file")));
  }
  const std::string prefix = TempPrefix(TargetPath);
  RemoveStaleTemporaries(dir, prefix);
  // Made after the target checks because an exception from a constructor skips the destructor, so
  // a file made earlier would stay behind. Once it exists, no step below throws.
  const int fd = MakeTemporary(dir, prefix, Temp);
  if (fd < 0) {
    throw std::runtime_error("Cannot create file \"" + target.string() + "\". No new file can be made in the folder \"" +
                             dir.string() + "\": " + std::strerror(errno));
  }
  // mkstemp makes the file private; the renamed file gets the target's mode,
  // or the mode of a newly created file
  struct stat st{};
  mode_t mode;
  if (::stat(TargetPath.c_str(), &st) == 0) {
    // The mask drops the file-type bits and keeps the permission, set-id and sticky bits.
    mode = st.st_mode & 07777;
  } else {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    // A umask of 022 gives 0644.
    mode = 0666 & ~mask;
  }
  ::fchmod(fd, mode);
  ::close(fd);
}

AtomicFile::~AtomicFile() {
  if (!Committed) {
    std::error_code ec;
    fs::remove(Temp, ec);
  }
}

void AtomicFile::Sync() const {
  const int fd = ::open(Temp.c_str(), O_RDONLY | O_CLOEXEC);
  // fsync acts on the file, not on one descriptor, so this new descriptor also covers data written
  // through another that is now closed.
  const bool synced = fd >= 0 && ::fsync(fd) == 0;
  const int reason = errno;
  if (fd >= 0) ::close(fd);
  if (!synced) throw std::runtime_error("Cannot write file \"" + TargetPath.string() + "\". " + std::strerror(reason));
}

void AtomicFile::Rename() {
  std::error_code ec;
  fs::rename(Temp, TargetPath, ec);
  if (ec) throw std::runtime_error("Cannot write file \"" + TargetPath.string() + "\". " + ec.message());
  // Set only after the rename succeeded, so that after a failure the destructor still removes the
  // temporary file.
  Committed = true;
}

void AtomicFile::Commit() { CommitAll({this}); }

void AtomicFile::CommitAll(const std::vector<AtomicFile*>& files) {
  // Syncing can reveal a write error. Doing it for the whole group first means such an error is
  // thrown while no target has changed.
  for (const AtomicFile* f : files) f->Sync();
  // Before the first rename, each existing target of a group gets a second
  // name (a hard link, under a temporary name of its own) that can bring it
  // back when a later rename fails.
  std::vector<fs::path> backups;
  std::vector<bool> existed;
  auto dropBackups = [&backups] {
    for (const fs::path& b : backups) {
      std::error_code ignored;
      if (!b.empty()) fs::remove(b, ignored);
    }
  };
  // A single file has no earlier rename to undo. If its own rename fails, renamed is still 0 and
  // the rollback stops before it indexes the empty vectors.
  if (files.size() > 1) {
    for (const AtomicFile* f : files) {
      fs::path backup;
      std::error_code ec;
      existed.push_back(fs::exists(f->TargetPath, ec));
      if (existed.back()) {
        const int fd = MakeTemporary(FolderOf(f->TargetPath), TempPrefix(f->TargetPath), backup);
        if (fd >= 0) {
          ::close(fd);
          // link refuses a name that exists, so the placeholder that reserved the name is removed
          // first. An empty backup records that no second name was made.
          if (::unlink(backup.c_str()) != 0 || ::link(f->TargetPath.c_str(), backup.c_str()) != 0) backup.clear();
        }
      }
      backups.push_back(backup);
    }
  }
  size_t renamed = 0;
  try {
    for (AtomicFile* f : files) {
      f->Rename();
      ++renamed;
    }
  } catch (...) {
    size_t k = 0;
    for (const AtomicFile* f : files) {
      // Only the first renamed entries have replaced their targets. If the third of three renames
      // fails, renamed is 2: entries 0 and 1 are rolled back and the third target was never
      // touched.
      if (k >= renamed) break;
      std::error_code ignored;
      if (!backups[k].empty()) {
        fs::rename(backups[k], f->TargetPath, ignored);
        // The rename used up the backup name, so dropBackups must not handle it again.
        backups[k].clear();
      } else if (!existed[k]) {
        fs::remove(f->TargetPath, ignored);  // there was no file before
      }
      ++k;
    }
    dropBackups();
    throw;
  }
  dropBackups();
  for (const AtomicFile* f : files) SyncFolder(FolderOf(f->TargetPath));
}

// ---- ByteWriter --------------------------------------------------------------------

ByteWriter::ByteWriter(int fd, size_t bufferSize) : Descriptor(fd), Capacity(std::max<size_t>(bufferSize, 1)) {
  Buffer.reserve(Capacity);
}

// write may take only part of the data, so the loop moves on by what was accepted and retries
// after an interrupting signal. A call that takes no bytes becomes EIO, which keeps the loop from
// spinning forever.
void ByteWriter::WriteOut(const char* p, size_t left) {
  while (left > 0 && Failure == 0) {
    const ssize_t n = ::write(Descriptor, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      Failure = n < 0 ? errno : EIO;
      break;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
}

void ByteWriter::Flush() {
  WriteOut(Buffer.data(), Buffer.size());
  // The buffer is emptied even after a failure. Those bytes are not retried, but the kept error
  // reports the loss.
  Buffer.clear();
}

void ByteWriter::Write(std::string_view bytes) {
  if (Failure != 0) return;
  // Buffered bytes must leave before a large block is written directly, or the file order would
  // change. With a capacity of 65536 and 60000 bytes held, another 10000 cause a flush and are
  // then buffered, while 70000 are flushed past and written straight out.
  if (Buffer.size() + bytes.size() > Capacity) Flush();
  if (bytes.size() >= Capacity)
    WriteOut(bytes.data(), bytes.size());  // large blocks go straight to the file
  else
    Buffer.append(bytes);
}

// ---- AtomicWriter ------------------------------------------------------------------

AtomicWriter::AtomicWriter(fs::path target) : Given(target), File(std::move(target)) {
  // AtomicFile closed its descriptor, so the file is opened again by name. If this fails, File is
  // already constructed and its destructor removes the temporary file.
  Fd = ::open(File.TempName().c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
  if (Fd < 0) throw std::runtime_error("Cannot create file \"" + Given.string() + "\". " + std::strerror(errno));
  Out.emplace(Fd);
}

AtomicWriter::~AtomicWriter() {
  // Reached with an open descriptor when Commit was not called. File is destroyed after this body,
  // so the descriptor is closed before the temporary file is removed.
  if (Fd >= 0) ::close(Fd);
}

void AtomicWriter::Write(std::string_view bytes) {
  // After Commit has closed the file, further bytes are ignored without an error.
  if (Fd >= 0) Out->Write(bytes);
}

void AtomicWriter::ThrowIfFailed() const {
  if (Out->Error() != 0)
    throw std::runtime_error("Cannot write file \"" + Given.string() + "\". " + std::strerror(Out->Error()));
}

void AtomicWriter::Commit() {
  if (Fd < 0) throw std::runtime_error("Cannot write file \"" + Given.string() + "\". It is already closed");
  Out->Flush();
  // Fail keeps the first error, so a later failure to close does not hide an earlier write or sync
  // error.
  if (Out->Error() == 0 && ::fsync(Fd) != 0) Out->Fail(errno);
  if (::close(Fd) != 0) Out->Fail(errno);
  // Cleared before anything can throw, so the destructor does not close the descriptor a second
  // time.
  Fd = -1;
  // Stops here on any kept failure, so an incomplete temporary file is never renamed over the
  // target.
  ThrowIfFailed();
  File.Commit();
}

}  // namespace varnel::platform
