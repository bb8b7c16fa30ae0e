// "Positive class value": the choice of the class attribute's category that
// the methods needing one treat as the positive class.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/UiPort.h"

namespace varnel {

class TDataVar;

struct TFrmFixerClassePositive : platform::DialogRequest {
  static constexpr const char* Caption = "Positive class value";
  std::string ClassName() const override { return "TFrmFixerClassePositive"; }

  std::string ClassAttribute;                 // the class attribute's name
  std::vector<std::string> CmbPositiveValue;  // its category labels, in list order
  int32_t ItemIndex = -1;                     // the selected label, 0-based

  // gbClass: the class attribute's name between blanks.
  std::string GroupCaption() const { return " " + ClassAttribute + " "; }
  // Showing: the labels, the grid's positive class selected (the first label
  // when that index is not one of them).
  void FormShow(const TDataVar& classAttribute, int32_t positiveClass);
};

// "Set positive class value...": on OK the chosen 0-based index becomes the
// grid's positive class and [Parameters] "pos_value" of the parameter store.
// Nothing changes when the dialog is closed otherwise or no label is chosen.
// True when the positive class was set.
bool SetPositiveClass(const TDataVar& classAttribute, int32_t& positiveClass);

}  // namespace varnel
