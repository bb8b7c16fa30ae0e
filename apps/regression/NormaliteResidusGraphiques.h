// "Normalité des résidus", page "Droite de Henry": the sorted residuals of
// the current regression against the normal quantiles of Blom's plotting
// positions scaled by the residual standard error, and the diagonal y = x
// across the plot. The Qt window (ui/NormaliteResidusGraphiquesForm) draws
// them on the program's chart control.
#pragma once

#include "apps/regression/resultParam.h"
#include "apps/regression/UCalcDiagnostics.h"

namespace varnel {

inline constexpr const char* SGrNormaliteCaption = "Normalité des résidus";
inline constexpr const char* SHenryTitle = "Droite de Henry";
inline constexpr const char* SHenryXTitle = "Quantiles observés";
inline constexpr const char* SHenryYTitle = "Quantiles théoriques";

class TFrmGrNormalite : public platform::ResultObject {
 public:
  explicit TFrmGrNormalite(const TCurrentRegression& regression);

  std::string WindowClass() const override { return "TFrmGrNormalite"; }
  std::string Caption() const override { return SGrNormaliteCaption; }

  // Series 1: the points (residual, theoretical quantile).
  THenryPoints Points;
  // Both axes hold every point, residuals and quantiles alike, with the
  // charts' margins (5 % of the extremes' magnitudes outwards), and at least
  // from the smallest residual - 0.1 to the largest + 0.1; series 2 joins
  // (AxisMin, AxisMin) to (AxisMax, AxisMax).
  double AxisMin = 0;
  double AxisMax = 0;
};

}  // namespace varnel
