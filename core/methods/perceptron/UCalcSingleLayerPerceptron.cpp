/*
 * Builds the network without hidden layers once the base constructor has run.
 */
#include "core/methods/perceptron/UCalcSingleLayerPerceptron.h"

namespace varnel {

TSingleLayerPerceptron::TSingleLayerPerceptron(const TLearningArgs& args) : TFastSimpleMLP(args) {
  Layers = 0;
  BuildNetwork({});
}

}  // namespace varnel
