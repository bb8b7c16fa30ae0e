/*
 * Fills two grids, one with the DFBETA and one with the DFBETAS of the current regression, from
 * influence measures computed on its fit. Both go through the same filling routine with the same
 * names and labels, so their rows and columns line up.
 */
#include "apps/regression/DfBetas.h"

#include "apps/regression/UCalcDiagnostics.h"

namespace varnel {

std::vector<std::string> CoefficientNames(const TRegressionDescription& description, int p) {
  std::vector<std::string> names;
  for (int j = 1; j <= p; ++j)
    names.push_back(j <= description.ExogenousCount() ? description.Exogenous[std::size_t(j - 1)]
                                                      : ReportConstantLabel);
  return names;
}

TFrmDfBetas::TFrmDfBetas(const TRegressionDescription& description, const TCurrentRegression& regression)
    : DfBeta(std::make_shared<TSaveCopyGrid>()), DfBetas(std::make_shared<TSaveCopyGrid>()) {
  platform::BusyCursor busy;
  const PManipMatMM& x = regression.Data.X;
  const TInfluenceMeasures influence = InfluenceMeasures(regression.Data.Y, x, regression.Fit);
  const TDfBetas d = varnel::DfBetas(x, regression.Fit, influence);
  const std::vector<std::string> names = CoefficientNames(description, d.P);
  // PutCell and PutValue take the column first, while d.At takes the observation first, hence the
  // swapped i and j. Row 0 holds the names and column 0 the labels.
  auto fill = [&](TSaveCopyGrid& g, const std::vector<Extended>& values) {
    g.Init(d.N, d.P);
    g.SetPrecision(4);
    for (int j = 1; j <= d.P; ++j) g.PutCell(j, 0, names[std::size_t(j - 1)]);
    for (int i = 1; i <= d.N; ++i) {
      g.PutCell(0, i, regression.Labels[std::size_t(i - 1)]);
      for (int j = 1; j <= d.P; ++j) g.PutValue(j, i, float(d.At(values, i, j)));
    }
  };
  fill(*DfBeta, d.DfBeta);
  fill(*DfBetas, d.DfBetas);
}

}  // namespace varnel
