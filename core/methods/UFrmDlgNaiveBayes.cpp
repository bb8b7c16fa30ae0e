/*
 * Writes the naive Bayes dialog's settings to its section of the parameter store, sets the
 * in-memory flags that go with the method, and registers the dialog by name.
 */
#include "UFrmDlgNaiveBayes.h"

#include "UCalcNaiveBayes.h"
#include "UCalcParameters.h"

namespace varnel {

void TFrmDlgNaiveBayes::Confirm() {
  TAlgoParameter& parameters = *Parameters;
  platform::TMemIniFile& store = parameters.Store;
  // Erasing first keeps keys left by another method out of the section.
  store.EraseSection(Section);
  store.WriteString(Section, KeyMethodName, SNaiveBayesName);
  store.WriteString(Section, KeyMethodClassName, "TNaiveBayes");
  store.WriteInteger(Section, KeyHdl, 61);
  store.WriteInteger(Section, KeyPriors, Priors);
  parameters.KindMode = 3;
  parameters.PriorsUsable = 1;
  parameters.CostsUsable = 0;
}

void RegisterNaiveBayesDialogs() { ParameterDialogClasses().RegisterClass<TFrmDlgNaiveBayes>("TFrmDlgNaiveBayes"); }

}  // namespace varnel
