/*
 * Grows C4.5 trees best leaf first and then prunes them from the bottom up. GrowAll explores each
 * new leaf once, keeps the splittable ones in a priority queue and activates the best. Under the
 * right conditions it first creates TSortedOrders, which sorts each continuous column once at the
 * root; each split then divides those runs among the children, so deeper nodes count without
 * sorting. Nodes reach the orders through Orders and Ranges, and use the base class's search where
 * these do not serve. GrowAll must finish before Conclude prunes, because it leaves the flag
 * telling Pruning whether the leaves hold their examples.
 */
#include "core/methods/UCalcC45.h"

#include <algorithm>
#include <cmath>
#include <queue>
#include <set>
#include <unordered_set>
#include <utility>
#include <vector>

#include "core/data/counting/UIntervalle.h"
#include "core/data/counting/UTableauCroise.h"
#include "core/data/counting/UVecteur.h"
#include "core/data/files/UNumberFormat.h"
#include "core/data/model/UCategoryCode.h"
#include "core/data/model/UCategoryPosition.h"
#include "core/data/model/UListeVariable.h"
#include "core/data/report/UToolTraceLog.h"
#include "core/methods/UThreadExogenous.h"
#include "core/workbench/UCalcComiteLearning.h"
#include "platform/UiPort.h"

