// The threaded split search of a tree node, on the platform's worker pool
// (platform/WorkerPool.h), and the partition of a split node's examples and
// the rebuilding of the leaves' examples in chunks on it.
//
// When a node is explored with in-memory columns and a split-search thread
// count above 1 (platform::RunThreadCount, platform/WorkerPool.h), its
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

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

#include "core/data/model/UCategoryCode.h"
#include "platform/TaskBoard.h"
#include "platform/WorkerPool.h"

namespace varnel {

class TAttributeChildNode;
class TDataVar;
class TListeIndividus;
class TNode;
class TProposition;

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
                                    platform::TWorkerPool* pool);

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
TExamplePartition PartitionExamples(const TListeIndividus& examples, const TColumnRoute& route, platform::TWorkerPool* pool);

// For each target leaf, the examples of the root (in the root's order) whose
// walk down from the root (TNode::RouteExample at each step) reaches it along
// first-parent links only: what TNode::RebuildExamples finds, for all the
// targets in one walk, in chunks on the pool when one is given.
std::vector<TListeIndividus> ExamplesReaching(const TNode& root, const std::vector<const TNode*>& targets,
                                              platform::TWorkerPool* pool);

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
  explicit TThreadManageExogenous(platform::TWorkerPool& pool);
  // Runs the jobs as tasks of a group of the board (platform/TaskBoard.h): on the
  // threads that lend themselves to it, and on the calling thread.
  explicit TThreadManageExogenous(platform::TTaskBoard& board);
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
  std::unique_ptr<platform::TWorkerPool> FOwnPool;
  platform::TWorkerPool* FPool = nullptr;
  platform::TTaskBoard* FBoard = nullptr;
};

}  // namespace varnel
