// The ZS association miner.
//
// Attribute values become items: each category of a discrete attribute that
// reaches the minimum support, and one item per continuous attribute that holds
// where the whole part of the value is above zero. Frequent itemsets are
// enumerated depth first with one bit vector per level (an itemset costs one AND
// and one count); every frequent itemset of two or more items yields the rules
// whose confidence reaches the minimum, built by moving items one at a time from
// the antecedent to the consequent. The rules land in a rule base that outlives
// the miner and goes to the rule viewer.
//
// The miner runs on a worker thread (TZSThreadAssoc) while the GUI thread
// reads its rule count and may set its stop flag; the rule table writers turn
// a rule base into the tab-separated text the viewer copies and saves.
#pragma once

#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "apps/assoc/UBitArray.h"

namespace varnel {

class TDataVar;
class TListeIndividus;

// The miner's parameters, as the parameter dialog builds them.
struct TZSAssocParameters {
  double MinSupport = 0.1;     // a fraction of the learning examples
  double MinConfidence = 0.8;  // a fraction
  // Items in a rule, antecedent and consequent together. The miner raises it
  // by one when it is constructed: from then on it is the number of levels.
  int32_t MaxRuleLength = 4;
  int32_t MaxConsequentLength = 1;
  double Beta = 1.0;  // beta of the F-measure
};

// Texts of the parameters the miner refuses.
inline constexpr const char* MsgSupportNotPositive =
    "The minimum support must be greater than 0 (a support of 0 admits itemsets that no example "
    "holds, whose rules have no confidence)";
inline constexpr const char* MsgRuleLengthTooSmall = "The maximum rule length must be at least 2";
inline constexpr const char* MsgNoLearningExample = "The learning example list is empty";
inline constexpr const char* MsgExampleCountMismatch =
    "The learning example list does not hold the example count given to the miner";
inline constexpr const char* MsgNoParameters = "The miner has no parameters";

// One item: an attribute and a category code, with the examples that hold it.
class TMSItem {
 public:
  // Copies the bits, counts them and builds the label from the attribute.
  TMSItem(const TBitArray& bits, int32_t code, const TDataVar* attribute);

  const TDataVar* Attribute;
  int32_t Code;            // category code; 0 for a continuous attribute
  int32_t Position = -1;   // index inside the itemset whose rules are being made
  int32_t Role = 2;        // used by the memory-safe extractors only
  TBitArray Bits;
  int32_t Count;           // set bits
  double Support;          // Count / number of bits
  std::string Label;       // "NAME=LABEL", or the name alone for a continuous attribute
  int32_t Index = -1;      // rank in the miner's sorted item list: the support memo's key
};

// An owning list of items.
class TMSLstItems {
 public:
  void Add(std::unique_ptr<TMSItem> item) { List.push_back(std::move(item)); }
  int32_t Count() const { return static_cast<int32_t>(List.size()); }
  TMSItem* Items(int32_t index) const { return List[static_cast<size_t>(index)].get(); }
  std::vector<std::unique_ptr<TMSItem>>& Raw() { return List; }

 private:
  std::vector<std::unique_ptr<TMSItem>> List;
};

// One level of the search: the itemset under exploration at that depth.
class TZSItemset {
 public:
  TZSItemset(int32_t exampleCount, int32_t capacity);
  void AddItem(TMSItem* item) { Items.push_back(item); }
  void CopyItemsFrom(const TZSItemset& other, int32_t count);
  int32_t ItemCount() const { return static_cast<int32_t>(Items.size()); }
  TMSItem* ItemAt(int32_t index) const;
  int32_t SupportCount() const { return Count; }

