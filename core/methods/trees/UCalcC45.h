// C4.5 and improved C4.5.
//
//   TArbreDecisionC45          "C4.5 (Harrowby - 1993)": splits scored by their
//                              gain ratio, admitted when at least two branches
//                              hold "Leaf size" examples; continuous attributes
//                              cut in two where the gain exceeds log2(n - 1) / n;
//                              the grown tree is pruned bottom-up by the
//                              pessimistic error estimate at the confidence
//                              level CF.
//   TArbreDecisionC45Improved  "Improved C4.5 (Quessander & Dunmere - 1999)": the
//                              growth and pruning of C4.5, splits scored by the
//                              rank reduction of the class (plain with Rho, or
//                              as a ratio over the attribute's own rank
//                              concentration) and admitted when at least two
//                              branches hold more than 2 examples.
//
// Tree parameters: 2 number of input attributes, 3 CF (a fraction), 4 leaf
// size; the improved learner adds 1: +Rho for the plain measure, -Rho for the
// ratio. The ratio is that of the contingency tables' measures, both of its
// terms taken with Rho = 1 whatever the Rho given.
#pragma once

#include "core/methods/trees/UCalcArbreDecision.h"

namespace varnel {

namespace platform {
class TTaskBoard;
}  // namespace platform

inline constexpr const char* SC45Name = "C4.5 (Harrowby - 1993)";
inline constexpr const char* SC45ImprovedName = "Improved C4.5 (Quessander & Dunmere - 1999)";

// Tree parameter indices of the two learners.
inline constexpr int32_t ParamSignedRho = 1;         // improved C4.5
inline constexpr int32_t ParamConfidenceFactor = 3;  // CF, a fraction
inline constexpr int32_t ParamLeafSize = 4;

// Parameter keys.
inline constexpr const char* KeyConfidenceLevel = "Confidence level";
inline constexpr const char* KeyLeafSize = "Leaf size";
inline constexpr const char* KeyRho = "Rho";
inline constexpr const char* KeyImprovedGainRatio = "Improved gain ratio";

// The settings (UMethodSettings.h): "Confidence level" (percent) goes to index
// 3 as a fraction, "Leaf size" to index 4, "Rho" signed by "Improved gain
// ratio" to index 1.
inline constexpr TMethodSetting
    //                key                   kind            dialog start-up learner range
    C45Confidence    {KeyConfidenceLevel,   SettingInteger, "25",  nullptr, "25",   1, 100},
    C45LeafSize      {KeyLeafSize,          SettingInteger, "2",   nullptr, "2"},
    C45ImprovedRho   {KeyRho,               SettingText,    "2",   nullptr, "2"},
    C45ImprovedRatio {KeyImprovedGainRatio, SettingInteger, "1",   nullptr, "1",    0, 1};

inline constexpr const TMethodSetting* C45Settings[] = {&C45Confidence, &C45LeafSize, &TreeSampling, &TreeSamplingPart};
inline constexpr const TMethodSetting* C45ImprovedSettings[] = {
    &C45Confidence, &C45ImprovedRho, &C45ImprovedRatio, &TreeSampling, &TreeSamplingPart};

inline constexpr TMethodUnit C45Method{SC45Name, "TFrmDlgC45", "TArbreDecisionC45", 5, C45Settings};
inline constexpr TMethodUnit C45ImprovedMethod{SC45ImprovedName, "TFrmDlgC45Improved", "TArbreDecisionC45Improved", 6,
                                               C45ImprovedSettings};

class TAttributeCNC45 : public TAttributeChildNodeID3 {
 public:
  using TAttributeChildNodeID3::TAttributeChildNodeID3;
  std::string_view ClassName() const override { return "TAttributeCNC45"; }
  // Fewer than two children: 0, not accepted. Otherwise Goodness := the gain
  // ratio of the children x class table; accepted when at least two children
  // hold at least the leaf size (index 4).
  bool Evaluate(const TTreeParameters& parameters, TListeNode& nodeList) override;
};

class TAttributeCNC45Improved : public TAttributeCNC45 {
 public:
  using TAttributeCNC45::TAttributeCNC45;
  std::string_view ClassName() const override { return "TAttributeCNC45Improved"; }
  // Fewer than two children: 0, not accepted. Otherwise Goodness := the rank
  // reduction with Rho = index 1 when index 1 is positive or +0, the rank
  // reduction ratio when it is negative or -0; accepted when at least two
  // children hold more than 2 examples.
  bool Evaluate(const TTreeParameters& parameters, TListeNode& nodeList) override;
};

class TNodeC45 : public TNodeID3 {
 public:
  // The C4.5 candidates; continuous attributes cut by CutGainLog.
  explicit TNodeC45(TNodeArgs& args);
  std::string_view ClassName() const override { return "TNodeC45"; }

