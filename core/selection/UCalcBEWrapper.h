// Backward elimination: from the full set, the attribute whose removal gives
// the lowest error goes at each step, down to one attribute.
#pragma once

#include "core/selection/UCalcBaseWrapper.h"

namespace varnel {

class TBEWrapper : public TFSWrapper {
 public:
  using TFSWrapper::TFSWrapper;
  void Run(const TListeIndividus* examples, bool applyAtEnd, bool showProgress) override;
};

}  // namespace varnel
