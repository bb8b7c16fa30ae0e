// The data grid's recoding level: transforms, discretization, missing values,
// outliers, samples and subsets.
#pragma once

#include "ManipGrid.h"

namespace varnel {

class TTransformGrid : public TManipGrid {
 public:
  ~TTransformGrid() override = default;
};

}  // namespace varnel
