// System services the programs lean on: the millisecond tick counter, the
// temporary folder and temporary files, the executable's own path, and files
// written under a temporary name and renamed over their target when complete.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

// The running program's path and folder (with a trailing '/'), found once as
// the program starts: the system's link to it, or where the name it was
// started by leads (FindProgramPath). The path is empty when neither names
// the program's file; ExecutableDir then throws std::runtime_error saying so,
// as the folder holds the settings, stop words and registry, which are never
// read from the current folder in its place.
std::string ExecutablePath();
std::string ExecutableDir();
// The program's file: procLink's target (the system's link to the running
// program, "/proc/self/exe") when it can be read, else argv0 resolved: a name
// with a '/' against currentFolder, a bare name in the absolute folders of
// searchPath (":"-separated, as $PATH) where it names an executable file;
// symbolic links followed. Empty when none is found.
std::string FindProgramPath(const std::string& procLink, const std::string& argv0, const std::string& searchPath,
                            const std::filesystem::path& currentFolder);
// The executable's name without folder and extension ("Varnel_Research").
std::string ExecutableName();

// Asks the system to back a large block of memory that has not been touched
// yet with huge pages (Linux transparent huge pages in "madvise" mode), which
// makes filling it markedly cheaper; nothing for blocks under a few megabytes.
void AdviseHugePages(void* data, std::size_t bytes);

// Asks the system to back a block of memory that has not been touched yet
// at once, in one call, instead of page by page as it is first written
// (each page fault costs far more than the page); nothing where the system
// cannot.
void PrefaultPages(void* data, std::size_t bytes);

// Large blocks of memory straight from the system, for the big arrays of a
// dataset (a column's values, the example labels): each block is fresh
// zero-filled memory of its own, starting on a huge-page boundary and asked
// to be backed by huge pages, so that filling it costs a few dozen page faults
// rather than one per 4 KB. A block within an eighth of a whole number of huge
// pages is rounded up to it, so that its tail is a huge page too; other blocks
// end on a plain page. Blocks under kLargeBlockBytes are better served by the
// heap. AllocateLargeBlock returns nullptr when the system has no memory to
// give; FreeLargeBlock takes the size the block was allocated with.
inline constexpr std::size_t kLargeBlockBytes = std::size_t{1} << 20;
void* AllocateLargeBlock(std::size_t bytes);
void FreeLargeBlock(void* block, std::size_t bytes);

// The big arrays of a dataset: large blocks from kLargeBlockBytes on, the
// heap below (and for every size in a build with AddressSanitizer, whose
// checks cover the heap only). AllocateArray throws std::bad_alloc when no
// memory is left; FreeArray takes the size the array was allocated with.
// ArrayComesZeroFilled tells whether a new array of that many bytes does.
void* AllocateArray(std::size_t bytes);
void FreeArray(void* array, std::size_t bytes) noexcept;
bool ArrayComesZeroFilled(std::size_t bytes);

// The machine's physical memory in bytes, 0 when the system does not tell.
std::size_t PhysicalMemoryBytes();
// The process's address space and resident memory now, in bytes (0 when the
// system does not tell).
void ProcessMemory(std::size_t& addressSpace, std::size_t& resident);
// The memory budget of a computation that may run out of memory: half of
// what is left to the process, the physical memory it does not hold yet or
// what its address-space or data limit still allows, whichever is lowest.
// The association miner's rules and the cross-validation's folds run at once
// hold to it.
std::size_t MemoryBudgetBytes();

// Size of a file in bytes, -1 when it cannot be read.
int64_t FileSize(const std::string& path);

// The whole contents of a regular file. False when it cannot be read whole:
// missing, not a regular file (a folder, a pipe), a read that fails, or not
// enough memory for it; error, when given, then says "Cannot read file
// "<path>". <reason>" (the system's reason), and contents is left as it was.
bool ReadWholeFile(const std::string& path, std::string& contents, std::string* error = nullptr);
// The lines of a text, split at LF with a CR before it dropped; a last line
// without LF counts, an LF at the very end adds no empty line.
std::vector<std::string> SplitLines(std::string_view text);
// Writes a whole file through an AtomicWriter. Throws std::runtime_error
// "Cannot create file "<path>". <reason>" or "Cannot write file "<path>".
// <reason>" when it cannot be written; the previous file is then left as it
// was.
void WriteFileAtomic(const std::string& path, std::string_view contents);

