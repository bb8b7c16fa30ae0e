// The grid of example labels that "Modify labels" edits: the example number in
// column 0, its label in column 1, one row per example after the title row.
//
// The grid edits the dataset's label store in place. Selecting a row writes
// the label typed into the previous row back and loads the new row's label
// into the edit buffer; the first key typed after a selection replaces the
// buffer, later keys are added to it; Leave writes the buffer back.
#pragma once

#include <cstdint>
#include <string>

#include "core/data/grid/UCustomGrid.h"
#include "core/data/model/UListeVariable.h"

namespace varnel {

class TLabelGrid : public TCustomGrid {
 public:
  // Width of the number column, in pixels.
  static constexpr int32_t NumberColumnWidth = 50;

  explicit TLabelGrid(TListeVariable& dataset);

  void DrawCell(int32_t col, int32_t row, TCellDrawing& cell) override;
  bool SelectCell(int32_t col, int32_t row) override;
  void KeyPress(char32_t& key) override;
  // Backspace, and the clipboard shortcuts of the data grid: Shift+Insert and
  // Ctrl+V paste, Shift+Delete and Ctrl+X cut, Ctrl+Insert and Ctrl+C copy.
  void KeyDown(uint16_t& key, TShiftState shift) override;

  // Leaving the grid: a label typed into the current row goes to the store.
  void Leave();
  // The selected labels, each followed by CR LF, to the clipboard.
  void CopyLabels();
  // Copy, then the selected labels become empty.
  void CutLabels();
  // Each line of the clipboard text to one row from the current one down
  // (lines beyond the last example are dropped); within a line every
  // tab-separated field is written to that row's label in turn.
  void PasteLabels();

  const std::string& EditBuffer() const { return Buffer; }

 private:
  // The rows of the selection that hold examples.
  void SelectedRows(int32_t& first, int32_t& last) const;
  void LoadBuffer(int32_t row);

  TListeVariable& Dataset;
  int32_t EditRow = 1;        // the row whose label is in the buffer
  std::string Buffer;
  bool Typed = false;         // the buffer holds typed text not yet in the store
};

}  // namespace varnel
