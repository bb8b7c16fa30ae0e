#include "core/data/stats/anorpr_u.h"

#include <cmath>

namespace varnel {

namespace {

// Upper tail Q(z) = phi(z) / (z + 1/(z + 2/(z + 3/(z + ...)))) for z > 0, by the
// forward recurrence, the terms scaled down by 10 whenever one reaches 10.
Extended UpperTail(Extended z, Extended phi) {
  // Convergents A_n / B_n of 1/(z + 1/(z + 2/(z + ...))).
  Extended a0 = 1.0L, b0 = 0.0L;  // n - 1
  Extended a1 = 0.0L, b1 = 1.0L;  // n
  Extended previous = 0.0L, current = 0.0L;
  for (int n = 1; n <= 100; ++n) {
    const Extended partial = n == 1 ? 1.0L : Extended(n - 1);
    const Extended a2 = z * a1 + partial * a0;
    const Extended b2 = z * b1 + partial * b0;
    a0 = a1;
    b0 = b1;
    a1 = a2;
    b1 = b2;
    if (std::fabs(a1) >= 10.0L || std::fabs(b1) >= 10.0L) {
      a0 *= 0.1L;
      b0 *= 0.1L;
      a1 *= 0.1L;
      b1 *= 0.1L;
    }
    if (b1 != 0.0L) {
      current = a1 / b1;
      if (n > 1 && std::fabs(current - previous) <= Acu) break;
      previous = current;
    }
  }
  return phi * current;
}

}  // namespace

Extended anorpr(Extended x) {
  const Extended z = std::fabs(x);
  Extended upper;  // P(Z <= z)
  if (z >= 9.0L) {
    upper = 1.0L;
  } else if (z <= Acu) {
    upper = 0.5L;
  } else {
    const Extended phi = 0.39894228040143L * std::exp(-z * z / 2.0L);
    bool converged = false;
    upper = 0.0L;
    if (z < 2.0L) {
      // 0.5 + phi (z + z^3/3 + z^5/(3 5) + ...)
      Extended term = z, sum = z;
      for (int k = 1; k <= 100; ++k) {
        term *= z * z / (2 * k + 1);
        const Extended next = sum + term;
        if (std::fabs(next - sum) <= Acu) {
          sum = next;
          converged = true;
          break;
        }
        sum = next;
      }
      upper = 0.5L + phi * sum;
    }
    if (!converged) upper = 1.0L - UpperTail(z, phi);
  }
  return x < 0.0L ? 1.0L - upper : upper;
}

}  // namespace varnel
