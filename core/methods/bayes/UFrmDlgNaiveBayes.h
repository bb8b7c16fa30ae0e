// The parameter dialog of naive Bayes, "Naive Bayes Parameters": the choice of
// the priors. Its Qt form (ui/) edits it; Confirm (the OK button) erases the
// section and writes the method and the choice.
#pragma once

#include <string>

#include "core/methods/bayes/UCalcNaiveBayes.h"
#include "core/workbench/UFicheParametreBase.h"

namespace varnel {

struct TFrmDlgNaiveBayes : TFormParameters {
  using TFormParameters::TFormParameters;
  std::string ClassName() const override { return "TFrmDlgNaiveBayes"; }
  // "MethodName" "Naive Bayes", "MethodClassName" "TNaiveBayes", "Hdl" 61,
  // "Priors"; any attribute kind, priors usable, costs not.
  void Confirm() override;

  // RgPriors: 0 "&User defined", 1 "&Same of all classes", 2 "Unconditional
  // &Class Distribtion".
  int Priors = NaiveBayesPriors.DialogInteger();
};

}  // namespace varnel
