// One-column summaries used by the recoding and missing-value forms: the
// moments of a continuous column and the mode of a discrete one, over examples
// 1..n. Missing values (-99999, or not a number) are skipped: they never enter
// a statistic as a number.
#pragma once

#include <cstdint>

namespace varnel {

class TDataVar;

// Over the known values of examples 1..n of a continuous column (k of them):
//   min, max        smallest and largest value; 1e39 and -1e39 when k = 0
//   mean            sum / k
//   variance        sum of (x - mean)^2 / (k - 1); -99999 when k = 1
//   sd              sqrt(variance)
//   meanOverSd      mean / sd
//   skewness        sum of (x - mean)^3 / (k sd^3)
//   kurtosis        sum of (x - mean)^4 / (k variance^2) - 3 (excess)
//   reserved1, reserved2   always -99999
// When the variance is not positive, sd, meanOverSd, skewness and kurtosis are
// -99999. When k = 0, mean, variance and the moments are left as the caller set
// them. Sums are accumulated in double precision.
void ContinuousColumnStatistics(const TDataVar& column, int32_t n, double& min, double& kurtosis,
                                double& skewness, double& meanOverSd, double& sd, double& variance,
                                double& mean, double& reserved1, double& reserved2, double& max);

// The mode of a discrete column over examples 1..n: the code of the category
// with the largest count (the first in category-list order among equal
// counts); -99999 when no value of those examples is a category's code.
void DiscreteColumnStatistics(const TDataVar& column, int32_t n, double& mode);

}  // namespace varnel
