#include "core/methods/trees/UCalcSortedColumns.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <numeric>
#include <utility>
#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "core/data/model/UCategoryCode.h"
#include "core/data/model/UCategoryPosition.h"
#include "core/methods/trees/UCalcDescriptionNode.h"
#include "core/methods/trees/UThreadExogenous.h"
#include "platform/System.h"

namespace varnel {

namespace {

// A sorted entry's example number takes the low 24 bits, its class position
// the high 8.
constexpr int32_t kExampleBits = 24;
constexpr uint32_t kExampleMask = (1u << kExampleBits) - 1;

int32_t ExampleOf(const detail::KeyedExample& entry) { return int32_t(uint32_t(entry.Example) & kExampleMask); }
int32_t ClassOfEntry(const detail::KeyedExample& entry) { return int32_t(uint32_t(entry.Example) >> kExampleBits); }

// The split of a node of at least this many examples writes its children's
// ranges into the other copy of the columns, past the caches when they
// number at most kStreamChildren; a smaller node's are partitioned in place.
constexpr int32_t kAcrossFrom = 1 << 17;
constexpr int32_t kStreamChildren = 8;

// A thread's scratch pairs (the partitions in place), kept from call to
// call, at least n long: whole huge pages from a large block on, so that its
// tail does not fault page by page.
detail::KeyedExample* PairScratch(size_t n) {
  static thread_local TLargeArray<detail::KeyedExample> pairs;
  if (pairs.size() < n) {
    constexpr size_t kHugePage = (size_t(2) << 20) / sizeof(detail::KeyedExample);
    if (n * sizeof(detail::KeyedExample) >= platform::kLargeBlockBytes) n = (n + kHugePage - 1) / kHugePage * kHugePage;
    pairs = {};
    pairs.resize(n);
  }
  return pairs.data();
}

// A thread's partition scratch for the partitions it runs without a pool,
// all zero between them.
TLargeArray<uint64_t>& ThreadChildBits() {
  static thread_local TLargeArray<uint64_t> bits;
  return bits;
}

}  // namespace

bool TSortedColumns::Fit(const TNode& root) {
  const TDataVar& classAttribute = *root.ClassAttribute;
  if (!root.Attributes || root.Sample || root.Explored() || !root.NodeList || root.NodeList->Count() != 1 ||
      (*root.Parameters)[ParamSamplingMode] != 0 || classAttribute.Paged() || !classAttribute.Values() ||
      classAttribute.Categories->Count() >= 255 || classAttribute.Count() > int32_t(kExampleMask))
    return false;
  for (int32_t i = 0; i < root.Attributes->Count(); ++i) {
    const TDataVar& attribute = *root.Attributes->GetAs<TDataVar>(i);
    if (attribute.Paged() || !attribute.Values() || attribute.Count() != classAttribute.Count()) return false;
  }
  return true;
}

TSortedColumns::TSortedColumns(const TNode& root, platform::TWorkerPool* pool)
    : Root(root),
      Attributes(*root.Attributes),
      ClassCount(root.ClassAttribute->Categories->Count()),
      ColumnLength(size_t(root.ClassAttribute->Count()) + 1),
      Slot(size_t(root.Attributes->Count()), -1),
      Built(size_t(root.Attributes->Count()), 0) {
  // Discrete attributes whose positions fit a byte get a byte column;
  // the others are counted by the node's own search.
  int32_t sorted = 0, bytes = 0;
  for (int32_t i = 0; i < Attributes.Count(); ++i) {
    const TDataVar& attribute = *Attributes.GetAs<TDataVar>(i);
    if (!attribute.IsDiscrete())
      Slot[size_t(i)] = sorted++;
    else if (attribute.Categories->Count() < 255)
      Slot[size_t(i)] = bytes++;
  }
  const size_t rootSize = size_t(root.Examples.Size());
  // The second copy when it takes at most an eighth of the machine's memory;
  // without it every split partitions in place.
  const size_t entries = size_t(sorted) * rootSize;
  Sorted[0].resize(entries);
  if (entries * sizeof(detail::KeyedExample) <= platform::PhysicalMemoryBytes() / 8) Sorted[1].resize(entries);
  Known.assign(size_t(sorted), 0);
  Bytes.resize(size_t(bytes) * ColumnLength);
  ClassOf.resize(ColumnLength);
  XLog2X.resize(rootSize + 1);

  // One run on the pool, in chunks, which also touch the arrays first: the
  // table, the classes' positions, and whether every example of the root has
  // a known class (read from the class's values, beside the positions).
  const TDataVar& classAttribute = *root.ClassAttribute;
  const float* classes = classAttribute.Values();
  uint8_t* classOf = ClassOf.data();
  const int32_t* rootExamples = root.Examples.begin();
  const platform::TChunks positions(int32_t(ColumnLength), pool), table(int32_t(XLog2X.size()), pool),
      examples(root.Examples.Size(), pool);
  const size_t stride = size_t(ClassCount) + 1;
  std::vector<int64_t> shares(size_t(examples.Count()) * stride, 0);
  const auto chunk = [&](int32_t c) {
    if (c < table.Count()) {
      for (int32_t x = table.First(c); x < table.First(c + 1); ++x)
        XLog2X[size_t(x)] = x > 0 ? double(x) * std::log2(double(x)) : 0.0;
      return;
    }
    c -= table.Count();
    std::vector<int32_t> positionTable;
    const TCategoryPositions position(*classAttribute.Categories, positionTable);
    if (c < positions.Count()) {
      for (int32_t e = positions.First(c); e < positions.First(c + 1); ++e)
        classOf[e] = e > 0 ? uint8_t(position(classes[e])) : 0;
      return;
    }
    // The chunks' counts share cache lines: each is written once.
    c -= positions.Count();
    std::vector<int64_t> count(stride, 0);
    for (int32_t i = examples.First(c); i < examples.First(c + 1); ++i)
      ++count[size_t(position(classes[rootExamples[i]]))];
    std::copy(count.begin(), count.end(), shares.begin() + std::ptrdiff_t(size_t(c) * stride));
  };
  const int32_t chunks = positions.Count() + table.Count() + examples.Count();
  if (pool && chunks > 3)
    pool->Run(chunks, chunk);
  else
    for (int32_t c = 0; c < chunks; ++c) chunk(c);
  std::vector<int64_t> counts(stride, 0);
  for (int32_t c = 0; c < examples.Count(); ++c)
    for (size_t p = 0; p < stride; ++p) counts[p] += shares[size_t(c) * stride + p];
  ClassesKnown = counts[0] == 0;
  root.SortedRanges.assign(Attributes.Count() > 0 ? size_t(Attributes.Count()) : 0, {-1, -1});
  root.SortedSide = 0;
  root.SortedClassCounts = ClassesKnown ? std::move(counts) : std::vector<int64_t>{};
}

int32_t TSortedColumns::IndexOf(const TDataVar& attribute) const {
  for (int32_t i = 0; i < Attributes.Count(); ++i)
    if (Attributes.GetAs<TDataVar>(i) == &attribute) return i;
  return -1;
}

std::pair<int32_t, int32_t> TSortedColumns::RangeOf(const TNode& node, int32_t attribute) const {
  return node.SortedRanges.empty() ? std::pair<int32_t, int32_t>{-1, -1} : node.SortedRanges[size_t(attribute)];
}

bool TSortedColumns::HasColumn(const TNode& node, int32_t i) {
  const int32_t slot = Slot[size_t(i)];
  if (Built[size_t(i)] || &node != &Root || slot < 0) return Built[size_t(i)] != 0;
  const TDataVar& attribute = *Attributes.GetAs<TDataVar>(i);
  const float* values = attribute.Values();
  if (attribute.IsDiscrete()) {
    std::vector<int32_t> table;
    const TCategoryPositions positionOf(*attribute.Categories, table);
    uint8_t* position = ByteColumn(slot);
    position[0] = 0;
    for (size_t e = 1; e < ColumnLength; ++e) position[e] = uint8_t(positionOf(values[e]));
  } else {
    // Sorted from the values, in the root's order among equal ones.
    const size_t rootSize = size_t(Root.Examples.Size());
    const size_t known = detail::SortKnownInto(values, {Root.Examples.begin(), rootSize}, ClassOf.data(),
                                               Sorted[0].data() + size_t(slot) * rootSize);
    Known[size_t(slot)] = int32_t(known);
    // Each root job writes its own attribute's entry.
    Root.SortedRanges[size_t(i)] = {0, int32_t(known)};
  }
  Built[size_t(i)] = 1;
  return true;
}

bool TSortedColumns::CountCategories(TNode& node, TDataVar& attribute, TAttributeChildNode& candidate) {
  const int32_t a = node.Sample || !attribute.IsDiscrete() ? -1 : IndexOf(attribute);
  if (a < 0 || !HasColumn(node, a)) return false;

  // Child n gathers the categories without a child, class 0 the unknown
  // classes: neither is counted.
  thread_local std::vector<int32_t> childOf, counts;
  node.AddCategoryChildren(attribute, candidate, childOf);
  const int32_t n = candidate.Count();
  for (int32_t& child : childOf)
    if (child < 0) child = n;
  const size_t stride = size_t(ClassCount) + 1;
  counts.assign((size_t(n) + 1) * stride, 0);
  const uint8_t* position = ByteColumn(Slot[size_t(a)]);
  const uint8_t* classOf = ClassOf.data();
  const int32_t* child = childOf.data();
  int32_t* count = counts.data();
  for (const int32_t e : node.Examples) ++count[size_t(child[position[e]]) * stride + classOf[e]];
  for (int32_t i = 0; i < n; ++i) {
    TVecteur& v = candidate.GetChild(i)->Distribution;
    const int32_t* row = count + size_t(i) * stride;
    int64_t total = 0;
    for (size_t c = 1; c < stride; ++c) {
      v.Data[c] = float(row[c]);
      total += row[c];
    }
    v.Data[0] = float(total);
  }
  return true;
}

bool TSortedColumns::CutSorted(TNode& node, TDataVar& attribute, TAttributeChildNode& candidate,
                               TCutCriterion criterion) {
  const int32_t a = node.Sample || attribute.IsDiscrete() || !IsSweepCriterion(criterion) ? -1 : IndexOf(attribute);
  const auto [first, last] = a >= 0 && HasColumn(node, a) ? RangeOf(node, a) : std::pair<int32_t, int32_t>{-1, -1};
  if (first < 0) return false;
  if (first == last) return true;

  const detail::KeyedExample* entries =
      Sorted[node.SortedSide].data() + size_t(Slot[size_t(a)]) * size_t(Root.Examples.Size());
  const std::span<const detail::KeyedExample> range(entries + first, size_t(last - first));
  TVecteur lower(ClassCount), upper(ClassCount);
  float cut = 0;
  bool cuts = false;
  size_t known = range.size();
  if (ClassesKnown) {
    // A column without unknown values ranges over all of the node's
    // examples, whose class counts the node keeps.
    const bool counted = Known[size_t(Slot[size_t(a)])] == Root.Examples.Size() &&
                         node.SortedClassCounts.size() == size_t(ClassCount) + 1;
    const std::span<const int64_t> totals = counted ? node.SortedClassCounts : std::span<const int64_t>{};
    cuts = SweepCutClassed(criterion, range, ClassCount, XLog2X, cut, lower, upper, totals);
    if (!cuts && counted)
      for (int32_t c = 1; c <= ClassCount; ++c) lower.Data[size_t(c)] = float(totals[size_t(c)]);
    else if (!cuts)
      for (const detail::KeyedExample& x : range) lower.Data[size_t(ClassOfEntry(x))] += 1;
  } else {
    // The examples of known class, in the order of the values.
    thread_local std::vector<TSweepExample> classed;
    classed.clear();
    detail::ReserveScratch(classed, range.size());
    for (const detail::KeyedExample& x : range)
      if (const int32_t c = ClassOfEntry(x)) classed.push_back({x.Key, c});
    known = classed.size();
    cuts = SweepCut(criterion, classed, ClassCount, XLog2X, cut, lower, upper);
    if (!cuts)
      for (const TSweepExample& x : classed) lower.Data[size_t(x.Class)] += 1;
  }
  if (cuts) {
    node.AddCutChild(attribute, candidate, cut, TProposition::opLess, lower);
    node.AddCutChild(attribute, candidate, cut, TProposition::opGreaterOrEqual, upper);
  } else {
    // No cut: one child from the smallest value, of every known class.
    lower.Data[0] = float(known);
    node.AddCutChild(attribute, candidate, range.front().Key, TProposition::opGreaterOrEqual, lower);
  }
  return true;
}

std::optional<TColumnRoute> TSortedColumns::Router(const TAttributeChildNode& candidate) {
  const int32_t n = candidate.Count();
  const TDataVar* column = candidate.Attribute;
  const int32_t a = column ? IndexOf(*column) : -1;
  if (a < 0) return std::nullopt;
  TColumnRoute route;
  for (int32_t i = 0; i < n; ++i) {
    const TPremisse& premise = *candidate.GetChild(i)->Premise;
    if (premise.Count() != 1 || premise.GetProposition(0)->Attribute != column) return std::nullopt;
    route.Conditions.push_back(premise.GetProposition(0));
  }
  route.On(*column);
  // A discrete column's categories through its byte column, when built.
  if (column->IsDiscrete() && Slot[size_t(a)] >= 0 && Built[size_t(a)]) route.Positions = ByteColumn(Slot[size_t(a)]);
  return route;
}

void TSortedColumns::Partition(const TNode& parent, platform::TWorkerPool* pool) {
  // Without a pool, on the thread's own marks (all zero between its
  // partitions): other threads may partition other subtrees meanwhile.
  TSplit split;
  Begin(parent, pool, split, pool ? ChildBits : ThreadChildBits(), !pool);
  if (split.Children == 0) return;
  std::vector<int32_t> columns;
  for (size_t a = 0; a < split.Ranges.size(); ++a)
    if (split.Ranges[a].first >= 0) columns.push_back(int32_t(a));
  const auto partition = [&](int32_t j) { PartitionColumn(columns[size_t(j)], split); };
  if (pool && columns.size() > 1)
    pool->Run(int32_t(columns.size()), partition);
  else
    for (size_t j = 0; j < columns.size(); ++j) partition(int32_t(j));
  if (pool) return;
  // The thread's marks back to zero: the words of the examples marked, or
  // all of them when that is shorter.
  const size_t words = (ColumnLength * size_t(split.Bits) + 63) / 64;
  const int64_t marked = split.Sizes.back() - split.Sizes[1];
  if (size_t(marked) * 4 >= words) {
    std::fill_n(split.Marks, words, 0);
    return;
  }
  for (int32_t c = 1; c < split.Children; ++c)
    for (const int32_t e : parent.GetChild(c)->Examples) split.Marks[(size_t(e) * size_t(split.Bits)) >> 6] = 0;
}

void TSortedColumns::StartPartition(const TNode& parent, platform::TWorkerPool* pool) {
  Begin(parent, pool, Split, ChildBits, false);
}

void TSortedColumns::PartitionColumn(int32_t attribute) { PartitionColumn(attribute, Split); }

void TSortedColumns::Begin(const TNode& parent, platform::TWorkerPool* pool, TSplit& split, TLargeArray<uint64_t>& marks,
                           bool zeroed) {
  split.Children = 0;
  // The children's numbers fit a byte, else they search without the columns.
  const int32_t n = parent.Children.Count();
  split.Ranges = std::exchange(parent.SortedRanges, {});
  if (split.Ranges.empty() || n == 0 || n > 256) return;
  // A column without unknown values ranges over all of a node's examples:
  // each child's share is its number of examples.
  split.Sizes.assign(size_t(n) + 1, 0);
  for (int32_t c = 0; c < n; ++c) split.Sizes[size_t(c) + 1] = parent.GetChild(c)->Examples.Size();
  const int64_t examples = std::accumulate(split.Sizes.begin(), split.Sizes.end(), int64_t(0));
  split.Side = parent.SortedSide;
  split.Across = examples >= kAcrossFrom && !Sorted[1].empty();
  split.ChildRanges.assign(size_t(n), nullptr);
  for (int32_t c = 0; c < n; ++c) {
    split.ChildRanges[size_t(c)] = &parent.GetChild(c)->SortedRanges;
    split.ChildRanges[size_t(c)]->assign(split.Ranges.size(), {-1, -1});
    parent.GetChild(c)->SortedSide = split.Across ? split.Side ^ 1 : split.Side;
  }
  // Each example's child in as few bits as number the children (1, 2, 4 or
  // 8), so that the partitions' reads at random stay in the nearest cache:
  // marked from the children's lists in chunks on the pool, the first
  // child's examples left at 0.
  int32_t bits = 1;
  while ((1 << bits) < n) bits *= 2;
  const size_t words = (ColumnLength * size_t(bits) + 63) / 64;
  if (const size_t had = marks.size(); had < words) {
    marks.resize(words);
    if (zeroed) std::fill(marks.begin() + std::ptrdiff_t(had), marks.end(), 0);
  }
  if (!zeroed) std::fill_n(marks.begin(), words, 0);
  uint64_t* childBits = marks.data();
  // The children's class counts, those of the first one the parent's less
  // the others'.
  const size_t stride = size_t(ClassCount) + 1;
  const bool counting = parent.SortedClassCounts.size() == stride;
  std::vector<std::pair<int32_t, platform::TChunks>> lists;
  std::vector<std::pair<int32_t, int32_t>> jobs;  // (child, chunk)
  for (int32_t c = 1; c < n; ++c) {
    lists.emplace_back(c, platform::TChunks(parent.GetChild(c)->Examples.Size(), pool));
    for (int32_t k = 0; k < lists.back().second.Count(); ++k) jobs.emplace_back(int32_t(lists.size()) - 1, k);
  }
  std::vector<int64_t> shares(counting ? jobs.size() * stride : 0, 0);
  // The chunks of one word may be on two workers.
  const bool shared = pool && jobs.size() > 1;
  const uint8_t* classOf = ClassOf.data();
  const auto mark = [&](int32_t j) {
    const auto [list, chunk] = jobs[size_t(j)];
    const auto [c, chunks] = lists[size_t(list)];
    const int32_t* examples = parent.GetChild(c)->Examples.begin();
    std::vector<int64_t> count(counting ? stride : 0, 0);
    for (int32_t i = chunks.First(chunk); i < chunks.First(chunk + 1); ++i) {
      const size_t bit = size_t(examples[i]) * size_t(bits);
      if (shared)
        std::atomic_ref<uint64_t>(childBits[bit >> 6]).fetch_or(uint64_t(c) << (bit & 63), std::memory_order_relaxed);
      else
        childBits[bit >> 6] |= uint64_t(c) << (bit & 63);
      if (counting) ++count[classOf[examples[i]]];
    }
    // The jobs' counts share cache lines: each is written once.
    std::copy(count.begin(), count.end(), shares.begin() + std::ptrdiff_t(size_t(j) * stride));
  };
  if (shared)
    pool->Run(int32_t(jobs.size()), mark);
  else
    for (size_t j = 0; j < jobs.size(); ++j) mark(int32_t(j));

  for (int32_t c = 0; c < n; ++c) parent.GetChild(c)->SortedClassCounts.clear();
  if (counting) {
    std::vector<int64_t>& first = parent.GetChild(0)->SortedClassCounts;
    first = parent.SortedClassCounts;
    for (size_t j = 0; j < jobs.size(); ++j) {
      std::vector<int64_t>& counts = parent.GetChild(lists[size_t(jobs[j].first)].first)->SortedClassCounts;
      counts.resize(stride, 0);
      for (size_t p = 0; p < stride; ++p) {
        counts[p] += shares[j * stride + p];
        first[p] -= shares[j * stride + p];
      }
    }
  }
  split.Bits = bits;
  split.Marks = childBits;
  split.Children = n;
}

void TSortedColumns::PartitionColumn(int32_t attribute, TSplit& split) {
  const auto a = size_t(attribute);
  if (split.Children == 0 || a >= split.Ranges.size() || split.Ranges[a].first < 0) return;
  const int32_t n = split.Children, bits = split.Bits;
  const uint64_t* childBits = split.Marks;
  const uint64_t mask = (uint64_t(1) << bits) - 1;
  const auto childOf = [childBits, bits, mask](const detail::KeyedExample& entry) {
    const size_t bit = size_t(ExampleOf(entry)) * size_t(bits);
    return int32_t((childBits[bit >> 6] >> (bit & 63)) & mask);
  };
  const size_t column = size_t(Slot[a]) * size_t(Root.Examples.Size());
  const auto [first, last] = split.Ranges[a];
  detail::KeyedExample* entries = Sorted[split.Side].data() + column;
  std::vector<int32_t> place(size_t(n) + 1, 0);
  if (Known[size_t(Slot[a])] == int32_t(Root.Examples.Size()))
    place = split.Sizes;
  else
    for (int32_t i = first; i < last; ++i) ++place[size_t(childOf(entries[i])) + 1];
  for (int32_t c = 0; c < n; ++c) {
    place[size_t(c) + 1] += place[size_t(c)];
    (*split.ChildRanges[size_t(c)])[a] = {first + place[size_t(c)], first + place[size_t(c) + 1]};
  }
  if (split.Across) {
    // Each entry goes, in order, to its child's share of the other copy.
    detail::KeyedExample* to = Sorted[split.Side ^ 1].data() + column;
    for (int32_t c = 0; c < n; ++c) place[size_t(c)] += first;
#if defined(__x86_64__)
    // Past the caches, a whole line at a time, when the children are few
    // enough for each to fill its own lines: their searches read the range
    // back from memory either way, and its lines are then neither read
    // before they are written nor pushed out of the caches by the next
    // column.
    if (n <= kStreamChildren) {
      for (int32_t i = first; i < last; ++i) {
        const detail::KeyedExample entry = entries[i];
        _mm_stream_si64(reinterpret_cast<long long*>(to + place[size_t(childOf(entry))]++),
                        std::bit_cast<long long>(entry));
      }
      // The threads that read the children's shares next see them whole.
      _mm_sfence();
      return;
    }
#endif
    for (int32_t i = first; i < last; ++i) {
      const detail::KeyedExample entry = entries[i];
      to[place[size_t(childOf(entry))]++] = entry;
    }
    return;
  }
  // In place: the larger of the first and the last child keeps its entries
  // in the column: the first's move down (never past the one read, the
  // range read forwards), the last's move up (never below it, read
  // backwards). The others go to the scratch at their places in the range
  // and come back after, or before, them. Each entry is written to both,
  // the place that is not its own not moving on (the scratch's is its last
  // slot).
  const int32_t total = last - first;
  const int32_t in = place[1] >= total - place[size_t(n) - 1] ? 0 : n - 1;
  const int32_t others = total - (place[size_t(in) + 1] - place[size_t(in)]);
  detail::KeyedExample* scratch = PairScratch(size_t(others) + 1);
  if (in == 0) {
    // Child c's entries go from its start, less the first child's share.
    for (int32_t c = 1; c < n; ++c) place[size_t(c)] -= total - others;
    place[0] = others;
    int32_t kept = first;
    for (int32_t i = first; i < last; ++i) {
      const detail::KeyedExample entry = entries[i];
      const int32_t c = childOf(entry);
      entries[kept] = entry;
      kept += c == 0;
      scratch[place[size_t(c)]] = entry;
      place[size_t(c)] += c != 0;
    }
    std::copy_n(scratch, others, entries + kept);
  } else {
    // Child c's entries go down from its end, the last child's share above
    // them all.
    for (int32_t c = 0; c < in; ++c) place[size_t(c)] = place[size_t(c) + 1];
    place[size_t(in)] = others + 1;
    int32_t kept = last;
    for (int32_t i = last - 1; i >= first; --i) {
      const detail::KeyedExample entry = entries[i];
      const int32_t c = childOf(entry);
      entries[kept - 1] = entry;
      kept -= c == in;
      scratch[place[size_t(c)] - 1] = entry;
      place[size_t(c)] -= c != in;
    }
    std::copy_n(scratch, others, entries + first);
  }
}

}  // namespace varnel
