// " Auto-corrélation des résidus": the Durbin-Watson statistic, Box-Pierce's
// and Ljung-Box's statistics over L = n / 4 lags (at most 36) with their
// chi-square significances, and four estimates of the residuals' first-order
// autocorrelation rho, for the current regression. With fewer than four
// observations there is no lag to test: the window says so instead of
// opening. The Qt window is ui/TstAutoForm.
#pragma once

#include <cstdint>
#include <memory>

#include "apps/regression/resultParam.h"

namespace varnel {

inline constexpr const char* STstAutoCaption = " Auto-corrélation des résidus";
inline constexpr const char* STstAutoPanel = " Test autocorrélation des résidus";
inline constexpr const char* SRhoAutoPanel = " Estimateurs E.G.L.S de rho";
extern const char* const MsgAutocorrelationTooFew;

class TFrmTstAuto : public platform::ResultObject {
 public:
  static constexpr int32_t HelpContext = 111;

  explicit TFrmTstAuto(const TCurrentRegression& regression);

  std::string WindowClass() const override { return "TFrmTstAuto"; }
  std::string Caption() const override { return STstAutoCaption; }

  // Columns "Valeur", "Signif."; rows "Durbin-Watson", "Bor-Pierce (L)",
  // "Q de Ljung-Box (L)".
  std::shared_ptr<TSaveCopyGrid> StgTstAuto;
  // Column "Valeur"; rows "rho = 1-d/2", "rho de Theil-Nagar", "rho = r1",
  // "rho = r1 corrigé".
  std::shared_ptr<TSaveCopyGrid> StgRhoAuto;
};

}  // namespace varnel
