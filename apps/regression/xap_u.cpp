#include "apps/regression/xap_u.h"

#include <algorithm>
#include <cmath>

#include "apps/regression/ppchi2_u.h"
#include "apps/regression/UToolFloatFaults.h"
#include "apps/regression/xinbta_u.h"
#include "core/data/stats/betain_u.h"
#include "core/data/stats/dlgama_u.h"
#include "core/data/stats/pax_u.h"
#include "core/data/stats/ppnd_u.h"

namespace varnel {

namespace {

constexpr Extended MinDf = 1e-7L;

Extended LogBeta(Extended a, Extended b) { return dlgama(a) + dlgama(b) - dlgama(a + b); }

// Polishes t > 0, the Student quantile of central mass P(|T| < t) = central
// and tail mass P(|T| >= t) = tail, by Newton's method on u = ln t. The
// inverse beta ratio cannot go within 1e-9 of 0 or 1, which is where t^2 /
// (df + t^2) lies near the median of a large df (p = 0.4999 at 202 degrees of
// freedom) and in the far tails of one degree of freedom. The smaller of the
// two masses is matched, each computed directly by the incomplete beta ratio
// to its relative accuracy: ln(mass) is then close to linear in u, near zero
// (mass ~ t) as in the tails (mass ~ t^-df).
Extended PolishStudentQuantile(Extended t, Extended df, Extended central, Extended tail) {
  const Extended b = df / 2.0L;
  const Extended lnB = LogBeta(0.5L, b);
  const bool byCentral = central <= tail;
  const Extended target = std::log(byCentral ? central : tail);
  for (int i = 0; i < 50; ++i) {
    const Extended t2 = t * t;
    int fault = 0;
    const Extended mass =
        byCentral ? betain(t2 / (df + t2), 0.5L, b, lnB, fault) : betain(df / (df + t2), b, 0.5L, lnB, fault);
    if (fault != 0 || !(mass > 0.0L)) break;
    // d mass / d u = 2 t f(t), f the Student density.
    const Extended slope = 2.0L * t * std::exp(-(df + 1.0L) / 2.0L * std::log1p(t2 / df) - 0.5L * std::log(df) - lnB);
    Extended step = (std::log(mass) - target) * mass / slope;
    if (!byCentral) step = -step;
    if (!std::isfinite(step)) break;
    step = std::clamp(step, -2.0L, 2.0L);
    t *= std::exp(-step);
    if (std::fabs(step) <= 1e-12L) break;
  }
  return t;
}

Extended Quantile(int law, Extended p, Extended df1, Extended df2, int& fault) {
  fault = 3;
  if (law < LawChi2 || law > LawNormal) return 0.0L;
  // The bounds as the program's numbers hold them: p = 0.99999 read from a
  // dialog or a file is a double, a little above 0.99999 in extended precision.
  if ((law == LawStudent || law == LawNormal) && !(double(p) >= 0.00001 && double(p) <= 0.99999)) {
    fault = 2;
    return 0.0L;
  }
  fault = 1;
  int f = 0;
  switch (law) {
    case LawChi2: {
      if (!(df1 > MinDf)) return 0.0L;
      const Extended x = ChiSquareQuantile(p, df1, dlgama(df1 / 2.0L), f);
      fault = f != 0 ? 4 : 0;
      return x;
    }
    case LawFisher: {
      if (!(df1 > MinDf && df2 > MinDf)) return 0.0L;
      const Extended a = df1 / 2.0L;
      const Extended b = df2 / 2.0L;
      const Extended x = InverseIncompleteBeta(a, b, LogBeta(a, b), p, f);
      fault = f != 0 ? 4 : 0;
      return (b / a) * x / (1.0L - x);
    }
    case LawStudent: {
      if (!(df1 > MinDf)) return 0.0L;
      if (std::fabs(p - 0.5L) <= 1e-7L) return 0.0L;
      const Extended tail = p <= 0.5L ? 2.0L * p : 2.0L * (1.0L - p);
      const Extended q = 1.0L - tail;
      const Extended a = 0.5L;
      const Extended b = df1 / 2.0L;
      const Extended x = InverseIncompleteBeta(a, b, LogBeta(a, b), q, f);
      const Extended r = (b / a) * x / (1.0L - x);
      fault = 0;  // a fault of the inverse is not reported for this law
      if (!(x > 0.0L)) return r;
      const Extended t = PolishStudentQuantile(std::sqrt(r), df1, q, tail);
      return p < 0.5L ? -t : t;
    }
    default: {
      const Extended x = ppnd(p, f);
      fault = f != 0 ? 4 : 0;
      return x;
    }
  }
}

}  // namespace

Extended QuantileByLaw(int law, Extended p, Extended df1, Extended df2, int& fault) {
  // The routines report faults by their code: the floating-point flags their
  // intermediate steps raise (a handled overflow, 0 * inf in a far tail) are
  // not kept for the caller.
  TFloatFaultScope flags;
  return Quantile(law, p, df1, df2, fault);
}

Extended FisherQuantile(Extended p, Extended df1, Extended df2) {
  int fault = 0;
  const Extended x = QuantileByLaw(LawFisher, p, df1, df2, fault);
  return fault != 0 ? DistributionFault : x;
}

Extended StudentQuantile(Extended p, Extended df) {
  int fault = 0;
  const Extended x = QuantileByLaw(LawStudent, p, df, 0.0L, fault);
  return fault != 0 ? QuantileFault : x;
}

Extended FisherProbability(Extended x, Extended df1, Extended df2) {
  TFloatFaultScope flags;
  int fault = 0;
  const Extended v = pax(LawFisher, fault, df2, df1, x);
  return fault != 0 ? DistributionFault : v;
}

Extended StudentProbability(Extended x, Extended df) {
  TFloatFaultScope flags;
  int fault = 0;
  const Extended v = pax(LawStudent, fault, 0.0L, df, x);
  return fault != 0 ? DistributionFault : v;
}

}  // namespace varnel
