#include "askex.h"

#include "UListeVariable.h"

namespace varnel {

void TExportAttributeChoice::Fill(const TListeVariable& dataset) {
  Items.assign(1, SAllVariables);
  for (int32_t i = 0; i < dataset.Count(); ++i) Items.push_back(dataset.GetVariable(i)->Name);
  Selected.assign(Items.size(), false);
  Selected[0] = true;
}

std::string TExportAttributeChoice::Chosen(int32_t& count) const {
  const size_t n = Items.empty() ? 0 : Items.size() - 1;
  const bool all = !Selected.empty() && Selected[0];
  std::string chosen(n, '0');
  count = 0;
  for (size_t i = 0; i < n; ++i)
    if (all || (i + 1 < Selected.size() && Selected[i + 1])) {
      chosen[i] = '1';
      ++count;
    }
  return chosen;
}

void TFrmAskEx2::Confirm() {
  ChosenAttributes = Attributes.Chosen(ChosenCount);
  LabelColumn = ShowLabelBox && LabelIsFirstColumn;
}

char TFrmAskEx::SeparatorOf() const {
  switch (Delimiter) {
    case Space: return ' ';
    case Other: return OtherText.empty() ? '\t' : OtherText[0];
    default: return '\t';
  }
}

void TFrmAskEx::Confirm() {
  Separator = SeparatorOf();
  ChosenAttributes = Attributes.Chosen(ChosenCount);
}

}  // namespace varnel
