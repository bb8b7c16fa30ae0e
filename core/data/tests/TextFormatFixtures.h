// What the tests of the text formats share: a scratch folder, whole-file
// reads and writes, a dataset as comparable texts, the public ARFF files.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/data/files/UDelimitedText.h"
#include "core/data/model/UCategoryCode.h"
#include "core/data/model/UListeVariable.h"
#include "platform/Progress.h"

namespace varnel::test {

namespace fs = std::filesystem;

class ScratchFolder {
 public:
  explicit ScratchFolder(const std::string& name) {
    Dir = fs::temp_directory_path() / ("varnel_" + name + "_" + std::to_string(::getpid()));
    fs::remove_all(Dir);
    fs::create_directories(Dir);
  }
  ~ScratchFolder() { fs::remove_all(Dir); }
  std::string Path(const std::string& file) const { return (Dir / file).string(); }
  // Writes bytes to a file of the folder and returns its path.
  std::string Write(const std::string& file, const std::string& bytes) const {
    std::ofstream out(Dir / file, std::ios::binary);
    out << bytes;
    return Path(file);
  }
  fs::path Dir;
};

inline std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// A dataset as texts: per attribute "name kind" and per example its values,
// a discrete value as its label, a continuous one as its shortest text, a
// missing value as "?". Labels of examples are left out unless asked for.
struct DatasetSnapshot {
  std::vector<std::string> Attributes;
  std::vector<std::vector<std::string>> Rows;
  bool operator==(const DatasetSnapshot&) const = default;
};

// Shows the attributes and the first rows.
inline void PrintTo(const DatasetSnapshot& s, std::ostream* os) {
  for (const auto& a : s.Attributes) *os << "[" << a << "] ";
  *os << s.Rows.size() << " rows:";
  for (size_t i = 0; i < s.Rows.size() && i < 3; ++i) {
    *os << "\n   ";
    for (const auto& v : s.Rows[i]) *os << " [" << v << "]";
  }
}

// "" when equal, else where the two first differ.
inline std::string FirstDifference(const DatasetSnapshot& a, const DatasetSnapshot& b) {
  if (a.Attributes.size() != b.Attributes.size() || a.Rows.size() != b.Rows.size())
    return std::to_string(a.Attributes.size()) + " x " + std::to_string(a.Rows.size()) + " against " +
           std::to_string(b.Attributes.size()) + " x " + std::to_string(b.Rows.size());
  for (size_t j = 0; j < a.Attributes.size(); ++j)
    if (a.Attributes[j] != b.Attributes[j]) return "attribute [" + a.Attributes[j] + "] against [" + b.Attributes[j] + "]";
  for (size_t i = 0; i < a.Rows.size(); ++i)
    if (a.Rows[i] != b.Rows[i])
      for (size_t j = 0; j < a.Rows[i].size() && j < b.Rows[i].size(); ++j)
        if (a.Rows[i][j] != b.Rows[i][j])
          return "row " + std::to_string(i + 1) + " field " + std::to_string(j) + ": [" + a.Rows[i][j] +
                 "] against [" + b.Rows[i][j] + "]";
  return "";
}

inline DatasetSnapshot Snapshot(const TListeVariable& d, bool withLabels = false) {
  DatasetSnapshot s;
  for (int32_t j = 0; j < d.Count(); ++j) {
    const TDataVar& c = *d.GetVariable(j);
    s.Attributes.push_back(c.Name + (c.IsDiscrete() ? " discrete" : " continuous"));
  }
  for (int32_t i = 1; i <= d.ExampleCount; ++i) {
    std::vector<std::string> row;
    if (withLabels) row.push_back(d.GetLabel(i));
    for (int32_t j = 0; j < d.Count(); ++j) {
      const TDataVar& c = *d.GetVariable(j);
      const float v = c.GetValue(i);
      int32_t code = 0;
      if (IsMissing(v))
        row.push_back("?");
      else if (c.IsDiscrete())
        row.push_back(CategoryCodeOf(v, code) ? c.Categories->LabelOfCode(code) : "<no category>");
      else
        row.push_back(ShortestFloatText(v));
    }
    s.Rows.push_back(std::move(row));
  }
  return s;
}

// The category labels of a discrete attribute in code order, "code=label".
inline std::vector<std::string> CategoryList(const TDataVar& c) {
  std::vector<std::string> out;
  for (int32_t m = 0; m < c.Categories->Count(); ++m) {
    const TModalite& k = *c.Categories->GetModalite(m);
    out.push_back(std::to_string(k.Code) + "=" + k.Label);
  }
  return out;
}

// The folder of the public ARFF files: $VARNEL_SHARED_DATA, the shared folder
// beside the repository, or the workplace's.
inline std::string SharedDataFolder() {
  if (const char* env = std::getenv("VARNEL_SHARED_DATA")) return env;
  const fs::path beside = fs::path(VARNEL_TEST_DATA) / ".." / ".." / "shared" / "data";
  if (fs::exists(beside / "iris.arff")) return beside.string();
  return "/work/shared/data";
}

inline std::vector<std::string> SharedArffFiles() {
  std::vector<std::string> files;
  for (const auto& e : fs::directory_iterator(SharedDataFolder()))
    if (e.path().extension() == ".arff") files.push_back(e.path().string());
  std::sort(files.begin(), files.end());
  return files;
}

// A sink that asks to stop once it has been pumped a number of times.
struct AbortingProgress : platform::ProgressSink {
  explicit AbortingProgress(int after) : After(after) {}
  void Pump() override {
    if (++Pumps >= After) RequestAbort();
  }
  int After;
  int Pumps = 0;
};

}  // namespace varnel::test
