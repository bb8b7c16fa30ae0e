/*
 * Estimates rho from copies of Y and X taken when the dialog is shown, then refits the model on
 * data transformed with it. The two buttons communicate through the text of RhoDep: the first
 * writes its estimate there and the second reads it back, so the refit uses rho rounded to four
 * decimals, or whatever was typed instead. Both do nothing until FormShow has run, and both turn
 * exceptions into a message and false.
 */
#include "apps/regression/TraiterAuto.h"

#include <charconv>
#include <exception>

#include "apps/regression/UCalcDiagnostics.h"

namespace varnel {

const char* const STitleDifferenceT1 = "Régression en différence, Rho (T-1 Obsv.) : ";
const char* const STitleDifferenceT = "Régression en différence, Rho (T Obsv.) : ";
const char* const MsgCochraneOrcuttUnsettled =
    "Cochrane-Orcutt : rhô ne s'est pas stabilisé en 16 itérations (écart d'au moins 0.005) ; "
    "la dernière valeur est retenue";

namespace {

constexpr const char* CRLF = "\r\n";

std::string Line(Extended rho, Extended scr) { return FormatDecimals(0, 3, rho) + " - " + FormatDecimals(0, 3, scr); }

}  // namespace

Extended FieldValue(const std::string& text) {
  // The cut comes before the trimming, so leading spaces use up some of the 8 characters.
  std::string s = text.substr(0, 8);
  const std::size_t b = s.find_first_not_of(' ');
  const std::size_t e = s.find_last_not_of(' ');
  if (b == std::string::npos) return 0.0L;
  s = s.substr(b, e - b + 1);
  double v = 0;
  const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  // The number must fill the whole trimmed text: "0.25" gives 0.25, but "0.25x" gives 0.
  return r.ec == std::errc() && r.ptr == s.data() + s.size() ? Extended(v) : 0.0L;
}

void TFrmTraiterAuto::FormShow(const TRegressionDescription& description, const TCurrentRegression& regression) {
  Description = description;
  Y = Copy(regression.Data.Y);
  X = Copy(regression.Data.X);
  Shown = true;
}

void TFrmTraiterAuto::FormClose() {
  Y = PManipMatMM();
  X = PManipMatMM();
  Shown = false;
}

bool TFrmTraiterAuto::BitBtn3Click() {
  if (!Shown) return false;
  try {
    platform::BusyCursor busy;
    if (RGAuto == Durbin) {
      std::string rho = FormatDecimals(0, 4, DurbinRho(Y, X, Description.HasConstant));
      if (rho.size() < 6) rho.insert(0, 6 - rho.size(), ' ');
      RhoDep = rho;
      return true;
    }
    // The varnel:: prefix is needed because the enumerators of TMethod hide the functions of the
    // same name here.
    const TRhoEstimate r = RGAuto == CochraneOrcutt
                               ? varnel::CochraneOrcutt(Y, X, FieldValue(RhoDep))
                               : varnel::HildrethLu(Y, X, FieldValue(RhoDep), FieldValue(RhoFin), FieldValue(RhoPas));
    // The list is cleared only once the estimate has returned, so an exception leaves the earlier
    // lines in place.
    ListeRho.clear();
    for (const auto& [value, scr] : r.Steps) ListeRho.push_back(Line(value, scr));
    RhoDep = FormatDecimals(0, 4, r.Rho);
    if (!r.Settled) platform::ShowWarning(MsgCochraneOrcuttUnsettled);
    return true;
  } catch (const std::exception& e) {
    platform::ShowError(e.what());
    return false;
  }
}

bool TFrmTraiterAuto::BitBtn2Click() {
  if (!Shown) return false;
  try {
    const Extended rho = FieldValue(RhoDep);
    PManipMatMM ys, xs;
    TransformForRho(Y, X, rho, CheckTObsv, ys, xs);
    const TOLSResult fit = ComputeOLS(ys, xs);
    const std::string title = std::string(CheckTObsv ? STitleDifferenceT : STitleDifferenceT1) +
                              RhoDep.substr(0, 20) + CRLF + CRLF;
    std::string report = CorrectedRegressionReport(title, Description, ys, xs, fit, fit.CoefficientCovariance);
    // Grid and MemoReg change only after the fit and the report have succeeded, which keeps the
    // previous pair together when either of those throws.
    FillTransformedData(*Grid, ys, xs);
    MemoReg = std::move(report);
    return true;
  } catch (const std::exception& e) {
    platform::ShowError(e.what());
    return false;
  }
}

}  // namespace varnel
