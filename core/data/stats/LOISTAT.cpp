/*
 * Each wrapper hands its arguments to ppnd or pax with a cleared fault flag and returns a sentinel
 * when the flag comes back nonzero, so callers must test for it.
 */
#include "core/data/stats/LOISTAT.h"

#include "core/data/stats/pax_u.h"
#include "core/data/stats/ppnd_u.h"

namespace varnel {

Extended NormalQuantile(Extended p) {
  int fault = 0;
  const Extended x = ppnd(p, fault);
  return fault != 0 ? QuantileFault : x;
}

Extended Chi2Distribution(Extended df, Extended x) {
  int fault = 0;
  const Extended v = pax(LawChi2, fault, 0.0L, df, x);
  return fault != 0 ? DistributionFault : v;
}

Extended NormalDistribution(Extended x) {
  int fault = 0;
  const Extended v = pax(LawNormal, fault, 0.0L, 0.0L, x);
  return fault != 0 ? DistributionFault : v;
}

}  // namespace varnel
