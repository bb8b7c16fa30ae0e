// The decision-tree learner base and its first two methods.
//
// TArbreDecision, "A limited search induction tree algorithm": the tree grows
// best first for at most "Depth" splits. TArbreDecisionID3, "ID3-IV": the tree
// grows until no leaf can be split, a split being accepted only when its
// chi-square test is significant at the "p-value" level corrected for the
// number of input attributes (Sidak). Every other tree learner derives from
// TArbreDecisionID3 and replaces its node-list, node and candidate classes.
//
// Each learner owns its tree (Nodes) and its parameters; the tree stays with
// the learner until the next Learning or the learner's end. The node list is
// made once, by the most derived learner's NewNodes, when the construction
// completes: the constructors only read the settings. Every node of a
// learned tree has a conclusion, so that an example whose walk stops at an
// inner node (a category no branch covers) still gets a prediction.
#pragma once

#include <memory>
#include <string>

#include "core/methods/trees/UCalcDescriptionNode.h"
#include "core/workbench/UBaseClasseApprentissage.h"
#include "core/workbench/UMethodSettings.h"

namespace varnel {

// Fixed texts of the tree learners.
inline constexpr const char* SLimitedSearchName = "A limited search induction tree algorithm (Vennick - 1991)";
inline constexpr const char* SID3Name = "ID3-IV (Harrowby - 1986)";

// Parameter keys shared by every tree learner.
inline constexpr const char* KeySampling = "Sampling";
inline constexpr const char* KeySamplingPart = "SamplingPart";

// The settings (UMethodSettings.h). "Sampling" and "SamplingPart" go to
// indices 10 and 12 of every tree learner, "Depth" to index 1 of the limited
// search, "p-value" to index 1 of ID3-IV.
inline constexpr TMethodSetting
    //                         key              kind            dialog  start-up learner  range
    TreeSampling              {KeySampling,     SettingInteger, "0",    nullptr, "0",     0, 3},
    TreeSamplingPart          {KeySamplingPart, SettingInteger, "5000", nullptr, "300",   0},
    LimitedSearchDepth        {"Depth",         SettingInteger, "10",   nullptr, "5",     1, 20},
    ID3PValue                 {"p-value",       SettingText,    "0.05", nullptr, "0.001"},
    LimitedSearchSampling     = TreeSampling.WithDialog("1"),
    LimitedSearchSamplingPart = TreeSamplingPart.WithRange(0, 10000);

inline constexpr const TMethodSetting* LimitedSearchSettings[] = {
    &LimitedSearchDepth, &LimitedSearchSampling, &LimitedSearchSamplingPart};
inline constexpr const TMethodSetting* ID3Settings[] = {&ID3PValue, &TreeSampling, &TreeSamplingPart};

inline constexpr TMethodUnit LimitedSearchMethod{SLimitedSearchName, "TFrmSimpleAlgo", "TArbreDecision", 0,
                                                 LimitedSearchSettings};
inline constexpr TMethodUnit ID3Method{SID3Name, "TFrmDlgID3", "TArbreDecisionID3", 1, ID3Settings};

class TArbreDecision : public TLearning {
 public:
  // Reads "Sampling", "SamplingPart" and "Depth" (default 5) into indices 10,
  // 12 and 1; sets the split-search thread count to 1; appends the thread-count
  // line to the analysis report.
  explicit TArbreDecision(const TLearningArgs& args) : TArbreDecision(args, false) {}
  ~TArbreDecision() override;
  std::string_view ClassName() const override { return "TArbreDecision"; }

  // The tree window (for now the tree as text).
  void CreateResultForm() override;
  // The learning sequence of every tree learner: StartTree, GrowTree and
  // Conclude, then the tree is shown and Learned runs. When an error
  // interrupts them, a learner that keeps its partial tree
  // (KeepsPartialTree) still concludes it (ConcludePartialTree) and shows it
  // before the error goes on; the limited search lets the error go at once.
  // With a split-search thread count above 1 the whole sequence runs on one
  // set of workers (TListeNode::Workers), let go at its end.
  void Learning(const TListeIndividus& examples, TAnalysisGrid* grid) override;
  // Walks the tree from the root, each step to the node's ClassifyingChild:
  // the first child whose split premise covers the example, the child the
  // learning sent it to when its value is missing; stops where neither
  // applies. The node's conclusion and a copy of its distribution;
  // confidence 1.
  void Classify(const TObjectList& attributes, int32_t example, TModalite*& prediction, TVecteur& distribution,
                double& confidence) override;

