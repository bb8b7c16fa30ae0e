/*
 * Holds the calculations behind the regression diagnostics: normality, influence,
 * heteroscedasticity and autocorrelation, plus the table of transformed data. Most functions check
 * sizes and degenerate residuals first, do their arithmetic inside a fault scope, and return a
 * plain structure; refusals are thrown as EVarnelError. Some results feed others: DfBetas reuses
 * the influence measures, Bartlett the group variances, and both rho searches share one fitter.
 * Matrix rows and columns count from 1, while vectors and the pointers returned by Row count from
 * 0.
 */
#include "apps/regression/UCalcDiagnostics.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "apps/regression/MATMMSI.h"
#include "apps/regression/UToolFloatFaults.h"
#include "apps/regression/xap_u.h"

namespace varnel {

const char* const MsgZeroResiduals =
    "Les résidus sont tous nuls (ajustement parfait) : ce calcul ne s'applique pas";
const char* const MsgNotExogenous = "Ce n'est pas une des exogènes";
const char* const MsgNoVariableSelected = "Pas de variables sélectionnées";
const char* const MsgBadObservationCount = "Nombre d'observations inadéquat";
const char* const MsgBadParameters = "Paramètres inadéquats";
const char* const MsgTooManyGroups = "Dix sous-échantillons au plus";
const char* const MsgRhoOutOfRange = "Rhô doit être strictement compris entre -1 et 1";
const char* const MsgZeroRhoStep = "Le pas de rhô ne peut pas être nul";
const char* const MsgNotComputable = "non calculable";

namespace {

// Stands for a probability that could not be computed; ProbabilityText turns it into
// MsgNotComputable.
constexpr Extended NaN = std::numeric_limits<Extended>::quiet_NaN();

std::string Whole(int v) { return FormatDecimals(0, 0, v); }

// Rows first .. first + count - 1 of A.
PManipMatMM RowsOf(const PManipMatMM& a, int first, int count) {
  // The caller must keep first + count - 1 within the rows of A, as nothing is checked here.
  PManipMatMM r(count, a.Cols());
  for (int i = 1; i <= count; ++i) std::copy_n(a.Row(first + i - 1), a.Cols(), r.Row(i));
  return r;
}

// The residual sum of squares of the fit of v on Z and v's centred sum of squares.
std::pair<Extended, Extended> AuxiliaryFit(const std::vector<Extended>& v, const PManipMatMM& z) {
  const int n = int(v.size());
  const int q = z.Cols();
  if (z.Rows() != n) throw EVarnelError(MsgBadObservationCount);
  // Without a spare row, n - q would be 0 and the residual variance would have no divisor.
  RequireObservations(n, q + 1, "la régression auxiliaire");
  const PManipMatMM column = ColumnMatrix(v);
  const TOLSResult fit = ComputeOLS(column, z);
  // The variance is a sum of squares over n - q, so multiplying by n - q gives the sum back. With
  // a constant in Z, the second value minus the first is the part explained by Z.
  return {Extended(n - q) * fit.ResidualVariance, SumOfSquares(column, 1)};
}

}  // namespace

void RequireResiduals(const std::vector<Extended>& e, const PManipMatMM& y) {
  Extended largest = 0.0L;
  for (Extended v : e) largest = std::max(largest, std::fabs(v));
  // The largest residual is compared with a bound that depends on Y, since a perfect fit still
  // leaves rounding noise instead of exact zeros.
  if (!(largest > ZeroResidualBound(y))) throw EVarnelError(MsgZeroResiduals);
}

void RequireObservations(int rows, int needed, const char* what) {
  if (rows < needed)
    throw EVarnelError(std::string("Pas assez d'observations pour ") + what + " : il en faut au moins " +
                       Whole(needed) + ", il y en a " + Whole(rows));
}

PManipMatMM ColumnMatrix(const std::vector<Extended>& values) {
  PManipMatMM r(int(values.size()), 1);
  for (std::size_t i = 0; i < values.size(); ++i) r.At(int(i + 1), 1) = values[i];
  return r;
}

Extended Chi2UpperProbability(Extended df, Extended x) {
  const Extended c = Chi2Distribution(df, x);
  // The fault code has to be tested before the subtraction, which would turn it into an
  // ordinary-looking number.
  return c == DistributionFault ? NaN : 1.0L - c;
}

std::string ProbabilityText(Extended p, int decimals) {
  return std::isnan(p) ? std::string(MsgNotComputable) : FormatDecimals(0, decimals, p);
}

// ---- normality ------------------------------------------------------------------------------

TNormalityTests NormalityTests(const PManipMatMM& y, const PManipMatMM& x, const TOLSResult& fit) {
  TFloatFaultScope faults;
  const std::vector<Extended> e = RegressionResiduals(y, x, fit.Coefficients);
  RequireObservations(int(e.size()), 2, "les tests de normalité");
  RequireResiduals(e, y);
  const TResidualMoments m = ResidualMoments(e);
  const Extended n = Extended(e.size());
  TNormalityTests t;
  t.Mean = m.Mean;
  t.Sigma = std::sqrt(fit.ResidualVariance);
  t.Skewness = m.Skewness;
  // Large-sample standard errors under normality: n = 96 gives 0.25 here and 0.5 for the kurtosis.
  t.SkewnessError = std::sqrt(6.0L / n);
  t.Kurtosis = m.Kurtosis;
  t.KurtosisError = std::sqrt(24.0L / n);
  // The factor is n - p instead of n, and the kurtosis must be the excess over the normal one,
  // since no 3 is subtracted here. With n = 63, p = 3, skewness 0.5 and kurtosis 1, the statistic
  // is 10 * (0.25 + 0.25) = 5.
  t.JarqueBera = (n - Extended(x.Cols())) / 6.0L * (t.Skewness * t.Skewness + t.Kurtosis * t.Kurtosis / 4.0L);
  faults.Check(t);
  return t;
}

Extended PreciseNormalQuantile(Extended p) {
  Extended x = NormalQuantile(p);
  // The fault code is handed back as it is; Newton steps would change it and hide it from the
  // caller.
  if (x == QuantileFault) return x;
  // Newton's steps on Phi(x) = erfc(-x / sqrt 2) / 2, whose derivative is the density.
  const Extended rootHalf = 0.70710678118654752440L;
  const Extended density = 0.39894228040143267794L;  // 1 / sqrt(2 pi)
  // Calling erfc on -x gives small lower-tail probabilities directly, where 1 + erf(x) would lose
  // their digits by cancellation.
  for (int step = 0; step < 2; ++step)
    x -= (0.5L * std::erfc(-x * rootHalf) - p) / (density * std::exp(-0.5L * x * x));
  return x;
}

THenryPoints HenryPoints(const PManipMatMM& y, const PManipMatMM& x, const TOLSResult& fit) {
  TFloatFaultScope faults;
  THenryPoints h;
  h.Observed = RegressionResiduals(y, x, fit.Coefficients);
  // Sorting pairs the smallest residual with the smallest quantile, at the price of the
  // observation numbers: index i is a rank from here on.
  std::sort(h.Observed.begin(), h.Observed.end());
  const Extended n = Extended(h.Observed.size());
  const Extended s = std::sqrt(fit.ResidualVariance);
  h.Theoretical.resize(h.Observed.size());
  // The shifted ranks stay strictly between 0 and 1, where the quantile is finite: for n = 10 they
  // run from 0.625 / 10.25 = 0.061 to 9.625 / 10.25 = 0.939.
  for (std::size_t i = 0; i < h.Observed.size(); ++i)
    h.Theoretical[i] = s * PreciseNormalQuantile((Extended(i + 1) - 0.375L) / (n + 0.25L));
  faults.Check();
  return h;
}

// ---- influence ------------------------------------------------------------------------------

TInfluenceMeasures InfluenceMeasures(const PManipMatMM& y, const PManipMatMM& x, const TOLSResult& fit) {
  const int n = y.Rows();
  const int p = x.Cols();
  // Leaving one observation out must still leave a degree of freedom: the deleted variance divides
  // by n - p - 1, which is 1 at this minimum.
  RequireObservations(n, p + 2, "les mesures d'influence");
  TFloatFaultScope faults;
  const std::vector<Extended> e = RegressionResiduals(y, x, fit.Coefficients);
  RequireResiduals(e, y);
  TInfluenceMeasures m;
  m.N = n;
  m.P = p;
  for (auto* v : {&m.Hat, &m.Residual, &m.DeletedSigma, &m.RStudent, &m.Dffits, &m.CovRatio, &m.Wilks,
                  &m.Mahalanobis, &m.Cook})
    v->resize(std::size_t(n));
  const PManipMatMM& inverse = fit.InverseXtX;
  const Extended sigma2 = fit.ResidualVariance;
  const Extended sigma = std::sqrt(sigma2);
  const Extended df = Extended(n - p);
  const Extended nn = Extended(n);
  std::vector<Extended> v(static_cast<std::size_t>(p));
  for (int i = 1; i <= n; ++i) {
    const Extended* xi = x.Row(i);
    // The leverage h is x_i' (X'X)^-1 x_i, built up one row of the inverse at a time.
    Extended h = 0.0L;
    for (int a = 0; a < p; ++a) {
      const Extended* row = inverse.Row(a + 1);
      Extended s = 0.0L;
      for (int c = 0; c < p; ++c) s += row[c] * xi[c];
      v[std::size_t(a)] = s;
      h += xi[a] * s;
    }
    const Extended oneMinusH = 1.0L - h;
    // Every measure below that divides by 1 - h would blow up here, so the whole calculation is
    // refused, not just this observation.
    if (oneMinusH <= 1e-10L)
      throw EVarnelError("L'observation " + Whole(i) +
                         " a un levier de 1 (elle seule détermine son ajustement) : "
                         "ses mesures d'influence ne sont pas définies");
    const Extended ei = e[std::size_t(i - 1)];
    // Gives the residual variance without observation i, with no refit. For df = 10, sigma2 = 2, e
    // = 2 and 1 - h = 0.8, it is (20 - 5) / 9 = 1.667.
    const Extended s2 = (df * sigma2 - ei * ei / oneMinusH) / (df - 1.0L);
    if (!(s2 > 0.0L))
      throw EVarnelError("Sans l'observation " + Whole(i) +
                         ", les autres sont ajustées parfaitement : ses mesures d'influence ne sont pas définies");
    const Extended si = std::sqrt(s2);
    // r is scaled by the full-sample sigma and serves Cook's distance; t uses the deleted sigma
    // and serves RStudent, Dffits and CovRatio.
    const Extended r = ei / (std::sqrt(oneMinusH) * sigma);
    const Extended t = ei / (std::sqrt(oneMinusH) * si);
    const Extended w = nn / (nn - 1.0L) * oneMinusH;
    const std::size_t k = std::size_t(i - 1);
    m.Hat[k] = h;
    m.Residual[k] = ei;
    m.DeletedSigma[k] = si;
    m.RStudent[k] = t;
    m.Dffits[k] = t * std::sqrt(h / oneMinusH);
    // The base of the power equals sigma2 / s2, so this is (s2 / sigma2)^p / (1 - h) without
    // another use of the variances.
    m.CovRatio[k] = 1.0L / (std::pow((df - 1.0L) / df + t * t / df, Extended(p)) * oneMinusH);
    m.Wilks[k] = w;
    // Mahalanobis is a function of Wilks alone. The smallest leverage possible with a constant, h
    // = 1 / n, gives w = 1 and a distance of 0.
    m.Mahalanobis[k] = (nn - 2.0L) * nn / (nn - 1.0L) * ((1.0L - w) / w);
    m.Cook[k] = r * r * (h / oneMinusH) / Extended(p);
  }
  faults.Check();
  return m;
}

// The influence measures must come from the same X and fit, because their residuals, leverages and
// deleted sigmas are combined with this inverse. Their calculation has already refused leverages
// of 1, so the division by 1 - h is defined.
TDfBetas DfBetas(const PManipMatMM& x, const TOLSResult& fit, const TInfluenceMeasures& influence) {
  TFloatFaultScope faults;
  const int n = influence.N;
  const int p = influence.P;
  const PManipMatMM& inverse = fit.InverseXtX;
  TDfBetas d;
  d.N = n;
  d.P = p;
  // Both arrays are stored observation by observation: coefficient a of observation k, both from
  // 0, is at k * p + a.
  d.DfBeta.resize(std::size_t(n) * std::size_t(p));
  d.DfBetas.resize(d.DfBeta.size());
  std::vector<Extended> scale(static_cast<std::size_t>(p));
  for (int j = 1; j <= p; ++j) scale[std::size_t(j - 1)] = std::sqrt(inverse.At(j, j));
  for (int i = 1; i <= n; ++i) {
    const std::size_t k = std::size_t(i - 1);
    const Extended* xi = x.Row(i);
    const Extended f = influence.Residual[k] / (1.0L - influence.Hat[k]);
    Extended* beta = d.DfBeta.data() + k * std::size_t(p);
    Extended* betas = d.DfBetas.data() + k * std::size_t(p);
    for (int a = 0; a < p; ++a) {
      const Extended* row = inverse.Row(a + 1);
      Extended s = 0.0L;
      for (int c = 0; c < p; ++c) s += row[c] * xi[c];
      beta[a] = s * f;
      // The standard error uses the sigma estimated without the observation, so an outlier doesn't
      // inflate its own yardstick.
      betas[a] = beta[a] / (scale[std::size_t(a)] * influence.DeletedSigma[k]);
    }
  }
  faults.Check();
  return d;
}

// The bounds depend on n and p alone. For n = 50 and p = 5, they are 0.2 for Hat, 0.632 for
// Dffits, 0.7 and 1.3 for CovRatio, and 0.816 for Wilks.
TInfluenceCutoffs InfluenceCutoffs(int n, int p) {
  TFloatFaultScope faults;
  const Extended nn = n, pp = p;
  TInfluenceCutoffs c;
  c.Hat = 2.0L * pp / nn;
  c.Dffits = 2.0L * std::sqrt(pp / nn);
  c.RStudent = StudentQuantile(0.975L, nn - pp - 1.0L);
  c.CovRatioLow = 1.0L - 3.0L * pp / nn;
  c.CovRatioHigh = 1.0L + 3.0L * pp / nn;
  c.Wilks = nn / (nn - 1.0L) * (1.0L - 2.0L * pp / nn);
  // The Wilks and Mahalanobis bounds are those measures taken at the leverage 2p / n. That
  // leverage reaches 1 when n = 2p, so the distance has a bound only above it: n = 50 and p = 5
  // give about 11.02.
  c.MahalanobisDefined = n > 2 * p;
  if (c.MahalanobisDefined) c.Mahalanobis = (nn - 2.0L) * nn / (nn - 1.0L) * ((2.0L * pp - 1.0L) / (nn - 2.0L * pp));
  c.Cook = FisherQuantile(0.95L, pp, nn - pp);
  faults.Check(c);
  return c;
}

bool PassesCutoff(const TInfluenceCutoffs& c, int column, Extended x) {
  switch (column) {
    case 1: return x > c.Hat;
    case 2: return x > c.Dffits;
    case 3: return std::fabs(x) > c.RStudent;
    case 4: return x <= c.CovRatioLow || x >= c.CovRatioHigh;
    // Wilks falls as the leverage rises, so this is the one column where only small values are
    // flagged.
    case 5: return x < c.Wilks;
    case 6: return c.MahalanobisDefined && x > c.Mahalanobis;
    case 7: return x > c.Cook;
    default: return false;
  }
}

// ---- heteroscedasticity ---------------------------------------------------------------------

TGoldfeldQuandt GoldfeldQuandt(const PManipMatMM& y, const PManipMatMM& x, int col, int m) {
  const int n = y.Rows();
  const int p = x.Cols();
  // Each subsample needs a residual degree of freedom, and the two must not overlap. With n = 30
  // and p = 3, m may go from 4 to 15.
  if (m <= p || 2 * m > n)
    throw EVarnelError("Taille des sous-échantillons inadéquate : il faut plus de " + Whole(p) +
                       " observations par sous-échantillon et au plus " + Whole(n / 2));
  TFloatFaultScope faults;
  PManipMatMM xs = Copy(x);
  PManipMatMM ys = Copy(y);
  // Sorting works on copies and carries Y along, so each response stays with its regressors and
  // the caller's order survives.
  SortRowsByColumn(xs, col, &ys);
  const TOLSResult first = ComputeOLS(RowsOf(ys, 1, m), RowsOf(xs, 1, m));
  // The observations between the two subsamples are left out: n = 30 and m = 12 use rows 1 to 12
  // and 19 to 30.
  const TOLSResult last = ComputeOLS(RowsOf(ys, n - m + 1, m), RowsOf(xs, n - m + 1, m));
  TGoldfeldQuandt g;
  const Extended df = Extended(m - p);
  g.SCR1 = df * first.ResidualVariance;
  g.SCR2 = df * last.ResidualVariance;
  if (!(g.SCR1 > 0.0L))
    throw EVarnelError("Le premier sous-échantillon est ajusté parfaitement (SCR1 = 0) : F n'est pas défini");
  g.F = g.SCR2 / g.SCR1;
  const Extended f = FisherProbability(g.F, df, df);
  // The tail on the side of the observed ratio is taken: the upper one for F = 2, the lower one
  // for F = 0.5.
  g.Probability = f == DistributionFault ? NaN : g.F > 1.0L ? 1.0L - f : f;
  faults.Check(g.F);
  return g;
}

TVarianceTest ParkGlesjer(const std::vector<Extended>& e, const PManipMatMM& z) {
  TFloatFaultScope faults;
  std::vector<Extended> l(e.size());
  for (std::size_t i = 0; i < e.size(); ++i) {
    const Extended e2 = e[i] * e[i];
    // A zero residual has no logarithm, so its square is replaced by 1e-8 and the observation
    // stays in the fit.
    l[i] = std::log(e2 == 0.0L ? 1e-8L : e2);
  }
  const auto [scr, sct] = AuxiliaryFit(l, z);
  TVarianceTest t;
  // The divisor is pi^2 / 2, the variance of the logarithm of a chi-square variable with one
  // degree of freedom. Rounding can make the explained sum slightly negative; it is then set to 0,
  // with probability 1.
  t.Statistic = std::max(0.0L, (sct - scr) / 4.9348L);
  t.Probability = t.Statistic > 0.0L ? Chi2UpperProbability(z.Cols() - 1, t.Statistic) : 1.0L;
  faults.Check(t.Statistic);
  return t;
}

TVarianceTest BreuschPagan(const std::vector<Extended>& e, const PManipMatMM& z) {
  TFloatFaultScope faults;
  Extended sum = 0.0L;
  for (Extended v : e) sum += v * v;
  if (!(sum > 0.0L)) throw EVarnelError(MsgZeroResiduals);
  // This mean divides by n, not n - p, so the scaled squares average 1: residuals 1 and 3 have
  // mean square 5 and give 0.2 and 1.8.
  const Extended s = sum / Extended(e.size());
  std::vector<Extended> g(e.size());
  for (std::size_t i = 0; i < e.size(); ++i) g[i] = e[i] * e[i] / s;
  const auto [scr, sct] = AuxiliaryFit(g, z);
  TVarianceTest t;
  t.Statistic = (sct - scr) / 2.0L;
  // One degree of freedom per column of Z apart from its constant.
  t.Probability = Chi2UpperProbability(z.Cols() - 1, t.Statistic);
  faults.Check(t.Statistic);
  return t;
}

std::vector<int> ParseGroupSizes(const std::string& text) {
  std::vector<int> sizes;
  std::size_t start = 0;
  // The loop also runs when start equals the length, which handles the empty text and a final
  // semicolon; the empty piece is then dropped.
  while (start <= text.size()) {
    std::size_t end = text.find(';', start);
    if (end == std::string::npos) end = text.size();
    std::string piece = text.substr(start, std::min<std::size_t>(end - start, 30));
    const std::size_t b = piece.find_first_not_of(' ');
    const std::size_t e = piece.find_last_not_of(' ');
    piece = b == std::string::npos ? std::string() : piece.substr(b, e - b + 1);
    int v = 0;
    const auto r = std::from_chars(piece.data(), piece.data() + piece.size(), v);
    // Only pieces that are whole integers count: "10; 12;;x" gives 10 and 12. Zero and negative
    // sizes pass here and are refused by GroupVariances.
    if (!piece.empty() && r.ec == std::errc() && r.ptr == piece.data() + piece.size()) sizes.push_back(v);
    start = end + 1;
  }
  if (sizes.size() > 10) throw EVarnelError(MsgTooManyGroups);
  return sizes;
}

std::vector<Extended> GroupVariances(const PManipMatMM& y, const PManipMatMM& x,
                                     const std::vector<int>& sizes) {
  const int p = x.Cols();
  // The wider sum keeps large typed sizes from overflowing before they are compared with n.
  long long total = 0;
  for (int s : sizes) total += s;
  if (sizes.size() < 2 || total != y.Rows()) throw EVarnelError(MsgBadParameters);
  for (int s : sizes)
    if (s <= p)
      throw EVarnelError("Chaque sous-échantillon doit compter plus de " + Whole(p) +
                         " observations (une par coefficient, et une de plus)");
  TFloatFaultScope faults;
  std::vector<Extended> variances;
  int first = 1;
  for (std::size_t g = 0; g < sizes.size(); ++g) {
    const int size = sizes[g];
    const PManipMatMM yg = RowsOf(y, first, size);
    const PManipMatMM xg = RowsOf(x, first, size);
    const TOLSResult fit = ComputeOLS(yg, xg);
    Extended largest = 0.0L;
    for (Extended v : RegressionResiduals(yg, xg, fit.Coefficients)) largest = std::max(largest, std::fabs(v));
    // A zero variance would break both uses of the result: Bartlett takes its logarithm and the
    // weighting divides by its square root. The bound comes from the group's own Y.
    if (!(largest > ZeroResidualBound(yg)))
      throw EVarnelError("Le sous-échantillon " + Whole(int(g + 1)) +
                         " est ajusté parfaitement : sa variance résiduelle est nulle");
    variances.push_back(fit.ResidualVariance);
    // Groups are consecutive rows in the given order: sizes 10 and 12 cover rows 1 to 10 and 11 to
    // 22.
    first += size;
  }
  faults.Check();
  return variances;
}

TBartlett Bartlett(const PManipMatMM& y, const PManipMatMM& x, const std::vector<int>& sizes) {
  const std::vector<Extended> s2 = GroupVariances(y, x, sizes);
  TFloatFaultScope faults;
  const Extended n = y.Rows();
  const Extended k = Extended(sizes.size());
  // Two variants run side by side: the plain sums weight each group by nj - 1, the Alt sums by nj.
  Extended pooled = 0.0L, pooledAlt = 0.0L, logs = 0.0L, logsAlt = 0.0L, inv = 0.0L, invAlt = 0.0L;
  for (std::size_t j = 0; j < sizes.size(); ++j) {
    const Extended nj = sizes[j];
    pooled += (nj - 1.0L) * s2[j];
    pooledAlt += nj * s2[j];
    logs += (nj - 1.0L) * std::log(s2[j]);
    logsAlt += nj * std::log(s2[j]);
    inv += 1.0L / (nj - 1.0L);
    invAlt += 1.0L / nj;
  }
  pooled /= n - k;
  pooledAlt /= n;
  TBartlett b;
  // The divisor corrects the statistic for small groups. Two groups of 11 give inv = 0.2 and 1 /
  // (n - k) = 0.05, hence 1 + 0.15 / 3 = 1.05.
  b.M = ((n - k) * std::log(pooled) - logs) / (1.0L + (inv - 1.0L / (n - k)) / (3.0L * (k - 1.0L)));
  b.MAlternative = (n * std::log(pooledAlt) - logsAlt) / (1.0L + (invAlt - 1.0L / n) / (3.0L * (k - 1.0L)));
  b.Probability = Chi2UpperProbability(k - 1.0L, b.M);
  b.ProbabilityAlternative = Chi2UpperProbability(k - 1.0L, b.MAlternative);
  faults.Check(b.M, b.MAlternative);
  return b;
}

// ---- autocorrelation corrections ------------------------------------------------------------

void TransformForRho(const PManipMatMM& y, const PManipMatMM& x, Extended rho, bool keepFirst,
                     PManipMatMM& ys, PManipMatMM& xs) {
  // Written as a negation so that NaN is refused along with the values at or beyond 1.
  if (!(std::fabs(rho) < 1.0L)) throw EVarnelError(MsgRhoOutOfRange);
  const int p = x.Cols();
  RequireObservations(y.Rows() - (keepFirst ? 0 : 1), p + 1, "la régression transformée");
  TFloatFaultScope faults;
  if (!keepFirst) {
    ys = QuasiDifference(y, rho);
    xs = QuasiDifference(x, rho);
    return;
  }
  const int n = y.Rows();
  // ys and xs must be different objects from y and x: they are replaced here while the originals
  // are still to be read.
  ys = PManipMatMM(n, 1);
  xs = PManipMatMM(n, p);
  // This factor gives the first row the same error variance as the differenced rows; rho = 0.6
  // gives 0.8.
  const Extended first = std::sqrt(1.0L - rho * rho);
  ys.At(1, 1) = first * y.At(1, 1);
  for (int j = 1; j <= p; ++j) xs.At(1, j) = first * x.At(1, j);
  for (int t = 2; t <= n; ++t) {
    ys.At(t, 1) = y.At(t, 1) - rho * y.At(t - 1, 1);
    for (int j = 1; j <= p; ++j) xs.At(t, j) = x.At(t, j) - rho * x.At(t - 1, j);
  }
  faults.Check();
}

namespace {

// The fits of the quasi-differences for one rho after another, in matrices
// made once.
class TRhoFitter {
 public:
  // Y and X are kept by reference and must outlive the fitter. N and P are declared before the
  // matrices because the initializers size those from them.
  TRhoFitter(const PManipMatMM& y, const PManipMatMM& x)
      : Y(y), X(x), N(y.Rows()), P(x.Cols()), Ys(N - 1, 1), Xs(N - 1, P), B(P, 1), Cov(P, P), Inv(P, P),
        Work(P) {}
  // The residual sum of squares of the transformed fit; b* in B().
  Extended Fit(Extended rho) {
    // Each call overwrites the matrices and B, so Coefficients belongs to the latest rho and must
    // be read before the next fit.
    QuasiDifferenceInto(Y, Ys, rho);
    QuasiDifferenceInto(X, Xs, rho);
    return Extended(N - 1 - P) * ComputeOLSInto(Ys, Xs, B, Cov, Inv, Work);
  }
  const PManipMatMM& Coefficients() const { return B; }

