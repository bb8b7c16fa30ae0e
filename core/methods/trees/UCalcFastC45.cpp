/*
 * Grows a C4.5 tree on class counts estimated from per-attribute probability tables, then replaces
 * the estimates with counts taken from the examples. PlantRoot counts the classes, builds the
 * tables and makes the root; GrowTree has the nodes estimate their candidates from their own
 * counts and the tables, then recounts; Conclude assigns the conclusions and prunes. The steps
 * depend on that order, because a node finds no table before PlantRoot and the conclusions read
 * the recounted values. Learner, list and nodes share the table held in an attribute's Premisses
 * and the list's DeferConditions flag. One descent helper serves both the recount and the pruning.
 */
#include "core/methods/trees/UCalcFastC45.h"

#include <algorithm>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/data/counting/UTableauCroise.h"
#include "core/data/model/UCategoryCode.h"
#include "core/data/model/UCategoryPosition.h"
#include "core/data/model/UListeVariable.h"
#include "core/data/report/UToolTraceLog.h"
#include "core/methods/bayes/UCalcNaiveBayes.h"
#include "core/methods/trees/UFrmDecisionGraph.h"
#include "platform/UiPort.h"

namespace varnel {

namespace {

// The condition of an attribute's list that a value meets, in constant or
// logarithmic time: the position of its category for the one-per-category
// list of a discrete attribute, the interval holding it for the ascending
// intervals of a continuous one. Lists of another shape are not handled
// (Usable false): their conditions are then evaluated one by one.
class TConditionFinder {
 public:
  // Verifies the shape of the list before the lookup relies on it. An early return leaves Usable
  // false, and the callers then take the slower way through the premises.
  TConditionFinder(const TDataVar& attribute, const TListePremisse& conditions) : Attribute(&attribute) {
    const int32_t n = conditions.Count();
    if (attribute.IsDiscrete()) {
      if (n != attribute.Categories->Count()) return;
      for (int32_t i = 0; i < n; ++i) {
        const TPremisse& premise = *conditions.GetPremisse(i);
        const auto* p = premise.Count() == 1 ? dynamic_cast<const TDiscreteProposition*>(premise.GetProposition(0))
                                             : nullptr;
        // Condition i must hold exactly category i, since the lookup turns a category's position
        // straight into a condition index. Merged or reordered categories fail here.
        if (!p || p->Attribute != &attribute || p->Operator != TProposition::opIn || p->Values->Count() != 1 ||
            p->Values->GetModalite(0) != attribute.Categories->GetModalite(i))
          return;
      }
      Positions.emplace(*attribute.Categories, Scratch);
    } else {
      // Interval i: ">= bound i" and, but for the last, "< bound i + 1".
      for (int32_t i = 0; i < n; ++i) {
        const TPremisse& premise = *conditions.GetPremisse(i);
        const auto* low = premise.Count() >= 1 ? dynamic_cast<const TContinuousProposition*>(premise.GetProposition(0))
                                               : nullptr;
        if (!low || low->Attribute != &attribute || low->Operator != TProposition::opGreaterOrEqual) return;
        // Equal successive bounds pass, because the interval between them is empty and upper_bound
        // steps over it. With bounds 1, 1, 3 a value of 1 gives index 1, as testing [1, 1) and
        // then [1, 3) would.
        if (i > 0 && !(low->Threshold >= Bounds.back())) return;
        Bounds.push_back(low->Threshold);
      }
      // A second pass is needed because the upper end of interval i is compared with bound i + 1,
      // read in the first. The last interval must be open above, so it may hold nothing but its
      // lower bound.
      for (int32_t i = 0; i < n; ++i) {
        const TPremisse& premise = *conditions.GetPremisse(i);
        const auto* high = premise.Count() == 2 ? dynamic_cast<const TContinuousProposition*>(premise.GetProposition(1))
                                                : nullptr;
        const bool last = i + 1 == n;
        if (last ? premise.Count() != 1
                 : !high || high->Attribute != &attribute || high->Operator != TProposition::opLess ||
                       high->Threshold != Bounds[size_t(i) + 1])
          return;
      }
    }
    Usable = true;
  }

