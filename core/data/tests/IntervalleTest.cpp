#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <memory>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "core/data/counting/UIntervalle.h"
#include "core/data/counting/UListeIndividus.h"
#include "core/data/model/UListeVariable.h"
#include "core/data/testing/ColumnFixtures.h"
#include "core/data/testing/ErrorText.h"

using namespace varnel;
using varnel::test::ContinuousColumn;
using varnel::test::DiscreteColumn;
using varnel::test_support::ErrorText;

namespace {

constexpr float M = -99999.0f;

TListeIndividus All(int32_t n) {
  TListeIndividus list(n);
  list.FillAll();
  return list;
}

// Classes a (code 1) and b (code 2).
std::unique_ptr<TDataVar> Classes(const std::vector<float>& codes) {
  return DiscreteColumn("class", {{1, "a"}, {2, "b"}}, codes);
}

struct Criterion {
  const char* Name;
  TCutCriterion Cut;
};
const Criterion kCriteria[] = {{"mdlpc", CutMdlpc}, {"best gain", CutBestGain}, {"gain log", CutGainLog}};

}  // namespace

// ---- the interval ------------------------------------------------------------------

TEST(Intervalle, CreateCountsTheClassesAndPurity) {
  auto cls = Classes({1, 2, M, 2, 2});
  const TListeIndividus all = All(5);
  TIntervalle interval(&all, cls.get(), 10.0f, 2.0f);
  EXPECT_EQ(interval.Low, 2.0f);
  EXPECT_EQ(interval.High, 10.0f);
  EXPECT_EQ(interval.Examples.Size(), 5);
  ASSERT_TRUE(interval.ClassCounts);
  EXPECT_EQ(interval.ClassCounts->Data, (std::vector<float>{4, 1, 3}));  // the missing class left out
  EXPECT_FALSE(IsPureInterval(interval));

  TIntervalle noExamples(nullptr, cls.get(), 1, 0);
  EXPECT_EQ(noExamples.Examples.Size(), 0);
  EXPECT_EQ(noExamples.ClassCounts->Data, (std::vector<float>{0, 0, 0}));
  EXPECT_TRUE(IsPureInterval(noExamples));
  EXPECT_FALSE(TIntervalle(&all, nullptr, 1, 0).ClassCounts);

  TListeIndividus someB(3);
  for (int32_t i = 1; i <= 3; ++i) someB.Put(i, i + 2);  // examples 3, 4, 5
  EXPECT_TRUE(IsPureInterval(TIntervalle(&someB, cls.get(), 1, 0)));
}

TEST(Intervalle, SplitExamplesAtMovesTheValuesOfCutToHighUp) {
  // [cut, High) holds a value equal to the cut: a cut on the upper of two
  // neighbouring floats must take it up.
  auto x = ContinuousColumn("x", {1, 5, 2, 7, 3, 2.5f});
  const TListeIndividus all = All(6);
  TIntervalle interval(&all, nullptr, 8, 1);
  TListeIndividus upper;
  SplitExamplesAt(interval, upper, *x, 3);
  EXPECT_EQ(std::vector<int32_t>(interval.Examples.begin(), interval.Examples.end()),
            (std::vector<int32_t>{1, 3, 6}));
  EXPECT_EQ(std::vector<int32_t>(upper.begin(), upper.end()), (std::vector<int32_t>{2, 4, 5}));
}

// Pairs of successive stored values: neighbouring floats, large integers
// whose midpoint has no float, and ordinary pairs cut at their midpoint.
struct ValuePair {
  float Lower, Upper;
};
const ValuePair kValuePairs[] = {
    {20000000, 20000002},                          // the midpoint rounds down onto the lower value
    {20000002, 20000004},                          // ... and up onto the upper one
    {16777216, 16777218},                          // 2^24, where floats step by 2
    {-20000004, -20000002},                        // the same below zero
    {1, std::nextafter(1.0f, 2.0f)},               // neighbours at 1
    {3.0e9f, std::nextafter(3.0e9f, 4.0e9f)},      // a large integer and its neighbour
    {1.0e30f, std::nextafter(1.0e30f, 2.0e30f)},   // far out
    {std::nextafter(-1.0f, 0.0f), -0.0f},          // ... and near zero
    {0, std::numeric_limits<float>::denorm_min()},  // the two smallest
    {16777215, 16777216},                          // 2^24 - 1: the midpoint rounds up
    {1, 4},                                        // ordinary pairs: the midpoint itself
    {-0.5f, 0.75f},
    {20000000, 20000008},
};

