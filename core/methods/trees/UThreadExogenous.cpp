#include "core/methods/trees/UThreadExogenous.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <string>
#include <utility>

#include "core/data/counting/UListeIndividus.h"
#include "core/data/model/UCategoryPosition.h"
#include "core/data/model/UListeVariable.h"
#include "core/data/report/UToolTraceLog.h"
#include "core/methods/trees/UCalcDescriptionNode.h"

namespace varnel {

// -------------------------------------------------------- TThreadManageExogenous

TThreadManageExogenous::TThreadManageExogenous(int32_t threadCount)
    : FOwnPool(std::make_unique<platform::TWorkerPool>(threadCount)), FPool(FOwnPool.get()) {}

TThreadManageExogenous::TThreadManageExogenous(platform::TWorkerPool& pool) : FPool(&pool) {}

TThreadManageExogenous::TThreadManageExogenous(platform::TTaskBoard& board) : FBoard(&board) {}

TThreadManageExogenous::~TThreadManageExogenous() = default;

void TThreadManageExogenous::AddJob(TNode& node, int32_t index, TDataVar& attribute) {
  TExogenous job;
  job.Node = &node;
  job.Attribute = &attribute;
  job.AttributeIndex = index;
  TCandidateAttribute& candidates = node.Candidates;
  job.Candidate = candidates.AddNew(node.CandidateClass(attribute, node));
  // Add stored the goodness at position AddedCount; the job overwrites it.
  if (candidates.GoodnessColumn && candidates.AddedCount <= candidates.GoodnessColumn->Count())
    job.ResultSlot = candidates.GoodnessColumn->Values() + candidates.AddedCount;
  FJobs.push_back(job);
}

void TThreadManageExogenous::Execute(TExogenous& job) {
  TNode& node = *job.Node;
  TAttributeChildNode& candidate = *job.Candidate;
  try {
    if (job.Attribute->IsDiscrete())
      node.CreateChildDiscrete(*job.Attribute, candidate);
    else
      node.CreateChildContinuous(*job.Attribute, candidate, node.CutCriterion);
  } catch (const std::exception& e) {
    Trace("[ERROR during computation for \"" + job.Attribute->Name + "\"] TThreadExogenous.execute - Calculs = " +
          e.what());
    job.Error = std::current_exception();
  } catch (...) {
    job.Error = std::current_exception();
  }
  // A candidate whose building failed is never a split.
  if (job.Error) candidate.Accepted = 0;
  if (job.ResultSlot) *job.ResultSlot = float(candidate.Goodness);
}

void TThreadManageExogenous::Run() {
  // The continuous attributes are sorted: their jobs go first, so that no
  // long job starts when the others are nearly done.
  std::vector<size_t> order;
  order.reserve(FJobs.size());
  for (int pass = 0; pass < 2; ++pass)
    for (size_t j = 0; j < FJobs.size(); ++j)
      if (FJobs[j].Attribute->IsDiscrete() == (pass == 1)) order.push_back(j);
  if (FBoard) {
    platform::TTaskBoard::TGroup group(*FBoard);
    for (const size_t j : order) group.Post([this, j] { Execute(FJobs[j]); });
    group.Wait();
    return;
  }
  FPool->Run(int32_t(order.size()), [this, &order](int32_t j) { Execute(FJobs[order[size_t(j)]]); });
}

void TThreadManageExogenous::RunByAttribute(const std::function<void(int32_t)>& first) {
  // Each attribute's jobs, the attributes in their order of first appearance,
  // the continuous ones before the discrete ones.
  std::vector<std::vector<size_t>> units;
  std::vector<int32_t> indices;
  for (int pass = 0; pass < 2; ++pass)
    for (size_t j = 0; j < FJobs.size(); ++j) {
      if (FJobs[j].Attribute->IsDiscrete() != (pass == 1)) continue;
      const auto at = std::find(indices.begin(), indices.end(), FJobs[j].AttributeIndex);
      if (at != indices.end()) {
        units[size_t(at - indices.begin())].push_back(j);
        continue;
      }
      indices.push_back(FJobs[j].AttributeIndex);
      units.push_back({j});
    }
  // Each attribute's first() (0 running, 1 done, 2 failed), then the jobs:
  // a job taken while its attribute's first() still runs waits for it, which
  // another thread has taken and runs.
  const auto steps = int32_t(units.size());
  std::vector<std::pair<size_t, int32_t>> jobs;  // (job, unit)
  for (int32_t u = 0; u < steps; ++u)
    for (const size_t j : units[size_t(u)]) jobs.emplace_back(j, u);
  const std::unique_ptr<std::atomic<int8_t>[]> state(new std::atomic<int8_t>[size_t(steps)]);
  for (int32_t u = 0; u < steps; ++u) state[size_t(u)].store(0, std::memory_order_relaxed);
  FPool->Run(steps + int32_t(jobs.size()), [&](int32_t k) {
    if (k < steps) {
      try {
        first(indices[size_t(k)]);
      } catch (...) {
        state[size_t(k)].store(2, std::memory_order_release);
        throw;
      }
      state[size_t(k)].store(1, std::memory_order_release);
      return;
    }
    const auto [j, u] = jobs[size_t(k - steps)];
    int8_t done = 0;
    while ((done = state[size_t(u)].load(std::memory_order_acquire)) == 0) platform::Pause();
    if (done == 1) Execute(FJobs[j]);
  });
}

const TExogenous* TThreadManageExogenous::FirstFailure() const {
  for (const TExogenous& job : FJobs)
    if (job.Error) return &job;
  return nullptr;
}

// ---------------------------------------------------------- examples of the nodes

namespace {

// The partition of the examples into n children, each example's child (0 to
// n - 1, or n when it has none) given by childOf.
template <class ChildOf>
TExamplePartition PartitionBy(const TListeIndividus& examples, int32_t n, const ChildOf& childOf, platform::TWorkerPool* pool) {
  const int32_t size = examples.Size();
  const auto width = size_t(n) + 1;
  const platform::TChunks chunks(size, pool);
  const int32_t* entries = examples.begin();
  // The entries each chunk sends to each child (n: uncovered), and each
  // entry's child in a byte when the children are few; otherwise the
  // premises are evaluated again when the entries are placed.
  std::vector<int32_t> counts(size_t(chunks.Count()) * width, 0);
  // The calling thread keeps its bytes from split to split; the workers
  // touch them first. Whole huge pages from a large block on: a tail of
  // small pages would fault page by page.
  thread_local TLargeArray<uint8_t> kept;
  if (n < 255 && kept.size() < size_t(size)) {
    constexpr size_t kHugePage = size_t(2) << 20;
    size_t room = size_t(size);
    if (room >= platform::kLargeBlockBytes) room = (room + kHugePage - 1) / kHugePage * kHugePage;
    kept = {};
    kept.resize(room);
  }
  uint8_t* childAt = n < 255 ? kept.data() : nullptr;
  chunks.Run(pool, [&](int32_t c, int32_t first, int32_t last) {
    std::vector<int32_t> count(width, 0);
    for (int32_t i = first; i < last; ++i) {
      const int32_t child = childOf(entries[i]);
      if (childAt) childAt[i] = uint8_t(child);
      ++count[size_t(child)];
    }
    std::copy(count.begin(), count.end(), counts.begin() + ptrdiff_t(size_t(c) * width));
  });

  TExamplePartition partition;
  if (n == 0) return partition;
  std::vector<int32_t> total(width, 0);
  for (int32_t c = 0; c < chunks.Count(); ++c)
    for (size_t i = 0; i < width; ++i) total[i] += counts[size_t(c) * width + i];
  for (int32_t i = 1; i < n; ++i)
    if (total[size_t(i)] > total[size_t(partition.Fallback)]) partition.Fallback = i;
  partition.Uncovered = total[size_t(n)];
  // counts become each chunk's first place (0-based) in its children's lists;
  // the uncovered entries follow the fallback child's own.
  for (size_t i = 0; i < width; ++i) {
    int32_t place = i == size_t(n) ? total[size_t(partition.Fallback)] : 0;
    for (int32_t c = 0; c < chunks.Count(); ++c) {
      int32_t& count = counts[size_t(c) * width + i];
      place += std::exchange(count, place);
    }
  }
  // Every entry of the children's lists is put once, by the workers, which
  // touch their pages first.
  partition.Children.resize(size_t(n));
  for (int32_t i = 0; i < n; ++i)
    partition.Children[size_t(i)] =
        TListeIndividus::ToFill(total[size_t(i)] + (i == partition.Fallback ? partition.Uncovered : 0));
  chunks.Run(pool, [&](int32_t c, int32_t first, int32_t last) {
    // The chunk's own copy of its places: the chunks' counts share cache
    // lines.
    const auto from = counts.begin() + ptrdiff_t(size_t(c) * width);
    std::vector<int32_t> place(from, from + ptrdiff_t(width));
    std::vector<int32_t*> list(width);
    for (size_t i = 0; i < width; ++i)
      list[i] = partition.Children[i < size_t(n) ? i : size_t(partition.Fallback)].Data();
    for (int32_t i = first; i < last; ++i) {
      const auto child = size_t(childAt ? childAt[i] : childOf(entries[i]));
      list[child][place[child]++] = entries[i];
    }
  });
  return partition;
}

}  // namespace

TExamplePartition PartitionExamples(const TListeIndividus& examples, const TAttributeChildNode& candidate,
                                    platform::TWorkerPool* pool) {
  const int32_t n = candidate.Count();
  // The child whose premise first covers the example, n when none does.
  return PartitionBy(examples, n, [&candidate, n](int32_t example) {
    int32_t child = 0;
    while (child < n && !candidate.GetChild(child)->Premise->CoversOnOwnColumns(example)) ++child;
    return child;
  }, pool);
}

int32_t TColumnRoute::FirstCovering(float value) const {
  int32_t child = 0;
  while (child < int32_t(Conditions.size()) && !Conditions[size_t(child)]->Evaluate(value)) ++child;
  return child;
}

void TColumnRoute::On(const TDataVar& column) {
  Values = column.Values();
  Cut = Conditions.size() == 2 && CutThreshold(*Conditions[0], *Conditions[1], Threshold);
  ByPosition.clear();
  if (!column.IsDiscrete()) return;
  // A category's child worked out once per position; -1 for position 0 (a
  // value of no category), whose value is evaluated.
  const TListeModalite& categories = *column.Categories;
  ByPosition.assign(size_t(categories.Count()) + 1, -1);
  for (int32_t p = 1; p <= categories.Count(); ++p)
    ByPosition[size_t(p)] = FirstCovering(float(categories.GetModalite(p - 1)->Code));
}

TExamplePartition PartitionExamples(const TListeIndividus& examples, const TColumnRoute& route, platform::TWorkerPool* pool) {
  return PartitionBy(examples, int32_t(route.Conditions.size()), route, pool);
}

bool CutThreshold(const TProposition& below, const TProposition& above, float& threshold) {
  const auto* lower = dynamic_cast<const TContinuousProposition*>(&below);
  const auto* upper = dynamic_cast<const TContinuousProposition*>(&above);
  if (!lower || !upper || lower->Operator != TProposition::opLess ||
      upper->Operator != TProposition::opGreaterOrEqual || lower->Threshold != upper->Threshold)
    return false;
  threshold = lower->Threshold;
  return true;
}

namespace {

// The tree below a root as the walks of many examples take it: one step per
// node reached along first-parent links, each inner node's routing
// (TNode::RouteExample) worked out once. A split whose premises are each one
// condition on one column in memory is evaluated on the column's values, a
// discrete one through its category positions; any other through the node.
class TRoutingTree {
 public:
  // targets sorted.
  TRoutingTree(const TNode& root, const std::vector<const TNode*>& targets) {
    Steps.emplace_back();
    Steps.back().Node = &root;
    for (size_t s = 0; s < Steps.size(); ++s) {
      const TNode& node = *Steps[s].Node;
      const auto at = std::lower_bound(targets.begin(), targets.end(), &node);
      Steps[s].Target = at != targets.end() && *at == &node ? int32_t(at - targets.begin()) : -1;
      if (node.IsLeaf()) continue;
      Plan(s);
      const int32_t n = node.Children.Count();
      for (int32_t i = 0; i < n; ++i) {
        const TNode* child = node.GetChild(i);
        if (child->GetParent() != &node) continue;
        Steps[s].Next[size_t(i)] = int32_t(Steps.size());
        Steps.emplace_back();
        Steps.back().Node = child;
      }
      // Examples no premise covers follow the fallback child, if any.
      Steps[s].Next[size_t(n)] =
          node.FallbackChild >= 0 && node.FallbackChild < n ? Steps[s].Next[size_t(node.FallbackChild)] : -1;
    }
  }

