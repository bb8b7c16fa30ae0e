// The ChAID family: tree learners of the ID3 family that merge the categories
// of a discrete attribute whose class distributions do not differ, and choose
// splits by chi-square tests.
//
//   TArbreDecisionChAID           "ChAID (Fennick - 1980)": the split of largest
//                                 chi-square among those significant at the
//                                 Sidak-corrected level.
//   TArbreDecisionImprovedChAID   "Improved ChAID (Tschuprow Goodness of Split)":
//                                 scored by Tschuprow's t, with a maximum depth,
//                                 minimum sizes before and after a split, and
//                                 optional priors.
//   TArbreDecisionMultithreadChAID "Multithreaded ChAID (Tschuprow)": Improved
//                                 ChAID whose split search runs on the
//                                 split-search workers (UThreadExogenous.h)
//                                 over columns sorted once at the root
//                                 (UCalcSortedColumns.h), followed by
//                                 optional post-pruning.
//
// Merging drops the children that no example reaches first: an empty child
// tells nothing about its category and would otherwise stay a child of its
// own, which the minimum child size of Improved ChAID always rejects.
#pragma once

#include "core/methods/trees/UCalcArbreDecision.h"
#include "core/methods/trees/UCalcSortedColumns.h"

namespace varnel {

inline constexpr const char* SChAIDName = "ChAID (Fennick - 1980)";
inline constexpr const char* SImprovedChAIDName = "Improved ChAID (Tschuprow Goodness of Split)";
inline constexpr const char* SMultithreadChAIDName = "Multithreaded ChAID (Tschuprow)";

// Tree parameter indices of the ChAID family.
inline constexpr int32_t ParamMergeLevel = 3;
inline constexpr int32_t ParamSplitLevel = 4;
inline constexpr int32_t ParamPriors = 5;
inline constexpr int32_t ParamMaxDepth = 6;
inline constexpr int32_t ParamMinSizeBeforeSplit = 7;
inline constexpr int32_t ParamMinSizeAfterSplit = 8;

// The settings (UMethodSettings.h). "Merge" goes to index 3 and "Split",
// corrected for the number of tests ("TypeBonferroni" 1: "ValueBonferroni"
// tests, otherwise one per input attribute, which is also the fallback of
// "ValueBonferroni"), to index 4; Improved ChAID adds "Priors", "MaxDepth",
// "MinSizeBS" and "MinSizeAS" (indices 5 to 8), the multithreaded ChAID the
// post-pruning and the split-search thread count, which the dialog sets for the
// process (the learner does not read "Number threads"). Improved ChAID is the
// start-up method: its rows carry the start-up defaults.
inline constexpr TMethodSetting
    //                            key                    kind            dialog   start-up learner  range
    ChAIDMerge                   {"Merge",               SettingText,    "0.05",  nullptr, "0.05"},
    ChAIDSplit                   {"Split",               SettingText,    "0.01",  nullptr, "0.01"},
    ChAIDTypeBonferroni          {"TypeBonferroni",      SettingInteger, "0",     nullptr, "0",     0, 1},
    ChAIDValueBonferroni         {"ValueBonferroni",     SettingInteger, "1",     nullptr, nullptr},
    ImprovedChAIDMerge           {"Merge",               SettingText,    "0.05",  "0.05",  "0.05"},
    ImprovedChAIDSplit           {"Split",               SettingText,    "0.001", "0.001", "0.01"},
    ImprovedChAIDTypeBonferroni  {"TypeBonferroni",      SettingInteger, "1",     "1",     "0",     0, 1},
    ImprovedChAIDValueBonferroni {"ValueBonferroni",     SettingInteger, "1",     "1",     nullptr},
    ImprovedChAIDMaxDepth        {"MaxDepth",            SettingInteger, "4",     "4",     "100",   0, 100},
    ImprovedChAIDMinSizeBS       {"MinSizeBS",           SettingInteger, "20",    "20",    "10",    0},
    ImprovedChAIDMinSizeAS       {"MinSizeAS",           SettingInteger, "10",    "10",    "5",     0},
    ImprovedChAIDPriors          {"Priors",              SettingInteger, "0",     "0",     "0",     0, 1},
    ImprovedChAIDSampling        = TreeSampling.WithStartup("0"),
    ImprovedChAIDSamplingPart    = TreeSamplingPart.WithStartup("300"),
    MultithreadChAIDMaxDepth     = ImprovedChAIDMaxDepth.WithDialog("6").WithRange(2, 100),
    MultithreadChAIDPostPruning  {"EnablePostPruning",   SettingFlag,    "1",     nullptr, "1"},
    MultithreadChAIDSigLevel     {"SigLevelPostPruning", SettingText,    "0.05",  nullptr, "0.05"},
    // The dialog starts at the split-search thread count.
    MultithreadChAIDThreads      {"Number threads",      SettingInteger, nullptr, nullptr, nullptr, 1, 16};

inline constexpr const TMethodSetting* ChAIDSettings[] = {
    &ChAIDMerge, &ChAIDSplit, &ChAIDTypeBonferroni, &ChAIDValueBonferroni, &TreeSampling, &TreeSamplingPart};
inline constexpr const TMethodSetting* ImprovedChAIDSettings[] = {
    &ImprovedChAIDMerge, &ImprovedChAIDSplit, &ImprovedChAIDTypeBonferroni, &ImprovedChAIDValueBonferroni,
    &ImprovedChAIDMaxDepth, &ImprovedChAIDMinSizeBS, &ImprovedChAIDMinSizeAS, &ImprovedChAIDSampling,
    &ImprovedChAIDSamplingPart, &ImprovedChAIDPriors};
// The start-up store lists the sampling before the sizes.
inline constexpr const TMethodSetting* ImprovedChAIDStartupSettings[] = {
    &ImprovedChAIDMerge, &ImprovedChAIDSplit, &ImprovedChAIDTypeBonferroni, &ImprovedChAIDValueBonferroni,
    &ImprovedChAIDSampling, &ImprovedChAIDSamplingPart, &ImprovedChAIDMaxDepth, &ImprovedChAIDMinSizeBS,
    &ImprovedChAIDMinSizeAS, &ImprovedChAIDPriors};
inline constexpr const TMethodSetting* MultithreadChAIDSettings[] = {
    &ImprovedChAIDMerge, &ImprovedChAIDSplit, &ImprovedChAIDTypeBonferroni, &ImprovedChAIDValueBonferroni,
    &MultithreadChAIDMaxDepth, &ImprovedChAIDMinSizeBS, &ImprovedChAIDMinSizeAS, &ImprovedChAIDSampling,
    &ImprovedChAIDSamplingPart, &ImprovedChAIDPriors, &MultithreadChAIDPostPruning, &MultithreadChAIDSigLevel,
    &MultithreadChAIDThreads};

inline constexpr TMethodUnit ChAIDMethod{SChAIDName, "TFrmDlgChAID", "TArbreDecisionChAID", 4, ChAIDSettings};
inline constexpr TMethodUnit ImprovedChAIDMethod{SImprovedChAIDName, "TFrmDlgImprovedChAID",
                                                 "TArbreDecisionImprovedChAID", 8, ImprovedChAIDSettings};
inline constexpr TMethodUnit MultithreadChAIDMethod{SMultithreadChAIDName, "TFrmDlgMultithreadChAID",
                                                    "TArbreDecisionMultithreadChAID", 19, MultithreadChAIDSettings};

class TAttributeCNChAID : public TAttributeChildNodeID3 {
 public:
  using TAttributeChildNodeID3::TAttributeChildNodeID3;
  std::string_view ClassName() const override { return "TAttributeCNChAID"; }
  // Merging, then: fewer than 2 children -> not accepted; otherwise Goodness
  // := the chi-square statistic, accepted when its p-value is at most the
  // corrected split level (index 4).
  bool Evaluate(const TTreeParameters& parameters, TListeNode& nodeList) override;

