/*
 * Fits a regression by least squares, completes the fit with its sums of squares, R2 and F, and
 * writes a report in five sections. EstimateOLS turns away data that cannot be estimated, then
 * calls ComputeOLS, which relies on FitOLS for the coefficients and their covariance. The report
 * functions need the same Y and X as the fit, because residuals are not stored in the result but
 * made again from the coefficients. Sections that compute statistics pass them through the fault
 * scope before building any text, so a floating-point error is raised while the output buffer is
 * still untouched.
 */
#include "apps/regression/MCO.h"

#include <algorithm>
#include <cmath>

#include "apps/regression/loirep.h"
#include "apps/regression/MATMMSI.h"
#include "apps/regression/UToolFloatFaults.h"
#include "platform/UiPort.h"

namespace varnel {

const char* const ReportConstantLabel = "CONSTANTE";
const char* const MsgNoExampleLeft =
    "Aucun exemple sans valeur manquante dans les variables choisies : il n'y a rien à estimer";
const char* const MsgConstantEndogenous =
    "La variable endogène est constante : le coefficient de détermination n'est pas défini";
const char* const MsgNoResidualDegree =
    "Autant d'exemples que de coefficients : il ne reste aucun degré de liberté pour les résidus";
const char* const MsgPerfectFit =
    "Ajustement parfait : les résidus sont tous nuls, les écarts-types et les tests ne sont pas définis";

namespace {

using platform::Cursor;
using platform::Port;

constexpr const char* CRLF = "\r\n";
// Said in place of the portmanteau statistics when there are fewer than four
// examples (no lag to test).
constexpr const char* MsgNoLag = "non calculable (moins de 4 observations)";
constexpr int MaxLag = 36;

// Stage 1 gives Progress1 and stage 10 the value nine further on, so the progress cursors must
// stay consecutive and in stage order.
void ShowStage(int stage) {
  Port().SetCursor(static_cast<Cursor>(static_cast<int>(Cursor::Progress1) + stage - 1));
}

// Restores the arrow cursor however the estimation ends.
struct ArrowAtEnd {
  ~ArrowAtEnd() { Port().SetCursor(Cursor::Default); }
};

std::string F4(Extended v, int width) { return PadRight(FormatDecimals(width, 4, v), width); }
std::string F0(Extended v, int width) { return PadRight(FormatDecimals(width, 0, v), width); }

// The constant's coefficient comes after those of the named variables: with two exogenous
// variables, rows 1 and 2 take their names and row 3 takes the constant's label.
std::string RowLabel(const TRegressionDescription& d, int i) {
  return i <= d.ExogenousCount() ? d.Exogenous[std::size_t(i - 1)] : ReportConstantLabel;
}

// Limited to the rows b really has, since At does not check its indices and the description is a
// separate argument that could announce more coefficients.
int CoefficientRows(const TRegressionDescription& d, const PManipMatMM& b) {
  return std::min(d.ExogenousCount() + (d.HasConstant ? 1 : 0), b.Rows());
}

std::string Coefficients(const TRegressionDescription& d, const PManipMatMM& b,
                         const PManipMatMM& covariance, TFloatFaultScope& faults) {
  const int rows = CoefficientRows(d, b);
  // One element more than the rows, so that the indices run from 1 like those of the matrices;
  // element 0 is not used.
  std::vector<Extended> s(std::size_t(rows) + 1), t(std::size_t(rows) + 1);
  for (int i = 1; i <= rows; ++i) {
    s[std::size_t(i)] = std::sqrt(covariance.At(i, i));
    // The ratio of the coefficient to its standard error: b = 3 with variance 4 gives s = 2 and t
    // = 1.5.
    t[std::size_t(i)] = b.At(i, 1) / s[std::size_t(i)];
  }
  // Comes after all the divisions and before the table: a zero variance makes the ratio above
  // divide by zero, and a negative one has no real square root.
  faults.Check();
  std::string out = PadRight("Variables", 20) + PadRight("Coefficients", 15) +
                    PadRight("Ecart-Type", 15) + PadRight("t de Student", 15) + CRLF;
  out += RepeatChar(60, '-') + CRLF;
  for (int i = 1; i <= rows; ++i)
    out += PadRight(RowLabel(d, i), 15) + F4(b.At(i, 1), 15) + F4(s[std::size_t(i)], 15) +
           F4(t[std::size_t(i)], 15) + CRLF;
  return out;
}

// Builds each interval as b - t s to b + t s, with s from the covariance passed in and t taken for
// n - p degrees of freedom. With b = 3, a variance of 4 and t = 2, the bounds are -1 and 7.
std::string Bounds(const TRegressionDescription& d, const PManipMatMM& y, const PManipMatMM& x,
                   const PManipMatMM& b, const PManipMatMM& covariance, TFloatFaultScope& faults) {
  const int rows = CoefficientRows(d, b);
  const Extended t = StudentCritical5(int64_t(y.Rows()) - x.Cols());
  std::vector<Extended> lo(std::size_t(rows) + 1), hi(std::size_t(rows) + 1);
  for (int i = 1; i <= rows; ++i) {
    const Extended s = std::sqrt(covariance.At(i, i));
    lo[std::size_t(i)] = b.At(i, 1) - t * s;
    hi[std::size_t(i)] = b.At(i, 1) + t * s;
  }
  faults.Check(t);
  std::string out = PadRight("Variables", 20) + PadRight("Borne Inférieure", 20) +
                    PadRight("Borne Supérieure", 20) + CRLF;
  out += RepeatChar(60, '-') + CRLF;
  for (int i = 1; i <= rows; ++i)
    out += PadRight(RowLabel(d, i), 15) + F4(lo[std::size_t(i)], 20) +
           F4(hi[std::size_t(i)], 15) + CRLF;
  return out;
}

std::string Variance(const TOLSResult& fit, int omitted) {
  // A constant Y leaves R2 undefined: the division by SCT = 0 faults.
  if (!fit.R2Defined) {
    // Mirrors the arithmetic of R2 = explained / total: 0 / 0 is an invalid operation, while any
    // other value over 0 is a division by zero.
    if (fit.ExplainedSum == 0) throw EInvalidOp();
    throw EZeroDivide();
  }
  std::string out = PadRight("Analyse de variance", 20) + PadRight("Somme des carrés", 20) +
                    PadRight("Degré de liberté", 20) + CRLF;
  out += RepeatChar(75, '-') + CRLF;
  out += PadRight("Expliqués", 25) + F4(fit.ExplainedSum, 25) + F0(fit.ExplainedDf, 25) + CRLF;
  out += PadRight("Résiduels", 25) + F4(fit.ResidualSum, 25) + F0(fit.ResidualDf, 25) + CRLF;
  out += RepeatChar(75, '-') + CRLF;
  out += PadRight("Total", 25) + F4(fit.TotalSum, 25) + F0(fit.TotalDf, 25) + CRLF;
  out += CRLF;
  out += PadRight("Coefficient de determination ::: ", 30) + F4(fit.R2, 15) + CRLF;
  out += PadRight("Coefficient de determination corrigé ::: ", 35) + F4(fit.AdjustedR2, 15) + CRLF;
  if (omitted > 0)
    out += PadRight("Exemples écartés (valeur manquante) ::: ", 35) + F0(omitted, 15) + CRLF;
  return out;
}

std::string Normality(const PManipMatMM& y, const PManipMatMM& x, const PManipMatMM& b,
                      TFloatFaultScope& faults) {
  const std::vector<Extended> e = RegressionResiduals(y, x, b);
  const Extended n = Extended(e.size());
  const TResidualMoments mo = ResidualMoments(e);
  const Extended m = mo.Mean, sd = mo.Deviation, skew = mo.Skewness, kurt = mo.Kurtosis;
  // The kurtosis already has 3 subtracted, so both terms are zero for a normal shape. With n =
  // 100, skewness 0.6 and kurtosis 1, jb = 100 (0.06 + 0.0417), about 10.17.
  const Extended jb = n * (skew * skew / 6.0L + kurt * kurt / 24.0L);
  // For normal data skewness has a variance near 6 / n and kurtosis near 24 / n, so multiplying by
  // the root of the inverse standardizes each. The absolute value and the factor 2 make both tests
  // two-sided.
  const Extended sigSkew =
      2.0L * (1.0L - QuickNormalDistribution(std::fabs(std::sqrt(n / 6.0L) * skew)));
  const Extended sigKurt =
      2.0L * (1.0L - QuickNormalDistribution(std::fabs(std::sqrt(n / 24.0L) * kurt)));
  // Only the upper tail counts here: jb is a sum of squares, and large values alone speak against
  // normality. The 2 degrees of freedom come from its two terms.
  const Extended sigJb = 1.0L - QuickChiSquareDistribution(2, jb);
  faults.Check(m, sd, skew, kurt, jb, sigSkew, sigKurt, sigJb);
  std::string out = std::string("Test de Normalité des résidus") + CRLF;
  out += std::string("-----------------------------") + CRLF;
  out += CRLF;
  out += PadRight("Moyenne des résidus :::", 25) + F4(m, 15) + CRLF;
  out += CRLF;
  out += PadRight("Ecart-type estimé :::", 25) + F4(sd, 15) + CRLF;
  out += CRLF;
  out += PadRight("Skewness :::", 25) + F4(skew, 15) + PadRight(" (Signif: ", 10) +
         F4(sigSkew, 15) + ")" + CRLF;
  out += PadRight("Kurtosis :::", 25) + F4(kurt, 15) + PadRight(" (Signif: ", 10) +
         F4(sigKurt, 15) + ")" + CRLF;
  out += CRLF;
  out += PadRight("Lambda de Bera Jarque :::", 25) + F4(jb, 15) + PadRight(" (Signif: ", 10) +
         F4(sigJb, 15) + ")" + CRLF;
  return out;
}

std::string Autocorrelation(const PManipMatMM& y, const PManipMatMM& x, const PManipMatMM& b,
                            TFloatFaultScope& faults) {
  const TResidualAutocorrelation a = ResidualAutocorrelation(RegressionResiduals(y, x, b), x.Cols());
  const Extended d = a.DurbinWatson, r1 = a.R1, r1c = a.R1Corrected, bp = a.BoxPierce,
                 lb = a.LjungBox, rhoDw = a.RhoDurbinWatson, rhoTheil = a.RhoTheilNagar;
  const int lags = a.Lags;
  // Set to zero so that the fault check below gets defined values when there is no lag; in that
  // case they are not printed.
  Extended sigBp = 0.0L, sigLb = 0.0L;
  // A chi-square distribution needs at least one degree of freedom, hence no call for zero lags.
  if (lags > 0) {
    sigBp = 1.0L - QuickChiSquareDistribution(lags, bp);
    sigLb = 1.0L - QuickChiSquareDistribution(lags, lb);
  }
  faults.Check(d, r1, r1c, bp, lb, sigBp, sigLb, rhoDw, rhoTheil);
  std::string out = std::string("Test d'autocorrélation des résidus") + CRLF;
  out += std::string("----------------------------------") + CRLF;
  out += PadRight("Durbin-Watson :::", 25) + F4(d, 15) + CRLF;
  const std::string lag = "(" + FormatDecimals(0, 0, lags) + ") :::";
  if (lags > 0) {
    out += PadRight("Box-Pierce ", 15) + PadRight(lag, 10) + F4(bp, 15) +
           PadRight(" (Signif:", 10) + F4(sigBp, 15) + ")" + CRLF;
    out += PadRight("Q de Ljung-Box", 15) + PadRight(lag, 10) + F4(lb, 15) +
           PadRight(" (Signif:", 10) + F4(sigLb, 15) + ")" + CRLF;
  } else {
    out += PadRight("Box-Pierce ", 15) + PadRight(lag, 10) + MsgNoLag + CRLF;
    out += PadRight("Q de Ljung-Box", 15) + PadRight(lag, 10) + MsgNoLag + CRLF;
  }
  out += CRLF;
  out += std::string("Estimateurs E.G.L.S de rho") + CRLF;
  out += std::string("--------------------------") + CRLF;
  out += PadRight("[Rho=1-d/2] :::", 25) + F4(rhoDw, 15) + CRLF;
  out += PadRight("[Rho de Theil-Nagar :::", 25) + F4(rhoTheil, 15) + CRLF;
  out += PadRight("[Rho=r1] :::", 25) + F4(r1, 15) + CRLF;
  out += PadRight("[Rho=r1 corrigé] :::", 25) + F4(r1c, 15) + CRLF;
  return out;
}

}  // namespace

// Multiplies out X b one row at a time, adding the terms in column order. PerfectFit repeats this
// sum in the same order, and a change to one must be made in the other for their residuals to
// agree.
std::vector<Extended> FittedValues(const PManipMatMM& x, const PManipMatMM& b) {
  std::vector<Extended> f(std::size_t(x.Rows()));
  for (int i = 1; i <= x.Rows(); ++i) {
    const Extended* xi = x.Row(i);
    Extended fitted = 0.0L;
    for (int m = 0; m < x.Cols(); ++m) fitted += xi[m] * b.At(m + 1, 1);
    f[std::size_t(i - 1)] = fitted;
  }
  return f;
}

// Overwrites the fitted values with Y minus them, which saves a second vector. Y may not have more
// rows than X, because the vector has one element per row of X and is indexed by the rows of Y.
std::vector<Extended> RegressionResiduals(const PManipMatMM& y, const PManipMatMM& x,
                                          const PManipMatMM& b) {
  std::vector<Extended> e = FittedValues(x, b);
  for (int i = 1; i <= y.Rows(); ++i) e[std::size_t(i - 1)] = y.At(i, 1) - e[std::size_t(i - 1)];
  return e;
}

// Makes one pass for the mean and a second for the centred powers, all divided by n and not n - 1.
// The kurtosis is the excess over the normal value 3: residuals -1 and 1 give mean 0, deviation 1,
// skewness 0 and kurtosis 1 - 3 = -2. At least two different residuals are needed, otherwise the
// deviation is zero and divides the higher moments.
TResidualMoments ResidualMoments(const std::vector<Extended>& e) {
  const Extended n = Extended(e.size());
  Extended sum = 0.0L;
  for (Extended v : e) sum += v;
  TResidualMoments r;
  r.Mean = sum / n;
  Extended s2 = 0.0L, s3 = 0.0L, s4 = 0.0L;
  for (Extended v : e) {
    const Extended c = v - r.Mean;
    s2 += c * c;
    s3 += c * c * c;
    s4 += c * c * c * c;
  }
  r.Deviation = std::sqrt(s2 / n);
  const Extended sd = r.Deviation;
  r.Skewness = (s3 / n) / (sd * sd * sd);
  r.Kurtosis = (s4 / n) / (sd * sd * sd * sd) - 3.0L;
  return r;
}

// Derives all its statistics from sums of products of residuals in their row order, so the rows
// must be in time order for them to mean anything. For e = 1, -1, 1, -1: D = 12, R = -3 and Q = 4,
// hence Durbin-Watson 3, R1 = -0.75 and a rho of 1 - 3/2 = -0.5. Its single lag gives Box-Pierce 4
// x 0.5625 = 2.25 and Ljung-Box 4 x 6 x 0.5625 / 3 = 4.5.
TResidualAutocorrelation ResidualAutocorrelation(const std::vector<Extended>& e, int p) {
  const std::size_t count = e.size();
  const Extended n = Extended(count);
  Extended D = 0.0L, R = 0.0L, Q = 0.0L;
  for (std::size_t t = 1; t < count; ++t) {
    const Extended diff = e[t] - e[t - 1];
    D += diff * diff;
    R += e[t] * e[t - 1];
  }
  for (Extended v : e) Q += v * v;
  TResidualAutocorrelation a;
  a.DurbinWatson = D / Q;
  a.R1 = R / Q;
  // R pairs each residual with the one before it, so the last residual is never the earlier of a
  // pair and its square leaves the denominator. In the example above this gives -3 / (4 - 1) = -1.
  // The test on count avoids reading before the start of an empty vector.
  a.R1Corrected = R / (Q - (count > 0 ? e[count - 1] * e[count - 1] : 0.0L));
  // A quarter of the examples, rounded down and capped: 30 examples give 7 lags, 200 give 36, and
  // fewer than 4 give none, which leaves both sums at zero.
  a.Lags = int(std::min<std::size_t>(count / 4, MaxLag));
  Extended bpSum = 0.0L, lbSum = 0.0L;
  for (int j = 1; j <= a.Lags; ++j) {
    Extended c = 0.0L;
    for (std::size_t t = std::size_t(j); t < count; ++t) c += e[t] * e[t - std::size_t(j)];
    const Extended ratio2 = (c / Q) * (c / Q);
    bpSum += ratio2;
    // Only n - j products enter the sum for lag j, and this weight makes up for the shorter sums.
    // The divisor stays positive because j is at most n / 4.
    lbSum += ratio2 / (n - j);
  }
  a.BoxPierce = n * bpSum;
  a.LjungBox = n * (n + 2.0L) * lbSum;
  a.RhoDurbinWatson = 1.0L - a.DurbinWatson / 2.0L;
  const Extended pn2 = (Extended(p) / n) * (Extended(p) / n);
  // Requires p to differ from n, since p = n makes the divisor zero.
  a.RhoTheilNagar = (a.RhoDurbinWatson + pn2) / (1.0L - pn2);
  return a;
}

// Lets FitOLS fill the matrices, then derives the sums of squares, the zero-residual flag, R2 and
// F from sigma2 and Y. An undefined R2 or F is marked by its flag and not computed, so callers
// must read R2Defined and FDefined first. The cursor follows the stages of the fit and returns to
// the arrow even when FitOLS throws.
TOLSResult ComputeOLS(const PManipMatMM& y, const PManipMatMM& x) {
  ArrowAtEnd arrow;
  const int n = y.Rows();
  const int p = x.Cols();
  TOLSResult r{PManipMatMM(p, 1), PManipMatMM(p, p), PManipMatMM(p, p)};
  TOLSWorkspace work(p);
  TEndogenousSums endogenous;
  r.ResidualVariance = FitOLS(y, x, r.Coefficients, r.CoefficientCovariance, r.InverseXtX, work,
                              MsgSingularMatrix, ShowStage, &endogenous);
  // These degrees count the constant as one of the p columns: n = 20 and p = 3 give 2, 17 and 19,
  // the first two adding up to the third.
  r.ExplainedDf = p - 1;
  r.ResidualDf = n - p;
  r.TotalDf = n - 1;
  // FitOLS returns e'e already divided by n - p, so multiplying back recovers the sum: sigma2 = 2
  // with 17 degrees gives 34.
  r.ResidualSum = Extended(r.ResidualDf) * r.ResidualVariance;
  // SCT and the largest |Y| from the cross products' pass, or as
  // SumOfSquares makes SCT, the largest |Y| read on the way.
  Extended largest = endogenous.Largest;
  r.TotalSum = endogenous.Total;
  if (!endogenous.Known) {
    Extended sum = 0.0L;
    largest = 0.0L;
    for (int i = 1; i <= n; ++i) {
      const Extended v = y.At(i, 1);
      sum += v;
      largest = std::max(largest, std::fabs(v));
    }
    const Extended mean = sum / n;
    Extended squares = 0.0L;
    for (int i = 1; i <= n; ++i) {
      const Extended d = y.At(i, 1) - mean;
      squares += d * d;
    }
    r.TotalSum = squares;
  }
  // Every residual is within the bound when e'e is below its square, and one
  // at least is beyond it when e'e exceeds n times its square; in between (or
  // when e'e is not a number) the residuals themselves tell.
  const Extended bound = 1e-13L * largest;
  const Extended sse = r.ResidualSum;
  // The 1e-6 margins send sums close to either limit to the residual test, since rounding in e'e
  // could put them on the wrong side. With a largest |Y| of 1000 and n = 100 the bound is 1e-10:
  // above about 1e-18 some residual must exceed it, and below about 1e-20 none can.
  if (sse > Extended(n) * bound * bound * (1.0L + 1e-6L))
    r.ZeroResiduals = false;
  else if (sse < bound * bound * (1.0L - 1e-6L))
    r.ZeroResiduals = true;
  else
    r.ZeroResiduals = PerfectFit(y, x, r.Coefficients);
  r.ExplainedSum = r.TotalSum - r.ResidualSum;
  // Excludes both divisors that could be zero below: the total sum for R2 and the residual degrees
  // for the adjusted R2.
  r.R2Defined = r.TotalSum > 0.0L && r.ResidualDf > 0;
  if (r.R2Defined) {
    r.R2 = r.ExplainedSum / r.TotalSum;
    // With n = 20, p = 3 and R2 = 0.8, this is 1 - 19/17 x 0.2, about 0.776.
    r.AdjustedR2 = 1.0L - Extended(r.TotalDf) / Extended(r.ResidualDf) * (1.0L - r.R2);
  }
  r.FDefined = r.ExplainedDf > 0 && r.ResidualDf > 0 && r.ResidualSum > 0.0L;
  // With explained sum 80 on 2 degrees and residual sum 20 on 17, F = 40 / (20/17) = 34.
  if (r.FDefined)
    r.F = (r.ExplainedSum / Extended(r.ExplainedDf)) / (r.ResidualSum / Extended(r.ResidualDf));
  return r;
}

// Scales with Y, so changing its unit does not change the verdict. ComputeOLS writes the same
// factor in its own bound; the two must change together, or its shortcuts would disagree with
// PerfectFit.
Extended ZeroResidualBound(const PManipMatMM& y) {
  Extended largest = 0.0L;
  for (int i = 1; i <= y.Rows(); ++i) largest = std::max(largest, std::fabs(y.At(i, 1)));
  return 1e-13L * largest;
}

bool PerfectFit(const PManipMatMM& y, const PManipMatMM& x, const PManipMatMM& b) {
  const Extended bound = ZeroResidualBound(y);
  const int p = x.Cols();
  for (int i = 1; i <= x.Rows(); ++i) {
    // The residual as RegressionResiduals makes it.
    const Extended* xi = x.Row(i);
    Extended fitted = 0.0L;
    for (int m = 0; m < p; ++m) fitted += xi[m] * b.At(m + 1, 1);
    if (std::fabs(y.At(i, 1) - fitted) > bound) return false;
  }
  return true;
}

// Checks what the data alone can show before paying for the fit, then the perfect fit, known only
// afterwards. The empty case must come first, because the constant test also holds for zero rows
// and would give the wrong message. A single row counts as constant too. Fewer rows than columns
// is left to FitOLS, which raises the singular matrix error.
TOLSResult EstimateOLS(const PManipMatMM& y, const PManipMatMM& x) {
  if (y.Rows() == 0) throw EVarnelError(MsgNoExampleLeft);
  bool constant = true;
  for (int i = 2; i <= y.Rows() && constant; ++i) constant = y.At(i, 1) == y.At(1, 1);
  if (constant) throw EVarnelError(MsgConstantEndogenous);
  if (y.Rows() == x.Cols()) throw EVarnelError(MsgNoResidualDegree);
  TOLSResult fit = ComputeOLS(y, x);
  if (fit.ZeroResiduals) throw EVarnelError(MsgPerfectFit);
  return fit;
}

// Writes one section, 0 to 4; another number leaves the buffer as it was. The covariance is
// separate from the fit so that a corrected one can be substituted: it changes the standard
// errors, t ratios and bounds of sections 0 and 1, while sections 2 to 4 do not use it. The text
// is appended only once complete, so an error in a section adds nothing.
void WriteRegressionReport(int section, const TRegressionDescription& description,
                           const PManipMatMM& y, const PManipMatMM& x, const TOLSResult& fit,
                           const PManipMatMM& covariance, TTextBuffer& buffer, int omitted) {
  TFloatFaultScope faults;
  const PManipMatMM& b = fit.Coefficients;
  std::string text;
  switch (section) {
    case 0: text = Coefficients(description, b, covariance, faults); break;
    case 1: text = Bounds(description, y, x, b, covariance, faults); break;
    case 2: text = Variance(fit, omitted); break;
    case 3: text = Normality(y, x, b, faults); break;
    case 4: text = Autocorrelation(y, x, b, faults); break;
    default: return;
  }
  AppendToBuffer(text, buffer);
}

// Joins the five sections with the fit's own covariance, each preceded by a line break. An error
// in one section leaves the function, so no partial report is returned.
std::string RegressionReport(const TRegressionDescription& description, const PManipMatMM& y,
                             const PManipMatMM& x, const TOLSResult& fit, int omitted) {
  std::string report;
  for (int section = 0; section <= 4; ++section) {
    TTextBuffer buffer;
    WriteRegressionReport(section, description, y, x, fit, fit.CoefficientCovariance, buffer,
                          omitted);
    report += CRLF + buffer;
  }
  return report;
}

// Puts the title first and a line break after each section, and passes the caller's covariance in
// place of the fit's. The count of omitted examples is left at its default.
std::string CorrectedRegressionReport(const std::string& title,
                                      const TRegressionDescription& description,
                                      const PManipMatMM& y, const PManipMatMM& x,
                                      const TOLSResult& fit, const PManipMatMM& covariance) {
  std::string report = title;
  for (int section = 0; section <= 4; ++section) {
    TTextBuffer buffer;
    WriteRegressionReport(section, description, y, x, fit, covariance, buffer);
    report += buffer + CRLF;
  }
  return report;
}

}  // namespace varnel
