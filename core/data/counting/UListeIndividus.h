// TListeIndividus: a set of examples, the unit in which the system passes the
// learning and test samples, the examples of a tree node, the folds of a
// cross-validation and the replicates of a bootstrap.
//
// A flat array of 32-bit example numbers (1-based positions in the dataset),
// itself indexed from 1, with sorts on attribute values and sampling schemes.
// Every random choice draws from the process-wide generator
// (platform/Random.h), so a seeded generator gives the same samples.
#pragma once

#include <cassert>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "core/data/model/UListeVariable.h"
#include "core/data/model/UObject.h"
#include "core/data/model/UObjectList.h"
#include "platform/System.h"

namespace varnel {

class TDataVar;
class TVecteur;

namespace detail {
struct KeyedExample {
  float Key;
  int32_t Example;
};
// The pairs ascending on their keys by a radix sort; `buffer` is scratch.
void RadixSortKeyed(std::vector<KeyedExample>& a, std::vector<KeyedExample>& buffer);
// The quicksort of SortOnVariable over (value, example) pairs, ascending on the
// value, with an explicit stack of `stackSize` integers (two per pending
// range); a push beyond it raises "pile trop petite dans quicksort...".
void QuickSortKeyed(KeyedExample* a, int32_t n, int32_t stackSize = 500);
// The sort of SortOnVariable: the radix sort from 2,048 pairs on, the
// quicksort below.
void SortKeyed(std::vector<KeyedExample>& a, std::vector<KeyedExample>& buffer);
// The same sort of the n pairs at `a` written to `out` (n pairs long), `a`
// left as scratch.
void SortKeyedInto(KeyedExample* a, size_t n, KeyedExample* out);
// The examples of the list whose value is known, each as (values[e], e |
// tags[e] << 24), or (values[e], e) without tags, written to `out` in the
// order SortKeyedInto gives the pairs gathered in the list's order; their
// number. From 2,048 examples on, without gathering them first: the values
// are scattered straight to `out` on their leading varying bits and each
// share sorted there on the others while it sits in cache, a few passes over
// memory rather than one per radix digit. The examples number less than
// 2^24 when tagged.
size_t SortKnownInto(const float* values, std::span<const int32_t> examples, const uint8_t* tags, KeyedExample* out);
// Room for n elements in an empty vector (a scratch array that a thread keeps
// from call to call, a long list about to be filled), a new block of a few
// megabytes on huge pages: its first filling then costs far fewer page
// faults.
template <class T, class A>
void ReserveScratch(std::vector<T, A>& v, size_t n) {
  if (v.capacity() >= n) return;
  v.reserve(n);
  platform::AdviseHugePages(v.data(), v.capacity() * sizeof(T));
}
}  // namespace detail

class TListeIndividus : public TObject {
 public:
  // A list of n entries, all 0.
  explicit TListeIndividus(int32_t n = 0);
  // A list of n entries left unset, for a caller that puts every one: the
  // pages of a long list are first touched by the ones that fill it, which
  // may be several workers.
  static TListeIndividus ToFill(int32_t n);
  ~TListeIndividus() override = default;
  // Lists move; copies are explicit (CopyFrom).
  TListeIndividus(TListeIndividus&& other) noexcept
      : Items(std::move(other.Items)), AddPos(std::exchange(other.AddPos, 0)) {}
  TListeIndividus& operator=(TListeIndividus&& other) noexcept {
    Items = std::move(other.Items);
    AddPos = std::exchange(other.AddPos, 0);
    return *this;
  }
  std::string_view ClassName() const override { return "TListeIndividus"; }

  int32_t Size() const { return static_cast<int32_t>(Items.size()); }
  // Entry i, 1 <= i <= Size; the index is not checked (but asserted in debug
  // builds).
  int32_t Get(int32_t i) const {
    assert(i >= 1 && i <= Size());
    return Items[i - 1];
  }
  void Put(int32_t i, int32_t example) {
    assert(i >= 1 && i <= Size());
    Items[i - 1] = example;
  }

  // Filling: Add appends at the write position and grows the list by 50 entries
  // whenever it runs past Size; EndAdd sets Size to the number of entries added
  // (trimming the array) and resets the write position.
  void Add(int32_t example);
  void EndAdd();
  int32_t AddCount() const { return AddPos; }

