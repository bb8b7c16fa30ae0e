// The memory-safe extractor MS.1: frequent itemsets depth first over the
// frequent categories of the discrete attributes, each rule written to the
// rule file as soon as it is found, so that neither the rules nor the whole
// itemset tree stay in memory. When the visit of a node ends its children
// are freed: the tree holds the nodes of the current path and their visited
// siblings, each without children. Supports are counted with one bit vector
// per level (an AND and a count), without a memo.
//
// The rules of an itemset of k items: the items are listed from the node up
// to the root's child (positions 0 .. k-1); a consequent is a set of
// positions grown in increasing order from its first position, each tried
// once, extended only from a rule that reached the minimum confidence, and
// the antecedent keeps at least one item.
//
// Run goes on the calling thread; RequestStop and RulesSoFar may be called
// from any thread. A stopped run still writes the trailer, marked stopped.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "apps/assoc/UCalcZSAssocRule.h"

namespace varnel {

class TMSAssocLearning;
class TRuleFileWriter;

// A node. Its children are kept by value: while a node is visited it is the
// last child of its parent, whose list then grows no more, so the parent
// pointers of the current path stay valid.
struct TMSNodeItemset {
  TMSNodeItemset* Parent = nullptr;
  std::vector<TMSNodeItemset> Children;  // emptied once the node has been visited
  TMSItem* Item = nullptr;  // nullptr for the root
  int32_t Level = 0;        // 0 for the root
  int32_t Count = 0;        // examples holding the node's itemset
};

struct TMSTreeItemset {
  TMSNodeItemset Root;
  int32_t FrequentItemsetCount = 0;  // nodes of two items or more
  TBitArray ConsequentBits;
};

// A rule as it is written: the items of the antecedent and of the consequent
// (in the extractor's order) and the three support counts.
struct TMSFoundRule {
  const std::vector<const TMSItem*>& Antecedent;
  const std::vector<const TMSItem*>& Consequent;
  int32_t CountXY, CountX, CountY;
};

class TMSAssocLearning {
 public:
  // depth: the largest itemset (levels 0 .. depth); the thresholds are
  // fractions. Throws EInvalidArgument for a minimum support not above 0 or a
  // depth below 2.
  TMSAssocLearning(std::vector<const TDataVar*> attributes, std::string fileName, int32_t depth,
                   double minConfidence, double minSupport);
  TMSAssocLearning(const TMSAssocLearning&) = delete;
  TMSAssocLearning& operator=(const TMSAssocLearning&) = delete;

  // Builds the items, writes the header, explores, writes the trailer and
  // closes the file. Throws std::runtime_error when the file cannot be
  // created or written (EInvalidArgument for no example).
  void Run(const TListeIndividus& examples);

  void RequestStop() { StopRequested.store(1, std::memory_order_relaxed); }
  bool Stopped() const { return StopRequested.load(std::memory_order_relaxed) != 0; }
  int32_t RulesSoFar() const { return RuleCount.load(std::memory_order_relaxed); }
  int32_t FrequentItemsetCount() const { return Tree.FrequentItemsetCount; }

  std::vector<const TDataVar*> Attributes;
  const TListeIndividus* Examples = nullptr;
  int32_t ExampleCount = 0;
  double MinSupport;
  double MinConfidence;
  int32_t LevelCount;
  std::string FileName;
  std::vector<TBitArray> LevelBits;
  std::vector<std::vector<TMSItem*>> LevelItems;
  std::vector<int32_t> LevelNodeCounts;
  TMSLstItems Items;
  TMSTreeItemset Tree;
  std::atomic<uint8_t> StopRequested{0};
  std::atomic<int32_t> RuleCount{0};
  // Nodes alive now and the most that were (the tree's memory bound).
  int32_t LiveNodes = 0;
  int32_t PeakNodes = 0;

  // Called now and then while the search goes on.
  std::function<void()> Progress;
  // Each rule as it is written (the bench driver collects them).
  std::function<void(const TMSFoundRule&)> OnRule;

 private:
  void BuildItems();
  void Explore();
  void Extend(TMSNodeItemset& node, TMSItem& item);
  void GenerateRules(const TMSNodeItemset& node);
  void TryRule(int32_t k, int32_t countXY, int32_t j);
  void FreeChildren(TMSNodeItemset& node);

  TRuleFileWriter* Writer = nullptr;
  uint32_t ExtendCalls = 0;
  std::vector<const TMSItem*> AntecedentScratch, ConsequentScratch;
  std::string AntecedentText, ConsequentText;
};

}  // namespace varnel
