// "Text file format options": what the delimited-text export writes.
#pragma once

#include <cstdint>
#include <string>

#include "askex2.h"

namespace varnel {

struct TFrmAskEx : platform::DialogRequest {
  std::string ClassName() const override { return "TFrmAskEx"; }

  enum TDelimiter : int32_t { Tabs = 0, Space = 1, Other = 2 };

  TExportAttributeChoice Attributes;  // "Variables to export"
  bool VariableNames = false;         // "Export with" "variables names"
  bool ExampleLabels = false;         // "Export with" "examples labels"
  int32_t Delimiter = Tabs;           // "Delimiters is"
  std::string OtherText;              // the one-character box of "Other"

  // The answers, set by Confirm (on OK).
  char Separator = '\t';
  std::string ChosenAttributes;
  int32_t ChosenCount = 0;
  // Tab, space, or the first character of the "Other" box (tab when empty).
  char SeparatorOf() const;
  void Confirm();
};

}  // namespace varnel
