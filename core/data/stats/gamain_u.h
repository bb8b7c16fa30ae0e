// Incomplete gamma ratio.
#pragma once

#include "core/data/stats/acrcy.h"

namespace varnel {

// P(p, x) = (1 / Gamma(p)) * integral from 0 to x of t^(p-1) e^-t dt, by the series
// when x <= 1 or x < p and by the continued fraction otherwise. lnGammaP must be
// ln Gamma(p). fault := 1 when p <= 0 (or p is not finite), 2 when x < 0 (or x is
// NaN), 0 otherwise; the result is 0 on a fault and for x = 0.
Extended gamain(Extended x, Extended p, Extended lnGammaP, int& fault);

}  // namespace varnel
