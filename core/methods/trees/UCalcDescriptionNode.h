// The machinery that every decision-tree learner grows its model with.
//
// A node list (TListeNode) owns the nodes (TNode) of one tree and keeps the
// list of its terminal nodes (Leaves). Each terminal node, when explored,
// builds one candidate split (TAttributeChildNode) per input attribute, made
// of prospective children (TChildNode) with their premise and class counts,
// and keeps them in its TCandidateAttribute. The tree grows best first: each
// growth step explores every unexplored leaf once (candidates are cached) and
// splits the one leaf whose best candidate has the highest goodness.
//
// Memory: a grown tree may have hundreds of thousands of nodes, so a node
// keeps only what the growth and the pruning need. Once a node below the root
// is split, or explored without a split the growth will take, its candidates
// are freed (the outcome of the exploration stays: best index and goodness);
// the node information window and a split by hand build them again, by the
// same search over the same examples (ExamplesAsCreated). A node's rules and
// the characterisation of its examples are built when asked for.
//
// A learner specialises the machinery by subclassing:
//   - its candidate class overrides Evaluate (goodness and acceptance);
//   - its node class sets CandidateClass in its constructor and may override
//     IsTerminal, SetConclusion, TryAttribute and the child builders;
//   - its node-list class may override growth, conclusions and pruning.
// Node and candidate classes are chosen at run time through the class
// references TNodeClass and TCandidateClass (NodeClassOf<T>, CandidateClassOf<T>).
//
// Each node list owns its root: it is entry 0 of the list (Root()); nothing
// in the machinery refers to a root outside its own list.
//
// Routing: an example goes to the first child (in order) whose split premise
// covers it. An example that no child covers (a missing value, or a category
// that had no child) goes, while learning, to the split node's FallbackChild,
// the child that received the most examples, so that every example of a split
// node reaches exactly one child. Classifying takes the same way for an
// example whose value of the split's attribute is missing, so that the class
// counts of the nodes (and the pruning that reads them) describe the way
// examples are classified; an example whose known value no child covers (a
// category that no learning example of the node had) stops at the inner
// node, whose conclusion is the prediction. A node without a FallbackChild
// (the very fast C4.5 routes no uncovered example) stops both.
//
// Elsewhere: the layout and the drawing of the boxes (UCalcTreeLayout.h), the
// hand-over of a node's examples to another program (UCalcTreeHandOver.h)
// and the threaded split search (UThreadExogenous.h); this module declares
// their node members.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/data/counting/UIntervalle.h"
#include "core/data/counting/UListeIndividus.h"
#include "core/data/counting/UProposition.h"
#include "core/data/counting/UVecteur.h"
#include "core/data/model/UObjectList.h"
#include "core/methods/trees/UCalcStatDesComp.h"
#include "core/methods/trees/UCalcTreeLayout.h"
#include "core/workbench/UCalcStructRegleClassifieur.h"
#include "platform/TaskBoard.h"

namespace varnel {

class TAttributeChildNode;
class TDataVar;
class TListeNode;
class TModalite;
class TSortedColumns;
class TNode;
class TTableauCroise;
class TTransformGrid;
class TTreeCanvas;
namespace platform {
class TWorkerPool;
}  // namespace platform
struct TExamplePartition;

// The tree parameters: 16 floats shared by the learner, its node list and all
// its nodes (they keep a pointer to the learner's array). Indices 1..14 are
// given meaning by the learners; 0 and 15 are not used.
struct TTreeParameters {
  static constexpr int32_t Size = 16;
  std::array<float, Size> Values{};
  float& operator[](int32_t i) { return Values[size_t(i)]; }
  float operator[](int32_t i) const { return Values[size_t(i)]; }
  void Clear() { Values.fill(0); }
};

// Indices of the tree parameters that the machinery itself reads.
inline constexpr int32_t ParamAttributeCount = 2;
inline constexpr int32_t ParamSamplingMode = 10;
inline constexpr int32_t ParamSampleSize = 11;
inline constexpr int32_t ParamSamplingPart = 12;

// One prospective child of a candidate split.
class TChildNode : public TObject {
 public:
  // Takes over the premise and the distribution.
  TChildNode(std::unique_ptr<TPremisse> premise, TNode* parent, TVecteur distribution)
      : Premise(std::move(premise)), Distribution(std::move(distribution)), Parent(parent) {}
  std::string_view ClassName() const override { return "TChildNode"; }

