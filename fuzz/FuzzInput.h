// What the libFuzzer targets share: the data module started once, a scripted
// port per input (it records every message and report line, so a fresh one
// keeps memory flat over millions of runs), and the input written to a file for
// the readers that take a path, removed again once the input has run (libFuzzer
// starts a process per job and per crash: files named after a process that
// outlived it would pile up in shared memory).
//
// The readers' own errors (EVarnelError and its descendants) are the expected
// answer to a hostile file. Anything else that escapes a reader (a standard
// library exception, std::bad_alloc), a crash, a sanitizer report, a leak or an
// allocation beyond libFuzzer's -malloc_limit_mb / -rss_limit_mb is a finding.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "core/data/model/UExceptions.h"
#include "core/data/model/UListeVariable.h"
#include "platform/ScriptedPort.h"

namespace varnel::fuzz {

inline void StartOnce() {
  static const bool started = (InitDataModule(), true);
  (void)started;
}

inline std::string_view Bytes(const uint8_t* data, size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// A path of this process's own in a memory-backed folder when there is one:
// FUZZ_TMPDIR, else /dev/shm, else the temporary folder.
inline std::string InputPath(std::string_view extension) {
  static const std::string folder = [] {
    if (const char* dir = std::getenv("FUZZ_TMPDIR")) return std::string(dir);
    std::error_code ec;
    if (std::filesystem::is_directory("/dev/shm", ec)) return std::string("/dev/shm");
    return std::filesystem::temp_directory_path().string();
  }();
  return folder + "/varnel-fuzz-" + std::to_string(::getpid()) + std::string(extension);
}

// Writes the bytes to the path (replacing it); aborts when the folder refuses,
// since every later run would test nothing.
inline void WriteInput(const std::string& path, std::string_view bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size() || std::fclose(f) != 0) {
    std::perror(path.c_str());
    std::abort();
  }
}

// A file or folder of one input's, removed (with everything in it) when the
// input is over, whatever the reader did.
class TInputFile {
 public:
  // The input's bytes written to InputPath(extension).
  TInputFile(std::string_view extension, std::string_view bytes) : Path(InputPath(extension)) {
    WriteInput(Path, bytes);
  }
  // An empty folder at InputPath(extension).
  explicit TInputFile(std::string_view extension) : Path(InputPath(extension)) {
    std::error_code ec;
    std::filesystem::remove_all(Path, ec);
    std::filesystem::create_directory(Path, ec);
  }
  ~TInputFile() {
    std::error_code ec;
    std::filesystem::remove_all(Path, ec);
  }
  TInputFile(const TInputFile&) = delete;
  TInputFile& operator=(const TInputFile&) = delete;

  const std::string Path;
};

// Runs read(dataset) on a fresh dataset under a fresh scripted port; the
// readers' errors are expected.
template <class Read>
void ReadDataset(Read&& read) {
  StartOnce();
  platform::ScopedScriptedPort port;
  TListeVariable dataset;
  try {
    read(dataset);
  } catch (const EVarnelError&) {
  }
}

}  // namespace varnel::fuzz