  // The node as a leaf: its conclusion := the majority class (no priors, no
  // costs); the examples not of that class.
  virtual double GetLeafErrors(const TDataVar& classAttribute);
  // The extra errors of C4.5's upper confidence bound for e errors among n
  // examples at the level cf (0 when n <= 0).
  virtual double GetAddedErrors(double cf, double e, double n) const;
  // GetLeafErrors plus GetAddedErrors for the node's total.
  double GetEstimatedErrors(const TDataVar& classAttribute, double cf);};

class TNodeC45Improved : public TNodeC45 {
 public:
  explicit TNodeC45Improved(TNodeArgs& args);
  std::string_view ClassName() const override { return "TNodeC45Improved"; }
};

// The pruning work list: the nodes themselves as keys, the deeper node first,
// on equal levels the one of higher position; a node equal in both is a
// duplicate and is not added twice.
class TSortedLeaves : public TSortedObjectList {
 public:
  TSortedLeaves() : TSortedObjectList(dupIgnore) { OwnsItems = false; }
  std::string_view ClassName() const override { return "TSortedLeaves"; }
  const void* KeyOf(const TObject* item) const override { return item; }
  int32_t Compare(const void* key1, const void* key2) const override;
  TNodeC45* GetNode(int32_t i) const { return GetAs<TNodeC45>(i); }
};

class TListeNodeC45 : public TListeNodeID3 {
 public:
  using TListeNodeID3::TListeNodeID3;
  std::string_view ClassName() const override { return "TListeNodeC45"; }
  // Subtree replacement, bottom-up: a node whose children are all leaves
  // becomes a leaf when its estimated errors as a leaf do not exceed the sum
  // of its children's (an empty child counting for an equal share of the
  // node's). The nodes must be TNodeC45.
  void Pruning(double level) override;
  // Splits the best leaf until none can be split: the tree that repeated
  // SplitBestLeaf grows, node for node and in the same order, without going
  // over every leaf at each step. While it runs, Leaves holds only the leaf
  // being split and then its children; at the end, and when an error stops
  // it, Leaves is every leaf in list order again. On sorted columns, in a
  // run whose threads lend each other work (platform::TTaskBoard::Current), subtrees
  // grow side by side (GrowSideBySide): the same tree.
  void GrowAll();
  // The growth side by side hands lending threads subtrees of at least
  // LentSubtree examples (smaller ones grow where they are), and the
  // candidates of nodes of at least LentNode examples.
  int32_t LentSubtree = 200;
  int32_t LentNode = 20000;

  // The base split, counted (see LeavesHoldExamples).
  void ActivateSplit(int32_t leafIndex) override;

 protected:
  // The list grows by half its capacity: a grown tree may have hundreds of
  // thousands of nodes.
  void Grow() override;

  // Whether the pruning makes the node, whose children are all leaves, a
  // leaf: its estimated errors as a leaf at the level do not exceed the sum
  // of its children's (an empty child counting for an equal share of the
  // node's).
  virtual bool ReplacesChildren(TNodeC45& parent, double level);

 private:
  void RestoreLeaves();
  // Every leaf whose best split has a goodness above 0 is split, as GrowAll
  // splits them, subtree by subtree: the ones waiting go to the threads that
  // lend themselves on the board, each split node's children created under
  // a lock. Then the nodes are put in GrowAll's order (OrderAsGrown).
  void GrowSideBySide(platform::TTaskBoard& board);
  // The list in the order GrowAll creates its nodes, found by going over the
  // splits in its order (highest goodness first, among equals the node
  // created first); then each node's position on its level and its box as
  // AddNode gives them from `levels`, ExtentX and ExtentY (those of the list
  // before the growth), and the leaves in list order.
  void OrderAsGrown(const std::vector<int32_t>& levels, int32_t extentX, int32_t extentY);
  // The node of a subtree that the pruning replaces gets the examples of its
  // children in the order of the root's list, which are those RebuildExamples
  // gives it when every leaf holds the examples its splits routed to it.
  // `rootRanks` gives each example's place in the root's list, or is empty
  // when that list is ascending (the example stands for its place).
  void GatherChildExamples(TNode& node, const std::vector<int32_t>& rootRanks) const;

  // Counted by GrowAll and by ActivateSplit: when they agree, every split of
  // the growth routed the examples down.
  int64_t GrowthSplits = 0, RoutedSplits = 0;
  // Set by GrowAll, read (and cleared) by the next pruning: the leaves hold
  // their routed examples.
  bool LeavesHoldExamples = false;
};

class TArbreDecisionC45 : public TArbreDecisionID3 {
 public:
  // Reads "Confidence level" (percent, default 25) into index 3 as a fraction
  // and "Leaf size" (default 2) into index 4.
  explicit TArbreDecisionC45(const TLearningArgs& args);
  std::string_view ClassName() const override { return "TArbreDecisionC45"; }
  bool LearnsConcurrently() const override { return OfClassItself(*this); }

 protected:
  // TListeNodeC45 of TNodeC45.
  std::unique_ptr<TListeNode> NewNodes() override;
  // The ID3 growth, the conclusions with the priors and costs, the pruning
  // at CF, then the tree is shown, without the report line of ID3. Each stage
  // leaves a line in the trace log.
  void GrowTree(const TListeIndividus& examples) override;
  void Conclude() override;
  void Learned() override {}
  bool DrawCountFixed() const override { return OfClassItself(*this); }
};

class TArbreDecisionC45Improved : public TArbreDecisionC45 {
 public:
  // Reads "Rho" (text, default "2"; 2 when it does not parse) and "Improved
  // gain ratio" (default 1): index 1 := Rho when the latter is below 1,
  // otherwise -Rho.
  explicit TArbreDecisionC45Improved(const TLearningArgs& args);
  std::string_view ClassName() const override { return "TArbreDecisionC45Improved"; }
  bool LearnsConcurrently() const override { return OfClassItself(*this); }

 protected:
  // TListeNodeC45 of TNodeC45Improved.
  std::unique_ptr<TListeNode> NewNodes() override;
};

}  // namespace varnel
