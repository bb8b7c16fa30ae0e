// The computations of the regression diagnostics and corrections, shared by
// their windows and the bench driver: the normality tests and the Henry line
// of the residuals, the influence measures and DFBETAS by the leave-one-out
// update, the cut-offs of the influence measures, the heteroscedasticity tests
// and the estimates of the residuals' autocorrelation.
//
// Each computation clears the floating-point flags, tests them before it
// returns, and refuses the degenerate cases it can name with a French message
// (EVarnelError) instead of a floating-point fault: no result is returned then.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "apps/regression/MCO.h"
#include "core/data/grid/U_SaveCopyGrid.h"

namespace varnel {

// ---- messages ------------------------------------------------------------------------------

extern const char* const MsgZeroResiduals;          // every residual is zero (a perfect fit)
extern const char* const MsgNotExogenous;           // "Ce n'est pas une des exogènes"
extern const char* const MsgNoVariableSelected;     // "Pas de variables sélectionnées"
extern const char* const MsgBadObservationCount;    // "Nombre d'observations inadéquat"
extern const char* const MsgBadParameters;          // "Paramètres inadéquats"
extern const char* const MsgTooManyGroups;          // more than ten groups
extern const char* const MsgRhoOutOfRange;          // |rho| >= 1
extern const char* const MsgZeroRhoStep;            // a Hildreth-Lu step of 0
extern const char* const MsgNotComputable;          // a probability that cannot be computed

// Raises MsgZeroResiduals when every residual is zero next to the scale of
// Y (ZeroResidualBound, MCO.h): the fit is perfect.
void RequireResiduals(const std::vector<Extended>& e, const PManipMatMM& y);
// Raises a message naming the need when there are not more rows than
// `needed` - 1 (at least `needed` observations are required).
void RequireObservations(int rows, int needed, const char* what);

// A column matrix of the values.
PManipMatMM ColumnMatrix(const std::vector<Extended>& values);

// 1 - the chi-square distribution function with df degrees of freedom at x;
// NaN when it cannot be computed (no degree of freedom, x < 0).
Extended Chi2UpperProbability(Extended df, Extended x);
// A probability with `decimals` decimals, or MsgNotComputable for NaN.
std::string ProbabilityText(Extended p, int decimals);

// ---- normality ------------------------------------------------------------------------------

// The asymptotic tests of the normality window: mean, residual standard
// error sqrt(sigma2), skewness and excess kurtosis (moments with n) with
// their standard errors sqrt(6 / n) and sqrt(24 / n), and Jarque-Bera with
// n - p: (n - p) / 6 (S^2 + K^2 / 4).
struct TNormalityTests {
  Extended Mean = 0, Sigma = 0, Skewness = 0, SkewnessError = 0, Kurtosis = 0, KurtosisError = 0,
           JarqueBera = 0;
};
TNormalityTests NormalityTests(const PManipMatMM& y, const PManipMatMM& x, const TOLSResult& fit);

// The standard normal quantile of p to the precision of extended reals: the
// shared quantile (good to about 1e-7) polished by two Newton steps.
Extended PreciseNormalQuantile(Extended p);

// The Henry line: the sorted residuals against sqrt(sigma2) times the normal
// quantiles of Blom's plotting positions (i - 0.375) / (n + 0.25).
struct THenryPoints {
  std::vector<Extended> Observed;     // x: the residuals, ascending
  std::vector<Extended> Theoretical;  // y
};
THenryPoints HenryPoints(const PManipMatMM& y, const PManipMatMM& x, const TOLSResult& fit);

// ---- influence ------------------------------------------------------------------------------

// The influence measures of every observation (index i - 1 for row i), with
// P = p, the columns of X: h(i) = x(i)' (X'X)^-1 x(i) read directly, the
// residual, s(-i) the residual standard error without the observation,
// RSTUDENT, DFFITS, COVRATIO, Wilks' W, Mahalanobis' distance and Cook's
// distance. Refuses n <= P + 1, zero residuals, an observation with h = 1 and
// an observation without which the others fit perfectly.
struct TInfluenceMeasures {
  int N = 0, P = 0;
  std::vector<Extended> Hat, Residual, DeletedSigma, RStudent, Dffits, CovRatio, Wilks, Mahalanobis,
      Cook;
};
TInfluenceMeasures InfluenceMeasures(const PManipMatMM& y, const PManipMatMM& x, const TOLSResult& fit);

// DFBETA(i, j) = b(j) - b(-i)(j) by the leave-one-out update
// (X'X)^-1 x(i) e(i) / (1 - h(i)), and DFBETAS(i, j) = DFBETA(i, j) /
// (sqrt((X'X)^-1(j, j)) s(-i)); n x p values row after row. No refit.
struct TDfBetas {
  int N = 0, P = 0;
  std::vector<Extended> DfBeta, DfBetas;
  Extended At(const std::vector<Extended>& v, int i, int j) const {
    return v[std::size_t(i - 1) * std::size_t(P) + std::size_t(j - 1)];
  }
};
TDfBetas DfBetas(const PManipMatMM& x, const TOLSResult& fit, const TInfluenceMeasures& influence);

// The cut-offs of the influence measures for n observations and P
// parameters: 2P / n, 2 sqrt(P / n), the 97.5 % Student quantile with n - P - 1
// degrees of freedom, [1 - 3P / n, 1 + 3P / n], (n / (n - 1)) (1 - 2P / n),
// ((n - 2) n / (n - 1)) ((2P - 1) / (n - 2P)) (not defined when n <= 2P) and
// the 95 % F quantile with P and n - P degrees of freedom.
struct TInfluenceCutoffs {
  Extended Hat = 0, Dffits = 0, RStudent = 0, CovRatioLow = 0, CovRatioHigh = 0, Wilks = 0,
           Mahalanobis = 0, Cook = 0;
  bool MahalanobisDefined = true;
};
TInfluenceCutoffs InfluenceCutoffs(int n, int p);
// Whether a measure (column 1 to 7 of the measures table: h, |DFFITS|,
// RSTUDENT, |COVRATIO|, Wilks, Mahalanobis, Cook) passes its cut-off.
bool PassesCutoff(const TInfluenceCutoffs& cutoffs, int column, Extended value);

// ---- heteroscedasticity ---------------------------------------------------------------------

// Goldfeld-Quandt: the rows sorted by column `col` of X, the first m and the
// last m fitted apart; F = SCR2 / SCR1 and its one-sided probability on
// (m - p, m - p) degrees of freedom. Refuses m <= p and 2m > n.
struct TGoldfeldQuandt {
  Extended SCR1 = 0, SCR2 = 0, F = 0, Probability = 0;
};
TGoldfeldQuandt GoldfeldQuandt(const PManipMatMM& y, const PManipMatMM& x, int col, int m);

// A test of the residuals' variance on the auxiliary variables Z (their
// columns and the constant, q columns): the statistic and its chi-square
// probability with q - 1 degrees of freedom (NaN when it cannot be computed).
struct TVarianceTest {
  Extended Statistic = 0, Probability = 0;
};
// Park-Glesjer: ln e^2 (e^2 = 0 taken as 1e-8) on Z, M = (SCT - SCR) / 4.9348,
// 0 when negative (the probability is then 1).
TVarianceTest ParkGlesjer(const std::vector<Extended>& e, const PManipMatMM& z);
// Breusch-Pagan, not studentised: e^2 / (e'e / n) on Z, (SCT - SCR) / 2.
TVarianceTest BreuschPagan(const std::vector<Extended>& e, const PManipMatMM& z);

// The sizes typed for consecutive groups, separated by ";" (each piece cut to
// 30 characters; a piece that is not an integer is skipped). Refuses more
// than ten groups.
std::vector<int> ParseGroupSizes(const std::string& text);
// The residual variance of each group of consecutive rows fitted alone.
// Refuses ("Paramètres inadéquats") sizes that do not add up to the rows or
// fewer than two groups, a group of no more rows than coefficients and a
// group that its fit leaves without residual (a variance of zero).
std::vector<Extended> GroupVariances(const PManipMatMM& y, const PManipMatMM& x,
                                     const std::vector<int>& sizes);
// Bartlett's M on the groups and its alternative form M', each with its
// probability (k - 1 degrees of freedom).
struct TBartlett {
  Extended M = 0, Probability = 0, MAlternative = 0, ProbabilityAlternative = 0;
};
TBartlett Bartlett(const PManipMatMM& y, const PManipMatMM& x, const std::vector<int>& sizes);

// ---- autocorrelation corrections ------------------------------------------------------------

// Y and X transformed with rho: the n - 1 quasi-differences Y(t) - rho
// Y(t - 1), or with keepFirst all n rows, the first scaled by sqrt(1 - rho^2).
// Refuses |rho| >= 1 and too few rows for the p coefficients.
void TransformForRho(const PManipMatMM& y, const PManipMatMM& x, Extended rho, bool keepFirst,
                     PManipMatMM& ys, PManipMatMM& xs);

// The estimate of rho and, for the iterative methods, each rho fitted with
// the residual sum of squares (n - 1 - p) sigma2* of its transformed fit.
struct TRhoEstimate {
  Extended Rho = 0;
  std::vector<std::pair<Extended, Extended>> Steps;
  bool Settled = true;  // Cochrane-Orcutt: rho moved by less than 0.005
};
inline constexpr int CochraneOrcuttMaxIterations = 16;
inline constexpr int HildrethLuMaxValues = 10000;
// Cochrane-Orcutt from rho = start: fit the quasi-differences, then rho from
// the untransformed residuals (lag-1 regression with its means), while rho
// moves by 0.005 or more, at most 16 fits.
TRhoEstimate CochraneOrcutt(const PManipMatMM& y, const PManipMatMM& x, Extended start);
// Hildreth-Lu: every rho from `from` by |step| while rho <= to (the first is
// always taken), except those with |rho| >= 1; the first smallest sum of
// squares wins. Refuses a step of 0, more than 10000 values and a range
// without a rho strictly between -1 and 1.
TRhoEstimate HildrethLu(const PManipMatMM& y, const PManipMatMM& x, Extended from, Extended to,
                        Extended step);
// Durbin: Y(t) on Y(t - 1), X(t), X(t - 1) and the constant, t = 2 .. n; rho is
// the coefficient of Y(t - 1). With a constant (X's last column) it is not
// repeated; a model without constant keeps every column and adds none.
Extended DurbinRho(const PManipMatMM& y, const PManipMatMM& x, bool hasConstant);

// ---- tables ---------------------------------------------------------------------------------

// The transformed or weighted data of a correction: one row per observation
// labelled with its number, column "X" the endogenous values, "Z1" .. "Zp"
// the columns of X, every value written "0.000000".
void FillTransformedData(TSaveCopyGrid& grid, const PManipMatMM& y, const PManipMatMM& x);

}  // namespace varnel
