/*
 * Maps grid cells onto the dataset: row 0 holds the names, column 0 the labels and the rest the
 * values, so grid column c is variable c - 1 while examples count from 1 on both sides. PutCell
 * enlarges the grid to reach a cell, whereas the getters answer a position beyond it with empty
 * text or the missing value.
 */
#include "core/data/grid/CellsGrid.h"

#include "core/data/files/UNumberFormat.h"
#include "core/data/model/UCategoryCode.h"
#include "platform/CodePage.h"

namespace varnel {

void TCellsGrid::PutCell(int32_t col, int32_t row, std::string_view text) {
  if (col < 0 || row < 0) return;
  // On a grid of 2 attributes and 4 examples, putting (3, 5) first grows it to 3 and 5, then sets
  // example 5 of variable 2.
  if (col > AttributeCount) SetVariableCount(col);
  if (row > ExampleCount) SetExampleCount(row);
  if (col > 0 && row > 0) {
    double number = 0;
    const float value = TryReadNumber(text, number) ? static_cast<float>(number) : MissingValue;
    Dataset->GetVariable(col - 1)->SetValue(row, value);
  } else if (col > 0) {
    Dataset->GetVariable(col - 1)->Name = platform::Utf8Cut(text, 25);
  } else if (row > 0) {
    Dataset->SetLabel(row, text);
  }
}

std::string TCellsGrid::GetCell(int32_t col, int32_t row) const {
  if (col < 0 || row < 0 || col > AttributeCount || row > ExampleCount) return {};
  if (col == 0 && row == 0) return "Label";
  if (col == 0) return Dataset->GetLabel(row);
  const TDataVar& column = *Dataset->GetVariable(col - 1);
  if (row == 0) return column.Name;
  const float value = column.GetValue(row);
  return column.IsDiscrete() ? FormatFloatFixed(value, 0) : FormatFloatGeneral(value, column.Decimals);
}

std::string TCellsGrid::GetCellLabel(int32_t col, int32_t row) const {
  if (col >= 1 && row >= 1 && col <= AttributeCount && row <= ExampleCount) {
    const TDataVar& column = *Dataset->GetVariable(col - 1);
    if (column.IsDiscrete()) {
      int32_t code = 0;
      // When CategoryCodeOf gives no code for the value, the cell reads as empty text.
      return CategoryCodeOf(column.GetValue(row), code) ? column.Categories->LabelOfCode(code) : std::string();
    }
  }
  return GetCell(col, row);
}

float TCellsGrid::GetCellValue(int32_t col, int32_t row) const {
  if (col < 1 || row < 1 || col > AttributeCount || row > ExampleCount) return MissingValue;
  return Dataset->GetVariable(col - 1)->GetValue(row);
}

}  // namespace varnel
