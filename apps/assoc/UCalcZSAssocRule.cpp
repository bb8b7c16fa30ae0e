#include "apps/assoc/UCalcZSAssocRule.h"

#include <dlfcn.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <new>
#include <stdexcept>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "apps/assoc/UBufString.h"
#include "core/data/counting/UListeIndividus.h"
#include "core/data/files/UNumberFormat.h"
#include "core/data/model/UCategoryCode.h"
#include "core/data/model/UExceptions.h"
#include "core/data/model/UListeVariable.h"
#include "platform/System.h"
#include "platform/UiPort.h"

namespace varnel {

namespace {

constexpr const char* kItemSeparator = " & ";

// A continuous attribute's item holds where the whole part of the value is
// above zero, that is where the value is at least 1; the missing value never
// holds it, nor does a value that is not a number.
bool HoldsContinuousItem(float v) { return v >= 1.0f; }

}  // namespace

// Letters of the basic Latin alphabet fold; equal texts under folding fall
// back to the byte order.
bool LabelLess(const std::string& a, const std::string& b) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    auto fold = [](unsigned char c) { return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c; };
    const int ca = fold(static_cast<unsigned char>(a[i]));
    const int cb = fold(static_cast<unsigned char>(b[i]));
    if (ca != cb) return ca < cb;
  }
  if (a.size() != b.size()) return a.size() < b.size();
  return a < b;
}

// ---------------------------------------------------------------- items

TMSItem::TMSItem(const TBitArray& bits, int32_t code, const TDataVar* attribute)
    : Attribute(attribute), Code(code), Bits(bits) {
  Count = Bits.CountSet();
  Support = Bits.Size() > 0 ? static_cast<double>(Count) / Bits.Size() : 0.0;
  Label = attribute->Name;
  if (attribute->IsDiscrete()) Label += "=" + attribute->Categories->LabelOfCode(code);
}

// ---------------------------------------------------------------- levels

TZSItemset::TZSItemset(int32_t exampleCount, int32_t capacity)
    : Bits(exampleCount), Count(exampleCount) {
  Items.reserve(static_cast<size_t>(std::max(capacity, 0)));
  Bits.SetAll();
}

void TZSItemset::CopyItemsFrom(const TZSItemset& other, int32_t count) {
  Items.assign(other.Items.begin(), other.Items.begin() + count);
}

TMSItem* TZSItemset::ItemAt(int32_t index) const {
  return index >= 0 && index < ItemCount() ? Items[static_cast<size_t>(index)] : nullptr;
}

// ---------------------------------------------------------------- support memo

TSupportMemo::TSupportMemo() : Slots(1024) {}

void TSupportMemo::Release() {
  std::vector<Slot>().swap(Slots);
  std::vector<KeyPlace>().swap(Keys);
  std::vector<int32_t>().swap(KeyPool);
  Slots.resize(1024);
}

uint32_t TSupportMemo::Hash(const int32_t* key, int32_t length) {
  uint64_t h = 0x9E3779B97F4A7C15ULL ^ static_cast<uint64_t>(length);
  for (int32_t i = 0; i < length; ++i) {
    h ^= static_cast<uint32_t>(key[i]);
    h *= 0xFF51AFD7ED558CCDULL;
    h ^= h >> 32;
  }
  return static_cast<uint32_t>(h);
}

bool TSupportMemo::Matches(int32_t record, const int32_t* key, int32_t length) const {
  const KeyPlace& place = Keys[static_cast<size_t>(record)];
  if (place.Length != length) return false;
  const int32_t* stored = KeyPool.data() + place.Offset;
  for (int32_t i = 0; i < length; ++i)
    if (stored[i] != key[i]) return false;
  return true;
}

int32_t TSupportMemo::Find(const int32_t* key, int32_t length) const {
  const uint32_t h = Hash(key, length);
  const size_t mask = Slots.size() - 1;
  for (size_t s = h & mask;; s = (s + 1) & mask) {
    const Slot& slot = Slots[s];
    if (slot.Record < 0) return -1;
    if (slot.Hash == h && Matches(slot.Record, key, length)) return slot.Record;
  }
}

