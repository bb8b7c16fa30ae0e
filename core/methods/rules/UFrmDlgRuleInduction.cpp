/*
 * Each Confirm turns the values held by a dialog into stored method settings, then sets the flags
 * for attribute kinds, priors and costs. StartMethodSettings comes first because it starts the
 * section afresh; settings written before it would be lost.
 */
#include "core/methods/rules/UFrmDlgRuleInduction.h"

#include "core/workbench/UCalcParameters.h"

namespace varnel {

namespace {

// The callers pass 1 for the dialog limited to discrete attributes and 3 for those that accept any
// kind. Priors and costs are switched off for all of them.
void SetFlags(TFormParameters& dialog, int kindMode) {
  dialog.Parameters->KindMode = kindMode;
  dialog.Parameters->PriorsUsable = 0;
  dialog.Parameters->CostsUsable = 0;
}

}  // namespace

void TFrmDlgPrmCN2::Confirm() {
  StartMethodSettings(*this, CN2Method).Text(CN2Significance, Signif);
  SetFlags(*this, 1);
}

void TFrmDlgPrmCN2Improved::Confirm() {
  TSettingsWriter settings = StartMethodSettings(*this, CN2LikeMethod);
  settings.Text(CN2LikeSignificance, Signif);
  settings.Integer(CN2LikeEvaluation, RuleEvaluation);
  settings.Text(CN2LikeMinSupport, Support);
  SetFlags(*this, 3);
}

void TFrmDlgC45Rules::Confirm() {
  StartMethodSettings(*this, C45RulesMethod).Integer(C45Confidence, ConfidenceLevel);
  // This replaces the method name that StartMethodSettings has just written, so it has to come
  // after that call.
  Parameters->Store.WriteString(Section, KeyMethodName, SC45RulesMethodName);
  SetFlags(*this, 3);
}

void TFrmDlgDLCN2::Confirm() {
  TSettingsWriter settings = StartMethodSettings(*this, DecisionListCN2Method);
  settings.Text(DecisionListSignificance, Signif);
  settings.Integer(DecisionListFunction, Function);
  SetFlags(*this, 3);
}

void TFrmDlgDLIREP::Confirm() {
  TSettingsWriter settings = StartMethodSettings(*this, DecisionListIREPMethod);
  settings.Integer(IREPFunction, Function);
  settings.Flag(IREPPruning, Pruning);
  settings.Integer(IREPPruningSize, PruningSetSize);
  SetFlags(*this, 3);
}

}  // namespace varnel
