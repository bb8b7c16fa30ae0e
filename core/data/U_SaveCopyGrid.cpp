/*
 * Keeps an editable number table over a TListeVariable: row 0 is the column names, column 0 the
 * example labels, and cell (c, r) is example r of variable c - 1. Edits go into FTable and then
 * call Notify; FLignes and FColonnes repeat the table's size and must change with it. Cells are
 * read rounded to their column's Decimals, in full float precision, or as a category, and the
 * clipboard, listing and file texts are built from these readings.
 */
#include "U_SaveCopyGrid.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <limits>
#include <stdexcept>

#include "CodePage.h"
#include "System.h"
#include "UNativeFile.h"
#include "UNumberFormat.h"
#include "UiPort.h"

namespace varnel {

namespace {

std::string Trim(const std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
  while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t')) --e;
  return s.substr(b, e - b);
}

// A number written with "." (an exponent allowed); false for anything else.
bool ParseNumber(const std::string& text, float& value) {
  // from_chars takes neither leading blanks nor "+", so both go first: " +2.5 " reads as 2.5.
  std::string t = Trim(text);
  if (!t.empty() && t[0] == '+') t.erase(0, 1);
  if (t.empty()) return false;
  const char c = t[0] == '-' && t.size() > 1 ? t[1] : t[0];
  if (!(c == '.' || (c >= '0' && c <= '9'))) return false;  // no "inf" or "nan"
  double v = 0;
  auto [ptr, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
  // The whole text must be consumed: "1,5" stops at the comma and is refused. On a refusal value
  // is left untouched.
  if (ec != std::errc() || ptr != t.data() + t.size()) return false;
  // 1e39 is a valid double but lies beyond the largest float, about 3.4e38.
  if (std::fabs(v) > std::numeric_limits<float>::max()) return false;
  value = static_cast<float>(v);
  return true;
}

// "%g" with 15 significant digits over a 32-bit value: the shortest digits
// that read back as the same float, in fixed form unless the exponent is
// below -4 or 15 and above.
std::string FormatGeneral(float v) {
  char buf[64];
  // The scientific form supplies the exponent: 1234.5 gives "1.2345e+03", exponent 3, so "1234.5"
  // is returned; 0.00001 gives "1e-05" and stays so. s is a copy, which frees buf for the second
  // conversion.
  auto sci = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
  std::string s(buf, sci.ptr);
  const size_t e = s.find('e');
  const int exponent = e == std::string::npos ? 0 : std::atoi(s.c_str() + e + 1);
  if (exponent < -4 || exponent >= 15) return s;
  auto fixed = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
  return std::string(buf, fixed.ptr);
}

}  // namespace

TSaveCopyGrid::TSaveCopyGrid() {
  Init(9, 1);
  FTable->GetVariable(0)->Decimals = 4;
}

void TSaveCopyGrid::Init(int32_t rows, int32_t cols) {
  // The new table is complete before it replaces the old one, so an exception while building it
  // leaves the grid unchanged.
  auto table = std::make_unique<TListeVariable>(DataVarClass);
  table->Init(rows, cols);
  FTable = std::move(table);
  FLignes = rows;
  FColonnes = cols;
  Notify();
}

void TSaveCopyGrid::SetLignes(int32_t n) {
  if (n <= 0 || n == FLignes) return;
  FTable->SetExampleCount(n);
  FLignes = n;
  Notify();
}

void TSaveCopyGrid::SetColonnes(int32_t p) {
  if (p <= 0 || p == FColonnes) return;
  if (p > FColonnes) {
    // Added columns take FPrecision and start with every value missing, so their cells read as
    // empty; existing columns keep their own Decimals.
    for (int32_t k = FColonnes; k < p; ++k) {
      auto column = std::make_unique<TDataVar>("", nullptr, FTable->ExampleCount, 0);
      column->Decimals = FPrecision;
      for (int32_t i = 1; i <= FTable->ExampleCount; ++i) column->SetValue(i, MissingValue);
      FTable->AddVariable(std::move(column));
    }
  } else {
    while (FTable->Count() > p) FTable->FreeAt(FTable->Count() - 1);
  }
  FColonnes = p;
  Notify();
}

void TSaveCopyGrid::SetPrecision(uint8_t d) {
  for (int32_t k = 0; k < FTable->Count(); ++k) FTable->GetVariable(k)->Decimals = d;
  FPrecision = d;
  Notify();
}

void TSaveCopyGrid::PutCell(int32_t col, int32_t row, const std::string& text) {
  try {
    // Writing past the edge enlarges the grid first: in a 9-row, 1-column grid, text for column 3,
    // row 12 makes it 12 rows by 3 columns.
    if (col > FColonnes) SetColonnes(col);
    if (row > FLignes) SetLignes(row);
    if (col > 0 && row > 0) {
      float v = MissingValue;
      if (!ParseNumber(text, v)) v = MissingValue;
      FTable->GetVariable(col - 1)->SetValue(row, v);
    } else if (col > 0 && row == 0) {
      FTable->GetVariable(col - 1)->Name = platform::Utf8Cut(text, 25);
    } else if (col == 0 && row > 0) {
      FTable->SetLabel(row, text);
    } else if (col < 0 || row < 0) {
      FTable->Get(-1);  // outside the table: the list's index error
    }
  } catch (const std::exception& e) {
    platform::ShowInformation(std::string("Erreur put numeric string ") + e.what());
  }
  Notify();
}

void TSaveCopyGrid::PutValue(int32_t col, int32_t row, float value) {
  // Unlike PutCell, this ignores a cell outside the grid, so ClearCells may pass a selection
  // reaching past the edge.
  if (col < 1 || row < 1 || col > FColonnes || row > FLignes) return;
  FTable->GetVariable(col - 1)->SetValue(row, value);
  Notify();
}

float TSaveCopyGrid::GetCellValue(int32_t col, int32_t row) const {
  if (col < 1 || row < 1 || col > FColonnes || row > FLignes) return MissingValue;
  return FTable->GetVariable(col - 1)->GetValue(row);
}

std::string TSaveCopyGrid::GetCell(int32_t col, int32_t row) const {
  if (!Inside(col, row)) return std::string();
  if (col == 0 && row == 0) return "Label";
  if (row == 0) return FTable->GetVariable(col - 1)->Name;
  if (col == 0) return FTable->GetLabel(row);
  const TDataVar* column = FTable->GetVariable(col - 1);
  const float v = column->GetValue(row);
  return IsMissing(v) ? std::string() : FormatFloatFixed(v, column->Decimals);
}

std::string TSaveCopyGrid::GetCellText(int32_t col, int32_t row) const {
  // Values skip the rounding of GetCell, so a copied selection keeps full precision: with 4
  // decimals, 0.123456 reads "0.1235" there and "0.123456" here. SaveAsText uses GetCell and
  // writes the rounded form.
  if (col < 1 || row < 1 || !Inside(col, row)) return GetCell(col, row);
  const float v = FTable->GetVariable(col - 1)->GetValue(row);
  return IsMissing(v) ? std::string() : FormatGeneral(v);
}

std::string TSaveCopyGrid::DisplayText(int32_t col, int32_t row) const {
  if (col < 1 || row < 1 || !Inside(col, row)) return GetCell(col, row);
  const TDataVar* column = FTable->GetVariable(col - 1);
  if (column->IsContinuous()) return GetCell(col, row);
  const float v = column->GetValue(row);
  if (IsMissing(v)) return std::string();
  // A column that is not continuous stores category codes as floats; the code itself is shown when
  // ShowLabels is off.
  const auto code = static_cast<int32_t>(v);
  return column->ShowLabels ? column->Categories->LabelOfCode(code) : std::to_string(code);
}

void TSaveCopyGrid::FillFromArray(int32_t rows, int32_t cols, std::span<const float> values, bool margins,
                                  const std::vector<std::string>& rowCaptions,
                                  const std::vector<std::string>& colCaptions) {
  // values runs row by row with the margins at index 0, and needs them even when margins is false:
  // 2 rows by 3 columns take 3 * 4 = 12 values, cell (1, 2) being at 1 * 4 + 2 = 6.
  if (rows < 0 || cols < 0 || values.size() < static_cast<size_t>(rows + 1) * static_cast<size_t>(cols + 1))
    throw std::invalid_argument("Table too small for its rows and columns");
  auto at = [&](int32_t i, int32_t j) { return values[static_cast<size_t>(i) * (cols + 1) + j]; };
  auto notify = std::move(Changed);  // one redraw at the end
  SetColonnes(margins ? cols + 1 : cols);
  SetLignes(margins ? rows + 1 : rows);
  for (int32_t i = 1; i <= rows; ++i)
    for (int32_t j = 1; j <= cols; ++j) PutValue(j, i, at(i, j));
  if (margins) {
    // The margins move from index 0 to the far edge: at(0, j) goes to the added last row, at(i, 0)
    // to the added last column and at(0, 0) to their corner.
    for (int32_t j = 1; j <= cols; ++j) PutValue(j, rows + 1, at(0, j));
    for (int32_t i = 1; i <= rows; ++i) PutValue(cols + 1, i, at(i, 0));
    PutValue(cols + 1, rows + 1, at(0, 0));
    FTable->SetLabel(rows + 1, "Sum");
    FTable->GetVariable(cols)->Name = "Sum";
  }
  // Surplus captions are dropped; when there are too few, the remaining rows keep the labels they
  // had.
  for (size_t i = 0; i < rowCaptions.size() && static_cast<int32_t>(i) < rows; ++i)
    FTable->SetLabel(static_cast<int32_t>(i) + 1, rowCaptions[i]);
  for (size_t j = 0; j < colCaptions.size() && static_cast<int32_t>(j) < cols; ++j)
    FTable->GetVariable(static_cast<int32_t>(j))->Name = platform::Utf8Cut(colCaptions[j], 25);
  Changed = std::move(notify);
  Notify();
}

void TSaveCopyGrid::AppendToStrings(std::vector<std::string>& list) const {
  // Widths count characters, not bytes, so that accented text lines up. Each is the maximum over
  // the cells written below, so pad cannot go below zero.
  std::vector<size_t> widths(static_cast<size_t>(FColonnes) + 1, 0);
  for (int32_t i = 0; i <= FColonnes; ++i)
    for (int32_t r = 0; r <= FLignes; ++r)
      widths[static_cast<size_t>(i)] = std::max(widths[static_cast<size_t>(i)], platform::Utf8Length(GetCell(i, r)));
  for (int32_t r = 0; r <= FLignes; ++r) {
    std::string line;
    size_t length = 0;
    for (int32_t i = 0; i <= FColonnes; ++i) {
      const std::string cell = GetCell(i, r);
      const size_t pad = widths[static_cast<size_t>(i)] - platform::Utf8Length(cell);
      line += cell + std::string(pad, ' ') + "|";
      length += widths[static_cast<size_t>(i)] + 1;
    }
    list.push_back(line);
    list.push_back(std::string(length, '-'));
  }
}

// Cells outside the grid give empty text but keep their tab, so the result has the shape of the
// selection.
std::string TSaveCopyGrid::SelectionText(const TGridRect& s) const {
  std::string text;
  for (int32_t r = s.Top; r <= s.Bottom; ++r) {
    for (int32_t c = s.Left; c <= s.Right; ++c) {
      if (c > s.Left) text += '\t';
      text += GetCellText(c, r);
    }
    text += "\r\n";
  }
  return text;
}

void TSaveCopyGrid::CopySelection(const TGridRect& selection) const {
  platform::Port().SetClipboardText(SelectionText(selection));
}

void TSaveCopyGrid::ClearCells(const TGridRect& s) {
  auto notify = std::move(Changed);
  // Starting from 1 spares the column names and labels.
  for (int32_t r = std::max(s.Top, 1); r <= s.Bottom; ++r)
    for (int32_t c = std::max(s.Left, 1); c <= s.Right; ++c) PutValue(c, r, MissingValue);
  Changed = std::move(notify);
  Notify();
}

void TSaveCopyGrid::SaveAsText(const std::string& path) const {
  std::string contents;
  for (int32_t r = 0; r <= FLignes; ++r) {
    for (int32_t c = 0; c <= FColonnes; ++c) {
      if (c > 0) contents += '\t';
      contents += GetCell(c, r);
    }
    contents += "\r\n";
  }
  platform::WriteFileAtomic(path, contents);
}

void TSaveCopyGrid::SaveToFile() {
  platform::FileRequest request;
  request.Filter = SaveCopyGridFilter;
  request.DefaultExt = "txt";
  auto path = platform::Port().SaveFile(request);
  if (!path) return;
  platform::BusyCursor busy;
  std::string ext = std::filesystem::path(*path).extension().string();
  // Upper case lets "a.txt" and "a.TXT" take the same branch; toupper needs the unsigned cast for
  // bytes above 127.
  for (auto& ch : ext) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  try {
    if (ext == ".TXT") SaveAsText(*path);
    else if (ConfirmCodePageSave(*FTable, *path)) FTable->SaveToFile(*path);  // a plain native data file
  } catch (const std::exception& e) {
    platform::ShowError(e.what());
  }
}

void TSaveCopyGrid::AskDecimals() {
  const int32_t current = FTable->Count() > 0 ? FTable->GetVariable(0)->Decimals : FPrecision;
  auto text = platform::Port().InputText("Rounding", "Enter the number of digits", std::to_string(current));
  if (!text) return;
  const std::string t = Trim(*text);
  int d = 0;
  auto [ptr, ec] = std::from_chars(t.data(), t.data() + t.size(), d);
  // Decimals is stored in a uint8_t, hence the limit of 255; an empty answer or "3.5" changes
  // nothing.
  if (t.empty() || ec != std::errc() || ptr != t.data() + t.size() || d < 0 || d > 255) return;
  // FPrecision stays as it is, unlike in SetPrecision, so columns added later still take that
  // value.
  for (int32_t k = 0; k < FTable->Count(); ++k) FTable->GetVariable(k)->Decimals = static_cast<uint8_t>(d);
  Notify();
}

}  // namespace varnel