namespace varnel {

namespace {

// The number of children holding at least (or, when strict, more than) `size`
// examples reaches two.
bool TwoChildrenHold(const TAttributeChildNode& candidate, double size, bool strict) {
  // Slot 0 of a distribution is the node's total. With a size of 5 and children of 5, 7 and 1
  // examples, the plain test finds two and succeeds, while the strict one finds only the 7 and
  // fails. The loop stops at the second hit.
  int32_t holding = 0;
  for (int32_t i = 0; i < candidate.Count() && holding < 2; ++i) {
    const double n = candidate.GetChild(i)->Distribution.GetValue(0);
    if (strict ? n > size : n >= size) ++holding;
  }
  return holding >= 2;
}

// Level descending, then position descending: the work list's order.
int32_t CompareDeepestFirst(const TNode& a, const TNode& b) {
  // A negative result puts a first: level 4 comes before level 3, and on one level position 2
  // before position 1.
  if (a.Level != b.Level) return a.Level > b.Level ? -1 : 1;
  if (a.Position != b.Position) return a.Position > b.Position ? -1 : 1;
  return 0;
}

// A std::set takes two elements that compare as 0 for the same one, so the pair of Level and
// Position must be unique among the nodes of the work list.
struct DeepestFirst {
  bool operator()(const TNodeC45* a, const TNodeC45* b) const { return CompareDeepestFirst(*a, *b) < 0; }
};

}  // namespace

// ---------------------------------------------------------------------- candidates

bool TAttributeCNC45::Evaluate(const TTreeParameters& parameters, TListeNode&) {
  // No table means nothing to measure: the candidate is refused before a goodness is computed.
  auto table = StartEvaluation();
  if (!table) return false;
  Goodness = table->GainRatio();
  // The goodness is stored even when the candidate is refused; the return value tells whether it
  // may be used.
  Accepted = TwoChildrenHold(*this, parameters[ParamLeafSize], false) ? 1 : 0;
  return Accepted != 0;
}

bool TAttributeCNC45Improved::Evaluate(const TTreeParameters& parameters, TListeNode&) {
  auto table = StartEvaluation();
  if (!table) return false;
  const float rho = parameters[ParamSignedRho];
  // The sign carries the choice: -0 still asks for the ratio.
  Goodness = std::signbit(rho) ? table->RankReductionRatio() : table->RankReduction(rho);
  // The bound is fixed here: two children must hold more than 2 examples each, whatever
  // ParamLeafSize says.
  Accepted = TwoChildrenHold(*this, 2.0, true) ? 1 : 0;
  return Accepted != 0;
}

// -------------------------------------------------------------------- sorted orders

TSortedOrders::TSortedOrders(const TDataVar& classAttribute, const TObjectList& attributes, TNodeC45& root)
    : ClassAttribute(classAttribute),
      Attributes(attributes),
      Root(root),
      ClassCount(classAttribute.Categories->Count()),
      Columns(size_t(attributes.Count())) {
  const int32_t n = classAttribute.Count();
  const float* values = classAttribute.Values();
  std::vector<int32_t> table;
  const TCategoryPositions classOf(*classAttribute.Categories, table);
  // Indexed by example number, which starts at 1. The entry is the class position, with 0 for a
  // value of no class, in one byte; GrowAll builds the orders only for fewer than 255 classes.
  ClassOf.assign(size_t(n) + 1, 0);
  for (int32_t e = 1; e <= n; ++e) ClassOf[size_t(e)] = uint8_t(classOf(values[e]));
  const size_t examples = size_t(root.Examples.Size());
  // x * log2(x) for every count a node can reach, looked up by SweepCut; for x = 8 the entry is
  // 24. Entry 0 is set by hand, since 0 * log2(0) is not a number.
  XLog2X.resize(examples + 1);
  XLog2X[0] = 0;
  for (size_t x = 1; x <= examples; ++x) XLog2X[x] = double(x) * std::log2(double(x));
  root.Orders = this;
  // {-1, -1} marks a column without a sorted run for this node; Build replaces it for continuous
  // columns.
  root.Ranges.assign(Columns.size(), {-1, -1});
}

// Compares addresses, not names: the attribute must be the very object held in the list. -1 sends
// the callers to the base class.
int32_t TSortedOrders::IndexOf(const TDataVar& attribute) const {
  for (int32_t i = 0; i < Attributes.Count(); ++i)
    if (Attributes.GetAs<TDataVar>(i) == &attribute) return i;
  return -1;
}

// Prepares one column, on the root's first search of it. A discrete column gets the category
// position of every example of the dataset; a continuous one gets the root's examples sorted by
// value.
void TSortedOrders::Build(int32_t i) {
  TColumn& column = Columns[size_t(i)];
  const TDataVar& attribute = *Attributes.GetAs<TDataVar>(i);
  const float* values = attribute.Values();
  if (attribute.IsDiscrete()) {
    // Positions fit a byte, else the base's counting runs.
    if (attribute.Categories->Count() < 255) {
      std::vector<int32_t> table;
      const TCategoryPositions positionOf(*attribute.Categories, table);
      column.Positions.resize(size_t(attribute.Count()) + 1);
      column.Positions[0] = 0;
      for (int32_t e = 1; e <= attribute.Count(); ++e) column.Positions[size_t(e)] = uint8_t(positionOf(values[e]));
    }
  } else {
    column.Sorted.reserve(size_t(Root.Examples.Size()));
    // Examples with an unknown value stay out of the run: 10 examples of which 3 are unknown give
    // the range {0, 7}.
    for (const int32_t e : Root.Examples)
      if (!IsUnknownValue(values[e])) column.Sorted.push_back({values[e], e});
    std::vector<detail::KeyedExample> buffer;
    detail::SortKeyed(column.Sorted, buffer);
    Root.Ranges[size_t(i)] = {0, int32_t(column.Sorted.size())};
  }
  // Set even when a discrete column has too many categories and its Positions stay empty, so the
  // readers of Positions test for emptiness as well.
  column.Built = true;
}

// Divides the parent's run of each sorted column into consecutive runs, one per child and still
// ascending, with a stable counting sort. This costs one pass per column where a new sort would
// cost more. On an early return the children are not given the orders.
void TSortedOrders::Partition(TNodeC45& parent) {
  const int32_t n = parent.Children.Count();
  // The children's numbers fit 16 bits, else they search without the orders.
  if (n == 0 || n > 0xFFFF) return;
  std::vector<TNodeC45*> children(static_cast<size_t>(n));
  for (int32_t c = 0; c < n; ++c) {
    // All children are checked before any is changed, so a child of another node type leaves the
    // whole split untouched.
    children[size_t(c)] = dynamic_cast<TNodeC45*>(parent.GetChild(c));
    if (!children[size_t(c)]) return;
  }
  // Indexed by example number, sized at the first split and overwritten by the later ones.
  if (ChildOf.empty()) ChildOf.resize(ClassOf.size());
  for (int32_t c = 0; c < n; ++c)
    for (const int32_t e : children[size_t(c)]->Examples) ChildOf[size_t(e)] = uint16_t(c);
  for (TNodeC45* child : children) {
    child->Orders = this;
    child->Ranges.assign(Columns.size(), {-1, -1});
  }
  for (size_t a = 0; a < Columns.size(); ++a) {
    // Discrete columns have no run, and neither do columns the root never searched.
    const auto [first, last] = parent.Ranges[a];
    if (!Columns[a].Built || first < 0) continue;
    detail::KeyedExample* sorted = Columns[a].Sorted.data();
    // Counts go one slot to the right, so that the running sum turns them into starting points.
    // With first = 10 and children of 3 and 2 examples, {0, 3, 2} becomes {0, 3, 5}, giving the
    // ranges {10, 13} and {13, 15}.
    Offsets.assign(size_t(n) + 1, 0);
    for (int32_t j = first; j < last; ++j) ++Offsets[size_t(ChildOf[size_t(sorted[j].Example)]) + 1];
    for (int32_t c = 0; c < n; ++c) {
      Offsets[size_t(c) + 1] += Offsets[size_t(c)];
      children[size_t(c)]->Ranges[a] = {first + Offsets[size_t(c)], first + Offsets[size_t(c) + 1]};
    }
    Buffer.resize(size_t(last - first));
    // Each offset now serves as its child's write position and moves on, which is why the ranges
    // were stored beforehand. Reading in ascending order keeps every child's part ascending.
    for (int32_t j = first; j < last; ++j) Buffer[size_t(Offsets[size_t(ChildOf[size_t(sorted[j].Example)])]++)] = sorted[j];
    std::copy(Buffer.begin(), Buffer.end(), sorted + first);
  }
  // The slice is now ordered child by child and no longer ascending as a whole, so the parent
  // gives up its ranges.
  parent.Ranges = {};
}

// --------------------------------------------------------------------------- nodes

TNodeC45::TNodeC45(TNodeArgs& args) : TNodeID3(args) {
  CandidateClass = CandidateClassOf<TAttributeCNC45>();
  CutCriterion = CutGainLog;
}

// Counts classes per child in one pass over the examples, reading one byte for the category and
// one for the class. A node with a Sample, an attribute outside the list or a column without
// positions goes to the base class.
bool TNodeC45::CreateChildDiscrete(TDataVar& attribute, TAttributeChildNode& candidate) {
  const int32_t a = Orders && !Sample ? Orders->IndexOf(attribute) : -1;
  if (a < 0) return TNodeID3::CreateChildDiscrete(attribute, candidate);
  TSortedOrders::TColumn& column = Orders->Columns[size_t(a)];
  // Only the root builds a column; one first asked for deeper in the tree stays unbuilt and takes
  // the base class's way.
  if (!column.Built && this == &Orders->Root) Orders->Build(a);
  if (!column.Built || column.Positions.empty()) return TNodeID3::CreateChildDiscrete(attribute, candidate);

  // Kept between calls to spare allocations, one pair per thread; the counts are reset by assign
  // below.
  thread_local std::vector<int32_t> childOf, counts;
  AddCategoryChildren(attribute, candidate, childOf);
  // One row per child, with slot 0 unused so that classes keep their positions from 1. With 3
  // classes the stride is 4, and class 1 of child 2 is at 2 * 4 + 1 = 9.
  const size_t stride = size_t(Orders->ClassCount) + 1;
  counts.assign(size_t(candidate.Count()) * stride, 0);
  const uint8_t* position = column.Positions.data();
  const uint8_t* classOf = Orders->ClassOf.data();
  const int32_t* child = childOf.data();
  int32_t* count = counts.data();
  for (const int32_t e : Examples) {
    const int32_t to = child[position[e]];
    const int32_t c = classOf[e];
    // An example whose category has no child, or whose class is unknown, is left out of the totals
    // too.
    if (to >= 0 && c > 0) ++count[size_t(to) * stride + size_t(c)];
  }
  for (int32_t i = 0; i < candidate.Count(); ++i) {
    TVecteur& v = candidate.GetChild(i)->Distribution;
    int64_t total = 0;
    for (size_t c = 1; c < stride; ++c) {
      v.Data[c] = float(count[size_t(i) * stride + c]);
      total += count[size_t(i) * stride + c];
    }
    v.Data[0] = float(total);
  }
  // The children's distributions must be complete here, since the evaluation is based on them.
  candidate.Evaluate(*Parameters, *NodeList);
  candidate.ComputeSecondValue();
  return candidate.Accepted != 0;
}

// Searches the cut on the node's presorted run, in one sweep. This needs a criterion the sweep
// supports, no Sample and a valid range; otherwise the base class searches.
bool TNodeC45::CreateChildContinuous(TDataVar& attribute, TAttributeChildNode& candidate, TCutCriterion criterion) {
  const int32_t a = Orders && !Sample && IsSweepCriterion(criterion) ? Orders->IndexOf(attribute) : -1;
  if (a < 0) return TNodeID3::CreateChildContinuous(attribute, candidate, criterion);
  TSortedOrders::TColumn& column = Orders->Columns[size_t(a)];
  if (!column.Built && this == &Orders->Root) Orders->Build(a);
  if (!column.Built || Ranges[size_t(a)].first < 0) return TNodeID3::CreateChildContinuous(attribute, candidate, criterion);

  const auto [first, last] = Ranges[size_t(a)];
  // An empty range means that the node has no known value: no child is added, and the evaluation
  // judges the candidate as it stands.
  if (first < last) {
    const int32_t k = Orders->ClassCount;
    const uint8_t* classOf = Orders->ClassOf.data();
    thread_local std::vector<TSweepExample> known;
    known.clear();
    for (int32_t j = first; j < last; ++j) {
      const detail::KeyedExample& x = column.Sorted[size_t(j)];
      // Class position 0 means no known class; such an example has no part in choosing the cut.
      if (const int32_t c = classOf[x.Example]) known.push_back({x.Key, c});
    }
    TVecteur lower(k), upper(k);
    float cut = 0;
    if (SweepCut(criterion, known, k, Orders->XLog2X, cut, lower, upper)) {
      // A value equal to the cut goes to the second child: with a cut of 2.5, 2.4 goes left and
      // 2.5 right.
      AddCutChild(attribute, candidate, cut, TProposition::opLess, lower);
      AddCutChild(attribute, candidate, cut, TProposition::opGreaterOrEqual, upper);
    } else {
      // No cut: one child from the smallest value, counting every known class.
      std::fill(lower.Data.begin(), lower.Data.end(), 0.0f);
      for (const TSweepExample& x : known) lower.Data[size_t(x.Class)] += 1;
      lower.Data[0] = float(known.size());
      // The key is the smallest known value of the node, so every known value satisfies the
      // condition.
      AddCutChild(attribute, candidate, column.Sorted[size_t(first)].Key, TProposition::opGreaterOrEqual, lower);
    }
  }
  candidate.Evaluate(*Parameters, *NodeList);
  candidate.ComputeSecondValue();
  return candidate.Accepted != 0;
}

// Sets the node's conclusion on the way, so the call changes the node. The position is shifted by
// 1 because slot 0 holds the total: with {10, 7, 3} and the first class concluded, the errors are
// 10 - 7 = 3. Without a conclusion every example counts as an error.
double TNodeC45::GetLeafErrors(const TDataVar& classAttribute) {
  SetConclusion(classAttribute, nullptr, nullptr);
  if (!Conclusion) return Total();
  const int32_t position = classAttribute.Categories->IndexOf(Conclusion) + 1;
  return Total() - Distribution.GetValue(position);
}

double TNodeC45::GetAddedErrors(double cf, double e, double n) const { return PessimisticErrors(cf, e, n); }

// The observed errors plus a pessimistic supplement that depends on the confidence factor and the
// node's size.
double TNodeC45::GetEstimatedErrors(const TDataVar& classAttribute, double cf) {
  const double leafErrors = GetLeafErrors(classAttribute);
  return leafErrors + GetAddedErrors(cf, leafErrors, Total());
}

TNodeC45Improved::TNodeC45Improved(TNodeArgs& args) : TNodeC45(args) {
  CandidateClass = CandidateClassOf<TAttributeCNC45Improved>();
}

// ------------------------------------------------------------------------- pruning

int32_t TSortedLeaves::Compare(const void* key1, const void* key2) const {
  // The keys must point to TNode objects, as the void pointers are cast unchecked. The order is
  // the one DeepestFirst gives the work list.
  return CompareDeepestFirst(*static_cast<const TNode*>(key1), *static_cast<const TNode*>(key2));
}

// True when the parent as a leaf is expected to err no more than its children together; a tie
// favours the smaller tree. An empty child counts as an equal share of the parent's errors: with e
// = 6, three children and estimates of 2.5, 2 and one empty, the sum is 2.5 + 2 + 2 = 6.5, so the
// children are replaced.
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

// Collapses nodes from the deepest level upwards; level is the confidence factor. The front of the
// work list is always among the deepest leaves left, so everything below its parent has been
// decided by then. A parent that becomes a leaf joins the list and may in turn let its own parent
// collapse.
void TListeNodeC45::Pruning(double level) {
  const double cf = level;
  // Read once and cleared, so another pruning gathers from the leaves only if the flag has been
  // set anew.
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
  // Searches for a pair that does not strictly ascend. When there is none, rootRanks stays empty
  // and the example numbers themselves give the order.
  if (const TNode* root = Root();
      gather && root && std::adjacent_find(root->Examples.begin(), root->Examples.end(),
                                           [](int32_t a, int32_t b) { return a >= b; }) != root->Examples.end()) {
    const auto highest = std::max_element(root->Examples.begin(), root->Examples.end());
    // -1 marks a number not met yet. A root list of 5, 2, 9 gives a table of 10 entries with rank
    // 0 at 5, 1 at 2 and 2 at 9.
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
    // The root has no parent to collapse into, so it simply leaves the list.
    if (!parent) {
      work.erase(work.begin());
      continue;
    }
    auto& p = static_cast<TNodeC45&>(*parent);
    const int32_t n = p.Children.Count();
    bool allLeaves = true;
    for (int32_t i = 0; i < n && allLeaves; ++i) allLeaves = p.GetChild(i)->IsLeaf();
    // A sibling that still has children was kept at a deeper level, so this parent can never
    // become a leaf. All its children leave the list together, which spares asking again for each.
    if (!allLeaves) {
      for (int32_t i = 0; i < n; ++i) work.erase(static_cast<TNodeC45*>(p.GetChild(i)));
      continue;
    }
    const bool replace = ReplacesChildren(p, cf);
    // Erasing a node absent from the set does nothing. The siblings go together, so a parent is
    // judged once for all its children.
    for (int32_t i = 0; i < n; ++i) work.erase(static_cast<TNodeC45*>(p.GetChild(i)));
    if (!replace) continue;
    // Must come before Children.Clear(), as it reads the lists through the children. The root is
    // excepted because GrowAll never empties its list.
    if (gather && &p != Root()) GatherChildExamples(p, rootRanks);
    for (int32_t i = 0; i < n; ++i) pruned.insert(p.GetChild(i));
    p.Children.Clear();
    // The index referred to a child that has just been removed.
    p.FallbackChild = -1;
    // One level higher than its former children, so it comes up after the remaining leaves of
    // their level.
    work.insert(&p);
  }

  // The pruned nodes leave the list, the others keep their order.
  std::vector<TObject*> kept, freed;
  kept.reserve(size_t(Count()));
  for (TObject* item : *this) (pruned.count(static_cast<const TNode*>(item)) ? freed : kept).push_back(item);
  Clear();
  SetCapacity(int32_t(kept.size()));
  // The qualified name calls the plain list's Add, whatever a derived list does in its own.
  for (TObject* item : kept) TObjectList::Add(item);
  for (TObject* item : freed) FreeItem(item);

  // Recomputed from the nodes kept, since pruning may have removed the highest position of a
  // level. Levels start at 1, so level 3 is stored at index 2.
  LevelPositions.clear();
  for (TObject* item : *this) {
    auto* node = static_cast<TNode*>(item);
    if (node->IsLeaf()) Leaves.Add(node);
    if (LevelPositions.size() < size_t(node->Level)) LevelPositions.resize(size_t(node->Level), 0);
    LevelPositions[size_t(node->Level) - 1] = std::max(LevelPositions[size_t(node->Level) - 1], node->Position);
  }
  // Without gathering, the nodes that became leaves may still have the empty lists left by the
  // growth.
  if (!gather) RebuildEmptyLeaves();
}

// Gives a node the examples of its children, in the order of the root's list. Lists of {1, 5} and
// {2, 9} merge into {1, 2, 5, 9} when the root's list ascends.
void TListeNodeC45::GatherChildExamples(TNode& node, const std::vector<int32_t>& rootRanks) const {
  std::vector<int32_t> all;
  const auto before = [&rootRanks](int32_t a, int32_t b) {
    return rootRanks.empty() ? a < b : rootRanks[size_t(a)] < rootRanks[size_t(b)];
  };
  bool inOrder = true;
  for (int32_t i = 0; i < node.Children.Count(); ++i) {
    const TListeIndividus& examples = node.GetChild(i)->Examples;
    // Kept as a distance, because the insertion may move the vector's storage and invalidate an
    // iterator.
    const auto middle = std::ptrdiff_t(all.size());
    all.insert(all.end(), examples.begin(), examples.end());
    // One child out of order ends the merging, as a merge needs both halves sorted; a single sort
    // after the loop then does the work.
    if (!std::is_sorted(examples.begin(), examples.end(), before))
      inOrder = false;
    else if (inOrder)
      std::inplace_merge(all.begin(), all.begin() + middle, all.end(), before);
  }
  if (!inOrder) std::sort(all.begin(), all.end(), before);
  node.Examples = TListeIndividus(int32_t(all.size()));
  // Put counts from 1, the vector from 0.
  for (size_t i = 0; i < all.size(); ++i) node.Examples.Put(int32_t(i) + 1, all[i]);
}

// -------------------------------------------------------------------------- growth

void TListeNodeC45::Grow() { SetCapacity(Capacity() + std::max(GrowStep, Capacity() / 2)); }

// Rebuilds Leaves from the whole node list, in that list's order. Needed after GrowAll, which uses
// Leaves for one split at a time.
void TListeNodeC45::RestoreLeaves() {
  int32_t leaves = 0;
  for (TObject* item : *this) leaves += static_cast<TNode*>(item)->IsLeaf() ? 1 : 0;
  Leaves.Clear();
  Leaves.SetCapacity(leaves);
  for (TObject* item : *this)
    if (static_cast<TNode*>(item)->IsLeaf()) Leaves.Add(item);
}

void TListeNodeC45::ActivateSplit(int32_t leafIndex) {
  // Fetched before the base call, which changes Leaves and may leave the index pointing elsewhere.
  auto* leaf = dynamic_cast<TNodeC45*>(GetLeaf(leafIndex));
  TListeNode::ActivateSplit(leafIndex);
  // GrowAll compares this count with its own; only when they agree does it let Pruning gather the
  // examples from the leaves.
  ++RoutedSplits;
  if (leaf && leaf->Orders && !leaf->Ranges.empty()) leaf->Orders->Partition(*leaf);
}

// Takes a short way when every child has exactly one condition, all on the same attribute: the
// column's value alone then decides the child. Other candidates, or a column without values in
// memory, go to the base class.
TExamplePartition TListeNodeC45::RouteExamples(const TNode& leaf, const TAttributeChildNode& candidate) {
  const int32_t n = candidate.Count();
  std::vector<const TProposition*> conditions;
  const TDataVar* column = nullptr;
  bool categories = true;
  for (int32_t i = 0; i < n; ++i) {
    const TPremisse& premise = *candidate.GetChild(i)->Premise;
    const TProposition* condition = premise.Count() == 1 ? premise.GetProposition(0) : nullptr;
    if (!condition || (column && condition->Attribute != column)) {
      column = nullptr;
      break;
    }
    column = condition->Attribute;
    categories = categories && dynamic_cast<const TDiscreteProposition*>(condition);
    conditions.push_back(condition);
  }
  if (!column || !column->Values()) return TListeNode::RouteExamples(leaf, candidate);
  const float* values = column->Values();
  // The first condition that holds wins; -1 means that none does.
  auto childOf = [&](float value) {
    for (int32_t i = 0; i < n; ++i)
      if (conditions[size_t(i)]->Evaluate(value)) return i;
    return int32_t(-1);
  };
  // A category condition reads the value's category code: one child per
  // category position, worked out once (position 0, a value of no category,
  // is evaluated for itself).
  const uint8_t* positions = nullptr;
  std::vector<int32_t> table;
  if (const int32_t a = Orders && categories ? Orders->IndexOf(*column) : -1; a >= 0) {
    const TSortedOrders::TColumn& sorted = Orders->Columns[size_t(a)];
    if (sorted.Built && !sorted.Positions.empty()) {
      positions = sorted.Positions.data();
      // -2 asks for an evaluation of the value itself and remains only for position 0, while -1 is
      // a finished answer meaning no child.
      table.assign(size_t(column->Categories->Count()) + 1, -2);
      for (int32_t p = 1; p <= column->Categories->Count(); ++p)
        table[size_t(p)] = childOf(float(column->Categories->GetModalite(p - 1)->Code));
    }
  }
  // The result n, one past the last child, collects the examples that no child accepts.
  return PartitionExamples(leaf.Examples, n, [&](int32_t e) {
    int32_t to = positions ? table[positions[e]] : -2;
    if (to == -2) to = childOf(values[e]);
    return to >= 0 ? to : n;
  }, WorkersFor(leaf));
}

// Grows the tree until no leaf has a split of positive goodness. Each round explores the new
// leaves, takes the best from the queue and splits it, so a leaf's search is done once however
// long it waits.
void TListeNodeC45::GrowAll() {
  const TColumnLock lock(*ClassAttribute, ColumnBuffer2());
  // The sorted orders, for a growth from the root alone on columns in memory.
  struct DropOrders {
    TListeNodeC45& List;
    // Runs on every way out, an exception included. The nodes lose their pointers before the
    // orders are freed, so none is left pointing to released memory.
    ~DropOrders() {
      if (!List.Orders) return;
      for (TObject* item : List)
        if (auto* node = dynamic_cast<TNodeC45*>(item)) {
          node->Orders = nullptr;
          node->Ranges = {};
        }
      List.Orders.reset();
    }
  } dropOrders{*this};
  LeavesHoldExamples = false;
  GrowthSplits = RoutedSplits = 0;
  // The orders need a lone, unexplored root. The class positions must fit a byte, and below 2^24
  // examples every count is exact in the distributions' floats.
  if (auto* root = dynamic_cast<TNodeC45*>(Root());
      root && Attributes && Leaves.Count() == 1 && Leaves[0] == root && !root->Explored() && !root->Sample &&
      !ClassAttribute->Paged() && ClassAttribute->Categories->Count() < 255 &&
      root->Examples.Size() < (1 << 24)) {
    bool inMemory = true;
    for (int32_t i = 0; i < Attributes->Count(); ++i) inMemory = inMemory && !Attributes->GetAs<TDataVar>(i)->Paged();
    if (inMemory) Orders = std::make_unique<TSortedOrders>(*ClassAttribute, *Attributes, *root);
  }

  // SplitBestLeaf takes the leaf of highest goodness (above 0), the first in
  // Leaves among equals. Leaves keeps its leaves in the order they were
  // created, so a leaf's creation rank stands for its place in Leaves; a
  // leaf's best split never changes once explored.
  struct Ready {
    double Goodness;
    int64_t Rank;
    TNode* Leaf;
    // The queue keeps its greatest element on top, so on equal goodness the lower rank must
    // compare as greater: of (0.3, 4) and (0.3, 2), the second comes out first.
    bool operator<(const Ready& other) const {
      return Goodness != other.Goodness ? Goodness < other.Goodness : Rank > other.Rank;
    }
  };
  std::priority_queue<Ready> ready;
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
      // With the chosen leaf alone in Leaves, index 0 is sure to name it, and what Leaves holds
      // after the split is its children, found without a search through all leaves.
      Leaves.Clear();
      Leaves.Add(leaf);
      ++GrowthSplits;
      ActivateSplit(0);
      // The children hold the examples now, so the split node's copy is dropped. The root keeps
      // its list, which Pruning uses as the reference order.
      if (leaf != Root()) leaf->Examples.SetSize(0);
      // The children, in order; a leaf that gained none cannot be split again.
      for (TObject* child : Leaves)
        if (child != leaf) fresh.push_back(static_cast<TNode*>(child));
    }
  } catch (...) {
    // A failed round leaves Leaves with one split's nodes at most, so it is rebuilt before the
    // exception goes on.
    RestoreLeaves();
    throw;
  }
  RestoreLeaves();
  const TNode* root = Root();
  LeavesHoldExamples = root && GrowthSplits == RoutedSplits;
}

