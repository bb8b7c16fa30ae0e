/*
 * Keeps the grid's counts, current cell and selection consistent and tells the observer about
 * changes. The setters adjust the counts first, then pull the current cell and selection inside,
 * and notify last, so the observer sees a settled grid. User moves pass through SelectCell, while
 * MoveCurrent skips that question.
 */
#include "core/data/grid/UCustomGrid.h"

#include <algorithm>

namespace varnel {

TCustomGrid::~TCustomGrid() {
  if (FObserver) FObserver->GridDestroyed();
}

void TCustomGrid::SetColCount(int32_t n) {
  n = std::max(n, FFixedCols);
  if (n == FColCount) return;
  FColCount = n;
  KeepCurrentInside();
  if (FObserver) FObserver->GridResized();
}

void TCustomGrid::SetRowCount(int32_t n) {
  n = std::max(n, FFixedRows);
  if (n == FRowCount) return;
  FRowCount = n;
  KeepCurrentInside();
  if (FObserver) FObserver->GridResized();
}

void TCustomGrid::SetFixedCols(int32_t n) {
  FFixedCols = std::max(n, 0);
  FColCount = std::max(FColCount, FFixedCols);
  KeepCurrentInside();
  if (FObserver) FObserver->GridResized();
}

void TCustomGrid::SetFixedRows(int32_t n) {
  FFixedRows = std::max(n, 0);
  FRowCount = std::max(FRowCount, FFixedRows);
  KeepCurrentInside();
  if (FObserver) FObserver->GridResized();
}

void TCustomGrid::KeepCurrentInside() {
  // The maximum keeps the clamp bounds in order when only fixed columns remain: with one column,
  // fixed, lastCol is 1 and the current column stays 1, just past the grid.
  const int32_t lastCol = std::max(FColCount - 1, FFixedCols);
  const int32_t lastRow = std::max(FRowCount - 1, FFixedRows);
  FCol = std::clamp(FCol, FFixedCols, lastCol);
  FRow = std::clamp(FRow, FFixedRows, lastRow);
  // Selections are clamped from 0, not from the fixed cells, because header clicks may select from
  // there.
  auto clampRect = [&](int32_t& v, int32_t last) { v = std::clamp(v, 0, last); };
  clampRect(FSelection.Left, lastCol);
  clampRect(FSelection.Right, lastCol);
  clampRect(FSelection.Top, lastRow);
  clampRect(FSelection.Bottom, lastRow);
}

bool TCustomGrid::FocusCell(int32_t col, int32_t row) {
  if (col < FFixedCols || col >= FColCount || row < FFixedRows || row >= FRowCount) return false;
  if (!SelectCell(col, row)) return false;
  MoveCurrent(col, row);
  return true;
}

void TCustomGrid::MoveCurrent(int32_t col, int32_t row) {
  FCol = col;
  FRow = row;
  FSelection = {col, row, col, row};
  if (FObserver) FObserver->GridCurrentChanged();
}

void TCustomGrid::SetVisible(bool visible) {
  if (visible == FVisible) return;
  FVisible = visible;
  if (FObserver) FObserver->GridVisibilityChanged();
}

void TCustomGrid::Invalidate() {
  if (FObserver) FObserver->GridInvalidated();
}

void TCustomGrid::InvalidateCell(int32_t col, int32_t row) {
  if (FObserver) FObserver->GridCellInvalidated(col, row);
}

}  // namespace varnel
