#include "xap_u.h"

#include <cmath>

#include "UToolFloatFaults.h"
#include "dlgama_u.h"
#include "pax_u.h"
#include "ppchi2_u.h"
#include "ppnd_u.h"
#include "xinbta_u.h"

namespace varnel {

namespace {

constexpr Extended MinDf = 1e-7L;

Extended LogBeta(Extended a, Extended b) { return dlgama(a) + dlgama(b) - dlgama(a + b); }

Extended Quantile(int law, Extended p, Extended df1, Extended df2, int& fault) {
  fault = 3;
  if (law < LawChi2 || law > LawNormal) return 0.0L;
  if ((law == LawStudent || law == LawNormal) && !(p >= 0.00001L && p <= 0.99999L)) {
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
      const Extended q = p <= 0.5L ? 1.0L - 2.0L * p : 1.0L - 2.0L * (1.0L - p);
      const Extended a = 0.5L;
      const Extended b = df1 / 2.0L;
      const Extended x = InverseIncompleteBeta(a, b, LogBeta(a, b), q, f);
      const Extended r = (b / a) * x / (1.0L - x);
      fault = 0;  // a fault of the inverse is not reported for this law
      if (x > 0.0L) return p < 0.5L ? -std::sqrt(r) : std::sqrt(r);
      return r;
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
