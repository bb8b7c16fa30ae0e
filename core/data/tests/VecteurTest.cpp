#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>
#include "core/data/counting/UListeIndividus.h"
#include "core/data/counting/UVecteur.h"
#include "core/data/model/UExceptions.h"
#include "core/data/model/UListeVariable.h"
#include "core/data/model/UMissingValue.h"

using namespace varnel;

namespace {

// A vector from its elements 0..K (total first).
TVecteur Vec(std::initializer_list<float> elements) {
  TVecteur v(int32_t(elements.size()) - 1);
  int32_t i = 0;
  for (float x : elements) v.SetValue(i++, x);
  return v;
}

// A discrete column with the given category codes and values (example i has
// values[i - 1]).
std::unique_ptr<TDataVar> Column(std::initializer_list<int32_t> codes,
                                 std::initializer_list<float> values) {
  auto column = std::make_unique<TDataVar>("c", nullptr, int32_t(values.size()), 1);
  for (int32_t code : codes) column->Categories->AddCategory(code, "m" + std::to_string(code));
  int32_t i = 1;
  for (float v : values) column->SetValue(i++, v);
  return column;
}

TListeIndividus List(std::initializer_list<int32_t> examples) {
  TListeIndividus list(int32_t(examples.size()));
  int32_t i = 1;
  for (int32_t e : examples) list.Put(i++, e);
  return list;
}

// A column whose values are reached only through GetValue, as on disk pages.
class PagedLikeColumn : public TDataVar {
 public:
  explicit PagedLikeColumn(const TDataVar& source)
      : TDataVar("p", nullptr, source.Count(), 1, PagedTag{}),
        Stored(source.Values(), source.Values() + source.Count() + 1) {
    for (int32_t p = 0; p < source.Categories->Count(); ++p) {
      const TModalite* m = source.Categories->GetModalite(p);
      Categories->AddCategory(m->Code, m->Label);
    }
  }

 protected:
  float PagedGetValue(int32_t i) const override { return Stored[size_t(i)]; }
  void PagedSetValue(int32_t i, float value) override { Stored[size_t(i)] = value; }

 private:
  std::vector<float> Stored;
};

}  // namespace

TEST(VecteurCounting, CountsByCategoryPositionSkippingMissingValues) {
  // codes 1..3; example 4 is missing, example 6 has 2.7 (code 2)
  auto column = Column({1, 2, 3}, {1, 3, 3, MissingValue, 2, 2.7f, 3});
  TVecteur v(3);
  v.SetValue(1, 99);  // cleared first
  v.CountAll(7, *column);
  EXPECT_EQ(v.Data, (std::vector<float>{6, 1, 2, 3}));

  v.CountExamples(List({2, 4, 6, 6}), *column);
  EXPECT_EQ(v.Data, (std::vector<float>{3, 0, 2, 1}));

  v.CountExamples(TListeIndividus(0), *column);
  EXPECT_EQ(v.Data, (std::vector<float>{0, 0, 0, 0}));
  v.CountAll(0, *column);
  EXPECT_EQ(v.Data, (std::vector<float>{0, 0, 0, 0}));
  v.CountAll(3, *column);
  EXPECT_EQ(v.Data, (std::vector<float>{3, 1, 0, 2}));

  // the same through GetValue, for columns without a direct array
  PagedLikeColumn paged(*column);
  ASSERT_EQ(paged.Values(), nullptr);
  v.CountAll(7, paged);
  EXPECT_EQ(v.Data, (std::vector<float>{6, 1, 2, 3}));
  v.CountExamples(List({2, 4, 6, 6}), paged);
  EXPECT_EQ(v.Data, (std::vector<float>{3, 0, 2, 1}));
}

