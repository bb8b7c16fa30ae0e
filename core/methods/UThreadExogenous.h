// The threaded split search of a tree node and the processor count.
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
#include <thread>
#include <vector>

namespace varnel {

class TAttributeChildNode;
class TDataVar;
class TNode;

// The number of processors, read once when the module starts
// (std::thread::hardware_concurrency); 1 when the system does not tell.
int32_t ProcessorCount();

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
  int32_t StartedWorkers() const { return FStarted; }

 private:
  // A worker: takes job numbers until none is left.
  void Work();
  // Fills the job's candidate and stores its goodness; an error is kept in the
  // job and leaves the candidate rejected.
  static void Execute(TExogenous& job);

  std::vector<TExogenous> FJobs;
  std::atomic<int32_t> FNextJob{0};
  int32_t FThreadCount = 1;
  int32_t FStarted = 0;
};

}  // namespace varnel
