/*
 * Describes a column by packing its known values into a private buffer, then working on that
 * buffer alone. DescribeColumn tracks count, sum and range while it gathers, then passes the
 * buffer and the mean to Moments. Moments sums the deviations, derives the shape and its p-values,
 * and reorders the buffer last, for the median. HeapSort and Median form a separate route that
 * sorts fully.
 */
#include "core/data/stats/UCalcDescriptive.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "core/data/counting/UListeIndividus.h"
#include "core/data/model/UCategoryCode.h"
#include "core/data/model/UListeVariable.h"
#include "core/data/stats/LOISTAT.h"

namespace varnel {

namespace detail {

TShape ShapeFromSums(int32_t k, double mean, double s2, double s3, double s4) {
  constexpr double none = MissingValue;
  TShape r{none, none, none, none, none};
  if (k < 2) return r;  // a single value has no sample variance
  // For 1, 2, 3, 4 the mean is 2.5 and s2 is 5, so the variance is 5 / 3; s4 is 10.25, which gives
  // a kurtosis of about -2.08.
  r.Variance = s2 / (k - 1);
  // Written as a negation so that a NaN variance stops here too. A constant column keeps its
  // variance of 0 while the other four stay missing, which avoids dividing by zero.
  if (!(r.Variance > 0)) return r;
  r.Sd = std::sqrt(r.Variance);
  r.MeanOverSd = mean / r.Sd;
  r.Skewness = s3 / (k * r.Sd * r.Sd * r.Sd);
  r.Kurtosis = s4 / (k * r.Variance * r.Variance) - 3.0;
  return r;
}

}  // namespace detail

namespace {

// Restores the max-heap under root, provided both subtrees are already heaps. Larger children move
// up into the hole and v is written once, where it settles.
void SiftDown(float* a, int32_t root, int32_t size) {
  const float v = a[root];
  int32_t child = 2 * root + 1;
  while (child < size) {
    if (child + 1 < size && a[child + 1] > a[child]) ++child;
    if (!(a[child] > v)) break;
    a[root] = a[child];
    root = child;
    child = 2 * root + 1;
  }
  a[root] = v;
}

// 2 (1 - Phi(sqrt(k / d) |x|)); -99999 when the distribution routine fails.
double TwoSidedNormalP(int32_t k, double d, double x) {
  // With k = 24, d = 6 and x = 1 the argument is 2, so the result is about 0.0455.
  const Extended phi = NormalDistribution(std::sqrt(k / d) * std::fabs(x));
  return phi < 0 ? MissingValue : static_cast<double>(2 * (1 - phi));
}

// The median by selection: the value Median gives, in linear time; values are
// reordered but not sorted.
double SelectMedian(float* values, int32_t k) {
  if (k < 1) return MissingValue;
  const int32_t h = k / 2;
  std::nth_element(values, values + h, values + k);
  if (k % 2) return values[h];
  // nth_element leaves nothing greater than values[h] before it, so the maximum there is the other
  // middle value: 4, 1, 3, 2 gives 2 and 3, hence 2.5.
  const float below = *std::max_element(values, values + h);  // the largest of the lower half
  return (static_cast<double>(below) + values[h]) / 2;
}

}  // namespace

void HeapSort(int32_t k, float* values) {
  for (int32_t i = k / 2 - 1; i >= 0; --i) SiftDown(values, i, k);
  // The root is the largest remaining value; it is swapped behind the shrinking heap, so the
  // sorted tail grows from the right.
  for (int32_t end = k - 1; end > 0; --end) {
    std::swap(values[0], values[end]);
    SiftDown(values, 0, end);
  }
}

double Median(float* values, int32_t k) {
  if (k < 1) return MissingValue;
  HeapSort(k, values);
  const int32_t h = k / 2;
  return k % 2 ? values[h] : (static_cast<double>(values[h - 1]) + values[h]) / 2;
}

void Moments(int32_t k, float* values, bool withMedian, double& median, double& pKurtosis,
             double& kurtosis, double& pSkewness, double& skewness, double& meanOverSd, double& sd,
             double mean) {
  detail::TCentralSums sums;
  for (int32_t i = 0; i < k; ++i) sums.Add(values[i] - mean);
  const detail::TShape shape = sums.Shape(k, mean);
  sd = shape.Sd;
  meanOverSd = shape.MeanOverSd;
  skewness = shape.Skewness;
  kurtosis = shape.Kurtosis;
  // A computed deviation is positive, so it cannot be confused with the negative missing marker.
  const bool tests = shape.Sd != MissingValue;
  pSkewness = tests ? TwoSidedNormalP(k, 6, skewness) : MissingValue;
  pKurtosis = tests ? TwoSidedNormalP(k, 24, kurtosis) : MissingValue;
  median = withMedian ? SelectMedian(values, k) : MissingValue;
}

void DescribeColumn(int32_t n, const TListeIndividus* examples, const TDataVar& column,
                    TDescription& values, bool withMedian) {
  const int32_t total = std::max(examples ? examples->Size() : std::min(n, column.Count()), 0);
  // the known values, gathered without a branch per value (the buffer is not initialised)
  const std::unique_ptr<float[]> known(new float[std::max(total, 1)]);
  int32_t k = 0;
  double sum = 0;
  float min = 1e38f, max = -1e38f;
  auto take = [&](float v) {
    const bool ok = !IsUnknownValue(v);
    // Each value is stored, but k advances only past known ones, so the next value overwrites a
    // missing one: 5, missing, 7 leaves 5, 7 with k = 2.
    known[k] = v;
    k += ok;
    sum += ok ? v : 0.0f;
    min = ok && v < min ? v : min;
    max = ok && v > max ? v : max;
  };
  // When the column offers no direct array, the loops fall back to GetValue; both use the same
  // 1-based example numbers.
  const float* direct = column.Values();
  if (examples) {
    for (int32_t i = 1; i <= total; ++i) {
      const int32_t e = examples->Get(i);
      take(direct ? direct[e] : column.GetValue(e));
    }
  } else if (direct) {
    for (int32_t i = 1; i <= total; ++i) take(direct[i]);
  } else {
    for (int32_t i = 1; i <= total; ++i) take(column.GetValue(i));
  }

  values[DescCount] = k;
  if (k == 0) {
    // Relies on the indices from DescMin to DescPKurtosis being contiguous; the median's slot is
    // handled apart so that it stays untouched when not requested.
    for (int i = DescMin; i <= DescPKurtosis; ++i) values[i] = MissingValue;
    if (withMedian) values[DescMedian] = MissingValue;
    return;
  }
  const double mean = sum / k;
  values[DescMin] = min;
  values[DescMax] = max;
  values[DescMean] = mean;
  double median;
  Moments(k, known.get(), withMedian, median, values[DescPKurtosis], values[DescKurtosis],
          values[DescPSkewness], values[DescSkewness], values[DescMeanOverSd], values[DescSd], mean);
  if (withMedian) values[DescMedian] = median;
}

}  // namespace varnel
