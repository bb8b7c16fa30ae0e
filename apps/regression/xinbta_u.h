// Inverse of the incomplete beta function ratio.
#pragma once

#include "core/data/stats/acrcy.h"

namespace varnel {

// The x with I_x(a, b) = alpha (Majumder and Bhattacharjee's modified
// Newton-Raphson on the incomplete beta ratio, from the start of Cran, Martin
// and Thomas). beta must be ln B(a, b). fault := 1 when a <= 0 or b <= 0, 2 when
// alpha < 0 or alpha > 1, 3 when the incomplete beta ratio faults; the result
// is then alpha itself, as it is for alpha within 1e-9 of 0 or 1.
Extended InverseIncompleteBeta(Extended a, Extended b, Extended beta, Extended alpha, int& fault);

}  // namespace varnel