TEST(VecteurCounting, PositionsFollowCodeOrderWhateverTheCodes) {
  // categories added out of order and with gaps: positions are by code order
  struct {
    std::initializer_list<int32_t> codes;
    std::initializer_list<float> values;
    std::vector<float> expected;
  } cases[] = {
      {{30, 10, 20}, {10, 30, 30, 20, 10, 10}, {6, 3, 1, 2}},
      {{-5, 0, 7}, {7, -5, 0, 0, 0.5f, -5.5f}, {6, 2, 3, 1}},  // -5.5 stands for -5
      {{5, 6, 7}, {5, 5, 6, 7, 7, 7}, {6, 2, 1, 3}},           // consecutive from 5
      {{1, 200000, -200000}, {200000, -200000, 1, 1}, {4, 1, 2, 1}},  // a wide range of codes
  };
  for (const auto& c : cases) {
    auto column = Column(c.codes, c.values);
    TVecteur v(3);
    v.CountAll(int32_t(c.values.size()), *column);
    EXPECT_EQ(v.Data, c.expected);
  }
}

TEST(VecteurCounting, ValuesOfNoCategoryAreNotCounted) {
  // 4 and 0 are no code of the column, nor is NaN, nor 1e30
  auto column = Column({1, 2, 3}, {1, 4, 0, std::nanf(""), 1e30f, -1e30f, 2, -99999.5f});
  TVecteur v(3);
  v.CountAll(8, *column);
  EXPECT_EQ(v.Data, (std::vector<float>{2, 1, 1, 0}));
  auto gaps = Column({10, 20, 40}, {30, 10, 41, 39.9f});
  v.CountAll(4, *gaps);
  EXPECT_EQ(v.Data, (std::vector<float>{1, 1, 0, 0}));
}

TEST(VecteurCounting, SizeAndExampleErrorsLeaveTheVectorUnchanged) {
  auto column = Column({1, 2, 3}, {1, 2, 3, 3});
  TVecteur v(2);
  v.SetValue(0, 7);
  try {
    v.CountAll(4, *column);
    FAIL() << "no range error";
  } catch (const ERangeError& e) {
    EXPECT_STREQ(e.what(), "Wrong range of dynamic table");
  }
  EXPECT_THROW(v.CountExamples(List({1}), *column), ERangeError);
  EXPECT_EQ(v.Data, (std::vector<float>{7, 0, 0}));

  TVecteur w = Vec({9, 1, 2, 6});
  EXPECT_THROW(w.CountAll(5, *column), ERangeError);  // more examples than the column has
  EXPECT_THROW(w.CountExamples(List({1, 2, 5}), *column), ERangeError);
  EXPECT_THROW(w.CountExamples(List({0}), *column), ERangeError);
  EXPECT_THROW(w.CountExamples(List({-3}), *column), ERangeError);
  EXPECT_EQ(w.Data, (std::vector<float>{9, 1, 2, 6}));
}

TEST(VecteurCounting, CountsBeyondTheExactRangeOfFloats) {
  // 2^24 + 3 examples of one category: a float incremented one by one would stop
  // at 2^24
  const int32_t n = (1 << 24) + 3;
  auto column = std::make_unique<TDataVar>("c", nullptr, n, 1);
  column->Categories->AddCategory(1, "a");
  column->Categories->AddCategory(2, "b");
  std::fill(column->Values() + 1, column->Values() + n + 1, 2.0f);
  TVecteur v(2);
  v.CountAll(n, *column);
  EXPECT_EQ(v.Data[2], float(n));
  EXPECT_EQ(v.Data[0], float(n));
  EXPECT_GT(v.Data[0], float(1 << 24));
}

TEST(Vecteur, CreateClearResizeAndCopy) {
  TVecteur v(3);
  ASSERT_EQ(v.K, 3);
  ASSERT_EQ(v.Data.size(), 4u);
  for (float x : v.Data) EXPECT_EQ(x, 0.0f);

  v.SetValue(0, 5);
  v.SetValue(3, 5);
  v.SetSize(5);
  EXPECT_EQ(v.K, 5);
  EXPECT_EQ(v.Data.size(), 6u);
  EXPECT_EQ(v.GetValue(3), 5.0f);
  v.Clear();
  for (float x : v.Data) EXPECT_EQ(x, 0.0f);

  TVecteur w = Vec({3, 1, 2, 0, 0, 0});
  v.CopyFrom(w);
  EXPECT_EQ(v.Data, w.Data);

  TVecteur small = Vec({1, 1});
  EXPECT_THROW(
      try { v.CopyFrom(small); } catch (const ERangeError& e) {
        EXPECT_STREQ(e.what(), "Dimension de tableaux incompatibles");
        throw;
      },
      ERangeError);
  EXPECT_EQ(v.Data, w.Data);  // unchanged

  // value copies, and a place in the system's object lists
  TVecteur copy = w;
  copy.SetValue(1, 42);
  EXPECT_EQ(w.GetValue(1), 1.0f);
  EXPECT_EQ(copy.ClassName(), "TVecteur");
}

