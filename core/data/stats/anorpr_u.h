// Distribution function of the standard normal law.
#pragma once

#include "core/data/stats/acrcy.h"

namespace varnel {

// P(Z <= x): 1 for x >= 9, 0 for x <= -9, 0.5 for |x| <= 1e-7; the power series for
// |x| < 2, the continued fraction of the upper tail beyond.
Extended anorpr(Extended x);

}  // namespace varnel
