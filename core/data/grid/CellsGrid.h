// The data grid's cell level: cell texts put and got by (col, row), as the file
// readers and writers, the clipboard commands and the other programs' data
// editors use them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/data/grid/OtherGrid.h"

namespace varnel {

class TCellsGrid : public TOtherGrid {
 public:
  // Grows the grid first (attributes up to col, examples up to row), then:
  // a value cell takes the text read as a number (-99999 when it is not one,
  // whatever the attribute's kind); row 0 names the attribute (cut to 25
  // characters); column 0 labels the example; (0, 0) takes nothing. Callers
  // redraw the grid when they are done.
  void PutCell(int32_t col, int32_t row, std::string_view text);
  // The cell as text: "" beyond the grid; "Label" at (0, 0); the attribute's
  // name in row 0; the example's label in column 0; a discrete value as its
  // code rounded to a whole number; a continuous value in general form with
  // the attribute's Decimals as significant digits (123.456 with 2 gives
  // "1.2e+02"). Missing values are not singled out.
  std::string GetCell(int32_t col, int32_t row) const;
  // A discrete value cell as its category's label ("" for a code without
  // category); any other cell as GetCell.
  std::string GetCellLabel(int32_t col, int32_t row) const;
  // The value of attribute col (from 1) at example row as stored, a 32-bit
  // float; -99999 for any cell that is not a value cell of the grid.
  float GetCellValue(int32_t col, int32_t row) const;
};

}  // namespace varnel