int32_t TSupportMemo::Insert(const int32_t* key, int32_t length) {
  if ((Keys.size() + 1) * 2 > Slots.size()) Grow();
  const uint32_t h = Hash(key, length);
  const size_t mask = Slots.size() - 1;
  size_t s = h & mask;
  while (Slots[s].Record >= 0) s = (s + 1) & mask;
  const auto record = static_cast<int32_t>(Keys.size());
  Slots[s] = Slot{h, record};
  Keys.push_back(KeyPlace{KeyPool.size(), length});
  KeyPool.insert(KeyPool.end(), key, key + length);
  return record;
}

void TSupportMemo::Grow() {
  std::vector<Slot> old(Slots.size() * 2);
  old.swap(Slots);
  const size_t mask = Slots.size() - 1;
  for (const Slot& slot : old) {
    if (slot.Record < 0) continue;
    size_t s = slot.Hash & mask;
    while (Slots[s].Record >= 0) s = (s + 1) & mask;
    Slots[s] = slot;
  }
}

// ---------------------------------------------------------------- rules

TRuleMeasures ComputeRuleMeasures(int32_t countXY, int32_t countX, int32_t countY, int32_t n) {
  const double cXY = countXY, cX = countX, cY = countY, dn = n;
  TRuleMeasures m{};
  m.Support = cXY / dn;
  m.Confidence = cXY / cX;
  m.Recall = cXY / cY;
  m.Lift = m.Confidence / (cY / dn);
  // The Laplace terms keep the denominator above zero when the confidence is 1.
  m.Conviction = (1.0 - (cY + 1.0) / (dn + 2.0)) / (1.0 - (cXY + 1.0) / (cX + 2.0));
  return m;
}

double FMeasureOf(double confidence, double recall, double beta) {
  const double b2 = beta * beta;
  return (b2 + 1.0) * confidence * recall / (recall + b2 * confidence);
}

double TZSRule::FMeasure() const {
  return FMeasureOf(Confidence, Recall, RuleBase != nullptr ? RuleBase->Beta : 1.0);
}

TZSRuleBase::~TZSRuleBase() {
  for (TZSRule* block : Blocks) platform::FreeArray(block, kBlockBytes);
  for (const TextBlock& block : TextBlocks) platform::FreeArray(block.Data, block.Size);
  Blocks.clear();
  TextBlocks.clear();
  std::vector<TextEntry>().swap(TextIndex);
  // The freed blocks are the system's again; so is what the heap keeps free
  // (a run leaves its support memo's pages there).
  GiveFreeMemoryBack();
}

char* TZSRuleBase::TextPlace(size_t bytes) {
  if (TextBlocks.empty() || TextUsed + bytes > TextBlocks.back().Size) {
    const size_t size = std::max(kTextBlockBytes, bytes);
    TextBlocks.push_back({static_cast<char*>(platform::AllocateArray(size)), size});
    TextUsed = 0;
    TextBytes += size;
  }
  char* place = TextBlocks.back().Data + TextUsed;
  TextUsed += bytes;
  return place;
}

std::string_view TZSRuleBase::Intern(std::string_view text) {
  if ((TextCount + 1) * 2 > TextIndex.size()) {
    std::vector<TextEntry> grown(std::max<size_t>(1024, TextIndex.size() * 2));
    const size_t mask = grown.size() - 1;
    for (const TextEntry& e : TextIndex) {
      if (e.Data == nullptr) continue;
      size_t s = e.Hash & mask;
      while (grown[s].Data != nullptr) s = (s + 1) & mask;
      grown[s] = e;
    }
    TextIndex.swap(grown);
  }
  const auto hash = static_cast<uint32_t>(std::hash<std::string_view>{}(text));
  const size_t mask = TextIndex.size() - 1;
  size_t s = hash & mask;
  for (; TextIndex[s].Data != nullptr; s = (s + 1) & mask) {
    const TextEntry& e = TextIndex[s];
    if (e.Hash == hash && std::string_view(e.Data, e.Size) == text) return {e.Data, e.Size};
  }
  // (an empty text has a place of its own too: its data is never nullptr)
  char* copy = TextPlace(std::max<size_t>(text.size(), 1));
  std::copy(text.begin(), text.end(), copy);
  TextIndex[s] = TextEntry{copy, static_cast<uint32_t>(text.size()), hash};
  ++TextCount;
  return {copy, text.size()};
}

