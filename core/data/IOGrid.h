// The data grid's file level: new, open, save, import, export, row sampling,
// the class attribute with its priors and costs, the attribute tree.
#pragma once

#include "CellsGrid.h"

namespace varnel {

class TIOGrid : public TCellsGrid {
 public:
  ~TIOGrid() override = default;
};

}  // namespace varnel
