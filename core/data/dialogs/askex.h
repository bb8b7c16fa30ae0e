// The export dialogs' attribute choice, and "Text file format options": the
// options of the delimited-text export, with the export command that shows it.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "core/data/files/UDelimitedText.h"
#include "core/data/model/UListeVariable.h"
#include "platform/Progress.h"
#include "platform/UiPort.h"

namespace varnel {

// The "Variables to export" list shared by the export dialogs: "All Variables"
// (item 0, selected at first) then every attribute's name in dataset order;
// several items may be selected.
struct TExportAttributeChoice {
  static constexpr const char* AllVariables = "All Variables";
  // Fills the items from the dataset and selects "All Variables".
  void Fill(const TListeVariable& dataset);
  std::vector<std::string> Items;
  std::set<int32_t> Selected;  // item indexes
  // One character per attribute, "1" when chosen: every attribute when "All
  // Variables" is selected, whatever else is.
  std::string Chosen() const;
  int32_t ChosenCount() const;
};

class TFrmAskEx : public platform::DialogRequest {
 public:
  enum class TDelimiter { Tabs, Space, Other };
  std::string ClassName() const override { return "TFrmAskEx"; }

  TExportAttributeChoice Attributes;
  bool VariablesNames = false;  // "Export with" "variables names"
  bool ExamplesLabels = false;  // "Export with" "examples labels"
  TDelimiter Delimiter = TDelimiter::Tabs;
  std::string OtherText;        // one character; typing in it chooses "Other"

  // Tab, space, or the first character of the "Other" text (tab when empty).
  char Separator() const;
  TTextWriteOptions Options() const;
};

// The text export: "Text file format options" on the dataset (the attribute
// list filled, "All Variables" selected; the other answers as last confirmed
// in this run, both boxes clear and "Tabs" at first), then the delimited-text
// writer with its answers. Cancel writes nothing (false).
bool ExportTextFile(const std::string& path, const TListeVariable& dataset,
                    platform::ProgressSink& progress = platform::SilentProgress());

}  // namespace varnel