  // The target the example reaches, -1 for none.
  int32_t TargetOf(int32_t example) const {
    const TStep* step = &Steps[0];
    while (!step->Next.empty()) {
      const int32_t next = step->Next[size_t(ChildOf(*step, example))];
      if (next < 0) return -1;
      step = &Steps[size_t(next)];
    }
    return step->Target;
  }

 private:
  struct TStep {
    const TNode* Node = nullptr;
    int32_t Target = -1;
    // By child (the last entry: no premise covers the example), the step it
    // leads to, -1 where the walk stops; empty for a leaf.
    std::vector<int32_t> Next;
    // The split's conditions on one column, by child, when it has them (its
    // category positions worked out from the values, below).
    TColumnRoute Route;
    // A discrete column's categories: the child by category position (-1:
    // the value is evaluated).
    std::unique_ptr<TCategoryPositions> Positions;
    std::vector<int32_t> PositionTable;
  };

  void Plan(size_t s) {
    TStep& step = Steps[s];
    const TNode& node = *step.Node;
    const int32_t n = node.Children.Count();
    step.Next.assign(size_t(n) + 1, -1);
    const TDataVar* column = nullptr;
    for (int32_t i = 0; i < n; ++i) {
      const TPremisse& premise = *node.GetChild(i)->SplitPremise;
      const TProposition* condition = premise.Count() == 1 ? premise.GetProposition(0) : nullptr;
      if (!condition || (column && condition->Attribute != column)) return;
      column = condition->Attribute;
      step.Route.Conditions.push_back(condition);
    }
    if (!column || column->Paged() || !column->Values()) {
      step.Route.Conditions.clear();
      return;
    }
    step.Route.On(*column);
    if (column->IsDiscrete())
      step.Positions = std::make_unique<TCategoryPositions>(*column->Categories, step.PositionTable);
  }