  std::vector<TMSItem*> Items;  // not owned, in item-list order
  TBitArray Bits;               // the examples holding every item; all set at creation
  int32_t Count;                // set bits of Bits, kept when Bits is computed
};

// A support count remembered by the memo.
struct TSupport {
  int32_t Count;
};

// Support counts of itemsets already seen, keyed by their item indices in
// increasing order. Records are numbered 0, 1, ... in insertion order (the
// index of the record in the miner's store); the keys live in one pool and the
// open-addressed table holds only a hash and a record number per slot, so a
// lookup builds nothing and an insertion allocates only when a pool grows.
class TSupportMemo {
 public:
  TSupportMemo();
  // Bytes held.
  size_t MemoryBytes() const {
    return Slots.capacity() * sizeof(Slot) + Keys.capacity() * sizeof(KeyPlace) + KeyPool.capacity() * sizeof(int32_t);
  }
  // Empties the memo and gives its memory back.
  void Release();
  // The record stored under the key, or -1.
  int32_t Find(const int32_t* key, int32_t length) const;
  // Stores the key as the next record; returns its number.
  int32_t Insert(const int32_t* key, int32_t length);
  int32_t Size() const { return static_cast<int32_t>(Keys.size()); }
  // The key of a record.
  const int32_t* KeyOf(int32_t record, int32_t& length) const {
    const KeyPlace& place = Keys[static_cast<size_t>(record)];
    length = place.Length;
    return KeyPool.data() + place.Offset;
  }

 private:
  struct Slot {
    uint32_t Hash = 0;
    int32_t Record = -1;  // -1: empty slot
  };
  struct KeyPlace {
    size_t Offset;
    int32_t Length;
  };
  static uint32_t Hash(const int32_t* key, int32_t length);
  bool Matches(int32_t record, const int32_t* key, int32_t length) const;
  void Grow();

  std::vector<Slot> Slots;
  std::vector<KeyPlace> Keys;  // per record
  std::vector<int32_t> KeyPool;
};

class TZSAssocLearning;

// The antecedent or the consequent of the rule under construction: slot p
// holds the item whose Position is p, or nothing.
struct TTabItem {
  TTabItem(int32_t k, TBitArray* bits);
  std::vector<TMSItem*> Slots;
  int32_t Count = 0;
  int32_t LowestPosition;  // consequent: smallest filled position, k when empty
  TBitArray* Bits;         // the miner's scratch vector
  int32_t SupportCount = 0;
};

// The rule generation of one frequent itemset.
class TTabItemset {
 public:
  TTabItemset(TZSAssocLearning& miner, TZSItemset& itemset);
  void Move(int32_t p);
  // The rule of the present antecedent and consequent, into the miner's rule base.
  void MakeRule();

  TZSItemset& Itemset;
  TTabItem Antecedent;
  TTabItem Consequent;
  int32_t ExampleCount;

 private:
  void LookupSupport(TTabItem& part);
  // The labels of the filled slots, sorted, joined by " & ".
  void PartText(const TTabItem& part, std::string& text) const;

  TZSAssocLearning& Miner;
  int32_t K;
};

class TZSRuleBase;

// A rule of a rule base. The rule base keeps its rules side by side in large
// blocks and their texts in a pool of its own, each text once (the rules of a
// run share few antecedents and fewer consequents): the texts are views into
// it, valid while the rule base lives (a rule is made by TZSRuleBase::Add).
class TZSRule {
 public:
  int32_t Id = 0;          // rank after the final sort, from 1
  int32_t AntecedentLength = 0;
  int32_t ConsequentLength = 0;
  int32_t Length = 0;
  std::string_view Antecedent;  // labels in ascending case-insensitive order, joined by " & "
  std::string_view Consequent;
  double Support = 0;      // c(XY) / n
  double Confidence = 0;   // c(XY) / c(X)
  double Recall = 0;       // c(XY) / c(Y)
  double Lift = 0;         // Confidence / (c(Y) / n)
  double Conviction = 0;   // Laplace-corrected conviction
  const TZSRuleBase* RuleBase = nullptr;

