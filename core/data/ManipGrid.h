// The data grid's editing level: cut, copy, paste, replace, attributes and
// examples, labels.
//
// The commands of the grid's pop-up menu after the file menu: clipboard cut,
// copy and paste of cells, replacement of values, insertion, moving and
// deletion of attributes and examples, the editor of example labels and the
// editor of the attribute list. Whole rows and columns are selected by clicks
// on the label column and the header row; a whole-row selection starts at
// column 0 and a whole-column selection at row 0, which the commands test.
//
// Every command that changes the dataset is refused while the dataset is
// locked (DatasetLocked, see IOGrid: an analysis runs on it).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "IOGrid.h"

namespace varnel {

inline constexpr const char* SSelectColumnsBeforeDeletion = "Select column(s) before deletion";

// A growable byte buffer the copy command builds its text in.
class TBufCopy {
 public:
  static constexpr size_t GrowStep = 65535;
  // Adds the characters; the capacity grows by steps of 65535 bytes (by the
  // capacity itself once it is larger, so that long copies stay linear).
  void Append(std::string_view text);
  std::string AsString() const { return std::string(Block.get(), Used); }
  size_t Length() const { return Used; }
  size_t Capacity() const { return Size; }

 private:
  std::unique_ptr<char[]> Block;
  size_t Used = 0;
  size_t Size = 0;
};

// The commands of the pop-up menu.
enum class TManipCommand : uint8_t {
  None,  // a separator
  Cut,
  CopySelection,
  Paste,
  Replace,
  AddExamples,
  MoveExamples,
  DeleteExamples,
  DefineLabels,
  AddVariables,
  MoveVariables,
  DeleteVariables,
  DefineSpecifications,
};

// One item of the pop-up menu: its sub-menu ("" at the top level), caption
// ("-" for a separator), command, help context and visibility.
struct TGridMenuItem {
  const char* SubMenu;
  const char* Caption;
  TManipCommand Command;
  int32_t HelpContext;
  bool Visible;
};

// The items this level adds after the file menu's "&File" item, in order.
const std::vector<TGridMenuItem>& ManipGridMenu();

class TManipGrid : public TIOGrid {
 public:
  ~TManipGrid() override = default;

  // ---- virtual operations of this level, in slot order ------------------------
  // Copy, then the selected cells become missing; only when the selection lies
  // within the value cells.
  virtual void Cut();
  // The selected cells' texts (labels for discrete values), tab-separated,
  // each row ending with CR LF, to the clipboard.
  virtual void CopySelection();
  // The clipboard's tab-separated text from the current cell on, one line per
  // row and one field per column, the grid growing as needed; only when the
  // selection lies within the value cells. A number is read as a value; in a
  // discrete column a category's label gives its code; any other text is
  // missing.
  virtual void Paste();
  // "Remplace" over the selected cells' texts.
  virtual void Replace();
  // "Add variables": InsertVariables at the chosen attribute.
  virtual void AddVariables();
  // Frees the selected whole columns ("Select column(s) before deletion"
  // otherwise).
  virtual void DeleteVariables();
  // "Add examples": InsertExamples at the chosen example.
  virtual void AddExamples();
  // Deletes the selected whole rows.
  virtual void DeleteExamples();
  // Deletes the examples first..last (last cut to the example count): those
  // after them move up. Nothing when last < first, first <= 0 or first is
  // beyond the examples; deleting every example leaves a dataset of none.
  virtual void DeleteExampleRange(int32_t first, int32_t last);
  // Moves the selected whole rows before or after the chosen example.
  virtual void MoveExamples();
  // "Modify labels"; the label column then takes the chosen width.
  virtual void DefineLabels();
  // "Variables list".
  virtual void DefineSpecifications();
  // A double click: DefineSpecifications on whole columns, DefineLabels on
  // whole rows.
  virtual void HeaderCommand();

  // ---- operations that are not virtual -----------------------------------------------
  // Moves the selected whole columns before or after the chosen attribute.
  void MoveVariables();
  // Adds count continuous missing attributes "Var_<j>" and moves them, in
  // order, before (position .. position + count - 1) or after (position + 1
  // ..) attribute position (from 1).
  void InsertVariables(int32_t position, int32_t count, bool after);
  // Adds count examples of missing values before or after example position
  // (from 1), labelled old count + 1 .. old count + count; the examples from
  // there on move down.
  void InsertExamples(int32_t position, int32_t count, bool after);
  // Moves the attributes first..last (from 1) before or after attribute
  // target; nothing when the target is one of them.
  void MoveVariableRange(int32_t first, int32_t last, int32_t target, bool after);
  // Moves the examples first..last, labels and values, before or after
  // example target; nothing when the target is one of them.
  void MoveExampleRange(int32_t first, int32_t last, int32_t target, bool after);

  // Runs a pop-up menu command.
  void RunCommand(TManipCommand command);

  // ---- header selection -------------------------------------------------------------
  // A press on the label column (col 0) selects the whole row, on the header
  // row (row 0) the whole column; with Shift, the rows or columns from the
  // current selection to it. False when (col, row) is no header cell.
  bool HeaderMouseDown(int32_t col, int32_t row, bool shift);
  // Dragging with the left button from a header press extends the selection of
  // rows or columns to (col, row).
  void HeaderMouseMove(int32_t col, int32_t row);
  void HeaderMouseUp() { HeaderDragging = false; }
  // The selection being built by header presses.
  const TGridRect& HeaderSelection() const { return FHeaderSelection; }
  bool WholeRowsSelected() const { return Selection().Left == 0 && Selection().Top != 0; }
  bool WholeColumnsSelected() const { return Selection().Top == 0 && Selection().Left != 0; }

  // The clipboard shortcuts, after the base key handling: Shift+Insert and
  // Ctrl+V paste, Ctrl+X cut, Ctrl+Insert and Ctrl+C copy; Shift+Delete cuts
  // (before the base's Delete empties the cells).
  // While the dataset is locked, Delete, Backspace and typing are refused
  // with the lock's message.
  void KeyDown(uint16_t& key, TShiftState shift) override;
  void KeyPress(char32_t& key) override;

  // Width of the label column in pixels, as "Modify labels" set it (0: the
  // view's own).
  int32_t LabelColumnWidth = 0;

 protected:
  // The selection lies within the value cells.
  bool SelectionInDataCells() const;
  // Reloads the edit buffer from the current cell after a command has
  // changed the values (a pending edit is written first by the commands).
  void ReloadEditBuffer();

 private:
  // Sets the example count, down to none.
  void ResizeExamples(int32_t n);
  // Rotates examples [first, last] so that middle comes first.
  void RotateExamples(int32_t first, int32_t middle, int32_t last);

  TGridRect FHeaderSelection{1, 1, 1, 1};
  int32_t HeaderAnchor = 0;  // the row or column a header press started from
  bool HeaderOnRows = false;
  bool HeaderDragging = false;
};

}  // namespace varnel
