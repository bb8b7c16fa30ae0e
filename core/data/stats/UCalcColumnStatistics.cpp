/*
 * Summarises one column by 1-based example number, with n clamped to the column's length. The
 * continuous summary needs two passes, because deviations can be summed only once the mean is
 * known, and leaves the formulas to the shared central sums. The discrete summary tallies by
 * category position, then scans the tallies.
 */
#include "core/data/stats/UCalcColumnStatistics.h"

#include <algorithm>
#include <vector>

#include "core/data/model/UCategoryCode.h"
#include "core/data/model/UListeVariable.h"
#include "core/data/stats/UCalcDescriptive.h"

namespace varnel {

void ContinuousColumnStatistics(const TDataVar& column, int32_t n, double& min, double& kurtosis,
                                double& skewness, double& meanOverSd, double& sd, double& variance,
                                double& mean, double& reserved1, double& reserved2, double& max) {
  reserved1 = MissingValue;
  reserved2 = MissingValue;
  // Both bounds start beyond the range of a float, so the first finite known value replaces them.
  min = 1e39;
  max = -1e39;
  n = std::min(n, column.Count());
  int32_t k = 0;
  double sum = 0;
  for (int32_t i = 1; i <= n; ++i) {
    const float v = column.GetValue(i);
    if (IsUnknownValue(v)) continue;
    ++k;
    sum += v;
    if (v < min) min = v;
    if (v > max) max = v;
  }
  if (k == 0) return;
  mean = sum / k;
  detail::TCentralSums sums;
  for (int32_t i = 1; i <= n; ++i) {
    const float v = column.GetValue(i);
    if (!IsUnknownValue(v)) sums.Add(v - mean);
  }
  const detail::TShape shape = sums.Shape(k, mean);
  variance = shape.Variance;
  sd = shape.Sd;
  meanOverSd = shape.MeanOverSd;
  skewness = shape.Skewness;
  kurtosis = shape.Kurtosis;
}

void DiscreteColumnStatistics(const TDataVar& column, int32_t n, double& mode) {
  const TListeModalite& categories = *column.Categories;
  std::vector<int32_t> counts(categories.Count() + 1, 0);  // by category position
  n = std::min(n, column.Count());
  for (int32_t i = 1; i <= n; ++i) {
    const float v = column.GetValue(i);
    // a value counts for a category only when it is exactly that category's code
    int32_t code;
    // A value such as 2.5 equals no integer code, so it is skipped, not rounded into a category.
    if (!CategoryCodeOf(v, code) || v != static_cast<float>(code)) continue;
    const int32_t position = categories.PositionOfCode(code);
    if (position > 0) ++counts[position];
  }
  mode = MissingValue;
  int32_t best = 0;
  for (int32_t p = 1; p < static_cast<int32_t>(counts.size()); ++p) {
    // The strict comparison lets the earlier category win: counts 3, 5, 5 give position 2.
    // All-zero counts never pass it, so mode stays missing.
    if (counts[p] > best) {
      best = counts[p];
      mode = categories.GetModalite(p - 1)->Code;
    }
  }
}

}  // namespace varnel