  std::unique_ptr<TPremisse> Premise;  // condition leading from the node to this child
  TVecteur Distribution;               // class counts of the working examples it covers
  TNode* Parent = nullptr;             // the node being split
};

// The virtual constructor of a candidate class.
using TCandidateClass = std::unique_ptr<TAttributeChildNode> (*)(TDataVar& attribute, TNode& node);

// One candidate split of a node on one attribute: an owning list of TChildNode.
class TAttributeChildNode : public TObjectList {
 public:
  TAttributeChildNode(TDataVar& attribute, TNode& node) : Attribute(&attribute), Node(&node) {}
  std::string_view ClassName() const override { return "TAttributeChildNode"; }

  TChildNode* GetChild(int32_t i) const { return GetAs<TChildNode>(i); }

  // Scores the split: sets Goodness and Accepted, returns Accepted. Base: the
  // information gain of the children x class table, always accepted.
  virtual bool Evaluate(const TTreeParameters& parameters, TListeNode& nodeList);
  // The children's class-count vectors, in order (refilled on each call).
  virtual const std::vector<const TVecteur*>& GetDistributions();
  // SecondValue := Tschuprow's t of the children x class table.
  void ComputeSecondValue();
  // The class x children table of the current children (rows: classes).
  std::unique_ptr<TTableauCroise> BuildTable();
  // Where the evaluations that need two children start: Goodness, SecondValue
  // and Accepted := 0; the table, or nullptr when there are fewer than two
  // children or no example.
  std::unique_ptr<TTableauCroise> StartEvaluation();

  TDataVar* Attribute = nullptr;
  std::vector<const TVecteur*> Distributions;  // scratch, not owning
  double Goodness = 0;
  uint8_t Accepted = 1;
  double SecondValue = 0;
  TNode* Node = nullptr;
};

template <class T>
TCandidateClass CandidateClassOf() {
  return [](TDataVar& attribute, TNode& node) -> std::unique_ptr<TAttributeChildNode> {
    return std::make_unique<T>(attribute, node);
  };
}

// The candidates of one node, one per input attribute, in attribute order.
class TCandidateAttribute : public TObjectList {
 public:
  // For n input attributes. Nothing is allocated before the first candidate
  // is added: then Order := 1..n and GoodnessColumn holds n values.
  explicit TCandidateAttribute(int32_t attributeCount);
  ~TCandidateAttribute() override;
  std::string_view ClassName() const override { return "TCandidateAttribute"; }

  TAttributeChildNode* GetCandidate(int32_t i) const { return GetAs<TAttributeChildNode>(i); }
  // Counts the candidate, stores its goodness in GoodnessColumn at that count
  // (the first one starts the exploration), then keeps it.
  int32_t Add(TObject* item) override;
  // No candidate was added: the node was never explored.
  bool IsEmpty() const { return AddedCount == 0; }
  // Explored without an acceptable split.
  bool HasNoSplit() const { return AddedCount > 0 && BestIndex < 0; }
  // The position of the best accepted candidate, -1 when none is accepted:
  // the greatest goodness (none below 0), among equals the greatest second
  // value, among equals again the first in attribute order. Both the
  // sequential and the threaded exploration choose through it.
  int32_t ChooseBest() const;
  // Sorts Order by decreasing goodness and frees GoodnessColumn.
  void EndExploration();
  // Frees the candidates from position `count` on and counts only the ones
  // left: the state of an exploration that stopped at that candidate.
  void Truncate(int32_t count);
  // Frees every candidate of a finished exploration and Order, keeping its
  // outcome (AddedCount, BestIndex, the best goodness):
  // TNode::RestoreCandidates builds them again.
  void Release();
  // The goodness of the best candidate, 0 when there is none.
  double BestGoodness() const;
  // Back to the state of a node never explored.
  void Reset();

