/*
 * Edits the columns of a dataset in place and keeps the category list of the current discrete
 * column. Cell edits go straight into the dataset, while edits to category texts gather in
 * CategoryRows, a copy that LoadCategoryRows fills and LeaveCategories checks and writes back.
 * SelectRow decides which column is current; until that is a discrete one, the category commands
 * change nothing. A scan rebuilds a column's categories from its distinct whole values once the
 * user confirms.
 */
#include "core/data/grid/Listevar.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <set>

#include "core/data/files/UNumberFormat.h"
#include "core/data/model/UMissingValue.h"
#include "platform/CodePage.h"

namespace varnel {

std::string NotAnIntegerText(std::string_view text) {
  return "'" + std::string(text) + "' is not a valid integer value";
}

bool ReadIntegerOrRefuse(std::string_view text, int32_t& value) {
  if (TryReadInteger(text, value)) return true;
  platform::ShowError(NotAnIntegerText(text));
  return false;
}

// ---- distinct values ---------------------------------------------------------------

int32_t TNbItemColonne::Compare(const void* key1, const void* key2) const {
  // NaN would compare equal to every key here, so values must be filtered before they are added;
  // the scan does this with IsCodeValue.
  const double a = *static_cast<const double*>(key1), b = *static_cast<const double*>(key2);
  return a < b ? -1 : (a > b ? 1 : 0);
}

void TNbItemColonne::AddValue(double value) {
  int32_t index = 0;
  if (Search(&value, index)) return;
  AddNew(std::make_unique<TReel>(value));
}

std::string ScanLabel(int32_t rank) {
  std::string label;
  // Letters are produced from the last to the first, and the n - 1 is there because no letter
  // stands for zero. Rank 28 gives 'B' (27 % 26 = 1), then n = 27 / 26 = 1 gives 'A', so "AB";
  // rank 26 stops at "Z". A rank below 1 gives an empty label.
  for (int32_t n = rank; n > 0; n = (n - 1) / 26) label.insert(label.begin(), static_cast<char>('A' + (n - 1) % 26));
  return label;
}

namespace {

// A value that may be a category code: a whole number within the codes' range.
bool IsCodeValue(float value) {
  // The upper bound is strict because 2147483648 does not fit the int32_t cast made later; the
  // largest float accepted is 2147483520.
  return std::isfinite(value) && value == std::floor(value) && value > -2147483648.0f && value < 2147483648.0f;
}

}  // namespace

bool ScanAttributeValues(TDataVar& column) {
  TNbItemColonne codes;
  int32_t unauthorized = 0;
  const int32_t n = column.Count();
  for (int32_t i = 1; i <= n; ++i) {
    const float v = column.GetValue(i);
    if (IsMissing(v)) continue;
    if (IsCodeValue(v))
      codes.AddValue(v);
    else
      ++unauthorized;
  }
  // The first number counts distinct codes, the second counts examples: 1, 1, 2, 2.5, 2.5 gives 2
  // authorized and 2 unauthorized.
  const std::string question = column.Name + ": " + std::to_string(codes.Count()) + " codes authorized and " +
                               std::to_string(unauthorized) + " unauthorized. Accept";
  // Nothing has been written yet, so any answer but Ok leaves the column and its categories as
  // they were.
  if (platform::Port().Message(platform::MessageKind::Confirmation, "Confirmation", question,
                               platform::Buttons::OkCancel) != platform::Answer::Ok)
    return false;
  column.Categories->FreeAll();
  for (int32_t k = 0; k < codes.Count(); ++k)
    column.Categories->AddCategory(static_cast<int32_t>(codes.ValueAt(k)), ScanLabel(k + 1));
  if (unauthorized > 0)
    for (int32_t i = 1; i <= n; ++i) {
      const float v = column.GetValue(i);
      if (!IsMissing(v) && !IsCodeValue(v)) column.SetValue(i, MissingValue);
    }
  return true;
}

// ---- the attribute list ----------------------------------------------------------------

Tfrmlistevar::Tfrmlistevar(TListeVariable& dataset) : Dataset(dataset) {}

std::string Tfrmlistevar::CountText() const {
  return "There is " + std::to_string(Dataset.Count()) + " variables in this dataset";
}

std::string Tfrmlistevar::Cell(int32_t col, int32_t row) const {
  if (col < 0 || col >= ColumnCount || row < 0 || row >= RowCount()) return {};
  if (row == 0) return Titles[col];
  const TDataVar& v = *Dataset.GetVariable(row - 1);
  switch (col) {
    case colNumber: return std::to_string(row);
    case colName: return v.Name;
    case colType: return TypeItems[v.IsDiscrete() ? 1 : 0];
    case colCategories: return v.IsDiscrete() ? std::to_string(v.Categories->Count()) : std::string();
    case colShow: return ShowItems[v.ShowLabels ? 1 : 0];
    case colDecimals: return std::to_string(v.Decimals);
  }
  return {};
}

bool Tfrmlistevar::SetCell(int32_t col, int32_t row, std::string_view text) {
  // The title row and rows outside the grid are ignored without counting as a refusal.
  if (row < 1 || row >= RowCount()) return true;
  TDataVar& v = *Dataset.GetVariable(row - 1);
  switch (col) {
    case colName: {
      std::string name(text);
      std::replace(name.begin(), name.end(), ' ', '_');
      v.Name = platform::Utf8Cut(name, NameChars);
      break;
    }
    case colType:
      if (text == TypeItems[0]) {
        v.Kind = 0;
        v.Categories->FreeAll();
      } else {
        v.Kind = text == TypeItems[1] ? 1 : 2;
      }
      // The editor's rows are a copy, so they must be reloaded when the current attribute changes
      // kind.
      if (row == Current) LoadCategoryRows();
      break;
    case colShow: v.ShowLabels = text == ShowItems[0] ? 0 : 1; break;
    case colDecimals: {
      int32_t decimals = 0;
      if (!ReadIntegerOrRefuse(text, decimals)) return false;
      // Clamping comes before the narrowing cast: 300 is stored as 255, where the cast alone would
      // give 44.
      v.Decimals = static_cast<uint8_t>(std::clamp(decimals, 0, 255));
      break;
    }
    default: break;
  }
  return true;
}

TDataVar* Tfrmlistevar::CurrentAttribute() const {
  return Current >= 1 && Current <= Dataset.Count() ? Dataset.GetVariable(Current - 1) : nullptr;
}

bool Tfrmlistevar::EditorVisible() const {
  const TDataVar* v = CurrentAttribute();
  return v && v->IsDiscrete();
}

void Tfrmlistevar::SelectRow(int32_t row) {
  // A row outside 1..Count() means no current attribute, which also empties the category rows.
  Current = row >= 1 && row <= Dataset.Count() ? row : 0;
  LoadCategoryRows();
}

void Tfrmlistevar::LoadCategoryRows() {
  CategoryRows.clear();
  if (!EditorVisible()) return;
  const TListeModalite& categories = *CurrentAttribute()->Categories;
  for (int32_t k = 0; k < categories.Count(); ++k) {
    const TModalite& c = *categories.GetModalite(k);
    CategoryRows.push_back({c.Label, std::to_string(c.Code)});
  }
}

bool Tfrmlistevar::LeaveCategories() {
  TDataVar* v = CurrentAttribute();
  if (!v || !v->IsDiscrete()) return true;
  std::vector<std::pair<int32_t, std::string>> parsed;
  std::set<int32_t> seen;
  for (const TCategoryRow& row : CategoryRows) {
    int32_t code = 0;
    // Every row is checked before the categories are touched, so a bad third row cannot leave the
    // first two half stored.
    if (!ReadIntegerOrRefuse(row.Code, code)) return false;
    if (!seen.insert(code).second) {
      platform::ShowError("Duplicate Object index");
      return false;
    }
    parsed.emplace_back(code, platform::Utf8Cut(row.Description, NameChars));
  }
  v->Categories->FreeAll();
  for (const auto& [code, label] : parsed) v->Categories->AddCategory(code, label);
  // Reloading shows the rows as stored, in code order and with cut labels.
  LoadCategoryRows();
  return true;
}

void Tfrmlistevar::AddCategory() {
  TDataVar* v = CurrentAttribute();
  if (!v || !v->IsDiscrete()) return;
  const TListeModalite& categories = *v->Categories;
  // Sorted by code: the last one has the largest.
  const int32_t largest = categories.Count() > 0 ? categories.GetModalite(categories.Count() - 1)->Code : 0;
  // The largest code has no successor, and adding 1 would overflow.
  if (largest == INT32_MAX) return;
  const int32_t code = largest + 1;
  v->Categories->AddCategory(code, "");
  CategoryRows.push_back({"", std::to_string(code)});
}

void Tfrmlistevar::DeleteCategoryRow(int32_t index) {
  if (!EditorVisible() || index < 0 || index >= static_cast<int32_t>(CategoryRows.size())) return;
  CategoryRows.erase(CategoryRows.begin() + index);
}

void Tfrmlistevar::ScanValues() {
  TDataVar* v = CurrentAttribute();
  if (!v || !v->IsDiscrete()) return;
  // After a refusal the rows keep any edits not yet stored.
  if (ScanAttributeValues(*v)) LoadCategoryRows();
}

void Tfrmlistevar::ScanAllVariables() {
  if (!MenuEnabled()) return;
  for (int32_t j = 0; j < Dataset.Count(); ++j) {
    TDataVar& v = *Dataset.GetVariable(j);
    // Each discrete attribute asks its own question, and refusing one does not stop the others.
    if (v.IsDiscrete()) ScanAttributeValues(v);
  }
  LoadCategoryRows();
}

}  // namespace varnel
