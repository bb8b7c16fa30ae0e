// Very fast C4.5: "Very fast C4.5 (Naive Bayes assumption)".
//
// A C4.5 tree grown without reading the examples at each node. Before the
// growth every input attribute gets a list of conditions (one per category of
// a discrete attribute, one per supervised interval of a continuous one) and
// a classes x conditions table of P(condition | class), both kept on the
// attribute as a TTableProba (in place of its plain condition list). A
// prospective child's class counts are then estimated from its parent's:
// n_j x P(condition | class j), as if the attributes were independent given
// the class. An attribute is used at most once on a path. Once grown, the
// tree gets the true counts from one pass over the learning examples, then the
// conclusions and the pessimistic pruning of C4.5.
//
// Nodes keep empty example lists during the growth; the pruning gives the
// leaves their examples back.
#pragma once

#include "core/methods/trees/UCalcC45.h"

namespace varnel {

class TTableProba;

inline constexpr const char* SFastC45Name = "Very fast C4.5 (Naive Bayes assumption)";

// The settings (UMethodSettings.h): the confidence level and leaf size of
// C4.5; no sampling.
inline constexpr const TMethodSetting* FastC45Settings[] = {&C45Confidence, &C45LeafSize};

inline constexpr TMethodUnit FastC45Method{SFastC45Name, "TFrmDlgFastC45", "TArbreDecisionFastC45", 11,
                                           FastC45Settings};

class TNodeFastC45 : public TNodeC45 {
 public:
  explicit TNodeFastC45(TNodeArgs& args) : TNodeC45(args) {}
  std::string_view ClassName() const override { return "TNodeFastC45"; }

  // One candidate of the C4.5 candidate class on the attribute, its children
  // estimated from the node's class counts and the attribute's table; not
  // accepted (goodness 0) when the attribute already split a node on the way
  // up from this one.
  bool TryAttribute(TDataVar& attribute) override;
  // The threaded search fills the candidates through these two: the same
  // estimated candidate as TryAttribute.
  bool CreateChildDiscrete(TDataVar& attribute, TAttributeChildNode& candidate) override;
  bool CreateChildContinuous(TDataVar& attribute, TAttributeChildNode& candidate, TCutCriterion criterion) override;

  // Fills the candidate with one child per condition of the attribute's table
  // (the premise empty while the list defers the conditions) and evaluates
  // it. An attribute without a table gives no child.
  void BuildEstimatedCandidate(TDataVar& attribute, TAttributeChildNode& candidate);
  // Whether the attribute split this node or one above it (the root excepted).
  bool UsedOnPath(const TDataVar& attribute) const;

  TDataVar* SplitAttribute = nullptr;  // the attribute of the split that made the node; nil for the root
};

// The probability table that the learner keeps on the attribute, or nullptr.
TTableProba* ProbabilityTableOf(const TDataVar& attribute);

class TListeNodeFastC45 : public TListeNodeC45 {
 public:
  TListeNodeFastC45(TDataVar& classAttribute, TTreeParameters& parameters, TNodeClass nodeClass,
                    TObjectList* attributes);
  std::string_view ClassName() const override { return "TListeNodeFastC45"; }

  // The children of the leaf's best candidate, each with the child's premise
  // and estimated counts and no example; none is routed.
  void ActivateSplit(int32_t leafIndex) override;

  // The root on the examples, with RootCounts as its class counts (the
  // examples are not counted again).
  TNode* CreateRootFromCounts(const TListeIndividus& examples);
  // Every node's counts from the examples: each example counts in the root,
  // then in the first child whose split premise covers it, down to a leaf
  // or to a node none of whose children covers it (a missing value among
  // them: the nodes have no FallbackChild, so the classification stops such
  // an example at the same node).
  void Recount(const TListeIndividus& examples);
  // The pruning of C4.5; the leaves left without examples get those of the
  // root that reach them.
  void Pruning(double level) override;

  TVecteur RootCounts;
  // While the learner grows the tree: the candidates of the nodes below the
  // root are built without their children's conditions (their counts and
  // measures need none); ActivateSplit gives them to the candidate it takes.
  // Every other candidate of those nodes is freed before the growth ends.
  bool DeferConditions = false;

 private:
  class TDescent;
};

class TArbreDecisionFastC45 : public TArbreDecisionC45 {
 public:
  // The keys of C4.5; the node list TListeNodeFastC45 of TNodeFastC45.
  explicit TArbreDecisionFastC45(const TLearningArgs& args);
  std::string_view ClassName() const override { return "TArbreDecisionFastC45"; }

 protected:
  std::unique_ptr<TListeNode> NewNodes() override;
  // The class counts, the attributes' probability tables, the growth on
  // estimated counts, the recount, the conclusions with the priors and costs,
  // the pruning at CF; then the tree is shown.
  void PlantRoot(const TListeIndividus& examples) override;
  void GrowTree(const TListeIndividus& examples) override;
  void Conclude() override;

 private:
  // Every input attribute's conditions and its table of P(condition | class)
  // over the examples, kept on the attribute.
  void BuildProbabilityTables(const TListeIndividus& examples);
};

}  // namespace varnel
