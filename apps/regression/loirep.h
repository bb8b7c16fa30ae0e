// Quick approximations used by the regression program's text report: a power
// by exp and ln, the normal and chi-square distribution functions, and the
// two-sided 5 % Student critical value.
#pragma once

#include <cstdint>

#include "apps/regression/MATRIXMM.h"

namespace varnel {

// 0 when base = 0; otherwise exp(exponent ln(base)) with the exponent of e
// limited to [-87, 87].
Extended QuickPower(Extended base, Extended exponent);
// The standard normal distribution function (Abramowitz and Stegun 26.2.17).
Extended QuickNormalDistribution(Extended x);
// The chi-square distribution function with k degrees of freedom at x by the
// Wilson-Hilferty normal approximation. k = 0 is a fault (0 / 0).
Extended QuickChiSquareDistribution(int k, Extended x);
// The two-sided 5 % Student critical value for df degrees of freedom: the
// table value for 1 to 5, 1.96 from 125 on, a fitted curve in between. df = 0
// takes the curve and faults on 1 / 0.
Extended StudentCritical5(int64_t df);

}  // namespace varnel
