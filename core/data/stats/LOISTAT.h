// The distribution wrappers the rest of the system calls. A fault of the underlying
// routine comes back as a sentinel, never as an error.
#pragma once

#include "core/data/stats/acrcy.h"

namespace varnel {

// Sentinels of the wrappers.
inline constexpr Extended QuantileFault = -1e37L;  // a quantile that cannot be computed
inline constexpr Extended DistributionFault = -1.0L;  // a probability that cannot be computed

// Standard normal quantile of p; -1e37 when p <= 0 or p >= 1.
Extended NormalQuantile(Extended p);

// P(X <= x) for chi-square with df degrees of freedom; -1 when df <= 0 or x < 0.
// So 1 - Chi2Distribution(0, x), the p-value with no degree of freedom, is 2: no test.
Extended Chi2Distribution(Extended df, Extended x);

// P(Z <= x) for the standard normal law.
Extended NormalDistribution(Extended x);

}  // namespace varnel