  // The child of the step's node the example goes to, the number of
  // children when no premise covers it.
  static int32_t ChildOf(const TStep& step, int32_t example) {
    const int32_t n = int32_t(step.Next.size()) - 1;
    const TColumnRoute& route = step.Route;
    if (route.Conditions.empty()) {
      const TNode* next = step.Node->RouteExample(example);
      if (!next) return n;
      for (int32_t i = 0; i < n; ++i)
        if (step.Node->GetChild(i) == next) return i;
      return n;
    }
    const float value = route.Values[example];
    return route.ChildOf(value, step.Positions ? (*step.Positions)(value) : -1);
  }

  std::vector<TStep> Steps;
};

}  // namespace

std::vector<TListeIndividus> ExamplesReaching(const TNode& root, const std::vector<const TNode*>& targets,
                                              platform::TWorkerPool* pool) {
  std::vector<const TNode*> sorted(targets);
  std::sort(sorted.begin(), sorted.end());
  const TRoutingTree tree(root, sorted);
  const platform::TChunks chunks(root.Examples.Size(), pool);
  // found[c][t]: the examples of chunk c that reach target sorted[t].
  std::vector<std::vector<std::vector<int32_t>>> found(size_t(chunks.Count()));
  const int32_t* entries = root.Examples.begin();
  chunks.Run(pool, [&](int32_t c, int32_t first, int32_t last) {
    std::vector<std::vector<int32_t>>& mine = found[size_t(c)];
    mine.resize(sorted.size());
    for (int32_t i = first; i < last; ++i)
      if (const int32_t t = tree.TargetOf(entries[i]); t >= 0) mine[size_t(t)].push_back(entries[i]);
  });

  // Each target's list joins its chunks' pieces in chunk order: made to its
  // size, then each piece copied to its place, one job per piece on the
  // workers when there are several.
  std::vector<TListeIndividus> reaching(targets.size());
  std::vector<size_t> at(targets.size());          // each target's place in sorted
  std::vector<std::pair<size_t, int32_t>> pieces;  // (target, chunk)
  std::vector<int32_t> places;                     // each piece's place in its list
  for (size_t t = 0; t < targets.size(); ++t) {
    at[t] = size_t(std::lower_bound(sorted.begin(), sorted.end(), targets[t]) - sorted.begin());
    int32_t size = 0;
    for (int32_t c = 0; c < chunks.Count(); ++c) {
      const auto n = int32_t(found[size_t(c)][at[t]].size());
      if (n == 0) continue;
      pieces.emplace_back(t, c);
      places.push_back(size);
      size += n;
    }
    reaching[t] = TListeIndividus::ToFill(size);
  }
  const auto join = [&](int32_t p) {
    const auto [t, c] = pieces[size_t(p)];
    const std::vector<int32_t>& piece = found[size_t(c)][at[t]];
    std::copy(piece.begin(), piece.end(), reaching[t].Data() + places[size_t(p)]);
  };
  if (chunks.Count() > 1 && pieces.size() > 1)
    pool->Run(int32_t(pieces.size()), join);
  else
    for (size_t p = 0; p < pieces.size(); ++p) join(int32_t(p));
  return reaching;
}

}  // namespace varnel
