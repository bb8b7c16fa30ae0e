// Distribution function of Student's t law.
#pragma once

#include "core/data/stats/acrcy.h"

namespace varnel {

// P(T <= t) for Student's law with df degrees of freedom (df >= 1): exact sums for
// df <= 125, a normal approximation beyond. NaN when df < 1.
Extended probst(Extended t, int df);

}  // namespace varnel