// ------------------------------------------------------------------------ learners

TArbreDecisionC45::TArbreDecisionC45(const TLearningArgs& args) : TArbreDecisionID3(args) {
  const TSettingsReader settings(*Store, Section);
  // The setting is a percentage: 25 becomes 0.25.
  Parameters[ParamConfidenceFactor] = float(settings.Integer(C45Confidence)) / 100.0f;
  Parameters[ParamLeafSize] = float(settings.Integer(C45LeafSize));
  // GrowTree looks for this list type to run GrowAll; with another list it falls back to Grow.
  Nodes = std::make_unique<TListeNodeC45>(*ClassAttribute, Parameters, NodeClassOf<TNodeC45>(), Attributes);
}

void TArbreDecisionC45::GrowTree(const TListeIndividus&) {
  if (auto* nodes = dynamic_cast<TListeNodeC45*>(Nodes.get()))
    nodes->GrowAll();
  else
    Grow(-1);
}

// Pruning starts from Leaves, which the growth must have restored. The two traced counts show how
// many leaves it removed.
void TArbreDecisionC45::Conclude() {
  Nodes->AssignConclusions(true, ContextPriors(), ContextCosts());
  Trace("[C4.5] growing process, number of leaves = " + std::to_string(Nodes->Leaves.Count()));
  Nodes->Pruning(Parameters[ParamConfidenceFactor]);
  Trace("[C4.5] pruning process, number of leaves = " + std::to_string(Nodes->Leaves.Count()));
}

TArbreDecisionC45Improved::TArbreDecisionC45Improved(const TLearningArgs& args) : TArbreDecisionC45(args) {
  const TSettingsReader settings(*Store, Section);
  // Stays 0 if the settings supply no number.
  double rho = 0;
  settings.Number(C45ImprovedRho, rho);
  const int32_t ratio = settings.Integer(C45ImprovedRatio);
  // One parameter carries two settings: the size is rho and the sign bit asks for the ratio. With
  // rho = 0 and the ratio chosen the result is -0, which the sign test still recognises.
  Parameters[ParamSignedRho] = ratio < 1 ? float(rho) : -float(rho);
  // Replaces the list built by the base constructor, whose nodes would propose the plain C4.5
  // candidates.
  Nodes = std::make_unique<TListeNodeC45>(*ClassAttribute, Parameters, NodeClassOf<TNodeC45Improved>(), Attributes);
}

}  // namespace varnel