  // The index (from 0) of the first condition the example meets, -1 when none.
  int32_t operator()(int32_t example) const {
    const float v = Attribute->GetValue(example);
    // Positions count from 1 with 0 for no category, so subtracting 1 gives the index and the -1
    // alike.
    if (Positions) return (*Positions)(v) - 1;
    if (IsUnknownValue(v) || Bounds.empty() || !(v >= Bounds.front())) return -1;
    // upper_bound finds the first bound above v, and the interval before it holds v. With bounds
    // 1, 3, 5 a value of 3 gives 2 - 1 = 1 and a value of 7 gives 3 - 1 = 2.
    return int32_t(std::upper_bound(Bounds.begin(), Bounds.end(), v) - Bounds.begin()) - 1;
  }

  bool Usable = false;

 private:
  const TDataVar* Attribute;
  // Declared before Positions, which is built with it, so it is destroyed after it.
  std::vector<int32_t> Scratch;
  std::optional<TCategoryPositions> Positions;
  std::vector<float> Bounds;
};

}  // namespace

// Gives nullptr as long as the attribute holds a plain condition list, that is until
// BuildProbabilityTables has wrapped that list in a table.
TTableProba* ProbabilityTableOf(const TDataVar& attribute) {
  return dynamic_cast<TTableProba*>(attribute.Premisses.get());
}

// --------------------------------------------------------------------------- nodes

bool TNodeFastC45::UsedOnPath(const TDataVar& attribute) const {
  // The walk starts at this node, whose own SplitAttribute names the split that made it, and stops
  // before the root, which no split made.
  for (const TNode* node = this; node && !node->IsRoot(); node = node->GetParent())
    if (const auto* fast = dynamic_cast<const TNodeFastC45*>(node); fast && fast->SplitAttribute == &attribute)
      return true;
  return false;
}

void TNodeFastC45::BuildEstimatedCandidate(TDataVar& attribute, TAttributeChildNode& candidate) {
  const int32_t k = ClassAttribute->Categories->Count();
  const auto* list = dynamic_cast<const TListeNodeFastC45*>(NodeList);
  // The root's candidates carry their conditions even while the list defers them; a node in
  // another kind of list gets them too.
  const bool withConditions = !list || !list->DeferConditions || IsRoot();
  if (const TTableProba* table = ProbabilityTableOf(attribute)) {
    const TTableauCroise& p = *table->Probabilities;
    const TListePremisse& conditions = *table->Premisses;
    for (int32_t i = 0; i < conditions.Count(); ++i) {
      auto premise = std::make_unique<TPremisse>();
      if (withConditions) premise->AddCopies(*conditions.GetPremisse(i));
      TVecteur counts(k);
      double total = 0;
      for (int32_t j = 1; j <= k; ++j) {
        // For example, a node with 40 examples of class 1 and 20 of class 2, and a condition with
        // probabilities 0.25 and 0.5, gives a child with 10 and 10, total 20. The counts may be
        // fractional. Columns count from 1, hence i + 1.
        const float n = float(double(Distribution.GetValue(j)) * double(p.GetValue(j, i + 1)));
        counts.SetValue(j, n);
        total += n;
      }
      counts.SetValue(0, float(total));
      candidate.AddNew(std::make_unique<TChildNode>(std::move(premise), this, std::move(counts)));
    }
  }
  // The children are already built at this point, but evaluation is skipped, so a reused attribute
  // cannot be accepted whatever its estimated gain. Its table would otherwise be applied twice to
  // the same counts.
  if (UsedOnPath(attribute)) {
    candidate.Goodness = 0;
    candidate.SecondValue = 0;
    candidate.Accepted = 0;
    return;
  }
  candidate.Evaluate(*Parameters, *NodeList);
  candidate.ComputeSecondValue();
}

// The candidate is stored whether accepted or not. Any standard exception is traced with the
// attribute's name and rethrown as EVarnelError with the same message.
bool TNodeFastC45::TryAttribute(TDataVar& attribute) {
  std::unique_ptr<TAttributeChildNode> candidate = CandidateClass(attribute, *this);
  try {
    BuildEstimatedCandidate(attribute, *candidate);
  } catch (const std::exception& e) {
    Trace("ERROR, TNode.TryAttribute(" + attribute.Name + ") --> " + e.what());
    throw EVarnelError(e.what());
  }
  // Ownership moves into Candidates here, so Accepted is read through the returned pointer and not
  // through the emptied local one.
  return Candidates.AddNew(std::move(candidate))->Accepted != 0;
}

bool TNodeFastC45::CreateChildDiscrete(TDataVar& attribute, TAttributeChildNode& candidate) {
  BuildEstimatedCandidate(attribute, candidate);
  return candidate.Accepted != 0;
}

// The cut criterion is ignored: the intervals were fixed for the whole tree when the tables were
// built, and no cut is searched at the node.
bool TNodeFastC45::CreateChildContinuous(TDataVar& attribute, TAttributeChildNode& candidate, TCutCriterion) {
  BuildEstimatedCandidate(attribute, candidate);
  return candidate.Accepted != 0;
}

// ----------------------------------------------------------------------- node list

TListeNodeFastC45::TListeNodeFastC45(TDataVar& classAttribute, TTreeParameters& parameters, TNodeClass nodeClass,
                                     TObjectList* attributes)
    : TListeNodeC45(classAttribute, parameters, nodeClass, attributes),
      RootCounts(classAttribute.Categories->Count()) {
  // The candidates are estimated from the attributes' tables: nothing reads
  // sorted columns.
  SortsColumns = false;
}

// Turns the leaf's best candidate into child nodes. Without a candidate, or with one that has no
// children, it returns before adding anything and the leaf stays a leaf.
void TListeNodeFastC45::ActivateSplit(int32_t leafIndex) {
  TNode* leaf = GetLeaf(leafIndex);
  leaf->RestoreCandidates();
  TAttributeChildNode* candidate = leaf->BestCandidate();
  if (!candidate || candidate->Count() == 0) return;
  // A candidate built without its conditions gets them now: child i is the
  // attribute's condition i.
  const TTableProba* table = ProbabilityTableOf(*candidate->Attribute);
  for (int32_t i = 0; i < candidate->Count(); ++i) {
    TPremisse& premise = *candidate->GetChild(i)->Premise;
    // The test for an empty premise keeps conditions from being added twice to a candidate built
    // with them, such as the root's.
    if (premise.Count() == 0 && table && i < table->Premisses->Count())
      premise.AddCopies(*table->Premisses->GetPremisse(i));
  }
  for (int32_t i = 0; i < candidate->Count(); ++i) {
    TNodeArgs args;
    args.ClassAttribute = ClassAttribute;
    args.Parameters = Parameters;
    args.NodeList = this;
    args.Child = candidate->GetChild(i);
    args.Parent = leaf;
    // Points into the candidate, as Child does, so the candidate must live until the children are
    // made; that is why it is released after the loop.
    args.Distribution = &candidate->GetChild(i)->Distribution;
    args.Attributes = Attributes;
    std::unique_ptr<TNode> node = NewNode(args);
    // UsedOnPath and TDescent both depend on this mark: without it an attribute could split again
    // lower down, and the descent would find no quick lookup.
    if (auto* fast = dynamic_cast<TNodeFastC45*>(node.get())) fast->SplitAttribute = candidate->Attribute;
    AddNode(std::move(node));
  }
  // The children hold copies of what they need of the split.
  leaf->ReleaseCandidates();
}

TNode* TListeNodeFastC45::CreateRootFromCounts(const TListeIndividus& examples) {
  return CreateRoot(examples, RootCounts);
}

// The walk of an example down a tree of this list: from a node to the first
// child whose split premise covers the example, nullptr when none does. A
// node whose children are its split attribute's conditions in order (as this
// list splits) finds the child by the condition the value meets; any other
// evaluates its children's premises in turn.
class TListeNodeFastC45::TDescent {
 public:
  // Decides once per inner node whether the quick lookup applies. The map is keyed by node address
  // and reflects the children as they are now, so a descent must be built after any change to the
  // tree.
  explicit TDescent(const TListeNodeFastC45& list) {
    std::unordered_map<const TDataVar*, std::unique_ptr<TConditionFinder>> finders;
    for (int32_t i = 0; i < list.Count(); ++i) {
      const TNode& node = *list.GetNode(i);
      if (node.IsLeaf()) continue;
      const auto* first = dynamic_cast<const TNodeFastC45*>(node.GetChild(0));
      const TDataVar* attribute = first ? first->SplitAttribute : nullptr;
      const TTableProba* table = attribute ? ProbabilityTableOf(*attribute) : nullptr;
      // Child c can stand for condition c only if there are as many children as conditions.
      if (!table || table->Premisses->Count() != node.Children.Count()) continue;
      bool same = true;
      for (int32_t c = 0; c < node.Children.Count() && same; ++c) {
        const auto* child = dynamic_cast<const TNodeFastC45*>(node.GetChild(c));
        // Premises are compared by their text, since the children hold copies of the conditions
        // and not the same objects.
        same = child && child->SplitAttribute == attribute &&
               child->SplitPremise->GetText() == table->Premisses->GetPremisse(c)->GetText();
      }
      if (!same) continue;
      // Nodes split on the same attribute share one finder. An unusable one is kept as well, so
      // the shape is not checked again for the next node.
      auto& finder = finders[attribute];
      if (!finder) finder = std::make_unique<TConditionFinder>(*attribute, *table->Premisses);
      if (finder->Usable) FinderOf[&node] = finder.get();
    }
    // Moving the owning pointers leaves the finders at their addresses, so the pointers in
    // FinderOf stay valid.
    for (auto& [attribute, finder] : finders) Finders.push_back(std::move(finder));
  }

