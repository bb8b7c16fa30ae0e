// "Variables to export": the attribute list of the export dialogs, and the
// dialog of the older data-and-description format.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "UiPort.h"

namespace varnel {

class TListeVariable;

inline constexpr const char* SAllVariables = "All Variables";

// The attribute list shared by both export dialogs: "All Variables" followed
// by every attribute's name in dataset order; several items may be selected.
struct TExportAttributeChoice {
  std::vector<std::string> Items;  // "All Variables", then the names
  std::vector<bool> Selected;      // one per item

  // The dataset's names, with "All Variables" alone selected.
  void Fill(const TListeVariable& dataset);
  // The choice as one character per attribute, "1" chosen and "0" not, and
  // the number chosen: every attribute when "All Variables" is selected,
  // whatever else is.
  std::string Chosen(int32_t& count) const;
};

struct TFrmAskEx2 : platform::DialogRequest {
  std::string ClassName() const override { return "TFrmAskEx2"; }

  TExportAttributeChoice Attributes;
  bool ShowLabelBox = true;  // "Label is the first column" is visible
  bool LabelIsFirstColumn = false;

  // On OK: the attribute string and count, and the box's state when it is
  // visible (false otherwise).
  std::string ChosenAttributes;
  int32_t ChosenCount = 0;
  bool LabelColumn = false;
  void Confirm();
};

}  // namespace varnel
