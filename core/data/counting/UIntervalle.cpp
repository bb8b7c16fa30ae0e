#include "core/data/counting/UIntervalle.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <span>

#include "core/data/files/UNumberFormat.h"
#include "core/data/model/UCategoryCode.h"
#include "core/data/model/UCategoryPosition.h"
#include "core/data/model/UExceptions.h"
#include "core/data/model/UListeVariable.h"

namespace varnel {

namespace {

constexpr const char* kWrongCutPoint = "Wrong cut point definition";
constexpr double kNoThreshold = 1e38;

// Per-thread storage of the sweep, kept between calls so that a criterion
// allocates nothing once it has grown to the interval's size.
struct SweepScratch {
  std::vector<TSweepExample> Known;
  std::vector<int32_t> ClassTable;
  std::vector<double> Total, Left, Right, BestLeft, BestRight;
  // The table-driven sweep: integer counts, and the boundaries near the best
  // one with their counts below (K + 1 values each).
  std::vector<int64_t> LeftCount, TotalCount;
  std::vector<int64_t> NearIndex;
  std::vector<double> NearSum, NearLeft;
};
SweepScratch& Scratch() {
  static thread_local SweepScratch scratch;
  return scratch;
}

// Entropy in bits of counts[1..K] over their total.
double Entropy(const std::vector<double>& counts, double total) {
  double h = 0;
  if (total <= 0) return h;
  for (size_t i = 1; i < counts.size(); ++i)
    if (counts[i] > 0) {
      const double p = counts[i] / total;
      h -= p * std::log2(p);
    }
  return h;
}

int32_t ClassesPresent(const std::vector<double>& counts) {
  int32_t k = 0;
  for (size_t i = 1; i < counts.size(); ++i) k += counts[i] > 0;
  return k;
}

std::unique_ptr<TVecteur> CountVector(const std::vector<double>& counts, double total) {
  auto v = std::make_unique<TVecteur>(int32_t(counts.size()) - 1);
  for (size_t i = 1; i < counts.size(); ++i) v->SetValue(int32_t(i), float(counts[i]));
  v->SetValue(0, float(total));
  return v;
}

// The examples a sweep runs over, in ascending order of value: the known
// examples as given, or the entries of a sorted column whose example numbers
// carry their class position in the high byte.
struct KnownExamples {
  std::span<const TSweepExample> Known;
  size_t size() const { return Known.size(); }
  float Value(size_t i) const { return Known[i].Value; }
  int32_t Class(size_t i) const { return Known[i].Class; }
};
struct ClassedEntries {
  std::span<const detail::KeyedExample> Entries;
  size_t size() const { return Entries.size(); }
  float Value(size_t i) const { return Entries[i].Key; }
  int32_t Class(size_t i) const { return int32_t(uint32_t(Entries[i].Example) >> 24); }
};

// What a criterion asks of the best cut: whether a candidate of gain `gain`
// passes, given the interval's counts (n known examples, entropy es) and the
// two sides.
enum class Test { Mdlpc, BestGain, GainLog };

bool Passes(Test test, double gain, double n, double es, const std::vector<double>& total,
            const std::vector<double>& left, double nl, const std::vector<double>& right,
            double nr) {
  switch (test) {
    case Test::BestGain: return gain > 0;
    case Test::GainLog: return gain > (n < 2 ? 0.0 : std::log2(n - 1) / n);
    case Test::Mdlpc: {
      const double k = ClassesPresent(total), k1 = ClassesPresent(left), k2 = ClassesPresent(right);
      double threshold = (std::log2(n - 1) + std::log2(std::pow(3.0, k) - 2) - k * es +
                          k1 * Entropy(left, nl) + k2 * Entropy(right, nr)) /
                         n;
      if (!std::isfinite(threshold)) threshold = kNoThreshold;
      return gain > threshold;
    }
  }
  return false;
}

// The exact sweep from boundary to boundary; s.Total holds the counts of the
// n known examples, es their entropy.
template <class Examples>
int64_t SweepEveryBoundary(Test test, const Examples& known, int32_t k, double n, double es, SweepScratch& s) {
  const auto count = int64_t(known.size());
  s.Left.assign(size_t(k) + 1, 0);
  s.Right = s.Total;
  double bestGain = -std::numeric_limits<double>::infinity();
  int64_t best = -1;
  for (int64_t i = 0; i + 1 < count; ++i) {
    const int32_t c = known.Class(size_t(i));
    s.Left[size_t(c)] += 1;
    s.Right[size_t(c)] -= 1;
    if (known.Value(size_t(i)) == known.Value(size_t(i + 1))) continue;
    const double nl = double(i + 1), nr = n - nl;
    const double gain = es - (nl / n * Entropy(s.Left, nl) + nr / n * Entropy(s.Right, nr));
    if (gain > bestGain && Passes(test, gain, n, es, s.Total, s.Left, nl, s.Right, nr)) {
      bestGain = gain;
      best = i;
      s.BestLeft = s.Left;
      s.BestRight = s.Right;
    }
  }
  return best;
}

// The same outcome for the tests whose threshold does not depend on the
// boundary (best gain, log threshold), the chosen boundary being the first of
// largest gain. With x log2 x read from the table, a boundary's gain is es -
// S / n where S = T(nl) + T(nr) - sum over the classes of T(left) + T(right),
// so a first pass finds the least S without a logarithm; only the boundaries
// whose S lies within rounding of that least one have their gain computed as
// the exact sweep computes it, and the first largest of those is the exact
// sweep's choice.
template <class Examples>
int64_t SweepByTable(Test test, const Examples& known, int32_t k, double n, double es, std::span<const double> xlog2x,
                     SweepScratch& s) {
  const auto count = int64_t(known.size());
  const double* t = xlog2x.data();
  const size_t stride = size_t(k) + 1;
  // Only the counts below move; those above are the totals less them.
  s.LeftCount.assign(stride, 0);
  s.TotalCount.assign(stride, 0);
  for (size_t c = 1; c < stride; ++c) s.TotalCount[c] = int64_t(s.Total[c]);
  s.NearIndex.clear();
  s.NearSum.clear();
  s.NearLeft.clear();
  // Far above the rounding of either computation of a gain (times n).
  const double slack = 1e-9 * (t[count] + n);
  double least = std::numeric_limits<double>::infinity();
  size_t compactAt = 64;
  int64_t* left = s.LeftCount.data();
  const int64_t* total = s.TotalCount.data();
  for (int64_t i = 0; i + 1 < count; ++i) {
    ++left[known.Class(size_t(i))];
    if (known.Value(size_t(i)) == known.Value(size_t(i + 1))) continue;
    double sum = t[i + 1] + t[count - i - 1];
    for (size_t j = 1; j < stride; ++j) sum -= t[left[j]] + t[total[j] - left[j]];
    if (sum > least + slack) continue;
    least = std::min(least, sum);
    s.NearIndex.push_back(i);
    s.NearSum.push_back(sum);
    for (size_t j = 0; j < stride; ++j) s.NearLeft.push_back(double(left[j]));
    if (s.NearIndex.size() >= compactAt) {
      // Keep the boundaries still near the least S.
      size_t kept = 0;
      for (size_t m = 0; m < s.NearIndex.size(); ++m) {
        if (s.NearSum[m] > least + slack) continue;
        s.NearIndex[kept] = s.NearIndex[m];
        s.NearSum[kept] = s.NearSum[m];
        std::copy_n(s.NearLeft.begin() + std::ptrdiff_t(m * stride), stride,
                    s.NearLeft.begin() + std::ptrdiff_t(kept * stride));
        ++kept;
      }
      s.NearIndex.resize(kept);
      s.NearSum.resize(kept);
      s.NearLeft.resize(kept * stride);
      compactAt = std::max<size_t>(64, 2 * kept);
    }
  }

  double bestGain = -std::numeric_limits<double>::infinity();
  int64_t best = -1;
  s.Left.assign(stride, 0);
  s.Right.assign(stride, 0);
  for (size_t m = 0; m < s.NearIndex.size(); ++m) {
    if (s.NearSum[m] > least + slack) continue;
    for (size_t j = 1; j < stride; ++j) {
      s.Left[j] = s.NearLeft[m * stride + j];
      s.Right[j] = s.Total[j] - s.Left[j];
    }
    const double nl = double(s.NearIndex[m] + 1), nr = n - nl;
    const double gain = es - (nl / n * Entropy(s.Left, nl) + nr / n * Entropy(s.Right, nr));
    if (gain > bestGain && Passes(test, gain, n, es, s.Total, s.Left, nl, s.Right, nr)) {
      bestGain = gain;
      best = s.NearIndex[m];
      s.BestLeft = s.Left;
      s.BestRight = s.Right;
    }
  }
  return best;
}

// The sweep that the three criteria share: every boundary between two
// distinct values of the sorted known examples is a candidate cut between
// them; the one of largest gain (the first among equals) that passes the
// test is returned (-1: none), its counts in s.BestLeft and s.BestRight. The
// examples' class counts are counted first unless `totals` gives them.
template <class Examples>
int64_t SweepBest(Test test, const Examples& known, int32_t k, std::span<const double> xlog2x, SweepScratch& s,
                  std::span<const int64_t> totals = {}) {
  const auto count = int64_t(known.size());
  const double n = double(count);
  const size_t stride = size_t(k) + 1;
  if (totals.size() == stride) {
    s.Total.assign(totals.begin(), totals.end());
  } else {
    // Counted four examples at a time, each into counts of its own: no count
    // waits for the one before it.
    constexpr size_t kLanes = 4;
    s.LeftCount.assign(kLanes * stride, 0);
    int64_t* lanes = s.LeftCount.data();
    size_t i = 0;
    for (; i + kLanes <= known.size(); i += kLanes)
      for (size_t l = 0; l < kLanes; ++l) ++lanes[l * stride + size_t(known.Class(i + l))];
    for (; i < known.size(); ++i) ++lanes[size_t(known.Class(i))];
    s.Total.assign(stride, 0);
    for (size_t c = 0; c < stride; ++c)
      for (size_t l = 0; l < kLanes; ++l) s.Total[c] += double(lanes[l * stride + c]);
  }
  if (test == Test::Mdlpc && count < 2) return -1;
  for (int32_t c = 1; c <= k; ++c)
    if (s.Total[size_t(c)] == n) return -1;  // pure
  if (count == 0) return -1;

  const double es = Entropy(s.Total, n);
  if (test != Test::Mdlpc && xlog2x.size() > size_t(count)) return SweepByTable(test, known, k, n, es, xlog2x, s);
  return SweepEveryBoundary(test, known, k, n, es, s);
}

bool TestOf(TCutCriterion criterion, Test& test) {
  if (criterion == CutMdlpc)
    test = Test::Mdlpc;
  else if (criterion == CutBestGain)
    test = Test::BestGain;
  else if (criterion == CutGainLog)
    test = Test::GainLog;
  else
    return false;
  return true;
}

bool SplitOnBestCut(Test test, const TDataVar& attribute, const TDataVar& classColumn,
                    TIntervalle& interval, float& cut, std::unique_ptr<TIntervalle>& upper) {
  SweepScratch& s = Scratch();
  const int32_t k = classColumn.Categories->Count();
  const TCategoryPositions classOf(*classColumn.Categories, s.ClassTable);
  s.Known.clear();
  detail::ReserveScratch(s.Known, size_t(interval.Examples.Size()));
  // In value order the examples are scattered over the columns: the values
  // of the examples a little further on are fetched while these are counted.
  constexpr int32_t kAhead = 16;
  const float* values = attribute.Values();
  const float* classes = classColumn.Values();
  const int32_t* examples = interval.Examples.begin();
  const int32_t size = interval.Examples.Size();
  for (int32_t i = 0; i < size; ++i) {
    if (values && classes && i + kAhead < size) {
      __builtin_prefetch(values + examples[i + kAhead]);
      __builtin_prefetch(classes + examples[i + kAhead]);
    }
    const int32_t e = examples[i];
    const float value = attribute.GetValue(e);
    const int32_t c = classOf(classColumn.GetValue(e));
    if (IsUnknownValue(value) || c == 0) continue;
    s.Known.push_back({value, c});
  }
  const int64_t best = SweepBest(test, KnownExamples{s.Known}, k, {}, s);
  if (best < 0) return false;

  const double n = double(s.Known.size());
  cut = CutPointBetween(s.Known[size_t(best)].Value, s.Known[size_t(best + 1)].Value);
  upper = std::make_unique<TIntervalle>(nullptr, nullptr, interval.High, cut);
  // The examples are in ascending order: the ones at or above the cut, the
  // upper interval's, are the last ones (what SplitExamplesAt would move).
  const int32_t* first = interval.Examples.begin();
  const int32_t* at = std::partition_point(first, interval.Examples.end(),
                                           [&](int32_t e) { return attribute.GetValue(e) < cut; });
  TListeIndividus lower(int32_t(at - first));
  for (int32_t i = 1; i <= lower.Size(); ++i) lower.Put(i, first[i - 1]);
  upper->Examples = TListeIndividus(interval.Examples.Size() - lower.Size());
  for (int32_t i = 1; i <= upper->Examples.Size(); ++i) upper->Examples.Put(i, at[i - 1]);
  interval.Examples = std::move(lower);
  upper->ClassCounts = CountVector(s.BestRight, n - double(best + 1));
  interval.ClassCounts = CountVector(s.BestLeft, double(best + 1));
  interval.High = cut;
  return true;
}

// The known values of the attribute over the examples.
bool KnownRange(const TListeIndividus& examples, const TDataVar& attribute, float& min,
                float& max) {
  bool any = false;
  for (const int32_t e : examples) {
    const float v = attribute.GetValue(e);
    if (IsUnknownValue(v)) continue;
    if (!any || v < min) min = v;
    if (!any || v > max) max = v;
    any = true;
  }
  return any;
}

// A number typed by the user, with "." as decimal separator and blanks around.
bool ParseNumber(std::string_view text, float& value) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  double v = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return false;
  value = float(v);
  return true;
}

}  // namespace