TEST(Intervalle, TheCutBetweenTwoValuesLiesAboveTheLowerAndAtMostTheUpper) {
  for (const ValuePair& p : kValuePairs) {
    const float cut = CutPointBetween(p.Lower, p.Upper);
    EXPECT_GT(cut, p.Lower) << p.Lower << " " << p.Upper;
    EXPECT_LE(cut, p.Upper) << p.Lower << " " << p.Upper;
    const double midpoint = (double(p.Lower) + p.Upper) / 2;
    if (float(midpoint) > p.Lower) {
      EXPECT_EQ(cut, float(midpoint)) << p.Lower << " " << p.Upper;
    }
  }
  EXPECT_EQ(CutPointBetween(1, 4), 2.5f);
  EXPECT_EQ(CutPointBetween(20000000, 20000002), 20000002.0f);
  EXPECT_EQ(CutPointBetween(20000000, 20000008), 20000004.0f);
}

TEST(Intervalle, EveryCriterionAndTheSearchSeparateTwoNeighbouringValues) {
  // Six examples of class a at the lower value, six of class b at the upper.
  for (const ValuePair& p : kValuePairs) {
    SCOPED_TRACE(std::to_string(p.Lower) + " " + std::to_string(p.Upper));
    std::vector<float> values(6, p.Lower), classes(6, 1);
    values.insert(values.end(), 6, p.Upper);
    classes.insert(classes.end(), 6, 2);
    auto x = ContinuousColumn("x", values);
    auto cls = Classes(classes);
    const TListeIndividus all = All(12);
    for (const Criterion& c : kCriteria) {
      TIntervalle interval(&all, cls.get(), p.Upper, p.Lower);
      float cut = -1;
      std::unique_ptr<TIntervalle> upper;
      ASSERT_TRUE(c.Cut(*x, *cls, interval, cut, upper)) << c.Name;
      EXPECT_GT(cut, p.Lower) << c.Name;
      EXPECT_LE(cut, p.Upper) << c.Name;
      // The examples follow the counts: the six a below, the six b above.
      EXPECT_EQ(std::vector<int32_t>(interval.Examples.begin(), interval.Examples.end()),
                (std::vector<int32_t>{1, 2, 3, 4, 5, 6}))
          << c.Name;
      EXPECT_EQ(interval.ClassCounts->Data, (std::vector<float>{6, 6, 0})) << c.Name;
      EXPECT_EQ(upper->Examples.Size(), 6) << c.Name;
      EXPECT_EQ(upper->ClassCounts->Data, (std::vector<float>{6, 0, 6})) << c.Name;
    }
    // Mapped by their lower bounds, the values fall in their own intervals.
    std::vector<float> bounds;
    std::string text;
    ASSERT_EQ(SupervisedCutPoints(all, *x, *cls, CutMdlpc, bounds, text), 2);
    EXPECT_EQ(bounds[0], p.Lower);
    EXPECT_LT(p.Lower, bounds[1]);
    EXPECT_GE(p.Upper, bounds[1]);
  }
}

// ---- the criteria ----------------------------------------------------------------------

TEST(Intervalle, APureIntervalIsNeverSplit) {
  std::vector<float> values, classes;
  for (int i = 1; i <= 200; ++i) {
    values.push_back(float(i));
    classes.push_back(2);
  }
  auto x = ContinuousColumn("x", values);
  auto cls = Classes(classes);
  const TListeIndividus all = All(200);
  for (const Criterion& c : kCriteria) {
    TIntervalle interval(&all, cls.get(), 201, 1);
    float cut = -1;
    std::unique_ptr<TIntervalle> upper;
    EXPECT_FALSE(c.Cut(*x, *cls, interval, cut, upper)) << c.Name;
    EXPECT_FALSE(upper) << c.Name;
    EXPECT_EQ(interval.Examples.Size(), 200) << c.Name;
  }
}