 protected:
  // For a discrete attribute: drops the empty children; then, while some
  // pair of children has a homogeneity p-value above the merge level (index
  // 3), merges the pair of largest p-value (the first among equals) into its
  // first child.
  void MergeCategories(const TTreeParameters& parameters);
};

class TAttributeCNImprovedChAID : public TAttributeCNChAID {
 public:
  using TAttributeCNChAID::TAttributeCNChAID;
  std::string_view ClassName() const override { return "TAttributeCNImprovedChAID"; }
  // Merging, then Goodness := Tschuprow's t; accepted when every child holds
  // at least index 8 examples and the p-value is below the split level.
  bool Evaluate(const TTreeParameters& parameters, TListeNode& nodeList) override;
};

class TNodeChAID : public TNodeID3 {
 public:
  explicit TNodeChAID(TNodeArgs& args);
  std::string_view ClassName() const override { return "TNodeChAID"; }
};

class TNodeImprovedChAID : public TNodeChAID {
 public:
  // With priors on (index 5 = 1, the list has a priors vector) and below the
  // root, each class count c_j becomes c_j / r_j x p_j x p_0 (r_j: the count
  // at the list's root, p the priors, p_0 their total); the total follows.
  explicit TNodeImprovedChAID(TNodeArgs& args);
  std::string_view ClassName() const override { return "TNodeImprovedChAID"; }
  // The ID3 stop test, or Level >= index 6, or a total of at most index 7.
  bool IsTerminal() override;
};

class TNodeChAIDMT : public TNodeImprovedChAID {
 public:
  using TNodeImprovedChAID::TNodeImprovedChAID;
  std::string_view ClassName() const override { return "TNodeChAIDMT"; }
};

class TListeNodeChAID : public TListeNodeID3 {
 public:
  using TListeNodeID3::TListeNodeID3;
  std::string_view ClassName() const override { return "TListeNodeChAID"; }
};

class TListeNodeImprovedChAID : public TListeNodeChAID {
 public:
  using TListeNodeChAID::TListeNodeChAID;
  std::string_view ClassName() const override { return "TListeNodeImprovedChAID"; }
};

class TListeNodeChAIDMT : public TListeNodeImprovedChAID {
 public:
  using TListeNodeImprovedChAID::TListeNodeImprovedChAID;
  std::string_view ClassName() const override { return "TListeNodeChAIDMT"; }
  // Bottom up, a node whose children are all leaves is cut below unless its
  // children's error rate is significantly lower than its own (normal test at
  // the given level); then leaves without examples get them back.
  void Pruning(double level) override;
  // The base hand-down; on workers, the children that the growth explores
  // next are explored in the same run, each attribute's candidates once its
  // column is partitioned.
  void HandDownColumns(TNode& node) override;
};

class TArbreDecisionChAID : public TArbreDecisionID3 {
 public:
  // Reads "Merge" and "Split" (both back to 0.05 and 0.01 when either does
  // not parse), "TypeBonferroni" and "ValueBonferroni"; index 4 := 1 - (1 -
  // Split)^(1/k).
  explicit TArbreDecisionChAID(const TLearningArgs& args) : TArbreDecisionChAID(args, false) {}
  std::string_view ClassName() const override { return "TArbreDecisionChAID"; }
  bool LearnsConcurrently() const override { return OfClassItself(*this); }

