// The learning-set editor's menu as the user sees it: captions in menu order,
// sub-menus indented by two spaces, hidden items followed by " (hidden)". The
// headless tests compare the menu table with it, the window's tests the menu bar.
#pragma once

#include <string>
#include <vector>

namespace varnel::test {

inline const std::vector<std::string>& EditorMenuCaptions() {
  static const std::vector<std::string> captions = {
      "&File", "  &New", "  &Open...", "  &Save", "  Save &as...", "  &Export...",
      "  Access foreign &databases (hidden)", "    &Import...", "    Load ARFF... (hidden)",
      "  Subsample &management", "    &Create samples", "    Save &active examples", "    Save &inactive examples",
      "    &Pick rows from text files [fast but use frequently first records] (hidden)",
      "    Pick &rows from text files [slow but more robust] (hidden)", "    &Merge datasets (hidden)",
      "    &Join datasets (hidden)", "  E&xit",
      "&Edit", "  &Cut", "  C&opy", "  &Paste", "  &Replace",
      "&Data", "  &Add examples...", "  &Move examples (hidden)", "  &Delete examples (hidden)", "  Define &labels",
      "  Add &variables", "  M&ove variables (hidden)", "  D&elete variables (hidden)", "  Define &specifications",
      "&Statistics", "  &Descriptive statistics", "    &Univariate...", "  &Bivariate", "    &Scatterplot...",
      "    Scatterplot with &markers...", "  &Conditional...", "  Contingency &tables...", "  &Transform",
      "    &Discrete attributes", "    &Continuous attributes", "  &Missing data", "    &Delete examples",
      "    &Replace by values", "  &Outliers management (hidden)"};
  return captions;
}

}  // namespace varnel::test
