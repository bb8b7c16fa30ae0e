/*
 * Reads delimited text into a dataset and writes a dataset back as text. When reading, each line
 * is converted to UTF-8 and cut into fields, which a builder gathers column by column; the dataset
 * is touched only at the end, when the finished columns and then the labels are handed over. Typed
 * and numbers-only reading share this path and differ in how a field becomes a value. When
 * writing, the choice of attributes is checked first, category labels are prepared once, and the
 * rows go to a file writer that must be committed at the end.
 */
#include "core/data/files/UDelimitedText.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#include "core/data/files/UTextFiles.h"
#include "core/data/model/UCategoryCode.h"
#include "platform/CodePage.h"
#include "platform/UiPort.h"

namespace varnel {

namespace {

// The two readers' common work: lines cut into fields, fields into columns.
class TDelimitedBuilder {
 public:
  TDelimitedBuilder(const TTextReadOptions& options, bool typed) : Options(options), Typed(typed) {}

  // One line of the text, as UTF-8.
  void Line(std::string_view line) {
    if (line.empty()) return;  // an empty line holds no example
    // True for the first line that is not empty, as NamesDone is set once that line has been cut.
    const bool names = Options.NamesRow && !NamesDone;
    // Attributes are numbered from 1 and field number 0 is the label, so without a label column
    // the count starts at 1.
    int32_t c = Options.LabelColumn ? 0 : 1;
    size_t pos = 0;
    const char sep = Options.Separator;
    // at most one field more than separators, the label's among them
    const auto separators = static_cast<size_t>(std::count(line.begin(), line.end(), sep));
    // For "a;b;c" there are 2 separators: 3 attributes without a label column, 2 with one.
    ReserveColumns(Columns, separators + (Options.LabelColumn ? 0 : 1));
    // The loop stops once pos reaches the end, so a final separator opens no field: "a;;" gives
    // "a" at pos 0, an empty field at pos 2, then stops at pos 3.
    while (pos < line.size()) {
      const void* hit = std::memchr(line.data() + pos, sep, line.size() - pos);
      const size_t end = hit ? static_cast<size_t>(static_cast<const char*>(hit) - line.data()) : line.size();
      const std::string_view field = line.substr(pos, end - pos);
      pos = hit ? end + 1 : line.size();
      if (names)
        NameField(c, field);
      else
        DataField(c, field);
      ++c;
    }
    if (names) {
      NamesDone = true;
      return;
    }
    // Raised after the fields are stored, because ColumnAt fills a new column for the earlier rows
    // only. The loop below then pads the columns this line did not reach, so every column holds
    // Rows values.
    ++Rows;
    for (TBuildColumn& column : Columns)
      if (column.Values.size() < static_cast<size_t>(Rows)) column.Values.push_back(MissingValue);
    if (Options.LabelColumn && LabelEnds.size() < static_cast<size_t>(Rows)) LabelEnds.push_back(LabelBytes.size());
  }

  // Replaces the dataset's contents; what was cut.
  std::vector<TCutText> Finish(TListeVariable& dataset) {
    const int32_t n = Rows;
    // The names are changed before BuildDataset receives the columns.
    if (!Typed)
      for (TBuildColumn& column : Columns)
        for (char& ch : column.Name)
          if (ch == ' ') ch = '_';
    std::vector<TCutText> cut = BuildDataset(dataset, n, Columns);
    if (Options.LabelColumn) {
      // Each label is the slice between two neighbouring ends. Labels "ab", "" and "c" are stored
      // as "abc" with ends 2, 2 and 3, giving the slices 0 to 2, 2 to 2 and 2 to 3. They are set
      // after BuildDataset, which replaces the dataset's contents.
      size_t begin = 0;
      for (int32_t i = 1; i <= n; ++i) {
        const size_t end = LabelEnds[static_cast<size_t>(i - 1)];
        dataset.SetLabel(i, std::string_view(LabelBytes).substr(begin, end - begin));
        begin = end;
      }
    }
    return cut;
  }

 private:
  // Gives attribute column c, which must be at least 1, creating the columns up to it. With 2
  // columns and 5 rows read, asking for column 4 adds two columns of 5 missing values. The
  // reference holds only until the next column is added.
  TBuildColumn& ColumnAt(int32_t c) {
    // a new column starts with the rows read so far and grows as a vector
    // does (doubling): a wide line costs what its fields hold
    while (Columns.size() < static_cast<size_t>(c)) {
      Columns.emplace_back();
      Columns.back().Values.resize(static_cast<size_t>(Rows), MissingValue);
    }
    return Columns[static_cast<size_t>(c - 1)];
  }

