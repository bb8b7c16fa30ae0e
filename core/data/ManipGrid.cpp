/*
 * Edits the grid's dataset in blocks: cell ranges through the clipboard or a text replacement,
 * whole attributes and examples by insertion, move and deletion. A menu command or key reaches a
 * method that asks a dialog where it needs one and hands plain positions to a range method. New
 * items are added at the end and moved in; deleted ones are moved to the end and cut off. A
 * pending edit is bound to a grid position, so it is committed before the data shifts, and
 * ReloadEditBuffer reads the current cell again afterwards.
 */
#include "ManipGrid.h"

#include <algorithm>
#include <cstring>

#include "AskReplace.h"
#include "Listevar.h"
#include "UClipboardText.h"
#include "UFrmAddItems.h"
#include "UFrmChangeNames.h"
#include "UFrmDeplacer.h"
#include "UiPort.h"

namespace varnel {

namespace {

// The index of the list's entry that starts at item (from 1), kept within it.
int32_t ItemIndexOf(int32_t item, size_t count) {
  // An empty list gives -1; the callers add 1, and the insert methods bring the resulting position
  // 0 to 1 or ignore it.
  if (count == 0) return -1;
  return std::clamp(item, 1, static_cast<int32_t>(count)) - 1;
}

}  // namespace

// ---- copy buffer ------------------------------------------------------------------------

void TBufCopy::Append(std::string_view text) {
  if (Used + text.size() > Size) {
    // The first growth gives 65535 bytes, the next 131070, then the capacity doubles to 262140;
    // the loop below adds further steps for a text longer than that.
    size_t size = Size + std::max(GrowStep, Size);
    while (size < Used + text.size()) size += GrowStep;
    auto grown = std::make_unique<char[]>(size);
    // Block is still null before the first growth, and the old block must live until its bytes are
    // copied.
    if (Used > 0) std::memcpy(grown.get(), Block.get(), Used);
    Block = std::move(grown);
    Size = size;
  }
  if (!text.empty()) std::memcpy(Block.get() + Used, text.data(), text.size());
  Used += text.size();
}

// ---- pop-up menu --------------------------------------------------------------------------

const std::vector<TGridMenuItem>& ManipGridMenu() {
  using C = TManipCommand;
  static const std::vector<TGridMenuItem> items{
      {"", "-", C::None, 0, true},
      {"", "C&ut", C::Cut, 108, true},
      {"", "&Copy selection", C::CopySelection, 109, true},
      {"", "&Paste", C::Paste, 110, true},
      {"", "&Replace...", C::Replace, 111, true},
      {"", "-", C::None, 0, true},
      {"&Examples", "&Add...", C::AddExamples, 112, true},
      {"&Examples", "&Move...", C::MoveExamples, 113, false},
      {"&Examples", "&Delete", C::DeleteExamples, 114, true},
      {"&Examples", "-", C::None, 0, true},
      {"&Examples", "&Define labels...", C::DefineLabels, 120, true},
      {"&Variables", "&Add...", C::AddVariables, 116, true},
      {"&Variables", "&Move", C::MoveVariables, 117, false},
      {"&Variables", "&Delete", C::DeleteVariables, 118, true},
      {"&Variables", "-", C::None, 0, true},
      {"&Variables", "&Define specifications...", C::DefineSpecifications, 121, true},
  };
  return items;
}

void TManipGrid::RunCommand(TManipCommand command) {
  switch (command) {
    case TManipCommand::None: break;
    case TManipCommand::Cut: Cut(); break;
    case TManipCommand::CopySelection: CopySelection(); break;
    case TManipCommand::Paste: Paste(); break;
    case TManipCommand::Replace: Replace(); break;
    case TManipCommand::AddExamples: AddExamples(); break;
    case TManipCommand::MoveExamples: MoveExamples(); break;
    case TManipCommand::DeleteExamples: DeleteExamples(); break;
    case TManipCommand::DefineLabels: DefineLabels(); break;
    case TManipCommand::AddVariables: AddVariables(); break;
    case TManipCommand::MoveVariables: MoveVariables(); break;
    case TManipCommand::DeleteVariables: DeleteVariables(); break;
    case TManipCommand::DefineSpecifications: DefineSpecifications(); break;
  }
}

// ---- helpers ------------------------------------------------------------------------------

bool TManipGrid::SelectionInDataCells() const { return Selection().Top >= 1 && Selection().Left >= 1; }

void TManipGrid::ReloadEditBuffer() {
  // While an edit is pending the buffer holds typed text that is not in the column yet, and a
  // reload would lose it.
  if (!EditPending) EditBuffer = CellEditText(CurrentCol, CurrentRow);
}

// ---- clipboard ----------------------------------------------------------------------------

void TManipGrid::CopySelection() {
  CommitEdit();
  const TGridRect& s = Selection();
  const int32_t right = std::min(s.Right, AttributeCount), bottom = std::min(s.Bottom, ExampleCount);
  TBufCopy text;
  // A whole-column selection starts at row 0, so the header row is copied too; a whole-row
  // selection likewise brings column 0.
  for (int32_t r = std::max(s.Top, 0); r <= bottom; ++r) {
    for (int32_t c = std::max(s.Left, 0); c <= right; ++c) {
      if (c > s.Left) text.Append("\t");
      text.Append(GetCellLabel(c, r));
    }
    text.Append("\r\n");
  }
  platform::Port().SetClipboardText(text.AsString());
}

void TManipGrid::Cut() {
  // Whole rows and columns start at 0 and fail the first test, so Cut does nothing on them.
  if (!SelectionInDataCells() || DatasetChangeRefused()) return;
  // Has to come before the loop empties the cells; it also commits the pending edit, which would
  // otherwise write its text back into a cut cell later.
  CopySelection();
  const TGridRect& s = Selection();
  const int32_t right = std::min(s.Right, AttributeCount), bottom = std::min(s.Bottom, ExampleCount);
  for (int32_t c = s.Left; c <= right; ++c) {
    TDataVar& column = *Dataset->GetVariable(c - 1);
    for (int32_t r = s.Top; r <= bottom; ++r) column.SetValue(r, MissingValue);
  }
  ReloadEditBuffer();
  Invalidate();
}

void TManipGrid::Paste() {
  if (!SelectionInDataCells() || !platform::Port().HasClipboardText() || DatasetChangeRefused()) return;
  const std::string text = platform::Port().ClipboardText();
  if (text.empty()) return;
  // An edit left pending would overwrite the pasted value when it was committed.
  CommitEdit();
  // Kept before the grid grows, because SetVariableCount ends by focusing cell (1, 1).
  const int32_t col0 = Col(), row0 = Row();
  // The grid grows once, to the text's extent.
  int32_t lines = 0, fields = 0;
  ForEachClipboardField(text, [&](int32_t line, int32_t index, std::string_view) {
    lines = std::max(lines, line + 1);
    fields = std::max(fields, index + 1);
  });
  // Four fields pasted from column 3 fill columns 3 to 6, hence 3 + 4 - 1 = 6 attributes. A
  // smaller extent leaves the counts alone.
  if (col0 + fields - 1 > AttributeCount) SetVariableCount(col0 + fields - 1);
  if (row0 + lines - 1 > ExampleCount) SetExampleCount(row0 + lines - 1);
  ForEachClipboardField(text, [&](int32_t line, int32_t index, std::string_view field) {
    const int32_t c = col0 + index, r = row0 + line;
    TDataVar& column = *Dataset->GetVariable(c - 1);
    if (column.IsDiscrete() && !field.empty()) {
      // The copy gives a discrete cell's label: it goes back to its code.
      const int32_t code = column.Categories->CodeOfLabel(field);
      // The label is tried before the number: if the label "2" belongs to code 5, a pasted 2 gives
      // 5. The return leaves only the lambda, so the next field follows.
      if (code != MissingCode) {
        column.SetValue(r, static_cast<float>(code));
        return;
      }
    }
    PutCell(c, r, field);
  });
  MoveCurrent(col0, row0);
  CurrentCol = col0;
  CurrentRow = row0;
  ReloadEditBuffer();
  Invalidate();
}

void TManipGrid::Replace() {
  if (DatasetChangeRefused()) return;
  TFrmAskReplace ask;
  // An empty search text would be found at position 0 of each cell, so it ends the command.
  if (!platform::Port().RunDialog(ask) || ask.Search.empty()) return;
  CommitEdit();
  const TGridRect& s = Selection();
  const int32_t right = std::min(s.Right, AttributeCount), bottom = std::min(s.Bottom, ExampleCount);
  for (int32_t r = std::max(s.Top, 1); r <= bottom; ++r)
    for (int32_t c = std::max(s.Left, 1); c <= right; ++c) {
      std::string cell = GetCell(c, r);
      // WholeWord compares the cell's entire text, so searching 12 leaves 112 alone. Missing cells
      // are compared in this branch too.
      if (ask.WholeWord) {
        if (cell == ask.Search) PutCell(c, r, ask.Replace);
      } else if (!IsMissing(Dataset->GetVariable(c - 1)->GetValue(r))) {
        // A missing value's text is no number to edit.
        const size_t at = cell.find(ask.Search);
        // Only the first match in a cell changes: 1212 with 12 replaced by 3 becomes 312.
        if (at != std::string::npos) PutCell(c, r, cell.replace(at, ask.Search.size(), ask.Replace));
      }
    }
  ReloadEditBuffer();
  Invalidate();
}

// ---- attributes -------------------------------------------------------------------------------

void TManipGrid::AddVariables() {
  if (DatasetChangeRefused()) return;
  TFrmAddVars ask;
  for (int32_t j = 0; j < AttributeCount; ++j) ask.Items.push_back(Dataset->GetVariable(j)->Name);
  ask.ItemIndex = ItemIndexOf(Selection().Left, ask.Items.size());
  if (!platform::Port().RunDialog(ask)) return;
  int32_t count = 0;
  if (!ReadIntegerOrRefuse(ask.Count, count)) return;
  InsertVariables(ask.ItemIndex + 1, count, ask.After);
}

void TManipGrid::InsertVariables(int32_t position, int32_t count, bool after) {
  if (count <= 0) return;
  CommitEdit();
  const int32_t p0 = AttributeCount;
  // dest counts from 0. With 5 attributes, position 2 and after set, it is 2 - 1 + 1 = 2, so two
  // new ones become attributes 3 and 4.
  const int32_t dest = std::clamp(position, 1, std::max(p0, 1)) - 1 + (after && p0 > 0 ? 1 : 0);
  SetVariableCount(p0 + count);
  for (int32_t k = 0; k < count; ++k) Dataset->Move(p0 + k, dest + k);
  ReloadEditBuffer();
  Invalidate();
}

void TManipGrid::MoveVariables() {
  if (DatasetChangeRefused()) return;
  TFrmDeplacer ask;
  for (int32_t j = 0; j < AttributeCount; ++j) ask.Items.push_back(Dataset->GetVariable(j)->Name);
  if (!platform::Port().RunDialog(ask) || !WholeColumnsSelected()) return;
  MoveVariableRange(std::max(Selection().Left, 1), Selection().Right, ask.ItemIndex + 1, ask.After);
}

void TManipGrid::MoveVariableRange(int32_t first, int32_t last, int32_t target, bool after) {
  last = std::min(last, AttributeCount);
  if (first < 1 || last < first || target < 1 || target > AttributeCount) return;
  if (target >= first && target <= last) return;
  CommitEdit();
  const int32_t k = last - first + 1;
  const int32_t p = target - 1 + (after ? 1 : 0);  // where they go, counted before the move
  // When p equals first - 1 or last, the block already stands there and neither branch runs.
  // Moving 4 to 5 of A B C D E before 2 runs Move(3, 1) and Move(4, 2), giving A D E B C.
  if (p < first - 1) {
    for (int32_t i = 0; i < k; ++i) Dataset->Move(first - 1 + i, p + i);
  } else if (p > last) {
    // The rest close up after each move, so the block's next column is again at first - 1, and p -
    // 1 allows for the slot just vacated. Moving 2 to 3 after 5 runs Move(1, 4) twice.
    for (int32_t i = 0; i < k; ++i) Dataset->Move(first - 1, p - 1);
  }
  ReloadEditBuffer();
  Invalidate();
}

void TManipGrid::DeleteVariables() {
  if (!WholeColumnsSelected()) {
    platform::ShowInformation(SSelectColumnsBeforeDeletion);
    return;
  }
  if (DatasetChangeRefused()) return;
  TGridHidden hidden(*this);
  platform::BusyCursor busy;
  CommitEdit();
  const int32_t left = std::max(Selection().Left, 1), right = std::min(Selection().Right, AttributeCount);
  if (right < left) return;
  const int32_t k = right - left + 1;
  // Each selected column leaves from the same slot, since the rest close up. Deleting 2 to 3 of A
  // B C D E gives A D E B C, and SetVariableCount(3) then frees the last two.
  for (int32_t i = 0; i < k; ++i) Dataset->Move(left - 1, Dataset->Count() - 1);
  SetVariableCount(AttributeCount - k);
  ReloadEditBuffer();
  RefreshStatusBar();
  Invalidate();
}

// ---- examples -------------------------------------------------------------------------------------

void TManipGrid::RotateExamples(int32_t first, int32_t middle, int32_t last) {
  if (first >= middle || middle > last) return;
  std::vector<float> range;
  for (TObject* item : *Dataset) {
    TDataVar& column = *static_cast<TDataVar*>(item);
    float* v = column.Locked() ? nullptr : column.Values();  // a locked paged column shows a copy
    if (v) {
      // Examples count from 1 and last is included, hence the end last + 1. With first 2, middle 4
      // and last 5, a b c d e becomes a d e b c.
      std::rotate(v + first, v + middle, v + last + 1);
    } else {  // a paged column
      range.resize(static_cast<size_t>(last - first + 1));
      for (int32_t i = first; i <= last; ++i) range[i - first] = column.GetValue(i);
      std::rotate(range.begin(), range.begin() + (middle - first), range.end());
      for (int32_t i = first; i <= last; ++i) column.SetValue(i, range[i - first]);
    }
  }
  // The labels take the same turn as the values, or a label would end up on another example.
  if (Dataset->Labels) Dataset->Labels->RotateLabels(first, middle, last);}

void TManipGrid::ResizeExamples(int32_t n) {
  if (n >= 1) {
    SetExampleCount(n);
  } else if (ExampleCount > 0) {
    // SetExampleCount ignores 0, so the columns, the labels and the dataset's count are emptied
    // here before the grid follows.
    for (TObject* item : *Dataset) static_cast<TDataVar*>(item)->SetCount(0);
    if (Dataset->Labels) Dataset->Labels->SetCount(0);
    Dataset->ExampleCount = 0;
    SetDimensions(0, AttributeCount);
  }
}

void TManipGrid::AddExamples() {
  if (DatasetChangeRefused()) return;
  TFrmAddCases ask;
  for (int32_t i = 1; i <= ExampleCount; ++i) ask.Items.push_back(Dataset->GetLabel(i));
  ask.ItemIndex = ItemIndexOf(Selection().Top, ask.Items.size());
  if (!platform::Port().RunDialog(ask)) return;
  int32_t count = 0;
  if (!ReadIntegerOrRefuse(ask.Count, count)) return;
  InsertExamples(ask.ItemIndex + 1, count, ask.After);
}

void TManipGrid::InsertExamples(int32_t position, int32_t count, bool after) {
  if (count <= 0) return;
  CommitEdit();
  const int32_t old = ExampleCount;
  // With 5 examples, position 2 and after set, p is 3; two new examples at 6 and 7 then turn to 3
  // and 4, and the old 3 to 5 become 5 to 7.
  const int32_t p = old == 0 ? 1 : std::clamp(position, 1, old) + (after ? 1 : 0);
  SetExampleCount(old + count);
  RotateExamples(p, old + 1, old + count);
  ReloadEditBuffer();
  Invalidate();
}

void TManipGrid::DeleteExamples() {
  if (!WholeRowsSelected() || DatasetChangeRefused()) return;
  DeleteExampleRange(std::max(Selection().Top, 1), Selection().Bottom);
  RefreshStatusBar();
  Invalidate();
}

void TManipGrid::DeleteExampleRange(int32_t first, int32_t last) {
  if (last < first || first <= 0 || last <= 0 || first > ExampleCount) return;
  CommitEdit();
  const int32_t n = ExampleCount;
  last = std::min(last, n);
  // With 5 examples, deleting 2 to 3 turns the order to 1 4 5 2 3 and leaves a count of 3.
  if (last < n) RotateExamples(first, last + 1, n);  // the deleted ones go to the end
  ResizeExamples(n - (last - first + 1));
  ReloadEditBuffer();
  Invalidate();
}

void TManipGrid::MoveExamples() {
  if (!WholeRowsSelected() || DatasetChangeRefused()) return;
  TFrmDeplacer ask;
  ask.Label1 = SMoveExamplesTo;
  ask.Label2 = SMoveExampleTarget;
  for (int32_t i = 1; i <= ExampleCount; ++i) ask.Items.push_back(Dataset->GetLabel(i));
  if (!platform::Port().RunDialog(ask)) return;
  MoveExampleRange(std::max(Selection().Top, 1), Selection().Bottom, ask.ItemIndex + 1, ask.After);
}

void TManipGrid::MoveExampleRange(int32_t first, int32_t last, int32_t target, bool after) {
  last = std::min(last, ExampleCount);
  if (first < 1 || last < first || target < 1 || target > ExampleCount) return;
  if (target >= first && target <= last) return;
  CommitEdit();
  const int32_t p = target + (after ? 1 : 0);  // where they go, counted before the move
  // Both directions are one rotation: moving 4 to 5 before 2, or 2 to 3 after 5, calls
  // RotateExamples(2, 4, 5). When p is first or last + 1 the block is already in place.
  if (p < first)
    RotateExamples(p, first, last);
  else if (p > last + 1)
    RotateExamples(first, last + 1, p - 1);
  ReloadEditBuffer();
  Invalidate();
}

// ---- labels and attribute list -------------------------------------------------------------------

void TManipGrid::DefineLabels() {
  if (DatasetChangeRefused()) return;
  CommitEdit();
  TFrmChangeNames ask(*Dataset);
  // The dialog's result is not tested, so the steps below run however it is closed.
  platform::Port().RunDialog(ask);
  ask.Grid->Leave();
  LabelColumnWidth = ask.LabelColumnWidth();
  Invalidate();
}

void TManipGrid::DefineSpecifications() {
  if (DatasetChangeRefused()) return;
  CommitEdit();
  Tfrmlistevar ask(*Dataset);
  platform::Port().RunDialog(ask);
  ReloadEditBuffer();
  RefreshStatusBar();
  Invalidate();
}

void TManipGrid::HeaderCommand() {
  if (WholeColumnsSelected())
    DefineSpecifications();
  else if (WholeRowsSelected())
    DefineLabels();
}

// ---- header selection ------------------------------------------------------------------------------

bool TManipGrid::HeaderMouseDown(int32_t col, int32_t row, bool shift) {
  const bool onRows = col == 0 && row >= 1 && row < RowCount();
  const bool onCols = row == 0 && col >= 1 && col < ColCount();
  if (!onRows && !onCols) return false;
  const TGridRect& s = Selection();
  const int32_t at = onRows ? row : col;
  // Shift keeps the anchor while whole rows or columns of the same header are selected; otherwise
  // it takes the far end of the current selection. With cells in rows 3 to 5 selected, Shift on
  // row 8 anchors at 3 and gives 3 to 8, on row 1 at 5 and gives 1 to 5.
  if (!shift)
    HeaderAnchor = at;
  else if (HeaderOnRows != onRows || !(onRows ? WholeRowsSelected() : WholeColumnsSelected()))
    HeaderAnchor = onRows ? (row >= s.Top ? std::max(s.Top, 1) : s.Bottom) : (col >= s.Left ? std::max(s.Left, 1) : s.Right);
  HeaderOnRows = onRows;
  // HeaderMouseMove returns at once unless this is set, and that call is what makes the selection.
  HeaderDragging = true;
  HeaderMouseMove(col, row);
  return true;
}

void TManipGrid::HeaderMouseMove(int32_t col, int32_t row) {
  if (!HeaderDragging) return;
  if (HeaderOnRows) {
    // A drag past either end stops at the first or last row; the inner max keeps the bounds in
    // order when there is no data row.
    const int32_t r = std::clamp(row, 1, std::max(RowCount() - 1, 1));
    FHeaderSelection = {0, std::min(HeaderAnchor, r), ColCount() - 1, std::max(HeaderAnchor, r)};
  } else {
    const int32_t c = std::clamp(col, 1, std::max(ColCount() - 1, 1));
    FHeaderSelection = {std::min(HeaderAnchor, c), 0, std::max(HeaderAnchor, c), RowCount() - 1};
  }
  SetSelection(FHeaderSelection);
  if (Observer()) Observer()->GridCurrentChanged();
}

// ---- keys ------------------------------------------------------------------------------------------------

void TManipGrid::KeyDown(uint16_t& key, TShiftState shift) {
  const bool ctrl = (shift & ssCtrl) != 0, shifted = (shift & ssShift) != 0;
  if ((key == vk::Delete || key == vk::Back) && !shifted && DatasetLocked()) {
    DatasetChangeRefused();
    key = 0;
    return;
  }
  if (key == vk::Delete && shifted) {
    Cut();  // before the base's Delete would empty the cells it copies
    key = 0;
    return;
  }
  TIOGrid::KeyDown(key, shift);
  if ((key == vk::Insert && shifted) || (key == 'V' && ctrl))
    Paste();
  else if (key == 'X' && ctrl)
    Cut();
  else if ((key == vk::Insert && ctrl) || (key == 'C' && ctrl))
    CopySelection();
  else
    return;
  key = 0;
}

void TManipGrid::KeyPress(char32_t& key) {
  // Control characters pass through to the base, since they add no text to the cell.
  if (key >= 0x20 && key != 0x7F && DatasetLocked()) {
    DatasetChangeRefused();
    key = 0;
    return;
  }
  TIOGrid::KeyPress(key);
}

}  // namespace varnel