TEST(Vecteur, EntropyAndProportion) {
  EXPECT_FLOAT_EQ(TVecteur(4).Entropy(), 2.0f);  // empty: log2 K
  EXPECT_FLOAT_EQ(Vec({10, 5, 5}).Entropy(), 1.0f);
  EXPECT_FLOAT_EQ(Vec({10, 10, 0}).Entropy(), 0.0f);
  EXPECT_NEAR(Vec({8, 4, 2, 2}).GetEntropy(), 1.5, 1e-7);
  EXPECT_EQ(TVecteur(0).Entropy(), 0.0f);  // no category at all

  EXPECT_FLOAT_EQ(Vec({8, 4, 2, 2}).Proportion(2), 0.25f);
  EXPECT_EQ(TVecteur(2).Proportion(1), 0.0f);
}

TEST(Vecteur, Chi2TestOfHomogeneity) {
  // the 2 x 2 table (10, 20 / 20, 10): X = 20/3 with one degree of freedom
  EXPECT_NEAR(Vec({30, 10, 20}).Chi2Test(Vec({30, 20, 10})), 0.009823274507519186, 1e-7);
  // identical proportions
  EXPECT_NEAR(Vec({30, 10, 20}).Chi2Test(Vec({3, 1, 2})), 1.0, 1e-12);
  // no test possible: both empty, one empty (not "highly significant"), one category
  EXPECT_EQ(TVecteur(3).Chi2Test(TVecteur(3)), 2.0);
  EXPECT_EQ(TVecteur(3).Chi2Test(Vec({5, 1, 2, 2})), 2.0);
  EXPECT_EQ(Vec({5, 1, 2, 2}).Chi2Test(TVecteur(3)), 2.0);
  EXPECT_EQ(Vec({5, 5}).Chi2Test(Vec({3, 3})), 2.0);

  try {
    Vec({5, 1, 4}).Chi2Test(TVecteur(3));
    FAIL() << "no range error";
  } catch (const ERangeError& e) {
    EXPECT_STREQ(e.what(), "Range error for Chi-2 distribution test");
  }
}

TEST(Vecteur, GTestAndDivergence) {
  // observed (10, 20) against expected (15, 15): G = 2 sum O ln(O / E) = 3.398
  EXPECT_NEAR(Vec({30, 10, 20}).GTest(Vec({60, 30, 30})), 0.06527628230888138, 1e-7);
  EXPECT_NEAR(Vec({30, 15, 15}).GTest(Vec({60, 30, 30})), 1.0, 1e-12);
  EXPECT_THROW(Vec({30, 15, 15}).GTest(TVecteur(3)), ERangeError);

  // (10/40) x KL((0.5, 0.5) || (0.25, 0.75)) in bits, negated
  const double kl = 0.5 * std::log2(2.0) + 0.5 * std::log2(0.5 / 0.75);
  EXPECT_NEAR(Vec({10, 5, 5}).Divergence(Vec({40, 10, 30})), -(10.0 / 40) * kl, 1e-7);
  EXPECT_NEAR(Vec({10, 5, 5}).Divergence(Vec({4, 2, 2})), 0.0, 1e-12);
  EXPECT_EQ(Vec({10, 5, 5}).Divergence(TVecteur(2)), 0.0);
  EXPECT_EQ(TVecteur(2).Divergence(Vec({10, 5, 5})), 0.0);
  EXPECT_THROW(Vec({10, 5, 5}).Divergence(TVecteur(3)), ERangeError);
}

