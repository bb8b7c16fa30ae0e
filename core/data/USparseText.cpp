#include "USparseText.h"

#include <algorithm>

#include "UExceptions.h"
#include "UNumberFormat.h"
#include "UTextFiles.h"

namespace varnel {

namespace {

// A sparse line names attributes by index, so a few bytes can ask for a table
// of any size. The dense table is held to what the file's size justifies: an
// attribute counts as its values plus kColumnShare (its own bookkeeping), and
// the whole may reach kMinCells, or kCellsPerByte per byte of the file.
constexpr int64_t kColumnShare = 64;
constexpr int64_t kMinCells = int64_t{1} << 24;
constexpr int64_t kCellsPerByte = 256;

bool Holds(int64_t fileSize, int64_t attributes, int64_t examples) {
  if (attributes > TObjectList::MaxListSize) return false;
  return attributes * (examples + kColumnShare) <= std::max(kMinCells, kCellsPerByte * fileSize);
}

std::string Beyond(int64_t fileSize) {
  return " is beyond what a file of " + std::to_string(fileSize) + " bytes can hold";
}

}  // namespace

void ReadSparseText(const std::string& path, TListeVariable& dataset, platform::ProgressSink& progress) {
  TTextLineReader reader(path);
  progress.ResetAbort();
  progress.SetRange(reader.Size());
  std::vector<TBuildColumn> columns(1);  // the class first
  int32_t n = 0;
  std::string_view line;
  while (!progress.Aborted() && reader.NextLine(line)) {
    progress.SetPosition(reader.Position());
    if (reader.LineNumber() % 500 == 0) progress.Pump();
    size_t i = 0;
    while (i < line.size() && line[i] == ' ') ++i;
    if (i == line.size()) continue;  // an empty line holds no example
    ++n;
    if (!Holds(reader.Size(), static_cast<int64_t>(columns.size()), n))
      FailAtLine(path, reader.LineNumber(),
                 "example " + std::to_string(n) + " with " + std::to_string(columns.size() - 1) + " attributes" +
                     Beyond(reader.Size()));
    for (TBuildColumn& column : columns) column.Values.push_back(0.0f);  // absent values are 0
    size_t end = line.find(' ', i);
    if (end == std::string_view::npos) end = line.size();
    float value = 0;
    const std::string_view classValue = line.substr(i, end - i);
    if (!ReadFloatField(classValue, value))
      FailAtLine(path, reader.LineNumber(), "the class value " + QuotedToken(classValue) + " is not a number");
    columns[0].Values.back() = value;
    // the pairs "index:value"
    for (i = end; i < line.size(); i = end) {
      while (i < line.size() && line[i] == ' ') ++i;
      if (i == line.size()) break;
      end = line.find(' ', i);
      if (end == std::string_view::npos) end = line.size();
      const std::string_view pair = line.substr(i, end - i);
      const size_t colon = pair.find(':');
      int32_t index = 0;
      if (colon == std::string_view::npos || !TryReadInteger(pair.substr(0, colon), index) || index < 1)
        FailAtLine(path, reader.LineNumber(), QuotedToken(pair) + " is not an index and a value");
      if (static_cast<size_t>(index) >= columns.size() && !Holds(reader.Size(), int64_t{index} + 1, n))
        FailAtLine(path, reader.LineNumber(), "index " + std::to_string(index) + Beyond(reader.Size()));
      ReserveColumns(columns, static_cast<size_t>(index) + 1);
      while (columns.size() <= static_cast<size_t>(index)) {
        columns.emplace_back();
        columns.back().Values.assign(static_cast<size_t>(n), 0.0f);
      }
      TBuildColumn& column = columns[static_cast<size_t>(index)];
      const std::string_view text = pair.substr(colon + 1);
      if (!ReadFloatField(text, value)) value = 0;  // an unreadable value is 0, as an absent one
      column.Values.back() = value;
      if (const size_t dot = text.find('.'); dot != std::string_view::npos)
        column.Decimals = std::max(column.Decimals, static_cast<int32_t>(text.size() - dot - 1));
    }
  }
  columns[0].Name = "classe";
  columns[0].Named = true;
  for (size_t j = 1; j < columns.size(); ++j) {
    columns[j].Name = "V" + std::to_string(j);
    columns[j].Named = true;
  }
  BuildDataset(dataset, n, columns);
}

}  // namespace varnel