  // Computed on each call from the rule base's Beta.
  double FMeasure() const;
};

// The five measures of a rule from its three support counts and n.
struct TRuleMeasures {
  double Support, Confidence, Recall, Lift, Conviction;
};
TRuleMeasures ComputeRuleMeasures(int32_t countXY, int32_t countX, int32_t countY, int32_t n);
double FMeasureOf(double confidence, double recall, double beta);

class TZSRuleBase {
 public:
  explicit TZSRuleBase(double beta) : Beta(beta) {}
  // Gives the blocks back to the system.
  ~TZSRuleBase();
  TZSRuleBase(const TZSRuleBase&) = delete;
  TZSRuleBase& operator=(const TZSRuleBase&) = delete;

  // Appends a rule with the fields given (its texts and rule base aside) and
  // copies of the two texts.
  TZSRule& Add(const TZSRule& fields, std::string_view antecedent, std::string_view consequent);
  int32_t Count() const { return FCount; }
  TZSRule& Rule(int32_t index) const {
    return Blocks[static_cast<size_t>(index) >> kBlockShift][static_cast<size_t>(index) & (kBlockRules - 1)];
  }
  // Orders the rules by a viewer column (0..9), any other key the default order
  // of a run: consequent text, then antecedent length, then antecedent text.
  void Sort(int32_t key);

  // Bytes the rules and their texts hold.
  size_t MemoryBytes() const {
    return Blocks.size() * kBlockBytes + TextBytes + TextIndex.capacity() * sizeof(TextEntry);
  }
  // The most the next rule may add: a block of rules, a block of texts and
  // the text index grown.
  size_t GrowthBytes() const {
    return kBlockBytes + kTextBlockBytes + TextIndex.capacity() * sizeof(TextEntry);
  }
  // Bytes a sort needs beside them, per rule.
  static constexpr size_t kSortBytesPerRule = 32;

  double Beta;

 private:
  static constexpr size_t kBlockShift = 14;
  static constexpr size_t kBlockRules = size_t{1} << kBlockShift;
  static constexpr size_t kBlockBytes = kBlockRules * sizeof(TZSRule);
  static constexpr size_t kTextBlockBytes = size_t{2} << 20;
  struct TextBlock {
    char* Data;
    size_t Size;
  };
  char* TextPlace(size_t bytes);
  // The pool's copy of a text, made when it has none.
  std::string_view Intern(std::string_view text);
  struct TextEntry {
    const char* Data = nullptr;  // nullptr: an empty slot
    uint32_t Size = 0;
    uint32_t Hash = 0;
  };

  std::vector<TZSRule*> Blocks;
  int32_t FCount = 0;
  std::vector<TextBlock> TextBlocks;
  size_t TextUsed = 0;  // in the last text block
  size_t TextBytes = 0;
  std::vector<TextEntry> TextIndex;  // open addressing, at most half full
  size_t TextCount = 0;
};

// The miner. Made on one thread, run once (possibly on a worker thread while
// another thread reads RuleCount and sets StopRequested), then freed; the rule
// base is taken over before that.
class TZSAssocLearning {
 public:
  // Throws EInvalidArgument for a minimum support that is not above 0, a
  // maximum rule length below 2 or no example.
  TZSAssocLearning(std::vector<const TDataVar*> attributes, int32_t exampleCount,
                   std::unique_ptr<TZSAssocParameters> parameters);
  virtual ~TZSAssocLearning();
  TZSAssocLearning(const TZSAssocLearning&) = delete;
  TZSAssocLearning& operator=(const TZSAssocLearning&) = delete;

  // Builds the items from the examples (EInvalidArgument unless there are
  // ExampleCount of them),
  // explores the itemsets and sorts and numbers the rules. When the rule base
  // and the support memo would take more than the memory budget (or memory
  // runs out), the search stops as if Stop had been pressed: the rules found
  // so far are sorted and numbered and MemoryExhausted tells why.
  void Run(const TListeIndividus& examples);

