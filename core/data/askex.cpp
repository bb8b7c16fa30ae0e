/*
 * Asks how a dataset is to be written as delimited text, then writes it. ExportTextFile starts the
 * dialog from the last confirmed answers, turns the new ones into write options and hands them to
 * WriteText; a refusal at either question ends it with false.
 */
#include "askex.h"

#include "UNativeFile.h"

namespace varnel {

void TExportAttributeChoice::Fill(const TListeVariable& dataset) {
  // Item 0 stands for all attributes, so attribute j is item j + 1.
  Items.assign(1, AllVariables);
  for (int32_t j = 0; j < dataset.Count(); ++j) Items.push_back(dataset.GetVariable(j)->Name);
  Selected = {0};
}

std::string TExportAttributeChoice::Chosen() const {
  const size_t attributes = Items.empty() ? 0 : Items.size() - 1;
  if (Selected.count(0) > 0) return std::string(attributes, '1');
  // With three attributes and items 1 and 3 selected, the result is "101"; item numbers outside
  // the list are skipped.
  std::string chosen(attributes, '0');
  for (int32_t item : Selected)
    if (item >= 1 && static_cast<size_t>(item) <= attributes) chosen[static_cast<size_t>(item - 1)] = '1';
  return chosen;
}

int32_t TExportAttributeChoice::ChosenCount() const {
  int32_t count = 0;
  for (char c : Chosen()) count += c == '1';
  return count;
}

char TFrmAskEx::Separator() const {
  switch (Delimiter) {
    case TDelimiter::Space: return ' ';
    case TDelimiter::Other: return OtherText.empty() ? '\t' : OtherText[0];
    default: return '\t';
  }
}

TTextWriteOptions TFrmAskEx::Options() const {
  TTextWriteOptions options;
  options.NamesRow = VariablesNames;
  options.LabelColumn = ExamplesLabels;
  options.Separator = Separator();
  options.Chosen = Attributes.Chosen();
  return options;
}

namespace {

// The answers of the last confirmed dialog: they stay for the whole run.
TFrmAskEx& LastAnswers() {
  static TFrmAskEx answers;
  return answers;
}

}  // namespace

bool ExportTextFile(const std::string& path, const TListeVariable& dataset, platform::ProgressSink& progress) {
  TFrmAskEx dialog;
  const TFrmAskEx& last = LastAnswers();
  dialog.VariablesNames = last.VariablesNames;
  dialog.ExamplesLabels = last.ExamplesLabels;
  dialog.Delimiter = last.Delimiter;
  dialog.OtherText = last.OtherText;
  // The attribute selection is not carried over, since its item numbers depend on the dataset.
  dialog.Attributes.Fill(dataset);
  if (!platform::Port().RunDialog(dialog)) return false;  // Cancel cancels the export
  // Stored before the code page question, so the answers are remembered even when that is refused.
  LastAnswers() = dialog;
  const TTextWriteOptions options = dialog.Options();
  if (!ConfirmCodePageSave(dataset, path, options.Chosen, options.LabelColumn)) return false;
  return WriteText(path, dataset, options, progress);
}

}  // namespace varnel
