// "Add variables" and "Add examples": how many attributes or examples to
// insert, and where (Items: the attribute names or the example labels).
#pragma once

#include <string>

#include "core/data/dialogs/UFrmDeplacer.h"

namespace varnel {

struct TFrmAddVars : TTargetChoice {
  std::string ClassName() const override { return "TFrmAddVars"; }
  std::string Count = "1";  // "Add" ... "variable(s)", read as an integer on OK
};

struct TFrmAddCases : TTargetChoice {
  std::string ClassName() const override { return "TFrmAddCases"; }
  std::string Count = "1";  // "Add" ... "example(s)", read as an integer on OK
};

}  // namespace varnel