TIntervalle::TIntervalle(const TListeIndividus* examples, const TDataVar* classColumn, float high,
                         float low)
    : Low(low), High(high) {
  if (examples) Examples.CopyFrom(*examples);
  if (classColumn) {
    ClassCounts = std::make_unique<TVecteur>(classColumn->Categories->Count());
    if (examples) ClassCounts->CountExamples(Examples, *classColumn);
  }
}

bool IsPureInterval(const TIntervalle& interval) {
  const TVecteur* counts = interval.ClassCounts.get();
  if (!counts || counts->GetValue(0) == 0) return true;
  for (int32_t i = 1; i <= counts->K; ++i)
    if (counts->GetValue(i) == counts->GetValue(0)) return true;
  return false;
}

float CutPointBetween(float lower, float upper) {
  // Formed in double, the midpoint is rounded once to the stored precision.
  const auto midpoint = float((double(lower) + double(upper)) / 2);
  return midpoint > lower ? midpoint : std::nextafter(lower, upper);
}

void SplitExamplesAt(TIntervalle& interval, TListeIndividus& upper, const TDataVar& column,
                     float cut) {
  TListeIndividus lower;
  for (const int32_t e : interval.Examples) {
    if (column.GetValue(e) >= cut)
      upper.Add(e);
    else
      lower.Add(e);
  }
  upper.EndAdd();
  lower.EndAdd();
  interval.Examples = std::move(lower);
}

