// "Add examples": how many examples to insert, and where.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "UiPort.h"

namespace varnel {

struct TFrmAddCases : platform::DialogRequest {
  std::string ClassName() const override { return "TFrmAddCases"; }
  std::string Count = "1";          // "Add" ... "example(s)", read as an integer on OK
  std::vector<std::string> Labels;  // the example labels, in example order
  int32_t ItemIndex = 0;            // the chosen example ("the example...")
  bool After = false;               // "Before" (false) or "After"
};

}  // namespace varnel
