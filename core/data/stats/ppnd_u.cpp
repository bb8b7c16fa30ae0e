/*
 * Inverts the standard normal distribution function with two rational approximations, one in q²
 * for p from 0.08 to 0.92 and one for the tails.
 */
#include "core/data/stats/ppnd_u.h"

#include <cmath>

namespace varnel {

Extended ppnd(Extended p, int& fault) {
  constexpr Extended Split = 0.42L;
  constexpr Extended A0 = 2.50662823884L, A1 = -18.61500062529L, A2 = 41.39119773534L,
                     A3 = -25.44106049637L;
  constexpr Extended B1 = -8.47351093090L, B2 = 23.08336743743L, B3 = -21.06224101826L,
                     B4 = 3.13082909833L;
  constexpr Extended C0 = -2.78718931138L, C1 = -2.29796479134L, C2 = 4.85014127135L,
                     C3 = 2.32121276858L;
  constexpr Extended D1 = 3.54388924762L, D2 = 1.63706781897L;

  fault = 0;
  if (!(p > 0.0L && p < 1.0L)) {  // NaN included
    fault = 1;
    return 0.0L;
  }
  const Extended q = p - 0.5L;
  if (std::fabs(q) <= Split) {
    const Extended r = q * q;
    return q * (((A3 * r + A2) * r + A1) * r + A0) /
           ((((B4 * r + B3) * r + B2) * r + B1) * r + 1.0L);
  }
  // The smaller tail probability is used on both sides and the sign restored at the end. For p =
  // 0.975, the tail is 0.025, r becomes about 1.92 and the result is about 1.96.
  Extended r = q > 0.0L ? 1.0L - p : p;
  r = std::sqrt(-std::log(r));
  const Extended x = (((C3 * r + C2) * r + C1) * r + C0) / ((D2 * r + D1) * r + 1.0L);
  return q < 0.0L ? -x : x;
}

}  // namespace varnel