bool CutMdlpc(const TDataVar& attribute, const TDataVar& classColumn, TIntervalle& interval,
              float& cut, std::unique_ptr<TIntervalle>& upper) {
  return SplitOnBestCut(Test::Mdlpc, attribute, classColumn, interval, cut, upper);
}

bool CutBestGain(const TDataVar& attribute, const TDataVar& classColumn, TIntervalle& interval,
                 float& cut, std::unique_ptr<TIntervalle>& upper) {
  return SplitOnBestCut(Test::BestGain, attribute, classColumn, interval, cut, upper);
}

bool CutGainLog(const TDataVar& attribute, const TDataVar& classColumn, TIntervalle& interval,
                float& cut, std::unique_ptr<TIntervalle>& upper) {
  return SplitOnBestCut(Test::GainLog, attribute, classColumn, interval, cut, upper);
}

bool IsSweepCriterion(TCutCriterion criterion) {
  Test test;
  return TestOf(criterion, test);
}

namespace {

template <class Examples>
bool SweepCutOver(TCutCriterion criterion, const Examples& known, int32_t k, std::span<const double> xlog2x,
                  float& cut, TVecteur& lower, TVecteur& upper, std::span<const int64_t> totals = {}) {
  Test test;
  if (!TestOf(criterion, test)) return false;
  SweepScratch& s = Scratch();
  const int64_t best = SweepBest(test, known, k, xlog2x, s, totals);
  if (best < 0) return false;
  const double n = double(known.size());
  cut = CutPointBetween(known.Value(size_t(best)), known.Value(size_t(best + 1)));
  for (int32_t c = 1; c <= k; ++c) {
    lower.SetValue(c, float(s.BestLeft[size_t(c)]));
    upper.SetValue(c, float(s.BestRight[size_t(c)]));
  }
  lower.SetValue(0, float(best + 1));
  upper.SetValue(0, float(n - double(best + 1)));
  return true;
}

}  // namespace

