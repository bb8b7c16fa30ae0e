// "Variables to export": the attribute choice of the older-format export, with
// the "Label is the first column" box (hidden for that format).
#pragma once

#include <string>

#include "core/data/dialogs/askex.h"
#include "platform/UiPort.h"

namespace varnel {

class TFrmAskEx2 : public platform::DialogRequest {
 public:
  std::string ClassName() const override { return "TFrmAskEx2"; }

  TExportAttributeChoice Attributes;
  bool LabelFirstColumn = false;    // "Label is the first column"
  bool LabelBoxVisible = true;
  // The box's state when it is visible, false otherwise.
  bool LabelIsFirstColumn() const { return LabelBoxVisible && LabelFirstColumn; }
};

}  // namespace varnel