  void NameField(int32_t c, std::string_view field) {
    // The heading above the label column is dropped.
    if (c < 1) return;
    TBuildColumn& column = ColumnAt(c);
    column.Name = field;
    column.Named = true;
  }

  // Adds exactly one entry per call, to the labels or to one column, which keeps values and rows
  // in step.
  void DataField(int32_t c, std::string_view field) {
    if (c == 0) {
      LabelBytes.append(CutChars(field, kMaxNameChars));
      LabelEnds.push_back(LabelBytes.size());
      return;
    }
    TBuildColumn& column = ColumnAt(c);
    float value = MissingValue;
    if (!Typed) {
      if (!ReadFloatField(field, value)) value = MissingValue;
    } else {
      float number = 0;
      const bool isNumber = ReadFloatField(field, number);
      // The kind is fixed once. A column starting with "3" is continuous and a later "x" is
      // missing; one starting with "x" is discrete and a later "3" becomes a category.
      if (!column.KindSet) {
        column.KindSet = true;
        column.Discrete = !isNumber;
      }
      // Tested before the kind, so that "?" and an empty field never become categories.
      if (field.empty() || field == "?")
        value = MissingValue;
      else if (column.Discrete)
        value = static_cast<float>(column.CodeOf(field));
      else
        value = isNumber ? number : MissingValue;
    }
    column.Values.push_back(value);
  }

