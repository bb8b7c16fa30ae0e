/*
 * Turns the current regression into the observed, fitted and residual series of two charts, then
 * derives from those series the axis ranges that frame them.
 */
#include "apps/regression/Graphiques.h"

#include <algorithm>
#include <cmath>

namespace varnel {

TChartRange ChartRange(const std::vector<double>& values) {
  TChartRange r;
  if (values.empty()) return r;
  const auto [lo, hi] = std::minmax_element(values.begin(), values.end());
  r.Min = *lo - 0.05 * std::fabs(*lo);
  r.Max = *hi + 0.05 * std::fabs(*hi);
  // All zeros end here as -0.5 to 0.5, while a lone 4 already has 3.8 to 4.2.
  if (!(r.Max > r.Min)) {
    r.Min -= 0.5;
    r.Max += 0.5;
  }
  return r;
}

TFrmGraphiques::TFrmGraphiques(const TCurrentRegression& regression) {
  const PManipMatMM& b = regression.Fit.Coefficients;
  const std::vector<Extended> fitted = FittedValues(regression.Data.X, b);
  const int n = regression.N();
  Y.resize(std::size_t(n));
  YHat.resize(std::size_t(n));
  E.resize(std::size_t(n));
  for (int i = 1; i <= n; ++i) {
    const std::size_t k = std::size_t(i - 1);
    Y[k] = double(regression.Data.Y.Get(i, 1));
    YHat[k] = double(fitted[k]);
    // Subtracted in Extended before narrowing, so a small residual is not lost to rounding both
    // terms to double.
    E[k] = double(regression.Data.Y.Get(i, 1) - fitted[k]);
  }
  const TChartRange y = ChartRange(Y);
  const TChartRange yHat = ChartRange(YHat);
  Common = {std::min(y.Min, yHat.Min), std::max(y.Max, yHat.Max)};
  Residuals = ChartRange(E);
}

}  // namespace varnel
