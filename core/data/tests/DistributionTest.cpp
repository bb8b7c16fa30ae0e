#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/data/stats/anorpr_u.h"
#include "core/data/stats/betain_u.h"
#include "core/data/stats/dlgama_u.h"
#include "core/data/stats/gamain_u.h"
#include "core/data/stats/LOISTAT.h"
#include "core/data/stats/pax_u.h"
#include "core/data/stats/ppnd_u.h"
#include "core/data/stats/probst_u.h"

using namespace varnel;

namespace {

struct ReferenceRow {
  int Law;
  double A, B, X, Value;
};

// testdata/distributions/reference.csv, written by make_reference.py beside it.
std::vector<ReferenceRow> ReadReference() {
  std::ifstream in(std::string(VARNEL_TEST_DATA) + "/distributions/reference.csv");
  std::vector<ReferenceRow> rows;
  std::string line;
  std::getline(in, line);  // header
  while (std::getline(in, line)) {
    std::istringstream s(line);
    s.imbue(std::locale::classic());
    ReferenceRow r{};
    char comma;
    s >> r.Law >> comma >> r.A >> comma >> r.B >> comma >> r.X >> comma >> r.Value;
    if (s) rows.push_back(r);
  }
  return rows;
}

// Accuracy of each routine at a reference point: the tolerance the routine's
// algorithm states (1e-7 where it stops on the accuracy constant), and for the
// approximations the error they are known to carry.
double Tolerance(const ReferenceRow& r) {
  switch (r.Law) {
    case -1: return 1e-12 * std::max(1.0, std::fabs(r.Value));  // Stirling, 12 terms above 20
    case 0:  // central rational function about 1e-7 relative, the tails about 1e-5 to 1e-4
      return std::fabs(r.X - 0.5) <= 0.42 ? 2e-7 * std::fabs(r.Value) + 1e-12
                                          : 3e-5 * std::fabs(r.Value);
    case 3: return r.B > 125 ? 1e-5 : 1e-12;  // exact sums, then the normal approximation
    default: return 1e-7;
  }
}

}  // namespace

TEST(Distribution, MatchesIndependentReferenceValues) {
  const auto rows = ReadReference();
  ASSERT_GT(rows.size(), 80u);
  int perLaw[6] = {};
  for (const auto& r : rows) {
    SCOPED_TRACE("law " + std::to_string(r.Law) + " a " + std::to_string(r.A) + " b " +
                 std::to_string(r.B) + " x " + std::to_string(r.X));
    int fault = -1;
    double got = 0;
    switch (r.Law) {
      case -1: got = double(dlgama(r.X)); fault = 0; break;
      case 0: got = double(ppnd(r.X, fault)); break;
      default: got = double(pax(r.Law, fault, r.A, r.B, r.X));
    }
    EXPECT_EQ(fault, 0);
    EXPECT_NEAR(got, r.Value, Tolerance(r));
    ++perLaw[r.Law + 1];
  }
  for (int n : perLaw) EXPECT_GE(n, 12);  // every law of the table is there
}

TEST(Distribution, WrappersAndTheirSentinels) {
  EXPECT_EQ(Chi2Distribution(0, 3.2), -1.0L);
  EXPECT_EQ(Chi2Distribution(-2, 3.2), -1.0L);
  EXPECT_EQ(Chi2Distribution(2, -1), -1.0L);
  EXPECT_NEAR(double(Chi2Distribution(2, 2)), 1 - std::exp(-1.0), 1e-7);
  // A p-value computed as 1 - distribution is 2 when there is no degree of freedom.
  EXPECT_EQ(1 - Chi2Distribution(0, 5), 2.0L);

  EXPECT_EQ(NormalQuantile(0), -1e37L);
  EXPECT_EQ(NormalQuantile(1), -1e37L);
  EXPECT_EQ(NormalQuantile(-0.5), -1e37L);
  EXPECT_EQ(NormalQuantile(std::nan("")), -1e37L);
  EXPECT_NEAR(double(NormalQuantile(0.975)), 1.95996, 1e-5);
  EXPECT_NEAR(double(NormalQuantile(0.025)), -1.95996, 1e-5);

  EXPECT_EQ(NormalDistribution(10), 1.0L);
  EXPECT_EQ(NormalDistribution(-10), 0.0L);
  EXPECT_EQ(NormalDistribution(0), 0.5L);
  EXPECT_EQ(NormalDistribution(5e-8), 0.5L);
}

TEST(Distribution, DispatchFaults) {
  struct Case {
    int law;
    double a, b, x;
    int fault;
  } cases[] = {
      {7, 1, 1, 1, 3},   {0, 1, 1, 1, 3},      // unknown law
      {1, 0, 0, 1, 1},   {1, 0, -1, 1, 1},     // chi-square without degrees of freedom
      {1, 0, 3, -0.1, 2},                      // no negative chi-square
      {2, 5, 0, 1, 1},   {2, 5, 3, -1, 2},   {2, 0, 3, 1, 1},  // F
      {3, 0, 2.5, 1, 1}, {3, 0, 0, 1, 1},    {3, 0, -3, 1, 1},  // Student: integer df > 0
      {3, 0, 2.000000001, 1, 0},  // an integer within 1e-8
      {4, -5, -5, -20, 0},        // the normal law never faults
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("law " + std::to_string(c.law) + " b " + std::to_string(c.b));
    int fault = -1;
    const Extended v = pax(c.law, fault, c.a, c.b, c.x);
    EXPECT_EQ(fault, c.fault);
    if (c.fault != 0) {
      EXPECT_EQ(v, 0.0L);
    }
  }
  int fault = -1;
  EXPECT_NEAR(double(pax(3, fault, 0, 2.000000001, 1)), double(probst(1, 2)), 1e-15);
}

