#include "core/data/files/ULegacyDat.h"

#include <zlib.h>

#include <algorithm>
#include <charconv>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <unordered_map>

#include "core/data/dialogs/askex2.h"
#include "core/data/dialogs/AskExVrn.h"
#include "core/data/files/UDelimitedText.h"
#include "core/data/files/UNativeFile.h"
#include "core/data/files/UNumberFormat.h"
#include "core/data/files/UTextFiles.h"
#include "core/data/model/UCategoryCode.h"
#include "core/data/model/UExceptions.h"
#include "platform/System.h"
#include "platform/UiPort.h"

namespace varnel {

namespace {

// The characters an example's label keeps.
constexpr size_t kMaxLabelChars = 25;

// One attribute entry of a description.
struct TParEntry {
  std::string Name;
  std::vector<std::pair<std::string, int32_t>> Categories;  // label, code
  int64_t Line = 0;                                         // where the entry begins
};

// Why a description cannot be used: the line at fault and the reason.
struct TParFault {
  int64_t Line = 0;
  std::string Reason;
};

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The line (from 1) holding a position of a text, for positions asked in
// increasing order: a line ends at CR LF, LF or a lone CR.
class TLineCounter {
 public:
  explicit TLineCounter(std::string_view text) : Text(text) {}
  int64_t LineAt(size_t pos) {
    for (; At < pos && At < Text.size(); ++At)
      if (Text[At] == '\n' || (Text[At] == '\r' && (At + 1 >= Text.size() || Text[At + 1] != '\n'))) ++Line;
    return Line;
  }

