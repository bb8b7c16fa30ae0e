/*
 * Turns cleaned ARFF text into a dataset held by the grid, then saves it in the grid's own format
 * and as tab-separated text. ConvertArbFile reads the header into TArbAttribute records, fills
 * their values line by line and only then builds the columns, since the labels, cuts and means
 * need the whole data. ConvertArbFiles repeats this on one shared grid, which ends up holding the
 * last dataset converted.
 */
#include "core/data/files/UCleanSecond.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <memory>
#include <unordered_map>

#include "core/data/files/UDelimitedText.h"
#include "core/data/files/UTextFiles.h"
#include "core/data/grid/ApprentissageGrid.h"
#include "core/data/model/UMissingValue.h"

namespace varnel {

namespace {

std::string Lower(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower;
}

// Labels and Codes grow together: Codes maps a label as read to its index in Labels, and that
// index is what Values stores for a discrete attribute.
struct TArbAttribute {
  std::string Name;
  bool Discrete = false;
  std::vector<float> Values;
  std::vector<std::string> Labels;  // by code, whole until the dataset is made
  std::unordered_map<std::string, int32_t, TStringHash, std::equal_to<>> Codes;
};

// "@attribute <name> <type>": the name (quoted or up to the next space) and
// whether the rest declares categories.
TArbAttribute ParseAttribute(std::string_view line) {
  TArbAttribute a;
  const size_t space = line.find(' ');
  std::string_view rest = space == std::string_view::npos ? std::string_view() : line.substr(space + 1);
  size_t end;
  if (!rest.empty() && (rest[0] == '\'' || rest[0] == '"')) {
    const char quote = rest[0];
    rest.remove_prefix(1);
    end = rest.find(quote);
  } else {
    end = rest.find(' ');
  }
  const std::string_view name = rest.substr(0, end);
  const std::string_view after = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
  a.Name = std::string(name);
  // Only a brace after the name makes the attribute discrete; any other type is read as numbers.
  a.Discrete = after.find('{') != std::string_view::npos;
  return a;
}

bool IsNumber(std::string_view text) {
  float v;
  return !text.empty() && ReadFloatField(text, v);
}

}  // namespace

void ConvertArbFile(const std::string& path, TApprentissageGrid& grid,
                    const std::function<void(const std::string&)>& log) {
  auto say = [&](const std::string& line) {
    if (log) log(line);
  };
  grid.New(1, 1);
  say(path);

  TTextLineReader reader(path);
  std::string scratch;
  std::string_view raw;
  std::vector<TArbAttribute> attributes;
  // Header.
  while (reader.NextLine(raw)) {
    const std::string_view line = TextToUtf8(raw, scratch);
    const std::string lower = Lower(line);
    // The word is looked for anywhere in the line, and the loop stops with the reader at the first
    // data line.
    if (lower.find("@data") != std::string::npos) break;
    if (lower.find("@attribute") != std::string::npos) attributes.push_back(ParseAttribute(line));
  }
  say("Nombre de variables : " + std::to_string(attributes.size()));

  // Data.
  int32_t n = 0;
  std::vector<std::string_view> fields;
  while (reader.NextLine(raw)) {
    const std::string_view line = TextToUtf8(raw, scratch);
    if (line.empty() || line[0] == '%') continue;
    ++n;
    // The fields are views of the current line, so they are used up before the next read; a new
    // label is copied into Codes and Labels.
    fields.clear();
    size_t start = 0;
    for (size_t comma; (comma = line.find(',', start)) != std::string_view::npos; start = comma + 1)
      fields.push_back(line.substr(start, comma - start));
    // Text after the last comma is a field only when there is some: "1,,3" gives three fields with
    // an empty middle one, while "1,2," gives two.
    if (start < line.size()) fields.push_back(line.substr(start));
    for (size_t j = 0; j < attributes.size(); ++j) {
      TArbAttribute& a = attributes[j];
      float value = MissingValue;
      // A short line leaves the remaining attributes missing, and fields beyond the declared
      // attributes are ignored. Either way each attribute gains exactly one value per line.
      if (j < fields.size()) {
        if (a.Discrete) {
          const std::string_view label = fields[j];
          auto it = a.Codes.find(label);
          if (it == a.Codes.end()) {
            // The next code is the number of labels so far, so codes start at 0 in order of first
            // appearance.
            it = a.Codes.emplace(std::string(label), static_cast<int32_t>(a.Labels.size())).first;
            a.Labels.emplace_back(label);
          }
          value = static_cast<float>(it->second);
        } else if (!ReadFloatField(fields[j], value)) {
          value = MissingValue;
        }
      }
      a.Values.push_back(value);
    }
  }
  say("Individus : " + std::to_string(n));

  // The dataset: numeric labels get "_" in front, long names and labels are
  // cut apart as an import cuts them, missing continuous values become the
  // attribute's mean.
  std::vector<TCutText> cut;
  std::vector<std::string> names;
  // The names are moved out, so from here on names[j] is used in place of a.Name.
  for (TArbAttribute& a : attributes) names.push_back(std::move(a.Name));
  CutNamesApart(names, cut);
  auto dataset = std::make_unique<TListeVariable>(GetColumnClass());
  dataset->Init(n, 0);
  for (size_t j = 0; j < attributes.size(); ++j) {
    TArbAttribute& a = attributes[j];
    auto column = dataset->NewColumn(names[j], n, a.Discrete ? 1 : 0);
    if (a.Discrete) {
      // The "_" goes in before the cut, so that the added character counts towards the label's
      // length; "3" becomes "_3". Values hold codes, so changing a label's text does not disturb
      // them.
      for (std::string& label : a.Labels)
        if (IsNumber(label)) label.insert(0, 1, '_');
      CutLabelsApart(names[j], a.Labels, cut);
      for (size_t code = 0; code < a.Labels.size(); ++code)
        column->Categories->AddCategory(static_cast<int32_t>(code), a.Labels[code]);
    } else {
      // For the values 1, missing and 4 the sum is 5 over 2 known, so the gap becomes 2.5. An
      // attribute with no known value is filled with 0.
      double sum = 0;
      int32_t known = 0;
      for (float v : a.Values)
        if (v != MissingValue) {
          sum += v;
          ++known;
        }
      const float mean = known > 0 ? static_cast<float>(sum / known) : 0.0f;
      for (float& v : a.Values)
        if (v == MissingValue) v = mean;
    }
    // The column counts examples from 1, Values from 0.
    for (int32_t i = 1; i <= n; ++i) column->SetValue(i, a.Values[i - 1]);
    dataset->AddVariable(std::move(column));
  }
  // The grid takes ownership here, so later steps reach the dataset through GetDataset.
  grid.ReplaceDataset(std::move(dataset));

  if (!cut.empty()) {
    const std::string warning = CutTextsWarning(FileSource(path), cut);
    // Logs the warning one line at a time. After the last piece end is the text's size, so begin
    // passes it and the loop stops.
    for (size_t begin = 0, end; begin <= warning.size(); begin = end + 1) {
      end = std::min(warning.find('\n', begin), warning.size());
      say(warning.substr(begin, end - begin));
    }
  }
  say(SCleanArbSeparator);
  const std::filesystem::path base(path);
  // replace_extension changes the path it is called on, so each call works on a copy of base.
  grid.SaveToFile(std::filesystem::path(base).replace_extension(".FVM").string());
  TTextWriteOptions options;
  options.NamesRow = true;
  options.LabelColumn = false;
  options.Separator = '\t';
  options.Chosen = AllAttributesChosen(grid.GetDataset());
  WriteText(std::filesystem::path(base).replace_extension(".TXT").string(), grid.GetDataset(), options);
}

void ConvertArbFiles(const std::vector<std::string>& paths, TApprentissageGrid& grid,
                     const std::function<void(const std::string&)>& log) {
  for (const std::string& path : paths) ConvertArbFile(path, grid, log);
}

}  // namespace varnel
