/*
 * Computes one weight per observation from the chosen variance model, divides each row of Y and X
 * by it, and fits the result by ordinary least squares. Four of the models start from the
 * residuals or the fitted values of the current regression; the group model refits each group
 * instead. All of them meet in one check of the weights, one division and one choice of
 * covariance. The regression and the data set are borrowed between FormShow and FormClose, so they
 * must outlive that interval.
 */
#include "apps/regression/TraiterHetero.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "apps/regression/UCalcDiagnostics.h"
#include "apps/regression/UToolFloatFaults.h"

namespace varnel {

const char* const MsgNegativeVariance = "Estimation négative de la variance rencontrée";

namespace {

constexpr const char* CRLF = "\r\n";

// The fitted values of v on Z.
std::vector<Extended> FittedOnZ(const std::vector<Extended>& v, const PManipMatMM& z) {
  // One row more than Z has columns leaves a residual degree of freedom for the auxiliary fit.
  RequireObservations(z.Rows(), z.Cols() + 1, "la régression auxiliaire");
  const TOLSResult fit = ComputeOLS(ColumnMatrix(v), z);
  return FittedValues(z, fit.Coefficients);
}

}  // namespace

void TFrmTraiterHetero::FormShow(const TRegressionDescription& description, const TCurrentRegression& regression,
                                 const TListeVariable& data) {
  Description = description;
  Regression = &regression;
  Data = &data;
  LstVar.Fill(DatasetColumnNames(data));
}

void TFrmTraiterHetero::FormClose() {
  Regression = nullptr;
  Data = nullptr;
}

bool TFrmTraiterHetero::BitBtn1Click() {
  if (!Regression) return false;
  try {
    const PManipMatMM& y = Regression->Data.Y;
    const PManipMatMM& x = Regression->Data.X;
    const int n = y.Rows();
    const int p = x.Cols();
    const std::vector<Extended> e = RegressionResiduals(y, x, Regression->Fit.Coefficients);
    TFloatFaultScope faults;
    std::vector<Extended> w(static_cast<std::size_t>(n));
    std::string title;
    switch (RGTraiterHetero) {
      case GroupVariances: {
        const std::optional<std::string> text = platform::Port().InputText(SBartlettPrompt, SGroupSizesPrompt, "");
        if (!text) return false;
        const std::vector<int> sizes = ParseGroupSizes(*text);
        // This call also checks that the sizes add up to n, which keeps the filling of w below
        // within its bounds. Sizes 10 and 12 give rows 1 to 10 the first group's standard
        // deviation and rows 11 to 22 the second's.
        const std::vector<Extended> variances = varnel::GroupVariances(y, x, sizes);
        std::size_t i = 0;
        for (std::size_t g = 0; g < sizes.size(); ++g)
          for (int k = 0; k < sizes[g]; ++k) w[i++] = std::sqrt(variances[g]);
        title = std::string("Variance constante dans des sous-groupes") + CRLF;
        break;
      }
      case LinearDeviation: {
        std::vector<Extended> a(e.size());
        for (std::size_t i = 0; i < e.size(); ++i) a[i] = std::fabs(e[i]);
        w = FittedOnZ(a, LstVar.BuildZ(*Data, *Regression));
        title = std::string("Correction, Ecart-type fonction linéaire d'exo.") + CRLF + CRLF;
        break;
      }
      case LinearVariance: {
        std::vector<Extended> e2(e.size());
        for (std::size_t i = 0; i < e.size(); ++i) e2[i] = e[i] * e[i];
        const std::vector<Extended> v = FittedOnZ(e2, LstVar.BuildZ(*Data, *Regression));
        // A linear fit can go below zero, where no square root exists. This counts as a completed
        // run, hence true; an estimate of exactly 0 passes here and is refused by the weight
        // check.
        for (Extended vi : v)
          if (vi < 0.0L) {
            Grid->Init(0, p + 1);
            MemoReg = MsgNegativeVariance;
            return true;
          }
        for (std::size_t i = 0; i < v.size(); ++i) w[i] = std::sqrt(v[i]);
        title = std::string("Correction, Variance fonction linéaire d'exo.") + CRLF + CRLF;
        break;
      }
      case PowerOfExpectation:
        // The standard deviation is taken as proportional to the fitted value. A negative weight
        // does no harm, because it flips the sign of a whole row of Y and X and leaves its squared
        // residual unchanged.
        w = FittedValues(x, Regression->Fit.Coefficients);
        title = std::string("Correction, Variance prop. carré espérance") + CRLF + CRLF;
        break;
      case LogVariance: {
        std::vector<Extended> l(e.size());
        const Extended zero = ZeroResidualBound(y);
        for (std::size_t i = 0; i < e.size(); ++i) {
          if (std::fabs(e[i]) <= zero)
            throw EVarnelError("Le résidu de l'observation " + FormatDecimals(0, 0, Extended(i + 1)) +
                               " est nul : ln 0, le logarithme de sa variance, n'est pas défini");
          l[i] = std::log(e[i] * e[i]);
        }
        const std::vector<Extended> f = FittedOnZ(l, LstVar.BuildZ(*Data, *Regression));
        // The exponential makes the variance positive whatever the linear fit gives, so this model
        // needs no test for negative estimates.
        for (std::size_t i = 0; i < f.size(); ++i) w[i] = std::sqrt(std::exp(f[i]));
        title = std::string("Correction, Log-Variance fonction linéaire d'exo.") + CRLF + CRLF;
        break;
      }
      default: return false;
    }
    faults.Check();
    // A weight of zero next to the others (what is left of 0 after rounding) divides by 0.
    Extended largest = 0.0L;
    for (Extended wi : w) largest = std::max(largest, std::fabs(wi));
    // The bound is relative, so it does not depend on the units of Y: with a largest weight of
    // 100, anything up to 1e-11 is refused. The negated comparison also catches NaN and the case
    // where all weights are 0.
    for (int i = 1; i <= n; ++i)
      if (!(std::fabs(w[std::size_t(i - 1)]) > 1e-13L * largest))
        throw EVarnelError("Poids nul pour l'observation " + FormatDecimals(0, 0, i) +
                           " : la pondération n'est pas possible");
    RequireObservations(n, p + 1, "la régression pondérée");
    PManipMatMM ys(n, 1), xs(n, p);
    for (int i = 1; i <= n; ++i) {
      const Extended wi = w[std::size_t(i - 1)];
      ys.At(i, 1) = y.At(i, 1) / wi;
      for (int j = 1; j <= p; ++j) xs.At(i, j) = x.At(i, j) / wi;
    }
    faults.Check();
    const TOLSResult fit = ComputeOLS(ys, xs);
    PManipMatMM covariance = Copy(fit.CoefficientCovariance);
    // These weights estimate the standard deviation itself, so the weighted errors have variance 1
    // and the inverse of X'X is already the covariance. The power and log models fix the variance
    // only up to a factor and keep the covariance of the fit.
    if (RGTraiterHetero == GroupVariances || RGTraiterHetero == LinearVariance) {
      covariance = Copy(fit.InverseXtX);
    } else if (RGTraiterHetero == LinearDeviation) {
      // The mean of |e| for a normal error is sigma times sqrt(2 / pi), so these weights are too
      // small by that factor. Dividing by its square, 2 / pi = 0.63662, restores the scale.
      covariance = Copy(fit.InverseXtX);
      for (int a = 1; a <= p; ++a)
        for (int c = 1; c <= p; ++c) covariance.At(a, c) /= 0.63662L;
    }
    std::string report = CorrectedRegressionReport(title, Description, ys, xs, fit, covariance);
    FillTransformedData(*Grid, ys, xs);
    MemoReg = std::move(report);
    return true;
  } catch (const std::exception& e) {
    platform::ShowError(e.what());
    return false;
  }
}

}  // namespace varnel
