#include "core/data/stats/dlgama_u.h"

#include <cmath>
#include <numbers>

namespace varnel {

namespace {

// B_2j / (2j (2j - 1)) for j = 1..12: the coefficients of Stirling's series.
constexpr Extended Stirling[12] = {
    1.0L / 12.0L,
    -1.0L / 360.0L,
    1.0L / 1260.0L,
    -1.0L / 1680.0L,
    1.0L / 1188.0L,
    -691.0L / 360360.0L,
    1.0L / 156.0L,
    -3617.0L / 122400.0L,
    43867.0L / 244188.0L,
    -174611.0L / 125400.0L,
    854513.0L / 63756.0L,
    -236364091.0L / 1506960.0L,  // -156.848284626002...
};

constexpr Extended LnSqrtTwoPi = 0.918938533204672742L;

// ln Gamma(x) for x >= 1e-20: raise the argument above 20 by Gamma(x + 1) = x Gamma(x),
// then Stirling's series with twelve terms.
Extended LogGammaPositive(Extended x) {
  Extended product = 1.0L;
  if (x <= 20.0L) {
    const int k = 21 - static_cast<int>(std::trunc(x));
    for (int i = 0; i < k; ++i) {
      product *= x;
      x += 1.0L;
    }
  }
  const Extended inv = 1.0L / x;
  const Extended inv2 = inv * inv;
  Extended series = 0.0L;
  for (int j = 11; j >= 0; --j) series = series * inv2 + Stirling[j];
  series *= inv;
  return (x - 0.5L) * std::log(x) - x + LnSqrtTwoPi + series - std::log(product);
}

}  // namespace

Extended dlgama(Extended x) {
  if (std::isnan(x)) return x;
  if (std::fabs(x) < 1e-20L) return 0.0L;
  if (x > 0.0L) return LogGammaPositive(x);
  // Negative arguments by reflection: the recurrence would need a number of steps
  // that grows with |x|. Gamma(x) Gamma(1 - x) = pi / sin(pi x).
  if (x == std::trunc(x)) return HUGE_VALL;  // the poles, and -inf
  const Extended s = std::sin(std::numbers::pi_v<Extended> * std::fmod(x, 2.0L));
  return std::log(std::numbers::pi_v<Extended> / std::fabs(s)) - LogGammaPositive(1.0L - x);
}

}  // namespace varnel
