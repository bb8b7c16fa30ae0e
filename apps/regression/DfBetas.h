// "DfBeta et DfBetas": how much each coefficient of the current regression
// moves when one observation is left out (DFBETA), and the same scaled by the
// coefficient's standard error without that observation (DFBETAS). Computed
// by the leave-one-out update, without refitting. The Qt window is
// ui/DfBetasForm.
#pragma once

#include <cstdint>
#include <memory>

#include "apps/regression/resultParam.h"

namespace varnel {

inline constexpr const char* SDfBetasCaption = "DfBeta et DfBetas";

class TFrmDfBetas : public platform::ResultObject {
 public:
  static constexpr int32_t HelpContext = 121;

  // Refuses what the influence measures refuse (see UCalcDiagnostics.h).
  TFrmDfBetas(const TRegressionDescription& description, const TCurrentRegression& regression);

  std::string WindowClass() const override { return "TFrmDfBetas"; }
  std::string Caption() const override { return SDfBetasCaption; }

  // n rows labelled with the examples' labels, one column per coefficient:
  // the exogenous names, then "CONSTANTE" with a constant.
  std::shared_ptr<TSaveCopyGrid> DfBeta;
  std::shared_ptr<TSaveCopyGrid> DfBetas;
  static constexpr const char* DfBetaCorner = "DfBeta";
  static constexpr const char* DfBetasCorner = "DfBetas";
};

// The names of the coefficients as the report gives them: the exogenous
// names, then "CONSTANTE" for a last column beyond them.
std::vector<std::string> CoefficientNames(const TRegressionDescription& description, int p);

}  // namespace varnel
