/*
 * Closed-form approximations that trade accuracy for speed. The chi-square function reduces to the
 * normal one, and both take their powers from QuickPower.
 */
#include "apps/regression/loirep.h"

#include <algorithm>
#include <cmath>

namespace varnel {

Extended QuickPower(Extended base, Extended exponent) {
  if (base == 0.0L) return 0.0L;
  // The limit keeps exp from overflowing or underflowing. The logarithm requires a positive base.
  const Extended e = std::clamp(exponent * std::log(base), -87.0L, 87.0L);
  return std::exp(e);
}

Extended QuickNormalDistribution(Extended x) {
  if (std::fabs(x) >= 4.0L) return x > 0.0L ? 1.0L : 0.0L;
  const Extended t = 1.0L / (1.0L + 0.2316419L * std::fabs(x));
  const Extended s = 0.31938153L * t - 0.356563782L * t * t +
                      1.781477937L * QuickPower(t, 3.0L) - 1.821255978L * QuickPower(t, 4.0L) +
                      1.330274429L * QuickPower(t, 5.0L);
  const Extended f = std::exp(-x * x / 2.0L) / std::sqrt(6.283185307179586L);
  // The polynomial gives the upper tail for |x|; symmetry supplies the other side.
  return x < 0.0L ? f * s : 1.0L - f * s;
}

Extended QuickChiSquareDistribution(int k, Extended x) {
  const Extended kk = k;
  const Extended z =
      (QuickPower(x / kk, 1.0L / 3.0L) + 2.0L / (9.0L * kk) - 1.0L) * std::sqrt(9.0L * kk / 2.0L);
  return QuickNormalDistribution(z);
}

Extended StudentCritical5(int64_t df) {
  switch (df) {
    case 1: return 12.71L;
    case 2: return 4.3L;
    case 3: return 3.18L;
    case 4: return 2.77L;
    case 5: return 2.57L;
    default: break;
  }
  if (df >= 125) return 1.96L;
  // For df = 10: exp(0.1) = 1.1052, exp(1.1052) = 3.0197, and the scaled result is about 2.229.
  return std::exp(std::exp(1.0L / Extended(df))) * 0.903841L - 0.500514L;
}

}  // namespace varnel
