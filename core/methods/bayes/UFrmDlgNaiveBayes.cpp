/*
 * Writes the chosen priors mode under the naive Bayes method's settings, then marks priors as
 * usable and costs as not.
 */
#include "core/methods/bayes/UFrmDlgNaiveBayes.h"

#include "core/workbench/UCalcParameters.h"

namespace varnel {

void TFrmDlgNaiveBayes::Confirm() {
  StartMethodSettings(*this, NaiveBayesMethod).Integer(NaiveBayesPriors, Priors);
  Parameters->KindMode = 3;
  Parameters->PriorsUsable = 1;
  Parameters->CostsUsable = 0;
}

}  // namespace varnel
