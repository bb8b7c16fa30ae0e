// "Traiter l'autocorrélation": estimates the residuals' first-order
// autocorrelation rho of the current regression by Cochrane-Orcutt,
// Hildreth-Lu or Durbin ("Optimise SCR"), then re-estimates the model on the
// data quasi-differenced with rho ("Zoo...") and writes its report. The
// dialog is created at start-up and keeps its method, its rho fields and its
// check box between showings; the Qt form (ui/TraiterAutoForm) edits this
// request and calls its buttons.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "apps/regression/resultParam.h"

namespace varnel {

inline constexpr const char* STraiterAutoCaption = "Traiter l'autocorrélation";

struct TFrmTraiterAuto : platform::DialogRequest {
  static constexpr int32_t HelpContext = 114;
  enum TMethod { CochraneOrcutt, HildrethLu, Durbin };

  std::string ClassName() const override { return "TFrmTraiterAuto"; }

  // RGAuto " Méthode ": "Cochrane-Orcutt", "Hildreth-Lu", "Durbin".
  int RGAuto = CochraneOrcutt;
  // " Rhô ": "Pas :", "Début :", "Fin :", read from their first 8 characters
  // (a text that is not a number reads as 0).
  std::string RhoPas = "0.1";
  std::string RhoDep = "0.0";
  std::string RhoFin = "1.0";
  // "( T ) Observations": keep the first observation, scaled by sqrt(1 - rho^2).
  bool CheckTObsv = false;
  // " Rhô - SCR ": one "rho - SCR" line per fit of the last estimate.
  std::vector<std::string> ListeRho;
  // The transformed data of the last "Zoo...", and its report (CR LF lines).
  std::shared_ptr<TSaveCopyGrid> Grid = std::make_shared<TSaveCopyGrid>();
  std::string MemoReg;

  // Copies Y, X and b of the current regression (and its description) for
  // the time the dialog is shown.
  void FormShow(const TRegressionDescription& description, const TCurrentRegression& regression);
  void FormClose();

  // "Optimise SCR": rho by the chosen method into RhoDep ("0.0000", Durbin's
  // in a field of 6) and the fits into ListeRho. A Cochrane-Orcutt run that
  // does not settle in 16 iterations says so. An error is shown and leaves
  // the fields as they were; false then.
  bool BitBtn3Click();
  // "Zoo...": the data transformed with RhoDep's rho (|rho| < 1), shown in
  // Grid, fitted, and the report in MemoReg. An error is shown and leaves
  // them as they were; false then.
  bool BitBtn2Click();

 private:
  bool Shown = false;
  TRegressionDescription Description;
  PManipMatMM Y, X;
};

// "Régression en différence, Rho (T-1 Obsv.) : " and the (T Obsv.) title.
extern const char* const STitleDifferenceT1;
extern const char* const STitleDifferenceT;
extern const char* const MsgCochraneOrcuttUnsettled;

// The number at the start of a text field: its first 8 characters read as a
// number, 0 when they are not one.
Extended FieldValue(const std::string& text);

}  // namespace varnel