TEST(Intervalle, BestGainSplitsAtTheFirstOfEqualGainsWhereTheLogThresholdRefuses) {
  // a b a b: the cuts at 1.5 and 3.5 have the same gain 1 - 0.75 h(1/3) =
  // 0.311, below log2(3) / 4 = 0.396 and below the description-length bound.
  auto x = ContinuousColumn("x", {1, 2, 3, 4});
  auto cls = Classes({1, 2, 1, 2});
  const TListeIndividus all = All(4);
  for (const Criterion& c : kCriteria) {
    TIntervalle interval(&all, cls.get(), 5, 1);
    float cut = -1;
    std::unique_ptr<TIntervalle> upper;
    const bool split = c.Cut(*x, *cls, interval, cut, upper);
    EXPECT_EQ(split, c.Cut == CutBestGain) << c.Name;
    if (!split) continue;
    EXPECT_EQ(cut, 1.5f);
    EXPECT_EQ(interval.High, 1.5f);
    EXPECT_EQ(interval.Low, 1.0f);
    EXPECT_EQ(interval.ClassCounts->Data, (std::vector<float>{1, 1, 0}));
    ASSERT_TRUE(upper);
    EXPECT_EQ(upper->Low, 1.5f);
    EXPECT_EQ(upper->High, 5.0f);
    EXPECT_EQ(upper->ClassCounts->Data, (std::vector<float>{3, 1, 2}));
    EXPECT_EQ(std::vector<int32_t>(upper->Examples.begin(), upper->Examples.end()),
              (std::vector<int32_t>{2, 3, 4}));
  }
}

TEST(Intervalle, UnknownValuesAndClassesTakeNoPartInTheSweep) {
  // Sorted as a node would hand them over, a missing value first: read as a
  // number it would offer a cut near -50000. Example 4 has no class.
  auto x = ContinuousColumn("x", {M, 1, 2, 2.5f, 3, 4});
  auto cls = Classes({2, 1, 1, M, 2, 2});
  const TListeIndividus all = All(6);
  TIntervalle interval(&all, cls.get(), 5, 1);
  float cut = -1;
  std::unique_ptr<TIntervalle> upper;
  ASSERT_TRUE(CutBestGain(*x, *cls, interval, cut, upper));
  EXPECT_EQ(cut, 2.5f);  // between 2 (a) and 3 (b), the unclassed 2.5 skipped
  EXPECT_EQ(interval.ClassCounts->Data, (std::vector<float>{2, 2, 0}));
  EXPECT_EQ(upper->ClassCounts->Data, (std::vector<float>{2, 0, 2}));
}