  // Resizes to n entries; new entries are 0.
  void SetSize(int32_t n);
  void CopyFrom(const TListeIndividus& other);
  // Removes entry i and shifts the rest down; "Accès hors index" outside 1..Size.
  void Delete(int32_t i);
  // Entry i := i for every i.
  void FillAll();

  // A new list holding entries first..last of `list`; nullptr when the range is
  // empty or not inside 1..Size.
  static std::unique_ptr<TListeIndividus> CopyRange(const TListeIndividus& list, int32_t first,
                                                    int32_t last);

  // Sorts entries low..high (1-based, inclusive) by example number, ascending.
  void SortIndices(int32_t low, int32_t high);

  // Sorts ascending on the column's values. An example whose value is missing
  // (-99999, or not a number) has no place in the order: it is removed from the
  // list. Returns the number of examples removed. The order of equal values is
  // not defined.
  int32_t SortOnVariable(const TDataVar& column);
  // Sorts lexicographically on the columns (the first column decides, the next
  // breaks its ties, ...), descending when `ascending` is false. Examples with a
  // missing value in any of the columns are removed; returns their number.
  int32_t SortOnVariables(std::span<const TDataVar* const> columns, bool ascending);
  // SortOnVariables on one column, or two when column2 is given.
  int32_t SortOnPair(const TDataVar& column1, const TDataVar* column2, bool ascending);

  // One new list per category of the discrete column, in category-list order;
  // each example goes to the list of its category, in list order. An example
  // whose value is not the code of a category (a missing value) goes to none.
  std::unique_ptr<TObjectList> SplitByCategory(const TDataVar& column) const;

  // n entries by selection sampling, in list order; a copy when n >= Size.
  std::unique_ptr<TListeIndividus> SampleWithoutReplacement(int32_t n) const;
  // n distinct entries in list order by sequential sampling (Method D), drawing
  // a number of random values proportional to n; a copy when n >= Size.
  std::unique_ptr<TListeIndividus> RandomSample(int32_t n) const;
  // n entries drawn uniformly with replacement; empty when the list is empty.
  std::unique_ptr<TListeIndividus> BootstrapSample(int32_t n) const;
  // Every entry of target := an entry drawn uniformly with replacement (target
  // becomes empty when this list is).
  void FillBootstrap(TListeIndividus& target) const;
  // trunc(Size x percent / 100) entries, chosen by selection sampling, go to
  // `first` and the others to `second`, both in list order.
  virtual void SplitRandom(double percent, std::unique_ptr<TListeIndividus>& first,
                           std::unique_ptr<TListeIndividus>& second) const;
  // Every entry of target := the entry at the position that a uniform draw
  // locates in `cumulative` (ascending cumulative probabilities in elements
  // 1..K, K = Size); "Error inequal probabilities sampling" when K <> Size.
  // Target becomes empty when this list is.
  void WeightedSample(const TVecteur& cumulative, TListeIndividus& target) const;

  // Proportional stratified sample of about n entries on the discrete column,
  // sorted by example number.
  std::unique_ptr<TListeIndividus> StratifiedSample(const TDataVar& column, int32_t n) const;
  // sizes[i] entries of the category at position i (sizes[0] is not read);
  // a category too small to give its share passes the shortfall on to the later
  // categories (sizes is updated). The result is sorted by example number.
  std::unique_ptr<TListeIndividus> SampleByCategory(const TDataVar& column,
                                                    std::span<int32_t> sizes) const;
  // SampleByCategory with n div K entries asked of each of the K categories.
  std::unique_ptr<TListeIndividus> BalancedSample(const TDataVar& column, int32_t n) const;

  // The entries as a contiguous range, for loops that walk the whole list.
  const int32_t* begin() const { return Items.data(); }
  // The entries to write, entry i at Data()[i - 1], for loops that fill a
  // list made to its size.
  int32_t* Data() { return Items.data(); }
  const int32_t* end() const { return Items.data() + Items.size(); }

 private:
  // Items[i - 1] is entry i. An entry made without a value is left unset; a
  // long list is a block of huge pages of its own.
  TLargeArray<int32_t> Items;
  int32_t AddPos = 0;
};

}  // namespace varnel
