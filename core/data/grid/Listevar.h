// "Variables list": the editor of the dataset's attributes (name, kind, number
// of categories, display, decimals) with the categories editor of a discrete
// attribute, and the scan that makes categories from a column's values.
//
// The request edits the dataset in place: the form shows its cells and hands
// every edit, row change and menu command to it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/data/model/UListeVariable.h"
#include "core/data/model/UObjectList.h"
#include "platform/UiPort.h"

namespace varnel {

// The platform's conversion error for a text that is not a whole number.
std::string NotAnIntegerText(std::string_view text);
// The text read as a whole number; otherwise the conversion error is shown and
// false returned.
bool ReadIntegerOrRefuse(std::string_view text, int32_t& value);

// One value of a column.
class TReel : public TObject {
 public:
  explicit TReel(double value = 0) : Value(value) {}
  std::string_view ClassName() const override { return "TReel"; }
  double Value;
};

// The distinct values of a column in ascending order (an equal value is not
// inserted again).
class TNbItemColonne : public TSortedObjectList {
 public:
  TNbItemColonne() : TSortedObjectList(dupIgnore) {}
  std::string_view ClassName() const override { return "TNbItemColonne"; }
  const void* KeyOf(const TObject* item) const override { return &static_cast<const TReel*>(item)->Value; }
  int32_t Compare(const void* key1, const void* key2) const override;
  // Adds the value unless it is there.
  void AddValue(double value);
  double ValueAt(int32_t index) const { return GetAs<TReel>(index)->Value; }
};

// The label of the category of rank (from 1) that a scan makes: "A" .. "Z",
// then "AA", "AB" ... as spreadsheet columns are named.
std::string ScanLabel(int32_t rank);

// Scans a discrete column: the distinct whole-number values of its examples
// (missing values left out) become its categories, in ascending order, each
// value its own code, labelled "A", "B", ...; values with a fractional part
// (or beyond the codes' range) are counted, and become missing. The user
// confirms first with "<name>: <n> codes authorized and <f> unauthorized.
// Accept"; false when refused.
bool ScanAttributeValues(TDataVar& column);

struct Tfrmlistevar : platform::DialogRequest {
  static constexpr int32_t WideWidth = 740;    // with the categories editor
  static constexpr int32_t NarrowWidth = 531;  // without
  static constexpr int32_t NameChars = 25;
  // The attribute grid's columns.
  enum : int32_t { colNumber = 0, colName, colType, colCategories, colShow, colDecimals, ColumnCount };
  static constexpr std::array<const char*, ColumnCount> Titles{"", "Name", "Type", "Categories", "Show",
                                                               "Decimals"};
  static constexpr std::array<const char*, 2> TypeItems{"Continuous", "Discrete"};
  static constexpr std::array<const char*, 2> ShowItems{"Code", "Description"};

  // A row of the categories editor: "Description" and "Code".
  struct TCategoryRow {
    std::string Description;
    std::string Code;
    bool operator==(const TCategoryRow&) const = default;
  };

  explicit Tfrmlistevar(TListeVariable& dataset);
  std::string ClassName() const override { return "Tfrmlistevar"; }

  TListeVariable& Dataset;

  // "There is <p> variables in this dataset".
  std::string CountText() const;
  // The attribute grid: row 0 the titles, row r the attribute r. An attribute
  // of kind 2 shows as "Discrete" (its kind stays 2 until the type is edited).
  int32_t RowCount() const { return Dataset.Count() + 1; }
  std::string Cell(int32_t col, int32_t row) const;
  // An edited cell of attribute row: the name (spaces to "_", cut to 25
  // characters), the type ("Continuous" kind 0 and no categories, "Discrete"
  // kind 1, any other text kind 2), the display ("Code" shows codes, anything
  // else labels), the decimals (a whole number 0 to 255). False, with the
  // conversion error shown, for decimals that are not one.
  bool SetCell(int32_t col, int32_t row, std::string_view text);

  // Makes attribute row current (1..p): a discrete one shows the categories
  // editor, filled from its categories.
  void SelectRow(int32_t row);
  int32_t CurrentRow() const { return Current; }
  bool EditorVisible() const;
  int32_t Width() const { return EditorVisible() ? WideWidth : NarrowWidth; }

  // The categories editor's rows; the form writes edits into them.
  std::vector<TCategoryRow> CategoryRows;
  // Leaving the categories editor: the current discrete attribute's categories
  // become its rows (code read as a whole number, label cut to 25 characters).
  // A code that is not a whole number, or one given twice, is refused with an
  // error and the categories stay as they were.
  bool LeaveCategories();

  // The pop-up menu, enabled on a discrete attribute only.
  bool MenuEnabled() const { return EditorVisible(); }
  // "Add": a category with the largest code plus 1 (1 for the first one) and
  // an empty label, and its row.
  void AddCategory();
  // "Delete": the row goes (the categories follow when the editor is left).
  void DeleteCategoryRow(int32_t index);
  // "Scan values": the current attribute; "Scan all variables": every
  // discrete attribute.
  void ScanValues();
  void ScanAllVariables();

 private:
  TDataVar* CurrentAttribute() const;
  void LoadCategoryRows();

  int32_t Current = 0;  // 0 when no row is current
};

}  // namespace varnel
