// "Remplace": the search and replacement texts of the grid's Replace command.
#pragma once

#include <string>

#include "platform/UiPort.h"

namespace varnel {

struct TFrmAskReplace : platform::DialogRequest {
  std::string ClassName() const override { return "TFrmAskReplace"; }
  std::string Search;
  std::string Replace;  // typed as digits 0 to 9 only
  bool WholeWord = false;  // "Whole word only"
};

}  // namespace varnel