TZSRule& TZSRuleBase::Add(const TZSRule& fields, std::string_view antecedent, std::string_view consequent) {
  const size_t index = static_cast<size_t>(FCount);
  if ((index >> kBlockShift) >= Blocks.size()) {
    Blocks.reserve(Blocks.size() + 1);
    Blocks.push_back(static_cast<TZSRule*>(platform::AllocateArray(kBlockBytes)));
  }
  const std::string_view a = Intern(antecedent);
  const std::string_view c = Intern(consequent);
  TZSRule* rule = new (&Blocks[index >> kBlockShift][index & (kBlockRules - 1)]) TZSRule(fields);
  rule->Antecedent = a;
  rule->Consequent = c;
  rule->RuleBase = this;
  ++FCount;
  return *rule;
}

namespace {

// The sort works on a contiguous array of keys, one per rule, and moves the
// rules once at the end: a comparison reads the key array, not the rules
// scattered over the heap. Equal keys keep the rules' order (the index is
// the last key), so that the sort is stable.
struct TNumberKey {
  double Value;  // negated for the descending keys
  uint32_t Index;
};

// A text key: its group (a length), the first 16 bytes of the text packed so
// that an unsigned comparison follows the bytes' order, and the text's length
// up to 17: two texts of at most 16 bytes are ordered by these alone (the
// shorter of two texts with the same 16 bytes is a prefix of the other); only
// texts longer than 16 bytes that share their first 16 need the rule's text.
constexpr size_t kPrefixWords = 2;
constexpr size_t kPrefixBytes = 8 * kPrefixWords;
struct TTextKey {
  int16_t Group;
  uint16_t Length;  // the text's length, at most kPrefixBytes + 1
  uint32_t Index;
  uint64_t Prefix[kPrefixWords];
};

void PackText(std::string_view text, TTextKey& key) {
  std::fill(std::begin(key.Prefix), std::end(key.Prefix), 0);
  const size_t n = std::min(text.size(), kPrefixBytes);
  for (size_t i = 0; i < n; ++i)
    key.Prefix[i / 8] |= static_cast<uint64_t>(static_cast<unsigned char>(text[i])) << (56 - 8 * (i % 8));
  key.Length = static_cast<uint16_t>(std::min(text.size(), kPrefixBytes + 1));
}

}  // namespace

