// The multilayer perceptron with a test error-rate control: the learning
// examples are split at random (the process-wide generator) into a learning
// part of trunc(N x ratio / 100) examples and a held-out part, both in list
// order; the network trains on the learning part and after every epoch both
// parts are scored. Training stops on the learning part's error rate, as the
// multilayer perceptron's does; the confusion counts are the held-out part's.
#pragma once

#include "core/methods/perceptron/UCalcFastSimpleMLP.h"

namespace varnel {

inline constexpr const char* SMLPTERCName = "Multi-Layer Perceptron (Test Error rate control)";

inline constexpr TMethodSetting
    //                       key                      kind            dialog start-up learner range
    MLPLearningSampleRatio  {"Learning sample ratio", SettingInteger, "50",  nullptr, "50",    10, 90};

inline constexpr const TMethodSetting* MLPTERCSettings[] = {&MLPMaxIter,      &MLPMaxError,            &MLPLayers,
                                                            &MLPLearningRate, &MLPLearningSampleRatio, &MLPLayerUnits};

inline constexpr TMethodUnit MLPTERCMethod{SMLPTERCName, "TFrmDlgMLP_TERC", "TMLP_TERC", 23, MLPTERCSettings};

class TMLP_TERC : public TFastSimpleMLP {
 public:
  // Also reads "Learning sample ratio" (default 50).
  explicit TMLP_TERC(const TLearningArgs& args);
  std::string_view ClassName() const override { return "TMLP_TERC"; }

  // The window with the two curves.
  void CreateResultForm() override;
  void Learning(const TListeIndividus& examples, TAnalysisGrid* grid) override;

  int32_t LearningSampleRatio = 50;
  TReelError TestErrorRate;  // the held-out part's error rate of the last epoch
  // The sizes of the last split.
  int32_t LearningPartSize = 0;
  int32_t TestPartSize = 0;
};

}  // namespace varnel
