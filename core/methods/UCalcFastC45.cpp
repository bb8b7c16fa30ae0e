/*
 * Grows a C4.5 tree from condition frequencies taken once over the whole sample, instead of
 * recounting examples at each split. BuildProbabilityTables first replaces the premises of each
 * attribute by a table of P(condition | class), and nodes multiply their own class counts by it to
 * estimate their children. Recount then replaces these estimates by real counts in one pass over
 * the examples, before conclusions and pruning read them. The tables live in the attributes
 * themselves, so they must be in place before the tree grows.
 */
#include "UCalcFastC45.h"

#include <string>
#include <vector>

#include "UCalcNaiveBayes.h"
#include "UCategoryPosition.h"
#include "UFrmDecisionGraph.h"
#include "UListeVariable.h"
#include "UTableauCroise.h"
#include "UToolTraceLog.h"
#include "UiPort.h"

namespace varnel {

namespace {

// Whether every condition of the premise holds for the example, each read on
// the column it was built on.
bool CoversOnOwnColumns(const TPremisse& premise, int32_t example) {
  // A premise without propositions covers every example, as no condition can fail.
  for (int32_t i = 0; i < premise.Count(); ++i) {
    const TProposition* p = premise.GetProposition(i);
    if (!p->Evaluate(p->Attribute->GetValue(example))) return false;
  }
  return true;
}

}  // namespace

// Gives null while the attribute holds no premises, or a plain premise list that has not been
// turned into a table.
TTableProba* ProbabilityTableOf(const TDataVar& attribute) {
  return dynamic_cast<TTableProba*>(attribute.Premisses.get());
}

// --------------------------------------------------------------------------- nodes

bool TNodeFastC45::UsedOnPath(const TDataVar& attribute) const {
  // SplitAttribute is the attribute whose split created the node, so the walk stops before the
  // root, which no split created. The cast requires every node on the path to be a TNodeFastC45.
  for (const TNode* node = this; node && !node->IsRoot(); node = node->GetParent())
    if (static_cast<const TNodeFastC45*>(node)->SplitAttribute == &attribute) return true;
  return false;
}

// Adds one child per condition of the attribute's table, with class counts estimated as node count
// times P(condition | class). For a node with 30 and 10 examples of two classes and probabilities
// 0.5 and 0.2, the child gets 15 and 2, in total 17. This supposes that a condition is as frequent
// within a class at this node as in the whole sample. Without a table the candidate gets no
// children here.
void TNodeFastC45::BuildEstimatedCandidate(TDataVar& attribute, TAttributeChildNode& candidate) {
  const int32_t k = ClassAttribute->Categories->Count();
  if (const TTableProba* table = ProbabilityTableOf(attribute)) {
    const TTableauCroise& p = *table->Probabilities;
    const TListePremisse& conditions = *table->Premisses;
    for (int32_t i = 0; i < conditions.Count(); ++i) {
      auto premise = std::make_unique<TPremisse>();
      premise->AddCopies(*conditions.GetPremisse(i));
      TVecteur counts(k);
      double total = 0;
      for (int32_t j = 1; j <= k; ++j) {
        // Column 0 of the table is the row total, so condition i is in column i + 1. The estimates
        // are kept as fractions, not rounded to whole examples.
        const float n = float(double(Distribution.GetValue(j)) * double(p.GetValue(j, i + 1)));
        counts.SetValue(j, n);
        total += n;
      }
      // Entry 0 of a distribution holds the total of the class entries and must be kept in step
      // with them.
      counts.SetValue(0, float(total));
      candidate.AddNew(std::make_unique<TChildNode>(std::move(premise), this, std::move(counts)));
    }
  }
  // The table describes the whole sample and knows nothing of a split made higher up, so a second
  // split on the same attribute would scale the counts by it again. Such a candidate keeps its
  // children but is refused before any evaluation.
  if (UsedOnPath(attribute)) {
    candidate.Goodness = 0;
    candidate.SecondValue = 0;
    candidate.Accepted = 0;
    return;
  }
  candidate.Evaluate(*Parameters, *NodeList);
  candidate.ComputeSecondValue();
}

// The candidate is stored whether accepted or not; the result tells which. A standard exception is
// traced with the attribute's name and leaves as EVarnelError, so callers do not see its original
// type.
bool TNodeFastC45::TryAttribute(TDataVar& attribute) {
  std::unique_ptr<TAttributeChildNode> candidate = CandidateClass(attribute, *this);
  try {
    BuildEstimatedCandidate(attribute, *candidate);
  } catch (const std::exception& e) {
    Trace("ERROR, TNode.TryAttribute(" + attribute.Name + ") --> " + e.what());
    throw EVarnelError(e.what());
  }
  return Candidates.AddNew(std::move(candidate))->Accepted != 0;
}

bool TNodeFastC45::CreateChildDiscrete(TDataVar& attribute, TAttributeChildNode& candidate) {
  BuildEstimatedCandidate(attribute, candidate);
  return candidate.Accepted != 0;
}

// The cut criterion is ignored: the intervals were fixed when the table was built, so continuous
// attributes are handled exactly like discrete ones.
bool TNodeFastC45::CreateChildContinuous(TDataVar& attribute, TAttributeChildNode& candidate, TCutCriterion) {
  BuildEstimatedCandidate(attribute, candidate);
  return candidate.Accepted != 0;
}

// ----------------------------------------------------------------------- node list

TListeNodeFastC45::TListeNodeFastC45(TDataVar& classAttribute, TTreeParameters& parameters, TNodeClass nodeClass,
                                     TObjectList* attributes)
    : TListeNodeC45(classAttribute, parameters, nodeClass, attributes),
      RootCounts(classAttribute.Categories->Count()) {}

// Turns the children of the leaf's best candidate into nodes. With no candidate, or one without
// children, nothing is added and the leaf stays a leaf.
void TListeNodeFastC45::ActivateSplit(int32_t leafIndex) {
  TNode* leaf = GetLeaf(leafIndex);
  leaf->RestoreCandidates();
  TAttributeChildNode* candidate = leaf->BestCandidate();
  if (!candidate || candidate->Count() == 0) return;
  for (int32_t i = 0; i < candidate->Count(); ++i) {
    TNodeArgs args;
    args.ClassAttribute = ClassAttribute;
    args.Parameters = Parameters;
    args.NodeList = this;
    args.Child = candidate->GetChild(i);
    args.Parent = leaf;
    // This points into the candidate, which must therefore live until the node is built; the
    // candidates are released after the loop for that reason.
    args.Distribution = &candidate->GetChild(i)->Distribution;
    args.Attributes = Attributes;
    std::unique_ptr<TNode> node = NewNode(args);
    // UsedOnPath reads this field on the child and its descendants, so it is set before the node
    // joins the list.
    if (auto* fast = dynamic_cast<TNodeFastC45*>(node.get())) fast->SplitAttribute = candidate->Attribute;
    AddNode(std::move(node));
  }
  // The children hold copies of what they need of the split.
  leaf->ReleaseCandidates();
}

// The root's distribution comes from RootCounts, which the caller must have filled for these same
// examples.
TNode* TListeNodeFastC45::CreateRootFromCounts(const TListeIndividus& examples) {
  TTreeDrawingSettings& drawing = TreeDrawing();
  // The box is sized for the longest count it can show: 150 examples have 3 digits, giving a width
  // of (3 + 5) * 10 + 60 = 140.
  drawing.Digits = int32_t(std::to_string(examples.Size()).size());
  drawing.BoxWidth = (drawing.Digits + 5) * 10 + 60;
  TNodeArgs args;
  args.ClassAttribute = ClassAttribute;
  args.Parameters = Parameters;
  args.NodeList = this;
  args.Distribution = &RootCounts;
  args.Examples.CopyFrom(examples);
  args.Attributes = Attributes;
  return AddNode(NewNode(args));
}

// Sends each example down from the root and adds one to every node it reaches. The first child
// that covers it is taken. An example that no child covers stays counted in the inner node where
// it stopped, so the counts of the children can sum to less than their parent's.
void TListeNodeFastC45::Recount(const TListeIndividus& examples) {
  for (TObject* item : *this) static_cast<TNode*>(item)->Distribution.Clear();
  if (Attributes) ResolveAttributes(*Attributes);
  TNode* root = Root();
  if (!root) return;
  std::vector<int32_t> scratch;
  const TCategoryPositions classOf(*ClassAttribute->Categories, scratch);
  auto count = [](TNode& node, int32_t d) {
    float* v = node.Distribution.Data.data();
    v[d] += 1;
    v[0] += 1;
  };
  for (const int32_t e : examples) {
    const int32_t d = classOf(ClassAttribute->GetValue(e));
    // Position 0 means that the class value is not among the categories; such an example is
    // counted nowhere, not even at the root.
    if (d == 0) continue;
    TNode* node = root;
    count(*node, d);
    while (node && !node->IsLeaf()) {
      TNode* next = nullptr;
      for (int32_t i = 0; i < node->Children.Count() && !next; ++i)
        if (CoversOnOwnColumns(*node->GetChild(i)->SplitPremise, e)) next = node->GetChild(i);
      if (next) count(*next, d);
      node = next;
    }
  }
}

// ------------------------------------------------------------------------- learner

TArbreDecisionFastC45::TArbreDecisionFastC45(const TLearningArgs& args) : TArbreDecisionC45(args) {
  Nodes = std::make_unique<TListeNodeFastC45>(*ClassAttribute, Parameters, NodeClassOf<TNodeFastC45>(), Attributes);
}

// Replaces each attribute's premise list by a table that owns both the list and the probabilities
// computed from it.
void TArbreDecisionFastC45::BuildProbabilityTables(const TListeIndividus& examples) {
  if (!Attributes) return;
  BuildAllPremises(examples);
  const int32_t k = ClassAttribute->Categories->Count();
  for (TObject* item : *Attributes) {
    auto& attribute = *static_cast<TDataVar*>(item);
    // The cast needs a plain list, so BuildAllPremises must have replaced any table that an
    // earlier run left on the attribute.
    auto* conditions = dynamic_cast<TListePremisse*>(attribute.Premisses.get());
    if (!conditions) throw ELearningError("No premises for the attribute " + attribute.Name);
    auto table = std::make_unique<TTableauCroise>(k, conditions->Count());
    table->FillFromPremisses(examples, *ClassAttribute, *Attributes, attribute);
    // Each class row divided by its total: P(condition | class); row 0 gives
    // P(condition).
    for (int32_t i = 0; i <= k; ++i) {
      // The total in column 0 is not overwritten. A class with 40 examples, 10 of them meeting a
      // condition, gets 0.25; a class without examples gets zeros instead of a division by zero.
      const float total = table->GetValue(i, 0);
      for (int32_t j = 1; j <= table->C; ++j) table->SetValue(i, j, total > 0 ? table->GetValue(i, j) / total : 0);
    }
    // Ownership is given up first: otherwise the assignment below would destroy the list that the
    // new table has just taken over.
    attribute.Premisses.release();
    attribute.Premisses = std::make_unique<TTableProba>(attribute.Name, std::move(table),
                                                        std::unique_ptr<TListePremisse>(conditions));
  }
}

void TArbreDecisionFastC45::Learning(const TListeIndividus& examples, TAnalysisGrid* grid) {
  auto& nodes = static_cast<TListeNodeFastC45&>(*Nodes);
  try {
    Parameters[ParamSampleSize] = Parameters[ParamSamplingPart];
    if (auto* window = dynamic_cast<TFrmShowDecisionGraph*>(ResultForm.get())) window->ForgetNodes();
    nodes.ClearNodes();
    nodes.RootCounts = TVecteur(ClassAttribute->Categories->Count());
    // Counted ahead of the root's creation, which reads these counts rather than the example list.
    nodes.RootCounts.CountExamples(examples, *ClassAttribute);
    BuildProbabilityTables(examples);
    nodes.CreateRootFromCounts(examples);
    nodes.GrowAll();
    // Placed between growth and conclusions, so that majority classes and pruning rest on real
    // counts and not on the fractional estimates.
    nodes.Recount(examples);
    nodes.AssignConclusions(true, ContextPriors(), ContextCosts());
    nodes.Pruning(Parameters[ParamConfidenceFactor]);
  } catch (...) {
    // A failure still leaves a tree to show: the nodes built so far get their conclusions, then
    // the exception goes on to the caller.
    nodes.AssignConclusions(true, ContextPriors(), ContextCosts());
    ShowTree(grid);
    throw;
  }
  ShowTree(grid);
}

void RegisterFastC45Learners() { RegisterLearningClass<TArbreDecisionFastC45>("TArbreDecisionFastC45"); }

}  // namespace varnel