TEST(Vecteur, LocateOnCumulativeProbabilities) {
  const TVecteur cumulative = Vec({0, 0.2f, 0.5f, 1.0f});
  struct {
    double u;
    int32_t position;
  } cases[] = {{0.0, 1}, {0.1, 1}, {0.2, 1}, {0.2000001, 2}, {0.5, 2},
               {0.6, 3}, {0.999, 3}, {1.0, 3}, {1.5, 3}};
  for (const auto& c : cases) EXPECT_EQ(cumulative.Locate(c.u), c.position) << c.u;

  // a zero-probability category is never chosen
  const TVecteur withGap = Vec({0, 0.3f, 0.3f, 0.3f, 1.0f});
  EXPECT_EQ(withGap.Locate(0.31), 4);
  EXPECT_EQ(withGap.Locate(0.3), 1);
  EXPECT_EQ(TVecteur(0).Locate(0.5), 0);
}

TEST(Vecteur, RuleMeasures) {
  // a rule covering 10 examples, 8 of class 1, in a learning set of 100 with 40 of class 1
  const TVecteur r = Vec({10, 8, 2}), a = Vec({100, 40, 60});
  const double z = 0.84 + (0.25 - 0.20) * (0.25 - 0.84) / 0.2, c = z * z, ep = 2.5;
  struct {
    const char* name;
    TMeasure measure;
    double expected;
  } cases[] = {
      {"error rate", MeasureErrorRate, 0.2},
      {"Laplace", MeasureLaplace, 3.0 / 12},
      {"J-measure", MeasureJMeasure, -0.1 * (0.8 * 1 + 0.2 * std::log2(0.2 / 0.6))},
      {"lift", MeasureLift, -2.0},
      {"normalized difference", MeasureNormalizedDifference, -4 / std::sqrt(9 * 24 / 99.0)},
      {"error deviation", MeasureErrorDeviation, -4 / std::sqrt(6.0)},
      {"Poisson", MeasurePoisson, -(1 - 25 * std::exp(-6.0))},
      {"pessimistic error", MeasurePessimisticError,
       (10 * (ep + c / 2 + std::sqrt(c * (ep * (1 - ep / 10) + c / 4))) / (10 + c)) / 10},
  };
  for (const auto& m : cases) EXPECT_NEAR(r.EvalMeasure(m.measure, 1, a, 0.25), m.expected, 1e-6) << m.name;

  // a better rule (all of class 1) scores lower on every measure
  const TVecteur pure = Vec({10, 10, 0});
  for (const auto& m : cases)
    EXPECT_LT(pure.EvalMeasure(m.measure, 1, a, 0.25), r.EvalMeasure(m.measure, 1, a, 0.25)) << m.name;
}

TEST(Vecteur, RuleMeasuresOnEmptyVectors) {
  const TVecteur empty(2), a = Vec({100, 40, 60});
  EXPECT_EQ(MeasureErrorRate(1, empty, a, 0), 1.0);
  EXPECT_EQ(MeasureJMeasure(1, empty, a, 0), 1.7e308);
  EXPECT_EQ(MeasureJMeasure(1, Vec({10, 8, 2}), TVecteur(2), 0), 1.7e308);
  EXPECT_EQ(MeasurePessimisticError(1, empty, a, 0.25), 1.0);
  EXPECT_EQ(MeasurePoisson(1, empty, a, 0), 0.0);
  EXPECT_EQ(MeasurePoisson(1, Vec({10, 8, 2}), TVecteur(2), 0), 0.0);
  EXPECT_DOUBLE_EQ(MeasureLaplace(1, empty, a, 0), 0.5);
  EXPECT_EQ(MeasureLift(1, empty, a, 0), 0.0);
  EXPECT_EQ(MeasureLift(1, Vec({10, 8, 2}), Vec({100, 0, 100}), 0), 0.0);
  EXPECT_EQ(MeasureNormalizedDifference(1, empty, a, 0), 0.0);
  EXPECT_EQ(MeasureNormalizedDifference(1, Vec({1, 1, 0}), Vec({1, 1, 0}), 0), 0.0);
  EXPECT_EQ(MeasureErrorDeviation(1, empty, a, 0), 0.0);
  EXPECT_EQ(MeasureErrorDeviation(1, Vec({10, 8, 2}), TVecteur(2), 0), 0.0);
  for (double v : {MeasureLaplace(1, empty, a, 0), MeasureNormalizedDifference(1, empty, a, 0)})
    EXPECT_TRUE(std::isfinite(v));
}

