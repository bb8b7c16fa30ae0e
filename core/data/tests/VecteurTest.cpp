#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <stdexcept>

#include "UVecteur.h"

using namespace varnel;

namespace {

// A vector from its elements 0..K (total first).
TVecteur Vec(std::initializer_list<float> elements) {
  TVecteur v(int32_t(elements.size()) - 1);
  int32_t i = 0;
  for (float x : elements) v.SetValue(i++, x);
  return v;
}

}  // namespace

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
      try { v.CopyFrom(small); } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "Dimension de tableaux incompatibles");
        throw;
      },
      std::out_of_range);
  EXPECT_EQ(v.Data, w.Data);  // unchanged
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
  } catch (const std::out_of_range& e) {
    EXPECT_STREQ(e.what(), "Range error for Chi-2 distribution test");
  }
}

TEST(Vecteur, GTestAndDivergence) {
  // observed (10, 20) against expected (15, 15): G = 2 sum O ln(O / E) = 3.398
  EXPECT_NEAR(Vec({30, 10, 20}).GTest(Vec({60, 30, 30})), 0.06527628230888138, 1e-7);
  EXPECT_NEAR(Vec({30, 15, 15}).GTest(Vec({60, 30, 30})), 1.0, 1e-12);
  EXPECT_THROW(Vec({30, 15, 15}).GTest(TVecteur(3)), std::out_of_range);

  // (10/40) x KL((0.5, 0.5) || (0.25, 0.75)) in bits, negated
  const double kl = 0.5 * std::log2(2.0) + 0.5 * std::log2(0.5 / 0.75);
  EXPECT_NEAR(Vec({10, 5, 5}).Divergence(Vec({40, 10, 30})), -(10.0 / 40) * kl, 1e-7);
  EXPECT_NEAR(Vec({10, 5, 5}).Divergence(Vec({4, 2, 2})), 0.0, 1e-12);
  EXPECT_EQ(Vec({10, 5, 5}).Divergence(TVecteur(2)), 0.0);
  EXPECT_EQ(TVecteur(2).Divergence(Vec({10, 5, 5})), 0.0);
  EXPECT_THROW(Vec({10, 5, 5}).Divergence(TVecteur(3)), std::out_of_range);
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