// A temporary file beside a target, renamed over it by Commit(). Destroyed
// without Commit(), it removes the temporary file and leaves the target as it
// was.
//
// The temporary file is named "." + the target's name + ".vrnsave-" + the
// process number + "-" + six random characters, so that the programs know
// their own: one that a process ended by a signal left behind (its process no
// longer runs) is removed when the same target is saved again. A target that
// is a symbolic link stays a link: the file it leads to is replaced (through
// any chain of links), beside that file.
class AtomicFile {
 public:
  // Throws std::runtime_error "Cannot create file "<target>". <reason>" when
  // the target has no name, when no temporary file can be made in the folder (a read-only folder, a full
  // disk), or when the target is there but is no regular file (a folder, a
  // device such as /dev/full, a pipe), which a rename would replace.
  explicit AtomicFile(std::filesystem::path target);
  ~AtomicFile();
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  const std::filesystem::path& TempName() const { return Temp; }
  // The file that Commit() replaces: the path given, or the file its links
  // lead to.
  const std::filesystem::path& Target() const { return TargetPath; }
  // Syncs the temporary file to the disk, renames it over the target and
  // syncs the folder. The writer must have closed (or flushed) its stream.
  // Throws std::runtime_error when the file cannot be synced or renamed; the
  // target is then left as it was.
  void Commit();
  // Commits files that belong together (a data file and its description):
  // every one is synced before any is renamed, and when a rename fails the
  // targets already replaced get their previous contents back, so that either
  // all targets are replaced or none.
  static void CommitAll(const std::vector<AtomicFile*>& files);

  // The prefix of the temporary names of a target (".name.vrnsave-").
  static std::string TempPrefix(const std::filesystem::path& target);

 private:
  void Sync() const;
  void Rename();
  std::filesystem::path TargetPath;
  std::filesystem::path Temp;
  bool Committed = false;
};

// Bytes written front to back to an open file descriptor through a buffer:
// every write is checked and the system's reason for the first failure kept,
// after which nothing more is written. The one byte writer of the programs:
// the safe save writes its temporary files through it, the bench driver its
// standard output. The descriptor stays the caller's to close.
class ByteWriter {
 public:
  static constexpr size_t DefaultBuffer = size_t{1} << 16;
  explicit ByteWriter(int fd, size_t bufferSize = DefaultBuffer);
  ByteWriter(const ByteWriter&) = delete;
  ByteWriter& operator=(const ByteWriter&) = delete;

  // Appends bytes; blocks at least as large as the buffer go straight out.
  void Write(std::string_view bytes);
  // Writes what the buffer holds.
  void Flush();
  // errno of the first failure (EIO for a write that took no byte), 0 when
  // every write went through.
  int Error() const { return Failure; }
  int Fd() const { return Descriptor; }
  // Keeps a failure that happened outside the writer (the close, the sync).
  void Fail(int error) {
    if (Failure == 0) Failure = error;
  }

 private:
  void WriteOut(const char* bytes, size_t count);
  int Descriptor;
  size_t Capacity;
  int Failure = 0;
  std::string Buffer;
};

// A file written front to back through an AtomicFile: the writer's bytes go
// to the temporary file through a ByteWriter, and Commit() renames the file
// over its target only when all of it was written and synced. Destroyed
// without Commit() (an error, an exception on the way), it leaves the target
// as it was and removes the temporary file.
class AtomicWriter {
 public:
  // Throws as AtomicFile does.
  explicit AtomicWriter(std::filesystem::path target);
  ~AtomicWriter();
  AtomicWriter(const AtomicWriter&) = delete;
  AtomicWriter& operator=(const AtomicWriter&) = delete;

  // Appends bytes; a failure is kept for Commit() (nothing more is written).
  void Write(std::string_view bytes);
  // The text, then CR LF.
  void Line(std::string_view text) {
    Write(text);
    Write("\r\n");
  }
  // Writes what the buffer holds, closes the file and commits it. Throws
  // std::runtime_error "Cannot write file "<target>". <reason>" when a write,
  // the close, the sync or the rename failed; the target is then left as it
  // was.
  void Commit();
  // The path given (for messages).
  const std::filesystem::path& Path() const { return Given; }
  // Whether a write has failed so far; a writer that cannot go on without
  // its file (rules written as they are found) asks after each batch.
  // Writes still held in the buffer have not met the disk yet.
  bool Failed() const { return Out->Error() != 0; }
  // Throws the error that Commit() would throw for the failure so far;
  // nothing when no write has failed.
  void ThrowIfFailed() const;

 private:
  std::filesystem::path Given;
  AtomicFile File;
  int Fd = -1;
  std::optional<ByteWriter> Out;
};

}  // namespace varnel::platform
