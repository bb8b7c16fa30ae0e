// Test helper: a dataset file read by the program's own reader, as a user
// opening it gets it (categories coded in order of first appearance, names
// and labels cut as the reader cuts them). The reader's report lines go to a
// port of their own, so that a test's port sees only what it runs.
#pragma once

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/data/files/UArffFile.h"
#include "core/data/model/UListeVariable.h"
#include "platform/ScriptedPort.h"

namespace varnel::test_support {

inline std::unique_ptr<TListeVariable> ReadArffFile(const std::string& path) {
  platform::ScopedScriptedPort quiet;
  auto dataset = std::make_unique<TListeVariable>();
  ReadArff(path, *dataset);
  return dataset;
}

// The fields of one line of a reference table, cut at sep.
inline std::vector<std::string> SplitAt(const std::string& text, char sep) {
  std::vector<std::string> parts;
  std::istringstream s(text);
  std::string part;
  while (std::getline(s, part, sep)) parts.push_back(part);
  return parts;
}

}  // namespace varnel::test_support