  TTreeParameters Parameters;
  // Made by NewNodes once the learner is constructed (CompleteCreation).
  std::unique_ptr<TListeNode> Nodes;

 protected:
  // keepThreadCount: the multithreaded learner keeps the thread count its
  // dialog set.
  TArbreDecision(const TLearningArgs& args, bool keepThreadCount);
  // The factory hook of the tree: the learner's node list, of its own list
  // class over its own node class, with what the list takes from the learner
  // (priors, costs). Called once, after every constructor has read its
  // settings into Parameters; the limited search's is a TListeNode of TNode.
  virtual std::unique_ptr<TListeNode> NewNodes();
  // A node list of class L over node class N on this learner's class
  // attribute, parameters and attributes.
  template <class L, class N>
  std::unique_ptr<L> NodeListOf() {
    return std::make_unique<L>(*ClassAttribute, Parameters, NodeClassOf<N>(), Attributes);
  }
  void Constructed() override { Nodes = NewNodes(); }
  // Clears the tree (the sample size from index 12, the window's nodes
  // forgotten), then plants the root.
  void StartTree(const TListeIndividus& examples);

  // The hooks of the learning sequence. The defaults are the limited
  // search's: the root of all examples, at most trunc(index 1) splits, a
  // conclusion at every node, nothing after the tree is shown.
  virtual void PlantRoot(const TListeIndividus& examples);
  virtual void GrowTree(const TListeIndividus& examples);
  virtual void Conclude();
  // After an error in the sequence: every node of the tree grown so far gets
  // its conclusion.
  virtual void ConcludePartialTree();
  virtual bool KeepsPartialTree() const { return false; }
  virtual void Learned() {}
  // The learner draws only in TNode::SetConclusion, and how many times does
  // not depend on the values drawn (a tie broken either way leaves the
  // errors counted, so the pruning, unchanged). A fold of a cross-validation
  // then draws ahead (platform::DrawAhead) instead of waiting for the folds
  // before it, and settles its conclusions once its place is known.
  virtual bool DrawCountFixed() const { return false; }

  // Every live node whose last SetConclusion drew concludes again, drawing
  // what the stream drawing ahead really gives at that draw.
  void SettleConclusions();

  // Expand until it returns -1, or at most maxSteps times when maxSteps >= 0.
  void Grow(int32_t maxSteps);
  // Resolves the split premises against the learning attributes and shows
  // the tree in the window, if any.
  void ShowTree(TAnalysisGrid* grid);
  const TVecteur* ContextPriors() const;
  TTableauCroise* ContextCosts() const;
  std::string Section;
  platform::TMemIniFile* Store = nullptr;
};

// ---- ID3-IV -----------------------------------------------------------------------

class TAttributeChildNodeID3 : public TAttributeChildNode {
 public:
  using TAttributeChildNode::TAttributeChildNode;
  std::string_view ClassName() const override { return "TAttributeChildNodeID3"; }
  // Gain of the children x class table, accepted when the chi-square p-value
  // is below 1 - (1 - index 1)^(1 / index 2).
  bool Evaluate(const TTreeParameters& parameters, TListeNode& nodeList) override;
};

class TNodeID3 : public TNode {
 public:
  explicit TNodeID3(TNodeArgs& args);
  std::string_view ClassName() const override { return "TNodeID3"; }
  // A pure node, the base stop test, or at most 2 examples.
  bool IsTerminal() override;
};

class TListeNodeID3 : public TListeNode {
 public:
  using TListeNode::TListeNode;
  std::string_view ClassName() const override { return "TListeNodeID3"; }
  // The root first; then each chosen node with examples gets its own
  // conclusion and each empty one the root's.
  void AssignConclusions(bool allNodes, const TVecteur* priors, const TTableauCroise* costs) override;
};

class TArbreDecisionID3 : public TArbreDecision {
 public:
  // Reads "p-value" (default "0.001", also when it does not parse) into index
  // 1 and the number of input attributes into index 2.
  explicit TArbreDecisionID3(const TLearningArgs& args) : TArbreDecisionID3(args, false) {}
  std::string_view ClassName() const override { return "TArbreDecisionID3"; }

 protected:
  TArbreDecisionID3(const TLearningArgs& args, bool keepThreadCount);
  // TListeNodeID3 of TNodeID3.
  std::unique_ptr<TListeNode> NewNodes() override;
  // Grows until no leaf can be split; on an error the partial tree still gets
  // its conclusions and is shown before the error goes on; once shown, the
  // report gets the number of leaves.
  void GrowTree(const TListeIndividus& examples) override;
  bool KeepsPartialTree() const override { return true; }
  void Learned() override;
};

}  // namespace varnel