  TNode* Next(const TNode& node, int32_t e) const {
    if (auto it = FinderOf.find(&node); it != FinderOf.end()) {
      const int32_t c = (*it->second)(e);
      // A value that meets no condition ends the walk here, as it would if each child's premise
      // had been tried and had failed.
      return c >= 0 ? node.GetChild(c) : nullptr;
    }
    for (int32_t i = 0; i < node.Children.Count(); ++i)
      if (node.GetChild(i)->SplitPremise->CoversOnOwnColumns(e)) return node.GetChild(i);
    return nullptr;
  }

 private:
  std::vector<std::unique_ptr<TConditionFinder>> Finders;
  std::unordered_map<const TNode*, const TConditionFinder*> FinderOf;
};

void TListeNodeFastC45::Recount(const TListeIndividus& examples) {
  // The estimates from the growth must go first, since the pass below adds to what the nodes hold.
  for (TObject* item : *this) static_cast<TNode*>(item)->Distribution.Clear();
  if (Attributes) ResolveAttributes(*Attributes);
  TNode* root = Root();
  if (!root) return;
  std::vector<int32_t> scratch;
  const TCategoryPositions classOf(*ClassAttribute->Categories, scratch);
  const TDescent descent(*this);
  // Entry 0 is the total and entry d the class, so both rise together and the total stays the sum
  // of the classes.
  auto count = [](TNode& node, int32_t d) {
    float* v = node.Distribution.Data.data();
    v[d] += 1;
    v[0] += 1;
  };
  for (const int32_t e : examples) {
    const int32_t d = classOf(ClassAttribute->GetValue(e));
    // An example whose class is not among the categories counts nowhere, not even in the root.
    if (d == 0) continue;
    TNode* node = root;
    count(*node, d);
    while (node && !node->IsLeaf()) {
      node = descent.Next(*node, e);
      // An example that no child covers stays counted in this node but in none below, so the
      // children's totals may add up to less than their parent's.
      if (node) count(*node, d);
    }
  }
}

// Hides the root's examples from the inherited pruning, then fills the empty leaves in a single
// pass over them.
void TListeNodeFastC45::Pruning(double level) {
  TNode* root = Root();
  if (!root) return;
  // The pruning gives every leaf left without examples those of the root
  // that reach it, walking them down by their premises; here they are
  // walked down by their conditions, once, after the pruning.
  TListeIndividus kept;
  std::swap(kept, root->Examples);
  try {
    TListeNodeC45::Pruning(level);
  } catch (...) {
    // The examples are put back on failure too; otherwise the root would be left with an empty
    // list.
    std::swap(kept, root->Examples);
    throw;
  }
  std::swap(kept, root->Examples);
  // A tree pruned down to its root has nothing to hand out: the root already has its examples.
  if (root->IsLeaf()) return;
  // Holds the leaves with empty lists, each entered with no examples. A leaf that already has some
  // is left as it is.
  std::unordered_map<TNode*, std::vector<int32_t>> reached;
  for (TObject* item : Leaves)
    if (static_cast<TNode*>(item)->Examples.Size() == 0) reached[static_cast<TNode*>(item)];
  if (reached.empty()) return;
  const TDescent descent(*this);
  for (const int32_t e : root->Examples) {
    TNode* node = root;
    while (node && !node->IsLeaf()) node = descent.Next(*node, e);
    if (!node) continue;
    // The class is not looked at here, unlike in Recount, so a leaf's list may be longer than its
    // counted total.
    if (auto it = reached.find(node); it != reached.end()) it->second.push_back(e);
  }
  for (auto& [leaf, examples] : reached) {
    // Sized before the writes, whose positions count from 1. A leaf that no example reaches gets
    // size 0.
    leaf->Examples.SetSize(int32_t(examples.size()));
    for (size_t i = 0; i < examples.size(); ++i) leaf->Examples.Put(int32_t(i) + 1, examples[i]);
  }
}

// ------------------------------------------------------------------------- learner

TArbreDecisionFastC45::TArbreDecisionFastC45(const TLearningArgs& args) : TArbreDecisionC45(args) {}

// PlantRoot and GrowTree cast Nodes to this list type without a check, so a replacement must
// derive from it.
std::unique_ptr<TListeNode> TArbreDecisionFastC45::NewNodes() {
  return NodeListOf<TListeNodeFastC45, TNodeFastC45>();
}

void TArbreDecisionFastC45::BuildProbabilityTables(const TListeIndividus& examples) {
  if (!Attributes) return;
  // Must come first: the loop below takes its condition lists from the attributes' Premisses.
  BuildAllPremises(examples);
  const int32_t k = ClassAttribute->Categories->Count();
  std::vector<int32_t> scratch;
  const TCategoryPositions classOf(*ClassAttribute->Categories, scratch);
  for (TObject* item : *Attributes) {
    auto& attribute = *static_cast<TDataVar*>(item);
    auto* conditions = dynamic_cast<TListePremisse*>(attribute.Premisses.get());
    if (!conditions) throw ELearningError("No premises for the attribute " + attribute.Name);
    auto table = std::make_unique<TTableauCroise>(k, conditions->Count());
    // The class x condition counts, each example under the first condition
    // it meets.
    const TConditionFinder find(attribute, *conditions);
    if (find.Usable) {
      const int32_t c = table->C;
      // A flat array with row and column 0 left unused, so that classes and conditions keep their
      // positions from 1. With k = 2 and c = 3 it has 12 entries, and class 2 under condition 1 is
      // entry 2 x 4 + 1 = 9.
      std::vector<float> counts(size_t(k + 1) * size_t(c + 1), 0.0f);
      for (const int32_t e : examples) {
        const int32_t y = classOf(ClassAttribute->GetValue(e));
        const int32_t j = find(e) + 1;
        // Examples without a known class or a matching condition are left out of the totals as
        // well, so the shares of a class that has examples add up to 1 apart from rounding.
        if (y == 0 || j == 0) continue;
        counts[size_t(y) * size_t(c + 1) + size_t(j)] += 1;
      }
      for (int32_t y = 1; y <= k; ++y)
        for (int32_t j = 1; j <= c; ++j) {
          const float n = counts[size_t(y) * size_t(c + 1) + size_t(j)];
          table->SetValue(y, j, n);
          // The margins are summed along with the cells, because the division below takes its
          // totals from column 0.
          table->SetValue(y, 0, table->GetValue(y, 0) + n);
          table->SetValue(0, j, table->GetValue(0, j) + n);
          table->SetValue(0, 0, table->GetValue(0, 0) + n);
        }
    } else {
      table->FillFromPremisses(examples, *ClassAttribute, *Attributes, attribute);
    }
    // Each class row divided by its total: P(condition | class); row 0 gives
    // P(condition).
    for (int32_t i = 0; i <= k; ++i) {
      // Column 0 is not divided and keeps the counts. A class with 8 examples, 2 of them under
      // condition 1, gets 2 / 8 = 0.25; a class with none gets zeros instead of a division by
      // zero.
      const float total = table->GetValue(i, 0);
      for (int32_t j = 1; j <= table->C; ++j) table->SetValue(i, j, total > 0 ? table->GetValue(i, j) / total : 0);
    }
    // Ownership of the list passes from the attribute to the new table. Without the release, the
    // assignment would delete the list the table has just taken.
    attribute.Premisses.release();
    attribute.Premisses = std::make_unique<TTableProba>(attribute.Name, std::move(table),
                                                        std::unique_ptr<TListePremisse>(conditions));
  }
}

// The tables must exist before growth starts, as an attribute without one yields a candidate with
// no children. RootCounts is filled before the root is created from it.
void TArbreDecisionFastC45::PlantRoot(const TListeIndividus& examples) {
  auto& nodes = static_cast<TListeNodeFastC45&>(*Nodes);
  // A fresh vector, so that counts from an earlier root do not carry over.
  nodes.RootCounts = TVecteur(ClassAttribute->Categories->Count());
  nodes.RootCounts.CountExamples(examples, *ClassAttribute);
  BuildProbabilityTables(examples);
  nodes.CreateRootFromCounts(examples);
}

void TArbreDecisionFastC45::GrowTree(const TListeIndividus& examples) {
  auto& nodes = static_cast<TListeNodeFastC45&>(*Nodes);
  {
    // Only the best candidate of a node needs its children's conditions
    // while the tree grows.
    nodes.DeferConditions = true;
    // Clears the flag when the block ends, even if the growth throws, so that candidates built
    // later get their conditions.
    struct Restore {
      bool& Flag;
      ~Restore() { Flag = false; }
    } restore{nodes.DeferConditions};
    nodes.GrowAll();
  }
  // Must follow the growth, which leaves estimated counts in the nodes below the root.
  nodes.Recount(examples);
}

// Runs after the recount, so the conclusions rest on counted examples, and they are assigned
// before the pruning starts.
void TArbreDecisionFastC45::Conclude() {
  Nodes->AssignConclusions(true, ContextPriors(), ContextCosts());
  Nodes->Pruning(Parameters[ParamConfidenceFactor]);
}

}  // namespace varnel
