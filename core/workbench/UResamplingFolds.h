// The folds of a cross-validation on worker threads.
//
// A fold learns and tests with an analysis object of its own; what the folds
// share (the dataset's columns, the parameter store, the grid) they only read.
// Everything the sequential loop would draw before the folds (the split) is
// drawn first, on the calling thread. A fold then runs on a worker with
//   - a port of its own (platform::RecordingPort): what it shows, the calling
//     thread replays in fold order once every fold is over, each fold's calls
//     after the cursor the sequential loop shows before it;
//   - a random stream of its own: a copy of the generator's state after the
//     split, advanced by the draws the folds before it take. Those are known
//     once those folds have drawn their last (platform::NoMoreDraws, or the
//     end of the fold), so a fold that draws waits, at its first draw, for
//     the folds before it to have drawn their last. Fold k therefore draws
//     exactly what it draws in the sequential run, and the generator ends
//     where the sequential run leaves it. The tree learners draw only to
//     break ties between class counts once the tree is grown, and say so
//     then: their growth and their tests run at the same time in every fold.
//     A learner whose number of draws does not depend on the values drawn
//     may draw ahead instead (platform::DrawAhead): it does not wait, its
//     count is right at once, and it settles the values at its place
//     (platform::ScopedRedraws) once the folds before it have counted theirs.
//     Should a fold draw after saying it would not, the folds run again, one
//     after the other.
// A fold's error reaches the caller as in the sequential run: the folds
// before it are replayed, then its own calls, then its error is raised; the
// folds after it leave nothing.
//
// The workers are the platform's worker pool (platform/WorkerPool.h), taking
// the folds in increasing order; a worker that finds no fold left lends
// itself to the folds still running (platform/TaskBoard.h) until the last one
// ends. As many folds run at once as the memory budget of the process
// (platform::MemoryBudgetBytes) holds of what a fold may take, the workers
// beyond them lending themselves to the folds from the start; should memory
// run out all the same in a fold while others run beside it, the folds run
// again with half as many at once, and at last one after the other on the
// calling thread, so that a run that passes on one thread passes. A want of
// memory that remains is raised as ELearningMemory ("Not enough memory"). The methods install, at start-up, what a fold's thread takes over from
// the calling thread (InstallFoldWorkers); until then the folds run one after
// the other.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

#include "core/data/model/UObjectList.h"

namespace varnel {

class TResultTest;

// Called on the calling thread once per run, it gives what runs each fold on
// its worker thread within what that thread takes over from the calling one.
using TFoldThreadSetup = std::function<std::function<void(const std::function<void()>& fold)>()>;

// The folds' worker threads, with the setup of each fold's thread.
void InstallFoldWorkers(TFoldThreadSetup setup);
bool FoldWorkersInstalled();

// The number of threads the folds of a resampling run on: the setting, or
// when it is 0 (the default) the machine's processors (1 before the workers
// are installed).
int32_t ResamplingThreadCount();
// 0 gives back the default; a negative count counts as 0.
void SetResamplingThreadCount(int32_t count);

// What a fold may take at most while it learns on `examples` examples of
// `attributes` predictive attributes and the class, and tests (the figure the
// folds run at once are counted by).
size_t FoldMemoryBytes(int32_t examples, int32_t attributes);

// How many of `folds` folds run at once on `threads` threads when each may
// take foldBytes (0: not counted): at least 1.
int32_t FoldsAtOnce(int32_t folds, int32_t threads, size_t foldBytes);

// One fold's work (folds numbered from 1): its record.
using TFoldWork = std::function<std::unique_ptr<TResultTest>(int32_t fold)>;

// Appends to `records`, in fold order, the records of folds 1..folds as
//   for (fold = 1 .. folds) { announce(fold); records.Add(work(fold)); }
// gives them, with the work on at most `threads` workers, each fold taking
// at most foldBytes (0: not counted; see above); announce runs on the
// calling thread, just before the fold's replay.
void RunFoldsConcurrently(int32_t folds, int32_t threads, const TFoldWork& work,
                          const std::function<void(int32_t fold)>& announce, TObjectList& records,
                          size_t foldBytes = 0);

}  // namespace varnel
