/*
 * Student's t distribution function, summed exactly as a finite cosine series with one form for
 * odd and one for even df, and approximated by the normal law above 125.
 */
#include "core/data/stats/probst_u.h"

#include <cmath>
#include <limits>
#include <numbers>

#include "core/data/stats/anorpr_u.h"

namespace varnel {

Extended probst(Extended t, int df) {
  if (df < 1) return std::numeric_limits<Extended>::quiet_NaN();
  if (std::isinf(t)) return t > 0.0L ? 1.0L : 0.0L;
  const Extended n = df;
  if (df > 125) return anorpr(t * (1.0L - 0.25L / n) / std::sqrt(1.0L + t * t / (2.0L * n)));

  const Extended y = t / std::sqrt(n);
  const Extended c = n / (n + t * t);  // cos^2 of atan(y)
  if (df == 1) return std::atan(y) / std::numbers::pi_v<Extended> + 0.5L;

  const bool odd = df % 2 != 0;
  Extended term = 1.0L, d = 1.0L;
  // With df = 5 only k = 3 runs, giving d = 1 + 2c/3.
  for (int k = odd ? 3 : 2; k < df; k += 2) {
    term *= c * (k - 1) / k;
    d += term;
  }
  if (odd) return 0.5L + (std::atan(y) + y * c * d) / std::numbers::pi_v<Extended>;
  return 0.5L + std::sqrt(c) * d * y / 2.0L;
}

}  // namespace varnel