  int32_t AddedCount = 0;
  int32_t BestIndex = -1;
  bool Released = false;  // explored, the candidates freed since
  double ReleasedBestGoodness = 0;
  std::unique_ptr<TDataVar> GoodnessColumn;  // while exploring
  TListeIndividus Order;                     // once explored: the window's order of the candidates
  int32_t AttributeCount = 0;
};

// What a node is created from.
struct TNodeArgs {
  TDataVar* ClassAttribute = nullptr;
  TTreeParameters* Parameters = nullptr;
  TListeNode* NodeList = nullptr;
  const TChildNode* Child = nullptr;  // the candidate child it comes from; nil for the root
  TNode* Parent = nullptr;            // nil for the root
  TNode* SecondParent = nullptr;      // a merged node of an induction graph: its other parent
  const TVecteur* Distribution = nullptr;
  TListeIndividus Examples;            // moved into the node
  TObjectList* Attributes = nullptr;
};

// The virtual constructor of a node class.
using TNodeClass = std::unique_ptr<TNode> (*)(TNodeArgs& args);

template <class T>
TNodeClass NodeClassOf() {
  return [](TNodeArgs& args) -> std::unique_ptr<TNode> { return std::make_unique<T>(args); };
}

class TNode : public TObject {
 public:
  // Keeps the class attribute, parameters, attributes and list; copies the
  // distribution; takes the examples; draws the working sample by the
  // sampling mode (index 10): 0 all examples, 2 a balanced sample, any other
  // value a simple random sample, of the size at index 11; copies the child's
  // premise as SplitPremise; sets Level and Position. The rules and the
  // characterisation are built when asked for (BuildRules, Characterisation).
  explicit TNode(TNodeArgs& args);
  ~TNode() override;
  std::string_view ClassName() const override { return "TNode"; }

  // ---- virtual operations ------------------------------------------------------
  virtual bool IsLeaf() const { return Children.Count() == 0; }
  // Base stop test: an empty node, or one explored without an acceptable split.
  virtual bool IsTerminal();
  // Folds, from this node up through its parents, whether the category code of
  // the attribute is still possible given the split premises on that
  // attribute alone.
  virtual void CheckValueAllowed(bool& started, bool& allowed, int32_t code, const TDataVar& attribute) const;
  // Base: the majority class of Distribution, ties broken at random; priors
  // and costs are not used.
  virtual void SetConclusion(const TDataVar& classAttribute, const TVecteur* priors, const TTableauCroise* costs);
  // Index of the best candidate, or -1 (pure node, at most one example,
  // terminal); explores on the first call. The candidates may have been
  // released since (Candidates.BestGoodness still holds).
  virtual int32_t FindBestSplit();
  // FindBestSplit, exploring with the candidates built as tasks on the board
  // (ExploreSplitThreaded) when one is given: the same candidates.
  int32_t FindBestSplitOn(platform::TTaskBoard* board);
  // Builds, fills and adds one candidate on the attribute; its Accepted flag.
  virtual bool TryAttribute(TDataVar& attribute);
  // Both count from the list's sorted columns when it keeps them and they
  // can (TSortedColumns::CountCategories, CutSorted), else over the working
  // examples; then evaluate the candidate.
  virtual bool CreateChildDiscrete(TDataVar& attribute, TAttributeChildNode& candidate);
  virtual bool CreateChildContinuous(TDataVar& attribute, TAttributeChildNode& candidate, TCutCriterion criterion);
  // The children that the two builders add, without their counts: one per
  // category of the attribute that the premises above allow (childOf[p]: the
  // child of the category at position p, -1 for the others and for p = 0),
  // and one side of a cut (`op` the comparison with the threshold) with its
  // class counts.
  void AddCategoryChildren(TDataVar& attribute, TAttributeChildNode& candidate, std::vector<int32_t>& childOf);
  void AddCutChild(TDataVar& attribute, TAttributeChildNode& candidate, float threshold, uint8_t op,
                   const TVecteur& counts);
  // Removes and frees every node below this one from the list.
  virtual void RemoveChildren(TListeNode& list);

