/*
 * Searches itemsets depth first and streams the rules to a file. Run sizes the per-level buffers,
 * builds the items and opens the writer; Explore then calls Extend, which recurses before it
 * generates rules, so an itemset's rules come out after those of the larger sets grown from it.
 * Extend and TryRule share the level vectors: a level holds the current itemset's bits while its
 * extensions are counted and serves as scratch space afterwards. Writer points at a local of Run
 * and is set only during the search.
 */
#include "apps/assoc/miners/UMSCalcAssocObject.h"

#include <algorithm>

#include "apps/assoc/files/UMSRuleFile.h"
#include "core/data/counting/UListeIndividus.h"
#include "core/data/model/UExceptions.h"
#include "core/data/model/UListeVariable.h"

namespace varnel {

namespace {
constexpr int kMS1Decimals = 2;

void JoinLabels(const std::vector<const TMSItem*>& items, std::string& text) {
  text.clear();
  for (size_t i = 0; i < items.size(); ++i) {
    if (i > 0) text += " & ";
    text += items[i]->Label;
  }
}
}  // namespace

TMSAssocLearning::TMSAssocLearning(std::vector<const TDataVar*> attributes, std::string fileName, int32_t depth,
                                   double minConfidence, double minSupport)
    : Attributes(std::move(attributes)),
      MinSupport(minSupport),
      MinConfidence(minConfidence),
      LevelCount(depth + 1),
      FileName(std::move(fileName)) {
  // Written as a negation so that NaN is refused too. A support above 0 also means that a node
  // kept by Extend holds at least one example, so TryRule never divides by a zero antecedent
  // count.
  if (!(minSupport > 0)) throw EInvalidArgument(MsgSupportNotPositive);
  if (depth < 2) throw EInvalidArgument(MsgRuleLengthTooSmall);
}

void TMSAssocLearning::Run(const TListeIndividus& examples) {
  if (examples.Size() <= 0) throw EInvalidArgument(MsgNoLearningExample);
  Examples = &examples;
  ExampleCount = examples.Size();
  LevelBits.assign(static_cast<size_t>(LevelCount), TBitArray(ExampleCount));
  LevelItems.assign(static_cast<size_t>(LevelCount), {});
  for (int32_t j = 0; j < LevelCount; ++j) LevelItems[static_cast<size_t>(j)].resize(static_cast<size_t>(j));
  LevelNodeCounts.assign(static_cast<size_t>(LevelCount), 0);
  Tree.ConsequentBits = TBitArray(ExampleCount);
  Tree.FrequentItemsetCount = 0;
  RuleCount.store(0, std::memory_order_relaxed);
  BuildItems();

  TRuleFileWriter writer(FileName, kMS1Decimals);
  Writer = &writer;
  try {
    Explore();
  } catch (...) {
    Writer = nullptr;
    throw;
  }
  Writer = nullptr;
  writer.Trailer(ExampleCount, Tree.FrequentItemsetCount, RulesSoFar(), Stopped());
  writer.Close();
}

void TMSAssocLearning::BuildItems() {
  std::vector<TBitArray> bits;
  std::vector<int32_t> codes;
  for (const TDataVar* attribute : Attributes) {
    if (!attribute->IsDiscrete()) continue;
    CategoryBits(*attribute, *Examples, bits, codes);
    for (size_t c = 0; c < codes.size(); ++c)
      if (static_cast<double>(bits[c].CountSet()) / ExampleCount >= MinSupport)
        Items.Add(std::make_unique<TMSItem>(bits[c], codes[c], attribute));
  }
  for (int32_t i = 0; i < Items.Count(); ++i) Items.Items(i)->Position = i;
}

void TMSAssocLearning::Explore() {
  LevelBits[0].SetAll();
  Tree.Root.Count = ExampleCount;
  Tree.Root.Level = 0;
  for (int32_t i = 0; i < Items.Count() && !Stopped(); ++i) Extend(Tree.Root, *Items.Items(i));
  FreeChildren(Tree.Root);
}

void TMSAssocLearning::Extend(TMSNodeItemset& node, TMSItem& item) {
  const int32_t d = node.Level + 1;
  if (d >= LevelCount) return;
  if (Progress && ++ExtendCalls % ProgressInterval == 0) Progress();
  // The parent's vector must stay unchanged until its last extension is done, while each sibling
  // overwrites level d. Parent bits 1101 and item bits 1011 give 1001, so c is 2.
  const int32_t c =
      LevelBits[static_cast<size_t>(d)].AssignAnd(LevelBits[static_cast<size_t>(d - 1)], item.Bits);
  // Adding items can never raise a count, so the whole branch is dropped here. With 8 examples and
  // a minimum of 0.375, a count of 3 passes and 2 does not.
  if (static_cast<double>(c) / ExampleCount < MinSupport) return;
  node.Children.emplace_back();
  TMSNodeItemset& child = node.Children.back();
  child.Parent = &node;
  child.Item = &item;
  child.Level = d;
  child.Count = c;
  PeakNodes = std::max(PeakNodes, ++LiveNodes);
  ++LevelNodeCounts[static_cast<size_t>(d)];
  // Position here is the item's index in the item list: the items after it.
  for (int32_t j = item.Position + 1; j < Items.Count() && !Stopped(); ++j) Extend(child, *Items.Items(j));
  // A single item makes no rule. After a stop the loops end early, but the itemsets on the current
  // path still pass here and have their rules written.
  if (child.Level > 1) {
    ++Tree.FrequentItemsetCount;
    GenerateRules(child);
  }
  FreeChildren(child);
}

void TMSAssocLearning::FreeChildren(TMSNodeItemset& node) {
  // Subtracting the direct children is enough, because each of them released its own children at
  // the end of its visit. The swap gives back the capacity that clear would keep.
  LiveNodes -= static_cast<int32_t>(node.Children.size());
  std::vector<TMSNodeItemset>().swap(node.Children);
}

void TMSAssocLearning::GenerateRules(const TMSNodeItemset& node) {
  const int32_t k = node.Level;
  std::vector<TMSItem*>& items = LevelItems[static_cast<size_t>(k)];
  int32_t p = 0;
  for (const TMSNodeItemset* m = &node; m->Item != nullptr; m = m->Parent) {
    items[static_cast<size_t>(p++)] = m->Item;
    m->Item->Role = 2;
  }
  for (int32_t j = 0; j < k; ++j) TryRule(k, node.Count, j);
}

// Moves item j to the consequent, tests the rule, then recurses with later positions. Moving an
// item out of the antecedent can only raise countX and so lower the confidence, which is why
// nothing is lost by not growing a rule that fails. For k = 3 the order is {0}, {0,1}, {0,1,2},
// {0,2}, {1}, {1,2}, {2}; the third is rejected for its empty antecedent.
void TMSAssocLearning::TryRule(int32_t k, int32_t countXY, int32_t j) {
  const std::vector<TMSItem*>& items = LevelItems[static_cast<size_t>(k)];
  TMSItem* moved = items[static_cast<size_t>(j)];
  moved->Role = 1;
  TBitArray& antecedentBits = LevelBits[static_cast<size_t>(k)];
  AntecedentScratch.clear();
  ConsequentScratch.clear();
  for (TMSItem* item : items) (item->Role == 1 ? ConsequentScratch : AntecedentScratch).push_back(item);
  // Each side's vector: all ones ANDed with its items' bits.
  auto countOf = [](const std::vector<const TMSItem*>& side, TBitArray& bits) {
    if (side.empty()) {
      bits.SetAll();
      return bits.Size();
    }
    if (side.size() == 1) return side[0]->Count;
    int32_t count = bits.AssignAnd(side[0]->Bits, side[1]->Bits);
    for (size_t s = 2; s < side.size(); ++s) count = bits.AssignAnd(bits, side[s]->Bits);
    return count;
  };
  const int32_t countX = countOf(AntecedentScratch, antecedentBits);
  const int32_t countY = countOf(ConsequentScratch, Tree.ConsequentBits);
  const double confidence = static_cast<double>(countXY) / countX;
  if (!AntecedentScratch.empty() && confidence >= MinConfidence) {
    RuleCount.fetch_add(1, std::memory_order_relaxed);
    JoinLabels(AntecedentScratch, AntecedentText);
    JoinLabels(ConsequentScratch, ConsequentText);
    const double support = static_cast<double>(countXY) / ExampleCount;
    // With 8 examples, countXY 4, countX 4 and countY 5, the confidence is 1 and the lift 1 /
    // 0.625 = 1.6.
    const double lift = confidence / (static_cast<double>(countY) / ExampleCount);
    if (Writer) Writer->Rule(AntecedentText, ConsequentText, support, confidence, lift);
    if (OnRule) OnRule(TMSFoundRule{AntecedentScratch, ConsequentScratch, countXY, countX, countY});
    // A large itemset makes many rules between two extensions.
    if (Progress && static_cast<uint32_t>(RulesSoFar()) % ProgressInterval == 0) Progress();
    for (int32_t e = j + 1; e < k; ++e) TryRule(k, countXY, e);
  }
  // Puts the item back in the antecedent, since the caller's next position reads the roles of all
  // the items.
  moved->Role = 2;
}

}  // namespace varnel
