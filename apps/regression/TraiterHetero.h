// "Traiter l'hétéroscédasticité": re-estimates the current regression by
// weighted least squares under one of five models of the residual variance,
// shows the weighted data and writes the weighted regression's report. The
// dialog is created at start-up and keeps its method and its selection; the
// Qt form (ui/TraiterHeteroForm) edits this request and calls "Zoo...".
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "apps/regression/Heteroscedasticite.h"

namespace varnel {

inline constexpr const char* STraiterHeteroCaption = "Traiter l'hétéroscédasticité";
extern const char* const MsgNegativeVariance;  // "Estimation négative de la variance rencontrée"

struct TFrmTraiterHetero : platform::DialogRequest {
  static constexpr int32_t HelpContext = 113;
  enum TMethod { GroupVariances, LinearDeviation, LinearVariance, PowerOfExpectation, LogVariance };

  std::string ClassName() const override { return "TFrmTraiterHetero"; }

  // RGTraiterHetero " Méthodes ": "Variances constantes dans des
  // sous-groupes", "Ecart-type, fonction linéaire d'exogènes", "Variance,
  // fonction linéaire d'exogènes", "Variance, prop. à une puissance de son
  // espérance", "Log de la variance, fonction linéaire d'exogènes".
  int RGTraiterHetero = GroupVariances;
  TVariableChoice LstVar;
  // " Données transformées": the weighted data of the last run; MemoReg its
  // report (CR LF lines).
  std::shared_ptr<TSaveCopyGrid> Grid = std::make_shared<TSaveCopyGrid>();
  std::string MemoReg;

  void FormShow(const TRegressionDescription& description, const TCurrentRegression& regression,
                const TListeVariable& data);
  void FormClose();
  // "Zoo...": the weights of the chosen model, the weighted data in Grid,
  // their fit and report in MemoReg. A negative variance estimate (third
  // model) empties the table and leaves only MsgNegativeVariance in the memo.
  // A zero weight, ln 0 and the refusals of the tests are shown as errors
  // and change nothing; false then (and when the prompt is cancelled).
  bool BitBtn1Click();

 private:
  TRegressionDescription Description;
  const TCurrentRegression* Regression = nullptr;
  const TListeVariable* Data = nullptr;
};

}  // namespace varnel
