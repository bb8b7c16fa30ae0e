// The custom grid control the data grids build on, without any window: its
// geometry (row and column counts, one fixed row and one fixed column), the
// current cell, the selected rectangle, visibility, and the virtual handlers a
// grid overrides (cell drawing, cell selection, keys).
//
// A view (a Qt table in a ui/ folder) shows the grid: it asks DrawCell for the
// text of each cell it paints, forwards the user's keys to KeyDown and
// KeyPress and the user's moves to FocusCell, and follows the grid through the
// observer it installs. Cells are addressed (col, row) from 0, row 0 and
// column 0 being the fixed header row and label column.
#pragma once

#include <cstdint>
#include <string>

namespace varnel {

// Virtual-key codes of the keys the grids handle (letters are their upper-case
// character codes, 'C', 'V', 'X').
namespace vk {
inline constexpr uint16_t Back = 0x08;
inline constexpr uint16_t Tab = 0x09;
inline constexpr uint16_t Return = 0x0D;
inline constexpr uint16_t Escape = 0x1B;
inline constexpr uint16_t Space = 0x20;
inline constexpr uint16_t Prior = 0x21;  // page up
inline constexpr uint16_t Next = 0x22;   // page down
inline constexpr uint16_t End = 0x23;
inline constexpr uint16_t Home = 0x24;
inline constexpr uint16_t Left = 0x25;
inline constexpr uint16_t Up = 0x26;
inline constexpr uint16_t Right = 0x27;
inline constexpr uint16_t Down = 0x28;
inline constexpr uint16_t Insert = 0x2D;
inline constexpr uint16_t Delete = 0x2E;
inline constexpr uint16_t F1 = 0x70;  // F1 .. F12 follow
}  // namespace vk

// Modifier keys held with a key.
using TShiftState = uint8_t;
inline constexpr TShiftState ssShift = 1;
inline constexpr TShiftState ssAlt = 2;
inline constexpr TShiftState ssCtrl = 4;

// A rectangle of cells, bounds included.
struct TGridRect {
  int32_t Left = 1, Top = 1, Right = 1, Bottom = 1;
  bool Contains(int32_t col, int32_t row) const {
    return col >= Left && col <= Right && row >= Top && row <= Bottom;
  }
  bool operator==(const TGridRect&) const = default;
};

// What a cell shows; DrawCell fills it, the view paints it.
struct TCellDrawing {
  std::string Text;
};

// The view's side: told when the grid changes so that it repaints.
class TGridObserver {
 public:
  virtual ~TGridObserver() = default;
  // Row or column counts changed.
  virtual void GridResized() {}
  // Every cell may show something else.
  virtual void GridInvalidated() {}
  virtual void GridCellInvalidated(int32_t col, int32_t row) {}
  virtual void GridVisibilityChanged() {}
  // The grid moved its current cell or its selection itself.
  virtual void GridCurrentChanged() {}
  // The grid is being destroyed; the observer must let go of it.
  virtual void GridDestroyed() {}
};

class TCustomGrid {
 public:
  TCustomGrid() = default;
  virtual ~TCustomGrid();
  TCustomGrid(const TCustomGrid&) = delete;
  TCustomGrid& operator=(const TCustomGrid&) = delete;

  int32_t ColCount() const { return FColCount; }
  int32_t RowCount() const { return FRowCount; }
  int32_t FixedCols() const { return FFixedCols; }
  int32_t FixedRows() const { return FFixedRows; }
  // Counts below the fixed ones are raised to them; the current cell and the
  // selection are kept within the grid.
  void SetColCount(int32_t n);
  void SetRowCount(int32_t n);
  void SetFixedCols(int32_t n);
  void SetFixedRows(int32_t n);

  // The current cell.
  int32_t Col() const { return FCol; }
  int32_t Row() const { return FRow; }
  // Moves the current cell, as a user's click or arrow key does: SelectCell
  // (col, row) decides; when it accepts, the current cell and the selection
  // become that cell. False when refused or outside the non-fixed cells.
  bool FocusCell(int32_t col, int32_t row);
  const TGridRect& Selection() const { return FSelection; }
  // The selected rectangle as the view's user made it (not checked against
  // the fixed cells: header clicks select whole rows and columns from 0).
  void SetSelection(const TGridRect& rect) { FSelection = rect; }

  bool Visible() const { return FVisible; }
  void SetVisible(bool visible);

  // Asks the view to repaint every cell, or one.
  void Invalidate();
  void InvalidateCell(int32_t col, int32_t row);

  // Look of the rows (pixels) and of the cell font (points).
  int32_t DefaultRowHeight = 24;
  int32_t FontSize = 8;
  std::string FontName = "Arial";
  bool ColumnSizing = false;  // the user may resize columns

  // One observer, the view; nullptr detaches it.
  void SetObserver(TGridObserver* observer) { FObserver = observer; }
  TGridObserver* Observer() const { return FObserver; }

  // ---- handlers the grids override --------------------------------------------
  // The text of a cell; nothing by default.
  virtual void DrawCell(int32_t col, int32_t row, TCellDrawing& cell) {}
  // Whether the current cell may move to (col, row).
  virtual bool SelectCell(int32_t col, int32_t row) { return true; }
  // A key going down; setting key to 0 drops it (the view then does not move
  // or scroll for it).
  virtual void KeyDown(uint16_t& key, TShiftState shift) {}
  // A character typed; setting key to 0 drops it.
  virtual void KeyPress(char32_t& key) {}

 protected:
  // Sets the current cell and the selection without asking SelectCell.
  void MoveCurrent(int32_t col, int32_t row);

 private:
  void KeepCurrentInside();

  int32_t FColCount = 5, FRowCount = 5;
  int32_t FFixedCols = 1, FFixedRows = 1;
  int32_t FCol = 1, FRow = 1;
  TGridRect FSelection{1, 1, 1, 1};
  bool FVisible = true;
  TGridObserver* FObserver = nullptr;
};

// Hides the grid for its lifetime and shows it again whatever happens (the
// view paints nothing of a dataset being rebuilt).
class TGridHidden {
 public:
  explicit TGridHidden(TCustomGrid& grid) : Grid(grid) { Grid.SetVisible(false); }
  ~TGridHidden() { Grid.SetVisible(true); }
  TGridHidden(const TGridHidden&) = delete;
  TGridHidden& operator=(const TGridHidden&) = delete;

 private:
  TCustomGrid& Grid;
};

}  // namespace varnel
