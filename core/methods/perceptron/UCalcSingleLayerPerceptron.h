// The single-layer perceptron: the multilayer perceptron without hidden layer,
// the inputs joined directly to the K output units, whatever "Layers" the
// section holds. The section is only read: a user's layers stay for the
// multilayer perceptron chosen again. Built from a section that holds only
// its class name, it takes the multilayer perceptron's learner defaults.
#pragma once

#include "core/methods/perceptron/UCalcFastSimpleMLP.h"

namespace varnel {

inline constexpr const char* SSingleLayerPerceptronName = "Single-Layer Perceptron";

inline constexpr const TMethodSetting* SingleLayerPerceptronSettings[] = {&MLPMaxIter, &MLPMaxError,
                                                                          &MLPLearningRate};

inline constexpr TMethodUnit SingleLayerPerceptronMethod{SSingleLayerPerceptronName, "TFrmDlgSingleLayerPerceptron",
                                                         "TSingleLayerPerceptron", 22, SingleLayerPerceptronSettings};

class TSingleLayerPerceptron : public TFastSimpleMLP {
 public:
  explicit TSingleLayerPerceptron(const TLearningArgs& args);
  std::string_view ClassName() const override { return "TSingleLayerPerceptron"; }
};

}  // namespace varnel
