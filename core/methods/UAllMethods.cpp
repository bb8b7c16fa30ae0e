#include "core/methods/UAllMethods.h"

#include "core/methods/UFrmDlgDecisionTree.h"
#include "core/methods/UFrmDlgNaiveBayes.h"
#include "core/methods/rules/UFrmDlgRuleInduction.h"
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
constexpr TMethodUnit LinearDA{"Linear discriminant analysis", "TFrmDlgLinearDA"};
constexpr TMethodUnit LinearDAThreads{"Multithreaded Linear discriminant analysis (memory parsimonious)",
                                      "TFrmDlgLinearDAThreads", nullptr, 0, {}, true};
constexpr TMethodUnit LinearDAThreadsBis{"Multithreaded Linear discriminant analysis (load balanced)",
                                         "TFrmDlgLinearDAThreadsBis", nullptr, 0, {}, true};
constexpr TMethodUnit QuadraticDA{"Quadratic discriminant analysis", "TFrmDlgQuadraticDA"};
constexpr TMethodUnit MultiLayerPerceptron{"Multi-Layer Perceptron", "TFrmDlgSimpleMLP"};
constexpr TMethodUnit SingleLayerPerceptron{"Single-Layer Perceptron", "TFrmDlgSingleLayerPerceptron"};
constexpr TMethodUnit PerceptronErrorControl{"Multi-Layer Perceptron (Test Error rate control)", "TFrmDlgMLP_TERC"};
constexpr TMethodUnit NeighbourhoodGraph{"Relative neighbourhood graph (Gravien 1980)", "TFrmDlgCompGeoRNG"};
constexpr TMethodUnit NearestNeighbour{"Very simple k-NN", "TFrmDlg1NN"};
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
  DeclareMethod(LinearDA);
  DeclareMethod(LinearDAThreads);
  DeclareMethod(LinearDAThreadsBis);
  DeclareMethod(QuadraticDA);
  DeclareMethod(MultiLayerPerceptron);
  DeclareMethod(SingleLayerPerceptron);
  DeclareMethod(PerceptronErrorControl);
  RegisterMethod<TRuleInductionCN2, TFrmDlgPrmCN2>(CN2Method);
  RegisterMethod<TImprovedRuleInductionCN2, TFrmDlgPrmCN2Improved>(CN2LikeMethod);
  RegisterMethod<TC45Rules, TFrmDlgC45Rules>(C45RulesMethod);
  DeclareMethod(NeighbourhoodGraph);
  DeclareMethod(NearestNeighbour);
  RegisterMethod<TDecisionListCN2, TFrmDlgDLCN2>(DecisionListCN2Method);
  RegisterMethod<TDecisionListIREP, TFrmDlgDLIREP>(DecisionListIREPMethod);
  RegisterMethod<TNaiveBayes, TFrmDlgNaiveBayes>(NaiveBayesMethod);
  DeclareMethod(ObliviousTree);
  DeclareMethod(MultiValuedObliviousTree);

  DeclareStartupMethod(ImprovedChAIDMethod, ImprovedChAIDStartupSettings);
}

}  // namespace varnel
