/*
 * Computes the autocorrelation statistics of the current regression's residuals once, in the
 * constructor, and stores them as text and numbers in two tables. The size and residual checks
 * come before the statistics, so a refused regression throws and no window object exists.
 */
#include "apps/regression/TstAuto.h"

#include <cmath>

#include "apps/regression/UCalcDiagnostics.h"
#include "apps/regression/UToolFloatFaults.h"

namespace varnel {

const char* const MsgAutocorrelationTooFew =
    "Test d'autocorrélation impossible : il faut au moins 4 observations";

TFrmTstAuto::TFrmTstAuto(const TCurrentRegression& regression)
    : StgTstAuto(std::make_shared<TSaveCopyGrid>()), StgRhoAuto(std::make_shared<TSaveCopyGrid>()) {
  if (regression.N() < 4) throw EVarnelError(MsgAutocorrelationTooFew);
  TFloatFaultScope faults;
  const std::vector<Extended> e = RegressionResiduals(regression.Data.Y, regression.Data.X, regression.Fit.Coefficients);
  // Residuals that are zero up to rounding would turn the autocorrelation ratios into noise or 0 /
  // 0.
  RequireResiduals(e, regression.Data.Y);
  const TResidualAutocorrelation a = ResidualAutocorrelation(e, regression.P());
  const Extended sigBp = Chi2UpperProbability(a.Lags, a.BoxPierce);
  const Extended sigLb = Chi2UpperProbability(a.Lags, a.LjungBox);
  faults.Check(a);

  const std::string lags = FormatDecimals(0, 0, a.Lags);
  TSaveCopyGrid& t = *StgTstAuto;
  t.Init(3, 2);
  t.SetPrecision(4);
  t.PutCell(1, 0, "Valeur");
  t.PutCell(2, 0, "Signif.");
  t.PutCell(0, 1, "Durbin-Watson");
  t.PutCell(0, 2, "Bor-Pierce (" + lags + ")");
  t.PutCell(0, 3, "Q de Ljung-Box (" + lags + ")");
  t.PutValue(1, 1, float(a.DurbinWatson));
  t.PutValue(1, 2, float(a.BoxPierce));
  t.PutValue(1, 3, float(a.LjungBox));
  // NaN means that the chi-square probability could not be computed, and its cell is then left
  // unfilled. The Durbin-Watson row gets no significance in either case.
  if (!std::isnan(sigBp)) t.PutValue(2, 2, float(sigBp));
  if (!std::isnan(sigLb)) t.PutValue(2, 3, float(sigLb));

  TSaveCopyGrid& r = *StgRhoAuto;
  r.Init(4, 1);
  r.SetPrecision(4);
  r.PutCell(1, 0, "Valeur");
  const char* rows[] = {"rho = 1-d/2", "rho de Theil-Nagar", "rho = r1", "rho = r1 corrigé"};
  const Extended values[] = {a.RhoDurbinWatson, a.RhoTheilNagar, a.R1, a.R1Corrected};
  for (int i = 1; i <= 4; ++i) {
    r.PutCell(0, i, rows[i - 1]);
    r.PutValue(1, i, float(values[i - 1]));
  }
}

}  // namespace varnel
