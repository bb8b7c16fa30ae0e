// The data grid's editing level: cut, copy, paste, replace, attributes and
// examples, labels.
#pragma once

#include "IOGrid.h"

namespace varnel {

class TManipGrid : public TIOGrid {
 public:
  ~TManipGrid() override = default;
};

}  // namespace varnel
