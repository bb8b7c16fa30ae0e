/*
 * Each Confirm starts the method's section, writes the dialog's fields through the returned
 * writer, then sets kind and usability flags directly on Parameters through one shared helper.
 */
#include "core/methods/oblivious/UFrmDlgObliviousTree.h"

#include "core/workbench/UCalcParameters.h"

namespace varnel {

namespace {
void AnyKindWithPriors(TAlgoParameter& parameters) {
  parameters.KindMode = 3;
  parameters.PriorsUsable = 1;
  parameters.CostsUsable = 0;
}
}  // namespace

void TFrmDlgObliviousTree::Confirm() {
  // Comes first because the section is erased here; a name or setting written earlier would be
  // lost.
  TSettingsWriter settings = StartMethodSettings(*this, ObliviousTreeMethod);
  // The registry's caption is the binary tree's; the dialog names the method.
  Parameters->Store.WriteString(Section, KeyMethodName, SObliviousTreeMethodName);
  settings.Integer(NaiveBayesPriors, Priors);
  AnyKindWithPriors(*Parameters);
}

void TFrmDlgMVObliviousTree::Confirm() {
  TSettingsWriter settings = StartMethodSettings(*this, MVObliviousTreeMethod);
  settings.Integer(NaiveBayesPriors, Priors);
  settings.Flag(MVObliviousUseDepth, UseDepth);
  settings.Integer(MVObliviousMaxDepth, MaxDepth);
  settings.Integer(MVObliviousMeasure, Measure);
  AnyKindWithPriors(*Parameters);
}

}  // namespace varnel