 private:
  std::string_view Text;
  size_t At = 0;
  int64_t Line = 1;
};

// Parses the description's attribute entries; false, with the fault, when it
// cannot be used.
bool ParseDescription(std::string_view text, std::vector<TParEntry>& entries, TParFault& fault) {
  TLineCounter lines(text);
  const auto fail = [&](size_t pos, std::string reason) {
    fault = {lines.LineAt(pos), std::move(reason)};
    return false;
  };
  std::unordered_map<int32_t, size_t> used;  // an entry's codes: the category holding each
  size_t p = text.find(';');
  if (p == std::string_view::npos) return fail(text.size(), "no \";\" ends the title");
  p = text.find('E', p);
  if (p == std::string_view::npos) return fail(text.size(), "no \"VARIABLE\" line");
  p = text.find('\n', p);
  p = p == std::string_view::npos ? text.size() : p + 1;
  while (p < text.size() && text[p] != ';') {
    TParEntry entry;
    entry.Line = lines.LineAt(p);
    used.clear();
    const size_t colon = text.find(':', p);
    if (colon == std::string_view::npos) break;  // the end of the entries
    for (; p < colon; ++p)
      if (!IsBlank(text[p]) && text[p] != '\r' && text[p] != '\n') entry.Name += text[p];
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
      if (upper != "MINI" && upper != "MAXI") {
        int32_t code = 0;
        if (!TryReadInteger(value, code))
          return fail(begin, "the code " + QuotedToken(value) + " of " + QuotedToken(key) + " is not an integer");
        if (const auto [it, added] = used.emplace(code, entry.Categories.size()); !added)
          return fail(begin, "the code " + std::to_string(code) + " is given to both " +
                                 QuotedToken(entry.Categories[it->second].first) + " and " + QuotedToken(key));
        entry.Categories.emplace_back(std::move(key), code);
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

// The data file a description was written with: its size and its CRC-32.
// The writer puts it on the description's last line, after what the older
// programs read: "DONNEES = " size " octets, CRC32 " eight hexadecimal digits
// " ;". The two files of a pair are renamed one after the other, the
// description first: a save cut short between the two renames leaves the new
// description beside the old data, which it does not describe.
struct TDataStamp {
  int64_t Bytes = 0;
  uint32_t Crc = 0;
};

constexpr std::string_view kStampKey = "DONNEES = ";

std::string StampLine(const TDataStamp& stamp) {
  char crc[9];
  std::snprintf(crc, sizeof crc, "%08X", static_cast<unsigned>(stamp.Crc));
  return std::string(kStampKey) + std::to_string(stamp.Bytes) + " octets, CRC32 " + crc + " ;";
}

// The stamp on the description's last line; false when that line is no stamp
// (a description written by an older program, or by hand).
bool FindStamp(std::string_view text, TDataStamp& stamp) {
  const size_t lineStart = text.find_last_of("\r\n");
  std::string_view line = text.substr(lineStart == std::string_view::npos ? 0 : lineStart + 1);
  if (line.substr(0, kStampKey.size()) != kStampKey) return false;
  line.remove_prefix(kStampKey.size());
  const char* end = line.data() + line.size();
  auto [p, ec] = std::from_chars(line.data(), end, stamp.Bytes);
  constexpr std::string_view kMiddle = " octets, CRC32 ";
  if (ec != std::errc() || std::string_view(p, static_cast<size_t>(end - p)).substr(0, kMiddle.size()) != kMiddle)
    return false;
  p += kMiddle.size();
  auto [q, ec2] = std::from_chars(p, end, stamp.Crc, 16);
  return ec2 == std::errc() && q - p == 8 && std::string_view(q, static_cast<size_t>(end - q)) == " ;";
}

// Reads the description beside a data file of the given number of
// attributes (any number for a data file without a line). False when there is
// none or it cannot be used; the fault of one that exists is told in the
// analysis report. A description that names the data file it was written with
// and does not find it in data (size and checksum) refuses the pair:
// EReadError naming both files.
bool ReadDescription(const std::string& path, const std::string& dataPath, const TDataStamp* data, size_t attributes,
                     std::vector<TParEntry>& entries) {
  std::string bytes, scratch, error;
  std::error_code missing;
  if (!std::filesystem::exists(path, missing)) return false;
  if (!platform::ReadWholeFile(path, bytes, &error)) {
    platform::Port().AppendReport(error + "; the attributes are named Var_0, Var_1, ...");
    return false;
  }
  if (TDataStamp written; data && FindStamp(bytes, written) && (written.Bytes != data->Bytes || written.Crc != data->Crc)) {
    const auto described = [](const TDataStamp& stamp) {
      char crc[9];
      std::snprintf(crc, sizeof crc, "%08X", static_cast<unsigned>(stamp.Crc));
      return std::to_string(stamp.Bytes) + " bytes (CRC32 " + crc + ")";
    };
    throw EReadError("\"" + dataPath + "\" does not match its description \"" + path +
                     "\", which was written with a data file of " + described(written) + " where \"" + dataPath +
                     "\" has " + described(*data) +
                     ": a save of the two files was cut short, or one was changed without the other. Without the "
                     "description's last line (\"" + std::string(kStampKey) + "...\") the two are read together all "
                     "the same.");
  }
  TParFault fault;
  if (ParseDescription(Cp1252TextToUtf8(bytes, scratch), entries, fault) && entries.size() > attributes)
    fault = {entries[attributes].Line, "the description has " + std::to_string(entries.size()) +
                                           " attributes, the data " + std::to_string(attributes)};
  if (fault.Reason.empty()) return true;
  platform::Port().AppendReport(path + ", line " + std::to_string(fault.Line) + ": " + fault.Reason +
                                "; the attributes are named Var_0, Var_1, ...");
  entries.clear();
  return false;
}

// A described discrete attribute holds codes of its categories: any other
// value (a code the description does not list, or not a whole number) is
// made missing. Returns how many were.
int32_t KeepListedCodes(std::vector<float>& values, const TParEntry& entry) {
  std::vector<int32_t> codes;
  for (const auto& category : entry.Categories) codes.push_back(category.second);
  std::sort(codes.begin(), codes.end());
  int32_t unlisted = 0;
  for (float& value : values) {
    if (IsMissing(value)) continue;
    int32_t code = 0;
    if (CategoryCodeOf(value, code) && static_cast<float>(code) == value &&
        std::binary_search(codes.begin(), codes.end(), code))
      continue;
    value = MissingValue;
    ++unlisted;
  }
  return unlisted;
}

// A text written into the older files: the characters that delimit their
// fields and entries become "_".
std::string Sanitized(std::string_view text, std::string_view delimiters) {
  std::string out(text);
  for (char& c : out)
    if (delimiters.find(c) != std::string_view::npos) c = '_';
  return out;
}

constexpr std::string_view kDataDelimiters = " \t\r\n";
constexpr std::string_view kParNameDelimiters = " \t\r\n:;";
constexpr std::string_view kParLabelDelimiters = " \t\r\n,;";

}  // namespace

std::vector<TCutText> ReadLegacyDat(const std::string& path, TListeVariable& dataset,
                                    platform::ProgressSink& progress) {
  TTextLineReader reader(path);
  progress.ResetAbort();
  progress.SetRange(reader.Size());
  std::vector<TBuildColumn> columns;
  std::string labels;
  std::vector<size_t> labelEnds;
  std::string scratch;
  std::string_view raw;
  while (!progress.Aborted() && reader.NextLine(raw)) {
    progress.Pump();
    progress.SetPosition(reader.Position());
    if (raw.empty()) continue;
    const std::string_view line = Cp1252TextToUtf8(raw, scratch);
    size_t c = 0;
    size_t pos = 0;
    const size_t row = labelEnds.size();
    // a field after each blank, the label first
    ReserveColumns(columns, static_cast<size_t>(std::count_if(line.begin(), line.end(), IsBlank)));
    while (pos <= line.size()) {
      size_t end = pos;
      while (end < line.size() && !IsBlank(line[end])) ++end;
      const std::string_view field = line.substr(pos, end - pos);
      if (c == 0) {
        labels.append(CutChars(field, kMaxLabelChars));
        labelEnds.push_back(labels.size());
      } else {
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
    for (TBuildColumn& column : columns)
      if (column.Values.size() <= row) column.Values.push_back(MissingValue);
  }
  const auto n = static_cast<int32_t>(labelEnds.size());

  // the description beside the data; without a data line it alone tells the
  // attributes
  std::vector<TParEntry> entries;
  const size_t attributes = n > 0 ? columns.size() : std::numeric_limits<size_t>::max();
  // the data as read, for the description to check, when it was read whole
  const TDataStamp read{reader.Size(), reader.Checksum()};
  const bool described = ReadDescription(ChangeExtension(path, ".par"), path, progress.Aborted() ? nullptr : &read,
                                         attributes, entries);
  if (n == 0 && described) columns.resize(entries.size());
  std::vector<int32_t> unlisted(columns.size(), 0);
  for (size_t j = 0; j < columns.size(); ++j) {
    TBuildColumn& column = columns[j];
    column.Named = true;
    if (!described) {
      column.Name = "Var_" + std::to_string(j);
      continue;
    }
    column.Name = j < entries.size() ? entries[j].Name : "Var_" + std::to_string(j + 1);
    if (j < entries.size() && !entries[j].Categories.empty()) {
      column.Discrete = true;
      unlisted[j] = KeepListedCodes(column.Values, entries[j]);
    }
  }
  std::vector<TCutText> cut = BuildDataset(dataset, n, columns);
  size_t begin = 0;
  for (int32_t i = 1; i <= n; ++i) {
    const size_t end = labelEnds[static_cast<size_t>(i - 1)];
    dataset.SetLabel(i, std::string_view(labels).substr(begin, end - begin));
    begin = end;
  }
  std::vector<std::string> kept;  // an attribute's category labels as kept
  for (size_t j = 0; j < entries.size(); ++j) {
    TDataVar& column = *dataset.GetVariable(static_cast<int32_t>(j));
    const auto& categories = entries[j].Categories;
    kept.clear();
    for (const auto& category : categories) kept.push_back(category.first);
    CutLabelsApart(column.Name, kept, cut);
    for (size_t k = 0; k < categories.size(); ++k) column.Categories->AddCategory(categories[k].second, kept[k]);
    if (unlisted[j] > 0)
      platform::Port().AppendReport(column.Name + " importation, " + std::to_string(unlisted[j]) +
                                    " missing data (no category code)");
  }
  return cut;
}

bool AskLegacyDatOptions(const TListeVariable& dataset, const std::string& chosen, TLegacyDatOptions& options) {
  TFrmAskExVrn dialog;
  for (int32_t j = 0; j < dataset.Count() && static_cast<size_t>(j) < chosen.size(); ++j) {
    const TDataVar& column = *dataset.GetVariable(j);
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
  if (!IsValidChosen(dataset, chosen)) {
    platform::ShowWarning(SBadWhichVars);
    return false;
  }
  std::vector<int32_t> exported;
  for (int32_t j = 0; j < dataset.Count(); ++j)
    if (chosen[static_cast<size_t>(j)] == '1') exported.push_back(j);

  TTextFileWriter data(path);
  TDataStamp stamp;
  uLong crc = crc32(0L, Z_NULL, 0);
  std::string line;
  for (int32_t i = 1; i <= dataset.ExampleCount; ++i) {
    line.clear();
    AppendCp1252(line, Sanitized(dataset.GetLabel(i), kDataDelimiters));
    for (int32_t j : exported) {
      const TDataVar& column = *dataset.GetVariable(j);
      const float value = column.GetValue(i);
      line += ' ';
      line += column.IsDiscrete() ? FormatFloatFixed(value, 0) : ShortestFloatText(value);
    }
    line += "\r\n";
    data.Put(line);
    crc = crc32(crc, reinterpret_cast<const Bytef*>(line.data()), static_cast<uInt>(line.size()));
    stamp.Bytes += static_cast<int64_t>(line.size());
  }
  stamp.Crc = static_cast<uint32_t>(crc);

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
      text += last ? ";" : "\r\n";
    } else {
      text += last ? "MINI=0,MAXI=2;\r\n" : "MINI=0,MAXI=2\r\n";
    }
    if (!options.ClassAttribute.empty() && column.Name == options.ClassAttribute && classPosition == 0)
      classPosition = exported[k] + 1;
    else
      exogene += std::to_string(exported[k] + 1) + " ,";
  }
  if (!exogene.empty()) exogene.pop_back();
  text += "\r\n\r\nENDOGENE = " + std::to_string(classPosition) + " ;\r\n\r\n";
  text += "EXOGENE = " + exogene + ";\r\n\r\n";
  text += "SEGMENTATION ;\r\nLAMBDA = 51 ;       TAILLE = 2 ;";
  text += "\r\n" + StampLine(stamp);
  std::string encoded;
  AppendCp1252(encoded, text);
  description.Put(encoded);
  // Both files replace the old pair only once both are complete, the
  // description first: a save cut short between the two renames leaves a
  // description whose stamp the old data does not match, which the reader
  // refuses.
  TTextFileWriter::CommitAll({&description, &data});
  return true;
}

bool ExportLegacyDat(const std::string& path, const TListeVariable& dataset) {
  TFrmAskEx2 variables;
  variables.Attributes.Fill(dataset);
  variables.LabelBoxVisible = false;
  if (!platform::Port().RunDialog(variables)) return false;
  const std::string chosen = variables.Attributes.Chosen();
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
