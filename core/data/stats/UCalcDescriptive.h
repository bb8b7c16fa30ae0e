// The full description of one column (count, range, mean, standard deviation,
// skewness and kurtosis with their normality tests, median) shown by the
// statistics views and used by the ARFF batch conversion, and the sorting and
// moment routines it is built from.
#pragma once

#include <array>
#include <cstdint>

namespace varnel {

class TDataVar;
class TListeIndividus;

// Positions of DescribeColumn's results in its array (element 0 is unused).
enum TDescribeIndex : int {
  DescCount = 1,      // k, the number of known values
  DescMin = 2,
  DescMax = 3,
  DescMean = 4,
  DescSd = 5,
  DescMeanOverSd = 6,
  DescSkewness = 7,
  DescPSkewness = 8,  // p-value of the skewness test
  DescKurtosis = 9,   // excess kurtosis
  DescPKurtosis = 10, // p-value of the kurtosis test
  DescMedian = 11,    // written only when the median is asked for
};
using TDescription = std::array<double, 12>;

// Describes the known values of the column over the examples of the list, or
// over examples 1..n when the list is null. Missing values (-99999, or not a
// number) are left out. With no known value, k is 0 and every statistic is
// -99999.
void DescribeColumn(int32_t n, const TListeIndividus* examples, const TDataVar& column,
                    TDescription& values, bool withMedian);

// The statistics of DescribeColumn after the mean, over values[0..k-1] of mean
// `mean`: sd (sample), mean / sd, skewness and excess kurtosis as in
// ContinuousColumnStatistics, and their p-values
//   pSkewness = 2 (1 - NormalDistribution(sqrt(k/6) |skewness|))
//   pKurtosis = 2 (1 - NormalDistribution(sqrt(k/24) |kurtosis|)).
// When the variance is not positive (or k < 2), all six are -99999. The median
// is -99999 unless asked for; it is found by selection, which reorders values
// (ten million values take a tenth of a second instead of seconds of sorting).
void Moments(int32_t k, float* values, bool withMedian, double& median, double& pKurtosis,
             double& kurtosis, double& pSkewness, double& skewness, double& meanOverSd, double& sd,
             double mean);

// Sorts values[0..k-1] in place, ascending, and returns the middle value (odd
// k) or the mean of the two middle values (even k); -99999 when k < 1.
double Median(float* values, int32_t k);

// Ascending in-place heap sort of values[0..k-1].
void HeapSort(int32_t k, float* values);

namespace detail {

// The shape statistics of k values from their mean and the sums of (x - mean)^2,
// ^3 and ^4; -99999 for each one that cannot be computed (variance for k < 2,
// the other four when the variance is not positive).
struct TShape {
  double Variance, Sd, MeanOverSd, Skewness, Kurtosis;
};
TShape ShapeFromSums(int32_t k, double mean, double s2, double s3, double s4);

// Sums of the powers 2, 3 and 4 of deviations from the mean.
struct TCentralSums {
  double S2 = 0, S3 = 0, S4 = 0;
  void Add(double d) {
    const double d2 = d * d;
    S2 += d2;
    S3 += d2 * d;
    S4 += d2 * d2;
  }
  TShape Shape(int32_t k, double mean) const { return ShapeFromSums(k, mean, S2, S3, S4); }
};

}  // namespace detail

}  // namespace varnel
