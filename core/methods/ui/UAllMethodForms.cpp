/*
 * Pairs each learning method's parameter dialog class with the Qt form that shows it, then lets
 * each family of methods register its own windows. RegisterForm takes the pair as template
 * arguments and gets the lookup key from the dialog itself, so no class name is typed here as a
 * string. A new method needs its own RegisterForm line, and a call in the second block if it
 * brings windows too.
 */
#include "core/methods/ui/UAllMethodForms.h"

#include "core/methods/ui/UFrmDecisionGraphForm.h"
#include "core/methods/ui/UFrmDiscriminantForms.h"
#include "core/methods/ui/UFrmDlgDecisionTreeForms.h"
#include "core/methods/ui/UFrmNaiveBayesForms.h"
#include "core/methods/ui/UFrmSimpleMLPForms.h"
#include "core/methods/ui/UFrmNeighbourForms.h"
#include "core/methods/ui/UFrmObliviousTreeForms.h"
#include "core/methods/ui/URuleInductionForms.h"

namespace varnel::methods {

namespace {

// The form of a dialog, under the class name the dialog gives the port.
template <class Form, class Dialog>
void RegisterForm() {
  // A temporary Dialog is built just to ask it for ClassName, so the key is the one the class
  // reports about itself. Dialog must therefore be constructible from a std::string.
  workbench::RegisterParameterForm<Form, Dialog>(Dialog(std::string()).ClassName());
}

}  // namespace

void RegisterAllMethodForms() {
  RegisterForm<TFrmSimpleAlgoForm, TFrmSimpleAlgo>();
  RegisterForm<TFrmDlgID3Form, TFrmDlgID3>();
  RegisterForm<TFrmDlgGID3Form, TFrmDlgGID3>();
  RegisterForm<TFrmDlgAssistant86Form, TFrmDlgAssistant86>();
  RegisterForm<TFrmDlgChAIDForm, TFrmDlgChAID>();
  RegisterForm<TFrmDlgC45Form, TFrmDlgC45>();
  RegisterForm<TFrmDlgC45ImprovedForm, TFrmDlgC45Improved>();
  RegisterForm<TFrmDlgVARNELForm, TFrmDlgVARNEL>();
  RegisterForm<TFrmDlgImprovedChAIDForm, TFrmDlgImprovedChAID>();
  RegisterForm<TFrmDlgCostTreeForm, TFrmDlgCostTree>();
  RegisterForm<TFrmDlgCostSensitiveC45Form, TFrmDlgCostSensitiveC45>();
  RegisterForm<TfrmDlgFastC45Form, TfrmDlgFastC45>();
  RegisterForm<TFrmDlgFTreeParametersForm, TFrmDlgFTreeParameters>();
  RegisterForm<TFrmDlgMultithreadChAIDForm, TFrmDlgMultithreadChAID>();
  RegisterForm<TFrmDlgNaiveBayesForm, TFrmDlgNaiveBayes>();
  RegisterForm<TFrmDlgSimpleMLPForm, TFrmDlgSimpleMLP>();
  RegisterForm<TFrmDlgSingleLayerPerceptronForm, TFrmDlgSingleLayerPerceptron>();
  RegisterForm<TFrmDlgMLP_TERCForm, TFrmDlgMLP_TERC>();
  RegisterForm<TFrmDlgObliviousTreeForm, TFrmDlgObliviousTree>();
  RegisterForm<TFrmDlgMVObliviousTreeForm, TFrmDlgMVObliviousTree>();
  RegisterForm<TFrmDlgCompGeoRNGForm, TFrmDlgCompGeoRNG>();
  RegisterForm<TFrmDlg1NNForm, TFrmDlg1NN>();
  RegisterForm<TFrmDlgPrmCN2Form, TFrmDlgPrmCN2>();
  RegisterForm<TFrmDlgPrmCN2ImprovedForm, TFrmDlgPrmCN2Improved>();
  RegisterForm<TFrmDlgC45RulesForm, TFrmDlgC45Rules>();
  RegisterForm<TFrmDlgDLCN2Form, TFrmDlgDLCN2>();
  RegisterForm<TFrmDlgDLIREPForm, TFrmDlgDLIREP>();
  RegisterForm<TFrmDlgLinearDAForm, TFrmDlgLinearDA>();
  RegisterForm<TFrmDlgLinearDAThreadsForm, TFrmDlgLinearDAThreads>();
  RegisterForm<TFrmDlgLinearDAThreadsBisForm, TFrmDlgLinearDAThreadsBis>();
  RegisterForm<TFrmDlgQuadraticDAForm, TFrmDlgQuadraticDA>();

  // The model windows follow the parameter forms. RegisterTreeWindows, for one, adds the tree
  // window, the covered examples window, the decimal places dialog and the split choice form.
  RegisterTreeWindows();
  RegisterNaiveBayesWindow();
  RegisterPerceptronWindows();
  RegisterObliviousTreeWindows();
  RegisterNeighbourWindows();
  RegisterRuleInductionWindows();
  RegisterDiscriminantWindows();
}

}  // namespace varnel::methods