TEST(Intervalle, SweepCutFindsTheCriterionsCutWithAndWithoutTheTable) {
  // Over sorted known examples, SweepCut cuts where the criterion cuts the
  // interval, with the same counts on both sides, whether it reads x log2 x
  // from the table or takes logarithms; so does SweepCutClassed over the
  // entries of a sorted column that carry their classes. The mirrored class sequences give
  // equal gains at two cuts (the first one wins); few distinct values give
  // long runs of ties; the last sets have three classes.
  std::vector<double> xlog2x(4001);
  for (size_t x = 1; x < xlog2x.size(); ++x) xlog2x[x] = double(x) * std::log2(double(x));
  uint32_t seed = 12345;
  auto next = [&seed](uint32_t bound) {
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 8) % bound;
  };
  struct Set {
    std::vector<float> Values;
    std::vector<int32_t> Classes;
    int32_t K;
  };
  std::vector<Set> sets;
  sets.push_back({{1, 2, 3, 4, 5, 6}, {1, 1, 2, 2, 1, 1}, 2});
  sets.push_back({{1, 2, 3, 4, 5, 6, 7, 8}, {1, 2, 2, 1, 1, 2, 2, 1}, 2});
  for (const int32_t n : {40, 300, 4000}) {
    for (const uint32_t distinct : {5u, 60u, 100000u}) {
      for (const int32_t k : {2, 3}) {
        Set set{{}, {}, k};
        for (int32_t i = 0; i < n; ++i) {
          const uint32_t v = next(distinct);
          set.Values.push_back(float(v) / 7.0f);
          // The class leans on the value, with noise.
          set.Classes.push_back(next(4) == 0 ? int32_t(next(uint32_t(k))) + 1 : int32_t(v * uint32_t(k) / distinct) + 1);
        }
        sets.push_back(std::move(set));
      }
    }
  }
  int32_t cuts = 0;
  for (size_t t = 0; t < sets.size(); ++t) {
    const Set& set = sets[t];
    const auto n = int32_t(set.Values.size());
    std::vector<std::pair<int32_t, std::string>> labels;
    std::vector<float> codes;
    for (int32_t c = 1; c <= set.K; ++c) labels.push_back({c, std::string(1, char('a' + c - 1))});
    for (const int32_t c : set.Classes) codes.push_back(float(c));
    auto x = ContinuousColumn("x", set.Values);
    auto cls = DiscreteColumn("class", labels, codes);
    TListeIndividus sorted = All(n);
    sorted.SortOnVariable(*x);
    std::vector<TSweepExample> known;
    std::vector<detail::KeyedExample> classed;
    for (const int32_t e : sorted) {
      known.push_back({x->GetValue(e), set.Classes[size_t(e - 1)]});
      classed.push_back({x->GetValue(e), int32_t(uint32_t(e) | uint32_t(set.Classes[size_t(e - 1)]) << 24)});
    }
    for (const Criterion& c : kCriteria) {
      TIntervalle interval(&sorted, cls.get(), 1e6f, known.front().Value);
      float cut = -1;
      std::unique_ptr<TIntervalle> upper;
      const bool split = c.Cut(*x, *cls, interval, cut, upper);
      cuts += split;
      for (const bool table : {false, true}) {
        const std::span<const double> logs = table ? std::span<const double>(xlog2x) : std::span<const double>();
        for (const bool entries : {false, true}) {
          TVecteur lower(set.K), higher(set.K);
          float sweepCut = -1;
          const bool sweepSplit = entries ? SweepCutClassed(c.Cut, classed, set.K, logs, sweepCut, lower, higher)
                                          : SweepCut(c.Cut, known, set.K, logs, sweepCut, lower, higher);
          ASSERT_EQ(sweepSplit, split) << c.Name << " set " << t << " table " << table << " entries " << entries;
          if (!split) continue;
          EXPECT_EQ(sweepCut, cut) << c.Name << " set " << t << " table " << table << " entries " << entries;
          EXPECT_EQ(lower.Data, interval.ClassCounts->Data) << c.Name << " set " << t << " entries " << entries;
          EXPECT_EQ(higher.Data, upper->ClassCounts->Data) << c.Name << " set " << t << " entries " << entries;
        }
      }
    }
  }
  EXPECT_GT(cuts, 30);
  EXPECT_TRUE(IsSweepCriterion(CutGainLog));
  EXPECT_FALSE(IsSweepCriterion(nullptr));
}

// ---- the searches --------------------------------------------------------------------------

TEST(Intervalle, SupervisedCutPointsWithBestGain) {
  auto x = ContinuousColumn("x", {3, 1, M, 4, 2});
  auto cls = Classes({2, 1, 2, 2, 1});
  std::vector<float> bounds;
  std::string text;
  EXPECT_EQ(SupervisedCutPoints(All(5), *x, *cls, CutBestGain, bounds, text), 2);
  EXPECT_EQ(bounds, (std::vector<float>{1, 2.5f}));
  EXPECT_EQ(text, "[1.0,2.5]");

  // Every value or class unknown: nothing to cut.
  auto none = ContinuousColumn("x", {M, M});
  EXPECT_EQ(SupervisedCutPoints(All(2), *none, *Classes({1, 2}), CutMdlpc, bounds, text), 0);
  EXPECT_TRUE(bounds.empty());
  EXPECT_EQ(text, "[]");
}

