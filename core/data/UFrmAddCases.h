// "Add examples": how many examples to insert, and where (Items: the example
// labels).
#pragma once

#include <string>

#include "UFrmDeplacer.h"

namespace varnel {

struct TFrmAddCases : TTargetChoice {
  std::string ClassName() const override { return "TFrmAddCases"; }
  std::string Count = "1";  // "Add" ... "example(s)", read as an integer on OK
};

}  // namespace varnel