bool SweepCut(TCutCriterion criterion, std::span<const TSweepExample> known, int32_t k,
              std::span<const double> xlog2x, float& cut, TVecteur& lower, TVecteur& upper) {
  return SweepCutOver(criterion, KnownExamples{known}, k, xlog2x, cut, lower, upper);
}

bool SweepCutClassed(TCutCriterion criterion, std::span<const detail::KeyedExample> sorted, int32_t k,
                     std::span<const double> xlog2x, float& cut, TVecteur& lower, TVecteur& upper,
                     std::span<const int64_t> totals) {
  return SweepCutOver(criterion, ClassedEntries{sorted}, k, xlog2x, cut, lower, upper, totals);
}

int32_t SupervisedCutPoints(const TListeIndividus& examples, const TDataVar& attribute,
                            const TDataVar& classColumn, TCutCriterion criterion,
                            std::vector<float>& bounds, std::string& text) {
  bounds.clear();
  TListeIndividus sorted;
  sorted.CopyFrom(examples);
  sorted.SortOnPair(attribute, &classColumn, true);  // leaves out unknown values
  if (sorted.Size() > 0) {
    const float low = attribute.GetValue(sorted.Get(1));
    const float high = attribute.GetValue(sorted.Get(sorted.Size())) + 1;
    std::vector<std::unique_ptr<TIntervalle>> intervals;
    intervals.push_back(std::make_unique<TIntervalle>(&sorted, &classColumn, high, low));
    for (size_t i = 0; i < intervals.size();) {
      float cut;
      std::unique_ptr<TIntervalle> upper;
      if (criterion(attribute, classColumn, *intervals[i], cut, upper))
        intervals.insert(intervals.begin() + std::ptrdiff_t(i) + 1, std::move(upper));
      else
        ++i;
    }
    for (const auto& interval : intervals) bounds.push_back(interval->Low);
  }
  text.clear();
  text.push_back('[');
  for (size_t i = 0; i < bounds.size(); ++i) {
    if (i > 0) text.push_back(',');
    text += FormatFloatFixed(bounds[i], 1);
  }
  text.push_back(']');
  return int32_t(bounds.size());
}

