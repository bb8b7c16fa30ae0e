/*
 * Splits the learning examples by class on the calling thread, has one pool job accumulate each
 * class's statistics, and passes the finished groups to FinishLearning. Learning builds a list and
 * a group per class, and each job takes ownership of its pair. The jobs share the class positions,
 * which live on Learning's stack: this holds because ResumeAll returns only once the jobs have
 * ended.
 */
#include "core/methods/discriminant/UCalcLinearDAThread.h"

#include "core/data/report/UToolTraceLog.h"
#include "core/methods/trees/UCalcDescriptionNode.h"
#include "platform/System.h"
#include "platform/WorkerPool.h"

namespace varnel {

void TGroupThread::Execute() {
  // Every example is of the group's class.
  std::vector<TLDAGroup*> groups(size_t(Group->ClassIndex), nullptr);
  // Only the last entry is set: for class 3 the table is null, null, group, so the group sits at
  // index position - 1.
  groups.back() = Group.get();
  AddExamplesByClass(*Examples, *Manager->Positions, groups);
  Group->Finalize();
}

void TThreadManager::ResumeAll() {
  Pool.Run(int32_t(Threads.size()), [this](int32_t j) { Threads[size_t(j)]->Execute(); });
}

void TLinearDAThread::Learning(const TListeIndividus& examples, TAnalysisGrid* grid) {
  if (!Attributes) throw ELearningError("The learner has no attributes");
  if (ColumnsPaged()) {
    Trace("TLinearDAThread: paged columns, learning without threads");
    StartedWorkers = 0;
    TLinearDA::Learning(examples, grid);
    return;
  }
  uint32_t tick = platform::TickCount();
  const int32_t k = ClassCount();
  std::vector<std::unique_ptr<TListeIndividus>> lists;
  for (int32_t c = 1; c <= k; ++c) lists.push_back(std::make_unique<TListeIndividus>());
  const TClassCodePositions positions(*ClassAttribute);
  // Position 0 means no class, so such an example enters no list.
  for (const int32_t e : examples)
    if (const int32_t c = positions.Of(e); c > 0) lists[size_t(c - 1)]->Add(e);
  for (auto& list : lists) list->EndAdd();
  Trace("Repartition en sous listes = " + std::to_string(ElapsedMs(tick)) + " ms.");

  tick = platform::TickCount();
  TThreadManager manager(platform::RunThreadCount());
  manager.Positions = &positions;
  std::vector<std::unique_ptr<TLDAGroup>> groups = NewGroups(examples);
  for (int32_t c = 1; c <= k; ++c)
    manager.AddThread(
        std::make_unique<TGroupThread>(std::move(lists[size_t(c - 1)]), manager, std::move(groups[size_t(c - 1)])));
  manager.ResumeAll();
  StartedWorkers = manager.Pool.StartedWorkers();
  Trace("Calculs en threads = " + std::to_string(ElapsedMs(tick)) + " ms.");

  std::vector<const TLDAGroup*> finished;
  // Threads keeps class order whatever order the jobs end in, as FinishLearning expects class k at
  // index k - 1.
  for (const auto& worker : manager.Threads) finished.push_back(worker->Group.get());
  FinishLearning(finished, grid);
}

}  // namespace varnel
