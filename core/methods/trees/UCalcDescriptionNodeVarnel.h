// The node machinery of the induction graph.
//
// An induction graph grows like a tree, except that at each step it may
// instead merge two leaves into one node, a child of both, when joining them
// is worth more than the best split. Splits and merges are both scored with
// the generalised entropy of order 2 (twice the Gini index) with each
// probability smoothed by Lambda (index 3), weighted by the share of the
// examples involved (the count over the reference size, index 13). Smoothing
// is what makes a merge worth anything: it penalises small leaves, so two
// leaves of like class distributions are better together.
//
// A merged node has two parents, no split premise of its own, and the rules of
// both parents; an example walking down the graph reaches it from either.
#pragma once

#include "core/data/counting/UTableauCroise.h"
#include "core/methods/trees/UCalcArbreDecision.h"

namespace varnel {

// Tree parameter indices of the induction graph.
inline constexpr int32_t ParamVarnelLambda = 3;
inline constexpr int32_t ParamVarnelMinChildSize = 4;
inline constexpr int32_t ParamVarnelReferenceSize = 13;
// Growth stops after the step that creates a node below this level.
inline constexpr int32_t VarnelMaxLevel = 30;

// The generalised entropy pair of the graph: Beta 2, Lambda from index 3.
TEntropyParameters VarnelEntropy(const TTreeParameters& parameters);
// count x value / the reference size (index 13; the count itself when the
// reference size is not positive).
double VarnelWeighted(const TTreeParameters& parameters, double count, double value);

class TAttributeChildNodeVarnel : public TAttributeChildNodeID3 {
 public:
  using TAttributeChildNodeID3::TAttributeChildNodeID3;
  std::string_view ClassName() const override { return "TAttributeChildNodeVarnel"; }
  // Fewer than two children: goodness 0, not accepted. Otherwise Goodness :=
  // N x (ClassEntropy - ConditionalEntropy) / index 13 with the graph's
  // entropy pair, accepted when positive and every child holds at least
  // index 4 examples.
  bool Evaluate(const TTreeParameters& parameters, TListeNode& nodeList) override;
};

class TNodeVARNEL : public TNodeID3 {
 public:
  explicit TNodeVARNEL(TNodeArgs& args);
  std::string_view ClassName() const override { return "TNodeVARNEL"; }
  // As a tree node's, except that a node of several parents admits a
  // category when the way up through one of its parents admits it (its
  // examples came down every way).
  void CheckValueAllowed(bool& started, bool& allowed, int32_t code, const TDataVar& attribute) const override;
};

class TListeNodeVARNEL : public TListeNodeID3 {
 public:
  using TListeNodeID3::TListeNodeID3;
  std::string_view ClassName() const override { return "TListeNodeVARNEL"; }

  // One growth step: the best split when it is worth more than the best
  // merge, else the best merge; the value of the step taken less 1, or
  // -1e38 when neither is worth anything. -1 once the newest node lies below
  // level 30.
  double Expand() override;
  // Drops the rules that cover no learning example (scanning from the last).
  void FilterRules(std::unique_ptr<TBaseRegle>& rules) override;
  // The tree layout, except that a merged node is placed between its parents
  // and that a node centred over its children that overlaps its level moves
  // right alone, without its subtree.
  void LayoutSubtree(TNode& node) override;

  // The value of the best merge of two leaves, -1e38 when there are fewer
  // than two; first and second get their indices in Leaves (first < second),
  // the first pair of the largest value.
  double BestMerge(int32_t& first, int32_t& second);
  // The goodness of the best split of a leaf, -1e38 when none can be split;
  // leaf gets its index in Leaves, the first leaf of the largest value.
  double BestSplit(int32_t& leaf);
  // Merges the leaves at the two indices of Leaves into a new node, child of
  // both: their summed class counts, the first one's examples then the
  // second's. The new node.
  TNode* MergeLeaves(int32_t first, int32_t second);

 private:
  // Gives back the examples of a node that was split or merged, when they can
  // be rebuilt from the root by routing (no node with several parents on its
  // way up).
  void ReleaseExamples(TNode& node);
};

}  // namespace varnel
