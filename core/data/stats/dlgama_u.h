// Natural logarithm of the gamma function.
#pragma once

#include "core/data/stats/acrcy.h"

namespace varnel {

// ln |Gamma(x)|; 0 when |x| < 1e-20, +inf at the poles (0, -1, -2, ...).
Extended dlgama(Extended x);

}  // namespace varnel
