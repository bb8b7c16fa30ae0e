// The linear discriminant analysis with the class statistics computed on
// worker threads, one job per class ("memory parsimonious"): the learning
// examples are split by class on the calling thread, then each class's group
// (TLDAGroup) is accumulated by a job of its own on the worker pool
// (platform/WorkerPool.h) while the calling thread waits. At most
// the process-wide worker thread count (platform::RunThreadCount) of jobs run
// at once. Everything after the statistics is TLinearDA's.
//
// A job that raises an error stops; the other jobs run on and the error is
// raised on the calling thread once every worker has ended, so that learning
// fails with it. With columns paged to disk (which workers do not read) the
// learner runs as TLinearDA.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/data/counting/UListeIndividus.h"
#include "core/methods/discriminant/UCalcLinearDA.h"
#include "platform/WorkerPool.h"

namespace varnel {

class TThreadManager;

// The job of one class: its examples and its group, both owned.
class TGroupThread {
 public:
  TGroupThread(std::unique_ptr<TListeIndividus> examples, TThreadManager& manager, std::unique_ptr<TLDAGroup> group)
      : Examples(std::move(examples)), Group(std::move(group)), Manager(&manager) {}
  // AddExample for every example, in order, then Finalize.
  void Execute();

  std::unique_ptr<TListeIndividus> Examples;
  std::unique_ptr<TLDAGroup> Group;
  TThreadManager* Manager;
};

class TThreadManager {
 public:
  // Runs at most threadCount jobs at once.
  explicit TThreadManager(int32_t threadCount) : Pool(threadCount) {}
  void AddThread(std::unique_ptr<TGroupThread> thread) { Threads.push_back(std::move(thread)); }
  // Runs every job, taken in list order, and returns once all have ended;
  // the error of the first failed job is raised here.
  void ResumeAll();

  std::vector<std::unique_ptr<TGroupThread>> Threads;
  platform::TWorkerPool Pool;
  const TClassCodePositions* Positions = nullptr;  // the class column's, read by every job
};

class TLinearDAThread : public TLinearDA {
 public:
  using TLinearDA::TLinearDA;
  std::string_view ClassName() const override { return "TLinearDAThread"; }
  void Learning(const TListeIndividus& examples, TAnalysisGrid* grid) override;
  // The workers of the last learning.
  int32_t StartedWorkers = 0;
};

}  // namespace varnel
