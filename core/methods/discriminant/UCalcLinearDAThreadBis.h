// The linear discriminant analysis with the class statistics computed on
// worker threads, one job per slice of the examples ("load balanced"): the
// learning examples are cut into NbThreads contiguous slices, each job
// accumulates every class over its slice into groups of its own, all jobs
// run at once on the worker pool (platform/WorkerPool.h), and the
// groups are merged into those of the first job. Everything after the
// statistics is TLinearDA's.
//
// A job that raises an error traces it and stops; the error is raised on the
// calling thread once every worker has ended, so that learning fails with it.
// With columns paged to disk (which workers do not read) the learner runs as
// TLinearDA.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "core/data/counting/UListeIndividus.h"
#include "core/methods/discriminant/UCalcLinearDA.h"
#include "platform/WorkerPool.h"

namespace varnel {

class TLinearDAThreadBis;
class TThreadPool;

// The job of one slice: its examples and K groups, all owned.
class TOneThread {
 public:
  TOneThread(std::unique_ptr<TListeIndividus> examples, TThreadPool& pool);
  // AddExample on the group of each example's class, in order. An error is
  // traced as "[TOneThread.Execute] ERR = <message>" and raised again.
  void Execute();

  TThreadPool* Pool;
  std::vector<std::unique_ptr<TLDAGroup>> Groups;  // class positions 1..K
  std::unique_ptr<TListeIndividus> Examples;       // null for an empty slice
  const TDataVar* ClassAttribute;
};

class TThreadPool {
 public:
  TThreadPool(const TListeIndividus& examples, TLinearDAThreadBis& learner);
  // Cuts the examples into the learner's NbThreads slices (one slice when
  // NbThreads is 1 or there are fewer examples than threads; the last slice
  // takes the rest), traces each as "Thread [i], from (first) to (last)",
  // runs one job per slice, all at once, and returns once all have ended.
  void StartSlices();
  // The groups of every other job added to those of the first, which are
  // then finalised.
  void MergeGroups();

  TLinearDAThreadBis& Learner;
  const TListeIndividus& Examples;
  TClassCodePositions Positions;
  std::vector<std::unique_ptr<TOneThread>> Threads;
  TOneThread* First = nullptr;
  std::vector<std::pair<int32_t, int32_t>> Slices;  // first and last position of each slice
};

class TLinearDAThreadBis : public TLinearDA {
 public:
  // Reads "NbThreads" (default 1; at least 1).
  explicit TLinearDAThreadBis(const TLearningArgs& args);
  std::string_view ClassName() const override { return "TLinearDAThreadBis"; }
  void Learning(const TListeIndividus& examples, TAnalysisGrid* grid) override;

  int32_t NbThreads = 1;
  // The slices of the last learning (none when it ran without threads).
  std::vector<std::pair<int32_t, int32_t>> Slices;

 protected:
  // TLinearDA's, with the class distribution's traces.
  void ComputePriors(const TVecteur& counts) override;
};

}  // namespace varnel
