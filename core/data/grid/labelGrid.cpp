/*
 * Edits the example labels in a two-column grid: row numbers, then labels. Typing goes into Buffer
 * for EditRow and reaches the dataset only through Leave, which runs when another row is selected
 * and before copying, cutting or pasting. LoadBuffer then starts afresh from the stored label.
 */
#include "core/data/grid/labelGrid.h"

#include <algorithm>

#include "core/data/files/UClipboardText.h"
#include "platform/CodePage.h"
#include "platform/UiPort.h"

namespace varnel {

TLabelGrid::TLabelGrid(TListeVariable& dataset) : Dataset(dataset) {
  SetFixedCols(1);
  SetFixedRows(1);
  SetColCount(2);
  SetRowCount(Dataset.ExampleCount + 1);
  FontName = "Arial";
  FontSize = 10;
  DefaultRowHeight = 18;
  LoadBuffer(1);
}

void TLabelGrid::DrawCell(int32_t col, int32_t row, TCellDrawing& cell) {
  cell.Text.clear();
  if (row < 1 || row > Dataset.ExampleCount) return;
  if (col == 0)
    cell.Text = std::to_string(row);
  else if (col == 1)
    cell.Text = (Typed && row == EditRow) ? Buffer : Dataset.GetLabel(row);
}

void TLabelGrid::LoadBuffer(int32_t row) {
  EditRow = row;
  Buffer = Dataset.GetLabel(row);
  Typed = false;
}

bool TLabelGrid::SelectCell(int32_t col, int32_t row) {
  // Selecting the same row again leaves the typed text pending.
  if (row != EditRow) {
    Leave();
    LoadBuffer(row);
  }
  return true;
}

void TLabelGrid::Leave() {
  if (!Typed) return;
  if (EditRow >= 1 && EditRow <= Dataset.ExampleCount) {
    Dataset.SetLabel(EditRow, Buffer);
    InvalidateCell(1, EditRow);
  }
  LoadBuffer(EditRow);
}

void TLabelGrid::KeyPress(char32_t& key) {
  if (key < 0x20 || key == 0x7F) return;
  if (EditRow < 1 || EditRow > Dataset.ExampleCount) return;
  // The first character typed replaces the stored label; later ones extend the buffer.
  std::string candidate = Typed ? Buffer : std::string();
  platform::AppendUtf8(candidate, key);
  if (platform::Utf8Length(candidate) > static_cast<size_t>(TExLabel::MaxLabelChars)) return;
  Buffer = std::move(candidate);
  Typed = true;
  InvalidateCell(1, EditRow);
}

void TLabelGrid::KeyDown(uint16_t& key, TShiftState shift) {
  const bool ctrl = (shift & ssCtrl) != 0, shifted = (shift & ssShift) != 0;
  if ((key == vk::Insert && shifted) || (key == 'V' && ctrl)) {
    PasteLabels();
  } else if ((key == vk::Delete && shifted) || (key == 'X' && ctrl)) {
    CutLabels();
  } else if ((key == vk::Insert && ctrl) || (key == 'C' && ctrl)) {
    CopyLabels();
  } else if (key == vk::Back) {
    if (!Typed) Buffer = Dataset.GetLabel(EditRow);
    size_t n = Buffer.size();
    while (n > 0 && (static_cast<unsigned char>(Buffer[n - 1]) & 0xC0) == 0x80) --n;
    Buffer.resize(n > 0 ? n - 1 : 0);
    Typed = true;
    InvalidateCell(1, EditRow);
  } else {
    return;
  }
  key = 0;
}

void TLabelGrid::SelectedRows(int32_t& first, int32_t& last) const {
  // Header selections start at 0 and are raised to example 1. Without examples, last falls below
  // first and the callers' loops do nothing.
  first = std::max(Selection().Top, 1);
  last = std::min(Selection().Bottom, Dataset.ExampleCount);
}

void TLabelGrid::CopyLabels() {
  Leave();
  int32_t first = 0, last = 0;
  SelectedRows(first, last);
  std::string text;
  for (int32_t r = first; r <= last; ++r) {
    text += Dataset.GetLabel(r);
    text += "\r\n";
  }
  platform::Port().SetClipboardText(text);
}

void TLabelGrid::CutLabels() {
  CopyLabels();
  int32_t first = 0, last = 0;
  SelectedRows(first, last);
  for (int32_t r = first; r <= last; ++r) Dataset.SetLabel(r, "");
  LoadBuffer(EditRow);
  Invalidate();
}

void TLabelGrid::PasteLabels() {
  if (!platform::Port().HasClipboardText()) return;
  // Pending text is stored first, so that it cannot later overwrite a pasted label.
  Leave();
  const std::string text = platform::Port().ClipboardText();
  const int32_t start = std::max(Row(), 1);
  ForEachClipboardField(text, [&](int32_t line, int32_t, std::string_view field) {
    const int32_t r = start + line;
    if (r <= Dataset.ExampleCount) Dataset.SetLabel(r, field);
  });
  LoadBuffer(EditRow);
  Invalidate();
}

}  // namespace varnel