TEST(Vecteur, PoissonTailAndFactorial) {
  EXPECT_EQ(Factorial(0), 1.0L);
  EXPECT_EQ(Factorial(1), 1.0L);
  EXPECT_EQ(Factorial(10), 3628800.0L);

  EXPECT_NEAR(PoissonTail(6, 2), 0.06196880441665898, 1e-12);
  EXPECT_NEAR(PoissonTail(17.5, 5), 0.0004683089605515052, 1e-12);
  EXPECT_NEAR(PoissonTail(0, 0), 1.0, 0);
  EXPECT_EQ(PoissonTail(3, -1), 0.0);
  // far beyond the mean the sum is 1, not NaN from an overflowing factorial
  EXPECT_NEAR(PoissonTail(3, 500), 1.0, 1e-12);
  EXPECT_NEAR(PoissonTail(3, 1e12), 1.0, 1e-12);
  // from lambda = 18 the normal approximation without continuity correction
  EXPECT_NEAR(PoissonTail(30, 25), 0.18065521426308934, 1e-7);
  EXPECT_NEAR(PoissonTail(18, 18), 0.5, 1e-12);
}

TEST(Vecteur, PessimisticErrors) {
  EXPECT_NEAR(PessimisticErrors(0.25, 0, 6), 6 * (1 - std::pow(0.25, 1.0 / 6)), 1e-12);
  EXPECT_NEAR(PessimisticErrors(0.25, 5.6, 6), 0.67 * 0.4, 1e-12);
  EXPECT_EQ(PessimisticErrors(0.25, 3, 0), 0.0);
  EXPECT_EQ(PessimisticErrors(0.25, 3, -2), 0.0);
  // between 0 and 1 error: interpolation between the two
  const double b = PessimisticErrors(0.25, 0, 6), one = PessimisticErrors(0.25, 1, 6);
  EXPECT_NEAR(PessimisticErrors(0.25, 0.5, 6), b + 0.5 * (one - b), 1e-12);

  // close to the exact binomial upper bounds at 25% (0.206 for 0 of 6, 0.143 for
  // 0 of 9, 0.750 for 0 of 1, 0.160 for 1 of 16)
  struct {
    double e, n, bound;
    double tolerance;
  } bounds[] = {{0, 6, 0.2063, 1e-3}, {0, 9, 0.1428, 1e-3}, {0, 1, 0.75, 1e-9}, {1, 16, 0.1596, 5e-3}};
  for (const auto& x : bounds)
    EXPECT_NEAR((x.e + PessimisticErrors(0.25, x.e, x.n)) / x.n, x.bound, x.tolerance) << x.e << "/" << x.n;

  // the deviate follows the table: a lower confidence level adds more errors
  double previous = 1e300;
  for (double cf : {0.0005, 0.001, 0.003, 0.01, 0.03, 0.1, 0.25, 0.5, 0.9, 1.0}) {
    const double extra = PessimisticErrors(cf, 3, 50);
    EXPECT_LT(extra, previous) << cf;
    previous = extra;
  }
  EXPECT_NEAR(PessimisticErrors(1.0, 3, 50), 50 * 3.5 / 50 - 3, 1e-12);  // z = 0

  // a level outside (0, 1] is taken at the nearest bound instead of reading outside the table
  EXPECT_EQ(PessimisticErrors(25, 3, 50), PessimisticErrors(1, 3, 50));
  EXPECT_EQ(PessimisticErrors(0, 3, 50), PessimisticErrors(-1, 3, 50));
  EXPECT_TRUE(std::isfinite(PessimisticErrors(std::nan(""), 3, 50)));
}
