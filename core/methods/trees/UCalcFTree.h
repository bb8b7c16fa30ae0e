// One-versus-all F-measure tree.
//
// TArbreDecisionFTree, "One-Vs-All Decision Tree", looks for groups of
// examples where one class, the positive class of the learning set, is
// over-represented. Every split is binary: a continuous attribute by its best
// cut, a discrete attribute by a greedy grouping of its categories into two
// sets. A group G is scored by
//
//   M(G) = c^alpha x b,  c = |G| / |root|,
//   b = p log2(p / q) + (1 - p) log2((1 - q) / (1 - p)) when p > q, else 0,
//
// with p the positive share in G and q the positive share at the root (the
// Kullback-Leibler divergence of the group's positive share from the learning
// set's, counted only when the group is richer in positives). A split's
// goodness is the better of its two groups' scores minus the node's own
// score. Growth stops by depth and size limits; there is no pruning. The
// ID3 learner supplies the growth, the conclusions and the classification.
//
// Tree parameters: 4 positive class (0-based index in the class attribute's
// category list), 5 alpha, 6 maximum depth, 7 minimum size before a split,
// 8 minimum size of each group, 9 minimum goodness.
#pragma once

#include "core/methods/trees/UCalcArbreDecision.h"
#include "core/workbench/UCalcParameters.h"

namespace varnel {

inline constexpr const char* SFTreeName = "One-Vs-All Decision Tree";

// Tree parameter indices.
inline constexpr int32_t ParamFTreePositive = 4;
inline constexpr int32_t ParamFTreeAlpha = 5;
inline constexpr int32_t ParamFTreeMaxDepth = 6;
inline constexpr int32_t ParamFTreeMinSizeBS = 7;
inline constexpr int32_t ParamFTreeMinSizeAS = 8;
inline constexpr int32_t ParamFTreeMinDifference = 9;

// Parameter keys.
inline constexpr const char* KeyFTreeAlpha = "alpha";
inline constexpr const char* KeyFTreeMinDifference = "min_difference";

// The settings (UMethodSettings.h), into indices 4 to 9 as above. The dialog
// writes the two floats from the numbers typed, no sampling and no priors,
// and the positive class of the learning set (or the one the store holds).
inline constexpr TMethodSetting
    //                  key                    kind            dialog    start-up learner   range
    FTreeMaxDepth      {"MaxDepth",            SettingInteger, "10",     nullptr, "4",      0, 100},
    FTreeMinSizeBS     {"MinSizeBS",           SettingInteger, "20",     nullptr, "20",     0},
    FTreeMinSizeAS     {"MinSizeAS",           SettingInteger, "10",     nullptr, "10",     0},
    FTreeMinDifference {KeyFTreeMinDifference, SettingFloat,   "0.0001", nullptr, "0.0001"},
    FTreeAlpha         {KeyFTreeAlpha,         SettingFloat,   "1.75",   nullptr, "1.0"},
    FTreePriors        {"Priors",              SettingInteger, "0",      nullptr, nullptr},
    FTreePositive      {KeyPosValue,           SettingInteger, nullptr,  nullptr, "0"};

inline constexpr const TMethodSetting* FTreeSettings[] = {
    &FTreeMaxDepth, &FTreeMinSizeBS, &FTreeMinSizeAS, &FTreeMinDifference, &FTreeAlpha, &TreeSampling, &FTreePriors,
    &FTreePositive};

inline constexpr TMethodUnit FTreeMethod{SFTreeName, "TFrmDlgFTreeParameters", "TArbreDecisionFTree", 8, FTreeSettings};

// The score of a group with class counts `group` (entry 0 the total) against
// the root's counts, for the positive class at `positive` (1..K).
double FTreeGroupMeasure(const TVecteur& group, const TVecteur& root, int32_t positive, double alpha);

class TAttributeCNFTree : public TAttributeChildNodeID3 {
 public:
  using TAttributeChildNodeID3::TAttributeChildNodeID3;
  std::string_view ClassName() const override { return "TAttributeCNFTree"; }
  // One child or none: rejected. Two children are the two groups; more (a
  // discrete attribute) are grouped greedily: starting with A empty, the
  // child whose move from B to A raises max(M(A), M(B)) the most moves,
  // while a move raises it. Goodness := max(M(A), M(B)) - M(node); accepted
  // when above "min_difference" and both groups hold more than "MinSizeAS".
  // A discrete attribute's children become the (at most two) merged groups,
  // A's then B's. The node list must be a TListeNodeFTree.
  bool Evaluate(const TTreeParameters& parameters, TListeNode& nodeList) override;
};

class TNodeFTree : public TNodeID3 {
 public:
  explicit TNodeFTree(TNodeArgs& args);
  std::string_view ClassName() const override { return "TNodeFTree"; }
  // The ID3 stop test, the maximum depth reached, or at most "MinSizeBS"
  // examples.
  bool IsTerminal() override;
  // The cut between two distinct successive values that maximises the better
  // of the two sides' scores: children A < cut (when it holds examples) and
  // A >= cut. A single value gives the one child A >= cut.
  bool CreateChildContinuous(TDataVar& attribute, TAttributeChildNode& candidate, TCutCriterion criterion) override;
};

class TListeNodeFTree : public TListeNodeID3 {
 public:
  // PositiveIndex := the position (from 1) of the class category at index
  // "pos_value" (parameter 4); ELearningError when there is no such category.
  TListeNodeFTree(TDataVar& classAttribute, TTreeParameters& parameters, TNodeClass nodeClass,
                  TObjectList* attributes);
  std::string_view ClassName() const override { return "TListeNodeFTree"; }
  // The tree is not pruned.
  void Pruning(double) override {}

  int32_t PositiveIndex = 1;
};

class TArbreDecisionFTree : public TArbreDecisionID3 {
 public:
  // Reads "pos_value" (0), "alpha" (1.0), "MaxDepth" (4), "MinSizeBS" (20),
  // "MinSizeAS" (10) and "min_difference" (0.0001) into indices 4 to 9; a
  // float that does not parse takes its default.
  explicit TArbreDecisionFTree(const TLearningArgs& args);
  std::string_view ClassName() const override { return "TArbreDecisionFTree"; }

 protected:
  // TListeNodeFTree of TNodeFTree (which refuses a positive class the class
  // attribute does not have).
  std::unique_ptr<TListeNode> NewNodes() override;
};

}  // namespace varnel
