// Incomplete beta ratio.
#pragma once

#include "core/data/stats/acrcy.h"

namespace varnel {

// I_x(p, q), the incomplete beta function ratio, by Soper's reduction formulae with
// the tail swapped when p < (p + q) x. lnBeta must be ln B(p, q). fault := 1 when
// p <= 0 or q <= 0 (or not finite), 2 when x < 0 or x > 1 (or NaN), 0 otherwise. The
// result is x itself on a fault and for x = 0 or 1.
Extended betain(Extended x, Extended p, Extended q, Extended lnBeta, int& fault);

}  // namespace varnel
