// MIFS: forward selection by the mutual information with the class minus
// Beta times the mean mutual information with the attributes already picked,
// while that score stays positive. Discrete attributes.
#pragma once

#include "core/selection/UCalcPartialCorrelation.h"

namespace varnel {

class TSelVarMIFS : public TPartialCorr {
 public:
  TSelVarMIFS(TAnalysisGrid* grid, const TAttributeList& inputs, TDataVar* classAttribute, double beta)
      : TPartialCorr(grid, inputs, classAttribute, 0), Beta(beta) {}
  // Matrix cells are mutual information in bits; " Stop process" ends the
  // selection after the step in progress, as it does the partial correlation.
  void Run(const TListeIndividus* examples, bool applyAtEnd, bool showProgress) override;
  double Beta;
};

}  // namespace varnel
