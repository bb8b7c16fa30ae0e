// Test helper: a dataset file read by the program's own reader, as a user
// opening it gets it (categories coded in order of first appearance, names
// and labels cut as the reader cuts them). The reader's report lines go to a
// port of their own, so that a test's port sees only what it runs.
#pragma once

#include <memory>
#include <string>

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

}  // namespace varnel::test_support
