// The learning-set grid: the last level of the data grid chain, the grid the
// learning-set editor holds. Besides the dataset it keeps the definition of
// the analysis the workbench reads: the class attribute, the predictive
// attributes, the class priors, the cost matrix, the positive class, the
// learning and idle example lists and the two stratification attributes of
// the resampling commands.
//
// The definition refers to the dataset's columns; it is cleared whenever the
// dataset is replaced (New, OpenFile, a read that replaces it; a file that
// fails to open leaves the dataset in place), and a column the editing
// commands free leaves it.
// While an analysis exists (Editing off) or runs on it (SetAnalysisRunning: a
// resampling, a selection or a bench reads the dataset between the window
// messages it lets run) the dataset may not be edited: typing
// and the editing commands are refused with "You cannot edit dataset during
// analysis process", and the file commands that would replace it with "Stop
// analysis before selection of new dataset". The learned model refers to the
// columns, the predictive attribute list, the priors and the costs: replacing
// the dataset while it is locked is an error (EVarnelError with that text).
//
// Objects that borrow the dataset or the example lists (the knowledge-base
// window) register as dataset users: they are released before the dataset
// they borrow goes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/data/grid/statgrid.h"

namespace varnel {

inline constexpr const char* SEditingPanel = "Editing";
inline constexpr const char* SAnalysisPanel = "Analysis";

// Something that borrows the grid's dataset or example lists.
class TDatasetUser {
 public:
  virtual ~TDatasetUser() = default;
  // The dataset is about to be replaced or freed: let go of it.
  virtual void ReleaseDataset() = 0;
};

class TApprentissageGrid : public TStatGrid {
 public:
  TApprentissageGrid();
  ~TApprentissageGrid() override;

  // ---- overrides of the chain ---------------------------------------------------
  // ClearAnalysis, then the base New. The file menu's OpenFile is not
  // overridden: the analysis goes with the dataset it was defined on, when a
  // complete read replaces it (DatasetReplacing); a cancelled Open dialog, a
  // missing file or a failed read change nothing.
  void New(int32_t n, int32_t p) override;
  // While the dataset is locked, a typed character is refused with the message and
  // dropped.
  void KeyPress(char32_t& key) override;
  // While the dataset is locked, the keys that change cells (Backspace, Delete and
  // the clipboard's cut and paste shortcuts) are refused with the message and
  // dropped; moving and copying stay possible.
  void KeyDown(uint16_t& key, TShiftState shift) override;
  // The base deletions; the analysis definition then lets go of the freed
  // columns, and of example lists that no longer split the examples.
  void DeleteVariables() override;
  void DeleteExamples() override;
  void DeleteExampleRange(int32_t first, int32_t last) override;
  // An analysis exists (Editing off) or runs.
  bool DatasetLocked() const override;

  // An analysis starts (on) or ends (off) reading the dataset, its definition
  // and its example lists; runs nest.
  void SetAnalysisRunning(bool on) { RunningAnalyses += on ? 1 : -1; }

  // ---- the last virtual operation of the chain ------------------------------------
  // Editing := on; the status bar's panel 0 shows "Editing" or "Analysis".
  virtual void SetEditing(bool on);

  // ---- the analysis definition --------------------------------------------------------
  // No class attribute, no predictive attribute (the columns stay), no priors
  // nor costs, both example lists empty, the attribute tree and the example
  // count box emptied.
  void ClearAnalysis();
  // The "Attribute selection" dialog with the accepted kinds of the method
  // (1 only discrete, 2 only continuous, 3 both); on OK the class attribute
  // (with new priors and costs) and the predictive attributes it gives, the
  // attribute tree redrawn. Cancel changes nothing.
  void DefineAttributes(int32_t mode);
  // Drops from the definition every column that is no longer in the dataset,
  // and empties the example lists when they no longer split the dataset's
  // examples (examples were added or deleted). Commands that may free columns
  // or change the examples call it afterwards.
  void CheckAnalysisDefinition();

  bool IsEditing() const { return Editing; }
  bool Editing = true;
  TDataVar* StratificationAttribute1 = nullptr;  // not owned
  TDataVar* StratificationAttribute2 = nullptr;  // not owned

  // ---- borrowers of the dataset ------------------------------------------------------
  // The user is released (once) before the dataset is replaced or the grid
  // goes; users that are gone by then are skipped.
  void AddDatasetUser(std::weak_ptr<TDatasetUser> user);
  // Releases every registered user now.
  void ReleaseDatasetUsers();

 protected:
  // Refused while an analysis exists; releases the dataset's borrowers and
  // clears the analysis.
  void DatasetReplacing() override;

 private:
  std::vector<std::weak_ptr<TDatasetUser>> DatasetUsers;
  int32_t RunningAnalyses = 0;
};

}  // namespace varnel
