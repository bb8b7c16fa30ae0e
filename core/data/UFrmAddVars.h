// "Add variables": how many attributes to insert, and where.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "UiPort.h"

namespace varnel {

struct TFrmAddVars : platform::DialogRequest {
  std::string ClassName() const override { return "TFrmAddVars"; }
  std::string Count = "1";         // "Add" ... "variable(s)", read as an integer on OK
  std::vector<std::string> Names;  // the attribute names, in dataset order
  int32_t ItemIndex = 0;           // the chosen attribute
  bool After = false;              // "Before" (false) or "After"
};

}  // namespace varnel
