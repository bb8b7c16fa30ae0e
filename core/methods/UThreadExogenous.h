// The worker pool of the learners, the threaded split search of a tree node
// and the processor count.
//
// TWorkerPool runs numbered jobs on a fixed set of std::threads that take job
// numbers from an atomic counter while the calling thread waits for all of
// them; an exception that escapes a job is kept and raised on the calling
// thread once every worker has ended. The split search below and the threaded
// discriminant analyses (discriminant/) run on it.
//
// When a node is explored with in-memory columns and a split-search thread
// count above 1 (SplitSearchThreadCount, UCalcDescriptionNode.h), its
// candidates, one per input attribute, are built in parallel: one job per
// attribute (TExogenous), run by a fixed set of at most that many workers
// (std::thread) that take job numbers from an atomic counter, while the
// calling thread waits for all of them. Each job builds and evaluates only its
// own candidate and writes only its own result slot; the node's examples,
// class counts, parameters and attributes are only read. The candidates are
// made and added to the node in attribute order before any worker starts, so
// the node chooses its split from them exactly as the sequential search does.
//
// A job whose candidate fails keeps its error: the candidate is marked
// rejected, the other jobs run on, and once every worker has ended the node
// raises the first error in attribute order, as the sequential search would.
#pragma once

#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace varnel {

class TAttributeChildNode;
class TDataVar;
class TNode;

// The number of processors, read once when the module starts
// (std::thread::hardware_concurrency); 1 when the system does not tell.
int32_t ProcessorCount();

// A fixed set of at most ThreadCount workers running jobs 0..n-1.
class TWorkerPool {
 public:
  // At most threadCount workers at once (at least 1).
  explicit TWorkerPool(int32_t threadCount) : FThreadCount(threadCount > 1 ? threadCount : 1) {}
  TWorkerPool(const TWorkerPool&) = delete;
  TWorkerPool& operator=(const TWorkerPool&) = delete;

  // Starts min(thread count, jobCount) workers, each calling job(j) for the
  // job numbers it takes, and returns once every worker has ended. When jobs
  // raised exceptions the other jobs still run, and the one of the lowest job
  // number is raised here after the join. A worker that cannot be started
  // leaves its jobs to the started ones; the failure is traced under
  // `where` and raised as EVarnelError after the join.
  void Run(int32_t jobCount, const std::function<void(int32_t)>& job, const char* where = "TWorkerPool.Run");

  int32_t ThreadCount() const { return FThreadCount; }
  // The number of workers the last Run started.
  int32_t StartedWorkers() const { return FStarted; }

 private:
  int32_t FThreadCount = 1;
  int32_t FStarted = 0;
  std::atomic<int32_t> FNextJob{0};
  std::mutex FErrorLock;
  int32_t FErrorJob = -1;
  std::exception_ptr FError;
};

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
  // Runs at most threadCount jobs at once (at least 1).
  explicit TThreadManageExogenous(int32_t threadCount);
  ~TThreadManageExogenous();
  TThreadManageExogenous(const TThreadManageExogenous&) = delete;
  TThreadManageExogenous& operator=(const TThreadManageExogenous&) = delete;

  // Queues the job of the attribute at `index`: builds the candidate of the
  // node's candidate class, adds it to the node's candidates (so they stay in
  // attribute order whatever the order of execution) and sets its result slot.
  void AddJob(TNode& node, int32_t index, TDataVar& attribute);
  // Starts min(thread count, jobs) workers and returns once every one of them
  // has ended, every job done.
  void Run();

  const std::vector<TExogenous>& Jobs() const { return FJobs; }
  // The first job, in attribute order, that raised an error; nullptr if none.
  const TExogenous* FirstFailure() const;
  // The number of workers the last Run started.
  int32_t StartedWorkers() const { return FPool.StartedWorkers(); }

 private:
  // Fills the job's candidate and stores its goodness; an error is kept in the
  // job and leaves the candidate rejected.
  static void Execute(TExogenous& job);

  std::vector<TExogenous> FJobs;
  TWorkerPool FPool;
};

}  // namespace varnel
