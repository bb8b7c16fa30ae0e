/*
 * Checks the quantile and probability routines for the chi-square, Fisher, Student and normal
 * laws, first against a table of reference values and then on chosen inputs with known answers or
 * fault codes. The table test reads rows into a common record, and the kind of each row selects
 * the routine to call and the tolerance to apply. The other tests need no data file: they pin down
 * fault codes, sentinel return values, range limits and the accuracy of the quick approximations.
 * Floating-point flags belong to the thread, so the table test clears them before each row.
 */
#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "apps/regression/loirep.h"
#include "apps/regression/ppchi2_u.h"
#include "apps/regression/UToolFloatFaults.h"
#include "apps/regression/xap_u.h"
#include "apps/regression/xinbta_u.h"
#include "core/data/stats/betain_u.h"
#include "core/data/stats/dlgama_u.h"

namespace varnel {
namespace {

// The meaning of A, B and C depends on Kind. Quantile kinds (chi2q, fq, tq, nq) put a probability
// in A, while fp and tp put the value of the statistic there. Degrees of freedom follow in B and,
// for the Fisher kinds, C; nq uses A alone.
struct Reference {
  std::string Kind;
  double A, B, C, Expected;
};

// A file that cannot be opened gives an empty vector, not an error, so the caller has to check the
// size. An empty field between commas makes stod throw, so columns a kind does not use still need
// a number.
std::vector<Reference> LoadReferences() {
  std::ifstream in(std::string(VARNEL_TEST_DATA) + "/regression/quantiles.csv");
  std::vector<Reference> refs;
  std::string line;
  std::getline(in, line);  // header
  while (std::getline(in, line)) {
    std::istringstream s(line);
    Reference r;
    std::string field;
    std::getline(s, r.Kind, ',');
    double* targets[] = {&r.A, &r.B, &r.C, &r.Expected};
    for (double* t : targets) {
      std::getline(s, field, ',');
      *t = std::stod(field);
    }
    refs.push_back(r);
  }
  return refs;
}

// Relative agreement, or absolute near zero. The published algorithms stop
// at 1e-7 (incomplete gamma and beta ratios) and 0.5e-6 (chi-square
// iteration); the normal quantile has about 7 digits, and the Student law
// above 125 degrees of freedom is a normal approximation good to some 1e-6.
// The Student quantile keeps that accuracy relative to its own size, near
// the median too.
constexpr double QuantileTol = 5e-6;
constexpr double ProbabilityTol = 5e-6;
void ExpectClose(Extended got, double expected, double tol, const std::string& what,
                 bool relative = false) {
  // By default the tolerance is absolute below 1 and relative above: with 5e-6, an expected 0.001
  // allows 5e-6 and an expected 20 allows 1e-4. In relative mode 0.001 allows only 5e-9, and an
  // expected 0 would demand an exact match.
  const double scale = relative ? std::fabs(expected) : std::max(1.0, std::fabs(expected));
  EXPECT_NEAR(double(got), expected, tol * scale) << what;
}

std::string Describe(const Reference& r) {
  std::ostringstream s;
  s << r.Kind << "(" << r.A << ", " << r.B << ", " << r.C << ")";
  return s.str();
}

TEST(StatRoutinesTest, AgreesWithAnIndependentImplementation) {
  const std::vector<Reference> refs = LoadReferences();
  // Without this minimum, a missing or truncated file would let the loop pass with little or
  // nothing compared.
  ASSERT_GE(refs.size(), 81u);
  int fault = -1;
  for (const Reference& r : refs) {
    const std::string what = Describe(r);
    // Flags are sticky, so one raised by an earlier row would otherwise be blamed on this one.
    feclearexcept(FE_ALL_EXCEPT);
    if (r.Kind == "chi2q") {
      ExpectClose(ChiSquareQuantile(r.A, r.B, dlgama(r.B / 2), fault), r.Expected, QuantileTol, what);
      EXPECT_EQ(fault, 0) << what;
      // The same quantile through the dispatcher, which takes no log-gamma argument, must meet the
      // same expected value as the direct call.
      ExpectClose(QuantileByLaw(1, r.A, r.B, 0, fault), r.Expected, QuantileTol, what);
      EXPECT_EQ(fault, 0) << what;
    } else if (r.Kind == "fq") {
      ExpectClose(FisherQuantile(r.A, r.B, r.C), r.Expected, QuantileTol, what);
    } else if (r.Kind == "tq") {
      ExpectClose(StudentQuantile(r.A, r.B), r.Expected, QuantileTol, what, true);
    } else if (r.Kind == "nq") {
      ExpectClose(QuantileByLaw(4, r.A, 0, 0, fault), r.Expected, QuantileTol, what);
      EXPECT_EQ(fault, 0) << what;
    } else if (r.Kind == "fp") {
      ExpectClose(FisherProbability(r.A, r.B, r.C), r.Expected, ProbabilityTol, what);
    } else if (r.Kind == "tp") {
      ExpectClose(StudentProbability(r.A, r.B), r.Expected, ProbabilityTol, what);
    } else {
      // A new kind in the file fails here until a branch handles it, instead of being skipped.
      ADD_FAILURE() << "unknown kind " << r.Kind;
    }
    // Faults are reported by code: no floating-point flag is left for the caller.
    EXPECT_FALSE(fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW)) << what;
  }
}

TEST(StatRoutinesTest, QuantileByLawFaults) {
  struct Case {
    int Law;
    double P, Df1, Df2;
    int Fault;
  };
  const Case cases[] = {
      {0, 0.5, 1, 1, 3},         {5, 0.5, 1, 1, 3},          // unknown laws
      {3, 0.5, 10, 0, 1},                                    // Student at the median
      {3, 0.000001, 10, 0, 2},   {4, 0.000001, 0, 0, 2},      // Student and normal tails
      {4, 0.9999999, 0, 0, 2},   {1, 0.000001, 3, 0, 4},      // chi-square's own range
      {1, 0.5, 0, 0, 1},         {2, 0.5, 3, 0, 1},          // degrees of freedom
      {2, 0.5, 0, 3, 1},         {3, 0.975, 0, 0, 1},
      {1, 0.5, 3, 0, 0},         {2, 0.5, 3, 7, 0},  {4, 0.5, 0, 0, 0},
      {3, 0.99999, 10, 0, 0},    {3, 0.00001, 10, 0, 0},     // both ends of the range are in it
      {4, 0.99999, 0, 0, 0},     {4, 0.00001, 0, 0, 0},
  };
  for (const Case& c : cases) {
    // Starts at a value that is no fault code, so a call that leaves it unset fails even where 0
    // is expected.
    int fault = -1;
    QuantileByLaw(c.Law, c.P, c.Df1, c.Df2, fault);
    EXPECT_EQ(fault, c.Fault) << c.Law << " " << c.P << " " << c.Df1 << " " << c.Df2;
  }
  int fault = -1;
  EXPECT_NEAR(double(QuantileByLaw(3, 0.975, 10, 0, fault)), 2.228139, 1e-5);
  EXPECT_EQ(fault, 0);
  // Failure values are compared exactly. A Student quantile can be any negative number, hence the
  // huge -1e37, whereas -1 is enough for Fisher quantiles and for probabilities, which cannot be
  // negative.
  EXPECT_EQ(StudentQuantile(0.5L, 10), -1e37L);
  EXPECT_EQ(StudentQuantile(0.975L, 0), -1e37L);
  EXPECT_EQ(FisherQuantile(0.95L, 0, 4), -1.0L);
  EXPECT_EQ(FisherProbability(-1, 3, 4), -1.0L);
  EXPECT_EQ(StudentProbability(1, 2.5L), -1.0L);  // whole degrees of freedom only
}

TEST(StatRoutinesTest, ChiSquareQuantileAndInverseBetaFaults) {
  int fault = -1;
  // The direct routine numbers its faults differently from QuantileByLaw: this probability gives 1
  // here and 4 there, and zero degrees of freedom give 2 here and 1 there.
  EXPECT_EQ(ChiSquareQuantile(0.000001L, 3, dlgama(1.5L), fault), -1.0L);
  EXPECT_EQ(fault, 1);
  EXPECT_EQ(ChiSquareQuantile(0.9999991L, 3, dlgama(1.5L), fault), -1.0L);
  EXPECT_EQ(fault, 1);
  EXPECT_EQ(ChiSquareQuantile(0.5L, 0, 0, fault), -1.0L);
  EXPECT_EQ(fault, 2);

  // Log of the beta function for the parameters 2 and 3, ln(1! 2! / 4!) = ln(1/12), about -2.485.
  // It must match the parameters passed beside it.
  const Extended lnB = dlgama(2) + dlgama(3) - dlgama(5);
  // On a fault the routine hands alpha back unchanged, which can look like a valid result, so
  // callers must read the fault code.
  EXPECT_EQ(InverseIncompleteBeta(0, 3, lnB, 0.3L, fault), 0.3L);
  EXPECT_EQ(fault, 1);
  EXPECT_EQ(InverseIncompleteBeta(2, 3, lnB, 1.5L, fault), 1.5L);
  EXPECT_EQ(fault, 2);
  EXPECT_EQ(InverseIncompleteBeta(2, 3, lnB, 1e-10L, fault), 1e-10L);
  EXPECT_EQ(fault, 0);
  // Round trips through the incomplete beta ratio, on both tails.
  for (Extended alpha : {0.001L, 0.2L, 0.5L, 0.77L, 0.999L}) {
    const Extended x = InverseIncompleteBeta(2, 3, lnB, alpha, fault);
    ASSERT_EQ(fault, 0);
    int f = 0;
    EXPECT_NEAR(double(betain(x, 2, 3, lnB, f)), double(alpha), 1e-7) << double(alpha);
  }
}

TEST(StatRoutinesTest, QuickApproximations) {
  EXPECT_EQ(QuickPower(0, 3), 0.0L);
  EXPECT_NEAR(double(QuickPower(2, 10)), 1024.0, 1e-12);
  // 100 ln 10 is about 230, so the exponent is held at 87 and the result stays finite; the
  // negative side is symmetric.
  EXPECT_EQ(QuickPower(10, 100), std::exp(87.0L));  // exponent limited
  EXPECT_EQ(QuickPower(10, -100), std::exp(-87.0L));

  // At 4 and beyond the result is exactly 0 or 1. The points -3.5 and 3.9 below still need the
  // approximation, since a hard 0 or 1 there would miss the tolerance.
  EXPECT_EQ(QuickNormalDistribution(-4), 0.0L);
  EXPECT_EQ(QuickNormalDistribution(4), 1.0L);
  EXPECT_NEAR(double(QuickNormalDistribution(0)), 0.5, 1e-7);
  // Abramowitz and Stegun 26.2.17 is good to 7.5e-8.
  for (double x : {-3.5, -1.96, -0.7, 0.3, 1.0, 1.645, 2.58, 3.9})
    EXPECT_NEAR(double(QuickNormalDistribution(x)), 0.5 * std::erfc(-x / std::sqrt(2.0)), 7.5e-8)
        << x;

  // Wilson-Hilferty: close to the exact chi-square law.
  EXPECT_NEAR(double(QuickChiSquareDistribution(2, 5.991465)), 0.95, 2e-3);
  EXPECT_NEAR(double(QuickChiSquareDistribution(10, 18.307038)), 0.95, 1e-3);
  EXPECT_NEAR(double(QuickChiSquareDistribution(36, 50.998460)), 0.95, 1e-3);
}

TEST(StatRoutinesTest, StudentCritical5) {
  // Up to 5 degrees of freedom and from 125 on the values are fixed and compared exactly; 6 to 124
  // use an approximation, checked at both ends and at 30.
  const std::pair<int, double> table[] = {{1, 12.71}, {2, 4.3},   {3, 3.18},  {4, 2.77},
                                          {5, 2.57},  {125, 1.96}, {500, 1.96}, {70000, 1.96}};
  for (auto [df, value] : table) EXPECT_EQ(double(StudentCritical5(df)), value) << df;
  EXPECT_NEAR(double(StudentCritical5(6)), 2.445, 1e-3);
  EXPECT_NEAR(double(StudentCritical5(30)), 2.041, 1e-3);
  EXPECT_NEAR(double(StudentCritical5(124)), 1.976, 1e-3);
  // Zero degrees of freedom raise a floating-point fault, not a C++ exception. The scope is opened
  // before the call, and its Check turns the fault into EZeroDivide.
  TFloatFaultScope faults;
  const Extended zero = StudentCritical5(0);
  EXPECT_THROW(faults.Check(zero), EZeroDivide);
}

}  // namespace
}  // namespace varnel
