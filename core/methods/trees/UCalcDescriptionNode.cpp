/*
 * Grows, prunes and lists a decision tree: nodes count classes per candidate attribute, and the
 * node list turns the best candidate into child nodes. A leaf's examples pass through TryAttribute
 * into its candidates, EndExploration fixes BestIndex, and SplitNode routes the examples to the
 * new children. The node list owns the nodes; Parents, Children and Leaves are bare pointers, so a
 * node must leave them before it is freed. Candidates and examples are given back once used and
 * rebuilt later by routing the root's examples down the path, which relies on SplitPremise and
 * FallbackChild staying as the split left them.
 */
#include "core/methods/trees/UCalcDescriptionNode.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>

#include "core/data/counting/UTableauCroise.h"
#include "core/data/files/UNumberFormat.h"
#include "core/data/model/UCategoryPosition.h"
#include "core/data/model/UExceptions.h"
#include "core/data/model/UListeVariable.h"
#include "core/data/report/UToolTraceLog.h"
#include "core/methods/trees/UCalcSortedColumns.h"
#include "core/methods/trees/UCalcTreeLayout.h"
#include "core/methods/trees/UThreadExogenous.h"
#include "platform/Random.h"
#include "platform/UiPort.h"
#include "platform/WorkerPool.h"

namespace varnel {

namespace {

// Counting scratch of the discrete candidates, kept between calls.
struct CountScratch {
  std::vector<int32_t> AttributeTable, ClassTable, ChildOf;
};
CountScratch& Scratch() {
  // One scratch per thread, because candidates of the same node may be counted on several threads
  // at once. The contents hold only until the next discrete count on the same thread.
  static thread_local CountScratch scratch;
  return scratch;
}

}  // namespace

// ------------------------------------------------------------ TAttributeChildNode

const std::vector<const TVecteur*>& TAttributeChildNode::GetDistributions() {
  // The member vector is refilled on every call and points into the children's own distributions,
  // so the result is stale as soon as a child is added, merged or freed.
  Distributions.clear();
  for (int32_t i = 0; i < Count(); ++i) Distributions.push_back(&GetChild(i)->Distribution);
  return Distributions;
}

// The table is sized classes by children, one vector per child. Its cell (0, 0) is read by the
// callers as the grand total, and a total of 0 means there is nothing to measure.
std::unique_ptr<TTableauCroise> TAttributeChildNode::BuildTable() {
  const auto& vectors = GetDistributions();
  auto table = std::make_unique<TTableauCroise>(Node->ClassAttribute->Categories->Count(), Count());
  table->FillFromVectors(vectors);
  return table;
}

// Gives an evaluation its table after resetting the results. A null return, for fewer than two
// children or a zero total, leaves the candidate at goodness 0 and not accepted, so a caller can
// simply stop there.
std::unique_ptr<TTableauCroise> TAttributeChildNode::StartEvaluation() {
  Goodness = 0;
  SecondValue = 0;
  Accepted = 0;
  if (Count() < 2) return nullptr;
  auto table = BuildTable();
  return table->GetValue(0, 0) > 0 ? std::move(table) : nullptr;
}

// The base measure accepts the candidate whatever its gain, even with no child at all. Such a
// candidate keeps goodness 0, which SplitBestLeaf does not split on.
bool TAttributeChildNode::Evaluate(const TTreeParameters&, TListeNode&) {
  Goodness = 0;
  if (Count() > 0) {
    auto table = BuildTable();
    if (table->GetValue(0, 0) > 0) Goodness = table->Gain();
  }
  Accepted = 1;
  return true;
}

// Tschuprow's value serves ChooseBest as the tie-breaker between candidates of equal goodness. The
// table is built again here because Evaluate may have changed the children.
void TAttributeChildNode::ComputeSecondValue() {
  SecondValue = Count() >= 2 ? BuildTable()->TschuprowValue() : 0;
}

// ------------------------------------------------------------ TCandidateAttribute

TCandidateAttribute::TCandidateAttribute(int32_t attributeCount) : AttributeCount(attributeCount) {}

TCandidateAttribute::~TCandidateAttribute() = default;

// The goodness is copied into the column at this moment, so a candidate must be evaluated before
// it is added. The column is made on the first addition only, with one row per attribute, and
// additions beyond that size are kept but not recorded in it.
int32_t TCandidateAttribute::Add(TObject* item) {
  if (AddedCount == 0 && !GoodnessColumn) {
    GoodnessColumn = std::make_unique<TDataVar>("", nullptr, AttributeCount, 0);
    Order = TListeIndividus(AttributeCount);
    Order.FillAll();
  }
  ++AddedCount;
  if (GoodnessColumn && AddedCount <= GoodnessColumn->Count())
    GoodnessColumn->SetValue(AddedCount, float(static_cast<TAttributeChildNode*>(item)->Goodness));
  return TObjectList::Add(item);
}

// AddedCount follows the shortened list, so that the next addition writes the row matching its
// index. A negative count empties the list.
void TCandidateAttribute::Truncate(int32_t count) {
  while (Count() > std::max(count, 0)) FreeAt(Count() - 1);
  AddedCount = Count();
}

double TCandidateAttribute::BestGoodness() const {
  if (Released) return ReleasedBestGoodness;
  return BestIndex >= 0 && BestIndex < Count() ? GetCandidate(BestIndex)->Goodness : 0;
}

void TCandidateAttribute::Release() {
  // The goodness has to be saved before the candidates are freed, since BestGoodness reads it from
  // the best one. BestIndex and AddedCount are left as they are, which lets RestoreCandidates
  // rebuild the same state.
  ReleasedBestGoodness = BestGoodness();
  FreeAll();
  SetCapacity(0);
  GoodnessColumn.reset();
  Order = TListeIndividus();
  Released = true;
}

// Unlike Release, this forgets the chosen index and the count as well, leaving the list as if no
// search had run.
void TCandidateAttribute::Reset() {
  FreeAll();
  AddedCount = 0;
  BestIndex = -1;
  Released = false;
  GoodnessColumn.reset();
  Order = TListeIndividus();
}

// The column is needed only to sort Order and is dropped afterwards, so a second call does
// nothing.
void TCandidateAttribute::EndExploration() {
  if (!GoodnessColumn) return;
  Order.SortOnPair(*GoodnessColumn, nullptr, false);
  GoodnessColumn.reset();
}

// ------------------------------------------------------------------------- TNode

TNode::TNode(TNodeArgs& args)
    : ClassAttribute(args.ClassAttribute),
      Attributes(args.Attributes),
      NodeList(args.NodeList),
      Parameters(args.Parameters),
      Distribution(args.ClassAttribute->Categories->Count()),
      Examples(std::move(args.Examples)),
      Candidates(args.Attributes ? args.Attributes->Count() : 0),
      SplitPremise(std::make_unique<TPremisse>()),
      CandidateClass(CandidateClassOf<TAttributeChildNode>()) {
  Parents.OwnsItems = false;
  Children.OwnsItems = false;
  if (args.Distribution) Distribution.CopyFrom(*args.Distribution);

  // Mode 2 draws a balanced sample and any other nonzero mode a plain random one. Mode 0 leaves
  // Sample null, and SplitNode takes a non-null Sample as the sign that the candidates were not
  // counted on the full example list.
  const auto mode = int32_t(std::trunc((*Parameters)[ParamSamplingMode]));
  const auto size = int32_t((*Parameters)[ParamSampleSize]);
  if (mode == 2)
    Sample = Examples.BalancedSample(*ClassAttribute, size);
  else if (mode != 0)
    Sample = Examples.RandomSample(size);

  if (args.Parent) Parents.Add(args.Parent);
  if (args.SecondParent) Parents.Add(args.SecondParent);
  // The premise is copied because the candidate holding the original is freed at the end of the
  // split.
  if (args.Child) SplitPremise->AddCopies(*args.Child->Premise);

  // A node sits one level below its deepest parent and one place right of the highest position on
  // that level: with the deepest parent at level 2 and LevelPositions {1, 2, 3}, it gets level 3
  // and position 4. LevelPositions advances in AddNode, so two siblings built before either is
  // added would get the same position.
  if (GetParent()) {
    Level = 0;
    for (TObject* p : Parents) Level = std::max(Level, static_cast<TNode*>(p)->Level);
    ++Level;
    const auto& highest = NodeList->LevelPositions;
    Position = (size_t(Level) <= highest.size() ? highest[size_t(Level) - 1] : 0) + 1;
  }
  PlaceBox();
}

TNode::~TNode() = default;

// An empty node is terminal at once; a node with examples becomes so only after a search that left
// no split. One not yet explored is therefore not terminal.
bool TNode::IsTerminal() { return Total() == 0 || (Explored() && Candidates.HasNoSplit()); }

// Walks from this node up through GetParent and stops at the first premise that excludes the code.
// If started is still false at the end, no premise on the way spoke of the attribute and the value
// is free.
void TNode::CheckValueAllowed(bool& started, bool& allowed, int32_t code, const TDataVar& attribute) const {
  for (const TNode* node = this; node; node = node->GetParent()) {
    PremisseAllowsValue(*node->SplitPremise, attribute, code, allowed, started);
    if (started && !allowed) return;
  }
}

// Takes the class with the largest count, drawing at random on each tie met along the way. With
// three equal counts the third wins with probability 1/2 and the first two with 1/4 each. An empty
// node ties on all its zero counts, so it draws too and still gets a conclusion. Priors and costs
// are ignored here; derived nodes may use them.
void TNode::SetConclusion(const TDataVar& classAttribute, const TVecteur*, const TTableauCroise*) {
  const uint64_t firstDraw = platform::ThreadDraws();
  float best = -1e38f;
  int32_t position = 0;
  for (int32_t c = 1; c <= Distribution.K; ++c) {
    const float v = Distribution.GetValue(c);
    if (v > best) {
      best = v;
      position = c;
    } else if (v == best && platform::RandomUniform() < 0.5) {
      position = c;
    }
  }
  Conclusion = position > 0 ? classAttribute.Categories->GetModalite(position - 1) : nullptr;
  // Keeps the thread's draw count from before the first tie, or -1 when no random number was used,
  // so a conclusion that depended on chance can be told from one that did not.
  ConclusionDraw = platform::ThreadDraws() != firstDraw ? int64_t(firstDraw) : -1;
  ConclusionOf = nullptr;
}

int32_t TNode::FindBestSplit() { return FindBestSplitOn(nullptr); }

// A node with at most one example, or with a single class present (entropy 0), gets -1 without any
// candidate being built. An explored node answers from its stored BestIndex, so SplitBestLeaf can
// ask every leaf again at each step without a new search.
int32_t TNode::FindBestSplitOn(platform::TTaskBoard* board) {
  if (Total() <= 1 || Distribution.Entropy() == 0) return -1;
  if (Explored()) return Candidates.BestIndex;
  return board || SearchesThreaded() ? ExploreSplitThreaded(board) : ExploreSplit();
}

// A single paged column, the class included, rules threads out: the sequential search brings
// columns in one at a time through a lock on one buffer. WorkersFor relies on the same test.
bool TNode::SearchesThreaded() const {
  if (platform::RunThreadCount() <= 1 || !Attributes || Attributes->Count() == 0 || ClassAttribute->Paged())
    return false;
  for (int32_t i = 0; i < Attributes->Count(); ++i)
    if (Attributes->GetAs<TDataVar>(i)->Paged()) return false;
  return true;
}

void TNode::ThreadAttributes(platform::TTaskBoard* board) {
  platform::TWorkerPool* pool = NodeList ? NodeList->Workers.get() : nullptr;
  // A task board given by the caller goes before the list's worker pool; with neither, the manager
  // works with the current run's thread count.
  const auto kept = board  ? std::make_unique<TThreadManageExogenous>(*board)
                    : pool ? std::make_unique<TThreadManageExogenous>(*pool)
                           : std::make_unique<TThreadManageExogenous>(platform::RunThreadCount());
  TThreadManageExogenous& manager = *kept;
  const int32_t n = Attributes ? Attributes->Count() : 0;
  try {
    for (int32_t i = 0; i < n; ++i) manager.AddJob(*this, i, *Attributes->GetAs<TDataVar>(i));
    // At the root, the sorted columns are built first, each on its own, and
    // the candidates after them: the threads then end the run on short jobs
    // (the sweeps, the counts) rather than on whole sorts.
    if (TSortedColumns* columns = NodeList ? NodeList->Columns.get() : nullptr;
        pool && !board && columns && columns->BuildsFor(*this))
      manager.RunByAttribute([columns](int32_t attribute) { columns->Build(attribute); });
    else
      manager.Run();
  } catch (...) {
    // The search did not run through: no candidate may look explored.
    Candidates.Truncate(0);
    throw;
  }
  if (const TExogenous* failure = manager.FirstFailure()) {
    // The sequential search stops at the failing candidate.
    Candidates.Truncate(failure->AttributeIndex);
    try {
      // With a failure at index 3, candidates 0 to 2 stay. The stored exception is thrown again
      // only to read its message, which leaves with the same trace text and type as from
      // TryAttribute, so callers need not know which search ran.
      std::rethrow_exception(failure->Error);
    } catch (const std::exception& e) {
      Trace("ERROR, TNode.TryAttribute(" + failure->Attribute->Name + ") --> " + e.what());
      throw EVarnelError(e.what());
    }
  }
}

int32_t TNode::ExploreSplitThreaded(platform::TTaskBoard* board) {
  try {
    ThreadAttributes(board);
  } catch (const std::exception& e) {
    Trace(std::string("ERROR, TNode.ExploreSplitThreaded() :: self.ThreadAttributes() = ") + e.what());
    throw EVarnelError(e.what());
  }
  try {
    EndExploration();
  } catch (const std::exception& e) {
    Trace(std::string("ERROR, TNode.ExploreSplitThreaded() >>> ") + e.what());
    throw EVarnelError(e.what());
  }
  return Candidates.BestIndex;
}

int32_t TNode::ExploreSplit() {
  try {
    for (int32_t i = 0; i < (Attributes ? Attributes->Count() : 0); ++i) {
      auto& attribute = *Attributes->GetAs<TDataVar>(i);
      // The lock covers one attribute's turn and is released before the next one takes the same
      // buffer.
      const TColumnLock lock(attribute, ColumnBuffer1());
      TryAttribute(attribute);
    }
    EndExploration();
  } catch (const std::exception& e) {
    const std::string text = "ERROR, TNode.ExploreSplit(), node (" + std::to_string(Level) + ", " +
                             std::to_string(Position) + ") >>> " + e.what();
    Trace(text);
    throw EVarnelError(e.what());
  }
  return Candidates.BestIndex;
}

// Picks the accepted candidate of highest goodness, then of highest second value; on a full tie
// the earlier one stays. With (0.3, 0.1), (0.3, 0.2) and (0.2, 0.9) the result is 1. Because
// bestSecond starts at -1e38, an accepted candidate of goodness 0 can be chosen too; -1 means that
// none was accepted.
int32_t TCandidateAttribute::ChooseBest() const {
  double bestGoodness = 0, bestSecond = -1e38;
  int32_t best = -1;
  for (int32_t i = 0; i < Count(); ++i) {
    const TAttributeChildNode& candidate = *GetCandidate(i);
    if (!candidate.Accepted) continue;
    if (candidate.Goodness > bestGoodness ||
        (candidate.Goodness == bestGoodness && candidate.SecondValue > bestSecond)) {
      bestGoodness = candidate.Goodness;
      bestSecond = candidate.SecondValue;
      best = i;
    }
  }
  return best;
}

void TNode::EndExploration() {
  Candidates.BestIndex = Candidates.ChooseBest();
  // The stop test may read the outcome of the exploration.
  if (IsTerminal()) Candidates.BestIndex = -1;
  Candidates.EndExploration();
}

// The candidate's class comes from CandidateClass, so a derived tree supplies its own measure. It
// is filled and evaluated before it joins the list, and it joins even when it is not accepted:
// list indices then follow attribute indices.
bool TNode::TryAttribute(TDataVar& attribute) {
  std::unique_ptr<TAttributeChildNode> candidate = CandidateClass(attribute, *this);
  try {
    if (attribute.IsDiscrete())
      CreateChildDiscrete(attribute, *candidate);
    else
      CreateChildContinuous(attribute, *candidate, CutCriterion);
  } catch (const std::exception& e) {
    Trace("ERROR, TNode.TryAttribute(" + attribute.Name + ") --> " + e.what());
    throw EVarnelError(e.what());
  }
  return Candidates.AddNew(std::move(candidate))->Accepted != 0;
}

// childOf is indexed by category position from 1, and slot 0 stays -1 for values outside the
// categories. With three categories of which an ancestor excludes the second, it becomes {-1, 0,
// -1, 1} and the candidate gets two children with zero counts.
void TNode::AddCategoryChildren(TDataVar& attribute, TAttributeChildNode& candidate, std::vector<int32_t>& childOf) {
  const int32_t k = ClassAttribute->Categories->Count();
  const TListeModalite& categories = *attribute.Categories;
  childOf.assign(size_t(categories.Count()) + 1, -1);
  for (int32_t p = 1; p <= categories.Count(); ++p) {
    const int32_t code = categories.GetModalite(p - 1)->Code;
    bool started = false, allowed = true;
    CheckValueAllowed(started, allowed, code, attribute);
    if (started && !allowed) continue;
    const float codes[] = {float(code)};
    auto premise = std::make_unique<TPremisse>();
    premise->AddProposition(std::make_unique<TDiscreteProposition>(attribute, codes, TProposition::opIn));
    childOf[size_t(p)] = candidate.Count();
    candidate.AddNew(std::make_unique<TChildNode>(std::move(premise), this, TVecteur(k)));
  }
}

void TNode::AddCutChild(TDataVar& attribute, TAttributeChildNode& candidate, float threshold, uint8_t op,
                        const TVecteur& counts) {
  auto premise = std::make_unique<TPremisse>();
  premise->AddProposition(std::make_unique<TContinuousProposition>(attribute, threshold, op));
  candidate.AddNew(std::make_unique<TChildNode>(std::move(premise), this, counts));
}

// The sorted columns do the counting when they can; otherwise the working examples are read once.
// Both ways must leave the same thing behind, one child per allowed category with its class
// counts, since the evaluation below does not know which was used.
bool TNode::CreateChildDiscrete(TDataVar& attribute, TAttributeChildNode& candidate) {
  TSortedColumns* columns = NodeList ? NodeList->Columns.get() : nullptr;
  if (!columns || !columns->CountCategories(*this, attribute, candidate)) {
    const TListeModalite& categories = *attribute.Categories;
    CountScratch& s = Scratch();
    // ChildOf[p]: the candidate's child for the category at position p, -1 when an
    // ancestor's premise on the attribute excludes it.
    AddCategoryChildren(attribute, candidate, s.ChildOf);

    // One pass over the working examples.
    std::vector<float*> counts(size_t(candidate.Count()));
    // These raw pointers are taken once all children exist, and no child is added during the
    // count, so they stay valid through the loop.
    for (int32_t i = 0; i < candidate.Count(); ++i)
      counts[size_t(i)] = candidate.GetChild(i)->Distribution.Data.data();
    const TCategoryPositions positionOf(categories, s.AttributeTable);
    const TCategoryPositions classOf(*ClassAttribute->Categories, s.ClassTable);
    for (const int32_t e : WorkingExamples()) {
      // A value of no known category has position 0 and so child -1. Examples skipped here or for
      // an unknown class enter no count, which keeps v[0] equal to the sum of the class cells.
      const int32_t child = s.ChildOf[size_t(positionOf(attribute.GetValue(e)))];
      if (child < 0) continue;
      const int32_t c = classOf(ClassAttribute->GetValue(e));
      if (c == 0) continue;
      float* v = counts[size_t(child)];
      v[c] += 1;
      v[0] += 1;
    }
  }
  // The second value must come after Evaluate: an evaluation may merge children, and
  // StartEvaluation sets SecondValue back to 0.
  candidate.Evaluate(*Parameters, *NodeList);
  candidate.ComputeSecondValue();
  return candidate.Accepted != 0;
}

// Cuts the attribute in two at the threshold the criterion finds. Without usable sorted columns
// the working examples are copied and sorted here, the node's own list keeping its order. With no
// examples there is no child, and the evaluation still runs on the empty candidate.
bool TNode::CreateChildContinuous(TDataVar& attribute, TAttributeChildNode& candidate, TCutCriterion criterion) {
  try {
    TSortedColumns* columns = NodeList ? NodeList->Columns.get() : nullptr;
    if (!columns || !columns->CutSorted(*this, attribute, candidate, criterion)) {
      TListeIndividus sorted;
      sorted.CopyFrom(WorkingExamples());
      sorted.SortOnVariable(attribute);
      if (sorted.Size() > 0) {
        const float low = attribute.GetValue(sorted.Get(1));
        // The upper bound lies one above the largest value so that this value falls inside the
        // interval: values from 2 to 7 give the bounds 2 and 8. Both ends are read before the
        // sorted list is moved away.
        const float high = attribute.GetValue(sorted.Get(sorted.Size())) + 1;
        TIntervalle interval(nullptr, ClassAttribute, high, low);
        interval.Examples = std::move(sorted);
        // The criterion counts the classes of both sides when it cuts; the
        // whole interval is counted only when it does not.
        float cut = 0;
        std::unique_ptr<TIntervalle> upper;
        auto child = [&](float threshold, uint8_t op, const TVecteur& counts) {
          AddCutChild(attribute, candidate, threshold, op, counts);
        };
        // A cut at 35 gives the children "less than 35" and "35 or more". Without a criterion or a
        // cut, a single child from the lowest value up takes all the examples; being alone, it
        // gets a second value of 0.
        if (criterion && criterion(attribute, *ClassAttribute, interval, cut, upper)) {
          child(cut, TProposition::opLess, *interval.ClassCounts);
          child(cut, TProposition::opGreaterOrEqual, *upper->ClassCounts);
        } else {
          interval.ClassCounts->CountExamples(interval.Examples, *ClassAttribute);
          child(low, TProposition::opGreaterOrEqual, *interval.ClassCounts);
        }
      }
    }
    candidate.Evaluate(*Parameters, *NodeList);
    candidate.ComputeSecondValue();
  } catch (const std::exception& e) {
    Trace("ERROR, TNode.CreateChildContinuous(" + attribute.Name + ") --> " + e.what());
    throw EVarnelError(e.what());
  }
  return candidate.Accepted != 0;
}

// Frees the whole subtree, deepest nodes first. It works on a copy of the child list because the
// nested calls and removals change the lists. It does not put this node back among the leaves;
// CutBelow does that.
void TNode::RemoveChildren(TListeNode& list) {
  const std::vector<TObject*> children(Children.begin(), Children.end());
  for (TObject* item : children) {
    auto* child = static_cast<TNode*>(item);
    child->RemoveChildren(list);
    child->Children.Clear();
    list.Leaves.Remove(child);
    // A child with a second parent must be unhooked there before it is freed, or that parent would
    // keep a dangling pointer. The other parent may have become a leaf, so it is concluded again.
    for (TObject* p : std::vector<TObject*>(child->Parents.begin(), child->Parents.end())) {
      auto* parent = static_cast<TNode*>(p);
      if (parent == this) continue;
      parent->Children.Remove(child);
      parent->SetConclusion(*ClassAttribute, nullptr, nullptr);
    }
    list.FreeObject(child);
  }
  Children.Clear();
  FallbackChild = -1;
}

// The first child whose premise covers the example wins, so the children's order matters where
// premises overlap. What no child covers goes to the fallback child, as at the split; null means
// there is none.
TNode* TNode::RouteExample(int32_t example) const {
  for (int32_t i = 0; i < Children.Count(); ++i)
    if (GetChild(i)->SplitPremise->CoversOnOwnColumns(example)) return GetChild(i);
  return FallbackChild >= 0 && FallbackChild < Children.Count() ? GetChild(FallbackChild) : nullptr;
}

// Classification with a given attribute list is stricter than RouteExample: the fallback is used
// only when some premise met a value it does not know. A known value that fits no child gives
// null.
TNode* TNode::ClassifyingChild(const TObjectList& attributes, int32_t example) const {
  bool unknown = false;
  for (int32_t i = 0; i < Children.Count(); ++i) {
    TPremisse& premise = *GetChild(i)->SplitPremise;
    if (premise.CoversIfResolvable(attributes, example)) return GetChild(i);
    unknown = unknown || premise.ReadsUnknownValue(attributes, example);
  }
  return unknown && FallbackChild >= 0 && FallbackChild < Children.Count() ? GetChild(FallbackChild) : nullptr;
}

// Refills the node's list from the root's examples, in the root's order, by following the routing
// at each ancestor. Returns false with the list untouched when the node does not hang from the
// root, and also when no example reaches it.
bool TNode::RebuildExamples() {
  platform::BusyCursor cursor;
  const TNode* root = NodeList->Root();
  std::vector<const TNode*> path;
  for (const TNode* node = this; node; node = node->GetParent()) path.push_back(node);
  std::reverse(path.begin(), path.end());
  if (path.front() != root) return false;

  std::vector<int32_t> reached;
  for (const int32_t e : root->Examples) {
    // With the path root, A, B, an example sent to A and then to B brings step to 3, the path's
    // length, and is kept; one sent elsewhere at any point stops short.
    size_t step = 1;
    while (step < path.size() && path[step - 1]->RouteExample(e) == path[step]) ++step;
    if (step == path.size()) reached.push_back(e);
  }
  // The root is the source of the examples, so its own list is never rewritten.
  if (this != root) {
    Examples.SetSize(int32_t(reached.size()));
    for (size_t i = 0; i < reached.size(); ++i) Examples.Put(int32_t(i) + 1, reached[i]);
  }
  return !reached.empty();
}

void TNode::ResolveAttributes(const TObjectList& attributes) { SplitPremise->ResolveAttributes(attributes); }

// The root keeps its candidates. A node not yet searched is left alone, since marking it released
// would make it look as if it had a result to restore.
void TNode::ReleaseCandidates() {
  if (!IsRoot() && Explored() && !Candidates.Released) Candidates.Release();
}

// Runs the search again for a node whose candidates were given back. The node's list may be empty
// by then, as a split node gives its examples up, so the search runs on the list as it stood at
// creation. If it fails, the node goes back to the released state with its saved index, count and
// goodness, and a later call can try again.
void TNode::RestoreCandidates() {
  if (!Candidates.Released) return;
  const int32_t added = Candidates.AddedCount, best = Candidates.BestIndex;
  const double goodness = Candidates.ReleasedBestGoodness;
  TListeIndividus created = ExamplesAsCreated();
  std::swap(Examples, created);
  // Hands the node its own list back on both the normal and the failing way out. It is declared
  // after created, so it is destroyed first, while both lists still exist.
  struct GiveBack {
    TListeIndividus& Kept;
    TListeIndividus& Current;
    ~GiveBack() { std::swap(Current, Kept); }
  } giveBack{created, Examples};
  Candidates.Reset();
  try {
    if (SearchesThreaded())
      ExploreSplitThreaded();
    else
      ExploreSplit();
  } catch (...) {
    Candidates.FreeAll();
    Candidates.GoodnessColumn.reset();
    Candidates.Order = TListeIndividus();
    Candidates.Released = true;
    Candidates.AddedCount = added;
    Candidates.BestIndex = best;
    Candidates.ReleasedBestGoodness = goodness;
    throw;
  }
  // The index chosen before the release stands, whatever the repeated search picked, so the split
  // carried out is the one already ranked.
  Candidates.BestIndex = best;
  Candidates.ReleasedBestGoodness = 0;
}

// Recomputes the examples that reached the node at its split, leaving the node unchanged. A node
// with several parents on its path gets a copy of its present list, and one that does not hang
// from the root an empty list.
TListeIndividus TNode::ExamplesAsCreated() const {
  const TNode* root = NodeList ? NodeList->Root() : nullptr;
  std::vector<const TNode*> path;
  for (const TNode* node = this; node; node = node->GetParent()) {
    if (node->Parents.Count() > 1) {
      // Reached through several parents: no single path to route along.
      TListeIndividus kept;
      kept.CopyFrom(Examples);
      return kept;
    }
    path.push_back(node);
  }
  std::reverse(path.begin(), path.end());
  if (path.front() != root) return TListeIndividus();

  std::vector<int32_t> current(root->Examples.begin(), root->Examples.end()), next, uncovered;
  for (size_t step = 1; step < path.size(); ++step) {
    const TNode& parent = *path[step - 1];
    const int32_t index = parent.Children.IndexOf(path[step]);
    next.clear();
    uncovered.clear();
    for (const int32_t e : current) {
      int32_t to = -1;
      for (int32_t i = 0; i < parent.Children.Count() && to < 0; ++i)
        if (parent.GetChild(i)->SplitPremise->CoversOnOwnColumns(e)) to = i;
      if (to < 0)
        uncovered.push_back(e);
      else if (to == index)
        next.push_back(e);
    }
    // The fallback child takes uncovered examples after its covered ones: if it covers 1 and 4 of
    // {1, 2, 3, 4}, another child covers 3 and none covers 2, the list is {1, 4, 2}.
    // RebuildExamples would give {1, 2, 4}, so the two are not interchangeable where order counts.
    if (index == parent.FallbackChild) next.insert(next.end(), uncovered.begin(), uncovered.end());
    current.swap(next);
  }
  TListeIndividus examples(int32_t(current.size()));
  for (size_t i = 0; i < current.size(); ++i) examples.Put(int32_t(i) + 1, current[i]);
  return examples;
}

// Recurses to the root, which starts with one rule, and adds this node's premise to each rule on
// the way back. A node yields one rule per path from the root: two parents, each with one path,
// give two rules.
std::unique_ptr<TBaseRegle> TNode::BuildRules() const {
  auto rules = std::make_unique<TBaseRegle>(*ClassAttribute);
  if (Parents.Count() == 0)
    rules->AddRegle(NewRegle(*ClassAttribute));
  for (TObject* parent : Parents) rules->AddCopies(*static_cast<const TNode*>(parent)->BuildRules());
  for (int32_t i = 0; i < rules->Count(); ++i) rules->GetRegle(i)->AddCopies(*SplitPremise);
  return rules;
}

// Computed on first use and then kept, so later changes to the tree do not show in it. Nodes other
// than the root pass the root's result along, which is therefore computed first. Their examples
// are rebuilt because a split node's own list has been emptied. Without attributes the result is
// null.
TLstStatDesComp* TNode::Characterisation() {
  if (!CharacterisationCache && Attributes) {
    TNode* root = GetParent() && NodeList ? NodeList->Root() : nullptr;
    const TLstStatDesComp* global = root && root != this ? root->Characterisation() : nullptr;
    if (IsRoot()) {
      CharacterisationCache = BuildNodeCharacterisation(*ClassAttribute, *Attributes, Examples, nullptr);
    } else {
      const TListeIndividus examples = ExamplesAsCreated();
      CharacterisationCache = BuildNodeCharacterisation(*ClassAttribute, *Attributes, examples, global);
    }
  }
  return CharacterisationCache.get();
}

// Also null while the candidates are released, because the list is then empty although BestIndex
// is kept. SplitNode therefore restores them first.
TAttributeChildNode* TNode::BestCandidate() const {
  const int32_t best = Candidates.BestIndex;
  return best >= 0 && best < Candidates.Count() ? Candidates.GetCandidate(best) : nullptr;
}

// -------------------------------------------------------------------- TListeNode

TListeNode::TListeNode(TDataVar& classAttribute, TTreeParameters& parameters, TNodeClass nodeClass,
                       TObjectList* attributes)
    : NodeClass(nodeClass), ClassAttribute(&classAttribute), Attributes(attributes), Parameters(&parameters) {
  Leaves.OwnsItems = false;
}

TListeNode::~TListeNode() { ClearNodes(); }

TNode* TListeNode::CreateRoot(const TListeIndividus& examples) {
  const int32_t k = ClassAttribute->Categories->Count();
  TVecteur counts(k);
  // With workers, the list is copied and its classes counted in chunks on
  // them, each chunk's share of fewer than 2^24 examples (its counts, and
  // their sums, exact in floats).
  platform::TWorkerPool* pool = ClassAttribute->Values() ? Workers.get() : nullptr;
  const platform::TChunks chunks(examples.Size(), pool);
  if (chunks.Count() <= 1 || examples.Size() / chunks.Count() >= (1 << 24)) {
    counts.CountExamples(examples, *ClassAttribute);
    return CreateRoot(examples, counts);
  }
  // Each chunk writes its own stretch of the copy and its own count vector, so the workers need no
  // lock. The sums below run in double and include cell 0, the total.
  TListeIndividus copy = TListeIndividus::ToFill(examples.Size());
  std::vector<TVecteur> shares(size_t(chunks.Count()), TVecteur(k));
  chunks.Run(pool, [&](int32_t c, int32_t first, int32_t last) {
    const std::span<const int32_t> share(examples.begin() + first, size_t(last - first));
    std::copy(share.begin(), share.end(), copy.Data() + first);
    shares[size_t(c)].CountExamples(share, *ClassAttribute);
  });
  for (int32_t p = 0; p <= k; ++p) {
    double total = 0;
    for (const TVecteur& share : shares) total += share.Data[size_t(p)];
    counts.Data[size_t(p)] = float(total);
  }
  return AddRoot(std::move(copy), counts);
}

TNode* TListeNode::CreateRoot(const TListeIndividus& examples, const TVecteur& counts) {
  TListeIndividus copy;
  copy.CopyFrom(examples);
  return AddRoot(std::move(copy), counts);
}

TNode* TListeNode::AddRoot(TListeIndividus examples, const TVecteur& counts) {
  TTreeDrawingSettings& drawing = TreeDrawing();
  // The box width is set before the root is built, since a node places its box in its constructor.
  // With 1500 examples there are 4 digits and the width is (4 + 5) * 10 + 60 = 150.
  drawing.Digits = int32_t(std::to_string(examples.Size()).size());
  drawing.BoxWidth = (drawing.Digits + 5) * 10 + 60;
  TNodeArgs args;
  args.ClassAttribute = ClassAttribute;
  args.Parameters = Parameters;
  args.NodeList = this;
  args.Distribution = &counts;
  args.Examples = std::move(examples);
  args.Attributes = Attributes;
  return AddNode(NewNode(args));
}

// Links the node under its parents, which stop being leaves, and then hands it over to the list.
// The links are made first because node is empty after the move.
TNode* TListeNode::AddNode(std::unique_ptr<TNode> node) {
  for (TObject* p : node->Parents) {
    auto* parent = static_cast<TNode*>(p);
    parent->Children.Add(node.get());
    Leaves.Remove(parent);
  }
  TNode* raw = AddNew(std::move(node));
  Leaves.Add(raw);
  ExtentX = std::max(ExtentX, raw->Right);
  ExtentY = std::max(ExtentY, raw->Bottom);
  if (LevelPositions.size() < size_t(raw->Level)) LevelPositions.resize(size_t(raw->Level), 0);
  LevelPositions[size_t(raw->Level) - 1] = std::max(LevelPositions[size_t(raw->Level) - 1], raw->Position);
  return raw;
}

// One step of best-first growth: every leaf is searched if it has not been yet, and the one of
// highest goodness is split. Leaves at 0.1, 0.4 and 0.4 give index 1, the first of equals.
// Goodness must be above 0; otherwise -1 tells the caller that growth is over. The class column
// stays locked throughout.
int32_t TListeNode::SplitBestLeaf() {
  const TColumnLock lock(*ClassAttribute, ColumnBuffer2());

  double best = 0;
  int32_t index = -1;
  for (int32_t i = 0; i < Leaves.Count(); ++i) {
    TNode* leaf = GetLeaf(i);
    const int32_t b = leaf->FindBestSplit();
    if (b < 0) {
      // Explored without a split: the node information window builds its
      // candidates again when it shows them.
      leaf->ReleaseCandidates();
      continue;
    }
    const double goodness = leaf->Candidates.BestGoodness();
    if (goodness > best) {
      best = goodness;
      index = i;
    }
  }
  if (index >= 0) {
    // The pointer is taken before the split, because AddNode removes the leaf from Leaves and the
    // index then names another node.
    TNode* leaf = GetLeaf(index);
    ActivateSplit(index);
    // The examples of a split node are given back, their memory with them
    // (the children's lists may take it up); they are rebuilt if the node
    // becomes a leaf again.
    if (leaf != Root()) leaf->Examples = TListeIndividus();
  }
  return index;
}

void TListeNode::ActivateSplit(int32_t leafIndex) {
  SplitNode(*GetLeaf(leafIndex), [this](std::unique_ptr<TNode> child) { AddNode(std::move(child)); });
}

// Builds the children of the node's best candidate and passes each to add, which decides how it
// joins the tree; ActivateSplit links it at once. Nothing happens when there is no candidate or it
// has no child.
void TListeNode::SplitNode(TNode& node, const std::function<void(std::unique_ptr<TNode>)>& add) {
  TNode* leaf = &node;
  leaf->RestoreCandidates();
  TAttributeChildNode* candidate = leaf->BestCandidate();
  if (!candidate || candidate->Count() == 0) return;
  const int32_t n = candidate->Count();

  // Examples that no premise covers join the child that received the most.
  TExamplePartition routed = RouteExamples(*leaf, *candidate);
  const int32_t fallback = routed.Fallback;
  // The candidate's counts fit the children only when they were made on the full list and each
  // example was covered. If a child counted 40 and also receives 3 uncovered examples, its
  // distribution must say 43, so the classes are counted anew.
  const bool recount = leaf->Sample != nullptr || routed.Uncovered > 0;

  for (int32_t i = 0; i < n; ++i) {
    TNodeArgs args;
    args.ClassAttribute = ClassAttribute;
    args.Parameters = Parameters;
    args.NodeList = this;
    args.Child = candidate->GetChild(i);
    args.Parent = leaf;
    args.Attributes = Attributes;
    args.Examples = std::move(routed.Children[size_t(i)]);
    TVecteur counted(ClassAttribute->Categories->Count());
    if (recount) {
      counted.CountExamples(args.Examples, *ClassAttribute);
      args.Distribution = &counted;
    } else {
      args.Distribution = &candidate->GetChild(i)->Distribution;
    }
    add(NewNode(args));
  }
  leaf->FallbackChild = fallback;
  // The new children hold copies of what they need of the split.
  leaf->ReleaseCandidates();
  if (Columns) {
    SortedSplits.fetch_add(1, std::memory_order_relaxed);
    HandDownColumns(*leaf);
  }
}

void TListeNode::HandDownColumns(TNode& node) { Columns->Partition(node, WorkersFor(node)); }

// Uses the route the sorted columns offer for this candidate, when there is one, and otherwise
// partitions by the candidate itself.
TExamplePartition TListeNode::RouteExamples(const TNode& leaf, const TAttributeChildNode& candidate) {
  if (Columns)
    if (const auto route = Columns->Router(candidate))
      return PartitionExamples(leaf.Examples, *route, WorkersFor(leaf));
  return PartitionExamples(leaf.Examples, candidate, WorkersFor(leaf));
}

// The nodes' SortedRanges and SortedClassCounts are cleared first, so that none keeps data
// belonging to columns that are gone.
void TListeNode::DropSortedColumns() {
  for (TObject* item : *this) {
    static_cast<TNode*>(item)->SortedRanges = {};
    static_cast<TNode*>(item)->SortedClassCounts = {};
  }
  // With workers, one of them frees the columns as it ends.
  if (Workers && Columns)
    Workers->FreeWhenRetired(std::move(Columns));
  else
    Columns.reset();
}

// Old columns are dropped in any case. Where the new ones are not wanted or do not fit, Columns
// stays null and the nodes count and sort for themselves.
void TListeNode::StartSortedColumns() {
  Columns.reset();
  SortedSplits = 0;
  if (SortsColumns && Root() && TSortedColumns::Fit(*Root())) {
    platform::TWorkerPool* pool = WorkersFor(*Root());
    // The workers start while the columns' arrays are made.
    if (pool) pool->Start();
    Columns = std::make_unique<TSortedColumns>(*Root(), pool);
  }
}

// Nodes are concluded in list order, which for the base SetConclusion also fixes the order of the
// random tie draws.
void TListeNode::AssignConclusions(bool allNodes, const TVecteur* priors, const TTableauCroise* costs) {
  const TObjectList& nodes = allNodes ? static_cast<const TObjectList&>(*this) : Leaves;
  for (TObject* node : nodes) static_cast<TNode*>(node)->SetConclusion(*ClassAttribute, priors, costs);
}

// Turns the node into a leaf, concluded from its distribution, which it kept when it was split.
// Its examples are not restored here; RebuildEmptyLeaves or RebuildExamples does that.
void TListeNode::CutBelow(TNode& node) {
  node.RemoveChildren(*this);
  node.SetConclusion(*ClassAttribute, nullptr, nullptr);
  // The leaves and highest positions are collected afresh over all nodes, because removing a
  // shared child can turn a node elsewhere into a leaf.
  Leaves.Clear();
  LevelPositions.clear();
  for (int32_t i = 0; i < Count(); ++i) {
    const TNode* n = GetNode(i);
    if (n->IsLeaf()) Leaves.Add(GetNode(i));
    if (LevelPositions.size() < size_t(n->Level)) LevelPositions.resize(size_t(n->Level), 0);
    LevelPositions[size_t(n->Level) - 1] = std::max(LevelPositions[size_t(n->Level) - 1], n->Position);
  }
}

// Gathers the rules of all leaves, measures them on the root's examples and filters them last, so
// the filter sees evaluated rules. Window messages are handled after each leaf, which keeps the
// display alive on a large tree.
std::unique_ptr<TBaseRegle> TListeNode::BuildRuleBase() {
  auto rules = std::make_unique<TBaseRegle>(*ClassAttribute);
  for (int32_t i = 0; i < Leaves.Count(); ++i) {
    rules->AddCopies(*GetLeaf(i)->BuildRules());
    platform::Port().SetStatusText(1, std::to_string(i) + " generated rules");
    platform::Port().ProcessMessages();
  }
  platform::Port().SetStatusText(1, "evaluate rules begin");
  if (const TNode* root = Root(); root && Attributes)
    rules->Evaluate(*ClassAttribute, *Attributes, nullptr, true, root->Examples);
  platform::Port().SetStatusText(1, "evaluate rules end");
  FilterRules(rules);
  return rules;
}

int32_t TListeNode::MaxLevel() const {
  int32_t level = 0;
  for (TObject* leaf : Leaves) level = std::max(level, static_cast<TNode*>(leaf)->Level);
  return level;
}

void TListeNode::ResolveAttributes(const TObjectList& attributes) {
  for (int32_t i = 0; i < Count(); ++i) GetNode(i)->ResolveAttributes(attributes);
}

// The leaf pointers go before the nodes they point to are freed.
void TListeNode::ClearNodes() {
  LaidOut = 0;
  Leaves.Clear();
  LevelPositions.clear();
  FreeAll();
}

// Children are visited before their parent, so merges climb: if one child of the root concludes
// "yes" and the other has two "yes" leaves, the latter becomes a "yes" leaf first and then the
// root does. A child that is not a leaf or has no conclusion prevents the merge.
void TListeNode::MergeSameConclusionLeaves(bool rebuild) {
  if (TNode* root = Root()) {
    PostOrder(*root, [this](TNode& node) {
      if (node.IsLeaf()) return;
      const TModalite* first = node.GetChild(0)->Conclusion;
      if (!first) return;
      for (int32_t i = 0; i < node.Children.Count(); ++i) {
        const TNode* child = node.GetChild(i);
        if (!child->IsLeaf() || !child->Conclusion || child->Conclusion->Code != first->Code) return;
      }
      // Read before CutBelow frees the child, and set again after it, since CutBelow concludes by
      // majority and could settle a tie on another class.
      TModalite* conclusion = node.GetChild(0)->Conclusion;
      CutBelow(node);
      node.Conclusion = conclusion;
    });
  }
  if (rebuild) RebuildEmptyLeaves();
}

// Restores the lists of nodes that gave their examples up at a split and are leaves again. A leaf
// that no example reaches simply gets another empty list. The root is left out, being the source.
void TListeNode::RebuildEmptyLeaves() {
  const TNode* root = Root();
  std::vector<TNode*> empty;
  for (int32_t i = 0; i < Leaves.Count(); ++i)
    if (GetLeaf(i)->Examples.Size() == 0 && GetLeaf(i) != root) empty.push_back(GetLeaf(i));
  if (empty.empty()) return;
  // One walk of the root's examples for all of them.
  platform::BusyCursor cursor;
  std::vector<TListeIndividus> reaching = ExamplesReaching(*root, {empty.begin(), empty.end()}, WorkersFor(*root));
  for (size_t i = 0; i < empty.size(); ++i) empty[i]->Examples = std::move(reaching[i]);
}

// A null result tells the called routine to work without the pool, either because there is none or
// because a column is paged.
platform::TWorkerPool* TListeNode::WorkersFor(const TNode& node) const {
  return Workers && node.SearchesThreaded() ? Workers.get() : nullptr;
}

// ---------------------------------------------------------------------- text form

namespace {

// Writes one line per node, parents before children, indented two spaces per level. A root with
// counts 12 and 3 concluding "yes" reads "root => yes (12, 3)", and a node not yet concluded shows
// "?".
void NodeLines(const TNode& node, const std::string& indent, std::vector<std::string>& lines) {
  std::string line = indent + (node.IsRoot() ? std::string("root") : node.SplitPremise->GetText()) + " => " +
                     (node.Conclusion ? node.Conclusion->Label : std::string("?")) + " (";
  for (int32_t c = 1; c <= node.Distribution.K; ++c)
    line += (c > 1 ? ", " : "") + FormatFloatGeneral(node.Distribution.GetValue(c), 6);
  lines.push_back(line + ")");
  for (int32_t i = 0; i < node.Children.Count(); ++i) NodeLines(*node.GetChild(i), indent + "  ", lines);
}

}  // namespace

std::vector<std::string> TreeText(const TListeNode& nodes) {
  std::vector<std::string> lines;
  if (const TNode* root = nodes.Root()) NodeLines(*root, "", lines);
  return lines;
}

}  // namespace varnel
