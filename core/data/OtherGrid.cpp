/*
 * Holds the dataset behind the grid and carries edits between the two: grid column c and row r
 * stand for variable c - 1 and example r, with names in row 0 and labels in column 0. Typed text
 * stays in EditBuffer, with EditPending set, until CommitEdit writes it to the column, for
 * instance on leaving the cell or saving. AttributeCount and ExampleCount repeat the dataset's
 * sizes, and the grid has one column and one row more, so they have to change together. New and
 * LoadFromFile finish building a dataset before the old one is given up.
 */
#include "OtherGrid.h"

#include <algorithm>
#include <exception>
#include <vector>

#include "CodePage.h"
#include "System.h"
#include "UCategoryCode.h"
#include "UNativeFile.h"
#include "UNumberFormat.h"
#include "UiPort.h"

namespace varnel {

namespace {

using HiddenGrid = TGridHidden;

// The UTF-8 form of a typed character; empty for what is not a character.
std::string Utf8Of(char32_t c) {
  // A surrogate or a value above 0x10FFFF yields an empty string, which KeyPress ignores. For
  // example, 0xE9 becomes the bytes 0xC3 0xA9.
  std::string s;
  if (c < 0x80) {
    s += static_cast<char>(c);
  } else if (c < 0x800) {
    s += static_cast<char>(0xC0 | (c >> 6));
    s += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    if (c >= 0xD800 && c <= 0xDFFF) return {};
    s += static_cast<char>(0xE0 | (c >> 12));
    s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x110000) {
    s += static_cast<char>(0xF0 | (c >> 18));
    s += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (c & 0x3F));
  }
  return s;
}

// The text without its last character.
void DropLastChar(std::string& text) {
  // In UTF-8 a character's later bytes begin with the bits 10: for 61 C3 A9 the loop steps back
  // over A9, and the resize drops C3 with it.
  size_t n = text.size();
  while (n > 0 && (static_cast<unsigned char>(text[n - 1]) & 0xC0) == 0x80) --n;  // continuation bytes
  text.resize(n > 0 ? n - 1 : 0);
}

// Both ends are included and examples count from 1, so first 1 with last 0 fills nothing. A column
// without a direct value array goes through SetValue.
void FillMissing(TDataVar& column, int32_t first, int32_t last) {
  if (float* values = column.Values())
    std::fill(values + first, values + last + 1, MissingValue);
  else
    for (int32_t i = first; i <= last; ++i) column.SetValue(i, MissingValue);
}

}  // namespace

void ShowDataExecTime(uint32_t milliseconds) {
  platform::Port().SetStatusText(1, "Exec.Time : " + std::to_string(milliseconds) + " ms.");
}

std::string CellValueText(const TDataVar& column, float value) {
  if (IsMissing(value)) return {};
  if (column.IsContinuous()) return FormatFloatFixed(value, column.Decimals);
  int32_t code = 0;
  // A value that is no valid code shows as empty, like a missing one.
  if (!CategoryCodeOf(value, code)) return {};
  return column.ShowLabels ? column.Categories->LabelOfCode(code) : std::to_string(code);
}

// ---- construction ------------------------------------------------------------------

TOtherGrid::TOtherGrid() {
  SetColCount(2);
  SetRowCount(2);
  SetFixedCols(1);
  SetFixedRows(1);
  DefaultRowHeight = 16;
  ColumnSizing = true;
  // Runs this class's own New, since a constructor cannot reach an override in a derived class;
  // the grid thus has a dataset from the start.
  TOtherGrid::New(1, 1);
}

TOtherGrid::~TOtherGrid() = default;

// ---- new, load, save -----------------------------------------------------------------

