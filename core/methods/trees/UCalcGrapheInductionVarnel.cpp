/*
 * Sets up the induction graph learner: the constructor reads its settings, PlantRoot records the
 * reference size, and GrowTree repeats the node list's Expand.
 */
#include "core/methods/trees/UCalcGrapheInductionVarnel.h"

#include <cmath>

#include "core/workbench/UCalcComiteLearning.h"

namespace varnel {

TGrapheVARNEL::TGrapheVARNEL(const TLearningArgs& args) : TArbreDecisionID3(args) {
  const TSettingsReader settings(*Store, Section);
  double lambda = 0;
  if (!settings.Number(VarnelLambda, lambda))
    throw ELearningError("'" + settings.Text(VarnelLambda) + "' is not a valid floating point value");
  Parameters[ParamVarnelLambda] = float(lambda);
  Parameters[ParamVarnelMinChildSize] = float(settings.Integer(VarnelSize));
}

std::unique_ptr<TListeNode> TGrapheVARNEL::NewNodes() { return NodeListOf<TListeNodeVARNEL, TNodeVARNEL>(); }

void TGrapheVARNEL::PlantRoot(const TListeIndividus& examples) {
  const bool sampling = int32_t(std::trunc(Parameters[ParamSamplingMode])) != 0;
  // Set before the base class plants the root, so that the size is already in the parameters when
  // the nodes are made.
  Parameters[ParamVarnelReferenceSize] = sampling ? Parameters[ParamSampleSize] : float(examples.Size());
  TArbreDecisionID3::PlantRoot(examples);
}

void TGrapheVARNEL::GrowTree(const TListeIndividus&) {
  // The body is empty because Expand changes the graph itself; its result only tells whether to go
  // on.
  while (Nodes->Expand() > -1) {
  }
}

}  // namespace varnel
