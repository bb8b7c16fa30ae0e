// Ordinary least squares and the five-section text report of a regression.
#pragma once

#include <string>
#include <vector>

#include "MATRIXMM.h"
#include "mon_str.h"

namespace varnel {

// The last confirmed regression dialog: the endogenous variable, the
// exogenous variables in list order (as many as were chosen), the constant
// flag and the confidence level as typed, in percent.
struct TRegressionDescription {
  std::string Endogenous;
  std::string ConfidenceLevel = "95";
  std::vector<std::string> Exogenous;
  bool HasConstant = true;

  int ExogenousCount() const { return int(Exogenous.size()); }
};

// The result of an estimation; the caller owns it.
struct TOLSResult {
  PManipMatMM Coefficients;          // b, p x 1
  PManipMatMM InverseXtX;            // (X'X)^-1, p x p
  PManipMatMM CoefficientCovariance; // var(b) = sigma2 (X'X)^-1, p x p
  Extended ResidualVariance = 0;    // sigma2 = e'e / (n - p)
};

// The fit of Y (n x 1) on X (n x p). X'X and X'Y are accumulated in one pass
// over the examples; the cursor shows the progress of the ten stages and is
// the arrow again at the end. Raises "Matrice singulière" for a singular X'X
// (and when n < p) and the floating-point error of a degenerate computation
// (n = p divides by zero); nothing is returned then.
TOLSResult ComputeOLS(const PManipMatMM& y, const PManipMatMM& x);

// Appends section `section` (0 coefficients, 1 confidence bounds, 2 analysis
// of variance, 3 normality of the residuals, 4 autocorrelation of the
// residuals) to the buffer. `omitted` is the number of examples left out for a
// missing value; section 2 states it when it is not 0. A degenerate
// computation raises its floating-point error and appends nothing.
void WriteRegressionReport(int section, const TRegressionDescription& description,
                           const PManipMatMM& y, const PManipMatMM& x, const PManipMatMM& b,
                           const PManipMatMM& inverseXtX, const PManipMatMM& covariance,
                           Extended sigma2, TTextBuffer& buffer, int omitted = 0);

// The five sections in order, each after a line break, as one text: the
// report of a regression. The first section that fails raises its error.
std::string RegressionReport(const TRegressionDescription& description, const PManipMatMM& y,
                             const PManipMatMM& x, const TOLSResult& fit, int omitted = 0);

// The label of the constant's row in the report.
extern const char* const ReportConstantLabel;  // "CONSTANTE"

}  // namespace varnel