  bool IsRoot() const { return Parents.Count() == 0; }
  // The candidates of a node whose exploration was released, built again as
  // the exploration built them (from ExamplesAsCreated, or the working sample),
  // the best index kept. Nothing when they are there.
  void RestoreCandidates();
  // Frees the candidates of an explored node that is not the root; the root
  // keeps its own.
  void ReleaseCandidates();
  // The examples that reached the node when it was created, in that order:
  // the root's examples routed down the path as the splits routed them
  // (FallbackChild taking the uncovered ones at the end). Empty when the node
  // is not below its list's root; a copy of Examples when the node or one
  // above it has several parents.
  TListeIndividus ExamplesAsCreated() const;
  // The rules leading from the root here, one per path: at the root one empty
  // rule, below it copies of every parent's rules in order, each with the
  // split premise's conditions appended. Built on each call; the caller owns
  // them.
  std::unique_ptr<TBaseRegle> BuildRules() const;
  // The characterisation of the node's examples as created (compared with the
  // root's below the root), built on the first call and kept; nullptr without
  // attributes.
  TLstStatDesComp* Characterisation();
  bool Explored() const { return !Candidates.IsEmpty(); }
  TNode* GetChild(int32_t i) const { return Children.GetAs<TNode>(i); }
  TNode* GetParent() const { return Parents.Count() ? Parents.GetAs<TNode>(0) : nullptr; }
  const TListeIndividus& WorkingExamples() const { return Sample ? *Sample : Examples; }
  double Total() const { return Distribution.GetValue(0); }
  // The sequential exploration of every input attribute.
  int32_t ExploreSplit();
  // The threaded exploration (UThreadExogenous.h): every candidate built on
  // the split-search workers, then the best one chosen as ExploreSplit
  // chooses it. An error of a candidate is raised once every worker has
  // ended: the first in attribute order, the node left as ExploreSplit leaves
  // it (the candidates before the failing one).
  int32_t ExploreSplitThreaded(platform::TTaskBoard* board = nullptr);
  // The end of both explorations: the best candidate chosen, none when the
  // node is terminal, the candidates ordered.
  void EndExploration();
  // Builds every candidate on at most platform::RunThreadCount() workers (or as
  // tasks on the board) and waits for them.
  void ThreadAttributes(platform::TTaskBoard* board = nullptr);
  // Whether exploring runs threaded: a thread count above 1, at least one
  // input attribute and only in-memory columns.
  bool SearchesThreaded() const;
  // Examples := the examples of the list's root that reach this node. True
  // when at least one does.
  bool RebuildExamples();
  // Draws the box, the connectors to the children, the condition and the
  // class rows, every coordinate c at trunc((c + offset) x zoom / 100).
  void Draw(const TDataVar& classAttribute, int32_t x, TTreeCanvas& canvas, int32_t zoom, int32_t y) const;
  // The same with the boxes' measures given.
  void Draw(const TDataVar& classAttribute, int32_t x, TTreeCanvas& canvas, int32_t zoom, int32_t y,
            const TTreeBoxMetrics& box) const;
  // The initial box: Top and Bottom from the level, Left from the position.
  void PlaceBox();
  // Moves the box, and the boxes of every node below it, right by dx.
  void ShiftSubtree(int32_t dx, std::vector<double>* levelRight);
  // Resolves the split premise against another attribute list.
  void ResolveAttributes(const TObjectList& attributes);
  // The child an example goes to while learning: the first whose split premise
  // covers it (evaluated on the learning columns), else FallbackChild.
  TNode* RouteExample(int32_t example) const;
  // The child an example goes to when classified, its values read in
  // `attributes`: the first whose split premise covers it; else, when its
  // value of the split's attribute is unknown, FallbackChild (the way the
  // learning took); else nullptr, the walk stopping here.
  TNode* ClassifyingChild(const TObjectList& attributes, int32_t example) const;
  // The best candidate, or nullptr.
  TAttributeChildNode* BestCandidate() const;
  // Hands the node's examples to another program: checks that the program
  // (its file name in programFolder, by default the running program's folder)
  // exists, else "Exe file not found" and nothing is written; writes the
  // examples (rebuilt first when the list was given back) through the grid as
  // <dataset>_Node_<level>_<position>.fvm; starts the program with the file's
  // path as its only argument and programFolder + "Examples" as working folder.
  // A failure to start is reported. The path written, "" when none.
  virtual std::string ExportAndLaunch(const std::string& programFile, TTransformGrid& grid,
                                      const std::string& programFolder = std::string());

