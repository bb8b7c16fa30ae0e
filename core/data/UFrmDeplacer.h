// "Move...": where the selected attributes or examples go.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "UiPort.h"

namespace varnel {

inline constexpr const char* SMoveVariablesTo = "Paste variables to move at...";
inline constexpr const char* SMoveVariableTarget = "this variable";
inline constexpr const char* SMoveExamplesTo = "Coller les observations à déplacer";
inline constexpr const char* SMoveExampleTarget = "exemple";

struct TFrmDeplacer : platform::DialogRequest {
  std::string ClassName() const override { return "TFrmDeplacer"; }
  std::string Label1 = SMoveVariablesTo;
  std::string Label2 = SMoveVariableTarget;
  std::vector<std::string> Items;  // the attribute names or the example labels
  int32_t ItemIndex = 0;           // the chosen target
  bool After = false;              // "Before" (false) or "After"
};

}  // namespace varnel