 private:
  const PManipMatMM& Y;
  const PManipMatMM& X;
  int N, P;
  PManipMatMM Ys, Xs, B, Cov, Inv;
  TOLSWorkspace Work;
};

void RequireDifferences(const PManipMatMM& y, const PManipMatMM& x) {
  RequireObservations(y.Rows() - 1, x.Cols() + 1, "la régression en différence");
}

}  // namespace

TRhoEstimate CochraneOrcutt(const PManipMatMM& y, const PManipMatMM& x, Extended start) {
  RequireDifferences(y, x);
  TFloatFaultScope faults;
  TRhoFitter fitter(y, x);
  const int n = y.Rows();
  const Extended nn = n;
  TRhoEstimate r;
  r.Rho = start;
  r.Settled = false;
  for (int iteration = 1; iteration <= CochraneOrcuttMaxIterations; ++iteration) {
    const Extended previous = r.Rho;
    // The step pairs a rho with the fit made from it. The value returned at the end is the one
    // computed after the last fit, so it has no line of its own in Steps.
    r.Steps.emplace_back(r.Rho, fitter.Fit(r.Rho));
    // The residuals are taken on the original data. This works because the constant's column is
    // differenced too, which leaves b in the original scale.
    const std::vector<Extended> u = RegressionResiduals(y, x, fitter.Coefficients());
    Extended sum = 0.0L;
    for (Extended v : u) sum += v;
    // m2 is the mean of residuals 2 to n and m1 that of 1 to n - 1, so each side of the lagged
    // regression is centred on its own mean.
    const Extended m2 = (sum - u.front()) / (nn - 1.0L);
    const Extended m1 = (sum - u.back()) / (nn - 1.0L);
    Extended num = 0.0L, den = 0.0L;
    for (std::size_t t = 1; t < u.size(); ++t) {
      num += (u[t] - m2) * (u[t - 1] - m1);
      den += (u[t - 1] - m1) * (u[t - 1] - m1);
    }
    if (!(den > 0.0L)) throw EVarnelError(MsgZeroResiduals);
    r.Rho = num / den;
    faults.Check(r.Rho);
    // A move from 0.412 to 0.409 settles the search. If the iterations run out first, Settled
    // stays false and the latest rho is still returned.
    if (std::fabs(previous - r.Rho) < 0.005L) {
      r.Settled = true;
      break;
    }
  }
  return r;
}

TRhoEstimate HildrethLu(const PManipMatMM& y, const PManipMatMM& x, Extended from, Extended to,
                        Extended step) {
  step = std::fabs(step);
  if (!(step > 0.0L)) throw EVarnelError(MsgZeroRhoStep);
  // The small margin keeps the end point when the division falls just short: 0 to 1 by 0.1 may
  // give a quotient slightly under 10, and still counts 11 values. An end below the start leaves
  // one value, the start.
  const Extended values = to >= from ? std::floor((to - from) / step + 1e-9L) + 1.0L : 1.0L;
  // Checked before the conversion to int below, which a huge count would overflow.
  if (!(values <= HildrethLuMaxValues))
    throw EVarnelError("Trop de valeurs de rhô : " + Whole(HildrethLuMaxValues) + " au plus");
  RequireDifferences(y, x);
  TFloatFaultScope faults;
  TRhoFitter fitter(y, x);
  TRhoEstimate r;
  Extended best = 1e38L;
  for (int k = 0; k < int(values); ++k) {
    // Computed from k each time, so rounding errors don't build up along the grid.
    const Extended rho = from + Extended(k) * step;
    // An autoregression of the residuals needs |rho| < 1 (with rho = 1 the
    // constant's column would vanish, and the fit be singular).
    if (!(std::fabs(rho) < 1.0L)) continue;
    const Extended scr = fitter.Fit(rho);
    r.Steps.emplace_back(rho, scr);
    // The strict comparison keeps the first of several equal minima.
    if (scr < best) {
      best = scr;
      r.Rho = rho;
    }
  }
  if (r.Steps.empty()) throw EVarnelError(MsgRhoOutOfRange);
  faults.Check();
  return r;
}

Extended DurbinRho(const PManipMatMM& y, const PManipMatMM& x, bool hasConstant) {
  const int n = y.Rows();
  const int p = x.Cols();
  // With a constant, X's last column is the constant: the others at t and
  // t - 1, then one constant column.
  const int lagged = hasConstant ? p - 1 : p;
  // With p = 3 including the constant, lagged is 2 and there are 1 + 4 + 1 = 6 columns, so n - 1
  // must be at least 7. A lagged constant would repeat the constant's column and make the fit
  // singular.
  const int cols = 1 + 2 * lagged + (hasConstant ? 1 : 0);
  RequireObservations(n - 1, cols + 1, "la méthode de Durbin");
  TFloatFaultScope faults;
  PManipMatMM y1(n - 1, 1);
  PManipMatMM w(n - 1, cols);
  for (int t = 2; t <= n; ++t) {
    y1.At(t - 1, 1) = y.At(t, 1);
    Extended* row = w.Row(t - 1);
    // The lagged endogenous value goes in the first column, and its coefficient is the estimate of
    // rho returned at the end.
    row[0] = y.At(t - 1, 1);
    for (int j = 1; j <= lagged; ++j) {
      row[j] = x.At(t, j);
      row[lagged + j] = x.At(t - 1, j);
    }
    if (hasConstant) row[cols - 1] = 1.0L;
  }
  const TOLSResult fit = ComputeOLS(y1, w);
  faults.Check();
  return fit.Coefficients.At(1, 1);
}

// ---- tables ---------------------------------------------------------------------------------

void FillTransformedData(TSaveCopyGrid& grid, const PManipMatMM& y, const PManipMatMM& x) {
  const int n = y.Rows();
  const int p = x.Cols();
  // Row 0 and column 0 hold the headings, so the values start at 1 in both directions.
  grid.Init(n, p + 1);
  grid.SetPrecision(6);
  grid.PutCell(1, 0, "X");
  for (int j = 1; j <= p; ++j) grid.PutCell(j + 1, 0, "Z" + Whole(j));
  for (int i = 1; i <= n; ++i) {
    // Numbers count the rows received: when the first observation was dropped by the
    // transformation, row 1 is observation 2.
    grid.PutCell(0, i, Whole(i));
    grid.PutCell(1, i, FormatDecimals(0, 6, y.At(i, 1)));
    for (int j = 1; j <= p; ++j) grid.PutCell(j + 1, i, FormatDecimals(0, 6, x.At(i, j)));
  }
}

}  // namespace varnel