  // What a run is doing; readable from any thread.
  enum class TPhase : uint8_t { Mining, Sorting, Done };
  TPhase Phase() const { return FPhase.load(std::memory_order_relaxed); }
  // The search stopped for want of memory; readable from any thread.
  bool MemoryExhausted() const { return FMemoryExhausted.load(std::memory_order_relaxed); }
  // Bytes the run's rules, their texts, the support memo and the final sort
  // take (the figure held against MemoryBudget).
  size_t MemoryBytes() const;
  // A share of the memory left to the process (platform::MemoryBudgetBytes):
  // half of the physical memory it does not hold yet, or of what its
  // address-space or data limit still allows, whichever is lowest.
  static size_t DefaultMemoryBudget();
  // Bytes the rules may take (0: no limit); set before Run.
  size_t MemoryBudget = DefaultMemoryBudget();

  // Ends the search at the next itemset extension; callable from any thread.
  void RequestStop() { StopRequested.store(1, std::memory_order_relaxed); }
  // Rules kept so far; callable from any thread while Run goes on.
  int32_t RulesSoFar() const { return RuleCount.load(std::memory_order_relaxed); }
  // Hands the rule base over to its new owner (the rule viewer).
  std::unique_ptr<TZSRuleBase> TakeRuleBase() { return std::move(RuleBase); }

  std::vector<const TDataVar*> Attributes;
  const TListeIndividus* Examples = nullptr;
  int32_t ExampleCount;
  std::unique_ptr<TZSAssocParameters> Parameters;
  std::vector<std::unique_ptr<TZSItemset>> Levels;  // level d: the itemset of d items
  std::atomic<uint8_t> StopRequested{0};
  TMSLstItems Items;
  int32_t FrequentItemsetCount = 0;
  std::atomic<int32_t> RuleCount{0};
  TBitArray AntecedentBits;
  TBitArray ConsequentBits;
  TSupportMemo SupportMemo;
  std::vector<TSupport> SupportStore;
  std::unique_ptr<TZSRuleBase> RuleBase;
  // Continuous attributes give no item (the memory-safe extractor's rule).
  bool DiscreteOnly = false;
  // The rules go to the rule base (the memory-safe extractor writes them).
  bool KeepsRules = true;
  // Called now and then while the search goes on (the GUI thread's runs let
  // window messages run there).
  std::function<void()> Progress;

 protected:
  friend class TTabItemset;
  // A rule reached the minimum confidence (RuleCount already counts it): the
  // ZS miner puts it into its rule base.
  virtual void KeepRule(TTabItemset& rule) { rule.MakeRule(); }

 private:
  void BuildItems();
  void ExploreItemsets();
  void Extend(int32_t i, int32_t d);
  void GenerateRules(int32_t d);
  void SortAndNumberRules();
  // The support count of the items (in increasing index order), from the memo
  // or, when absent, from their bits through scratch.
  int32_t LookupCount(const TMSItem* const* items, int32_t count, TBitArray& scratch);
  void Remember(const int32_t* key, int32_t length, int32_t supportCount);

  // Called after each rule kept and each frequent itemset remembered: the
  // search stops when the budget is spent.
  void CheckMemory();

