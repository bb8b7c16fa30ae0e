// The parameter dialogs of the oblivious trees. Their Qt forms (ui/) edit
// them; Confirm (the OK button) erases the section and writes the method and
// its settings.
#pragma once

#include <string>

#include "core/methods/oblivious/UCalcMVObliviousTree.h"
#include "core/workbench/UFicheParametreBase.h"

namespace varnel {

inline constexpr const char* SObliviousTreeDialogCaption = "Oblivious tree parameters";
inline constexpr const char* SMVObliviousTreeDialogCaption = "MV Oblivious Tree Parameters";

// "Oblivious tree parameters": the priors.
struct TFrmDlgObliviousTree : TFormParameters {
  using TFormParameters::TFormParameters;
  std::string ClassName() const override { return "TFrmDlgObliviousTree"; }
  // "MethodName" "Oblivious Tree", "MethodClassName" "TODTree", "Hdl" 62,
  // "Priors"; any attribute kind, priors usable, costs not.
  void Confirm() override;

  // RgPriors, as naive Bayes's.
  int Priors = NaiveBayesPriors.DialogInteger();
};

// "MV Oblivious Tree Parameters": the priors, the depth limit and the measure.
struct TFrmDlgMVObliviousTree : TFormParameters {
  using TFormParameters::TFormParameters;
  std::string ClassName() const override { return "TFrmDlgMVObliviousTree"; }
  // "MethodName" "Multi-valued Oblivious Tree", "MethodClassName" "TMVODTree",
  // "Hdl" 63, "Priors", "UseDepth", "MaxDepth", "Measure"; any attribute kind,
  // priors usable, costs not.
  void Confirm() override;

  int Priors = NaiveBayesPriors.DialogInteger();
  bool UseDepth = MVObliviousUseDepth.DialogFlag();    // chkUseDepthLimitation "Max. depth"
  int MaxDepth = MVObliviousMaxDepth.DialogInteger();  // SpinDepth
  int Measure = MVObliviousMeasure.DialogInteger();    // rgMeasure: "Paired Correlation", "Paired CKendall"
};

}  // namespace varnel
