// "Import text file options": the options of the delimited-text import, with a
// preview of the file's first lines cut at the chosen separator, and the text
// import command that shows it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/data/files/UDelimitedText.h"
#include "core/data/model/UListeVariable.h"
#include "platform/Progress.h"
#include "platform/UiPort.h"

namespace varnel {

class TFrmAskOptionsText : public platform::DialogRequest {
 public:
  enum class TDelimiter { None, Tabs, Space, Other };
  static constexpr int kPreviewLines = 10;
  static constexpr int kWideColumn = 650;   // column 1 before a delimiter is chosen
  static constexpr int kNarrowColumn = 80;  // afterwards
  // The text of a preview cell that has no field.
  static const std::string BlankCell;       // 50 spaces

  std::string ClassName() const override { return "TFrmAskOptionsText"; }

  // Reads the first lines of the file (fewer when it is shorter; none when it
  // cannot be read) and resets the choices: no delimiter, both boxes clear.
  void LoadPreview(const std::string& path);
  // The same from lines already in memory.
  void SetPreviewLines(std::vector<std::string> lines);
  const std::vector<std::string>& PreviewLines() const { return Lines; }

  // ---- the user's choices (the form sets them) ---------------------------------
  bool FirstRowNames = false;     // "First row is name of attributes"
  bool FirstColumnLabels = false; // "First column is label of examples"
  bool Categorical = true;        // "Categorical attribute" (checked, disabled)
  TDelimiter Delimiter = TDelimiter::None;
  std::string OtherText = ",";    // the "Other" box (offers "," and ";")

  // Chooses a delimiter, or edits the "Other" text: an empty text while
  // "Other" is chosen goes back to "Tabs".
  void ChooseDelimiter(TDelimiter delimiter);
  void SetOtherText(const std::string& text);

  // ---- what the form shows --------------------------------------------------------
  bool OkEnabled() const { return Delimiter != TDelimiter::None; }
  bool LabelBoxEnabled() const { return Delimiter != TDelimiter::None; }
  // Tab, space, or the first character of the "Other" text (tab when empty).
  char Separator() const;
  // Columns of the preview grid (the fixed one included): 2 before a
  // delimiter is chosen, then one more than the fields of the last line.
  int32_t PreviewColCount() const;
  // Rows of the preview grid (the fixed one included).
  int32_t PreviewRowCount() const;
  int32_t Column1Width() const { return Delimiter == TDelimiter::None ? kWideColumn : kNarrowColumn; }
  // The text of preview cell (col, row), fixed row 0 and column 0 included.
  std::string PreviewCell(int32_t col, int32_t row) const;

  // The options the dialog gives on OK.
  TTextReadOptions Options() const;

 private:
  void Split();
  std::vector<std::string> Lines;
  std::vector<std::vector<std::string>> Fields;  // each line cut at the separator
};

// The text import: the options dialog on the file, then the typed reader
// (categorical) or the numbers-only reader into the dataset, then
// "Exec.Time : %d ms." in the main window's status bar. False, reading
// nothing, when the dialog is cancelled. Read errors reach the caller. cut,
// when given, gets the names and labels the reader cut.
bool ImportTextFile(const std::string& path, TListeVariable& dataset,
                    platform::ProgressSink& progress = platform::SilentProgress(),
                    std::vector<TCutText>* cut = nullptr);

}  // namespace varnel
