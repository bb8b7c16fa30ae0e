// Quantiles by law, and the F and Student wrappers of the regression program.
// They extend the shared distribution wrappers (LOISTAT.h): a fault comes back
// as a sentinel, never as an error, and leaves no floating-point flag behind.
#pragma once

#include "core/data/stats/LOISTAT.h"

namespace varnel {

// The quantile of order p of law 1 chi-square (df1 degrees of freedom), 2 F
// (df1 numerator, df2 denominator), 3 Student (df1), 4 standard normal.
// fault := 0 on success; 1 for bad degrees of freedom (and for Student at
// p = 0.5); 2 for Student or normal with p outside [0.00001, 0.99999]; 3 for an
// unknown law; 4 when the underlying routine faults. The Student quantile
// from the inverse beta ratio is polished by Newton's method to the incomplete
// beta ratio's relative accuracy, near the median and in the far tails alike.
Extended QuantileByLaw(int law, Extended p, Extended df1, Extended df2, int& fault);

// F quantile of order p; -1 on any fault.
Extended FisherQuantile(Extended p, Extended df1, Extended df2);
// Student quantile of order p; -1e37 on any fault.
Extended StudentQuantile(Extended p, Extended df);
// F distribution function at x (df1 numerator, df2 denominator); -1 on any fault.
Extended FisherProbability(Extended x, Extended df1, Extended df2);
// Student distribution function at x (an integer df); -1 on any fault.
Extended StudentProbability(Extended x, Extended df);

}  // namespace varnel