void TZSRuleBase::Sort(int32_t key) {
  const size_t n = static_cast<size_t>(FCount);
  auto at = [this](size_t i) -> const TZSRule& { return Rule(static_cast<int32_t>(i)); };
  std::vector<uint32_t> order(n);
  if (key == 0 || (key >= 3 && key <= 9)) {
    std::vector<TNumberKey> keys(n);
    for (size_t i = 0; i < n; ++i) {
      const TZSRule& r = at(i);
      double v = 0;
      switch (key) {
        case 0: v = r.Id; break;
        case 3: v = r.Length; break;
        case 4: v = -r.Support; break;
        case 5: v = -r.Confidence; break;
        case 6: v = -r.Recall; break;
        case 7: v = -r.FMeasure(); break;
        case 8: v = -r.Lift; break;
        default: v = -r.Conviction; break;
      }
      keys[i] = {v, static_cast<uint32_t>(i)};
    }
    std::sort(keys.begin(), keys.end(), [](const TNumberKey& a, const TNumberKey& b) {
      // A value that is not a number sorts as the comparisons of the measures
      // left it: after the others.
      if (a.Value < b.Value) return true;
      if (b.Value < a.Value) return false;
      const bool aNan = a.Value != a.Value, bNan = b.Value != b.Value;
      if (aNan != bNan) return bNan;
      return a.Index < b.Index;
    });
    for (size_t i = 0; i < n; ++i) order[i] = keys[i].Index;
  } else {
    // 1: antecedent length, antecedent; 2: consequent length, consequent;
    // any other: consequent, antecedent length, antecedent (ordinal texts).
    const bool byDefault = key != 1 && key != 2;
    std::vector<TTextKey> keys(n);
    // The texts lie in their pool in the order the rules were made: each is
    // asked for a few rules ahead.
    auto textOf = [key](const TZSRule& r) -> std::string_view { return key == 1 ? r.Antecedent : r.Consequent; };
    for (size_t i = 0; i < n; ++i) {
      if (i + 8 < n) __builtin_prefetch(textOf(at(i + 8)).data());
      const TZSRule& r = at(i);
      TTextKey& k = keys[i];
      k.Group = static_cast<int16_t>(key == 1 ? r.AntecedentLength : key == 2 ? r.ConsequentLength : 0);
      k.Index = static_cast<uint32_t>(i);
      PackText(textOf(r), k);
    }
    // First by the keys alone, from the key array; then each run of keys that
    // leave the order open by the whole texts: a run's texts are read
    // together, so they stay in the cache while the run is sorted.
    auto sameKey = [](const TTextKey& a, const TTextKey& b) {
      return a.Group == b.Group && a.Length == b.Length &&
             std::equal(std::begin(a.Prefix), std::end(a.Prefix), std::begin(b.Prefix));
    };
    std::sort(keys.begin(), keys.end(), [](const TTextKey& a, const TTextKey& b) {
      if (a.Group != b.Group) return a.Group < b.Group;
      for (size_t w = 0; w < kPrefixWords; ++w)
        if (a.Prefix[w] != b.Prefix[w]) return a.Prefix[w] < b.Prefix[w];
      if (a.Length != b.Length) return a.Length < b.Length;
      return a.Index < b.Index;
    });
    auto wholeTexts = [key, byDefault, &at](const TTextKey& a, const TTextKey& b) {
      const TZSRule& x = at(a.Index);
      const TZSRule& y = at(b.Index);
      if (a.Length > kPrefixBytes) {
        const std::string_view tx = key == 1 ? x.Antecedent : x.Consequent;
        const std::string_view ty = key == 1 ? y.Antecedent : y.Consequent;
        if (int c = tx.substr(kPrefixBytes).compare(ty.substr(kPrefixBytes)); c != 0) return c < 0;
      }
      if (byDefault) {
        if (x.AntecedentLength != y.AntecedentLength) return x.AntecedentLength < y.AntecedentLength;
        if (int c = x.Antecedent.compare(y.Antecedent); c != 0) return c < 0;
      }
      return a.Index < b.Index;
    };
    for (size_t first = 0; first < n;) {
      size_t last = first + 1;
      while (last < n && sameKey(keys[first], keys[last])) ++last;
      // Texts of at most 16 bytes are equal within a run: the index already
      // orders it, unless the antecedents still have to.
      if (last - first > 1 && (keys[first].Length > kPrefixBytes || byDefault))
        std::sort(keys.begin() + static_cast<std::ptrdiff_t>(first), keys.begin() + static_cast<std::ptrdiff_t>(last),
                  wholeTexts);
      first = last;
    }
    for (size_t i = 0; i < n; ++i) order[i] = keys[i].Index;
  }
  // The rules move along the cycles of the order, in place: rule i takes
  // the place of rule order[i].
  for (size_t start = 0; start < n; ++start) {
    if (order[start] == start || order[start] == UINT32_MAX) continue;
    const TZSRule first = at(start);
    size_t to = start;
    for (size_t from = order[start]; from != start; from = order[to]) {
      Rule(static_cast<int32_t>(to)) = at(from);
      order[to] = UINT32_MAX;
      to = from;
    }
    Rule(static_cast<int32_t>(to)) = first;
    order[to] = UINT32_MAX;
  }
}

// ---------------------------------------------------------------- rule generation

TTabItem::TTabItem(int32_t k, TBitArray* bits)
    : Slots(static_cast<size_t>(k), nullptr), LowestPosition(k), Bits(bits) {}

TTabItemset::TTabItemset(TZSAssocLearning& miner, TZSItemset& itemset)
    : Itemset(itemset),
      Antecedent(itemset.ItemCount(), &miner.AntecedentBits),
      Consequent(itemset.ItemCount(), &miner.ConsequentBits),
      ExampleCount(miner.ExampleCount),
      Miner(miner),
      K(itemset.ItemCount()) {
  for (int32_t p = 0; p < K; ++p) Antecedent.Slots[static_cast<size_t>(p)] = itemset.Items[static_cast<size_t>(p)];
  Antecedent.Count = K;
}

