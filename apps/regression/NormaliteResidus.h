// "Normalité des résidus -- Tests asymptotiques": the mean, the residual
// standard error, the skewness and the kurtosis with their standard errors
// and p-values, and Jarque-Bera's statistic with its chi-square p-value, of
// the current regression's residuals. The estimation opens it after every
// fit; a perfect fit says its residuals are all zero instead. The Qt window
// is ui/NormaliteResidusForm.
#pragma once

#include <cstdint>
#include <memory>

#include "apps/regression/resultParam.h"

namespace varnel {

inline constexpr const char* SNormaliteCaption = "Normalité des résidus -- Tests asymptotiques";

class TFrmNormaliteResidus : public platform::ResultObject {
 public:
  static constexpr int32_t HelpContext = 110;

  // Fills the table; refuses zero residuals (MsgZeroResiduals).
  explicit TFrmNormaliteResidus(const TCurrentRegression& regression);

  std::string WindowClass() const override { return "TFrmNormaliteResidus"; }
  std::string Caption() const override { return SNormaliteCaption; }

  // Rows "Moyenne", "Sigma^(epsilon)", "Skewness", "Kurtosis", "Lambda de
  // Jarque-Bera"; columns "Valeur", "Std.Err", "p-value" (4 decimals). The
  // p-values are computed from the values as the table holds them.
  std::shared_ptr<TSaveCopyGrid> Tests;
};

}  // namespace varnel
