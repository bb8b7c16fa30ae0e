// The process-wide trace log that learners and the workbench call at their
// milestones. A call only notes the tick count; nothing is written to disk, and
// at exit the log removes the file that bears its name, should one exist.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>

namespace varnel {

class TTraceLog {
 public:
  // Fills TempPath and FileName and notes the tick count.
  TTraceLog();
  // Deletes the file named FileName when it exists and is a file.
  ~TTraceLog();
  TTraceLog(const TTraceLog&) = delete;
  TTraceLog& operator=(const TTraceLog&) = delete;

  // Notes the tick count; the message is neither stored nor written. Safe to
  // call from any thread.
  void Trace(std::string_view message);

  std::string TempPath;  // the temporary folder, with a trailing '/'
  // TempPath + the executable's file name + "_debug.txt"; empty when the
  // executable's name cannot be read (then nothing is ever deleted).
  std::string FileName;
  std::atomic<int32_t> LastTick{0};
};

// The global trace log, created on the first call (start-up calls it once so
// that the file is removed at exit) and destroyed at process exit.
TTraceLog& TraceLog();

// Shorthand for TraceLog().Trace(message).
void Trace(std::string_view message);

}  // namespace varnel
