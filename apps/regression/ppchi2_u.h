// Quantile of the chi-square distribution.
#pragma once

#include "core/data/stats/acrcy.h"

namespace varnel {

// The x with P(chi-square with v degrees of freedom <= x) = p (Best and
// Roberts' percentage points, refined by a seven-term Taylor series around the
// incomplete gamma ratio until the relative change is at most 0.5e-6). g must
// be ln Gamma(v / 2). fault := 1 when p < 0.000002 or p > 0.999998, 2 when
// v <= 0, 3 when the incomplete gamma ratio faults; the result is then -1.
Extended ChiSquareQuantile(Extended p, Extended v, Extended g, int& fault);

}  // namespace varnel
