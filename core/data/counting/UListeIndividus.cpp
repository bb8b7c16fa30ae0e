#include "core/data/counting/UListeIndividus.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>

#include "core/data/counting/UVecteur.h"
#include "core/data/model/UCategoryCode.h"
#include "core/data/model/UExceptions.h"
#include "core/data/model/UListeVariable.h"
#include "platform/Random.h"

namespace varnel {

namespace {

using platform::RandomBelow;
using platform::RandomUniform;

constexpr int32_t kGrowStep = 50;
constexpr const char* kIndexError = "Accès hors index";
constexpr const char* kWeightError = "Error inequal probabilities sampling";

// Selection sampling over the entries, in order: with r entries still to
// choose among the `left` not yet seen, an entry is chosen when
// r >= u x left. Calls chosen(example) or other(example) for each entry seen;
// stops after the last choice unless `walkAll`.
template <class Chosen, class Other>
void SelectionSample(const TListeIndividus& list, int32_t r, bool walkAll, Chosen chosen,
                     Other other) {
  const int32_t size = list.Size();
  for (int32_t i = 1; i <= size; ++i) {
    if (r <= 0 && !walkAll) return;
    const double left = size - i + 1;
    if (r > 0 && r >= RandomUniform() * left) {
      chosen(list.Get(i));
      --r;
    } else {
      other(list.Get(i));
    }
  }
}

std::unique_ptr<TListeIndividus> Copy(const TListeIndividus& list) {
  auto copy = std::make_unique<TListeIndividus>();
  copy->CopyFrom(list);
  return copy;
}

// Joins the lists in order and sorts the result by example number.
std::unique_ptr<TListeIndividus> JoinSorted(
    const std::vector<std::unique_ptr<TListeIndividus>>& parts) {
  int32_t total = 0;
  for (const auto& p : parts) total += p->Size();
  auto result = std::make_unique<TListeIndividus>(total);
  int32_t pos = 0;
  for (const auto& p : parts)
    for (int32_t e : *p) result->Put(++pos, e);
  result->SortIndices(1, total);
  return result;
}

}  // namespace

namespace detail {

void QuickSortKeyed(KeyedExample* a, int32_t n, int32_t stackSize) {
  // Quicksort with an explicit stack of pending ranges: short ranges by
  // straight insertion, longer ones partitioned around the median of their
  // first, middle and last keys; the larger part is pushed and the smaller
  // sorted next, so the stack holds at most log2(n) ranges.
  constexpr int32_t kInsertionRange = 7;
  std::vector<int32_t> stack(std::max(stackSize, 0));
  int32_t top = 0;
  int32_t l = 0;
  int32_t ir = n - 1;
  for (;;) {
    if (ir - l + 1 < kInsertionRange) {
      for (int32_t j = l + 1; j <= ir; ++j) {
        KeyedExample v = a[j];
        int32_t i = j - 1;
        while (i >= l && a[i].Key > v.Key) {
          a[i + 1] = a[i];
          --i;
        }
        a[i + 1] = v;
      }
      if (top == 0) return;
      ir = stack[--top];
      l = stack[--top];
    } else {
      std::swap(a[(l + ir) / 2], a[l + 1]);
      if (a[l].Key > a[ir].Key) std::swap(a[l], a[ir]);
      if (a[l + 1].Key > a[ir].Key) std::swap(a[l + 1], a[ir]);
      if (a[l].Key > a[l + 1].Key) std::swap(a[l], a[l + 1]);
      int32_t i = l + 1;
      int32_t j = ir;
      const KeyedExample pivot = a[l + 1];
      for (;;) {
        do ++i; while (a[i].Key < pivot.Key);
        do --j; while (a[j].Key > pivot.Key);
        if (j < i) break;
        std::swap(a[i], a[j]);
      }
      a[l + 1] = a[j];
      a[j] = pivot;
      if (top + 2 > stackSize) throw EVarnelError("pile trop petite dans quicksort...");
      if (ir - i + 1 >= j - l) {
        stack[top++] = i;
        stack[top++] = ir;
        ir = j - 1;
      } else {
        stack[top++] = l;
        stack[top++] = j - 1;
        l = i;
      }
    }
  }
}

// Least-significant-digit radix sort of the pairs on their keys, 11 bits a
// pass over the keys' bits mapped to an unsigned order (negative values
// reversed below the positive ones). Equal keys may come out in another
// order than the quicksort leaves them; a cut between two distinct values
// sees the same examples on each side either way; equal keys keep their
// order (each pass is stable).
namespace {

// The radix sort's passes: the n pairs of `from` sorted into `to`, `from`
// serving as scratch (an odd number of passes ends in `to`).
// A key's bits mapped to an unsigned order.
uint32_t KeyOrder(float key) {
  const uint32_t bits = std::bit_cast<uint32_t>(key);
  return bits & 0x80000000u ? ~bits : bits | 0x80000000u;
}

void RadixPasses(KeyedExample* from, size_t n, KeyedExample* to) {
  constexpr int kBits = 11, kPasses = 3;
  constexpr uint32_t kMask = (1u << kBits) - 1;
  const auto order = KeyOrder;
  std::vector<uint32_t> counts(size_t(kPasses) << kBits, 0);
  for (size_t i = 0; i < n; ++i) {
    const uint32_t u = order(from[i].Key);
    for (int p = 0; p < kPasses; ++p) ++counts[(size_t(p) << kBits) + ((u >> (p * kBits)) & kMask)];
  }
  for (int p = 0; p < kPasses; ++p) {
    uint32_t* c = counts.data() + (size_t(p) << kBits);
    uint32_t sum = 0;
    for (uint32_t d = 0; d <= kMask; ++d) {
      const uint32_t v = c[d];
      c[d] = sum;
      sum += v;
    }
    for (size_t i = 0; i < n; ++i) to[c[(order(from[i].Key) >> (p * kBits)) & kMask]++] = from[i];
    std::swap(from, to);
  }
}

constexpr size_t kRadixFrom = 2048;

// The m pairs at `a`, whose keys' orders differ in their low `bits` bits only
// (at most 20), sorted in place, stably; `scratch` is m pairs long. A share
// already in order is left as it is (equal keys, above all), a short one is
// sorted by straight insertion, a longer one by two radix passes through the
// scratch and back.
void SortLowBits(KeyedExample* a, size_t m, int bits, KeyedExample* scratch) {
  size_t i = 1;
  while (i < m && KeyOrder(a[i - 1].Key) <= KeyOrder(a[i].Key)) ++i;
  if (i >= m) return;
  if (m <= 32) {
    for (; i < m; ++i) {
      const KeyedExample v = a[i];
      const uint32_t u = KeyOrder(v.Key);
      size_t j = i;
      for (; j > 0 && KeyOrder(a[j - 1].Key) > u; --j) a[j] = a[j - 1];
      a[j] = v;
    }
    return;
  }
  const int low = (bits + 1) / 2;
  const int shifts[2] = {0, low};
  const int widths[2] = {low, bits - low};
  KeyedExample* from = a;
  KeyedExample* to = scratch;
  for (int p = 0; p < 2 && widths[p] > 0; ++p) {
    const uint32_t mask = (1u << widths[p]) - 1;
    uint32_t place[1025] = {};
    for (size_t k = 0; k < m; ++k) ++place[((KeyOrder(from[k].Key) >> shifts[p]) & mask) + 1];
    for (uint32_t d = 1; d <= mask; ++d) place[d] += place[d - 1];
    for (size_t k = 0; k < m; ++k) to[place[(KeyOrder(from[k].Key) >> shifts[p]) & mask]++] = from[k];
    std::swap(from, to);
  }
  if (from != a) std::copy_n(from, m, a);
}

}  // namespace

void RadixSortKeyed(std::vector<KeyedExample>& a, std::vector<KeyedExample>& buffer) {
  const size_t n = a.size();
  if (buffer.capacity() < n) {
    buffer.clear();
    ReserveScratch(buffer, n);
  }
  buffer.resize(n);
  RadixPasses(a.data(), n, buffer.data());
  a.swap(buffer);
}

void SortKeyed(std::vector<KeyedExample>& a, std::vector<KeyedExample>& buffer) {
  if (a.size() >= kRadixFrom)
    RadixSortKeyed(a, buffer);
  else
    QuickSortKeyed(a.data(), static_cast<int32_t>(a.size()));
}

void SortKeyedInto(KeyedExample* a, size_t n, KeyedExample* out) {
  if (n >= kRadixFrom) {
    RadixPasses(a, n, out);
  } else {
    QuickSortKeyed(a, static_cast<int32_t>(n));
    std::copy_n(a, n, out);
  }
}

size_t SortKnownInto(const float* values, std::span<const int32_t> examples, const uint8_t* tags,
                     KeyedExample* out) {
  const auto pair = [values, tags](int32_t e) {
    return KeyedExample{values[e], tags ? int32_t(uint32_t(e) | uint32_t(tags[e]) << 24) : e};
  };
  // Few of them: gathered, then sorted by comparison.
  const auto gatherAndSort = [&] {
    size_t known = 0;
    for (const int32_t e : examples)
      if (!IsUnknownValue(values[e])) out[known++] = pair(e);
    QuickSortKeyed(out, int32_t(known));
    return known;
  };
  if (examples.size() < kRadixFrom) return gatherAndSort();
  // One pass counts the known values by the top 16 bits of their orders;
  // the lowest and highest of those give the bits that vary among them
  // (when they all share those, a second pass finds the range below).
  constexpr int kTopBits = 16;
  thread_local std::vector<uint32_t> top, first, place;
  top.assign(size_t(1) << kTopBits, 0);
  size_t known = 0;
  for (const int32_t e : examples) {
    const float value = values[e];
    if (IsUnknownValue(value)) continue;
    ++known;
    ++top[KeyOrder(value) >> (32 - kTopBits)];
  }
  if (known < kRadixFrom) return gatherAndSort();
  uint32_t lo = 0, hi = (1u << kTopBits) - 1;
  while (top[lo] == 0) ++lo;
  while (top[hi] == 0) --hi;
  int varying = 32 - std::countl_zero((lo ^ hi) << (32 - kTopBits));
  if (lo == hi) {
    uint32_t lowest = ~0u, highest = 0;
    for (const int32_t e : examples)
      if (const float value = values[e]; !IsUnknownValue(value)) {
        const uint32_t u = KeyOrder(value);
        lowest = std::min(lowest, u);
        highest = std::max(highest, u);
      }
    varying = 32 - std::countl_zero(lowest ^ highest);
  }
  // Shares by the leading bits that vary, scattered in the list's order,
  // then each sorted on the bits below: the varying ones among the top 16
  // when they are at least 12 (their counts are those of the first pass),
  // else the (at most) 12 leading ones, counted by a pass of their own.
  constexpr int kDigitBits = 12;
  const bool fromTop = varying >= 32 - kTopBits + kDigitBits;
  const int digitBits = fromTop ? varying - (32 - kTopBits) : std::min(varying, kDigitBits);
  const int below = varying - digitBits;
  const uint32_t mask = (1u << digitBits) - 1;
  first.assign(size_t(mask) + 2, 0);
  if (fromTop)
    for (uint32_t h = lo; h <= hi; ++h) first[size_t(h & mask) + 1] += top[h];
  else
    for (const int32_t e : examples)
      if (const float value = values[e]; !IsUnknownValue(value)) ++first[((KeyOrder(value) >> below) & mask) + 1];
  uint32_t largest = 0;
  for (uint32_t d = 1; d <= mask + 1; ++d) {
    largest = std::max(largest, first[d]);
    first[d] += first[d - 1];
  }
  place.assign(first.begin(), first.end() - 1);
  for (const int32_t e : examples)
    if (const float value = values[e]; !IsUnknownValue(value))
      out[place[(KeyOrder(value) >> below) & mask]++] = pair(e);
  if (below == 0) return known;
  thread_local std::vector<KeyedExample> scratch;
  if (scratch.size() < largest) {
    scratch = {};
    ReserveScratch(scratch, largest);
    scratch.resize(largest);
  }
  for (uint32_t d = 0; d <= mask; ++d)
    SortLowBits(out + first[d], first[d + 1] - first[d], below, scratch.data());
  return known;
}

}  // namespace detail

// From this size on, a list made to be filled is backed in one call.
constexpr size_t kPrefaultFrom = size_t(64) << 10;
// The size of a huge page.
constexpr size_t kHugePageBytes = size_t(2) << 20;

// A long list (a node's examples, a sorted copy of them) is filled on huge
// pages: far fewer page faults for the workers that make them.
TListeIndividus::TListeIndividus(int32_t n) {
  detail::ReserveScratch(Items, size_t(std::max(n, 0)));
  Items.resize(size_t(std::max(n, 0)), 0);
}

TListeIndividus TListeIndividus::ToFill(int32_t n) {
  TListeIndividus list;
  // A list of a large block takes whole huge pages: its tail is then backed
  // by a huge page too rather than by small pages, each of which costs a page
  // fault of its own as it is filled.
  size_t room = size_t(std::max(n, 0));
  if (room * sizeof(int32_t) >= platform::kLargeBlockBytes)
    room = (room * sizeof(int32_t) + kHugePageBytes - 1) / kHugePageBytes * kHugePageBytes / sizeof(int32_t);
  detail::ReserveScratch(list.Items, room);
  list.Items.resize(size_t(std::max(n, 0)));
  // A list short of a huge-page block is backed at once rather than page by
  // page as it is filled.
  const size_t bytes = list.Items.size() * sizeof(int32_t);
  if (bytes >= kPrefaultFrom && bytes < platform::kLargeBlockBytes) platform::PrefaultPages(list.Items.data(), bytes);
  return list;
}

void TListeIndividus::Add(int32_t example) {
  if (AddPos >= Size()) Items.resize(Items.size() + kGrowStep, 0);
  Items[AddPos++] = example;
}

void TListeIndividus::EndAdd() {
  Items.resize(AddPos);
  Items.shrink_to_fit();
  AddPos = 0;
}

void TListeIndividus::SetSize(int32_t n) { Items.resize(std::max(n, 0), 0); }

void TListeIndividus::CopyFrom(const TListeIndividus& other) {
  if (Items.capacity() < other.Items.size()) {
    Items = {};
    detail::ReserveScratch(Items, other.Items.size());
  }
  Items.assign(other.Items.begin(), other.Items.end());
}

void TListeIndividus::Delete(int32_t i) {
  if (i < 1 || i > Size()) throw ERangeError(kIndexError);
  Items.erase(Items.begin() + (i - 1));
}

void TListeIndividus::FillAll() {
  for (int32_t i = 1; i <= Size(); ++i) Items[i - 1] = i;
}

std::unique_ptr<TListeIndividus> TListeIndividus::CopyRange(const TListeIndividus& list,
                                                            int32_t first, int32_t last) {
  if (last < first || first < 1 || last > list.Size()) return nullptr;
  auto result = std::make_unique<TListeIndividus>(last - first + 1);
  std::copy(list.Items.begin() + (first - 1), list.Items.begin() + last, result->Items.begin());
  return result;
}

void TListeIndividus::SortIndices(int32_t low, int32_t high) {
  if (high < low) return;
  if (low < 1 || high > Size()) throw ERangeError(kIndexError);
  std::sort(Items.begin() + (low - 1), Items.begin() + high);
}

int32_t TListeIndividus::SortOnVariable(const TDataVar& column) {
  // The values are read once into (value, example) pairs, so the sort runs over
  // one contiguous array instead of reaching into the column at every
  // comparison.
  // Long lists go through a radix sort, whose pair arrays a thread keeps
  // from one sort to the next.
  thread_local std::vector<detail::KeyedExample> keyed, buffer;
  keyed.clear();
  detail::ReserveScratch(keyed, Items.size());
  for (int32_t e : Items) {
    float v = column.GetValue(e);
    if (!IsUnknownValue(v)) keyed.push_back({v, e});
  }
  const int32_t removed = Size() - static_cast<int32_t>(keyed.size());
  detail::SortKeyed(keyed, buffer);
  Items.resize(keyed.size());
  for (size_t i = 0; i < keyed.size(); ++i) Items[i] = keyed[i].Example;
  return removed;
}

int32_t TListeIndividus::SortOnVariables(std::span<const TDataVar* const> columns,
                                         bool ascending) {
  const size_t c = columns.size();
  if (c == 0) return 0;
  // Row r of `keys` holds the values of the r-th kept example in the columns.
  std::vector<float> keys;
  std::vector<int32_t> examples;
  keys.reserve(Items.size() * c);
  examples.reserve(Items.size());
  for (int32_t e : Items) {
    const size_t mark = keys.size();
    bool known = true;
    for (const TDataVar* col : columns) {
      float v = col->GetValue(e);
      if (IsUnknownValue(v)) {
        known = false;
        break;
      }
      keys.push_back(v);
    }
    if (known)
      examples.push_back(e);
    else
      keys.resize(mark);
  }
  const int32_t removed = Size() - static_cast<int32_t>(examples.size());

  std::vector<int32_t> rows(examples.size());
  for (size_t r = 0; r < rows.size(); ++r) rows[r] = static_cast<int32_t>(r);
  const int sign = ascending ? 1 : -1;
  auto compare = [&](int32_t a, int32_t b) -> int {
    const float* ka = &keys[a * c];
    const float* kb = &keys[b * c];
    for (size_t j = 0; j < c; ++j) {
      if (ka[j] < kb[j]) return -sign;
      if (ka[j] > kb[j]) return sign;
    }
    return 0;
  };

  // Quicksort with three-way partitioning: the pivot is the median of the
  // first, middle and last rows; rows equal to it end in the middle and are
  // done; the smaller side is sorted by recursion, the larger by iteration.
  auto sort3 = [&](auto& self, int32_t lo, int32_t hi) -> void {
    while (hi - lo + 1 > 3) {
      const int32_t mid = lo + (hi - lo) / 2;
      int32_t p = rows[mid];
      {
        int32_t a = rows[lo], b = rows[mid], d = rows[hi];
        if (compare(a, b) > 0) std::swap(a, b);
        if (compare(b, d) > 0) std::swap(b, d);
        if (compare(a, b) > 0) std::swap(a, b);
        p = b;
      }
      int32_t lt = lo, i = lo, gt = hi;
      while (i <= gt) {
        int cmp = compare(rows[i], p);
        if (cmp < 0)
          std::swap(rows[lt++], rows[i++]);
        else if (cmp > 0)
          std::swap(rows[i], rows[gt--]);
        else
          ++i;
      }
      if (lt - lo < hi - gt) {
        self(self, lo, lt - 1);
        lo = gt + 1;
      } else {
        self(self, gt + 1, hi);
        hi = lt - 1;
      }
    }
    // Two or three rows: ordered directly.
    if (hi - lo >= 1 && compare(rows[lo], rows[lo + 1]) > 0) std::swap(rows[lo], rows[lo + 1]);
    if (hi - lo == 2) {
      if (compare(rows[lo + 1], rows[lo + 2]) > 0) std::swap(rows[lo + 1], rows[lo + 2]);
      if (compare(rows[lo], rows[lo + 1]) > 0) std::swap(rows[lo], rows[lo + 1]);
    }
  };
  sort3(sort3, 0, static_cast<int32_t>(rows.size()) - 1);

  Items.resize(rows.size());
  for (size_t i = 0; i < rows.size(); ++i) Items[i] = examples[rows[i]];
  return removed;
}

int32_t TListeIndividus::SortOnPair(const TDataVar& column1, const TDataVar* column2,
                                    bool ascending) {
  const TDataVar* cols[2] = {&column1, column2};
  return SortOnVariables(std::span<const TDataVar* const>(cols, column2 ? 2 : 1), ascending);
}

std::unique_ptr<TObjectList> TListeIndividus::SplitByCategory(const TDataVar& column) const {
  const TListeModalite& categories = *column.Categories;
  const int32_t k = categories.Count();
  auto result = std::make_unique<TObjectList>();
  std::vector<TListeIndividus*> lists(k + 1, nullptr);
  for (int32_t p = 1; p <= k; ++p) {
    lists[p] = result->AddNew(std::make_unique<TListeIndividus>());
  }
  for (int32_t e : Items) {
    int32_t code = 0;
    if (!CategoryCodeOf(column.GetValue(e), code)) continue;
    const int32_t p = categories.PositionOfCode(code);
    if (p >= 1 && p <= k) lists[p]->Add(e);
  }
  for (int32_t p = 1; p <= k; ++p) lists[p]->EndAdd();
  return result;
}

std::unique_ptr<TListeIndividus> TListeIndividus::SampleWithoutReplacement(int32_t n) const {
  if (n >= Size()) return Copy(*this);
  auto result = std::make_unique<TListeIndividus>(std::max(n, 0));
  int32_t pos = 0;
  SelectionSample(*this, n, false, [&](int32_t e) { result->Put(++pos, e); }, [](int32_t) {});
  return result;
}

void TListeIndividus::SplitRandom(double percent, std::unique_ptr<TListeIndividus>& first,
                                  std::unique_ptr<TListeIndividus>& second) const {
  const double wanted = static_cast<double>(Size()) * percent * 0.01;
  int32_t m = 0;
  if (wanted >= Size())
    m = Size();
  else if (wanted > 0)
    m = static_cast<int32_t>(wanted);
  first = std::make_unique<TListeIndividus>(m);
  second = std::make_unique<TListeIndividus>(Size() - m);
  int32_t p1 = 0, p2 = 0;
  SelectionSample(
      *this, m, true, [&](int32_t e) { first->Put(++p1, e); },
      [&](int32_t e) { second->Put(++p2, e); });
}

std::unique_ptr<TListeIndividus> TListeIndividus::RandomSample(int32_t n) const {
  const int32_t size = Size();
  if (n >= size) return Copy(*this);
  auto result = std::make_unique<TListeIndividus>(std::max(n, 0));
  if (n <= 0) return result;

  // Sequential random sampling, J. S. Vitter, "An efficient algorithm for
  // sequential random sampling" (1987): Method D while 13 n < N, then Method A.
  // `next` is the 0-based position of the first entry not yet passed.
  int32_t next = 0;
  int32_t out = 0;
  auto take = [&](int64_t skip) {
    next += static_cast<int32_t>(skip);
    result->Put(++out, Items[next]);
    ++next;
  };

  int64_t nn = n;        // entries still to choose
  int64_t big = size;    // entries not yet passed
  constexpr int64_t kInverseThreshold = 13;
  if (nn > 1 && kInverseThreshold * nn < big) {
    double nreal = static_cast<double>(nn);
    double ninv = 1.0 / nreal;
    double bigreal = static_cast<double>(big);
    double vprime = std::exp(std::log(RandomUniform()) * ninv);
    int64_t qu1 = big - nn + 1;
    double qu1real = bigreal - nreal + 1.0;
    while (nn > 1 && kInverseThreshold * nn < big) {
      const double nmin1inv = 1.0 / (nreal - 1.0);
      int64_t s = 0;
      for (;;) {
        double x = 0;
        for (;;) {  // a skip below qu1 from the envelope
          x = bigreal * (1.0 - vprime);
          s = static_cast<int64_t>(x);
          if (s < qu1) break;
          vprime = std::exp(std::log(RandomUniform()) * ninv);
        }
        const double u = RandomUniform();
        const double negs = -static_cast<double>(s);
        const double y1 = std::exp(std::log(u * bigreal / qu1real) * nmin1inv);
        vprime = y1 * (1.0 - x / bigreal) * (qu1real / (negs + qu1real));
        if (vprime <= 1.0) break;  // accepted by the quick test
        double y2 = 1.0;
        double top = bigreal - 1.0;
        double bottom;
        int64_t limit;
        if (nn - 1 > s) {
          bottom = bigreal - nreal;
          limit = big - s;
        } else {
          bottom = bigreal + negs - 1.0;
          limit = qu1;
        }
        for (int64_t t = big - 1; t >= limit; --t) {
          y2 = (y2 * top) / bottom;
          top -= 1.0;
          bottom -= 1.0;
        }
        if (bigreal / (bigreal - x) >= y1 * std::exp(std::log(y2) * nmin1inv)) {
          vprime = std::exp(std::log(RandomUniform()) * nmin1inv);
          break;  // accepted by the exact test
        }
        vprime = std::exp(std::log(RandomUniform()) * ninv);
      }
      take(s);
      big = big - 1 - s;
      bigreal = static_cast<double>(big);
      --nn;
      nreal -= 1.0;
      ninv = nmin1inv;
      qu1 -= s;
      qu1real -= static_cast<double>(s);
    }
  }
  // Method A for the rest but the last.
  if (nn > 1) {
    double top = static_cast<double>(big - nn);
    double bigreal = static_cast<double>(big);
    while (nn >= 2) {
      const double v = RandomUniform();
      int64_t s = 0;
      double quot = top / bigreal;
      while (quot > v) {
        ++s;
        top -= 1.0;
        bigreal -= 1.0;
        quot = (quot * top) / bigreal;
      }
      take(s);
      big = big - 1 - s;
      bigreal -= 1.0;
      --nn;
    }
  }
  // The last entry: a uniform skip over what remains.
  int64_t s = static_cast<int64_t>(static_cast<double>(big) * RandomUniform());
  take(std::min<int64_t>(s, big - 1));
  return result;
}

std::unique_ptr<TListeIndividus> TListeIndividus::BootstrapSample(int32_t n) const {
  auto result = std::make_unique<TListeIndividus>(Size() > 0 ? std::max(n, 0) : 0);
  FillBootstrap(*result);
  return result;
}

void TListeIndividus::FillBootstrap(TListeIndividus& target) const {
  const int32_t size = Size();
  if (size == 0) {
    target.SetSize(0);
    return;
  }
  for (int32_t i = 1; i <= target.Size(); ++i) target.Put(i, Items[RandomBelow(size)]);
}

void TListeIndividus::WeightedSample(const TVecteur& cumulative, TListeIndividus& target) const {
  if (cumulative.K != Size()) throw ERangeError(kWeightError);
  if (Size() == 0) {
    target.SetSize(0);
    return;
  }
  for (int32_t i = 1; i <= target.Size(); ++i) {
    const int32_t p = std::clamp(cumulative.Locate(RandomUniform()), 1, Size());
    target.Put(i, Items[p - 1]);
  }
}

std::unique_ptr<TListeIndividus> TListeIndividus::StratifiedSample(const TDataVar& column,
                                                                   int32_t n) const {
  auto groups = SplitByCategory(column);
  int64_t known = 0;
  for (int32_t g = 0; g < groups->Count(); ++g)
    known += groups->GetAs<TListeIndividus>(g)->Size();
  std::vector<std::unique_ptr<TListeIndividus>> parts;
  for (int32_t g = 0; g < groups->Count(); ++g) {
    const auto* group = groups->GetAs<TListeIndividus>(g);
    const int64_t share = known > 0 ? static_cast<int64_t>(n) * group->Size() / known : 0;
    parts.push_back(group->SampleWithoutReplacement(static_cast<int32_t>(share)));
  }
  return JoinSorted(parts);
}

std::unique_ptr<TListeIndividus> TListeIndividus::SampleByCategory(const TDataVar& column,
                                                                   std::span<int32_t> sizes) const {
  auto groups = SplitByCategory(column);
  const int32_t k = groups->Count();
  if (static_cast<int64_t>(sizes.size()) < static_cast<int64_t>(k) + 1)
    throw ERangeError(kIndexError);
  std::vector<std::unique_ptr<TListeIndividus>> parts;
  for (int32_t i = 1; i <= k; ++i) {
    const auto* group = groups->GetAs<TListeIndividus>(i - 1);
    parts.push_back(group->SampleWithoutReplacement(sizes[i]));
    const int32_t shortBy = sizes[i] - parts.back()->Size();
    if (shortBy > 0 && i < k)
      for (int32_t j = i + 1; j <= k; ++j) sizes[j] += shortBy / (k - i);
  }
  return JoinSorted(parts);
}

std::unique_ptr<TListeIndividus> TListeIndividus::BalancedSample(const TDataVar& column,
                                                                 int32_t n) const {
  const int32_t k = column.Categories->Count();
  if (k <= 0) return std::make_unique<TListeIndividus>();
  std::vector<int32_t> sizes(k + 1, n / k);
  sizes[0] = n;
  return SampleByCategory(column, sizes);
}

}  // namespace varnel