TEST(Intervalle, MdlpcCutPointsOfIrisAgreeWithTheReference) {
  // testdata/intervals/iris.arff, and mdlpc_iris.tsv written by make_mdlpc.R
  // beside it from the published criterion. The search keeps the best cut
  // among those that pass the test, where the published criterion tests the
  // best cut only; on iris both give the same cuts.
  const std::string dir = std::string(VARNEL_TEST_DATA) + "/intervals/";
  const test::TIrisData iris = test::ReadIris(dir + "iris.arff");
  const auto& values = iris.Values;
  const auto& classes = iris.Classes;
  const auto& labels = test::IrisClasses;
  ASSERT_EQ(classes.size(), 150u);
  auto cls = DiscreteColumn("class", {{1, labels[0]}, {2, labels[1]}, {3, labels[2]}}, classes);

  std::ifstream reference(dir + "mdlpc_iris.tsv");
  ASSERT_TRUE(reference);
  int attributes = 0;
  for (std::string line; std::getline(reference, line); ++attributes) {
    std::istringstream s(line);
    std::string name, list;
    s >> name >> list;
    std::vector<float> expected;
    std::istringstream ls(list);
    for (std::string x; std::getline(ls, x, ',');) expected.push_back(std::stof(x));

    auto column = ContinuousColumn(name, values[size_t(attributes)]);
    std::vector<float> bounds;
    std::string text;
    const int32_t count = SupervisedCutPoints(All(150), *column, *cls, CutMdlpc, bounds, text);
    ASSERT_EQ(count, int32_t(expected.size())) << name << " " << text;
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_FLOAT_EQ(bounds[i], expected[i]) << name;
    if (name == "petallength") {
      EXPECT_EQ(text, "[1.0,2.5,4.8]");
    }
  }
  EXPECT_EQ(attributes, 4);
}

TEST(Intervalle, ManualCutPoints) {
  auto x = ContinuousColumn("x", {4, 0, M, 10, 3});
  std::vector<float> bounds;
  EXPECT_EQ(ManualCutPoints(All(5), *x, bounds, "2.5;7"), 3);
  EXPECT_EQ(bounds, (std::vector<float>{0, 2.5f, 7}));  // in the order typed, after the smallest
  EXPECT_EQ(ManualCutPoints(All(5), *x, bounds, " 8 ; -1.5"), 3);
  EXPECT_EQ(bounds, (std::vector<float>{0, 8, -1.5f}));
  EXPECT_EQ(ManualCutPoints(All(5), *x, bounds, ""), 1);

  for (const char* bad : {"2.5;x", "2.5;", "2,5", ";"}) {
    EXPECT_EQ(ErrorText([&] { ManualCutPoints(All(5), *x, bounds, bad); }),
              "Wrong cut point definition")
        << bad;
    EXPECT_TRUE(bounds.empty()) << bad;
  }
}

TEST(Intervalle, EqualWidthAndEqualFrequencyCutPointsLeaveMissingValuesOut) {
  auto x = ContinuousColumn("x", {8, M, 0, 3, 5});
  std::vector<float> bounds;
  EXPECT_EQ(EqualWidthCutPoints(All(5), *x, bounds, 4), 4);
  EXPECT_EQ(bounds, (std::vector<float>{0, 2, 4, 6}));
  EXPECT_EQ(EqualWidthCutPoints(All(5), *x, bounds, 2.7), 2);  // trunc(k) bounds of width 8 / 2.7
  EXPECT_FLOAT_EQ(bounds[1], 8 / 2.7f);
  EXPECT_EQ(EqualWidthCutPoints(All(5), *x, bounds, 0.5), 0);

  // Ten known values 10, 9, ..., 1 and a missing one: step 10 div 3 = 3, so
  // sorted positions 1, 4 and 7.
  auto y = ContinuousColumn("y", {10, 9, 8, M, 7, 6, 5, 4, 3, 2, 1});
  EXPECT_EQ(EqualFrequencyCutPoints(All(11), *y, bounds, 3), 3);
  EXPECT_EQ(bounds, (std::vector<float>{1, 4, 7}));
  EXPECT_EQ(EqualFrequencyCutPoints(All(11), *y, bounds, 0), 0);

  auto none = ContinuousColumn("none", {M, M});
  EXPECT_EQ(EqualWidthCutPoints(All(2), *none, bounds, 3), 0);
  EXPECT_EQ(EqualFrequencyCutPoints(All(2), *none, bounds, 3), 0);
  EXPECT_EQ(ManualCutPoints(All(2), *none, bounds, "1"), 1);
  EXPECT_EQ(bounds, (std::vector<float>{1}));
}
