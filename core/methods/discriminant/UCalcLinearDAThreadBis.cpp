/*
 * Cuts the learning examples into contiguous slices, accumulates groups for all classes over each
 * slice in a job of its own, then merges the groups for the base class to finish. Learning must
 * call StartSlices before MergeGroups, since the first creates the jobs and sets First, whose
 * groups receive the totals. The jobs share only the class positions and the columns they read;
 * each writes to its own groups, so no lock is taken.
 */
#include "core/methods/discriminant/UCalcLinearDAThreadBis.h"

#include <cstdio>
#include <exception>

#include "core/data/report/UToolTraceLog.h"
#include "platform/System.h"

namespace varnel {

// --------------------------------------------------------------------- TOneThread

TOneThread::TOneThread(std::unique_ptr<TListeIndividus> examples, TThreadPool& pool)
    : Pool(&pool), Examples(std::move(examples)), ClassAttribute(pool.Learner.ClassAttribute) {
  // The origin comes from the whole example list, not from this slice, so that the groups of one
  // class have the same origin in every job and their sums can be added in MergeGroups.
  Groups = pool.Learner.NewGroups(pool.Examples);
}

void TOneThread::Execute() {
  if (!Examples) return;
  try {
    std::vector<TLDAGroup*> groups;
    for (auto& g : Groups) groups.push_back(g.get());
    AddExamplesByClass(*Examples, Pool->Positions, groups);
  } catch (const std::exception& e) {
    Trace(std::string("[TOneThread.Execute] ERR = ") + e.what());
    throw;
  }
}

// -------------------------------------------------------------------- TThreadPool

TThreadPool::TThreadPool(const TListeIndividus& examples, TLinearDAThreadBis& learner)
    : Learner(learner), Examples(examples), Positions(*learner.ClassAttribute) {}

void TThreadPool::StartSlices() {
  const int32_t n = Examples.Size();
  const int32_t threads = Learner.NbThreads;
  const int32_t size = n / threads;
  Threads.clear();
  Slices.clear();
  // With 10 examples and 16 threads the size is 0, and a single job takes them all.
  if (threads == 1 || size == 0) {
    auto all = std::make_unique<TListeIndividus>();
    all->CopyFrom(Examples);
    Slices.emplace_back(1, n);
    Threads.push_back(std::make_unique<TOneThread>(std::move(all), *this));
  } else {
    int32_t end = 0;
    for (int32_t i = 1; i <= threads; ++i) {
      const int32_t first = end + 1;
      // The last slice absorbs the remainder: 10 examples on 3 threads give size 3 and slices 1-3,
      // 4-6 and 7-10.
      end = i == threads || end + size > n ? n : end + size;
      Slices.emplace_back(first, end);
      char line[96];
      std::snprintf(line, sizeof line, "Thread [%d], from (%d) to (%d)", i, first, end);
      Trace(line);
      Threads.push_back(std::make_unique<TOneThread>(TListeIndividus::CopyRange(Examples, first, end), *this));
    }
  }
  First = Threads.front().get();
  // The pool is as wide as the job list, so no slice waits for another to end.
  platform::TWorkerPool workers(int32_t(Threads.size()));
  workers.Run(int32_t(Threads.size()), [this](int32_t j) { Threads[size_t(j)]->Execute(); });
}

void TThreadPool::MergeGroups() {
  for (const auto& worker : Threads) {
    // Adding First to itself would count its slice twice.
    if (worker.get() == First) continue;
    for (size_t k = 0; k < First->Groups.size(); ++k) First->Groups[k]->Add(*worker->Groups[k]);
  }
  // Finalize waits until every slice has been added, because the merge works on the raw sums.
  for (auto& group : First->Groups) group->Finalize();
}

// ------------------------------------------------------------- TLinearDAThreadBis

TLinearDAThreadBis::TLinearDAThreadBis(const TLearningArgs& args) : TLinearDA(args) {
  if (args.Store) NbThreads = TSettingsReader(*args.Store, args.Section).Integer(DANbThreads);
  if (NbThreads < 1) NbThreads = 1;
}

void TLinearDAThreadBis::ComputePriors(const TVecteur& counts) {
  TLinearDA::ComputePriors(counts);
  // The base call above comes first because the trace below reads the Priors it computes; entry 0
  // of the counts is traced as the total.
  if (PriorsMode != PriorsClassDistribution || counts.K < 1) return;
  char line[128];
  std::snprintf(line, sizeof line, "Effectif total = %.0f, 1er groupe = %.0f", double(counts.GetValue(0)),
                double(counts.GetValue(1)));
  Trace(line);
  std::snprintf(line, sizeof line, "Proportion 1er groupe = %.6f", double(Priors.GetValue(1)));
  Trace(line);
}

void TLinearDAThreadBis::Learning(const TListeIndividus& examples, TAnalysisGrid* grid) {
  if (!Attributes) throw ELearningError("The learner has no attributes");
  Slices.clear();
  if (ColumnsPaged()) {
    Trace("TLinearDAThreadBis: paged columns, learning without threads");
    TLinearDA::Learning(examples, grid);
    return;
  }
  const uint32_t tick = platform::TickCount();
  TThreadPool pool(examples, *this);
  pool.StartSlices();
  pool.MergeGroups();
  // Copied because the pool, with its own list, ends with this call.
  Slices = pool.Slices;
  Trace("Calculs en threads = " + std::to_string(ElapsedMs(tick)) + " ms.");
  std::vector<const TLDAGroup*> groups;
  for (const auto& g : pool.First->Groups) groups.push_back(g.get());
  FinishLearning(groups, grid);
}

}  // namespace varnel
