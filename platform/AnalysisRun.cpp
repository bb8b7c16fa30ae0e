/*
 * Counts the live analysis runs and keeps one stop request shared by them, in two process-wide
 * atomics.
 */
#include "platform/AnalysisRun.h"

#include <atomic>

namespace varnel::platform {

namespace {
std::atomic<int> Runs{0};
std::atomic<bool> StopAsked{false};
}  // namespace

ScopedAnalysisRun::ScopedAnalysisRun() {
  // fetch_add returns the old count, so a nested run sees 1 or more and leaves a pending stop in
  // place.
  if (Runs.fetch_add(1) == 0) StopAsked.store(false);
}

ScopedAnalysisRun::~ScopedAnalysisRun() {
  if (Runs.fetch_sub(1) == 1) StopAsked.store(false);
}

bool AnalysisRunning() { return Runs.load() > 0; }

void RequestAnalysisStop() {
  if (AnalysisRunning()) StopAsked.store(true);
}

bool AnalysisStopRequested() { return StopAsked.load(); }

}  // namespace varnel::platform
