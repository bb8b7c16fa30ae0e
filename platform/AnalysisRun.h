// An analysis running on the GUI thread, and the request to stop it.
//
// The long commands of the workbench (learning, resampling, selection, the
// benches) run on the GUI thread and let window messages run while they
// work, so the user may click anything meanwhile. While one runs, the
// commands that would replace or reshape the data it reads are refused
// (and the learning-set grid it reads is locked), and "Stop analysis" or
// closing the main window asks it to stop: the loops of folds, replicates
// and epochs look at AnalysisStopRequested and end early.
#pragma once

namespace varnel::platform {

// While one lives, an analysis runs. They nest; the outermost one clears the
// stop request as it starts and as it ends.
class ScopedAnalysisRun {
 public:
  ScopedAnalysisRun();
  ~ScopedAnalysisRun();
  ScopedAnalysisRun(const ScopedAnalysisRun&) = delete;
  ScopedAnalysisRun& operator=(const ScopedAnalysisRun&) = delete;
};

// An analysis runs (a ScopedAnalysisRun lives).
bool AnalysisRunning();
// Asks the running analysis to stop; nothing when none runs. Any thread.
void RequestAnalysisStop();
// A stop was asked since the running analysis began. Any thread.
bool AnalysisStopRequested();

}  // namespace varnel::platform
