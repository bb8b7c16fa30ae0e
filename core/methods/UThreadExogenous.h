// The worker pool of the learners, the threaded split search of a tree node
// and the processor count.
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
// them. The split search below, the growth of a tree
// (UCalcDescriptionNode.h) and the threaded discriminant analyses
// (discriminant/) run on it.
//
// When a node is explored with in-memory columns and a split-search thread
// count above 1 (SplitSearchThreadCount, UCalcDescriptionNode.h), its
// candidates, one per input attribute, are built in parallel: one job per
// attribute (TExogenous), run by at most that many workers, while the calling
// thread waits for all of them. Each job builds and evaluates only its own
// candidate and writes only its own result slot; the node's examples, class
// counts, parameters and attributes are only read. The candidates are made
// and added to the node in attribute order before any worker starts, so the
// node chooses its split from them exactly as the sequential search does; the
// workers take the continuous attributes (sorted, hence the longest jobs)
// first.
//
// A job whose candidate fails keeps its error: the candidate is marked
// rejected, the other jobs run on, and once every job has ended the node
// raises the first error in attribute order, as the sequential search would.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/data/model/UCategoryCode.h"
#include "core/methods/UTaskBoard.h"

namespace varnel {

class TAttributeChildNode;
class TDataVar;
class TListeIndividus;
class TNode;
class TProposition;

// The number of processors, read once when the module starts
// (std::thread::hardware_concurrency); 1 when the system does not tell.
int32_t ProcessorCount();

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
  // once every job has ended. When jobs raised exceptions the other jobs still run, and
  // the one of the lowest job number is raised here after them. A worker
  // that cannot be started leaves its jobs to the started ones; the failure
  // is traced under `where` and raised as EVarnelError after the run.
  void Run(int32_t jobCount, const std::function<void(int32_t)>& job, const char* where = "TWorkerPool.Run");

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
  void Run(TWorkerPool* pool, const std::function<void(int32_t, int32_t, int32_t)>& job, const char* where) const;

 private:
  int32_t FSize = 0;
  int32_t FCount = 1;
};

// The threshold t of a split in two on a cut, its first condition "value <
// t" and its second "value >= t"; false for any other pair of conditions.
bool CutThreshold(const TProposition& below, const TProposition& above, float& threshold);
// The child of such a split that a value goes to: 0 below the threshold, 1
// at or above it, 2 (neither condition holds) for an unknown value.
inline int32_t CutChild(float value, float threshold) {
  return IsUnknownValue(value) ? 2 : value < threshold ? 0 : value >= threshold ? 1 : 2;
}

// The examples of a node split on a candidate, child by child: child i gets,
// in the node's order, the examples whose first covering premise is child
// i's; the examples that no premise covers go, after them, to the fallback
// child, the one that received the most (the first among equals). Counted
// and filled in chunks on the pool when one is given (its columns in
// memory); the same lists either way.
struct TExamplePartition {
  std::vector<TListeIndividus> Children;
  int32_t Fallback = 0;
  int32_t Uncovered = 0;
};
TExamplePartition PartitionExamples(const TListeIndividus& examples, const TAttributeChildNode& candidate,
                                    TWorkerPool* pool);

// The routing of a split whose premises are each one condition on one column
// in memory, worked out on the column itself: a cut in two on its values,
// or, for a discrete one, each category position's child (the conditions
// evaluated once per position; a value of no category is evaluated).
struct TColumnRoute {
  const float* Values = nullptr;
  // The children's conditions, in order.
  std::vector<const TProposition*> Conditions;
  // A cut in two: its threshold.
  bool Cut = false;
  float Threshold = 0;
  // A discrete column: its examples' category positions ([example], 0 for
  // no category) and each position's child (-1 for position 0).
  const uint8_t* Positions = nullptr;
  std::vector<int32_t> ByPosition;