  int32_t Level = 1;
  int32_t Position = 1;
  TDataVar* ClassAttribute = nullptr;
  TObjectList* Attributes = nullptr;  // the learner's list, not owned
  TListeNode* NodeList = nullptr;
  TModalite* Conclusion = nullptr;
  // The thread stream's draw (platform::ThreadDraws) the conclusion was
  // drawn at: where the last SetConclusion began when it drew to break a tie,
  // or, with ConclusionOf, where that node's SetConclusion began when its
  // conclusion was copied here; -1 when no draw decided it.
  int64_t ConclusionDraw = -1;
  TNode* ConclusionOf = nullptr;
  TCutCriterion CutCriterion = CutBestGain;
  TTreeParameters* Parameters = nullptr;
  TObjectList Parents;   // not owning; one parent in a tree
  TObjectList Children;  // not owning; creation order
  TVecteur Distribution;
  TListeIndividus Examples;
  // The node's range [first, last) of each attribute's sorted column while
  // a growth keeps sorted columns (TSortedColumns), by attribute index; empty
  // otherwise, the copy of the columns (0 or 1) that holds them, and the
  // class counts of the node's examples by class position when every example
  // has a known class (empty otherwise). The columns' bookkeeping, written
  // through a const node.
  mutable std::vector<std::pair<int32_t, int32_t>> SortedRanges;
  mutable uint8_t SortedSide = 0;
  mutable std::vector<int64_t> SortedClassCounts;
  std::unique_ptr<TListeIndividus> Sample;  // the working sample, when sampling
  TCandidateAttribute Candidates;
  std::unique_ptr<TPremisse> SplitPremise;  // empty for the root
  std::unique_ptr<TLstStatDesComp> CharacterisationCache;  // see Characterisation
  TCandidateClass CandidateClass;
  int32_t FallbackChild = -1;  // index in Children; see the routing note above
  // The box in drawing units and its colours.
  int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
  uint32_t PenColour = 0x000000, BrushColour = 0xFFFFFF;
};

// One tree: an owning list of nodes in creation order (the root is entry 0).
class TListeNode : public TObjectList {
 public:
  TListeNode(TDataVar& classAttribute, TTreeParameters& parameters, TNodeClass nodeClass, TObjectList* attributes);
  ~TListeNode() override;
  std::string_view ClassName() const override { return "TListeNode"; }

  TNode* GetNode(int32_t i) const { return GetAs<TNode>(i); }
  TNode* GetLeaf(int32_t i) const { return Leaves.GetAs<TNode>(i); }
  // The list's own root, nullptr when the list is empty.
  TNode* Root() const { return Count() ? GetNode(0) : nullptr; }

