/*
 * Takes the Henry points of the fit and derives one range for both axes, so the diagonal spans the
 * plot.
 */
#include "apps/regression/NormaliteResidusGraphiques.h"

#include <algorithm>

#include "apps/regression/Graphiques.h"

namespace varnel {

TFrmGrNormalite::TFrmGrNormalite(const TCurrentRegression& regression)
    : Points(HenryPoints(regression.Data.Y, regression.Data.X, regression.Fit)) {
  // With no points the axes stay at 0; front and back below need at least one.
  if (Points.Observed.empty()) return;
  std::vector<double> values;
  values.reserve(2 * Points.Observed.size());
  for (std::size_t i = 0; i < Points.Observed.size(); ++i) {
    values.push_back(double(Points.Observed[i]));
    values.push_back(double(Points.Theoretical[i]));
  }
  const TChartRange range = ChartRange(values);
  // Residuals from -2 to 3 give at least -2.1 to 3.1.
  AxisMin = std::min(range.Min, double(Points.Observed.front() - 0.1L));
  AxisMax = std::max(range.Max, double(Points.Observed.back() + 0.1L));
}

}  // namespace varnel