int32_t ManualCutPoints(const TListeIndividus& examples, const TDataVar& attribute,
                        std::vector<float>& bounds, std::string_view text) {
  bounds.clear();
  float min, max;
  if (KnownRange(examples, attribute, min, max)) bounds.push_back(min);
  if (text.find_first_not_of(" \t") == std::string_view::npos) return int32_t(bounds.size());
  while (true) {
    const size_t semicolon = text.find(';');
    float value;
    if (!ParseNumber(text.substr(0, semicolon), value)) {
      bounds.clear();
      throw EConvertError(kWrongCutPoint);
    }
    bounds.push_back(value);
    if (semicolon == std::string_view::npos) break;
    text.remove_prefix(semicolon + 1);
  }
  return int32_t(bounds.size());
}

int32_t EqualWidthCutPoints(const TListeIndividus& examples, const TDataVar& attribute,
                            std::vector<float>& bounds, double k) {
  bounds.clear();
  float min, max;
  if (!(k >= 1) || !KnownRange(examples, attribute, min, max)) return 0;
  const double width = (double(max) - min) / k;
  const auto count = int64_t(std::min(k, double(std::numeric_limits<int32_t>::max())));
  double bound = min;
  for (int64_t j = 0; j < count; ++j) {
    bounds.push_back(float(bound));
    bound += width;
  }
  return int32_t(bounds.size());
}

int32_t EqualFrequencyCutPoints(const TListeIndividus& examples, const TDataVar& attribute,
                                std::vector<float>& bounds, int32_t k) {
  bounds.clear();
  TListeIndividus sorted;
  sorted.CopyFrom(examples);
  sorted.SortOnVariable(attribute);  // leaves out unknown values
  const int32_t n = sorted.Size();
  if (n == 0 || k < 1) return 0;
  const int32_t step = n / k;
  for (int32_t j = 1; j <= k; ++j) bounds.push_back(attribute.GetValue(sorted.Get(1 + (j - 1) * step)));
  return k;
}

}  // namespace varnel
