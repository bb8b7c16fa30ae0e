// The cost-sensitive trees: two learners that take the misclassification cost
// matrix of the analysis (cell (j, i): the cost of predicting class i for an
// example of class j) into account.
//
//   TArbreDecisionCostSensitive  "Cost sensitive decision tree (Quessander &
//                                Ferrovin - 2001)": the Improved ChAID tree
//                                without priors and without the minimum child
//                                size; with "CostActivate" on, a split's
//                                goodness is its cost gain, the significance
//                                test still deciding whether it is admitted.
//                                Leaves conclude the majority class.
//   TArbreCostSensitiveC45       "Cost sensitive C4.5 (Quessander & Ferrovin -
//                                2001)": the C4.5 growth (by gain ratio, or by
//                                cost gain with "Growing" on), every node
//                                concluding the class of smallest expected cost
//                                under Laplace-smoothed class probabilities
//                                (p_j = (n_j + Lambda) / (N + K Lambda)), and a
//                                bottom-up pruning that compares the expected
//                                cost of a node with the weighted costs of its
//                                leaves.
//
// Tree parameters: the cost-sensitive ChAID uses those of Improved ChAID with
// index 5 (priors) at 0 and index 8 holding "CostActivate"; the cost-sensitive
// C4.5 those of C4.5 with 8 "Growing", 9 "Pruning" and 14 Lambda. Lambda is
// read from the learner's own parameters, so that two trees learned with
// different constants each keep theirs.
//
// Without a cost matrix (an analysis object that has none) the candidates
// fall back to their cost-free measure and the nodes to their majority class.
#pragma once

#include "core/methods/trees/UCalcC45.h"
#include "core/methods/trees/UCalcChAID.h"

namespace varnel {

inline constexpr const char* SCostSensitiveTreeName = "Cost sensitive decision tree (Quessander & Ferrovin - 2001)";
inline constexpr const char* SCostSensitiveC45Name = "Cost sensitive C4.5 (Quessander & Ferrovin - 2001)";

// Tree parameter indices.
inline constexpr int32_t ParamCostActivate = 8;  // cost-sensitive ChAID
inline constexpr int32_t ParamCostGrowing = 8;   // cost-sensitive C4.5
inline constexpr int32_t ParamCostPruning = 9;
inline constexpr int32_t ParamLambda = 14;

// Parameter keys.
inline constexpr const char* KeyCostActivate = "CostActivate";
inline constexpr const char* KeyGrowing = "Growing";
inline constexpr const char* KeyPruning = "Pruning";
inline constexpr const char* KeyLambda = "Lambda";

// The settings (UMethodSettings.h). The cost-sensitive ChAID has the rows of
// Improved ChAID but "MinSizeAS" (shown, not written) and "Priors" (not
// shown), and "CostActivate" (index 8); the cost-sensitive C4.5 the rows of
// C4.5, its confidence spin hidden but written, and "Lambda", "Growing" and
// "Pruning" (indices 14, 8 and 9).
inline constexpr TMethodSetting
    //                key              kind            dialog start-up learner range
    CostTreeActivate {KeyCostActivate, SettingInteger, "0",   nullptr, "0",    0, 1},
    CostC45Lambda    {KeyLambda,       SettingText,    "3",   nullptr, "3"},
    CostC45Growing   {KeyGrowing,      SettingInteger, "0",   nullptr, "0",    0, 1},
    CostC45Pruning   {KeyPruning,      SettingInteger, "1",   nullptr, "0",    0, 1};

inline constexpr const TMethodSetting* CostTreeSettings[] = {
    &ImprovedChAIDMerge, &ImprovedChAIDSplit, &ImprovedChAIDTypeBonferroni, &ImprovedChAIDValueBonferroni,
    &ImprovedChAIDMaxDepth, &ImprovedChAIDMinSizeBS, &ImprovedChAIDSampling, &ImprovedChAIDSamplingPart,
    &CostTreeActivate};
inline constexpr const TMethodSetting* CostC45Settings[] = {
    &C45Confidence, &C45LeafSize, &CostC45Lambda, &TreeSampling, &TreeSamplingPart, &CostC45Growing, &CostC45Pruning};

inline constexpr TMethodUnit CostTreeMethod{SCostSensitiveTreeName, "TFrmDlgCostTree", "TArbreDecisionCostSensitive", 9,
                                            CostTreeSettings};
inline constexpr TMethodUnit CostSensitiveC45Method{SCostSensitiveC45Name, "TFrmDlgCostSensitiveC45",
                                                    "TArbreCostSensitiveC45", 10, CostC45Settings};

// ---- cost-sensitive ChAID ----------------------------------------------------------

class TAttributeCostSensitive : public TAttributeCNImprovedChAID {
 public:
  using TAttributeCNImprovedChAID::TAttributeCNImprovedChAID;
  std::string_view ClassName() const override { return "TAttributeCostSensitive"; }
  // Merging as ChAID; then, with at least 2 children, Goodness := Tschuprow's
  // t, accepted when the p-value is below the split level (no minimum child
  // size). With "CostActivate" above 0 and a cost matrix in the node list,
  // Goodness becomes the cost gain of the children x class table.
  bool Evaluate(const TTreeParameters& parameters, TListeNode& nodeList) override;
};

class TNodeCostSensitive : public TNodeImprovedChAID {
 public:
  explicit TNodeCostSensitive(TNodeArgs& args);
  std::string_view ClassName() const override { return "TNodeCostSensitive"; }
};

class TListeNodeCostSensitive : public TListeNodeImprovedChAID {
 public:
  using TListeNodeImprovedChAID::TListeNodeImprovedChAID;
  std::string_view ClassName() const override { return "TListeNodeCostSensitive"; }
};

class TArbreDecisionCostSensitive : public TArbreDecisionImprovedChAID {
 public:
  // The Improved ChAID settings; index 5 := 0 (no priors); index 8 :=
  // "CostActivate" (default 0); the node list gets the analysis object's cost
  // matrix only when it is not 0.
  explicit TArbreDecisionCostSensitive(const TLearningArgs& args);
  std::string_view ClassName() const override { return "TArbreDecisionCostSensitive"; }
  // The tree window.
  void CreateResultForm() override;