void TOtherGrid::New(int32_t n, int32_t p) {
  HiddenGrid hidden(*this);
  auto fresh = std::make_unique<TListeVariable>(GetColumnClass());
  fresh->Init(n, p);
  DatasetReplacing();
  Dataset = std::move(fresh);  // frees the old dataset and its columns
  // The pending text belonged to the old dataset, so it is dropped and not committed.
  EditBuffer.clear();
  EditPending = false;
  CurrentCol = CurrentRow = 1;
  SetFileName(SNewFileName);
  AttributeCount = p;
  ExampleCount = n;
  platform::Port().ProcessMessages();
  SetColCount(p + 1);
  SetRowCount(n + 1);
  ResetEditState();
  // SetFileName refreshed the bar while the counts were still the old ones, so it is drawn again.
  RefreshStatusBar();
}

void TOtherGrid::LoadFromFile(const std::string& path) {
  HiddenGrid hidden(*this);
  std::unique_ptr<TListeVariable> loaded;
  // Empty means success: both handlers below put a text in, "read error" when the exception
  // carries none.
  LastLoadError.clear();
  try {
    loaded = std::make_unique<TListeVariable>(GetColumnClass());
    const uint32_t start = platform::TickCount();
    switch (NativeVariantOf(path)) {
      case TNativeVariant::BlockCompressed: loaded->LoadFromCompressedFile(path); break;
      case TNativeVariant::Zlib: loaded->LoadFromZlibFile(path); break;
      case TNativeVariant::Plain: loaded->LoadFromFile(path); break;
    }
    ShowDataExecTime(platform::TickCount() - start);
  } catch (const std::exception& e) {
    LastLoadError = *e.what() ? e.what() : "read error";
    return;  // the grid keeps its dataset, its counts and its file name
  } catch (...) {
    LastLoadError = "read error";
    return;
  }
  ReplaceDataset(std::move(loaded));
  SetFileName(path);
}

void TOtherGrid::SaveToFile(const std::string& path) {
  platform::BusyCursor busy;
  // Commits the typed text so that the file includes it; this stays done even if the next line
  // ends the save.
  CommitEdit();
  if (!ConfirmCodePageSave(*Dataset, path)) return;
  const uint32_t start = platform::TickCount();
  switch (NativeVariantOf(path)) {
    case TNativeVariant::BlockCompressed: Dataset->SaveToCompressedFile(path); break;
    case TNativeVariant::Zlib: Dataset->SaveToZlibFile(path); break;
    case TNativeVariant::Plain: Dataset->SaveToFile(path); break;
  }
  ShowDataExecTime(platform::TickCount() - start);
}

void TOtherGrid::ReplaceDataset(std::unique_ptr<TListeVariable> dataset) {
  if (!dataset) return;
  DatasetReplacing();
  Dataset = std::move(dataset);
  EditPending = false;
  // Comes before ResetEditState, which reads cell (1, 1) and finds it only if the new counts are
  // set.
  SetDimensions(Dataset->ExampleCount, Dataset->Count());
  ResetEditState();
  Invalidate();
}

// ---- sizes and file name -------------------------------------------------------------------

void TOtherGrid::SetFileName(const std::string& text) {
  FileName = text;
  RefreshStatusBar();
}

void TOtherGrid::SetExampleCount(int32_t n) {
  if (n <= 0 || n == ExampleCount) return;
  Dataset->SetExampleCount(n);
  ExampleCount = n;
  SetRowCount(n + 1);
  DropEditOutside();
  RefreshStatusBar();
}

void TOtherGrid::SetVariableCount(int32_t p) {
  const int32_t p0 = AttributeCount;
  if (p > p0) {
    // From 3 to 5 attributes this adds Var_4 and Var_5, filled with missing values.
    for (int32_t j = p0 + 1; j <= p; ++j) {
      auto column = GetColumnClass().Create("Var_" + std::to_string(j), nullptr, ExampleCount, 0);
      FillMissing(*column, 1, ExampleCount);
      Dataset->AddVariable(std::move(column));
    }
  } else if (p > 0 && p < p0) {
    // Freed from the end, so the indices still to come stay valid: going from 5 to 3 frees index
    // 4, then 3.
    for (int32_t j = p0; j > p; --j) Dataset->FreeAt(j - 1);
  }
  if (p > 0 && p != p0) {
    AttributeCount = p;
    SetColCount(p + 1);
    DropEditOutside();
    RefreshStatusBar();
  }
  // Runs even when the count is unchanged, so a caller that needs its place must keep Col and Row
  // first, as Paste does.
  FocusCell(1, 1);
}