void TTabItemset::Move(int32_t p) {
  const TZSAssocParameters& prm = *Miner.Parameters;
  if (Antecedent.Count <= 1 || Consequent.Count >= prm.MaxConsequentLength) return;
  TMSItem* r = Antecedent.Slots[static_cast<size_t>(p)];
  if (r == nullptr || r->Position >= Consequent.LowestPosition) return;

  Antecedent.Slots[static_cast<size_t>(p)] = nullptr;
  --Antecedent.Count;
  LookupSupport(Antecedent);
  const int32_t previousLowest = Consequent.LowestPosition;
  Consequent.Slots[static_cast<size_t>(p)] = r;
  ++Consequent.Count;
  Consequent.LowestPosition = std::min(Consequent.LowestPosition, r->Position);

  const double confidence = static_cast<double>(Itemset.Count) / Antecedent.SupportCount;
  if (confidence >= prm.MinConfidence) {
    LookupSupport(Consequent);
    Miner.RuleCount.fetch_add(1, std::memory_order_relaxed);
    Miner.KeepRule(*this);
    Miner.CheckMemory();
    // Moving a further item cannot raise the confidence: only a kept rule
    // is extended.
    for (int32_t q = K - 1; q >= 0; --q) Move(q);
  }

  // r was the lowest filled position of the consequent, so the previous one is
  // the lowest again.
  Consequent.Slots[static_cast<size_t>(p)] = nullptr;
  --Consequent.Count;
  Consequent.LowestPosition = previousLowest;
  Antecedent.Slots[static_cast<size_t>(p)] = r;
  ++Antecedent.Count;
}

void TTabItemset::LookupSupport(TTabItem& part) {
  std::vector<TMSItem*>& filled = Miner.ItemScratch;
  filled.clear();
  for (TMSItem* item : part.Slots)
    if (item != nullptr) filled.push_back(item);
  part.SupportCount = Miner.LookupCount(filled.data(), static_cast<int32_t>(filled.size()), *part.Bits);
}

void TTabItemset::PartText(const TTabItem& part, std::string& text) const {
  std::vector<const std::string*>& labels = Miner.LabelScratch;
  labels.clear();
  for (const TMSItem* item : part.Slots)
    if (item != nullptr) labels.push_back(&item->Label);
  std::sort(labels.begin(), labels.end(),
            [](const std::string* a, const std::string* b) { return LabelLess(*a, *b); });
  text.clear();
  for (size_t i = 0; i < labels.size(); ++i) {
    if (i > 0) text += kItemSeparator;
    text += *labels[i];
  }
}

void TTabItemset::MakeRule() {
  TZSRule rule;
  PartText(Antecedent, Miner.AntecedentText);
  PartText(Consequent, Miner.ConsequentText);
  rule.AntecedentLength = Antecedent.Count;
  rule.ConsequentLength = Consequent.Count;
  rule.Length = Antecedent.Count + Consequent.Count;
  const TRuleMeasures m =
      ComputeRuleMeasures(Itemset.Count, Antecedent.SupportCount, Consequent.SupportCount, ExampleCount);
  rule.Support = m.Support;
  rule.Confidence = m.Confidence;
  rule.Recall = m.Recall;
  rule.Lift = m.Lift;
  rule.Conviction = m.Conviction;
  Miner.RuleBase->Add(rule, Miner.AntecedentText, Miner.ConsequentText);
}

// ---------------------------------------------------------------- the miner

TZSAssocLearning::TZSAssocLearning(std::vector<const TDataVar*> attributes, int32_t exampleCount,
                                   std::unique_ptr<TZSAssocParameters> parameters)
    : Attributes(std::move(attributes)),
      ExampleCount(exampleCount),
      Parameters(std::move(parameters)),
      AntecedentBits(std::max(exampleCount, 0)),
      ConsequentBits(std::max(exampleCount, 0)) {
  if (!Parameters) throw EInvalidArgument(MsgNoParameters);
  if (!(Parameters->MinSupport > 0)) throw EInvalidArgument(MsgSupportNotPositive);
  if (Parameters->MaxRuleLength < 2) throw EInvalidArgument(MsgRuleLengthTooSmall);
  if (exampleCount <= 0) throw EInvalidArgument(MsgNoLearningExample);
  const int32_t userLength = Parameters->MaxRuleLength;
  Parameters->MaxRuleLength += 1;
  // An itemset never holds more items than the attributes can give, so levels
  // beyond that would never be used.
  int64_t possibleItems = 0;
  for (const TDataVar* a : Attributes)
    possibleItems += a->IsDiscrete() ? std::max<int64_t>(a->Categories->Count(), 0) : 1;
  const int32_t deepest = static_cast<int32_t>(std::min<int64_t>(userLength, possibleItems));
  for (int32_t d = 0; d <= deepest; ++d)
    Levels.push_back(std::make_unique<TZSItemset>(ExampleCount, deepest));
  KeyScratch.reserve(static_cast<size_t>(deepest));
  ItemScratch.reserve(static_cast<size_t>(deepest));
  RuleBase = std::make_unique<TZSRuleBase>(Parameters->Beta);
}

