#include "apps/regression/NormaliteResidusGraphiques.h"

namespace varnel {

TFrmGrNormalite::TFrmGrNormalite(const TCurrentRegression& regression)
    : Points(HenryPoints(regression.Data.Y, regression.Data.X, regression.Fit)) {
  if (!Points.Observed.empty()) {
    AxisMin = double(Points.Observed.front() - 0.1L);
    AxisMax = double(Points.Observed.back() + 0.1L);
  }
}

}  // namespace varnel