void TOtherGrid::SetDimensions(int32_t n, int32_t p) {
  // Sets only the grid's side; the dataset must already have n examples and p attributes.
  ExampleCount = n;
  AttributeCount = p;
  SetRowCount(n + 1);
  SetColCount(p + 1);
  SetFixedRows(1);
  SetFixedCols(1);
  DropEditOutside();
  RefreshStatusBar();
}

// ---- status bar -------------------------------------------------------------------------------

void TOtherGrid::DrawStatusPanel(TGridStatusPanels& bar, int32_t panel) {
  if (panel != 1) return;
  bar.SetPanelText(1, FileName);
  bar.SetPanelText(2, "Attributes : " + std::to_string(AttributeCount));
  bar.SetPanelText(3, "Examples : " + std::to_string(ExampleCount));
}

void TOtherGrid::RefreshStatusBar() {
  if (StatusBar) DrawStatusPanel(*StatusBar, 1);
}

// ---- drawing ------------------------------------------------------------------------------------

bool TOtherGrid::IsDataCell(int32_t col, int32_t row) const {
  // Tested against the grid's counts and the dataset's, which can differ for a moment while New
  // replaces one before the other.
  return col >= 1 && row >= 1 && col <= AttributeCount && row <= ExampleCount && col <= Dataset->Count() &&
         row <= Dataset->ExampleCount;
}

void TOtherGrid::DrawCell(int32_t col, int32_t row, TCellDrawing& cell) {
  cell.Text.clear();
  if (col < 0 || row < 0 || (col == 0 && row == 0)) return;
  if (col > AttributeCount || row > ExampleCount || col > Dataset->Count() || row > Dataset->ExampleCount) return;
  try {
    if (row == 0)
      cell.Text = Dataset->GetVariable(col - 1)->Name;
    else if (col == 0)
      cell.Text = Dataset->GetLabel(row);
    else if (EditPending && col == CurrentCol && row == CurrentRow)
      cell.Text = EditBuffer;  // what is being typed, until it is written
    else
      cell.Text = CellEditText(col, row);
  } catch (...) {
    cell.Text.clear();  // a cell that cannot be drawn stays empty
  }
}

std::string TOtherGrid::CellEditText(int32_t col, int32_t row) const {
  if (!IsDataCell(col, row)) return {};
  const TDataVar& column = *Dataset->GetVariable(col - 1);
  return platform::Utf8Cut(CellValueText(column, column.GetValue(row)), kMaxEditChars);
}

// ---- editing ----------------------------------------------------------------------------------

void TOtherGrid::KeyPress(char32_t& key) {
  if (key < 0x20 || key == 0x7F) return;  // control characters are keys, not text
  if (!IsDataCell(CurrentCol, CurrentRow)) return;
  const std::string typed = Utf8Of(key);
  if (typed.empty()) return;
  // The first character typed replaces the cell's text and later ones are appended. Backspace in
  // KeyDown starts from the buffer's present text instead.
  const std::string candidate = (EditPending ? EditBuffer : std::string()) + typed;
  if (platform::Utf8Length(candidate) > static_cast<size_t>(kMaxEditChars)) return;

  const TDataVar& column = *Dataset->GetVariable(CurrentCol - 1);
  if (column.IsDiscrete() && column.ShowLabels) {
    std::vector<std::string> starting;
    // With the labels red, rose and blue, "r" fits two and stays, while "b" fits one and is
    // completed to blue. A character that leads to no label leaves the buffer as it was.
    const bool exact = column.Categories->LabelsStartingWith(candidate, starting);
    if (exact || starting.size() > 1)
      EditBuffer = candidate;
    else if (starting.size() == 1)
      EditBuffer = starting.front();  // completion
    EditPending = true;
  } else {
    // A lone minus is no number yet but has to be let in, or no negative value could be typed.
    bool accepted = candidate == "-";
    if (!accepted) {
      double number = 0;
      int32_t code = 0;
      accepted = column.IsDiscrete() ? TryReadInteger(candidate, code) : TryReadNumber(candidate, number);
    }
    if (!accepted) return;
    EditBuffer = candidate;
    EditPending = true;
  }
  InvalidateCell(CurrentCol, CurrentRow);
}

