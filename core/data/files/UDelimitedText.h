// Delimited text: one example per line, one field per attribute, fields
// separated by one chosen character (tab, space, ",", ";" ...), an optional
// names row and an optional label column. And the tab-separated text the grid
// exchanges through the clipboard (the same layout, tab and CR LF).
//
// Reading (both readers):
// - lines end with CR LF, LF or a lone CR; an empty line is skipped;
// - two separators in a row give an empty field; a separator at the end of a
//   line adds no field;
// - names (first row) and labels (first field) are cut to 25 characters;
//   names and category labels apart from the others (two long names, or two
//   long labels of one attribute, never become the same: BuildDataset);
// - a file holds Windows-1252 (the writer's code page), also where its
//   bytes would form UTF-8, unless it begins with a UTF-8 byte order mark; a
//   text in memory (the clipboard's) is UTF-8;
// - a line with more fields than the others adds attributes, missing in the
//   other examples; attributes without a names row are "Var_<j>" and examples
//   without a label column are labelled with their number;
// - a names row and no data give a dataset of 0 examples.
// The typed reader recognises discrete attributes: an attribute's kind is set
// by its first data field (continuous when it reads as a number, discrete
// otherwise: "?" or an empty field make it discrete); "?" and an empty field
// are missing; a discrete attribute's categories are coded 1, 2, ... in order
// of first appearance; a continuous attribute takes its fields read strictly
// as numbers ("." as decimal point), missing when that fails. The numbers-only
// reader makes every attribute continuous (any field that is not a number is
// missing) and turns spaces in names into "_".
//
// Writing: the chosen attributes in dataset order, a field's text as the cell
// shows it for export (ExportCellText), fields separated by the separator,
// lines ended by CR LF except the last one. A line whose last field is empty
// ends with one separator more ("a;;" for the fields "a", "" and ""): the
// readers drop a separator at the end of a line and keep the empty field
// before it, so that an attribute whose name and values are all empty, or a
// discrete one missing everywhere, reads back. The file is Windows-1252,
// written under a temporary name and renamed over the target when complete.
//
// Progress: readers report the file's size as the range and the bytes read as
// the position, let window messages run and test the abort flag once per line
// (an abort keeps what was read); the writer reports the example count and the
// row being written. Both reset the abort flag when they start.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/data/files/UTextFiles.h"
#include "core/data/model/UListeVariable.h"
#include "platform/Progress.h"

namespace varnel {

// "TIOGrid.Export~ : Bad entry for WhichVars": the warning of the writers for
// a chosen-attributes string that is not one "0" or "1" per attribute.
inline constexpr const char* SBadWhichVars = "TIOGrid.Export~ : Bad entry for WhichVars";

struct TTextReadOptions {
  bool NamesRow = false;      // the first line holds the attribute names
  char Separator = '\t';
  bool LabelColumn = false;   // the first field of each line is the example's label
};

// Both readers replace the dataset's contents (its column class is kept) with
// what the file holds, and return the names and category labels they cut.
// A file that cannot be opened raises EFOpenError; the dataset is then left
// as it was.
std::vector<TCutText> ReadTextTyped(const std::string& path, TListeVariable& dataset,
                                    const TTextReadOptions& options,
                                    platform::ProgressSink& progress = platform::SilentProgress());
std::vector<TCutText> ReadTextNumeric(const std::string& path, TListeVariable& dataset,
                                      const TTextReadOptions& options,
                                      platform::ProgressSink& progress = platform::SilentProgress());
// The typed reader on a text in memory (UTF-8), such as the clipboard's.
std::vector<TCutText> ReadTextTypedFromString(std::string_view text, TListeVariable& dataset,
                                              const TTextReadOptions& options);

struct TTextWriteOptions {
  bool NamesRow = false;     // a first line of names ("Label" above the label column)
  bool LabelColumn = false;  // the labels as the first field
  char Separator = '\t';
  // One "0" or "1" per attribute, in dataset order: "1" exports it.
  std::string Chosen;
};

// A chosen string exporting every attribute of the dataset.
std::string AllAttributesChosen(const TListeVariable& dataset);
// True when chosen holds one "0" or "1" per attribute of the dataset.
bool IsValidChosen(const TListeVariable& dataset, std::string_view chosen);

// Writes the dataset as delimited text. A bad chosen string shows the warning
// SBadWhichVars and writes nothing (false). With a names row and a space
// separator, spaces in the written names become "_" (the dataset's names are
// not changed). Write errors raise EFCreateError / EWriteError and leave an
// existing file as it was.
bool WriteText(const std::string& path, const TListeVariable& dataset, const TTextWriteOptions& options,
               platform::ProgressSink& progress = platform::SilentProgress());

// The text of grid cell (col, row) for export, copy and replace: "Label" at
// (0, 0), the attribute's name in row 0, the example's label in column 0, a
// discrete value as its category's label ("" when missing or without
// category), a continuous value as the shortest text that reads back as the
// same 32-bit float ("-99999" when missing); "" outside the dataset.
std::string ExportCellText(const TListeVariable& dataset, int32_t col, int32_t row);
// The shortest text that reads back as the same 32-bit float ("150.7", "1e+20").
std::string ShortestFloatText(float value);

// Tab-separated clipboard text of the grid's cells (col1..col2) x (row1..row2)
// (grid coordinates: row 0 names, column 0 labels) as ExportCellText gives
// them: fields separated by tabs, every row ended by CR LF.
std::string TabSeparatedText(const TListeVariable& dataset, int32_t col1, int32_t row1, int32_t col2,
                             int32_t row2);

}  // namespace varnel
