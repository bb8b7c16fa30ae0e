// The worker threads of the computations: the processor count, a pool of
// workers running numbered jobs, and a range cut into chunks for them.
//
// TWorkerPool runs numbered jobs on a fixed set of std::threads that take job
// numbers from an atomic counter while the calling thread waits for the jobs
// to end (a worker that comes by once they all have stays out of the run);
// an exception that escapes a job is kept and raised on the calling thread
// once every job has ended. The workers are started by the first run that
// needs them (the first worker starting the others, so that the caller goes
// on at once) and wait between runs, so that a pool that runs many small
// batches (one per tree node) starts its threads once, and the scratch each
// worker keeps between calls (the sorts' and counts' buffers) stays warm; they
// end with the pool, or when it retires (Retire), which does not wait for
// them. The pool raises standard exceptions only and traces nothing: its
// callers say what a failure means to them. The learners' split search and
// growth, the threaded discriminant analyses, the neighbour search, the
// cross-validation's folds and the regression's cross products run on it,
// the first three on RunThreadCount threads.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace varnel::platform {

// A worker the system could not start (the system's reason as the text).
class EWorkerStart : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A moment's pause in a loop that waits for another thread.
inline void Pause() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#else
  std::this_thread::yield();
#endif
}

// The number of processors, read once when the module starts
// (std::thread::hardware_concurrency); 1 when the system does not tell.
int32_t ProcessorCount();

// The thread count a run is given: one process-wide setting, at start-up the
// number of processors less one (at least 1). The trees' split search and
// growth, the threaded discriminant analyses and the neighbour search run on
// at most that many threads. Every tree learner but the multithreaded ChAID
// puts it back to 1 as it is built; that learner's dialog and the batch
// driver's --threads set it. Any thread may read it.
int32_t RunThreadCount();
// A count below 1 counts as 1.
void SetRunThreadCount(int32_t count);

// A fixed set of at most ThreadCount workers running jobs 0..n-1. One thread
// at a time runs it; a job must not run the same pool.
class TWorkerPool {
 public:
  // At most threadCount threads at once (at least 1) on the jobs of a run:
  // that many workers while the calling thread waits, or, when the caller
  // works, the calling thread beside threadCount - 1 workers (so that a
  // caller whose serial work comes between short runs does not share a
  // processor with a spinning worker).
  explicit TWorkerPool(int32_t threadCount, bool callerWorks = false)
      : FThreadCount(threadCount > 1 ? threadCount : 1), FCallerWorks(callerWorks) {}
  // Ends the workers once they are waiting for a run.
  ~TWorkerPool();
  TWorkerPool(const TWorkerPool&) = delete;
  TWorkerPool& operator=(const TWorkerPool&) = delete;

  // Sets min(thread count, jobCount) threads (starting the workers not
  // started yet) calling job(j) for the job numbers they take, and returns
  // once every job has ended. When jobs raised exceptions the other jobs still
  // run, and the one of the lowest job number is raised here after them. A
  // worker that cannot be started leaves its jobs to the started ones; the
  // failure is raised as EWorkerStart after the run.
  void Run(int32_t jobCount, const std::function<void(int32_t)>& job);

  // Starts the workers not started yet, without waiting for them to be
  // ready: a caller about to run jobs lets them start while it prepares the
  // run. False when one cannot be started (the run that needs it raises the
  // failure).
  bool Start();

  int32_t ThreadCount() const { return FThreadCount; }
  // The number of workers the last Run set to its jobs (the calling thread
  // not counted).
  int32_t StartedWorkers() const { return FStarted; }

  // Tells the workers to end, without waiting for them; the pool's end
  // joins them, by then most likely ended. The runs that follow run on the
  // calling thread.
  void Retire();
  // Keeps something the calling thread is done with until the pool retires:
  // one of its workers then frees it as it ends, so that the caller does not
  // wait for it. Freed by Retire when no worker was started, or by the pool's
  // end when it is kept after the workers have ended.
  template <class T>
  void FreeWhenRetired(T value) {
    auto kept = std::make_unique<TKeptOf<T>>(std::move(value));
    const std::lock_guard<std::mutex> lock(FLock);
    FKept.push_back(std::move(kept));
  }

 private:
  struct TKept {
    virtual ~TKept() = default;
  };
  template <class T>
  struct TKeptOf : TKept {
    explicit TKeptOf(T value) : Value(std::move(value)) {}
    T Value;
  };

  // Worker `index`: waits for each run, takes part in the ones that want it.
  void Work(int32_t index, uint64_t seen);
  // Takes job numbers until none is left.
  void TakeJobs();
  // Starts workers up to `count`; false, with the failure, when one cannot
  // be started.
  bool StartWorkers(int32_t count, std::string& failure);

  // The workers a run of that many jobs wants.
  int32_t WorkersWanted(int32_t jobCount) const;

  int32_t FThreadCount = 1;
  bool FCallerWorks = false;
  int32_t FStarted = 0;
  std::vector<std::thread> FWorkers;
  // While the first worker starts the others, and what it could not start
  // (written by it before FLaunching falls).
  std::atomic<bool> FLaunching{false};
  std::string FLaunchFailure;
  // Under FLock: the run being served, the workers it wants, the ones still
  // at work, and the end of the pool. The run and the workers at work are
  // also read without it, by a worker waiting for the next run and by the
  // caller waiting for the end of its run: each spins a few dozen
  // microseconds before it sleeps, since runs follow one another closely (one
  // or more per tree node) and a wake-up costs far more.
  std::mutex FLock;
  std::condition_variable FWake, FDone;
  std::atomic<uint64_t> FGeneration{0};
  int32_t FWanted = 0;
  // Whether the run takes workers still, and how many are at its jobs.
  bool FOpen = false;
  std::atomic<int32_t> FBusy{0};
  bool FStop = false;
  // Under FLock: what the pool frees once it retires.
  std::vector<std::unique_ptr<TKept>> FKept;
  // The run's jobs, set before its workers are woken.
  const std::function<void(int32_t)>* FJob = nullptr;
  int32_t FJobCount = 0;
  std::atomic<int32_t> FNextJob{0};
  std::mutex FErrorLock;
  int32_t FErrorJob = -1;
  std::exception_ptr FError;
};

// A range of entries [0, size) cut into consecutive chunks: one chunk on the
// calling thread without a pool or for fewer than 2 x 8192 entries,
// otherwise chunks of at least 8192 entries, at most 4 per worker. A loop
// over the entries that keeps per-chunk results and joins them in chunk order
// gives the same result whatever the chunks.
class TChunks {
 public:
  TChunks(int32_t size, const TWorkerPool* pool);
  int32_t Count() const { return FCount; }
  // The first entry of chunk c; First(Count()) is the size.
  int32_t First(int32_t c) const { return int32_t(int64_t(FSize) * c / FCount); }
  // job(chunk, first, last) for every chunk, on the pool when there are
  // several.
  void Run(TWorkerPool* pool, const std::function<void(int32_t, int32_t, int32_t)>& job) const;

 private:
  int32_t FSize = 0;
  int32_t FCount = 1;
};

}  // namespace varnel::platform
