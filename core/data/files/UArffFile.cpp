#include "core/data/files/UArffFile.h"

#include <cctype>
#include <filesystem>

#include "core/data/files/UDelimitedText.h"
#include "core/data/files/UTextFiles.h"
#include "core/data/grid/OtherGrid.h"
#include "core/data/model/UCategoryCode.h"
#include "core/data/model/UExceptions.h"
#include "platform/System.h"
#include "platform/UiPort.h"

namespace varnel {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && IsBlank(s[b])) ++b;
  while (e > b && IsBlank(s[e - 1])) --e;
  return s.substr(b, e - b);
}

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
  return true;
}

// A quoted text from s[i] (the opening quote): the text inside, backslash
// escapes resolved; i ends after the closing quote (or at the end).
std::string_view Quoted(std::string_view s, size_t& i, std::string& scratch) {
  const char quote = s[i++];
  const size_t begin = i;
  bool escaped = false;
  while (i < s.size() && s[i] != quote) {
    if (s[i] == '\\' && i + 1 < s.size()) {
      escaped = true;
      ++i;
    }
    ++i;
  }
  std::string_view inner = s.substr(begin, i - begin);
  if (i < s.size()) ++i;  // the closing quote
  if (!escaped) return inner;
  scratch.clear();
  for (size_t k = 0; k < inner.size(); ++k) {
    if (inner[k] == '\\' && k + 1 < inner.size()) ++k;
    scratch += inner[k];
  }
  return scratch;
}

// The value of a data line that starts at line[i] (after a "," or at the
// line's start): blanks around it and quotes removed; i ends on the "," after
// it or at the end. False when no value starts there: the line ends, or a
// "%" begins a comment.
bool NextValue(std::string_view line, size_t& i, std::string_view& value, bool& quoted, std::string& scratch) {
  while (i < line.size() && IsBlank(line[i])) ++i;
  if (i < line.size() && line[i] == '%') return false;  // a comment ends the line
  quoted = i < line.size() && (line[i] == '\'' || line[i] == '"');
  if (quoted) {
    value = Quoted(line, i, scratch);
    while (i < line.size() && line[i] != ',') ++i;
  } else {
    const size_t begin = i;
    while (i < line.size() && line[i] != ',') ++i;
    value = Trim(line.substr(begin, i - begin));
  }
  return true;
}

// The number of values of a data line from line[i] on, the one starting
// there included: a "," at the end adds none.
size_t CountValues(std::string_view line, size_t i, std::string& scratch) {
  size_t count = 0;
  std::string_view value;
  bool quoted = false;
  while (NextValue(line, i, value, quoted, scratch)) {
    const bool last = i >= line.size();
    if (!(last && count > 0 && value.empty() && !quoted)) ++count;
    if (last) break;
    ++i;
  }
  return count;
}

std::string TooManyValues(size_t values, size_t declared) {
  return std::to_string(values) + (values == 1 ? " value, " : " values, ") + std::to_string(declared) +
         (declared == 1 ? " attribute declared" : " attributes declared");
}

// One "@attribute" line (trimmed) into a column.
void Declare(std::string_view line, TBuildColumn& column, size_t position) {
  std::string_view rest = Trim(line.substr(10));
  std::string scratch;
  std::string_view name;
  size_t i = 0;
  const bool quoted = !rest.empty() && (rest[0] == '\'' || rest[0] == '"');
  if (quoted) {
    name = Quoted(rest, i, scratch);
  } else {
    while (i < rest.size() && !IsBlank(rest[i])) ++i;
    name = rest.substr(0, i);
  }
  const std::string_view type = Trim(rest.substr(i));
  // a quoted name is the text between the quotes, the empty one too
  column.Name = name.empty() && !quoted ? "VAR_" + std::to_string(position) : std::string(name);
  column.Named = true;
  column.Discrete = (!type.empty() && type[0] == '{') || StartsWithNoCase(type, "string") ||
                    StartsWithNoCase(type, "date");
  column.KindSet = true;
}

// A name or label as the format writes it: spaces become "_"; a text holding
// a character with a meaning in the format (or empty, or "?") is quoted.
void AppendArffText(std::string& out, std::string_view text) {
  std::string t(text);
  for (char& c : t)
    if (c == ' ') c = '_';
  const bool quote = t.empty() || t == "?" || t.find_first_of(",'\"%{}\\\t\r\n") != std::string::npos;
  if (!quote) {
    out += t;
    return;
  }
  out += '\'';
  for (char c : t) {
    if (c == '\'' || c == '\\') out += '\\';
    out += c;
  }
  out += '\'';
}

}  // namespace