void TOtherGrid::KeyDown(uint16_t& key, TShiftState shift) {
  if (key == vk::Back) {
    if (!IsDataCell(CurrentCol, CurrentRow)) return;
    DropLastChar(EditBuffer);
    EditPending = true;
    InvalidateCell(CurrentCol, CurrentRow);
  } else if (key == vk::Delete) {
    // The selected value cells; a selection of whole rows or columns starts in
    // the fixed row or column, which holds no value.
    const TGridRect& s = Selection();
    const int32_t left = std::max(s.Left, 1), right = std::min(s.Right, AttributeCount);
    const int32_t top = std::max(s.Top, 1), bottom = std::min(s.Bottom, ExampleCount);
    for (int32_t c = left; c <= right; ++c) FillMissing(*Dataset->GetVariable(c - 1), top, bottom);
    // A pending edit of an emptied cell would write its old text back.
    if (EditPending && CurrentCol >= left && CurrentCol <= right && CurrentRow >= top && CurrentRow <= bottom) {
      EditPending = false;
      EditBuffer.clear();
    }
    Invalidate();
  }
}

bool TOtherGrid::SelectCell(int32_t col, int32_t row) {
  if (col != CurrentCol || row != CurrentRow) {
    // Leaving the cell writes what was typed into it, wherever the move goes.
    CommitEdit();
    EditBuffer = CellEditText(col, row);
  }
  // Changed only after the commit above, which writes to the cell that these still name.
  CurrentCol = col;
  CurrentRow = row;
  return true;
}

void TOtherGrid::CommitEdit() {
  if (!EditPending) return;
  if (IsDataCell(CurrentCol, CurrentRow)) WriteEditBuffer();
  EditPending = false;
}

void TOtherGrid::WriteEditBuffer() {
  TDataVar& column = *Dataset->GetVariable(CurrentCol - 1);
  float value = MissingValue;
  if (column.IsDiscrete()) {
    int32_t code = 0;
    // An integer is read as a code before labels are tried, the reverse of Paste; a code without a
    // category gives missing.
    if (TryReadInteger(EditBuffer, code))
      value = column.Categories->HasCode(code) ? static_cast<float>(code) : MissingValue;
    else
      value = static_cast<float>(column.Categories->CodeOfLabel(EditBuffer));  // unknown: missing
  } else {
    double number = 0;
    if (TryReadNumber(EditBuffer, number)) value = static_cast<float>(number);  // else (empty, "-"): missing
  }
  column.SetValue(CurrentRow, value);
  InvalidateCell(CurrentCol, CurrentRow);
}

void TOtherGrid::DropEditOutside() {
  // After a shrink the edited cell may be gone, and the edit goes with it: there is no column or
  // example to write to.
  if (EditPending && !IsDataCell(CurrentCol, CurrentRow)) {
    EditPending = false;
    EditBuffer.clear();
  }
}

void TOtherGrid::ResetEditState() {
  EditPending = false;
  CurrentCol = CurrentRow = 1;
  EditBuffer = CellEditText(1, 1);
  // Without attributes or examples there is no cell (1, 1) to go to, and the buffer is empty.
  if (ColCount() > 1 && RowCount() > 1) MoveCurrent(1, 1);
}

}  // namespace varnel