  // ---- virtual operations ------------------------------------------------------
  // One growth step: index in Leaves of the node split, or -1.
  virtual int32_t SplitBestLeaf();
  // Creates the children of the leaf from its best candidate (SplitNode,
  // each child added by AddNode).
  virtual void ActivateSplit(int32_t leafIndex);
  // The split of the node on its best candidate: its children created with
  // the examples routed to them and handed to `add` in order (which must
  // link and keep them); with sorted columns, then HandDownColumns. Nothing
  // when the node has no best candidate.
  void SplitNode(TNode& node, const std::function<void(std::unique_ptr<TNode>)>& add);
  // The sorted columns' ranges of the node, just split, handed down to its
  // children (TSortedColumns::Partition).
  virtual void HandDownColumns(TNode& node);
  // The split's routing, in the order of the leaf's examples: each to the
  // first child whose premise covers it, the examples no premise covers after
  // the fallback child's own (see TExamplePartition). With sorted columns,
  // the conditions are evaluated on the split column's values
  // (TSortedColumns::Router).
  virtual TExamplePartition RouteExamples(const TNode& leaf, const TAttributeChildNode& candidate);
  // SetConclusion on every node or on the leaves only.
  virtual void AssignConclusions(bool allNodes, const TVecteur* priors, const TTableauCroise* costs);
  // Post-pruning at a significance or confidence level; nothing in the base list.
  virtual void Pruning(double level) {}
  // SplitBestLeaf as a number.
  virtual double Expand() { return SplitBestLeaf(); }
  // Makes the node a leaf again.
  virtual void CutBelow(TNode& node);
  // A new rule base: the rules of every leaf, in leaf order, evaluated on the
  // root's examples (each rule concludes its majority class). The caller
  // owns it.
  virtual std::unique_ptr<TBaseRegle> BuildRuleBase();
  // Filters the rules of a tree's rule base; nothing in the base list.
  virtual void FilterRules(std::unique_ptr<TBaseRegle>& rules) {}
  // Lays out the subtree below the node (the tree layout's recursive step).
  virtual void LayoutSubtree(TNode& node);
  // The steps of that layout, with the horizontal gap g. FitToLevel: the node
  // moves right when it overlaps the boxes already placed on its level.
  // SpreadChildren: the children side by side under the node, each fitted and
  // laid out in turn, then the node centred over them (not fitted again).
  void FitToLevel(TNode& node, int32_t g);
  void SpreadChildren(TNode& node, int32_t g);

  // Places every box: subtrees side by side, each parent centred over its
  // children, no two boxes of a level closer than the horizontal gap; the
  // smallest Left becomes 10. Extent.X := the largest Right; LaidOut := 1.
  // With measured boxes, every box is also placed again in height.
  void Layout();
  // Draws every node in list order; nothing before the first layout.
  void DrawAll(int32_t x, int32_t y, TTreeCanvas& canvas, int32_t zoom) const;
  // The boxes' measures: fixed (TTreeBoxMetrics::Fixed) until measured.
  TTreeBoxMetrics Box() const;
  // Measures the boxes from the canvas's font (for the digits of the
  // learning set and the settings in use) and lays the tree out again when
  // that changes them; true when it did.
  bool Measure(TTreeCanvas& canvas);

  // Counts the classes of the examples and adds the root, created through
  // NodeClass on a copy of them (both in chunks on Workers when there are).
  TNode* CreateRoot(const TListeIndividus& examples);
  // The same with the class counts given (estimated ones, say) instead of
  // counted over the examples.
  TNode* CreateRoot(const TListeIndividus& examples, const TVecteur& counts);
  // Creates a node through NodeClass.
  std::unique_ptr<TNode> NewNode(TNodeArgs& args) { return NodeClass(args); }
  // Links the node to its parent (which leaves Leaves), then keeps it and adds
  // it to Leaves. Returns it.
  TNode* AddNode(std::unique_ptr<TNode> node);
  // The highest level among the leaves (0 when none).
  int32_t MaxLevel() const;
  void ResolveAttributes(const TObjectList& attributes);
  // Empties Leaves, then frees every node.
  void ClearNodes();
  // Post-pruning by conclusion: a node whose children are all leaves with the
  // same conclusion is cut below and takes it; then every leaf without
  // examples gets them back, unless `rebuild` is false (for a caller that
  // rebuilds them after further pruning).
  void MergeSameConclusionLeaves(bool rebuild = true);
  // Every leaf whose Examples is empty gets RebuildExamples.
  void RebuildEmptyLeaves();
  // The nodes below `node`, children before their parent.
  template <class F>
  void PostOrder(TNode& node, F&& visit) {
    for (int32_t i = 0; i < node.Children.Count(); ++i) PostOrder(*node.GetChild(i), visit);
    visit(node);
  }

