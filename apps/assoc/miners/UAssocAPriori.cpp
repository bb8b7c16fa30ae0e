/*
 * Mines association rules in memory with bit vectors. Run first has BuildItems turn each category
 * of a discrete attribute into an item with its bits, then Mine searches the itemsets and derives
 * the rules. BuildNode walks the itemsets depth first and Register stores the frequent ones with
 * their counts; only when all are stored does Expand split them into antecedent and consequent,
 * looking up the counts of the parts. The item indices tie the stages together, so Items must not
 * change order while Mine runs.
 */
#include "apps/assoc/miners/UAssocAPriori.h"

#include <algorithm>
#include <chrono>

#include "core/data/counting/UListeIndividus.h"
#include "core/data/files/UNumberFormat.h"
#include "core/data/model/UExceptions.h"
#include "platform/System.h"

namespace varnel {

std::string TAssociationRule::RuleText() const {
  // The qualified call is needed: a plain GetText() would dispatch to this class's override, which
  // calls RuleText again without end.
  return "IF " + TPremisse::GetText() + " THEN " + Consequent->GetText();
}

std::string TAssociationRule::GetText() const {
  // The measures are shown as fractions here, so a support of 0.4 reads 0.40 and not 40.00 as in
  // the rule file.
  return RuleText() + "\t (Supp->" + FormatFloatFixed(Support, 2) + "\tConf->" + FormatFloatFixed(Confidence, 2) +
         "\tLift->" + FormatFloatFixed(Lift, 2) + ")";
}

TAssocBase::TAssocBase(std::vector<TDataVar*> attributes, double supportPercent, double confidencePercent)
    : Attributes(std::move(attributes)), SupportPercent(supportPercent), ConfidencePercent(confidencePercent) {
  // Written as a negated comparison so that a NaN is rejected too.
  if (!(supportPercent > 0)) throw EInvalidArgument(MsgSupportNotPositive);
}

TAssocBase::~TAssocBase() {
  if (CloseViewer) {
    // The callback runs from a local copy, so it may reset CloseViewer without destroying the
    // function being executed. Items and Rules still exist at this point, but the members of a
    // derived engine are already gone.
    const std::function<void()> close = std::move(CloseViewer);
    close();
  }
}

void TAssocBase::Run(const TListeIndividus& examples) {
  BuildItems(examples);
  Mine(examples);
  PostProcess();
}

void TAssocBase::ShowRules() { platform::Port().ShowResult(std::make_shared<TAssocRuleListResult>(*this)); }

void TAssocBase::BuildItems(const TListeIndividus& examples) {
  uint32_t start = platform::TickCount();
  Items.clear();
  std::vector<TBitArray> bits;
  std::vector<int32_t> codes;
  for (TDataVar* attribute : Attributes) {
    if (!attribute->IsDiscrete()) continue;
    for (int32_t c = 0; c < attribute->Categories->Count(); ++c) {
      const TModalite* category = attribute->Categories->GetModalite(c);
      const float code = static_cast<float>(category->Code);
      TBitStructure item;
      item.Condition = std::make_unique<TDiscreteProposition>(*attribute, std::span<const float>(&code, 1),
                                                              TProposition::opIn);
      item.Code = category->Code;
      item.Category = category;
      item.Attribute = attribute;
      Items.push_back(std::move(item));
    }
  }
  platform::Port().AppendReport(std::to_string(Items.size()) + " structure items, créées en " +
                                std::to_string(static_cast<uint32_t>(platform::TickCount() - start)) + " ms.");
  start = platform::TickCount();
  // The second pass visits the attributes in the same order and with the same skip as the first,
  // and next runs on across them. CategoryBits must therefore yield one code per category, in
  // category order, or bits would land on the wrong item.
  size_t next = 0;
  for (TDataVar* attribute : Attributes) {
    if (!attribute->IsDiscrete()) continue;
    CategoryBits(*attribute, examples, bits, codes);
    for (size_t c = 0; c < codes.size(); ++c, ++next) {
      Items[next].Bits = std::move(bits[c]);
      Items[next].Count = Items[next].Bits.CountSet();
    }
    bits.clear();
  }
  platform::Port().AppendReport(std::to_string(Items.size()) + " items initialisés, en " +
                                std::to_string(static_cast<uint32_t>(platform::TickCount() - start)) + " ms.");
}

void TAssocAPriori::Mine(const TListeIndividus& examples) {
  const uint32_t start = platform::TickCount();
  FrequentCount = 0;
  ItemCount = static_cast<int32_t>(Items.size());
  // No itemset can hold more items than there are, so this upper limit excludes no rule.
  MaxLength = ItemCount;
  ExampleCount = examples.Size();
  ItemsetCount = 0;
  RuleCount = 0;
  Rules.FreeAll();
  ItemsetMap = std::make_unique<TSupportMemo>();
  ItemsetCounts.clear();
  LevelBits.assign(1, TBitArray(ExampleCount));
  // Level 0 stands for the empty itemset, which every example contains; the AND at level 1 then
  // gives the item's own bits.
  LevelBits[0].SetAll();
  LevelCounts.assign(1, ExampleCount);
  Chain.clear();

  // No itemset holds more examples than one of its items: an item below the
  // minimum is tried on its own, never as an extension.
  Candidates.clear();
  // Indices are added in ascending order, which the binary search in BuildNode depends on. With no
  // examples the division gives NaN, the comparison fails and the list stays empty.
  for (int32_t c = 0; c < ItemCount; ++c)
    if (static_cast<double>(Items[static_cast<size_t>(c)].Count) / ExampleCount >= SupportPercent / 100.0)
      Candidates.push_back(c);
  if (ExampleCount > 0)
    for (int32_t c = 0; c < ItemCount; ++c)
      if (BuildNode(c, 1)) Register(1);

  // The rules of every frequent itemset of two items or more, in
  // registration order.
  for (int32_t r = 0; r < ItemsetMap->Size(); ++r) {
    int32_t k;
    const int32_t* key = ItemsetMap->KeyOf(r, k);
    if (k < 2) continue;
    RuleChain.assign(key, key + k);
    InConsequent.assign(static_cast<size_t>(k), 0);
    for (int32_t i = 0; i < k; ++i) {
      InConsequent[static_cast<size_t>(i)] = 1;
      Expand(r, i);
      InConsequent[static_cast<size_t>(i)] = 0;
    }
  }
  ItemsetMap.reset();
  ItemsetCounts = {};
  LevelBits = {};
  platform::Port().AppendReport("generate frequent itemset and rules : " +
                                std::to_string(static_cast<uint32_t>(platform::TickCount() - start)) +
                                " ms, freq == " + std::to_string(FrequentCount));
}

// Tests the itemset made of the current chain plus item a, then tries its extensions. It returns
// true when the itemset is frequent, and the caller then registers it, so supersets are registered
// before their own prefix: with items 0, 1 and 2 all frequent together, {0,1,2} comes first, then
// {0,1}, {0,2} and {0}.
bool TAssocAPriori::BuildNode(int32_t a, int32_t level) {
  const TBitStructure& item = Items[static_cast<size_t>(a)];
  if (!item.AntecedentAllowed && !item.ConsequentAllowed) return false;
  // Each depth has one bit vector, shared by all the itemsets tried at that depth, so memory grows
  // with the depth and not with the number of itemsets.
  if (static_cast<int32_t>(LevelBits.size()) <= level) {
    LevelBits.emplace_back(ExampleCount);
    LevelCounts.push_back(0);
  }
  const int32_t count = LevelBits[static_cast<size_t>(level)].AssignAnd(LevelBits[static_cast<size_t>(level - 1)],
                                                                        item.Bits);
  LevelCounts[static_cast<size_t>(level)] = count;
  const bool frequent = static_cast<double>(count) / ExampleCount >= SupportPercent / 100.0;
  if (!frequent) return false;
  ++FrequentCount;
  Chain.resize(static_cast<size_t>(level));
  Chain[static_cast<size_t>(level - 1)] = a;
  // Only the items that are frequent themselves can extend it.
  const auto first = std::upper_bound(Candidates.begin(), Candidates.end(), a);
  for (auto c = first; c != Candidates.end(); ++c)
    if (BuildNode(*c, level + 1)) Register(level + 1);
  // The children changed the deeper levels only; this level's count is
  // read back by Register.
  return true;
}

void TAssocAPriori::Register(int32_t level) {
  ++ItemsetCount;
  // From the node up to the root.
  PartKey.assign(Chain.rbegin() + static_cast<std::ptrdiff_t>(Chain.size() - static_cast<size_t>(level)),
                 Chain.rend());
  ItemsetMap->Insert(PartKey.data(), level);
  ItemsetCounts.push_back(LevelCounts[static_cast<size_t>(level)]);
}

// Handles the consequent marked in InConsequent, whose last added position is a, then extends it
// with later positions only, so no consequent is built twice. The marks are undone after each
// recursive call.
void TAssocAPriori::Expand(int32_t record, int32_t a) {
  const int32_t k = static_cast<int32_t>(RuleChain.size());
  // Larger consequents on this branch would hold the same forbidden item, so the whole branch ends
  // here.
  if (!Items[static_cast<size_t>(RuleChain[static_cast<size_t>(a)])].ConsequentAllowed) return;
  auto countOf = [&](uint8_t inConsequent) {
    PartKey.clear();
    for (int32_t p = 0; p < k; ++p)
      if (InConsequent[static_cast<size_t>(p)] == inConsequent) PartKey.push_back(RuleChain[static_cast<size_t>(p)]);
    // An empty part is told apart from one with no record: -1 ends the branch when the consequent
    // has taken every item.
    if (PartKey.empty()) return -1;
    const int32_t found = ItemsetMap->Find(PartKey.data(), static_cast<int32_t>(PartKey.size()));
    return found < 0 ? 0 : ItemsetCounts[static_cast<size_t>(found)];
  };
  const int32_t countX = countOf(0);
  if (countX < 0) return;
  const int32_t countXY = ItemsetCounts[static_cast<size_t>(record)];
  const double confidence = countX > 0 ? static_cast<double>(countXY) / countX : 0.0;
  // Moving items to the consequent shrinks the antecedent, so countX can only grow while countXY
  // stays the same. Once the confidence is too low, no extension can reach the minimum.
  if (!(confidence >= ConfidencePercent / 100.0)) return;
  const int32_t countY = countOf(1);
  auto rule = std::make_unique<TAssociationRule>();
  rule->Support = static_cast<double>(countXY) / ExampleCount;
  rule->Confidence = confidence;
  // With 20 examples, countXY 8, countX 10 and countY 10, the support is 0.4, the confidence 0.8
  // and the lift 0.8 / 0.5 = 1.6.
  rule->Lift = countY > 0 ? confidence / (static_cast<double>(countY) / ExampleCount) : 1.0;
  rule->Length = k;
  rule->CountXY = countXY;
  rule->CountX = countX;
  rule->CountY = countY;
  bool made = k >= MinLength && k <= MaxLength;
  for (int32_t p = 0; p < k && made; ++p) {
    const TBitStructure& item = Items[static_cast<size_t>(RuleChain[static_cast<size_t>(p)])];
    if (InConsequent[static_cast<size_t>(p)]) rule->Consequent->AddCopy(*item.Condition);
    else if (item.AntecedentAllowed) rule->AddCopy(*item.Condition);
    else made = false;
  }
  if (made) {
    Rules.AddPremisse(std::move(rule));
    ++RuleCount;
  }
  for (int32_t b = a + 1; b < k; ++b) {
    InConsequent[static_cast<size_t>(b)] = 1;
    Expand(record, b);
    InConsequent[static_cast<size_t>(b)] = 0;
  }
}

}  // namespace varnel
