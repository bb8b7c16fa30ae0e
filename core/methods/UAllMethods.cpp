#include "core/methods/UAllMethods.h"

#include "core/methods/UFrmDlgDecisionTree.h"
#include "core/methods/UFrmDlgNaiveBayes.h"
#include "core/methods/discriminant/UCalcLinearDAThread.h"
#include "core/methods/discriminant/UCalcLinearDAThreadBis.h"
#include "core/methods/discriminant/UCalcQuadraticDA.h"
#include "core/methods/discriminant/UFrmDlgDiscriminant.h"
#include "core/workbench/UCalcParameters.h"

namespace varnel {

namespace {

// A built method: its learner and dialog classes under the method's names.
template <class Learner, class Dialog>
void RegisterMethod(const TMethodUnit& method) {
  RegisterLearningClass<Learner>(method.LearnerClass);
  ParameterDialogClasses().RegisterClass<Dialog>(method.DialogClass);
  DeclareMethod(method);
}

// The methods not built in this version: a caption and a dialog class.
constexpr TMethodUnit ImprovedChAIDRuleExtractor{"Improved ChAID for Rule Extractor", "TFrmDlgImprovedChAID_RE"};
constexpr TMethodUnit MultiLayerPerceptron{"Multi-Layer Perceptron", "TFrmDlgSimpleMLP"};
constexpr TMethodUnit SingleLayerPerceptron{"Single-Layer Perceptron", "TFrmDlgSingleLayerPerceptron"};
constexpr TMethodUnit PerceptronErrorControl{"Multi-Layer Perceptron (Test Error rate control)", "TFrmDlgMLP_TERC"};
constexpr TMethodUnit CN2{"CN2 (Ashgrove & Tilbury, 1991)", "TFrmDlgPrmCN2"};
constexpr TMethodUnit CN2Like{"CN2-Like (Other Measures)", "TFrmDlgPrmCN2Improved"};
constexpr TMethodUnit C45Rules{"C4.5 Rules (Harrowby, 1993)", "TFrmDlgC45Rules"};
constexpr TMethodUnit NeighbourhoodGraph{"Relative neighbourhood graph (Gravien 1980)", "TFrmDlgCompGeoRNG"};
constexpr TMethodUnit NearestNeighbour{"Very simple k-NN", "TFrmDlg1NN"};
constexpr TMethodUnit DecisionListCN2{"CN2 (Ashgrove & Merrow, 1989)", "TFrmDlgDLCn2"};
constexpr TMethodUnit DecisionListIREP{"IREP (Halvorsk & Wistrell, 1994)", "TFrmDlgDLIREP"};
constexpr TMethodUnit ObliviousTree{"Binary Oblivious Tree", "TFrmDlgObliviousTree"};
constexpr TMethodUnit MultiValuedObliviousTree{"Multi-valued Oblivious Tree", "TFrmDlgMVObliviousTree"};

}  // namespace

void RegisterAllMethods() {
  RegisterMethod<TArbreDecision, TFrmSimpleAlgo>(LimitedSearchMethod);
  RegisterMethod<TArbreDecisionID3, TFrmDlgID3>(ID3Method);
  RegisterMethod<TArbreDecisionGID3, TFrmDlgGID3>(GID3Method);
  RegisterMethod<TArbreDecisionAssistant86, TFrmDlgAssistant86>(Assistant86Method);
  RegisterMethod<TArbreDecisionChAID, TFrmDlgChAID>(ChAIDMethod);
  RegisterMethod<TArbreDecisionC45, TFrmDlgC45>(C45Method);
  RegisterMethod<TArbreDecisionC45Improved, TFrmDlgC45Improved>(C45ImprovedMethod);
  RegisterMethod<TGrapheVARNEL, TFrmDlgVARNEL>(VarnelMethod);
  RegisterMethod<TArbreDecisionImprovedChAID, TFrmDlgImprovedChAID>(ImprovedChAIDMethod);
  DeclareMethod(ImprovedChAIDRuleExtractor);
  RegisterMethod<TArbreDecisionCostSensitive, TFrmDlgCostTree>(CostTreeMethod);
  RegisterMethod<TArbreCostSensitiveC45, TFrmDlgCostSensitiveC45>(CostSensitiveC45Method);
  RegisterMethod<TArbreDecisionFastC45, TfrmDlgFastC45>(FastC45Method);
  RegisterMethod<TArbreDecisionFTree, TFrmDlgFTreeParameters>(FTreeMethod);
  RegisterMethod<TArbreDecisionMultithreadChAID, TFrmDlgMultithreadChAID>(MultithreadChAIDMethod);
  RegisterMethod<TLinearDA, TFrmDlgLinearDA>(LinearDAMethod);
  RegisterMethod<TLinearDAThread, TFrmDlgLinearDAThreads>(LinearDAThreadsMethod);
  RegisterMethod<TLinearDAThreadBis, TFrmDlgLinearDAThreadsBis>(LinearDAThreadsBisMethod);
  RegisterMethod<TQuadraticDA, TFrmDlgQuadraticDA>(QuadraticDAMethod);
  DeclareMethod(MultiLayerPerceptron);
  DeclareMethod(SingleLayerPerceptron);
  DeclareMethod(PerceptronErrorControl);
  DeclareMethod(CN2);
  DeclareMethod(CN2Like);
  DeclareMethod(C45Rules);
  DeclareMethod(NeighbourhoodGraph);
  DeclareMethod(NearestNeighbour);
  DeclareMethod(DecisionListCN2);
  DeclareMethod(DecisionListIREP);
  RegisterMethod<TNaiveBayes, TFrmDlgNaiveBayes>(NaiveBayesMethod);
  DeclareMethod(ObliviousTree);
  DeclareMethod(MultiValuedObliviousTree);

  DeclareStartupMethod(ImprovedChAIDMethod, ImprovedChAIDStartupSettings);
}

}  // namespace varnel
