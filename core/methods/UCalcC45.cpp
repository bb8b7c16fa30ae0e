#include "UCalcC45.h"

#include <cmath>
#include <set>
#include <unordered_set>
#include <vector>

#include "UCalcComiteLearning.h"
#include "UIntervalle.h"
#include "UListeVariable.h"
#include "UNumberFormat.h"
#include "UTableauCroise.h"
#include "UToolTraceLog.h"
#include "UVecteur.h"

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

void TListeNodeC45::Pruning(double level) {
  const double cf = level;
  // The work list in the order of TSortedLeaves, held in a balanced tree: a
  // grown tree may have tens of thousands of leaves, each taken from the front.
  std::set<TNodeC45*, DeepestFirst> work;
  for (TObject* leaf : Leaves) work.insert(static_cast<TNodeC45*>(leaf));
  Leaves.Clear();
  // Freed once the work is done, in one pass over the list.
  std::unordered_set<const TNode*> pruned;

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
    const double e = p.GetEstimatedErrors(*ClassAttribute, cf);
    double h = 0;
    for (int32_t i = 0; i < n; ++i) {
      auto& child = static_cast<TNodeC45&>(*p.GetChild(i));
      h += child.Total() > 0 ? child.GetEstimatedErrors(*ClassAttribute, cf) : e / n;
    }
    for (int32_t i = 0; i < n; ++i) work.erase(static_cast<TNodeC45*>(p.GetChild(i)));
    if (e > h) continue;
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
  RebuildEmptyLeaves();
}

// ------------------------------------------------------------------------ learners

TArbreDecisionC45::TArbreDecisionC45(const TLearningArgs& args) : TArbreDecisionID3(args) {
  Parameters[ParamConfidenceFactor] = float(Store->ReadInteger(Section, KeyConfidenceLevel, 25)) / 100.0f;
  Parameters[ParamLeafSize] = float(Store->ReadInteger(Section, KeyLeafSize, 2));
  Nodes = std::make_unique<TListeNodeC45>(*ClassAttribute, Parameters, NodeClassOf<TNodeC45>(), Attributes);
}

void TArbreDecisionC45::Learning(const TListeIndividus& examples, TAnalysisGrid* grid) {
  try {
    GrowFully(examples);
    Nodes->AssignConclusions(true, ContextPriors(), ContextCosts());
    Trace("[C4.5] growing process, number of leaves = " + std::to_string(Nodes->Leaves.Count()));
    Nodes->Pruning(Parameters[ParamConfidenceFactor]);
    Trace("[C4.5] pruning process, number of leaves = " + std::to_string(Nodes->Leaves.Count()));
  } catch (...) {
    Nodes->AssignConclusions(true, ContextPriors(), ContextCosts());
    ShowTree(grid);
    throw;
  }
  ShowTree(grid);
}

TArbreDecisionC45Improved::TArbreDecisionC45Improved(const TLearningArgs& args) : TArbreDecisionC45(args) {
  double rho = 2;
  if (!ReadFloatText(*Store, Section, KeyRho, "2", rho)) rho = 2;
  const int32_t ratio = Store->ReadInteger(Section, KeyImprovedGainRatio, 1);
  Parameters[ParamSignedRho] = ratio < 1 ? float(rho) : -float(rho);
  Nodes = std::make_unique<TListeNodeC45>(*ClassAttribute, Parameters, NodeClassOf<TNodeC45Improved>(), Attributes);
}

void RegisterC45Learners() {
  RegisterLearningClass<TArbreDecisionC45>("TArbreDecisionC45");
  RegisterLearningClass<TArbreDecisionC45Improved>("TArbreDecisionC45Improved");
}

}  // namespace varnel
