/*
 * Checks the parameters of a chosen law, rewrites its distribution function as a gamma or beta
 * ratio where needed, and passes it to the matching routine. Faults travel back through one
 * reference that pax clears first.
 */
#include "core/data/stats/pax_u.h"

#include <cmath>

#include "core/data/stats/anorpr_u.h"
#include "core/data/stats/betain_u.h"
#include "core/data/stats/dlgama_u.h"
#include "core/data/stats/gamain_u.h"
#include "core/data/stats/probst_u.h"

namespace varnel {

namespace {

// Sets fault to code when the condition holds; tells whether it held.
bool Fault(int& fault, bool condition, int code) {
  if (condition) fault = code;
  return condition;
}

Extended Chi2(int& fault, Extended df, Extended x) {
  if (Fault(fault, !(df > 0.0L), 1) || Fault(fault, !(x >= 0.0L), 2)) return 0.0L;
  return gamain(x / 2.0L, df / 2.0L, dlgama(df / 2.0L), fault);
}

// The denominator's degrees of freedom come first. With num = 2, den = 10 and x = 5, the beta
// argument is 10 / 20 = 0.5.
Extended Fisher(int& fault, Extended den, Extended num, Extended x) {
  if (Fault(fault, !(num > 0.0L), 1) || Fault(fault, !(x >= 0.0L), 2) ||
      Fault(fault, !(den > 0.0L), 1))
    return 0.0L;
  if (std::isinf(x)) return 1.0L;
  const Extended lnBeta = dlgama(num / 2.0L) + dlgama(den / 2.0L) - dlgama((num + den) / 2.0L);
  return betain(num * x / (den + num * x), num / 2.0L, den / 2.0L, lnBeta, fault);
}

Extended Student(int& fault, Extended df, Extended x) {
  const Extended whole = std::round(df);
  // Degrees of freedom within 1e-8 of an integer are rounded, while 5.5 is a fault; the upper
  // limit keeps the cast to int in range.
  if (Fault(fault, !(df > 0.0L) || std::fabs(df - whole) > 1e-8L || whole > 2147483647.0L, 1))
    return 0.0L;
  return probst(x, static_cast<int>(whole));
}

}  // namespace

Extended pax(int law, int& fault, Extended a, Extended b, Extended x) {
  fault = 0;
  Extended result;
  switch (law) {
    case LawChi2: result = Chi2(fault, b, x); break;
    case LawFisher: result = Fisher(fault, a, b, x); break;
    case LawStudent: result = Student(fault, b, x); break;
    case LawNormal: result = anorpr(x); break;
    default: fault = 3; result = 0.0L;
  }
  // betain returns its argument on a fault, so the result is forced to 0 here.
  return fault != 0 ? 0.0L : result;
}

}  // namespace varnel
