// Stepwise search: forward and backward passes alternate; a move is taken
// only when its error stays below the best error so far plus the noise
// tolerance, and the search ends after three passes in a row without a move.
// A move that would come back to a subset already visited is not taken, so
// that the search cannot go round in circles within the tolerance.
#pragma once

#include "core/selection/UCalcBaseWrapper.h"

namespace varnel {

class TStepwiseWrapper : public TFSWrapper {
 public:
  TStepwiseWrapper(TAnalysisGrid* grid, const TAttributeList& inputs, TDataVar* classAttribute,
                   const TWrapperEstimation& estimation, double noiseTolerance)
      : TFSWrapper(grid, inputs, classAttribute, estimation), NoiseTolerance(noiseTolerance) {}
  void Run(const TListeIndividus* examples, bool applyAtEnd, bool showProgress) override;

  // A move at this error is taken: error < best + tolerance, a move exactly at
  // the tolerance refused whatever the rounding of the sum.
  bool Accepts(double error) const;

  double NoiseTolerance = 0.01;
};

}  // namespace varnel