  const TTextReadOptions Options;
  const bool Typed;
  bool NamesDone = false;
  // Data rows completed so far; the names row is not counted.
  int32_t Rows = 0;
  std::vector<TBuildColumn> Columns;
  std::string LabelBytes;
  std::vector<size_t> LabelEnds;  // end of label i in LabelBytes at [i - 1]
};

std::vector<TCutText> ReadDelimited(TTextLineReader& reader, TListeVariable& dataset, const TTextReadOptions& options, bool typed,
                   platform::ProgressSink& progress) {
  TDelimitedBuilder builder(options, typed);
  progress.ResetAbort();
  progress.SetRange(reader.Size());
  progress.SetPosition(0);
  std::string_view line;
  std::string scratch;
  // The abort flag is tested before a line is fetched, so no line is read and then dropped.
  while (!progress.Aborted() && reader.NextLine(line)) {
    progress.Pump();
    builder.Line(reader.LineToUtf8(line, scratch));
    progress.SetPosition(reader.Position());
  }
  return builder.Finish(dataset);
}

void AppendShortestFloat(std::string& out, float value) {
  char text[32];
  // Without a format or precision, to_chars gives the shortest text that reads back as the same
  // float, with "." whatever the locale. It writes no terminating zero, hence r.ptr as the end.
  const auto r = std::to_chars(text, text + sizeof text, value);
  out.append(text, r.ptr);
}

// A text written as one field: the separator and line breaks inside it
// become "_" so that the field stays one field.
void AppendField(std::string& out, std::string_view text, char separator) {
  // Only the part added here is searched, since out may already hold earlier fields and their
  // separators.
  const size_t start = out.size();
  AppendCp1252(out, text);
  for (size_t i = start; i < out.size(); ++i)
    if (out[i] == separator || out[i] == '\r' || out[i] == '\n') out[i] = '_';
}

}  // namespace

std::vector<TCutText> ReadTextTyped(const std::string& path, TListeVariable& dataset,
                                    const TTextReadOptions& options, platform::ProgressSink& progress) {
  TTextLineReader reader(path);
  return ReadDelimited(reader, dataset, options, true, progress);
}

std::vector<TCutText> ReadTextNumeric(const std::string& path, TListeVariable& dataset,
                                      const TTextReadOptions& options, platform::ProgressSink& progress) {
  TTextLineReader reader(path);
  return ReadDelimited(reader, dataset, options, false, progress);
}

std::vector<TCutText> ReadTextTypedFromString(std::string_view text, TListeVariable& dataset,
                                              const TTextReadOptions& options) {
  TTextLineReader reader(text);
  return ReadDelimited(reader, dataset, options, true, platform::SilentProgress());
}

std::string AllAttributesChosen(const TListeVariable& dataset) { return std::string(static_cast<size_t>(dataset.Count()), '1'); }

bool IsValidChosen(const TListeVariable& dataset, std::string_view chosen) {
  // A dataset without attributes accepts the empty string.
  if (chosen.size() != static_cast<size_t>(dataset.Count())) return false;
  return chosen.find_first_not_of("01") == std::string_view::npos;
}

std::string ShortestFloatText(float value) {
  std::string text;
  AppendShortestFloat(text, value);
  return text;
}

std::string ExportCellText(const TListeVariable& dataset, int32_t col, int32_t row) {
  // The upper bounds are inclusive because row 0 and column 0 are headings: attribute j, counted
  // from 0, stands in column j + 1.
  if (col < 0 || row < 0 || col > dataset.Count() || row > dataset.ExampleCount) return {};
  if (col == 0 && row == 0) return "Label";
  if (col == 0) return dataset.GetLabel(row);
  const TDataVar& column = *dataset.GetVariable(col - 1);
  if (row == 0) return column.Name;
  const float value = column.GetValue(row);
  if (column.IsContinuous()) return ShortestFloatText(value);
  int32_t code = 0;
  return CategoryCodeOf(value, code) ? column.Categories->LabelOfCode(code) : std::string();
}

std::string TabSeparatedText(const TListeVariable& dataset, int32_t col1, int32_t row1, int32_t col2, int32_t row2) {
  std::string text;
  // Both ends are included, and row1 above row2 gives an empty text.
  for (int32_t r = row1; r <= row2; ++r) {
    for (int32_t c = col1; c <= col2; ++c) {
      if (c > col1) text += '\t';
      text += ExportCellText(dataset, c, r);
    }
    text += "\r\n";
  }
  return text;
}

bool WriteText(const std::string& path, const TListeVariable& dataset, const TTextWriteOptions& options,
               platform::ProgressSink& progress) {
  if (!IsValidChosen(dataset, options.Chosen)) {
    platform::ShowWarning(SBadWhichVars);
    return false;
  }
  std::vector<const TDataVar*> columns;
  for (int32_t j = 0; j < dataset.Count(); ++j)
    if (options.Chosen[static_cast<size_t>(j)] == '1') columns.push_back(dataset.GetVariable(j));
  // each discrete column's labels by code, in the file's code page
  std::vector<std::unordered_map<int32_t, std::string>> labels(columns.size());
  // labels[k] belongs to columns[k]. Converting each label once here spares the conversion for
  // every row.
  for (size_t k = 0; k < columns.size(); ++k)
    if (columns[k]->IsDiscrete()) {
      const TListeModalite& categories = *columns[k]->Categories;
      for (int32_t m = 0; m < categories.Count(); ++m) {
        const TModalite& category = *categories.GetModalite(m);
        AppendField(labels[k][category.Code], category.Label, options.Separator);
      }
    }

  TTextFileWriter file(path);
  const int32_t n = dataset.ExampleCount;
  progress.ResetAbort();
  progress.SetRange(n);
  const char sep = options.Separator;
  std::string line;
  // Row 0 is the names row. With no examples and no names row the loop does not run and no line is
  // put.
  for (int32_t r = options.NamesRow ? 0 : 1; r <= n; ++r) {
    progress.SetPosition(r);
    progress.Pump();
    line.clear();
    bool first = true;
    size_t fieldStart = 0;
    auto next = [&] {
      if (!first) line += sep;
      first = false;
      // Remembers where the field begins, so that an empty last field can be recognised after the
      // loop.
      fieldStart = line.size();
    };
    if (options.LabelColumn) {
      next();
      AppendField(line, r == 0 ? std::string("Label") : dataset.GetLabel(r), sep);
    }
    for (size_t k = 0; k < columns.size(); ++k) {
      next();
      const TDataVar& column = *columns[k];
      if (r == 0) {
        AppendField(line, column.Name, sep);  // a space separator turns spaces into "_"
        continue;
      }
      const float value = column.GetValue(r);
      if (column.IsContinuous()) {
        AppendShortestFloat(line, value);
      } else {
        int32_t code = 0;
        // Without a code or a label for it, nothing is added and the field stays empty between its
        // separators.
        if (CategoryCodeOf(value, code))
          if (auto it = labels[k].find(code); it != labels[k].end()) line += it->second;
      }
    }
    // the readers drop a separator at the end of a line: an empty last
    // field gets one more
    if (!first && line.size() == fieldStart) line += sep;
    if (r < n) line += "\r\n";
    file.Put(line);
  }
  file.Commit();
  return true;
}

}  // namespace varnel
