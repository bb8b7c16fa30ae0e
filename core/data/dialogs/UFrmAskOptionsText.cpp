/*
 * Turns the first few lines of a text file into a preview grid that follows the separator and the
 * two boxes, then runs the import with the resulting options. Lines holds the raw text and Fields
 * its cut form, with one entry per line once a delimiter is chosen. Each change of separator
 * rebuilds Fields through Split, and the preview methods compute their cells on demand from both.
 */
#include "core/data/dialogs/UFrmAskOptionsText.h"

#include "core/data/files/UTextFiles.h"
#include "core/data/grid/OtherGrid.h"
#include "platform/System.h"

namespace varnel {

const std::string TFrmAskOptionsText::BlankCell(50, ' ');

void TFrmAskOptionsText::LoadPreview(const std::string& path) {
  std::vector<std::string> lines;
  try {
    TTextLineReader reader(path);
    std::string_view line;
    std::string scratch;
    while (static_cast<int>(lines.size()) < kPreviewLines && reader.NextLine(line))
      lines.emplace_back(reader.LineToUtf8(line, scratch));
  } catch (const std::exception&) {
    lines.clear();  // an unreadable file shows nothing
  }
  SetPreviewLines(std::move(lines));
}

void TFrmAskOptionsText::SetPreviewLines(std::vector<std::string> lines) {
  Lines = std::move(lines);
  FirstRowNames = false;
  FirstColumnLabels = false;
  Categorical = true;
  Delimiter = TDelimiter::None;
  Fields.clear();
}

char TFrmAskOptionsText::Separator() const {
  switch (Delimiter) {
    case TDelimiter::Space: return ' ';
    case TDelimiter::Other: return OtherText.empty() ? '\t' : OtherText[0];
    default: return '\t';
  }
}

void TFrmAskOptionsText::ChooseDelimiter(TDelimiter delimiter) {
  Delimiter = delimiter;
  Split();
}

void TFrmAskOptionsText::SetOtherText(const std::string& text) {
  OtherText = text;
  if (Delimiter != TDelimiter::Other) return;
  if (OtherText.empty()) Delimiter = TDelimiter::Tabs;
  Split();
}

void TFrmAskOptionsText::Split() {
  Fields.clear();
  if (Delimiter == TDelimiter::None) return;
  const char sep = Separator();
  for (const std::string& line : Lines) {
    std::vector<std::string> fields;
    size_t pos = 0;
    // A separator at the end of a line adds no empty last field: with "," the line "a,,b," gives
    // "a", "" and "b". An empty line gives no field but still gets its entry, so that Fields and
    // Lines share their indices.
    while (pos < line.size()) {
      const size_t end = line.find(sep, pos);
      if (end == std::string::npos) {
        fields.push_back(line.substr(pos));
        break;
      }
      fields.push_back(line.substr(pos, end - pos));
      pos = end + 1;
    }
    Fields.push_back(std::move(fields));
  }
}

int32_t TFrmAskOptionsText::PreviewColCount() const {
  if (Delimiter == TDelimiter::None || Fields.empty()) return 2;
  return static_cast<int32_t>(Fields.back().size()) + 1;
}

int32_t TFrmAskOptionsText::PreviewRowCount() const { return static_cast<int32_t>(Lines.size()) + 1; }

std::string TFrmAskOptionsText::PreviewCell(int32_t col, int32_t row) const {
  const int32_t line = row + (FirstRowNames ? 1 : 0) - 1;
  if (line < 0 || line >= static_cast<int32_t>(Lines.size())) return BlankCell;
  if (Delimiter == TDelimiter::None) return col == 1 ? Lines[static_cast<size_t>(line)] : BlankCell;
  const int32_t field = col - (FirstColumnLabels ? 0 : 1);
  // Fields has an entry for this line only if the delimiter was set through ChooseDelimiter or
  // SetOtherText, which run Split.
  const std::vector<std::string>& fields = Fields[static_cast<size_t>(line)];
  if (field < 0 || field >= static_cast<int32_t>(fields.size())) return BlankCell;
  return fields[static_cast<size_t>(field)];
}

TTextReadOptions TFrmAskOptionsText::Options() const {
  TTextReadOptions options;
  options.NamesRow = FirstRowNames;
  options.LabelColumn = FirstColumnLabels;
  options.Separator = Separator();
  return options;
}

bool ImportTextFile(const std::string& path, TListeVariable& dataset, platform::ProgressSink& progress,
                    std::vector<TCutText>* cut) {
  TFrmAskOptionsText dialog;
  dialog.LoadPreview(path);
  if (!platform::Port().RunDialog(dialog)) return false;
  // Taken after the dialog closes, so that the time shown leaves out the user's choices.
  const uint32_t start = platform::TickCount();
  std::vector<TCutText> texts = dialog.Categorical ? ReadTextTyped(path, dataset, dialog.Options(), progress)
                                                   : ReadTextNumeric(path, dataset, dialog.Options(), progress);
  if (cut) *cut = std::move(texts);
  ShowDataExecTime(platform::TickCount() - start);
  return true;
}

}  // namespace varnel
