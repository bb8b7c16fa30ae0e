#include "core/data/stats/gamain_u.h"

#include <cmath>

namespace varnel {

Extended gamain(Extended x, Extended p, Extended lnGammaP, int& fault) {
  constexpr Extended Oflo = 1e30L;
  fault = 0;
  if (!(p > 0.0L) || std::isinf(p)) fault = 1;
  if (!(x >= 0.0L)) fault = 2;
  if (fault != 0 || x == 0.0L) return 0.0L;
  if (std::isinf(x)) return 1.0L;

  // The factor underflows to 0 far in the tails; a NaN (inf - inf) counts as 0 too.
  Extended factor = std::exp(p * std::log(x) - x - lnGammaP);
  if (!std::isfinite(factor)) factor = 0.0L;

  if (x <= 1.0L || x < p) {
    // Series: each term is the previous times x / (p + n), below 1 here.
    Extended gin = 1.0L, term = 1.0L, rn = p;
    do {
      rn += 1.0L;
      term *= x / rn;
      gin += term;
    } while (term > Acu);
    return gin * factor / p;
  }

  // Continued fraction for the upper tail, rescaled when it grows.
  Extended a = 1.0L - p;
  Extended b = a + x + 1.0L;
  Extended term = 0.0L;
  Extended pn[6] = {1.0L, x, x + 1.0L, x * b, 0.0L, 0.0L};
  Extended gin = pn[2] / pn[3];
  // Converges in a number of steps of the order of sqrt(x); the bound only keeps a
  // value that never settles (a NaN) from looping for ever.
  for (long step = 0; step < 100000000L; ++step) {
    a += 1.0L;
    b += 2.0L;
    term += 1.0L;
    const Extended an = a * term;
    for (int i = 0; i < 2; ++i) pn[i + 4] = b * pn[i + 2] - an * pn[i];
    if (pn[5] != 0.0L) {
      const Extended rn = pn[4] / pn[5];
      const Extended dif = std::fabs(gin - rn);
      if (dif <= Acu && dif <= Acu * rn) return 1.0L - factor * gin;
      gin = rn;
    }
    for (int i = 0; i < 4; ++i) pn[i] = pn[i + 2];
    if (std::fabs(pn[4]) >= Oflo)
      for (int i = 0; i < 4; ++i) pn[i] /= Oflo;
  }
  return 1.0L - factor * gin;
}

}  // namespace varnel