  std::vector<int32_t> KeyScratch;
  std::vector<TMSItem*> ItemScratch;
  std::vector<const std::string*> LabelScratch;
  std::string AntecedentText, ConsequentText;
  uint32_t ExtendCalls = 0;
  std::atomic<TPhase> FPhase{TPhase::Mining};
  std::atomic<bool> FMemoryExhausted{false};
};

// "Not enough memory: the run stopped after N rules".
std::string NotEnoughMemoryText(int32_t rules);
// Lets the heap give the pages it keeps free back to the system.
void GiveFreeMemoryBack();

// How often (in itemset extensions) a miner's Progress hook is called.
inline constexpr uint32_t ProgressInterval = 4096;

// The examples of each category of a discrete attribute: bits[c] is set at
// position i when the whole part of the value of the example at position i
// of the list is the code of the category at index c of the attribute's
// category list (codes[c]). Unknown values set no bit.
void CategoryBits(const TDataVar& attribute, const TListeIndividus& examples, std::vector<TBitArray>& bits,
                  std::vector<int32_t>& codes);
// Labels in ascending case-insensitive order (the order of a rule's texts).
bool LabelLess(const std::string& a, const std::string& b);

// ---------------------------------------------------------------- rule table

// The header line of the rule table (without its line end).
inline constexpr const char* SRuleTableHeader =
    "Id\tAntecedent\tConsequent\tLength\tSupport\tConfidence\tRecall\tF-measure\tLift\tConviction";
// Every line of the table, the last one too, ends with CR LF.
inline constexpr const char* SRuleTableLineEnd = "\r\n";

// Appends the line of one rule, without its line end: Id, antecedent,
// consequent, length, then support, confidence, recall, F-measure (with the
// rule base's beta), lift and conviction with four decimals, tab-separated.
void AppendRuleLine(std::string& line, const TZSRule& rule);
// The whole table as one text, rules in the rule base's current order.
std::string RuleTableText(const TZSRuleBase& rules);
// Writes the table to a file through the safe save (the file is replaced only
// once completely written); throws std::runtime_error "Cannot create file
// "<path>". <reason>" or "Cannot write file "<path>". <reason>" when it
// cannot be written, the previous file then left as it was.
void SaveRuleTable(const TZSRuleBase& rules, const std::string& path);

// ---------------------------------------------------------------- worker thread

namespace platform {
class UiPort;
}

// The miner's worker thread. It is made suspended on the GUI thread (always
// through std::make_shared: the termination notice finds it through a weak
// reference), given its miner and examples, and started by Resume. When
// Execute has returned, normally or after a stop, the termination notice is
// posted to the GUI thread through the port: there the worker is joined, then
// OnTerminate runs, then, with FreeOnTerminate, the object lets go of itself
// and frees the miner with it. The examples and the miner's attributes must
// not change until then.
class TZSThreadAssoc : public std::enable_shared_from_this<TZSThreadAssoc> {
 public:
  TZSThreadAssoc() = default;
  // A worker still running is asked to stop and joined first; a notice still
  // on its way then finds nothing.
  ~TZSThreadAssoc();
  TZSThreadAssoc(const TZSThreadAssoc&) = delete;
  TZSThreadAssoc& operator=(const TZSThreadAssoc&) = delete;

  // Makes the miner (its checks of the parameters apply).
  void SetupLearner(std::vector<const TDataVar*> attributes, std::unique_ptr<TZSAssocParameters> parameters,
                    int32_t exampleCount);
  // The learning example list, not owned.
  void SetExamples(const TListeIndividus& examples) { Examples = &examples; }
  // Starts the worker (once; std::logic_error when the object is not held
  // by a shared pointer, has no miner or no examples, or was started before).
  void Resume();
  // The worker's body: the miner's Run on the examples. A failure is kept in
  // Error for the notice.
  void Execute();
  // Asks the miner to stop at its next itemset extension; any thread.
  void Terminate();
  // Joins the worker (on the GUI thread).
  void WaitFor();
  // The run is given up (the program closes): the miner is stopped, the
  // worker joined, the notice to come does nothing, and the object no longer
  // holds itself (the caller's reference is the last one).
  void Abandon();
  // Execute has returned; any thread.
  bool Finished() const { return Done.load(std::memory_order_acquire); }
  bool Started() const { return Worker.joinable() || Done.load(std::memory_order_acquire); }

  TZSAssocLearning& Learner() const { return *FLearner; }
  // What the miner threw, read after the notice.
  std::exception_ptr Error;

  // Runs on the GUI thread once Execute has returned and the worker is joined.
  std::function<void(TZSThreadAssoc&)> OnTerminate;
  bool FreeOnTerminate = false;

 private:
  void Terminated();

  std::unique_ptr<TZSAssocLearning> FLearner;
  const TListeIndividus* Examples = nullptr;
  std::thread Worker;
  std::atomic<bool> Done{false};
  std::shared_ptr<TZSThreadAssoc> Self;  // from Resume to the notice, with FreeOnTerminate
};

}  // namespace varnel