TZSAssocLearning::~TZSAssocLearning() = default;

void TZSAssocLearning::Run(const TListeIndividus& examples) {
  if (examples.Size() != ExampleCount) throw EInvalidArgument(MsgExampleCountMismatch);
  Examples = &examples;
  FrequentItemsetCount = 0;
  RuleCount.store(0, std::memory_order_relaxed);
  FPhase.store(TPhase::Mining, std::memory_order_relaxed);
  BuildItems();
  try {
    ExploreItemsets();
  } catch (const std::bad_alloc&) {
    // The budget is checked after each rule; what it does not see (another
    // part of the process, a tighter system) ends the search the same way.
    FMemoryExhausted.store(true, std::memory_order_relaxed);
    RequestStop();
  }
  // The rule base's count is the rules kept (one may have been counted and
  // not kept when memory ran out).
  if (KeepsRules) RuleCount.store(RuleBase->Count(), std::memory_order_relaxed);
  // The memo is not needed any more: its memory goes to the sort.
  SupportMemo.Release();
  std::vector<TSupport>().swap(SupportStore);
  FPhase.store(TPhase::Sorting, std::memory_order_relaxed);
  SortAndNumberRules();
  FPhase.store(TPhase::Done, std::memory_order_relaxed);
}

size_t TZSAssocLearning::MemoryBytes() const {
  const size_t rules = RuleBase ? RuleBase->MemoryBytes() + RuleBase->Count() * TZSRuleBase::kSortBytesPerRule : 0;
  return rules + SupportMemo.MemoryBytes() + SupportStore.capacity() * sizeof(TSupport);
}

size_t TZSAssocLearning::DefaultMemoryBudget() { return platform::MemoryBudgetBytes(); }

void TZSAssocLearning::CheckMemory() {
  if (MemoryBudget == 0 || FMemoryExhausted.load(std::memory_order_relaxed)) return;
  // What the next rules or itemsets may take at once stays within the budget
  // too: a new block, the text index or the support memo grown to twice their
  // size (a run without a rule base grows its memo alone).
  const size_t headroom = (KeepsRules ? RuleBase->GrowthBytes() : 0) + SupportMemo.MemoryBytes() +
                          SupportStore.capacity() * sizeof(TSupport);
  if (MemoryBytes() + headroom <= MemoryBudget) return;
  FMemoryExhausted.store(true, std::memory_order_relaxed);
  RequestStop();
}

std::string NotEnoughMemoryText(int32_t rules) {
  return "Not enough memory: the run stopped after " + std::to_string(rules) + " rules";
}

void GiveFreeMemoryBack() {
  // The programs may allocate through tcmalloc, whose free pages go back
  // through its own call; the C library's heap gives back what it keeps free.
  using Release = void (*)();
  if (auto release = reinterpret_cast<Release>(::dlsym(RTLD_DEFAULT, "MallocExtension_ReleaseFreeMemory")))
    release();
#if defined(__GLIBC__)
  ::malloc_trim(0);
#endif
}

void CategoryBits(const TDataVar& attribute, const TListeIndividus& examples, std::vector<TBitArray>& bits,
                  std::vector<int32_t>& codes) {
  // One pass over the examples sets the bit of each example in the vector of
  // its category (categories are kept in ascending code order).
  const int32_t n = examples.Size();
  const TListeModalite& categories = *attribute.Categories;
  const int32_t k = categories.Count();
  codes.resize(static_cast<size_t>(k));
  for (int32_t c = 0; c < k; ++c) codes[static_cast<size_t>(c)] = categories.GetModalite(c)->Code;
  bits.resize(static_cast<size_t>(k), TBitArray(n));
  for (int32_t c = 0; c < k; ++c) {
    if (bits[static_cast<size_t>(c)].Size() != n) bits[static_cast<size_t>(c)] = TBitArray(n);
    bits[static_cast<size_t>(c)].ClearAll();
  }
  for (int32_t i = 0; i < n; ++i) {
    int32_t code;
    if (!CategoryCodeOf(attribute.GetValue(examples.Get(i + 1)), code)) continue;
    auto it = std::lower_bound(codes.begin(), codes.end(), code);
    if (it != codes.end() && *it == code) bits[static_cast<size_t>(it - codes.begin())].SetBit(i);
  }
}

