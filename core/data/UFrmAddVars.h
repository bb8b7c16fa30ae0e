// "Add variables": how many attributes to insert, and where (Items: the
// attribute names).
#pragma once

#include <string>

#include "UFrmDeplacer.h"

namespace varnel {

struct TFrmAddVars : TTargetChoice {
  std::string ClassName() const override { return "TFrmAddVars"; }
  std::string Count = "1";  // "Add" ... "variable(s)", read as an integer on OK
};

}  // namespace varnel
