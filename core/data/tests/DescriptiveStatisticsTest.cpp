/*
 * Checks the statistics of single columns against values worked out by hand or by a second method.
 * One group of tests covers the routines that return results through reference arguments, the
 * other the description array together with the median and the heap sort it can be compared with.
 * Results are often preset to NaN, 42 or 123 before a call, so that a slot left alone can be told
 * from one that was written. The missing value M plays two parts: in the input it marks a value to
 * skip, in the output a statistic that cannot be computed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "core/data/counting/UListeIndividus.h"
#include "core/data/model/UBufferedDataVar.h"
#include "core/data/stats/UCalcColumnStatistics.h"
#include "core/data/stats/UCalcDescriptive.h"
#include "core/data/testing/ColumnFixtures.h"

using namespace varnel;
using varnel::test::ContinuousColumn;
using varnel::test::DiscreteColumn;

namespace {

constexpr float M = MissingValue;
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// 2 (1 - Phi(z)), the two-sided normal p-value.
double TwoSided(double z) { return std::erfc(z / std::sqrt(2.0)); }

// NaN is unequal to everything, itself included, so an output the routine fails to set cannot pass
// an equality check.
struct ContinuousResult {
  double Min = NaN, Kurtosis = NaN, Skewness = NaN, MeanOverSd = NaN, Sd = NaN, Variance = NaN,
         Mean = NaN, R1 = NaN, R2 = NaN, Max = NaN;
};

ContinuousResult Continuous(const TDataVar& column, int32_t n) {
  ContinuousResult r;
  // Ten doubles are passed by reference, so two swapped arguments would still compile; the order
  // must follow the routine's.
  ContinuousColumnStatistics(column, n, r.Min, r.Kurtosis, r.Skewness, r.MeanOverSd, r.Sd, r.Variance,
                             r.Mean, r.R1, r.R2, r.Max);
  return r;
}

}  // namespace

TEST(ColumnStatistics, MomentsSkipMissingValuesAndLaterExamples) {
  // examples 1..5; the missing value and the NaN are skipped, example 6 lies beyond n
  auto column = ContinuousColumn("x", {1, M, 3, NaN, 2, 1000});
  const auto r = Continuous(*column, 5);
  EXPECT_EQ(r.Min, 1);
  EXPECT_EQ(r.Max, 3);
  EXPECT_DOUBLE_EQ(r.Mean, 2);
  // The known values are 1, 3 and 2: the squared deviations sum to 2, divided by n - 1 = 2.
  EXPECT_DOUBLE_EQ(r.Variance, 1);
  EXPECT_DOUBLE_EQ(r.Sd, 1);
  EXPECT_DOUBLE_EQ(r.MeanOverSd, 2);
  EXPECT_DOUBLE_EQ(r.Skewness, 0);
  // The fourth powers of the deviations sum to 2, divided by n = 3 times the squared variance 1,
  // less 3.
  EXPECT_NEAR(r.Kurtosis, 2.0 / 3 - 3, 1e-12);
  EXPECT_EQ(r.R1, M);
  EXPECT_EQ(r.R2, M);
}

TEST(ColumnStatistics, ConstantOrSingleValueGivesNoSpreadStatistics) {
  for (const auto& values : {std::vector<float>{4, 4, M, 4}, std::vector<float>{M, 7, M}}) {
    auto column = ContinuousColumn("x", values);
    const auto r = Continuous(*column, column->Count());
    // The number of entries, missing ones included, tells the two cases apart: four for the
    // constant column, three for the single value.
    EXPECT_DOUBLE_EQ(r.Mean, values.size() == 4 ? 4 : 7);
    if (values.size() == 4) {
      EXPECT_EQ(r.Variance, 0);
    } else {
      EXPECT_EQ(r.Variance, M);  // one value has no sample variance (no 0/0)
    }
    EXPECT_EQ(r.Sd, M);
    EXPECT_EQ(r.MeanOverSd, M);
    EXPECT_EQ(r.Skewness, M);
    EXPECT_EQ(r.Kurtosis, M);
  }
}

TEST(ColumnStatistics, NoKnownValueLeavesTheCallersDefaults) {
  auto column = ContinuousColumn("x", {M, M});
  ContinuousResult r;
  r.Mean = r.Variance = r.Sd = r.Skewness = r.Kurtosis = r.MeanOverSd = 42;
  ContinuousColumnStatistics(*column, 2, r.Min, r.Kurtosis, r.Skewness, r.MeanOverSd, r.Sd, r.Variance,
                             r.Mean, r.R1, r.R2, r.Max);
  // Both are the starting values of the search. They lie outside the range of float, so the first
  // known value would replace them.
  EXPECT_EQ(r.Min, 1e39);
  EXPECT_EQ(r.Max, -1e39);
  for (double v : {r.Mean, r.Variance, r.Sd, r.Skewness, r.Kurtosis, r.MeanOverSd}) EXPECT_EQ(v, 42);
}

TEST(ColumnStatistics, ModeIsTheFirstCategoryWithTheLargestCount) {
  // categories added out of code order: list order is 10, 20, 30; counts 2, 5, 5
  const std::vector<std::pair<int32_t, std::string>> cats{{30, "c"}, {10, "a"}, {20, "b"}};
  // The seven missing values outnumber the five of either leading category and must not win; 15
  // and 20.5 match no code. Categories 20 and 30 tie, and the first in list order is taken.
  auto column = DiscreteColumn("d", cats, {10, 20, 30, 20, 30, 20, 30, M, 10, 30, 20, 30, 20,
                                           15, 20.5f, M, M, M, M, M, M});
  double mode = 0;
  DiscreteColumnStatistics(*column, column->Count(), mode);
  EXPECT_EQ(mode, 20);

  // only the first 3 examples: 10, 20 and 30 once each
  DiscreteColumnStatistics(*column, 3, mode);
  EXPECT_EQ(mode, 10);

  auto missing = DiscreteColumn("d", cats, {M, M, 15});
  DiscreteColumnStatistics(*missing, 3, mode);
  // No value matches a category, so the sentinel replaces the 10 left in mode by the call before.
  EXPECT_EQ(mode, M);
}

TEST(Descriptive, MedianOfOddAndEvenCountsSortsInPlace) {
  std::vector<float> even{4, 1, 3, 2};
  // An even count takes the mean of the two middle values, here 2 and 3.
  EXPECT_EQ(Median(even.data(), 4), 2.5);
  EXPECT_EQ(even, (std::vector<float>{1, 2, 3, 4}));
  std::vector<float> odd{5, 1, 3};
  EXPECT_EQ(Median(odd.data(), 3), 3);
  std::vector<float> one{-7};
  EXPECT_EQ(Median(one.data(), 1), -7);
  EXPECT_EQ(Median(nullptr, 0), M);
}

TEST(Descriptive, HeapSortSortsAscendingWhateverTheInput) {
  std::mt19937 gen(7);
  std::uniform_int_distribution<int> small(-5, 5);
  for (int k : {0, 1, 2, 3, 7, 64, 1001}) {
    std::vector<float> values(k);
    // At most 11 different values occur, so the longer arrays are full of equal elements.
    for (auto& v : values) v = static_cast<float>(small(gen)) * 0.5f;  // many ties
    std::vector<float> expected = values;
    std::sort(expected.begin(), expected.end());
    HeapSort(k, values.data());
    EXPECT_EQ(values, expected) << k;
    std::reverse(values.begin(), values.end());  // descending input
    HeapSort(k, values.data());
    EXPECT_EQ(values, expected) << k;
  }
}

TEST(Descriptive, DescribesKnownValuesWithTestsAndMedian) {
  // 1, 2, 3, 10: mean 4, deviations -3 -2 -1 6
  auto column = ContinuousColumn("x", {1, M, 2, 3, NaN, 10});
  TDescription d;
  d.fill(123);
  DescribeColumn(column->Count(), nullptr, *column, d, true);
  // The squares 9, 4, 1 and 36 sum to 50, divided by n - 1 = 3.
  const double var = 50.0 / 3, sd = std::sqrt(var);
  // The cubes sum to -27 - 8 - 1 + 216 = 180, the fourth powers to 81 + 16 + 1 + 1296 = 1394; both
  // are divided by n = 4, not 3.
  const double skew = 180 / (4 * sd * sd * sd), kurt = 1394 / (4 * var * var) - 3;
  EXPECT_EQ(d[DescCount], 4);
  EXPECT_EQ(d[DescMin], 1);
  EXPECT_EQ(d[DescMax], 10);
  EXPECT_DOUBLE_EQ(d[DescMean], 4);
  EXPECT_NEAR(d[DescSd], sd, 1e-12);
  EXPECT_NEAR(d[DescMeanOverSd], 4 / sd, 1e-12);
  EXPECT_NEAR(d[DescSkewness], skew, 1e-12);
  EXPECT_NEAR(d[DescKurtosis], kurt, 1e-12);
  EXPECT_NEAR(d[DescPSkewness], TwoSided(std::sqrt(4.0 / 6) * skew), 1e-6);
  // The kurtosis is negative here, about -1.75, and TwoSided needs a z of at least 0: below that
  // it would return more than 1.
  EXPECT_NEAR(d[DescPKurtosis], TwoSided(std::sqrt(4.0 / 24) * std::fabs(kurt)), 1e-6);
  EXPECT_EQ(d[DescMedian], 2.5);
  EXPECT_EQ(d[0], 123);

  // the column is not touched by the median's sort
  EXPECT_EQ(column->GetValue(1), 1);
  EXPECT_EQ(column->GetValue(6), 10);
}

TEST(Descriptive, DescribesTheExamplesOfAListAndLeavesTheMedianUnlessAsked) {
  auto column = ContinuousColumn("x", {100, 5, M, 1, 3, -100});
  TListeIndividus examples(0);
  // The examples are counted from 1 and added out of order. They select 1, 5, missing and 3, while
  // the outliers 100 and -100 stay outside the list.
  for (int e : {4, 2, 3, 5}) examples.Add(e);
  examples.EndAdd();
  TDescription d;
  d.fill(123);
  DescribeColumn(column->Count(), &examples, *column, d, false);
  EXPECT_EQ(d[DescCount], 3);
  EXPECT_EQ(d[DescMin], 1);
  EXPECT_EQ(d[DescMax], 5);
  EXPECT_DOUBLE_EQ(d[DescMean], 3);
  EXPECT_DOUBLE_EQ(d[DescSd], 2);
  EXPECT_EQ(d[DescMedian], 123);
  DescribeColumn(column->Count(), &examples, *column, d, true);
  EXPECT_EQ(d[DescMedian], 3);
}

TEST(Descriptive, NoKnownOrConstantValuesGiveTheSentinel) {
  TDescription d;
  d.fill(123);
  auto missing = ContinuousColumn("x", {M, M, M});
  DescribeColumn(3, nullptr, *missing, d, true);
  EXPECT_EQ(d[DescCount], 0);
  // The loop relies on the description indexes being consecutive, from the minimum to the median.
  for (int i = DescMin; i <= DescMedian; ++i) EXPECT_EQ(d[i], M) << i;

  auto constant = ContinuousColumn("x", {2, M, 2});
  DescribeColumn(3, nullptr, *constant, d, true);
  EXPECT_EQ(d[DescCount], 2);
  EXPECT_EQ(d[DescMean], 2);
  EXPECT_EQ(d[DescMedian], 2);
  // A constant column has a mean and a median, but its zero spread would be a divisor in the
  // statistics checked here.
  for (int i = DescSd; i <= DescPKurtosis; ++i) EXPECT_EQ(d[i], M) << i;
}

TEST(Descriptive, MedianOfTheDescriptionAgreesWithTheSortedMedian) {
  std::mt19937 gen(11);
  std::uniform_int_distribution<int> value(-4, 4), size(1, 40);
  for (int run = 0; run < 200; ++run) {
    std::vector<float> values(size(gen)), known;
    for (auto& v : values) {
      const int x = value(gen);
      // When every value drawn is missing, known stays empty and both sides must give the
      // sentinel.
      v = x == 4 ? M : x * 0.25f;  // ties, and some missing values
      if (v != M) known.push_back(v);
    }
    auto column = ContinuousColumn("x", values);
    TDescription d;
    DescribeColumn(column->Count(), nullptr, *column, d, true);
    EXPECT_EQ(d[DescMedian], Median(known.data(), static_cast<int32_t>(known.size())));
  }
}

TEST(Descriptive, PagedColumnIsDescribedLikeAnInMemoryOne) {
  std::mt19937 gen(3);
  std::normal_distribution<float> normal(5, 2);
  const int32_t n = 20000;
  std::vector<float> values(n);
  for (int32_t i = 0; i < n; ++i) values[i] = i % 13 == 0 ? M : normal(gen);
  auto memory = ContinuousColumn("x", values);
  TBufferedDataVar paged("x", nullptr, n, 0);
  for (int32_t i = 1; i <= n; ++i) paged.SetValue(i, values[i - 1]);
  // Both arrays start at zero because the comparison below covers all slots, also those the
  // description does not write.
  TDescription a{}, b{};
  DescribeColumn(n, nullptr, *memory, a, true);
  DescribeColumn(n, nullptr, paged, b, true);
  EXPECT_EQ(a, b);
  // Indexes 0, 13, 26 and so on are missing, n / 13 rounded up: 1539 of 20000, which leaves 18461.
  EXPECT_EQ(a[DescCount], n - (n + 12) / 13);
}