void TZSAssocLearning::BuildItems() {
  const int32_t n = ExampleCount;
  const double minSupport = Parameters->MinSupport;
  auto frequent = [&](const TBitArray& bits) {
    return static_cast<double>(bits.CountSet()) / n >= minSupport;
  };
  TBitArray scratch(n);
  std::vector<TBitArray> perCategory;
  std::vector<int32_t> codes;
  for (const TDataVar* attribute : Attributes) {
    if (attribute->IsContinuous()) {
      if (DiscreteOnly) continue;
      scratch.ClearAll();
      for (int32_t i = 0; i < n; ++i)
        if (HoldsContinuousItem(attribute->GetValue(Examples->Get(i + 1)))) scratch.SetBit(i);
      if (frequent(scratch)) Items.Add(std::make_unique<TMSItem>(scratch, 0, attribute));
      continue;
    }
    CategoryBits(*attribute, *Examples, perCategory, codes);
    for (size_t c = 0; c < codes.size(); ++c)
      if (frequent(perCategory[c])) Items.Add(std::make_unique<TMSItem>(perCategory[c], codes[c], attribute));
  }
  std::vector<std::unique_ptr<TMSItem>>& list = Items.Raw();
  std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a->Count < b->Count; });
  for (int32_t i = 0; i < Items.Count(); ++i) Items.Items(i)->Index = i;
}

void TZSAssocLearning::ExploreItemsets() {
  for (int32_t i = 0; i < Items.Count(); ++i) Extend(i, 1);
}

void TZSAssocLearning::Extend(int32_t i, int32_t d) {
  if (d >= Parameters->MaxRuleLength || d >= static_cast<int32_t>(Levels.size()) ||
      StopRequested.load(std::memory_order_relaxed) != 0)
    return;
  if (Progress && ++ExtendCalls % ProgressInterval == 0) Progress();
  TZSItemset& level = *Levels[static_cast<size_t>(d)];
  const TZSItemset& parent = *Levels[static_cast<size_t>(d - 1)];
  TMSItem* item = Items.Items(i);
  level.CopyItemsFrom(parent, d - 1);
  level.AddItem(item);
  level.Count = level.Bits.AssignAnd(parent.Bits, item->Bits);
  if (static_cast<double>(level.Count) / ExampleCount < Parameters->MinSupport) return;

  // Rule generation only asks for subsets of frequent itemsets, which are
  // frequent themselves: only those are remembered.
  KeyScratch.clear();
  for (const TMSItem* member : level.Items) KeyScratch.push_back(member->Index);
  Remember(KeyScratch.data(), d, level.Count);
  // The memo grows with every frequent itemset, rules or not.
  CheckMemory();
  if (StopRequested.load(std::memory_order_relaxed) != 0) return;

  if (d >= 2) {
    ++FrequentItemsetCount;
    GenerateRules(d);
  }
  if (d + 1 < Parameters->MaxRuleLength)
    for (int32_t j = i + 1; j < Items.Count(); ++j) Extend(j, d + 1);
}

void TZSAssocLearning::GenerateRules(int32_t d) {
  TZSItemset& level = *Levels[static_cast<size_t>(d)];
  for (int32_t p = 0; p < d; ++p) level.Items[static_cast<size_t>(p)]->Position = p;
  TTabItemset rules(*this, level);
  for (int32_t p = d - 1; p >= 0; --p) rules.Move(p);
}

void TZSAssocLearning::Remember(const int32_t* key, int32_t length, int32_t supportCount) {
  if (SupportMemo.Find(key, length) >= 0) return;
  SupportMemo.Insert(key, length);
  SupportStore.push_back(TSupport{supportCount});
}

int32_t TZSAssocLearning::LookupCount(const TMSItem* const* items, int32_t count, TBitArray& scratch) {
  KeyScratch.clear();
  for (int32_t s = 0; s < count; ++s) KeyScratch.push_back(items[s]->Index);
  if (const int32_t record = SupportMemo.Find(KeyScratch.data(), count); record >= 0)
    return SupportStore[static_cast<size_t>(record)].Count;
  int32_t supportCount = count == 1 ? items[0]->Count : scratch.AssignAnd(items[0]->Bits, items[1]->Bits);
  for (int32_t s = 2; s < count; ++s) supportCount = scratch.AssignAnd(scratch, items[s]->Bits);
  SupportMemo.Insert(KeyScratch.data(), count);
  SupportStore.push_back(TSupport{supportCount});
  return supportCount;
}

