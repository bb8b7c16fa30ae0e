#include "core/methods/trees/UCalcC45.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <queue>
#include <set>
#include <unordered_set>
#include <utility>
#include <vector>

#include "core/data/counting/UTableauCroise.h"
#include "core/data/counting/UVecteur.h"
#include "core/data/files/UNumberFormat.h"
#include "core/data/model/UListeVariable.h"
#include "core/data/report/UToolTraceLog.h"
#include "core/methods/trees/UCalcSortedColumns.h"
#include "core/workbench/UCalcComiteLearning.h"
#include "platform/TaskBoard.h"
#include "platform/UiPort.h"
#include "platform/WorkerPool.h"

namespace varnel {

namespace {

// The number of children holding at least (or, when strict, more than) `size`
// examples reaches two.
bool TwoChildrenHold(const TAttributeChildNode& candidate, double size, bool strict) {
  int32_t holding = 0;
  for (int32_t i = 0; i < candidate.Count() && holding < 2; ++i) {
    const double n = candidate.GetChild(i)->Distribution.GetValue(0);
    if (strict ? n > size : n >= size) ++holding;
  }
  return holding >= 2;
}

// Level descending, then position descending: the work list's order.
int32_t CompareDeepestFirst(const TNode& a, const TNode& b) {
  if (a.Level != b.Level) return a.Level > b.Level ? -1 : 1;
  if (a.Position != b.Position) return a.Position > b.Position ? -1 : 1;
  return 0;
}

struct DeepestFirst {
  bool operator()(const TNodeC45* a, const TNodeC45* b) const { return CompareDeepestFirst(*a, *b) < 0; }
};

// The growth's next leaf to split: the highest goodness (above 0), among
// equals the leaf created first (Rank, its place in the order of creation).
struct ReadyLeaf {
  double Goodness;
  int64_t Rank;
  TNode* Leaf;
  bool operator<(const ReadyLeaf& other) const {
    return Goodness != other.Goodness ? Goodness < other.Goodness : Rank > other.Rank;
  }
};

}  // namespace

// ---------------------------------------------------------------------- candidates

bool TAttributeCNC45::Evaluate(const TTreeParameters& parameters, TListeNode&) {
  auto table = StartEvaluation();
  if (!table) return false;
  Goodness = table->GainRatio();
  Accepted = TwoChildrenHold(*this, parameters[ParamLeafSize], false) ? 1 : 0;
  return Accepted != 0;
}

bool TAttributeCNC45Improved::Evaluate(const TTreeParameters& parameters, TListeNode&) {
  auto table = StartEvaluation();
  if (!table) return false;
  const float rho = parameters[ParamSignedRho];
  // The sign carries the choice: -0 still asks for the ratio.
  Goodness = std::signbit(rho) ? table->RankReductionRatio() : table->RankReduction(rho);
  Accepted = TwoChildrenHold(*this, 2.0, true) ? 1 : 0;
  return Accepted != 0;
}

// --------------------------------------------------------------------------- nodes

TNodeC45::TNodeC45(TNodeArgs& args) : TNodeID3(args) {
  CandidateClass = CandidateClassOf<TAttributeCNC45>();
  CutCriterion = CutGainLog;
}

double TNodeC45::GetLeafErrors(const TDataVar& classAttribute) {
  SetConclusion(classAttribute, nullptr, nullptr);
  if (!Conclusion) return Total();
  const int32_t position = classAttribute.Categories->IndexOf(Conclusion) + 1;
  return Total() - Distribution.GetValue(position);
}

double TNodeC45::GetAddedErrors(double cf, double e, double n) const { return PessimisticErrors(cf, e, n); }

double TNodeC45::GetEstimatedErrors(const TDataVar& classAttribute, double cf) {
  const double leafErrors = GetLeafErrors(classAttribute);
  return leafErrors + GetAddedErrors(cf, leafErrors, Total());
}

TNodeC45Improved::TNodeC45Improved(TNodeArgs& args) : TNodeC45(args) {
  CandidateClass = CandidateClassOf<TAttributeCNC45Improved>();
}

// ------------------------------------------------------------------------- pruning

int32_t TSortedLeaves::Compare(const void* key1, const void* key2) const {
  return CompareDeepestFirst(*static_cast<const TNode*>(key1), *static_cast<const TNode*>(key2));
}

bool TListeNodeC45::ReplacesChildren(TNodeC45& p, double cf) {
  const int32_t n = p.Children.Count();
  const double e = p.GetEstimatedErrors(*ClassAttribute, cf);
  double h = 0;
  for (int32_t i = 0; i < n; ++i) {
    auto& child = static_cast<TNodeC45&>(*p.GetChild(i));
    h += child.Total() > 0 ? child.GetEstimatedErrors(*ClassAttribute, cf) : e / n;
  }
  return e <= h;
}

void TListeNodeC45::Pruning(double level) {
  const double cf = level;
  bool gather = std::exchange(LeavesHoldExamples, false);
  // The work list in the order of TSortedLeaves, held in a balanced tree: a
  // grown tree may have tens of thousands of leaves, each taken from the front.
  std::set<TNodeC45*, DeepestFirst> work;
  for (TObject* leaf : Leaves) work.insert(static_cast<TNodeC45*>(leaf));
  Leaves.Clear();
  // Freed once the work is done, in one pass over the list.
  std::unordered_set<const TNode*> pruned;
  // The place of each example in the root's list, when that list is not
  // ascending (a cross-validation's learning examples come shuffled). An
  // example listed twice (a bootstrap sample) has no one place: the emptied
  // leaves are then rebuilt by walking the root's list.
  std::vector<int32_t> rootRanks;
  if (const TNode* root = Root();
      gather && root && std::adjacent_find(root->Examples.begin(), root->Examples.end(),
                                           [](int32_t a, int32_t b) { return a >= b; }) != root->Examples.end()) {
    const auto highest = std::max_element(root->Examples.begin(), root->Examples.end());
    rootRanks.assign(size_t(std::max(*highest, 0)) + 1, -1);
    int32_t place = 0;
    for (const int32_t e : root->Examples) {
      if (e < 0 || rootRanks[size_t(e)] >= 0) {
        gather = false;
        break;
      }
      rootRanks[size_t(e)] = place++;
    }
  }

  while (!work.empty()) {
    TNodeC45* x = *work.begin();
    TNode* parent = x->GetParent();
    if (!parent) {
      work.erase(work.begin());
      continue;
    }
    auto& p = static_cast<TNodeC45&>(*parent);
    const int32_t n = p.Children.Count();
    bool allLeaves = true;
    for (int32_t i = 0; i < n && allLeaves; ++i) allLeaves = p.GetChild(i)->IsLeaf();
    if (!allLeaves) {
      for (int32_t i = 0; i < n; ++i) work.erase(static_cast<TNodeC45*>(p.GetChild(i)));
      continue;
    }
    const bool replace = ReplacesChildren(p, cf);
    for (int32_t i = 0; i < n; ++i) work.erase(static_cast<TNodeC45*>(p.GetChild(i)));
    if (!replace) continue;
    if (gather && &p != Root()) GatherChildExamples(p, rootRanks);
    for (int32_t i = 0; i < n; ++i) pruned.insert(p.GetChild(i));
    p.Children.Clear();
    p.FallbackChild = -1;
    work.insert(&p);
  }

  // The pruned nodes leave the list, the others keep their order.
  std::vector<TObject*> kept, freed;
  kept.reserve(size_t(Count()));
  for (TObject* item : *this) (pruned.count(static_cast<const TNode*>(item)) ? freed : kept).push_back(item);
  Clear();
  SetCapacity(int32_t(kept.size()));
  for (TObject* item : kept) TObjectList::Add(item);
  for (TObject* item : freed) FreeItem(item);

  LevelPositions.clear();
  for (TObject* item : *this) {
    auto* node = static_cast<TNode*>(item);
    if (node->IsLeaf()) Leaves.Add(node);
    if (LevelPositions.size() < size_t(node->Level)) LevelPositions.resize(size_t(node->Level), 0);
    LevelPositions[size_t(node->Level) - 1] = std::max(LevelPositions[size_t(node->Level) - 1], node->Position);
  }
  if (!gather) RebuildEmptyLeaves();
}

void TListeNodeC45::GatherChildExamples(TNode& node, const std::vector<int32_t>& rootRanks) const {
  std::vector<int32_t> all;
  const auto before = [&rootRanks](int32_t a, int32_t b) {
    return rootRanks.empty() ? a < b : rootRanks[size_t(a)] < rootRanks[size_t(b)];
  };
  bool inOrder = true;
  for (int32_t i = 0; i < node.Children.Count(); ++i) {
    const TListeIndividus& examples = node.GetChild(i)->Examples;
    const auto middle = std::ptrdiff_t(all.size());
    all.insert(all.end(), examples.begin(), examples.end());
    if (!std::is_sorted(examples.begin(), examples.end(), before))
      inOrder = false;
    else if (inOrder)
      std::inplace_merge(all.begin(), all.begin() + middle, all.end(), before);
  }
  if (!inOrder) std::sort(all.begin(), all.end(), before);
  node.Examples = TListeIndividus(int32_t(all.size()));
  for (size_t i = 0; i < all.size(); ++i) node.Examples.Put(int32_t(i) + 1, all[i]);
}

// -------------------------------------------------------------------------- growth

void TListeNodeC45::Grow() { SetCapacity(Capacity() + std::max(GrowStep, Capacity() / 2)); }

void TListeNodeC45::RestoreLeaves() {
  int32_t leaves = 0;
  for (TObject* item : *this) leaves += static_cast<TNode*>(item)->IsLeaf() ? 1 : 0;
  Leaves.Clear();
  Leaves.SetCapacity(leaves);
  for (TObject* item : *this)
    if (static_cast<TNode*>(item)->IsLeaf()) Leaves.Add(item);
}

void TListeNodeC45::ActivateSplit(int32_t leafIndex) {
  TListeNode::ActivateSplit(leafIndex);
  ++RoutedSplits;
}

void TListeNodeC45::GrowAll() {
  const TColumnLock lock(*ClassAttribute, ColumnBuffer2());
  // The sorted columns, for a growth from the root alone on columns in memory.
  struct DropColumns {
    TListeNodeC45& List;
    ~DropColumns() { List.DropSortedColumns(); }
  } dropColumns{*this};
  LeavesHoldExamples = false;
  GrowthSplits = RoutedSplits = 0;
  StartSortedColumns();
  if (platform::TTaskBoard* board = platform::TTaskBoard::Current(); board && Columns) {
    GrowSideBySide(*board);
    LeavesHoldExamples = true;
    return;
  }

  // SplitBestLeaf takes the leaf of highest goodness (above 0), the first in
  // Leaves among equals. Leaves keeps its leaves in the order they were
  // created, so a leaf's creation rank stands for its place in Leaves; a
  // leaf's best split never changes once explored.
  std::priority_queue<ReadyLeaf> ready;
  std::vector<TNode*> fresh;
  for (TObject* leaf : Leaves) fresh.push_back(static_cast<TNode*>(leaf));
  int64_t rank = 0;
  try {
    for (;;) {
      for (TNode* leaf : fresh) {
        const int64_t own = rank++;
        const int32_t best = leaf->FindBestSplit();
        const double goodness = best < 0 ? 0 : leaf->Candidates.BestGoodness();
        if (goodness > 0)
          ready.push({goodness, own, leaf});
        else
          // Never split by the growth: the node information window builds
          // the candidates again when it shows them.
          leaf->ReleaseCandidates();
      }
      fresh.clear();
      if (ready.empty()) break;
      TNode* leaf = ready.top().Leaf;
      ready.pop();
      Leaves.Clear();
      Leaves.Add(leaf);
      ++GrowthSplits;
      ActivateSplit(0);
      if (leaf != Root()) leaf->Examples = TListeIndividus();
      // The children, in order; a leaf that gained none cannot be split again.
      for (TObject* child : Leaves)
        if (child != leaf) fresh.push_back(static_cast<TNode*>(child));
    }
  } catch (...) {
    RestoreLeaves();
    throw;
  }
  RestoreLeaves();
  const TNode* root = Root();
  LeavesHoldExamples = root && GrowthSplits == RoutedSplits;
}

void TListeNodeC45::GrowSideBySide(platform::TTaskBoard& board) {
  TNode* root = Root();
  const std::vector<int32_t> levels = LevelPositions;
  const int32_t extentX = ExtentX, extentY = ExtentY;
  std::mutex nodesLock;
  std::atomic<int64_t> splits{0};
  std::exception_ptr error;
  // Grows the subtree below `top` depth first; while a thread lends itself,
  // the oldest subtree waiting here (the largest) goes to it. It outlives
  // the group, whose end waits for the tasks still running it.
  std::function<void(TNode*)> grow;
  {
    platform::TTaskBoard::TGroup group(board);
    grow = [&](TNode* top) {
      std::deque<TNode*> waiting{top};
      while (!waiting.empty()) {
        if (waiting.size() > 1 && group.HelpWanted() && waiting.front()->Examples.Size() >= LentSubtree) {
          TNode* lent = waiting.front();
          waiting.pop_front();
          group.Post([&grow, lent] { grow(lent); });
          continue;
        }
        TNode* leaf = waiting.back();
        waiting.pop_back();
        // Lending threads build the candidates of a large node (a fold's
        // root) side by side.
        const bool large = leaf->Examples.Size() >= LentNode;
        const int32_t best = leaf->FindBestSplitOn(large && group.HelpWanted() ? &board : nullptr);
        if (!(best >= 0 && leaf->Candidates.BestGoodness() > 0)) {
          leaf->ReleaseCandidates();
          continue;
        }
        SplitNode(*leaf, [&, leaf](std::unique_ptr<TNode> child) {
          leaf->Children.Add(child.get());
          const std::lock_guard<std::mutex> lock(nodesLock);
          AddNew(std::move(child));
        });
        splits.fetch_add(1, std::memory_order_relaxed);
        if (leaf != root) leaf->Examples = TListeIndividus();
        for (int32_t c = leaf->Children.Count(); c-- > 0;) waiting.push_back(leaf->GetChild(c));
      }
    };
    try {
      grow(root);
      group.Wait();
    } catch (...) {
      error = std::current_exception();
    }
  }
  GrowthSplits = RoutedSplits = splits.load();
  OrderAsGrown(levels, extentX, extentY);
  if (error) std::rethrow_exception(error);
}

void TListeNodeC45::OrderAsGrown(const std::vector<int32_t>& levels, int32_t extentX, int32_t extentY) {
  // The order in which GrowAll, one leaf after the other, creates the nodes.
  std::vector<TNode*> order{Root()};
  std::priority_queue<ReadyLeaf> ready;
  if (!Root()->IsLeaf()) ready.push({Root()->Candidates.BestGoodness(), 0, Root()});
  while (!ready.empty()) {
    const TNode* node = ready.top().Leaf;
    ready.pop();
    for (int32_t c = 0; c < node->Children.Count(); ++c) {
      TNode* child = node->GetChild(c);
      order.push_back(child);
      if (!child->IsLeaf()) ready.push({child->Candidates.BestGoodness(), int64_t(order.size()) - 1, child});
    }
  }
  if (int32_t(order.size()) == Count()) {
    Clear();
    SetCapacity(int32_t(order.size()));
    for (TNode* node : order) TObjectList::Add(node);
  }
  // Positions, boxes and extents as AddNode leaves them.
  LevelPositions = levels;
  ExtentX = extentX;
  ExtentY = extentY;
  for (int32_t i = 1; i < Count(); ++i) {
    TNode& node = *GetNode(i);
    const auto level = size_t(node.Level);
    if (LevelPositions.size() < level) LevelPositions.resize(level, 0);
    node.Position = ++LevelPositions[level - 1];
    node.PlaceBox();
    ExtentX = std::max(ExtentX, node.Right);
    ExtentY = std::max(ExtentY, node.Bottom);
  }
  RestoreLeaves();
}

// ------------------------------------------------------------------------ learners

TArbreDecisionC45::TArbreDecisionC45(const TLearningArgs& args) : TArbreDecisionID3(args) {
  const TSettingsReader settings(*Store, Section);
  Parameters[ParamConfidenceFactor] = float(settings.Integer(C45Confidence)) / 100.0f;
  Parameters[ParamLeafSize] = float(settings.Integer(C45LeafSize));
}

std::unique_ptr<TListeNode> TArbreDecisionC45::NewNodes() { return NodeListOf<TListeNodeC45, TNodeC45>(); }

void TArbreDecisionC45::GrowTree(const TListeIndividus&) {
  if (auto* nodes = dynamic_cast<TListeNodeC45*>(Nodes.get()))
    nodes->GrowAll();
  else
    Grow(-1);
}

void TArbreDecisionC45::Conclude() {
  Nodes->AssignConclusions(true, ContextPriors(), ContextCosts());
  Trace("[C4.5] growing process, number of leaves = " + std::to_string(Nodes->Leaves.Count()));
  Nodes->Pruning(Parameters[ParamConfidenceFactor]);
  Trace("[C4.5] pruning process, number of leaves = " + std::to_string(Nodes->Leaves.Count()));
}

TArbreDecisionC45Improved::TArbreDecisionC45Improved(const TLearningArgs& args) : TArbreDecisionC45(args) {
  const TSettingsReader settings(*Store, Section);
  double rho = 0;
  settings.Number(C45ImprovedRho, rho);
  const int32_t ratio = settings.Integer(C45ImprovedRatio);
  Parameters[ParamSignedRho] = ratio < 1 ? float(rho) : -float(rho);
}

std::unique_ptr<TListeNode> TArbreDecisionC45Improved::NewNodes() {
  return NodeListOf<TListeNodeC45, TNodeC45Improved>();
}

}  // namespace varnel
