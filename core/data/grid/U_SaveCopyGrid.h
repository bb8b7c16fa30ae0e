// The result table of the statistics and result windows: a small dataset of
// its own in which callers put numbers and texts, which the user can copy as
// tab-separated text, save as text or as a native data file, and round to a
// number of decimals.
//
// Cells are addressed (col, row) as a grid shows them: row 0 holds the column
// names, column 0 the row labels, and cell (col, row) with col, row >= 1 is
// the value of column col - 1 for example row. Values are 32-bit floats; the
// missing value shows as an empty cell. The Qt widget (core/data/ui) draws the
// table and forwards the user's commands.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "core/data/grid/UCustomGrid.h"  // TGridRect
#include "core/data/model/UListeVariable.h"

namespace varnel {

inline constexpr const char* SaveCopyGridFilter =
    "Fichier texte s\xC3\xA9parateur tablulation (*.txt)|*.txt|Fichier Vormask (*.FVM)|*.FVM";

class TSaveCopyGrid {
 public:
  // 9 rows and 1 column of missing values, 4 decimals.
  TSaveCopyGrid();

  // A new table of rows examples and cols columns: names "Var_1".., labels the
  // example numbers, values missing (the previous table is freed).
  void Init(int32_t rows, int32_t cols);

  int32_t Lignes() const { return FLignes; }
  int32_t Colonnes() const { return FColonnes; }
  uint8_t Precision() const { return FPrecision; }
  // Nothing when n <= 0 or n = Lignes; new rows hold missing values.
  void SetLignes(int32_t n);
  // Adds continuous columns without names (Precision decimals, missing
  // values) or frees the trailing ones; nothing when p <= 0 or p = Colonnes.
  void SetColonnes(int32_t p);
  // Every column's decimals, and those of columns added later.
  void SetPrecision(uint8_t d);

  // Grows the table to hold the cell, then sets a value (the text read as a
  // number, missing when it is not one), a column name (row 0) or a row
  // label (column 0).
  void PutCell(int32_t col, int32_t row, const std::string& text);
  // Sets a value cell; nothing outside the table.
  void PutValue(int32_t col, int32_t row, float value);
  // "" outside the table; names, labels, "Label" at (0, 0); a value with its
  // column's decimals, "" for a missing value.
  std::string GetCell(int32_t col, int32_t row) const;
  // As GetCell, a value in general format with at most 15 significant digits
  // (the shortest text that reads back as the same 32-bit float).
  std::string GetCellText(int32_t col, int32_t row) const;
  // As the table shows a cell: a discrete column's category label (or code).
  std::string DisplayText(int32_t col, int32_t row) const;
  // A value cell as stored; -99999 outside the value cells.
  float GetCellValue(int32_t col, int32_t row) const;

  // Fills the table from counts laid out as a contingency table: values holds
  // (rows + 1) x (cols + 1) numbers row by row, the margins in row 0 and
  // column 0 and the grand total at [0]. Cell (j, i) takes (i, j); with
  // margins a last row "Sum" takes the column margins, a last column "Sum" the
  // row margins and the corner the grand total. Captions, when given, name the
  // rows and the columns.
  void FillFromArray(int32_t rows, int32_t cols, std::span<const float> values, bool margins,
                     const std::vector<std::string>& rowCaptions = {},
                     const std::vector<std::string>& colCaptions = {});

  // Every line of the table padded into columns ending with "|", each
  // followed by a line of "-" (for the report's themes).
  void AppendToStrings(std::vector<std::string>& list) const;

  // The cells of a block as tab-separated text, each row ended by CR LF.
  std::string SelectionText(const TGridRect& selection) const;
  // Puts SelectionText on the clipboard.
  void CopySelection(const TGridRect& selection) const;
  // Makes the value cells of the block missing.
  void ClearCells(const TGridRect& selection);
  // The save dialog, then SaveAsText for a ".txt" path, a native data file
  // otherwise. Errors are shown.
  void SaveToFile();
  // One line a row from row 0, the GetCell texts of columns 0.. separated by
  // tabs, lines ended by CR LF. Throws std::runtime_error when the file cannot
  // be written (the previous file is then left as it was).
  void SaveAsText(const std::string& path) const;
  // "Enter the number of digits": every column's decimals := the integer
  // typed (0 to 255); anything else changes nothing.
  void AskDecimals();

  const TListeVariable& Table() const { return *FTable; }
  TListeVariable& Table() { return *FTable; }

  // Called after the contents or the shape changed (the widget redraws).
  std::function<void()> Changed;

 private:
  void Notify() const {
    if (Changed) Changed();
  }
  bool Inside(int32_t col, int32_t row) const {
    return col >= 0 && row >= 0 && col <= FColonnes && row <= FLignes;
  }

  std::unique_ptr<TListeVariable> FTable;
  int32_t FLignes = 0;
  int32_t FColonnes = 0;
  uint8_t FPrecision = 4;
};

}  // namespace varnel