void TZSAssocLearning::SortAndNumberRules() {
  RuleBase->Sort(-1);
  for (int32_t i = 0; i < RuleBase->Count(); ++i) RuleBase->Rule(i).Id = i + 1;
}

// ---------------------------------------------------------------- rule table

void AppendRuleLine(std::string& line, const TZSRule& rule) {
  line += std::to_string(rule.Id);
  line += '\t';
  line += rule.Antecedent;
  line += '\t';
  line += rule.Consequent;
  line += '\t';
  line += std::to_string(rule.Length);
  for (double v : {rule.Support, rule.Confidence, rule.Recall, rule.FMeasure(), rule.Lift, rule.Conviction}) {
    line += '\t';
    line += FormatFloatFixed(v, 4);
  }
}

std::string RuleTableText(const TZSRuleBase& rules) {
  TBufString buffer(1048576);
  buffer.Reset();
  buffer.Append(SRuleTableHeader);
  buffer.Append(SRuleTableLineEnd);
  std::string line;
  for (int32_t i = 0; i < rules.Count(); ++i) {
    line.clear();
    AppendRuleLine(line, rules.Rule(i));
    buffer.Append(line);
    buffer.Append(SRuleTableLineEnd);
  }
  buffer.Finish();
  return std::move(buffer.Text);
}

void SaveRuleTable(const TZSRuleBase& rules, const std::string& path) {
  platform::AtomicWriter out(path);
  std::string line = SRuleTableHeader;
  line += SRuleTableLineEnd;
  out.Write(line);
  for (int32_t i = 0; i < rules.Count() && !out.Failed(); ++i) {
    line.clear();
    AppendRuleLine(line, rules.Rule(i));
    line += SRuleTableLineEnd;
    out.Write(line);
  }
  out.Commit();
}

// ---------------------------------------------------------------- worker thread

TZSThreadAssoc::~TZSThreadAssoc() {
  if (Worker.joinable()) {
    Terminate();
    Worker.join();
  }
}

void TZSThreadAssoc::SetupLearner(std::vector<const TDataVar*> attributes,
                                  std::unique_ptr<TZSAssocParameters> parameters, int32_t exampleCount) {
  FLearner = std::make_unique<TZSAssocLearning>(std::move(attributes), exampleCount, std::move(parameters));
}

void TZSThreadAssoc::Resume() {
  const std::weak_ptr<TZSThreadAssoc> notice = weak_from_this();
  if (notice.expired()) throw std::logic_error("The miner's thread is not held by a shared pointer");
  if (!FLearner || !Examples) throw std::logic_error("The miner's thread has no miner or no examples");
  if (Started()) throw std::logic_error("The miner's thread was started already");
  if (FreeOnTerminate) Self = shared_from_this();
  // The port is the GUI thread's: it is taken here, not looked up by the worker.
  platform::UiPort* port = &platform::Port();
  Worker = std::thread([this, notice, port] {
    Execute();
    Done.store(true, std::memory_order_release);
    port->PostToGuiThread([notice] {
      if (const std::shared_ptr<TZSThreadAssoc> thread = notice.lock()) thread->Terminated();
    });
  });
}

void TZSThreadAssoc::Execute() {
  try {
    FLearner->Run(*Examples);
  } catch (...) {
    Error = std::current_exception();
  }
}

void TZSThreadAssoc::Terminate() {
  if (FLearner) FLearner->RequestStop();
}

void TZSThreadAssoc::WaitFor() {
  if (Worker.joinable()) Worker.join();
}

void TZSThreadAssoc::Abandon() {
  OnTerminate = nullptr;
  Terminate();
  WaitFor();
  Self.reset();
}

void TZSThreadAssoc::Terminated() {
  WaitFor();
  // Held until the notice is over, whatever OnTerminate lets go of.
  const std::shared_ptr<TZSThreadAssoc> keep = std::move(Self);
  if (OnTerminate) OnTerminate(*this);
}

}  // namespace varnel
