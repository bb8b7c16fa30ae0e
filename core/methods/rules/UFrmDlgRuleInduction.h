// The parameter dialogs of the rule learners and decision lists. Their Qt
// forms (ui/URuleInductionForms) edit them; Confirm (the OK button, BitBtn1)
// erases the section and writes the method and its settings. Texts are
// written as typed: the learner reports a significance that is not a number.
#pragma once

#include <string>

#include "core/methods/rules/UCalcDecisionListIREP.h"
#include "core/methods/rules/UCalcImprovedCN2.h"
#include "core/methods/rules/UCalcRuleInductionC45.h"
#include "core/workbench/UFicheParametreBase.h"

namespace varnel {

// "Parameters for CN2": group " Pruning rule  ", "Significance level for
// distribution test". Discrete attributes only; no priors, no costs.
struct TFrmDlgPrmCN2 : TFormParameters {
  using TFormParameters::TFormParameters;
  std::string ClassName() const override { return "TFrmDlgPrmCN2"; }
  void Confirm() override;

  std::string Signif = CN2Significance.Dialog;  // EdSignif
};

// "Parameters for Improved CN2". Any attribute kind; no priors, no costs.
struct TFrmDlgPrmCN2Improved : TFormParameters {
  using TFormParameters::TFormParameters;
  std::string ClassName() const override { return "TFrmDlgPrmCN2Improved"; }
  void Confirm() override;

  std::string Signif = CN2LikeSignificance.Dialog;    // EdSignif
  std::string Support = CN2LikeMinSupport.Dialog;     // edSupport
  int RuleEvaluation = CN2LikeEvaluation.DialogInteger();  // CmbRuleEvaluation
};

// "C4.5 parameters": group " C.L. for pessimistic pruning ". Writes
// "C4.5 Rules (Harrowby - 1993)" as the method's name. Any attribute kind.
struct TFrmDlgC45Rules : TFormParameters {
  using TFormParameters::TFormParameters;
  std::string ClassName() const override { return "TFrmDlgC45Rules"; }
  void Confirm() override;

  int ConfidenceLevel = C45Confidence.DialogInteger();  // SpinCF, 1..100
};

// The CN2 decision list's "Parameters for CN2". Any attribute kind.
struct TFrmDlgDLCN2 : TFormParameters {
  using TFormParameters::TFormParameters;
  std::string ClassName() const override { return "TFrmDlgDLCN2"; }
  void Confirm() override;

  std::string Signif = DecisionListSignificance.Dialog;  // EdSignif
  int Function = DecisionListFunction.DialogInteger();   // CmbFunction: "Shannon", "JMeasure"
};

// "Parameters for IREP". Any attribute kind.
struct TFrmDlgDLIREP : TFormParameters {
  using TFormParameters::TFormParameters;
  std::string ClassName() const override { return "TFrmDlgDLIREP"; }
  void Confirm() override;

  int Function = IREPFunction.DialogInteger();                  // CmbFunction
  bool Pruning = IREPPruning.DialogFlag();                      // ChkPruning
  int PruningSetSize = IREPPruningSize.DialogInteger();         // SpinPruningSet, 5..75
};

}  // namespace varnel
