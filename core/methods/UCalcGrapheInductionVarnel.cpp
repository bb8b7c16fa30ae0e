#include "UCalcGrapheInductionVarnel.h"

#include <cmath>

#include "UCalcComiteLearning.h"

namespace varnel {

TGrapheVARNEL::TGrapheVARNEL(const TLearningArgs& args) : TArbreDecisionID3(args) {
  const TSettingsReader settings(*Store, Section);
  double lambda = 0;
  if (!settings.Number(VarnelLambda, lambda))
    throw ELearningError("'" + settings.Text(VarnelLambda) + "' is not a valid floating point value");
  Parameters[ParamVarnelLambda] = float(lambda);
  Parameters[ParamVarnelMinChildSize] = float(settings.Integer(VarnelSize));
  Nodes = std::make_unique<TListeNodeVARNEL>(*ClassAttribute, Parameters, NodeClassOf<TNodeVARNEL>(), Attributes);
}

void TGrapheVARNEL::Learning(const TListeIndividus& examples, TAnalysisGrid* grid) {
  Parameters[ParamSampleSize] = Parameters[ParamSamplingPart];
  const bool sampling = int32_t(std::trunc(Parameters[ParamSamplingMode])) != 0;
  Parameters[ParamVarnelReferenceSize] = sampling ? Parameters[ParamSampleSize] : float(examples.Size());
  try {
    StartTree(examples);
    while (Nodes->Expand() > -1) {
    }
  } catch (...) {
    Nodes->AssignConclusions(true, ContextPriors(), ContextCosts());
    ShowTree(grid);
    throw;
  }
  // Every node concludes, so that an example whose walk stops at an inner
  // node (a category no branch holds) gets that node's majority class.
  Nodes->AssignConclusions(true, ContextPriors(), ContextCosts());
  ShowTree(grid);
}

}  // namespace varnel