std::vector<TCutText> ReadArff(const std::string& path, TListeVariable& dataset, platform::ProgressSink& progress) {
  const uint32_t start = platform::TickCount();
  TTextLineReader reader(path);
  progress.ResetAbort();
  progress.SetRange(reader.Size());
  std::vector<TBuildColumn> columns;
  std::vector<int32_t> missing;
  enum { Before, Header, Data } phase = Before;
  int32_t n = 0;
  std::string_view raw;
  std::string converted, scratch;
  while (!progress.Aborted() && reader.NextLine(raw)) {
    progress.Pump();
    progress.SetPosition(reader.Position());
    const std::string_view line = Trim(TextToUtf8(raw, converted));
    if (line.empty() || line[0] == '%') continue;
    if (phase == Before) {
      // a header without attributes (what a dataset without attributes is
      // written as) goes straight to its data
      if (StartsWithNoCase(line, "@data")) {
        phase = Data;
        continue;
      }
      if (!StartsWithNoCase(line, "@attribute")) continue;
      phase = Header;
    }
    if (phase == Header) {
      if (StartsWithNoCase(line, "@data")) {
        missing.assign(columns.size(), 0);
        phase = Data;
      } else if (StartsWithNoCase(line, "@attribute")) {
        columns.emplace_back();
        Declare(line, columns.back(), columns.size());
      }
      continue;
    }
    if (line[0] == '{') FailAtLine(path, reader.LineNumber(), "sparse data lines are not read");
    ++n;
    size_t k = 0;
    size_t i = 0;
    std::string_view value;
    bool quoted = false;
    for (;;) {
      const size_t at = i;
      if (!NextValue(line, i, value, quoted, scratch)) break;
      const bool last = i >= line.size();
      if (k >= columns.size()) {
        if (last && value.empty() && !quoted) break;  // a trailing ","
        FailAtLine(path, reader.LineNumber(), TooManyValues(k + CountValues(line, at, scratch), columns.size()));
      }
      TBuildColumn& column = columns[k];
      float v = MissingValue;
      if (!quoted && value == "?") {
        ++missing[k];
      } else if (column.Discrete) {
        v = static_cast<float>(column.CodeOf(value));
      } else if (!ReadFloatField(value, v)) {
        v = MissingValue;
        ++missing[k];
      }
      column.Values.push_back(v);
      ++k;
      if (last) break;
      ++i;  // the ","
    }
    for (; k < columns.size(); ++k) {  // a short line: the rest is missing
      columns[k].Values.push_back(MissingValue);
      ++missing[k];
    }
  }
  if (phase != Data)
    FailAtLine(path, reader.LineNumber(), columns.empty() ? "no attribute is declared" : "no @data line");

  std::vector<TCutText> cut = BuildDataset(dataset, n, columns);
  auto& port = platform::Port();
  port.AppendReport(">> begin post traitement import de " + path);
  for (size_t j = 0; j < missing.size(); ++j)
    if (missing[j] > 0)
      port.AppendReport(dataset.GetVariable(static_cast<int32_t>(j))->Name + " importation, " +
                        std::to_string(missing[j]) + " missing data");
  port.AppendReport("<< end post traitement import");
  const uint32_t elapsed = platform::TickCount() - start;
  port.AppendReport("durée importation = " + std::to_string(elapsed) + " ms.");
  ShowDataExecTime(elapsed);
  return cut;
}

void WriteArff(const std::string& path, const TListeVariable& dataset) {
  TTextFileWriter file(path);
  std::string line = "@relation ";
  AppendArffText(line, std::filesystem::path(path).filename().string());
  line += "\r\n";
  file.Put(line);
  // each discrete column's labels by code, as written
  std::vector<std::unordered_map<int32_t, std::string>> labels(static_cast<size_t>(dataset.Count()));
  for (int32_t j = 0; j < dataset.Count(); ++j) {
    const TDataVar& column = *dataset.GetVariable(j);
    line = "@attribute ";
    AppendArffText(line, column.Name);
    if (column.IsContinuous()) {
      line += " REAL";
    } else {
      line += " {";
      for (int32_t m = 0; m < column.Categories->Count(); ++m) {
        const TModalite& category = *column.Categories->GetModalite(m);
        std::string& text = labels[static_cast<size_t>(j)][category.Code];
        AppendArffText(text, category.Label);
        if (m > 0) line += ',';
        line += text;
      }
      line += '}';
    }
    line += "\r\n";
    file.Put(line);
  }
  file.Put("@data\r\n");
  // an example without values has no data line: the format cannot hold it
  const int32_t lines = dataset.Count() > 0 ? dataset.ExampleCount : 0;
  for (int32_t i = 1; i <= lines; ++i) {
    line.clear();
    for (int32_t j = 0; j < dataset.Count(); ++j) {
      if (j > 0) line += ',';
      const TDataVar& column = *dataset.GetVariable(j);
      const float value = column.GetValue(i);
      int32_t code = 0;
      if (IsMissing(value)) {
        line += '?';
      } else if (column.IsContinuous()) {
        line += ShortestFloatText(value);
      } else if (CategoryCodeOf(value, code)) {
        const auto& byCode = labels[static_cast<size_t>(j)];
        const auto it = byCode.find(code);
        line += it != byCode.end() ? it->second : "?";  // a code without category has no label
      } else {
        line += '?';
      }
    }
    line += "\r\n";
    file.Put(line);
  }
  file.Commit();
}

}  // namespace varnel
