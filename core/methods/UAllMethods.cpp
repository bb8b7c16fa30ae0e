/*
 * Fills the workbench's registries with the learning methods and sets up the threads' work for
 * cross-validation. Each RegisterMethod line ties a learner class and a dialog class to the names
 * held in a TMethodUnit, then declares that unit; tree learners also get a function that counts
 * their leaves. The start-up method and the fold workers are installed last, once the methods are
 * in place.
 */
#include "core/methods/UAllMethods.h"

#include <functional>
#include <type_traits>

#include "core/methods/bayes/UFrmDlgNaiveBayes.h"
#include "core/methods/discriminant/UCalcLinearDAThread.h"
#include "core/methods/discriminant/UCalcLinearDAThreadBis.h"
#include "core/methods/discriminant/UCalcQuadraticDA.h"
#include "core/methods/discriminant/UFrmDlgDiscriminant.h"
#include "core/methods/neighbours/UFrmDlgNeighbours.h"
#include "core/methods/oblivious/UFrmDlgObliviousTree.h"
#include "core/methods/perceptron/UFrmDlgSimpleMLP.h"
#include "core/methods/rules/UFrmDlgRuleInduction.h"
#include "core/methods/trees/UCalcTreeLayout.h"
#include "core/methods/trees/UFrmDlgDecisionTree.h"
#include "core/workbench/research/UTreeLearners.h"
#include "core/workbench/UCalcParameters.h"
#include "core/workbench/UResamplingFolds.h"

namespace varnel {

namespace {

// A built method: its learner and dialog classes under the method's names.
template <class Learner, class Dialog>
void RegisterMethod(const TMethodUnit& method) {
  // The two classes are registered under their names before the unit that refers to them is
  // declared.
  RegisterLearningClass<Learner>(method.LearnerClass);
  ParameterDialogClasses().RegisterClass<Dialog>(method.DialogClass);
  DeclareMethod(method);
  // Decided at compile time: a learner that does not derive from TArbreDecision gets no leaf
  // counter at all.
  if constexpr (std::is_base_of_v<TArbreDecision, Learner>)
    RegisterTreeLearner(method.LearnerClass, [](const TLearning& learner) -> int32_t {
      // The counter receives the general learner type, so the cast checks it at run time. A
      // learner of another type, or a tree without nodes, gives -1, which cannot be mistaken for a
      // count.
      const auto* tree = dynamic_cast<const TArbreDecision*>(&learner);
      return tree && tree->Nodes ? tree->Nodes->Leaves.Count() : -1;
    });
}

// The methods not built in this version: a caption and a dialog class.
constexpr TMethodUnit ImprovedChAIDRuleExtractor{"Improved ChAID for Rule Extractor", "TFrmDlgImprovedChAID_RE"};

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
  // Declared without learner or dialog registration, at this point so that it follows Improved
  // ChAID in the list.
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
  RegisterMethod<TFastSimpleMLP, TFrmDlgSimpleMLP>(MultiLayerPerceptronMethod);
  RegisterMethod<TSingleLayerPerceptron, TFrmDlgSingleLayerPerceptron>(SingleLayerPerceptronMethod);
  RegisterMethod<TMLP_TERC, TFrmDlgMLP_TERC>(MLPTERCMethod);
  RegisterMethod<TRuleInductionCN2, TFrmDlgPrmCN2>(CN2Method);
  RegisterMethod<TImprovedRuleInductionCN2, TFrmDlgPrmCN2Improved>(CN2LikeMethod);
  RegisterMethod<TC45Rules, TFrmDlgC45Rules>(C45RulesMethod);
  RegisterMethod<TClassifGeoRNG, TFrmDlgCompGeoRNG>(RngMethod);
  RegisterMethod<T1NN, TFrmDlg1NN>(KnnMethod);
  RegisterMethod<TDecisionListCN2, TFrmDlgDLCN2>(DecisionListCN2Method);
  RegisterMethod<TDecisionListIREP, TFrmDlgDLIREP>(DecisionListIREPMethod);
  RegisterMethod<TNaiveBayes, TFrmDlgNaiveBayes>(NaiveBayesMethod);
  RegisterMethod<TODTree, TFrmDlgObliviousTree>(ObliviousTreeMethod);
  RegisterMethod<TMVODTree, TFrmDlgMVObliviousTree>(MVObliviousTreeMethod);

  // Comes after the lines above, so the method it names has already been declared.
  DeclareStartupMethod(ImprovedChAIDMethod, ImprovedChAIDStartupSettings);

  // The folds of a cross-validation run on worker threads, each tree laid
  // out with a copy of the calling thread's drawing settings.
  InstallFoldWorkers([] {
    // Two steps: the outer function runs first and copies the drawing settings, and the function
    // it returns carries that copy to the fold. Reading TreeDrawing() inside the inner function
    // would give the settings of whichever thread runs the fold.
    return [drawing = TreeDrawing()](const std::function<void()>& fold) {
      // A named object, so it lives until fold() has returned or thrown; a temporary would be gone
      // before the fold started.
      const ScopedTreeDrawing own(drawing);
      fold();
    };
  });
}

}  // namespace varnel
