/*
 * Inverts the incomplete beta ratio: given shapes p and q and the log of their complete beta
 * function, it finds the x at which the ratio equals alpha. The problem is first mirrored into the
 * lower half, then a closed-form guess seeds a damped Newton iteration that calls betain at each
 * step. Bad input or a betain failure sets fault and returns alpha itself, so callers must test
 * fault before using the result.
 */
#include "apps/regression/xinbta_u.h"

#include <cmath>

#include "core/data/stats/betain_u.h"

namespace varnel {

Extended InverseIncompleteBeta(Extended p, Extended q, Extended beta, Extended alpha, int& fault) {
  constexpr Extended Acu = 1e-26L;   // on the squared step and the squared function value
  constexpr Extended Edge = 1e-9L;   // nearness to 0 or 1, and relative change that ends
  constexpr int MaxSteps = 1000;     // Newton steps; convergence takes far fewer
  constexpr int MaxShrinks = 200;    // divisions of one step by 3

  fault = 1;
  if (!(p > 0.0L && q > 0.0L)) return alpha;
  fault = 2;
  if (!(alpha >= 0.0L && alpha <= 1.0L)) return alpha;
  fault = 0;
  if (alpha < Edge || alpha > 1.0L - Edge) return alpha;

  // Work in the lower tail.
  const bool swapped = alpha > 0.5L;
  // Swapping the shapes leaves beta unchanged: alpha 0.95 with p 1 and q 5 is solved as a 0.05
  // with pp 5 and qq 1, and the result is mirrored back on return.
  const Extended a = swapped ? 1.0L - alpha : alpha;
  const Extended pp = swapped ? q : p;
  const Extended qq = swapped ? p : q;

  // Initial approximation.
  Extended r = std::sqrt(-std::log(a * a));
  Extended y = r - (2.30753L + 0.27061L * r) / (1.0L + (0.99229L + 0.04481L * r) * r);
  Extended x;
  if (pp > 1.0L && qq > 1.0L) {
    r = (y * y - 3.0L) / 6.0L;
    const Extended s = 1.0L / (pp + pp - 1.0L);
    const Extended t = 1.0L / (qq + qq - 1.0L);
    const Extended h = 2.0L / (s + t);
    const Extended w =
        y * std::sqrt(h + r) / h - (t - s) * (r + 5.0L / 6.0L - 2.0L / (3.0L * h));
    x = pp / (pp + qq * std::exp(w + w));
  } else {
    r = qq + qq;
    Extended t = 1.0L / (9.0L * qq);
    t = r * std::pow(1.0L - t + y * std::sqrt(t), 3);
    if (t <= 0.0L) {
      x = 1.0L - std::exp((std::log((1.0L - a) * qq) + beta) / qq);
    } else {
      t = (4.0L * pp + r - 2.0L) / t;
      if (t <= 1.0L)
        x = std::exp((std::log(a * pp) + beta) / pp);
      else
        x = 1.0L - 2.0L / (t + 1.0L);
    }
  }

  // Modified Newton-Raphson on I_x(pp, qq) - a.
  r = 1.0L - pp;
  const Extended t = 1.0L - qq;
  Extended yprev = 0.0L;
  Extended sq = 1.0L;
  Extended prev = 1.0L;
  if (!(x >= 0.0001L)) x = 0.0001L;
  if (x > 0.9999L) x = 0.9999L;
  for (int step = 0; step < MaxSteps; ++step) {
    int f = 0;
    y = betain(x, pp, qq, beta, f);
    if (f != 0) {
      fault = 3;
      return alpha;
    }
    // The error divided by the beta density, with r and t now holding the exponents 1 - pp and 1 -
    // qq. Keeping x strictly inside 0 and 1 keeps both logs finite.
    y = (y - a) * std::exp(beta + r * std::log(x) + t * std::log(1.0L - x));
    // A sign change means the root was passed, so the last squared step becomes the bound the next
    // one must stay under, divided by 3 as often as needed.
    if (y * yprev <= 0.0L) prev = sq;
    Extended g = 1.0L;
    Extended tx = x;
    bool found = false;
    for (int shrink = 0; shrink < MaxShrinks; ++shrink, g /= 3.0L) {
      const Extended adj = g * y;
      sq = adj * adj;
      if (!(sq < prev)) continue;
      tx = x - adj;
      if (!(tx >= 0.0L && tx <= 1.0L)) continue;
      if (prev <= Acu || y * y <= Acu) {
        found = false;  // converged: x stands
        tx = x;
        break;
      }
      if (tx < Edge || tx > 1.0L - Edge) continue;
      found = true;
      break;
    }
    if (!found || std::fabs(tx - x) <= Edge * x) {
      if (found) x = tx;
      break;
    }
    x = tx;
    yprev = y;
  }
  return swapped ? 1.0L - x : x;
}

}  // namespace varnel