  // The child whose condition first covers the example's value, the number
  // of children when none does.
  int32_t operator()(int32_t example) const {
    return ChildOf(Values[example], Positions ? int32_t(Positions[example]) : -1);
  }
  // The same for a value whose category position is known (-1: not known).
  int32_t ChildOf(float value, int32_t position) const {
    if (Cut) return CutChild(value, Threshold);
    if (position >= 0)
      if (const int32_t child = ByPosition[size_t(position)]; child >= 0) return child;
    return FirstCovering(value);
  }
  int32_t FirstCovering(float value) const;
  // Completes the route of Conditions, all on the column: its values, whether
  // it is a cut, and for a discrete column each category position's child
  // (Positions is the caller's to set).
  void On(const TDataVar& column);
};
// The same as the candidate's partition, each example's child given by the
// candidate's route.
TExamplePartition PartitionExamples(const TListeIndividus& examples, const TColumnRoute& route, TWorkerPool* pool);

// For each target leaf, the examples of the root (in the root's order) whose
// walk down from the root (TNode::RouteExample at each step) reaches it along
// first-parent links only: what TNode::RebuildExamples finds, for all the
// targets in one walk, in chunks on the pool when one is given.
std::vector<TListeIndividus> ExamplesReaching(const TNode& root, const std::vector<const TNode*>& targets,
                                              TWorkerPool* pool);

// One job: the candidate split of a node on one attribute.
struct TExogenous {
  TNode* Node = nullptr;
  TDataVar* Attribute = nullptr;
  int32_t AttributeIndex = 0;                  // 0-based, in the node's attribute list
  TAttributeChildNode* Candidate = nullptr;    // built when the job is queued; owned by the node
  float* ResultSlot = nullptr;                 // the candidate's place in the node's goodness column
  std::exception_ptr Error;                    // what the job raised, if anything
};

// The manager of one node's search.
class TThreadManageExogenous {
 public:
  // Runs at most threadCount jobs at once (at least 1), on a pool of its own.
  explicit TThreadManageExogenous(int32_t threadCount);
  // Runs the jobs on the given pool, which outlives the manager.
  explicit TThreadManageExogenous(TWorkerPool& pool);
  // Runs the jobs as tasks of a group of the board (UTaskBoard.h): on the
  // threads that lend themselves to it, and on the calling thread.
  explicit TThreadManageExogenous(TTaskBoard& board);
  ~TThreadManageExogenous();
  TThreadManageExogenous(const TThreadManageExogenous&) = delete;
  TThreadManageExogenous& operator=(const TThreadManageExogenous&) = delete;

  // Queues the job of the attribute at `index`: builds the candidate of the
  // node's candidate class, adds it to the node's candidates (so they stay in
  // attribute order whatever the order of execution) and sets its result slot.
  void AddJob(TNode& node, int32_t index, TDataVar& attribute);
  // Sets min(thread count, jobs) workers to the jobs, the continuous
  // attributes first, and returns once every job is done.
  void Run();
  // Sets the workers to the jobs (of one node or several) by attribute: for
  // each attribute, the continuous ones first, first(its index), and once
  // that has returned every job on it, in the order they were queued. Every
  // first() is taken before any job, each job on its own, so that the jobs
  // of one attribute spread over the threads. Returns once everything is
  // done; an exception that escapes first() leaves its attribute's jobs
  // unrun and is raised then, as Run raises one.
  void RunByAttribute(const std::function<void(int32_t)>& first);

  const std::vector<TExogenous>& Jobs() const { return FJobs; }
  // The first job, in attribute order, that raised an error; nullptr if none.
  const TExogenous* FirstFailure() const;
  // The number of workers the last Run started (on a pool).
  int32_t StartedWorkers() const { return FPool ? FPool->StartedWorkers() : 0; }

 private:
  // Fills the job's candidate and stores its goodness; an error is kept in the
  // job and leaves the candidate rejected.
  static void Execute(TExogenous& job);

  std::vector<TExogenous> FJobs;
  std::unique_ptr<TWorkerPool> FOwnPool;
  TWorkerPool* FPool = nullptr;
  TTaskBoard* FBoard = nullptr;
};

}  // namespace varnel
