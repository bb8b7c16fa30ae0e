/*
 * Finds a chi-square quantile in two stages: a starting value chosen by the size of v and p, then
 * a Taylor correction repeated until the value settles. The correction relies on gamain for the
 * probability at the current point, and g enters both stages, so a wrong g spoils the result
 * without setting a fault.
 */
#include "apps/regression/ppchi2_u.h"

#include <cmath>

#include "core/data/stats/gamain_u.h"
#include "core/data/stats/ppnd_u.h"

namespace varnel {

Extended ChiSquareQuantile(Extended p, Extended v, Extended g, int& fault) {
  constexpr Extended E = 0.5e-6L;
  constexpr Extended AA = 0.6931471806L;  // ln 2
  constexpr Extended PMin = 0.000002L;
  constexpr Extended PMax = 0.999998L;
  // The iterations converge in a few steps; the bounds only stop a loop that
  // would not (values far outside the useful range).
  constexpr int MaxSteps = 1000;

  fault = 1;
  // Written as a negated range test so that a NaN is refused as well; the test on v works the same
  // way.
  if (!(p >= PMin && p <= PMax)) return -1.0L;
  fault = 2;
  if (!(v > 0.0L)) return -1.0L;
  fault = 0;

  const Extended xx = 0.5L * v;
  const Extended c = xx - 1.0L;
  Extended ch;
  // Near zero the distribution behaves like a power of x, which is inverted directly. With p =
  // 0.01 the limit is about 5.71, so v = 5 comes here; with p = 0.95 it is about 0.064, so v = 1
  // does not. A start below E is returned without refinement.
  if (v < -1.24L * std::log(p)) {
    // Small chi-square.
    ch = std::pow(p * xx * std::exp(g + xx * AA), 1.0L / xx);
    if (ch < E) return ch;
  } else if (v <= 0.32L) {
    // Newton steps from a fixed start, with a rational approximation in place of the incomplete
    // gamma ratio. One percent is enough, as the main loop refines further.
    ch = 0.4L;
    const Extended a = std::log(1.0L - p);
    for (int step = 0; step < MaxSteps; ++step) {
      const Extended q = ch;
      const Extended p1 = 1.0L + ch * (4.67L + ch);
      const Extended p2 = ch * (6.73L + ch * (6.66L + ch));
      const Extended t = -0.5L + (4.67L + 2.0L * ch) / p1 -
                         (6.73L + ch * (13.32L + 3.0L * ch)) / p2;
      ch = ch - (1.0L - std::exp(a + g + 0.5L * ch + c * AA) * p2 / p1) / t;
      if (!(std::fabs(q / ch - 1.0L) > 0.01L)) break;
    }
  } else {
    // Wilson and Hilferty, or the start for p tending to 1.
    int f = 0;
    const Extended x = ppnd(p, f);
    const Extended p1 = 0.222222L / v;
    // The cube of a normal quantile, scaled by v. When it lands far in the upper tail, a start
    // based on the logarithm of 1 - p replaces it.
    ch = v * std::pow(x * std::sqrt(p1) + 1.0L - p1, 3);
    if (ch > 2.2L * v + 6.0L)
      ch = -2.0L * (std::log(1.0L - p) - c * std::log(0.5L * ch) + g);
  }

  for (int step = 0; step < MaxSteps; ++step) {
    const Extended q = ch;
    const Extended p1 = 0.5L * ch;
    int f = 0;
    const Extended p2 = p - gamain(p1, xx, g, f);
    if (f != 0) {
      fault = 3;
      return -1.0L;
    }
    // The exponential is the reciprocal of the chi-square density at ch, so t is the plain Newton
    // step; the terms s1 to s6 add the higher-order corrections.
    const Extended t = p2 * std::exp(xx * AA + g + p1 - c * std::log(ch));
    const Extended b = t / ch;
    const Extended a = 0.5L * t - b * c;
    const Extended s1 =
        (210.0L + a * (140.0L + a * (105.0L + a * (84.0L + a * (70.0L + 60.0L * a))))) / 420.0L;
    const Extended s2 =
        (420.0L + a * (735.0L + a * (966.0L + a * (1141.0L + 1278.0L * a)))) / 2520.0L;
    const Extended s3 = (210.0L + a * (462.0L + a * (707.0L + 932.0L * a))) / 2520.0L;
    const Extended s4 = (252.0L + a * (672.0L + 1182.0L * a) +
                         c * (294.0L + a * (889.0L + 1740.0L * a))) / 5040.0L;
    const Extended s5 = (84.0L + 264.0L * a + c * (175.0L + 606.0L * a)) / 2520.0L;
    const Extended s6 = (120.0L + c * (346.0L + 127.0L * c)) / 5040.0L;
    ch = ch + t * (1.0L + 0.5L * t * s1 -
                   b * c * (s1 - b * (s2 - b * (s3 - b * (s4 - b * (s5 - b * s6))))));
    // The negated comparison also leaves the loop when ch has become NaN.
    if (!(std::fabs(q / ch - 1.0L) > E)) break;
  }
  return ch;
}

}  // namespace varnel
