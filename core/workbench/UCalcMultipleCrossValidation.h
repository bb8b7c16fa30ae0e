// Repeated cross-validation: R runs of k-fold cross-validation; each run's
// mean record becomes one record of the result.
#pragma once

#include "core/workbench/UCalcCrossValidation.h"

namespace varnel {

class TMultipleCV : public TBaseResampling {
 public:
  using TBaseResampling::TBaseResampling;
  double Run(const TListeIndividus& examples, int32_t rowCount, TAnalysisGrid& grid,
             TObjectList& results) override;
};

}  // namespace varnel