TEST(Distribution, RoutineFaultsAndBoundaries) {
  int fault = -1;
  EXPECT_EQ(ppnd(0, fault), 0.0L);
  EXPECT_EQ(fault, 1);
  EXPECT_EQ(ppnd(1, fault), 0.0L);
  EXPECT_EQ(fault, 1);
  EXPECT_EQ(ppnd(0.5, fault), 0.0L);
  EXPECT_EQ(fault, 0);

  EXPECT_EQ(gamain(1, 0, 0, fault), 0.0L);
  EXPECT_EQ(fault, 1);
  EXPECT_EQ(gamain(-1, 2, 0, fault), 0.0L);
  EXPECT_EQ(fault, 2);
  EXPECT_EQ(gamain(0, 2, 0, fault), 0.0L);
  EXPECT_EQ(fault, 0);
  // the series (x <= 1 or x < p) and the continued fraction meet: P(1, x) = 1 - e^-x
  for (double x : {0.3, 1.0, 1.0001, 4.0, 40.0}) {
    EXPECT_NEAR(double(gamain(x, 1, 0, fault)), 1 - std::exp(-x), 1e-7);
    EXPECT_EQ(fault, 0);
  }
  // far in the tail the factor underflows: the ratio is 1, not NaN
  EXPECT_EQ(gamain(1e6, 3, dlgama(3), fault), 1.0L);

  EXPECT_EQ(betain(0.25, 0, 1, 0, fault), 0.25L);
  EXPECT_EQ(fault, 1);
  EXPECT_EQ(betain(0.25, 1, -1, 0, fault), 0.25L);
  EXPECT_EQ(fault, 1);
  EXPECT_EQ(betain(1.5, 1, 1, 0, fault), 1.5L);
  EXPECT_EQ(fault, 2);
  EXPECT_EQ(betain(0, 2, 3, 0, fault), 0.0L);
  EXPECT_EQ(fault, 0);
  EXPECT_EQ(betain(1, 2, 3, 0, fault), 1.0L);
  // I_x(p, q) = 1 - I_{1-x}(q, p), through both sides of the tail swap
  const Extended lnB = dlgama(2.5) + dlgama(7) - dlgama(9.5);
  for (double x : {0.05, 0.2, 0.5, 0.8}) {
    EXPECT_NEAR(double(betain(x, 2.5, 7, lnB, fault) + betain(1 - x, 7, 2.5, lnB, fault)), 1.0,
                1e-7);
  }
  // I_x(1, 1) = x
  EXPECT_NEAR(double(betain(0.37, 1, 1, 0, fault)), 0.37, 1e-12);
}

TEST(Distribution, StudentAndLogGammaEdges) {
  for (int df : {1, 2, 3, 4, 10, 125, 126, 1000}) EXPECT_EQ(probst(0, df), 0.5L) << df;
  EXPECT_NEAR(double(probst(1, 1)), 0.75, 1e-15);
  // symmetry on both sides of the switch to the normal approximation
  for (int df : {1, 2, 7, 125, 126, 300})
    EXPECT_NEAR(double(probst(2.1, df) + probst(-2.1, df)), 1.0, 1e-12) << df;
  EXPECT_EQ(probst(HUGE_VALL, 5), 1.0L);
  EXPECT_EQ(probst(-HUGE_VALL, 500), 0.0L);

  EXPECT_EQ(dlgama(1e-21), 0.0L);
  EXPECT_EQ(dlgama(-1e-21), 0.0L);
  // ln |Gamma(-0.5)| = ln(2 sqrt(pi)); the poles are infinite
  EXPECT_NEAR(double(dlgama(-0.5)), std::log(2 * std::sqrt(M_PI)), 1e-12);
  EXPECT_NEAR(double(dlgama(-2.5)), std::lgamma(-2.5), 1e-12);
  EXPECT_TRUE(std::isinf(dlgama(-3)));
}

TEST(Distribution, LimitsAndHugeArgumentsGiveAnAnswer) {
  EXPECT_EQ(Chi2Distribution(3, HUGE_VALL), 1.0L);
  int fault = -1;
  EXPECT_EQ(pax(2, fault, 4, 3, HUGE_VALL), 1.0L);
  EXPECT_EQ(fault, 0);
  // chi-square with a billion degrees of freedom: median about df - 2/3
  EXPECT_NEAR(double(Chi2Distribution(1e9, 1e9)), 0.5, 1e-3);
  EXPECT_NEAR(double(Chi2Distribution(1e9, 1e9 - 2e5)), 0.0, 1e-3);
  // F with huge degrees of freedom concentrates at 1
  EXPECT_NEAR(double(pax(2, fault, 1e8, 1e8, 0.99)), 0.0, 1e-3);
  EXPECT_NEAR(double(pax(2, fault, 1e8, 1e8, 1.01)), 1.0, 1e-3);
}
