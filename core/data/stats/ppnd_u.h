// Quantile of the standard normal distribution.
#pragma once

#include "core/data/stats/acrcy.h"

namespace varnel {

// The x with P(Z <= x) = p (Beasley and Springer's algorithm, about 7 significant
// digits). fault := 1 and the result is 0 when p <= 0 or p >= 1; fault := 0 otherwise.
Extended ppnd(Extended p, int& fault);

}  // namespace varnel
