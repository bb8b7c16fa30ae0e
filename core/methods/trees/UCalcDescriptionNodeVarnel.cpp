/*
 * Grows an induction graph one step at a time by comparing the best merge of two leaves with the
 * best split of one leaf and carrying out the better. Expand drives the step: BestMerge and
 * BestSplit score the choices on one scale, built by VarnelEntropy and VarnelWeighted, and then
 * ActivateSplit or MergeLeaves changes the node list. They share Leaves, and an index into it is
 * good only until the graph changes. Nodes with several parents get their own handling when
 * categories are checked, examples released and subtrees placed.
 */
#include "core/methods/trees/UCalcDescriptionNodeVarnel.h"

#include <algorithm>

#include "core/data/counting/UTableauCroise.h"
#include "core/data/model/UListeVariable.h"
#include "core/methods/trees/UCalcTreeLayout.h"

namespace varnel {

TEntropyParameters VarnelEntropy(const TTreeParameters& parameters) {
  TEntropyParameters entropy;
  entropy.Beta = 2;
  entropy.Lambda = parameters[ParamVarnelLambda];
  return entropy;
}

// Scales a gain by the share of examples it concerns: 50 examples with a gain of 0.2 and a
// reference size of 200 give 0.05. A reference size of zero or less leaves the gain unscaled and
// avoids the division.
double VarnelWeighted(const TTreeParameters& parameters, double count, double value) {
  const double reference = parameters[ParamVarnelReferenceSize];
  return reference > 0 ? count * value / reference : value;
}

// ------------------------------------------------------------------ candidates

bool TAttributeChildNodeVarnel::Evaluate(const TTreeParameters& parameters, TListeNode&) {
  auto table = StartEvaluation();
  if (!table) return false;
  const TEntropyParameters entropy = VarnelEntropy(parameters);
  const double n = table->GetValue(0, 0);
  // Goodness stays set even when the child-size test below refuses the split; Accepted and the
  // return value carry the refusal.
  Goodness = VarnelWeighted(parameters, n, table->ClassEntropy(entropy) - table->ConditionalEntropy(entropy));
  bool accepted = Goodness > 0;
  const float minimum = parameters[ParamVarnelMinChildSize];
  for (int32_t i = 0; i < Count() && accepted; ++i)
    if (GetChild(i)->Distribution.GetValue(0) < minimum) accepted = false;
  Accepted = accepted ? 1 : 0;
  return accepted;
}

TNodeVARNEL::TNodeVARNEL(TNodeArgs& args) : TNodeID3(args) {
  CandidateClass = CandidateClassOf<TAttributeChildNodeVarnel>();
}

// Settles a category by walking up towards the root. The node's own premise speaks first, and a
// refusal there is final; otherwise a single parent continues with the same two flags, and the
// root leaves them as they are.
void TNodeVARNEL::CheckValueAllowed(bool& started, bool& allowed, int32_t code, const TDataVar& attribute) const {
  PremisseAllowsValue(*SplitPremise, attribute, code, allowed, started);
  if (started && !allowed) return;
  if (Parents.Count() == 1) {
    GetParent()->CheckValueAllowed(started, allowed, code, attribute);
    return;
  }
  if (Parents.Count() == 0) return;
  for (TObject* item : Parents) {
    // Each way up starts from copies, so a refusal through one parent does not leak into the try
    // through the next. The first way that admits the category, or leaves it undecided, settles
    // the answer.
    bool wayStarted = started, wayAllowed = allowed;
    static_cast<const TNode*>(item)->CheckValueAllowed(wayStarted, wayAllowed, code, attribute);
    if (!wayStarted || wayAllowed) {
      started = wayStarted;
      allowed = wayAllowed;
      return;
    }
  }
  started = true;
  allowed = false;
}

// ------------------------------------------------------------------- node list

double TListeNodeVARNEL::BestMerge(int32_t& first, int32_t& second) {
  first = second = -1;
  double best = -1e38;
  const int32_t k = ClassAttribute->Categories->Count();
  const TEntropyParameters entropy = VarnelEntropy(*Parameters);
  TTableauCroise table(k, 2);
  for (int32_t i = 0; i < Leaves.Count(); ++i) {
    for (int32_t j = i + 1; j < Leaves.Count(); ++j) {
      const TVecteur* pair[2] = {&GetLeaf(i)->Distribution, &GetLeaf(j)->Distribution};
      table.FillFromVectors(pair);
      const double n = table.GetValue(0, 0);
      // The difference is taken the other way round from the one in Evaluate, because joining two
      // leaves undoes a split into them: what is a gain there is a loss here.
      const double v =
          VarnelWeighted(*Parameters, n, table.ConditionalEntropy(entropy) - table.ClassEntropy(entropy));
      if (v > best) {
        best = v;
        first = i;
        second = j;
      }
    }
  }
  return best;
}

double TListeNodeVARNEL::BestSplit(int32_t& leaf) {
  leaf = -1;
  double best = -1e38;
  for (int32_t i = 0; i < Leaves.Count(); ++i) {
    TNode* node = GetLeaf(i);
    if (node->FindBestSplit() < 0) {
      // The node information window builds the candidates again when asked.
      node->ReleaseCandidates();
      continue;
    }
    const double goodness = node->Candidates.BestGoodness();
    if (goodness > best) {
      best = goodness;
      leaf = i;
    }
  }
  return best;
}

TNode* TListeNodeVARNEL::MergeLeaves(int32_t first, int32_t second) {
  TNode* a = GetLeaf(first);
  TNode* b = GetLeaf(second);
  // A leaf cut back by hand gets its examples again before they are joined.
  for (TNode* node : {a, b})
    if (node->Examples.Size() == 0 && node->Total() > 0) node->RebuildExamples();
  const int32_t k = ClassAttribute->Categories->Count();
  TVecteur sum(k);
  // Slot 0 holds the total and slots 1 to k the classes, so the totals are added too: 10, 4, 6 and
  // 5, 5, 0 give 15, 9, 6.
  for (int32_t c = 0; c <= k; ++c) sum.SetValue(c, a->Distribution.GetValue(c) + b->Distribution.GetValue(c));
  TNodeArgs args;
  args.ClassAttribute = ClassAttribute;
  args.Parameters = Parameters;
  args.NodeList = this;
  args.Parent = a;
  args.SecondParent = b;
  args.Distribution = &sum;
  args.Attributes = Attributes;
  const int32_t na = a->Examples.Size(), nb = b->Examples.Size();
  args.Examples = TListeIndividus(na + nb);
  for (int32_t i = 1; i <= na; ++i) args.Examples.Put(i, a->Examples.Get(i));
  // Positions count from 1: with 3 and 2 examples, the first leaf fills 1 to 3 and the second 4
  // and 5.
  for (int32_t i = 1; i <= nb; ++i) args.Examples.Put(na + i, b->Examples.Get(i));
  TNode* merged = AddNode(NewNode(args));
  a->ReleaseCandidates();
  b->ReleaseCandidates();
  return merged;
}

void TListeNodeVARNEL::ReleaseExamples(TNode& node) {
  // The root keeps its examples because those of other nodes are rebuilt from them.
  if (&node == Root()) return;
  for (const TNode* n = &node; n; n = n->GetParent())
    if (n->Parents.Count() > 1) return;  // not rebuilt by routing: kept
  node.Examples.SetSize(0);
}

double TListeNodeVARNEL::Expand() {
  const TColumnLock lock(*ClassAttribute, ColumnBuffer2());

  int32_t a = -1, b = -1, leaf = -1;
  const double m = BestMerge(a, b);
  const double s = BestSplit(leaf);
  double result = -1e38;
  // A tie goes to the merge. With no usable split and fewer than two leaves, both values are -1e38
  // and neither branch acts.
  if (s > m) {
    if (s > 0) {
      TNode* node = GetLeaf(leaf);
      // A leaf cut back by hand gets its examples again before they are routed.
      if (node->Examples.Size() == 0 && node->Total() > 0) node->RebuildExamples();
      const int32_t before = Count();
      ActivateSplit(leaf);
      // Only a split that really added nodes costs the leaf its examples and counts as a step; a
      // goodness of 0.12 then returns -0.88.
      if (Count() > before) {
        ReleaseExamples(*node);
        result = s - 1;
      }
    }
  } else if (m > 0) {
    // The nodes are fetched before the merge, since a and b index Leaves as BestMerge saw it.
    // Their examples are released only afterwards, because MergeLeaves copies them.
    TNode* na = GetLeaf(a);
    TNode* nb = GetLeaf(b);
    MergeLeaves(a, b);
    ReleaseExamples(*na);
    ReleaseExamples(*nb);
    result = m - 1;
  }
  if (Count() > 0 && GetNode(Count() - 1)->Level > VarnelMaxLevel) result = -1;
  return result;
}

void TListeNodeVARNEL::FilterRules(std::unique_ptr<TBaseRegle>& rules) {
  if (!rules) return;
  // Runs backwards so that freeing a rule does not shift the ones still to be visited.
  for (int32_t i = rules->Count() - 1; i >= 0; --i)
    if (rules->GetRegle(i)->Distribution.GetValue(0) == 0) rules->FreeAt(i);
}

void TListeNodeVARNEL::LayoutSubtree(TNode& node) {
  constexpr int32_t g = 10;
  const int32_t w = Box().Width;
  FitToLevel(node, g);
  const int32_t n = node.Children.Count();
  if (n == 0) return;
  if (n == 1 && node.GetChild(0)->Parents.Count() >= 2) {
    // A merged node: half-way between this parent and its other one.
    TNode& child = *node.GetChild(0);
    const TNode* other = nullptr;
    for (TObject* p : child.Parents)
      if (p != &node && !other) other = static_cast<const TNode*>(p);
    // With parents at 100 and 300 the child starts at 200. Each parent's visit places the child
    // and its subtree again, so the last visit decides.
    child.Left = ((other ? other->Left : node.Left) + node.Left) / 2;
    child.Right = child.Left + w;
    LayoutSubtree(child);
    return;
  }
  SpreadChildren(node, g);
  // Centred over its children; where that overlaps its level, the node alone
  // moves right: its children keep their places, already clear of theirs.
  FitToLevel(node, g);
  LevelRight[size_t(node.Level)] = std::max(LevelRight[size_t(node.Level)], double(node.Right));
}

}  // namespace varnel
