// Ordinary least squares and the five-section text report of a regression.
#pragma once

#include <string>
#include <vector>

#include "apps/regression/MATRIXMM.h"
#include "apps/regression/mon_str.h"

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

// The result of an estimation, computed once by ComputeOLS; the report, the
// result window and the bench driver print it. The caller owns it.
struct TOLSResult {
  PManipMatMM Coefficients;          // b, p x 1
  PManipMatMM InverseXtX;            // (X'X)^-1, p x p
  PManipMatMM CoefficientCovariance; // var(b) = sigma2 (X'X)^-1, p x p
  Extended ResidualVariance = 0;    // sigma2 = e'e / (n - p)

  // The analysis of variance of Y (n examples) on X (p coefficients).
  int ExplainedDf = 0;              // p - 1
  int ResidualDf = 0;               // n - p
  int TotalDf = 0;                  // n - 1
  Extended ResidualSum = 0;         // SCR = (n - p) sigma2
  Extended TotalSum = 0;            // SCT, the sum of squares of Y about its mean
  Extended ExplainedSum = 0;        // SCE = SCT - SCR
  // R2 = SCE / SCT and the adjusted 1 - (n - 1) / (n - p) (1 - R2), when SCT > 0.
  bool R2Defined = false;
  Extended R2 = 0;
  Extended AdjustedR2 = 0;
  // F = (SCE / (p - 1)) / (SCR / (n - p)), when p > 1 and SCR > 0.
  bool FDefined = false;
  Extended F = 0;
  // Every residual within ZeroResidualBound(Y): a perfect fit.
  bool ZeroResiduals = false;
};

// The fit of Y (n x 1) on X (n x p). X'X and X'Y are accumulated in one pass
// over the examples; the cursor shows the progress of the ten stages and is
// the arrow again at the end. Raises "Matrice singulière" for a singular or
// nearly singular X'X (and when n < p) and the floating-point error of a
// degenerate computation (n = p divides by zero); nothing is returned then.
// The statistics that a constant Y or an exact fit leave undefined are only
// marked so: the refits of the diagnostics meet such cases.
TOLSResult ComputeOLS(const PManipMatMM& y, const PManipMatMM& x);

// What a regression the user asked for is refused with, besides a singular X'X.
extern const char* const MsgNoExampleLeft;       // no example without a missing value
extern const char* const MsgConstantEndogenous;  // every value of Y the same
extern const char* const MsgPerfectFit;          // every residual zero
extern const char* const MsgNoResidualDegree;    // as many examples as coefficients

// The size below which a residual of a fit of Y counts as zero: 1e-13 of Y's
// largest magnitude (what is left of an exact fit after rounding).
Extended ZeroResidualBound(const PManipMatMM& y);
// True when every residual of the fit b is zero next to the scale of Y.
bool PerfectFit(const PManipMatMM& y, const PManipMatMM& x, const PManipMatMM& b);

// The estimation of a regression the user asked for: ComputeOLS, refused
// with a message naming the case when no example is left (MsgNoExampleLeft),
// when Y is constant (MsgConstantEndogenous), when there are as many examples
// as coefficients (MsgNoResidualDegree) and when the fit is perfect
// (MsgPerfectFit), where the standard errors, the tests and the residuals'
// statistics are not defined.
TOLSResult EstimateOLS(const PManipMatMM& y, const PManipMatMM& x);

// Appends section `section` (0 coefficients, 1 confidence bounds, 2 analysis
// of variance, 3 normality of the residuals, 4 autocorrelation of the
// residuals) of the fit of Y on X to the buffer; `covariance` is the var(b)
// whose standard errors sections 0 and 1 print (the fit's, or a correction's).
// `omitted` is the number of examples left out for a missing value; section 2
// states it when it is not 0. A degenerate computation raises its
// floating-point error and appends nothing.
void WriteRegressionReport(int section, const TRegressionDescription& description,
                           const PManipMatMM& y, const PManipMatMM& x, const TOLSResult& fit,
                           const PManipMatMM& covariance, TTextBuffer& buffer, int omitted = 0);

// The five sections in order, each after a line break, as one text: the
// report of a regression. The first section that fails raises its error.
std::string RegressionReport(const TRegressionDescription& description, const PManipMatMM& y,
                             const PManipMatMM& x, const TOLSResult& fit, int omitted = 0);

// The fitted values X b, one per row of X.
std::vector<Extended> FittedValues(const PManipMatMM& x, const PManipMatMM& b);
// The residuals e = Y - X b, one per row of Y.
std::vector<Extended> RegressionResiduals(const PManipMatMM& y, const PManipMatMM& x,
                                          const PManipMatMM& b);

// The moments of the residuals (with n, not n - 1): mean, standard deviation,
// skewness and excess kurtosis. A zero deviation makes the last two fault.
struct TResidualMoments {
  Extended Mean = 0, Deviation = 0, Skewness = 0, Kurtosis = 0;
};
TResidualMoments ResidualMoments(const std::vector<Extended>& e);

// The autocorrelation of the residuals: Durbin-Watson d, the lag-1
// autocorrelation r1 = sum e(t) e(t-1) / sum e(t)^2 and its corrected form,
// the lag count L = n / 4 (at most 36), Box-Pierce and Ljung-Box over L lags,
// and the estimates of rho 1 - d / 2 and Theil-Nagar's (p columns of X).
// Zero residuals make the ratios fault; with L = 0 both statistics are 0.
struct TResidualAutocorrelation {
  Extended DurbinWatson = 0, R1 = 0, R1Corrected = 0, BoxPierce = 0, LjungBox = 0;
  Extended RhoDurbinWatson = 0, RhoTheilNagar = 0;
  int Lags = 0;
};
TResidualAutocorrelation ResidualAutocorrelation(const std::vector<Extended>& e, int p);

// Sections 0 to 4 of the report of a corrected regression, each followed by
// a line break, after the title: what the corrections write for the
// regression they re-estimate (covariance is the var(b) the correction
// reports). The first section that fails raises its error.
std::string CorrectedRegressionReport(const std::string& title,
                                      const TRegressionDescription& description,
                                      const PManipMatMM& y, const PManipMatMM& x,
                                      const TOLSResult& fit, const PManipMatMM& covariance);

// The label of the constant's row in the report.
extern const char* const ReportConstantLabel;  // "CONSTANTE"

}  // namespace varnel
