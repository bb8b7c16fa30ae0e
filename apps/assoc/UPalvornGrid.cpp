/*
 * Guards a learning-set grid while its dataset is in use by a run, and reports changes to its
 * owner. Commands that replace the dataset or choose examples ask MiningRefused first and reach
 * the base class only if it returns false. Deletions and dataset replacement run the base step
 * first and then the callbacks, which therefore see the resulting state. FitSelectionToDataset
 * checks the selections against the current dataset and repairs them on a mismatch.
 */
#include "apps/assoc/UPalvornGrid.h"

#include "core/data/counting/UListeIndividus.h"
#include "core/data/model/UListeVariable.h"
#include "platform/UiPort.h"

namespace varnel {

// Shows the message itself, so callers just skip their work when it returns true.
bool TPalvornGrid::MiningRefused() {
  if (!DatasetLocked()) return false;
  platform::ShowError(SMiningInProgress);
  return true;
}

void TPalvornGrid::SelectionChanged() {
  // Calling an empty std::function throws, so an owner that sets no callback needs this test.
  if (OnSelectionChanged) OnSelectionChanged();
}

void TPalvornGrid::DatasetReplacing() {
  TApprentissageGrid::DatasetReplacing();
  SelectionChanged();
  if (OnDatasetReplaced) OnDatasetReplaced();
}

void TPalvornGrid::ShowActiveCounts() {
  TApprentissageGrid::ShowActiveCounts();
  if (OnExamplesChanged) OnExamplesChanged();
}

// No MiningRefused here or in the two deletions below: they rely on the grid's editing lock. The
// callback runs whenever the base call returns, whether or not anything was deleted.
void TPalvornGrid::DeleteVariables() {
  TApprentissageGrid::DeleteVariables();
  SelectionChanged();
}

void TPalvornGrid::DeleteExamples() {
  TApprentissageGrid::DeleteExamples();
  SelectionChanged();
}

void TPalvornGrid::DeleteExampleRange(int32_t first, int32_t last) {
  TApprentissageGrid::DeleteExampleRange(first, last);
  SelectionChanged();
}

bool TPalvornGrid::FitSelectionToDataset() {
  const TListeVariable& dataset = GetDataset();
  bool fits = true;
  for (int32_t i = 0; i < PredictiveAttributes.Count() && fits; ++i) {
    bool found = false;
    // Matched by the variable itself, not by its name: a column of the same name in another
    // dataset does not count.
    for (int32_t j = 0; j < dataset.Count() && !found; ++j) found = dataset.GetVariable(j) == PredictiveAttributes.Get(i);
    fits = found;
  }
  const int32_t listed = GetLearningExamples().Size() + GetIdleExamples().Size();
  // Two empty lists pass as no selection; otherwise they must add up to the dataset. For 100
  // examples, 70 and 30 pass, 70 and 20 do not.
  if (listed != 0 && listed != dataset.ExampleCount) fits = false;
  // List positions and example numbers both count from 1. Matching totals do not prove that the
  // numbers are in range, so the learning ones are checked too.
  for (int32_t i = 1; i <= GetLearningExamples().Size() && fits; ++i) {
    const int32_t example = GetLearningExamples().Get(i);
    fits = example >= 1 && example <= dataset.ExampleCount;
  }
  if (fits) return true;
  CheckAnalysisDefinition();
  // Whatever was left refers to this dataset; lists that still do not fit go.
  for (int32_t i = 1; i <= GetLearningExamples().Size(); ++i) {
    const int32_t example = GetLearningExamples().Get(i);
    if (example < 1 || example > dataset.ExampleCount) {
      // The reset changes the list being walked, so the loop must end here.
      ResetSelection();
      break;
    }
  }
  // Told once, after the repairs, so that listeners read the final selections.
  SelectionChanged();
  return false;
}

// The test has to come before the base call, which would replace data the worker thread is
// reading. The commands below follow the same pattern.
void TPalvornGrid::New(int32_t n, int32_t p) {
  if (!MiningRefused()) TApprentissageGrid::New(n, p);
}

void TPalvornGrid::LoadFromFile(const std::string& path) {
  if (!MiningRefused()) TApprentissageGrid::LoadFromFile(path);
}

void TPalvornGrid::NewFile() {
  if (!MiningRefused()) TApprentissageGrid::NewFile();
}

void TPalvornGrid::OpenFile() {
  if (!MiningRefused()) TApprentissageGrid::OpenFile();
}

void TPalvornGrid::Import() {
  if (!MiningRefused()) TApprentissageGrid::Import();
}

void TPalvornGrid::PickRowsFromText() {
  if (!MiningRefused()) TApprentissageGrid::PickRowsFromText();
}

void TPalvornGrid::PickRowsReservoir() {
  if (!MiningRefused()) TApprentissageGrid::PickRowsReservoir();
}

// Choosing examples leaves the dataset itself alone but rewrites the learning list, which the
// worker reads as well.
void TPalvornGrid::SelectAll() {
  if (!MiningRefused()) TApprentissageGrid::SelectAll();
}

void TPalvornGrid::SelectRange(int32_t first, int32_t last) {
  if (!MiningRefused()) TApprentissageGrid::SelectRange(first, last);
}

void TPalvornGrid::SelectRandom(int32_t percent) {
  if (!MiningRefused()) TApprentissageGrid::SelectRandom(percent);
}

void TPalvornGrid::SelectByPremisses(TListePremisse& premises) {
  if (!MiningRefused()) TApprentissageGrid::SelectByPremisses(premises);
}

// On a refusal the base is not entered, so sizes keeps the values the caller put there.
void TPalvornGrid::SelectStratified(const TDataVar& attribute, std::span<int32_t> sizes) {
  if (!MiningRefused()) TApprentissageGrid::SelectStratified(attribute, sizes);
}

}  // namespace varnel
