// Distribution functions by law.
#pragma once

#include "core/data/stats/acrcy.h"

namespace varnel {

// Laws understood by pax.
enum : int { LawChi2 = 1, LawFisher = 2, LawStudent = 3, LawNormal = 4 };

// The distribution function at x of the given law:
//   1 chi-square with b degrees of freedom,
//   2 F with b numerator and a denominator degrees of freedom,
//   3 Student with b degrees of freedom (an integer),
//   4 standard normal (a and b unused).
// fault := 0 on success, 1 for bad degrees of freedom, 2 for x < 0 where the law
// has no negative values, 3 for an unknown law; the result is 0 on a fault.
Extended pax(int law, int& fault, Extended a, Extended b, Extended x);

}  // namespace varnel