  TNodeClass NodeClass;
  TDataVar* ClassAttribute = nullptr;
  TObjectList* Attributes = nullptr;  // not owned
  TObjectList Leaves;                 // not owning
  TVecteur* Priors = nullptr;         // not owned; nil when unused
  TTableauCroise* Costs = nullptr;    // not owned; nil when unused
  TTreeParameters* Parameters = nullptr;
  // The highest Position at each level among the nodes of the list (index
  // Level - 1), kept up to date as nodes come and go.
  std::vector<int32_t> LevelPositions;
  // The workers of a growth: kept by TArbreDecision::Learning while it grows
  // and concludes the tree with a split-search thread count above 1, so that
  // the split searches, the partitions of the split nodes' examples and the
  // rebuilding of the leaves' examples start their threads once (the calling
  // thread working beside them); nullptr otherwise (a split search then
  // starts its own).
  std::unique_ptr<platform::TWorkerPool> Workers;
  // The workers of the last growth, told to end as it ended and joined with
  // the next growth's or with the list.
  std::unique_ptr<platform::TWorkerPool> RetiredWorkers;
  // Workers, for work on the node's examples that may run threaded
  // (TNode::SearchesThreaded); nullptr when it runs on the calling thread.
  platform::TWorkerPool* WorkersFor(const TNode& node) const;

  // The sorted columns of a growth that keeps them (UCalcSortedColumns.h):
  // planted on the root by StartSortedColumns, dropped by the learner once
  // the tree is grown; nullptr otherwise. While they are there, the nodes
  // count their candidates from them (TNode::CreateChildDiscrete and
  // CreateChildContinuous), the splits are routed on the split column's
  // values and each split hands the columns' ranges down to the children
  // (ActivateSplit). The same tree as the search node by node.
  std::unique_ptr<TSortedColumns> Columns;
  // Plants the columns when the list asks for them (SortsColumns) and they
  // fit its root (TSortedColumns::Fit); otherwise drops any.
  void StartSortedColumns();
  // Drops the columns and every node's ranges of them. With Workers, the
  // columns are freed by one of them as they retire (the learning's end
  // does not wait for it).
  void DropSortedColumns();
  // Whether the growth keeps sorted columns when they fit.
  bool SortsColumns = true;
  // The splits whose ranges the columns handed down since they were planted
  // (counted from every thread that splits).
  std::atomic<int32_t> SortedSplits{0};
  // The right-most and bottom-most drawing coordinates.
  int32_t ExtentX = 0, ExtentY = 0;
  uint8_t LaidOut = 0;
  // The boxes' measures taken from a window's font, once measured.
  std::optional<TTreeBoxMetrics> MeasuredBox;
  // During a layout: the right-most coordinate at each level (index Level).
  std::vector<double> LevelRight;

 private:
  // Adds the root on its own list of the examples.
  TNode* AddRoot(TListeIndividus examples, const TVecteur& counts);
};

// The tree as indented text: one line per node, children indented two spaces
// below their parent, each line the split premise (nothing for the root),
// " => ", the conclusion's label and the class counts in brackets.
std::vector<std::string> TreeText(const TListeNode& nodes);

}  // namespace varnel
