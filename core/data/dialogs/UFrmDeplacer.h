// "Move...": where the selected attributes or examples go. With "Add
// variables" and "Add examples" it shares the choice of a target in a list
// and of "Before" or "After" it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/UiPort.h"

namespace varnel {

inline constexpr const char* SMoveVariablesTo = "Paste variables to move at...";
inline constexpr const char* SMoveVariableTarget = "this variable";
inline constexpr const char* SMoveExamplesTo = "Coller les observations à déplacer";
inline constexpr const char* SMoveExampleTarget = "exemple";

// A target chosen in a list, and the side of it.
struct TTargetChoice : platform::DialogRequest {
  std::vector<std::string> Items;  // attribute names or example labels, in order
  int32_t ItemIndex = 0;           // the chosen target
  bool After = false;              // "Before" (false) or "After"
};

struct TFrmDeplacer : TTargetChoice {
  std::string ClassName() const override { return "TFrmDeplacer"; }
  std::string Label1 = SMoveVariablesTo;
  std::string Label2 = SMoveVariableTarget;
};

}  // namespace varnel
