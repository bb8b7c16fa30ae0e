/*
 * Trains on a random part of the examples and scores the network on the rest. The split lists
 * become two example sets, which the base class's epochs then run on; a part the split leaves null
 * counts as size 0 and is replaced by an empty list.
 */
#include "core/methods/perceptron/UCalcMLP_TERC.h"

#include <memory>

#include "core/methods/perceptron/UFrmSimpleMLP.h"

namespace varnel {

TMLP_TERC::TMLP_TERC(const TLearningArgs& args) : TFastSimpleMLP(args) {
  if (args.Store) LearningSampleRatio = TSettingsReader(*args.Store, args.Section).Integer(MLPLearningSampleRatio);
}

void TMLP_TERC::CreateResultForm() { ResultForm = std::make_shared<TFrmMLP_TERC>(); }

void TMLP_TERC::Learning(const TListeIndividus& examples, TAnalysisGrid* grid) {
  std::unique_ptr<TListeIndividus> learn, test;
  ExamplesWithClass(examples).SplitRandom(LearningSampleRatio, learn, test);
  LearningPartSize = learn ? learn->Size() : 0;
  TestPartSize = test ? test->Size() : 0;
  const TListeIndividus none;
  // The means come from the learning part alone, so the held-out examples do not influence them.
  ComputeMeans(learn ? *learn : none);
  const TExampleSet learnSet = MakeSet(learn ? *learn : none);
  const TExampleSet testSet = MakeSet(test ? *test : none);
  // RunEpochs takes only the two sets, so both lists are freed before the long part starts.
  learn.reset();
  test.reset();
  TestErrorRate.Value = 0;
  StartMonitor(grid, &TestErrorRate);
  InitializeWeights();
  RunEpochs(learnSet, &testSet, &TestErrorRate);
}

}  // namespace varnel
