// The learning-set grid of the association-rule program. While a run of the
// miner is going the grid is locked (Editing off): the worker thread reads
// the dataset, the chosen attributes and the learning examples, so that,
// besides the editing commands the lock already refuses, every command that
// replaces the dataset or changes the example selection is refused with a
// message. Replacing the dataset (or deleting what the selections name)
// clears the selections that refer to it, and the main window is told.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "core/data/grid/ApprentissageGrid.h"

namespace varnel {

inline constexpr const char* SMiningInProgress =
    "You cannot change the dataset, the attributes or the examples during analysis process";

class TPalvornGrid : public TApprentissageGrid {
 public:
  // True, after the message, while a run is going.
  bool MiningRefused();

  // Called once the attribute and example selections went with the dataset
  // they referred to (it is being replaced) or lost what it no longer holds
  // (columns or examples deleted): the main window shows them again.
  std::function<void()> OnSelectionChanged;
  // Called when a new dataset takes the place of the previous one (after
  // OnSelectionChanged): nothing shown of the previous dataset's runs stays.
  std::function<void()> OnDatasetReplaced;
  // Called after every change of the example lists: a selection, and the
  // lists emptied when examples were added or deleted.
  std::function<void()> OnExamplesChanged;
  // Makes the selections fit the dataset: attributes that are not its
  // columns are dropped, example lists that do not split its examples
  // emptied. True when they fitted already; else OnSelectionChanged runs.
  bool FitSelectionToDataset();

  void DeleteVariables() override;
  void DeleteExamples() override;
  void DeleteExampleRange(int32_t first, int32_t last) override;

  void New(int32_t n, int32_t p) override;
  void LoadFromFile(const std::string& path) override;
  void NewFile() override;
  void OpenFile() override;
  void Import() override;
  void PickRowsFromText() override;
  void PickRowsReservoir() override;
  // The base's counts, then OnExamplesChanged: every operation that changes
  // the example lists ends here.
  void ShowActiveCounts() override;
  void SelectAll() override;
  void SelectRange(int32_t first, int32_t last) override;
  void SelectRandom(int32_t percent) override;
  void SelectByPremisses(TListePremisse& premises) override;
  void SelectStratified(const TDataVar& attribute, std::span<int32_t> sizes) override;

 protected:
  void DatasetReplacing() override;

 private:
  void SelectionChanged();
};

}  // namespace varnel
