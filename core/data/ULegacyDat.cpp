/*
 * Reads and writes a dataset as a pair of text files: the data, one example per line with its
 * label first, and a ".par" description holding attribute names and categories. Reading collects
 * the columns line by line, applies the description if it is usable, and builds the dataset at the
 * end. Exporting asks for the attributes, then the options, then about the code page, and only
 * then opens files. The writer replaces characters in names and labels that the parser here would
 * take for separators.
 */
#include "ULegacyDat.h"

#include <algorithm>
#include <cctype>

#include "AskExVrn.h"
#include "System.h"
#include "UCategoryCode.h"
#include "UDelimitedText.h"
#include "UExceptions.h"
#include "UNativeFile.h"
#include "UNumberFormat.h"
#include "UTextFiles.h"
#include "UiPort.h"
#include "askex2.h"

namespace varnel {

namespace {

constexpr size_t kMaxChars = 25;

// One attribute entry of a description.
struct TParEntry {
  std::string Name;
  std::vector<std::pair<std::string, int32_t>> Categories;  // label, code
};

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Parses the description's attribute entries; false when it is not readable.
bool ParseDescription(std::string_view text, std::vector<TParEntry>& entries) {
  // The first ";" ends the title, and the next "E" is the last letter of VARIABLE, so the entries
  // begin on the line after it. A ";" inside the title would upset this search, which is why the
  // writer replaces it.
  size_t p = text.find(';');
  if (p == std::string_view::npos) return false;
  p = text.find('E', p);
  if (p == std::string_view::npos) return false;
  p = text.find('\n', p);
  p = p == std::string_view::npos ? text.size() : p + 1;
  while (p < text.size() && text[p] != ';') {
    TParEntry entry;
    const size_t colon = text.find(':', p);
    if (colon == std::string_view::npos) break;  // the end of the entries
    // Blanks and line ends inside the name are dropped as well: "Age moyen :" gives "Agemoyen".
    for (; p < colon; ++p)
      if (!IsBlank(text[p]) && text[p] != '\r' && text[p] != '\n') entry.Name += text[p];
    entry.Name = std::string(CutChars(entry.Name, kMaxChars));
    ++p;  // the ':'
    for (;;) {
      // one "label=code" pair: up to ",", LF or ";"; the last "=" in it
      // separates the label (which may hold "=") from the code
      const size_t begin = p;
      while (p < text.size() && text[p] != ',' && text[p] != '\n' && text[p] != ';') ++p;
      const std::string_view pair = text.substr(begin, p - begin);
      const size_t equal = pair.rfind('=');
      if (equal == std::string_view::npos) break;  // an entry without pairs
      std::string key, value;
      for (char c : pair.substr(0, equal))
        if (!IsBlank(c) && c != '\r') key += c;
      for (char c : pair.substr(equal + 1))
        if (!IsBlank(c) && c != '\r') value += c;
      std::string upper = key;
      std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
      // MINI and MAXI, in any letter case, are bounds and not categories. An entry holding just
      // these keeps an empty category list, and ReadLegacyDat then does not mark its column as
      // discrete.
      if (upper != "MINI" && upper != "MAXI") {
        int32_t code = 0;
        // One code that is not an integer rejects the whole description, and the reader falls back
        // on numbered names.
        if (!TryReadInteger(value, code)) return false;
        entry.Categories.emplace_back(std::string(CutChars(key, kMaxChars)), code);
      }
      if (p < text.size() && text[p] == ',') {
        ++p;
        continue;
      }
      break;
    }
    if (p < text.size() && text[p] == '\n') ++p;
    entries.push_back(std::move(entry));
  }
  return true;
}

// A text written into the older files: the characters that delimit their
// fields and entries become "_".
std::string Sanitized(std::string_view text, std::string_view delimiters) {
  std::string out(text);
  for (char& c : out)
    if (delimiters.find(c) != std::string_view::npos) c = '_';
  return out;
}

// Each set holds what ends a text of its kind in ParseDescription or ReadLegacyDat. "=" is not
// among the label delimiters because the parser splits a pair at its last "=".
constexpr std::string_view kDataDelimiters = " \t\r\n";
constexpr std::string_view kParNameDelimiters = " \t\r\n:;";
constexpr std::string_view kParLabelDelimiters = " \t\r\n,;";

}  // namespace

void ReadLegacyDat(const std::string& path, TListeVariable& dataset, platform::ProgressSink& progress) {
  TTextLineReader reader(path);
  progress.ResetAbort();
  progress.SetRange(reader.Size());
  std::vector<TBuildColumn> columns;
  std::string labels;
  std::vector<size_t> labelEnds;
  std::string scratch;
  std::string_view raw;
  // An abort ends just this loop: the lines read so far still become the dataset.
  while (!progress.Aborted() && reader.NextLine(raw)) {
    progress.Pump();
    progress.SetPosition(reader.Position());
    if (raw.empty()) continue;
    const std::string_view line = Cp1252TextToUtf8(raw, scratch);
    size_t c = 0;
    size_t pos = 0;
    // The number of examples before this line, which is also the length of every column at this
    // point.
    const size_t row = labelEnds.size();
    // Each single blank or tab separates, so two in a row enclose an empty field and one at the
    // end of the line adds another: "a 1 " gives "a", "1" and "".
    while (pos <= line.size()) {
      size_t end = pos;
      while (end < line.size() && !IsBlank(line[end])) ++end;
      const std::string_view field = line.substr(pos, end - pos);
      if (c == 0) {
        // All labels share one string: "Bob" and "Al" are kept as "BobAl" with the ends 3 and 5,
        // and are cut out again after the build.
        labels.append(CutChars(field, kMaxChars));
        labelEnds.push_back(labels.size());
      } else {
        // A column first met on a later line needs values for the examples before it: on the third
        // example it gets two missing values, then its own.
        while (columns.size() < c) {
          columns.emplace_back();
          columns.back().Values.assign(row, MissingValue);
        }
        float value = MissingValue;
        if (!ReadFloatField(field, value)) value = MissingValue;
        columns[c - 1].Values.push_back(value);
      }
      ++c;
      if (end >= line.size()) break;
      pos = end + 1;
    }
    // A line with fewer fields leaves its other columns missing, which keeps all columns at the
    // same length for the next line and for BuildDataset.
    for (TBuildColumn& column : columns)
      if (column.Values.size() <= row) column.Values.push_back(MissingValue);
  }
  const auto n = static_cast<int32_t>(labelEnds.size());

  // the description beside the data
  std::string par;
  std::vector<TParEntry> entries;
  // A description with more entries than the data has columns is ignored altogether. With fewer,
  // it names the first columns and the rest are numbered.
  const bool described = platform::ReadWholeFile(ChangeExtension(path, ".par"), par) &&
                         ParseDescription(Cp1252TextToUtf8(par, scratch), entries) && entries.size() <= columns.size();
  for (size_t j = 0; j < columns.size(); ++j) {
    TBuildColumn& column = columns[j];
    column.Named = true;
    if (!described) {
      // Numbering starts at 0 here but at 1 beside a description: the third column is Var_2 in
      // this case and Var_3 in the other.
      column.Name = "Var_" + std::to_string(j);
      continue;
    }
    column.Name = j < entries.size() ? entries[j].Name : "Var_" + std::to_string(j + 1);
    if (j < entries.size() && !entries[j].Categories.empty()) column.Discrete = true;
  }
  BuildDataset(dataset, n, columns);
  size_t begin = 0;
  for (int32_t i = 1; i <= n; ++i) {
    const size_t end = labelEnds[static_cast<size_t>(i - 1)];
    dataset.SetLabel(i, std::string_view(labels).substr(begin, end - begin));
    begin = end;
  }
  // Categories are added after BuildDataset, to the columns of the finished dataset. The entry
  // count was checked against the columns, so j stays in range.
  if (described)
    for (size_t j = 0; j < entries.size(); ++j) {
      TDataVar& column = *dataset.GetVariable(static_cast<int32_t>(j));
      for (const auto& [label, code] : entries[j].Categories) column.Categories->AddCategory(code, label);
    }
}

bool AskLegacyDatOptions(const TListeVariable& dataset, const std::string& chosen, TLegacyDatOptions& options) {
  TFrmAskExVrn dialog;
  for (int32_t j = 0; j < dataset.Count() && static_cast<size_t>(j) < chosen.size(); ++j) {
    const TDataVar& column = *dataset.GetVariable(j);
    // A class attribute can be offered when it is exported, is discrete and has no category with
    // code 0. If none qualifies, the dialog opens with index -1.
    if (chosen[static_cast<size_t>(j)] != '1' || !column.IsDiscrete() || column.Categories->HasCode(0)) continue;
    dialog.ClassChoices.push_back(column.Name);
  }
  dialog.ClassIndex = dialog.ClassChoices.empty() ? -1 : 0;
  if (!platform::Port().RunDialog(dialog)) return false;
  options.Title = dialog.Title.substr(0, TFrmAskExVrn::kMaxChars);
  options.ClassAttribute = dialog.ChosenClass();
  return true;
}

bool WriteLegacyDat(const std::string& path, const TListeVariable& dataset, const std::string& chosen,
                    const TLegacyDatOptions& options) {
  // Checked before chosen is indexed and before a file is opened.
  if (!IsValidChosen(dataset, chosen)) {
    platform::ShowWarning(SBadWhichVars);
    return false;
  }
  std::vector<int32_t> exported;
  for (int32_t j = 0; j < dataset.Count(); ++j)
    if (chosen[static_cast<size_t>(j)] == '1') exported.push_back(j);

  TTextFileWriter data(path);
  std::string line;
  for (int32_t i = 1; i <= dataset.ExampleCount; ++i) {
    line.clear();
    // A blank left in a label would split it into two fields and shift every value after it, so
    // "Jean Paul" is written as "Jean_Paul".
    AppendCp1252(line, Sanitized(dataset.GetLabel(i), kDataDelimiters));
    for (int32_t j : exported) {
      const TDataVar& column = *dataset.GetVariable(j);
      const float value = column.GetValue(i);
      line += ' ';
      line += column.IsDiscrete() ? FormatFloatFixed(value, 0) : ShortestFloatText(value);
    }
    line += "\r\n";
    data.Put(line);
  }

  TTextFileWriter description(ChangeExtension(path, ".par"));
  const std::string title = options.Title.empty() ? "Sans titre" : options.Title;
  std::string text = "TITRE : " + Sanitized(title, ";") + ";\r\n\r\nVARIABLE\r\n";
  int32_t classPosition = 0;
  std::string exogene;
  for (size_t k = 0; k < exported.size(); ++k) {
    const TDataVar& column = *dataset.GetVariable(exported[k]);
    const bool last = k + 1 == exported.size();
    text += Sanitized(column.Name, kParNameDelimiters) + " : ";
    if (column.IsDiscrete()) {
      for (int32_t m = 0; m < column.Categories->Count(); ++m) {
        const TModalite& category = *column.Categories->GetModalite(m);
        if (m > 0) text += ',';
        text += Sanitized(category.Label, kParLabelDelimiters) + "=" + std::to_string(category.Code);
      }
      // The ";" after the last entry is what stops ParseDescription; the other entries end with
      // their line.
      text += last ? ";" : "\r\n";
    } else {
      // The bounds are fixed text, not the range of the column, and the reader skips them.
      text += last ? "MINI=0,MAXI=2;\r\n" : "MINI=0,MAXI=2\r\n";
    }
    // The first attribute bearing the class name becomes ENDOGENE, and a later one with the same
    // name goes to EXOGENE with the rest. Without a class attribute the position stays 0.
    if (!options.ClassAttribute.empty() && column.Name == options.ClassAttribute && classPosition == 0)
      classPosition = exported[k] + 1;
    else
      exogene += std::to_string(exported[k] + 1) + " ,";
  }
  // Removes the comma after the last number: "1 ,3 ," becomes "1 ,3 ".
  if (!exogene.empty()) exogene.pop_back();
  text += "\r\n\r\nENDOGENE = " + std::to_string(classPosition) + " ;\r\n\r\n";
  text += "EXOGENE = " + exogene + ";\r\n\r\n";
  text += "SEGMENTATION ;\r\nLAMBDA = 51 ;       TAILLE = 2 ;";
  std::string encoded;
  AppendCp1252(encoded, text);
  description.Put(encoded);
  // Both files replace the old pair only once both are complete.
  TTextFileWriter::CommitAll({&data, &description});
  return true;
}

bool ExportLegacyDat(const std::string& path, const TListeVariable& dataset) {
  TFrmAskEx2 variables;
  variables.Attributes.Fill(dataset);
  variables.LabelBoxVisible = false;
  if (!platform::Port().RunDialog(variables)) return false;
  const std::string chosen = variables.Attributes.Chosen();
  // WriteLegacyDat makes the same check, but here a bad choice is reported before the user is
  // asked for a title and a class.
  if (!IsValidChosen(dataset, chosen)) {
    platform::ShowWarning(SBadWhichVars);
    return false;
  }
  TLegacyDatOptions options;
  if (!AskLegacyDatOptions(dataset, chosen, options)) return false;
  if (!ConfirmCodePageSave(dataset, path, chosen)) return false;
  return WriteLegacyDat(path, dataset, chosen, options);
}

}  // namespace varnel
