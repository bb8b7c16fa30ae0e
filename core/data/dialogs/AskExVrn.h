// "Varnel file format options": the title and the class attribute of the older
// data-and-description files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/UiPort.h"

namespace varnel {

class TFrmAskExVrn : public platform::DialogRequest {
 public:
  static constexpr size_t kMaxChars = 255;
  std::string ClassName() const override { return "TFrmAskExVrn"; }

  std::string Title;                     // "Title" (at most 255 characters)
  std::vector<std::string> ClassChoices; // "Select class attribute"
  int32_t ClassIndex = 0;                // the chosen entry, -1 for none
  // The chosen attribute's name ("" for none), at most 255 characters.
  std::string ChosenClass() const;
};

}  // namespace varnel