 protected:
  std::unique_ptr<TListeNode> NewNodes() override;
};

// ---- cost-sensitive C4.5 -------------------------------------------------------------

class TAttributeCNCostSensitiveC45 : public TAttributeCNC45 {
 public:
  using TAttributeCNC45::TAttributeCNC45;
  std::string_view ClassName() const override { return "TAttributeCNCostSensitiveC45"; }
  // Fewer than 2 children: 0, not accepted. Otherwise Goodness := the cost
  // gain under the node list's cost matrix when "Growing" (index 8) is above
  // 0, the gain ratio otherwise; accepted when at least two children hold
  // more than the leaf size (index 4).
  bool Evaluate(const TTreeParameters& parameters, TListeNode& nodeList) override;
};

class TNodeCostSensitiveC45 : public TNodeC45 {
 public:
  explicit TNodeCostSensitiveC45(TNodeArgs& args);
  std::string_view ClassName() const override { return "TNodeCostSensitiveC45"; }

  // The smoothed probability of the class at position j (1..K).
  double SmoothedProbability(int32_t j) const;
  // Without a cost matrix the majority class; with one, the class i of
  // smallest expected cost sum_j cost(j, i) p_j (the first among equals).
  void SetConclusion(const TDataVar& classAttribute, const TVecteur* priors, const TTableauCroise* costs) override;
  // SetConclusion with the costs; the smallest expected cost, or without a
  // cost matrix the node's total minus the count of its majority class.
  double ConcludeByCost(const TDataVar& classAttribute, const TTableauCroise* costs);
  // The expected cost of the node's conclusion (concluded with the costs
  // first when it has none): sum_i cost(i, a) p_i with a cost matrix, 1 - p_a
  // without.
  double NodeCost(const TDataVar& classAttribute, const TTableauCroise* costs);
  // With "Pruning" (index 9) above 0: ConcludeByCost with the node list's
  // matrix; otherwise the C4.5 leaf errors.
  double GetLeafErrors(const TDataVar& classAttribute) override;
  // 0 with "Pruning" above 0, otherwise the C4.5 estimate.
  double GetAddedErrors(double cf, double e, double n) const override;
};

class TListeNodeCostSensitiveC45 : public TListeNodeC45 {
 public:
  using TListeNodeC45::TListeNodeC45;
  std::string_view ClassName() const override { return "TListeNodeCostSensitiveC45"; }

 protected:
  // The C4.5 bottom-up pass (the level is not used): a node whose children
  // are all leaves becomes a leaf when its own expected cost is at most the
  // example-weighted expected cost of its children, or when every child
  // concludes as it does. The nodes must be TNodeCostSensitiveC45.
  bool ReplacesChildren(TNodeC45& parent, double level) override;
};

class TArbreCostSensitiveC45 : public TArbreDecisionC45 {
 public:
  // The C4.5 settings, then "Growing" (default 0), "Pruning" (default 0) and
  // "Lambda" (text, default "3"; 3 when it does not parse) into indices 8, 9
  // and 14; the node list always gets the analysis object's cost matrix.
  explicit TArbreCostSensitiveC45(const TLearningArgs& args);
  std::string_view ClassName() const override { return "TArbreCostSensitiveC45"; }

 protected:
  std::unique_ptr<TListeNode> NewNodes() override;
};

}  // namespace varnel
