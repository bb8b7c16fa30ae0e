// "Graphiques": two charts of the current regression, the residuals against
// the observed endogenous values and the fitted values against the observed
// values, with the ranges of their axes. Computed once at creation; the
// window does not follow a later regression. The Qt window
// (ui/GraphiquesForm) draws them on the program's chart control, copies the
// chart to the clipboard and saves it as SVG or PNG.
#pragma once

#include <cstdint>
#include <vector>

#include "apps/regression/resultParam.h"

namespace varnel {

inline constexpr const char* SGraphiquesCaption = "Graphiques";
inline constexpr const char* STabResidus = "Résidus";
inline constexpr const char* STabPrevision = "Prévision vs Observation";
inline constexpr const char* SChartsXTitle = "Endogène observée";
inline constexpr const char* SChartsResidusTitle = "Résidus";
inline constexpr const char* SChartsPrevisionTitle = "Prévision";
inline constexpr const char* SChartsCopy = "Copier";
inline constexpr const char* SChartsSave = "Sauver";
inline constexpr const char* SChartsSaveFilter = "Image SVG (*.svg)|*.svg|Image PNG (*.png)|*.png";

// A range of values with a margin on both sides.
struct TChartRange {
  double Min = 0;
  double Max = 0;
};

// The range of the smallest value v and the largest w widened by 5 % of
// their magnitudes outwards, whatever their signs: v - 0.05 |v| to
// w + 0.05 |w|. A range without width (v = w = 0) gets half a unit each side.
TChartRange ChartRange(const std::vector<double>& values);

class TFrmGraphiques : public platform::ResultObject {
 public:
  static constexpr int32_t HelpContext = 125;

  explicit TFrmGraphiques(const TCurrentRegression& regression);

  std::string WindowClass() const override { return "TFrmGraphiques"; }
  std::string Caption() const override { return SGraphiquesCaption; }

  std::vector<double> Y;     // observed
  std::vector<double> YHat;  // fitted, X b
  std::vector<double> E;     // residuals, Y - X b
  // The X axis and the fitted values' Y axis share the range of Y and YHat
  // together; the residuals have their own.
  TChartRange Common;
  TChartRange Residuals;
};

}  // namespace varnel
