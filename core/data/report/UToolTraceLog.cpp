/*
 * Builds the log's file name once, from the temporary folder and the running program's name, and
 * uses it again only in the destructor. The function-local static in TraceLog gives one shared
 * instance, initialised once even when several threads make the first call.
 */
#include "core/data/report/UToolTraceLog.h"

#include <filesystem>
#include <system_error>

#include "platform/System.h"

namespace varnel {

namespace fs = std::filesystem;

TTraceLog::TTraceLog() : TempPath(platform::TempPath()) {
  const std::string exe = fs::path(platform::ExecutablePath()).filename().string();
  if (!exe.empty()) FileName = TempPath + exe + "_debug.txt";
  LastTick.store(static_cast<int32_t>(platform::TickCount()), std::memory_order_relaxed);
}

TTraceLog::~TTraceLog() {
  if (FileName.empty()) return;
  std::error_code ec;
  // symlink_status examines a link itself, not its target, so a link is removed alone and a folder
  // of that name stays.
  const fs::file_status st = fs::symlink_status(FileName, ec);
  if (!ec && (fs::is_regular_file(st) || fs::is_symlink(st))) fs::remove(FileName, ec);
}

void TTraceLog::Trace(std::string_view) {
  LastTick.store(static_cast<int32_t>(platform::TickCount()), std::memory_order_relaxed);
}

TTraceLog& TraceLog() {
  static TTraceLog log;
  return log;
}

void Trace(std::string_view message) { TraceLog().Trace(message); }

}  // namespace varnel
