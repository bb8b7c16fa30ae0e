/*
 * Sums a series for the incomplete beta ratio until its terms are negligible, then scales the sum
 * by a factor computed through logarithms.
 */
#include "core/data/stats/betain_u.h"

#include <cmath>
#include <cstdint>

namespace varnel {

Extended betain(Extended x, Extended p, Extended q, Extended lnBeta, int& fault) {
  fault = 1;
  if (!(p > 0.0L && q > 0.0L) || std::isinf(p) || std::isinf(q)) return x;
  fault = 2;
  if (!(x >= 0.0L && x <= 1.0L)) return x;
  fault = 0;
  if (x == 0.0L || x == 1.0L) return x;

  Extended psq = p + q;
  Extended cx = 1.0L - x;
  Extended xx, pp, qq;
  // Swapping uses I_x(p, q) = 1 - I_(1-x)(q, p). With p = q = 1 and x = 0.8, 1 < 1.6 swaps, the
  // sum yields 0.2 and the result is 0.8.
  const bool swapped = p < psq * x;
  if (swapped) {
    xx = cx;
    cx = x;
    pp = q;
    qq = p;
  } else {
    xx = x;
    pp = p;
    qq = q;
  }

  Extended term = 1.0L, ai = 1.0L, value = 1.0L;
  // Number of terms taken by the first reduction formula before the second one.
  const Extended nsReal = std::trunc(qq + cx * psq);
  int64_t ns = nsReal > 1e15L ? int64_t(1e15) : static_cast<int64_t>(nsReal);
  Extended rx = xx / cx;
  Extended temp = qq - ai;
  if (ns == 0) rx = xx;
  for (;;) {
    term = term * temp * rx / (pp + ai);
    value += term;
    temp = std::fabs(term);
    // The term must be small both absolutely and relative to the sum. A NaN fails both
    // comparisons, so it needs its own exit.
    if ((temp <= Acu && temp <= Acu * value) || std::isnan(temp)) break;
    ai += 1.0L;
    --ns;
    if (ns >= 0) {
      temp = qq - ai;
      if (ns == 0) rx = xx;
    } else {
      temp = psq;
      psq += 1.0L;
    }
  }
  value = value * std::exp(pp * std::log(xx) + (qq - 1.0L) * std::log(cx) - lnBeta) / pp;
  return swapped ? 1.0L - value : value;
}

}  // namespace varnel