 protected:
  TArbreDecisionChAID(const TLearningArgs& args, bool keepThreadCount);
  std::unique_ptr<TListeNode> NewNodes() override;
};

class TArbreDecisionImprovedChAID : public TArbreDecisionChAID {
 public:
  // Also reads "Priors", "MaxDepth", "MinSizeBS" and "MinSizeAS" into indices
  // 5 to 8; the tree uses the analysis object's priors when "Priors" > 0.
  explicit TArbreDecisionImprovedChAID(const TLearningArgs& args) : TArbreDecisionImprovedChAID(args, false) {}
  std::string_view ClassName() const override { return "TArbreDecisionImprovedChAID"; }
  bool LearnsConcurrently() const override { return OfClassItself(*this); }

 protected:
  TArbreDecisionImprovedChAID(const TLearningArgs& args, bool keepThreadCount);
  std::unique_ptr<TListeNode> NewNodes() override;
  // The node list with its priors: the analysis object's when "Priors" > 0.
  std::unique_ptr<TListeNode> WithPriors(std::unique_ptr<TListeNode> nodes) const;
};

class TArbreDecisionMultithreadChAID : public TArbreDecisionImprovedChAID {
 public:
  // Also reads "EnablePostPruning" (default on) and "SigLevelPostPruning"
  // ("0.05"); keeps the split-search thread count.
  explicit TArbreDecisionMultithreadChAID(const TLearningArgs& args);
  std::string_view ClassName() const override { return "TArbreDecisionMultithreadChAID"; }

  bool EnablePostPruning = true;
  double SigLevelPostPruning = 0.05;

 protected:
  std::unique_ptr<TListeNode> NewNodes() override;
  // Grows fully, gives every node a conclusion and, with post-pruning,
  // merges leaves of the same conclusion and prunes; the report gets the leaf
  // counts, not the ID3 line. An error in the growth still leaves a pruned
  // tree in the window.
  // The ID3 growth on sorted columns (TListeNodeChAIDMT::Columns), let go
  // at its end.
  void GrowTree(const TListeIndividus& examples) override;
  void Conclude() override;
  void ConcludePartialTree() override { Conclude(); }
  void Learned() override {}
};

}  // namespace varnel
