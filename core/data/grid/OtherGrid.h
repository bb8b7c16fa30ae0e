// The data grid: the object that owns the dataset, shows it as a grid of cells
// and carries the commands that work on it. Every other subsystem reaches the
// dataset through it.
//
// It is one class chain; each level adds a group of commands:
//   TOtherGrid          owns the dataset; draws and edits cells; new, load and
//                       save of the native data file; status texts
//   TCellsGrid          cell text put and get, with labels
//   TIOGrid             file menu, row sampling, class attribute, priors, costs
//   TManipGrid          cut, copy, paste, replace, attributes and examples, labels
//   TTransformGrid      recoding, discretization, missing values, samples
//   TStatGrid           learning and idle examples, statistics, active examples
//   TApprentissageGrid  editing lock, class and predictive attributes
// Each level declares its virtual operations in this order, after those of
// the levels below it:
//   TOtherGrid          New, LoadFromFile, SaveToFile (and overrides DrawCell,
//                       SelectCell, KeyPress, KeyDown and the destructor)
//   TIOGrid             SetClassAttribute, NewFile, OpenFile, SaveFile,
//                       SaveFileAs, Import, Export, PickRowsFromText,
//                       PickRowsReservoir
//   TManipGrid          Cut, CopySelection, Paste, Replace, AddVariables,
//                       DeleteVariables, AddExamples, DeleteExamples,
//                       DeleteExampleRange, MoveExamples, DefineLabels,
//                       DefineSpecifications, HeaderCommand
//   TStatGrid           ShowActiveCounts, SelectAll, SelectRange, SelectRandom,
//                       SelectByPremisses, SelectStratified
//   TApprentissageGrid  SetEditing (and overrides New, OpenFile, KeyPress,
//                       KeyDown and the destructor)
// Callers always go through the virtual operations (NewFile calls New (1, 1),
// OpenFile and the start-up argument call LoadFromFile), so that the overrides
// of the last level take effect everywhere.
//
// Grid geometry: row 0 shows the attribute names, column 0 the example labels,
// cell (col, row) with col, row >= 1 the value of attribute col (the dataset's
// column col - 1) for example row. RowCount = ExampleCount + 1 and ColCount =
// AttributeCount + 1; every change of the dataset's shape goes through New,
// LoadFromFile, SetExampleCount, SetVariableCount or, for a caller that built
// a dataset itself, ReplaceDataset / SetDimensions, so that the counts stay
// equal to the dataset's.
//
// Editing: typed characters gather in an edit buffer for the current cell
// (KeyPress, Backspace); moving to another cell writes the buffer into the
// cell (SelectCell). The grid talks to the user and to the main window only
// through the port.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/data/grid/UCustomGrid.h"
#include "core/data/model/UListeVariable.h"

namespace varnel {

// The file name of a dataset made by New.
inline constexpr const char* SNewFileName = "NEW.FVM";
// The edit buffer holds at most this many characters.
inline constexpr int32_t kMaxEditChars = 255;

// The status bar of the window that hosts a grid, as the grid sees it. Its
// four panels: 0 the editing state, 1 the file name, 2 the attribute count,
// 3 the example count.
class TGridStatusPanels {
 public:
  virtual ~TGridStatusPanels() = default;
  virtual void SetPanelText(int32_t panel, const std::string& text) = 0;
};

// "Exec.Time : %d ms." in the main window's status bar (panel 1), after a
// dataset is loaded, saved, imported or exported.
void ShowDataExecTime(uint32_t milliseconds);

// The text a data cell shows for a value of its column: nothing for a missing
// value; a continuous value with the column's Decimals as fixed decimals; a
// discrete value, truncated to a code, as its category's label when the column
// shows labels (nothing for a code without category), as the code otherwise.
std::string CellValueText(const TDataVar& column, float value);

class TOtherGrid : public TCustomGrid {
 public:
  // Two columns and two rows with one fixed of each, default row height 16,
  // resizable columns, and a new 1 x 1 dataset. (The constructor makes it
  // with this level's New: the later levels' overrides have nothing of their
  // own to clear at creation.)
  TOtherGrid();
  ~TOtherGrid() override;

  // ---- virtual operations of this level, in slot order ------------------------
  // A new dataset of n examples labelled "1".."n" and p continuous attributes
  // "Var_1".."Var_p", all missing; the file name becomes "NEW.FVM".
  virtual void New(int32_t n, int32_t p);
  // Reads a native data file, the variant by the path's extension (".fvz",
  // ".zvm", else plain; any letter case). The dataset is replaced only after a
  // complete read: a file that fails to read leaves the grid as it was and
  // reports nothing.
  virtual void LoadFromFile(const std::string& path);
  // Why the last LoadFromFile failed; empty after a complete read.
  const std::string& GetLastLoadError() const { return LastLoadError; }
  // Writes the dataset as a native data file, the variant by the extension.
  // A pending edit is written into its cell first. Write errors reach the
  // caller.
  virtual void SaveToFile(const std::string& path);

  void DrawCell(int32_t col, int32_t row, TCellDrawing& cell) override;
  bool SelectCell(int32_t col, int32_t row) override;
  void KeyPress(char32_t& key) override;
  void KeyDown(uint16_t& key, TShiftState shift) override;

  // ---- sizes and file name -----------------------------------------------------
  const std::string& GetFileName() const { return FileName; }
  void SetFileName(const std::string& text);
  int32_t GetExampleCount() const { return ExampleCount; }
  int32_t GetVariableCount() const { return AttributeCount; }
  // Nothing when n <= 0 or n = ExampleCount; new examples get missing values
  // and their numbers as labels.
  void SetExampleCount(int32_t n);
  // Adds continuous attributes "Var_<j>" of missing values at the end, or frees
  // the last ones (p >= 1); the current cell then becomes (1, 1).
  void SetVariableCount(int32_t p);
  // For a caller that has changed the dataset's shape itself: the grid's
  // counts follow (the dataset is not touched).
  void SetDimensions(int32_t n, int32_t p);

  // ---- the dataset ---------------------------------------------------------------
  TListeVariable& GetDataset() const { return *Dataset; }
  // Takes a dataset the caller built in place of the current one (freed) and
  // follows its sizes; the edit buffer is emptied and the current cell becomes
  // (1, 1). The file name is kept.
  void ReplaceDataset(std::unique_ptr<TListeVariable> dataset);

  // ---- editing state ---------------------------------------------------------------
  int32_t GetCurrentCol() const { return CurrentCol; }
  int32_t GetCurrentRow() const { return CurrentRow; }
  const std::string& GetEditBuffer() const { return EditBuffer; }
  bool IsEditPending() const { return EditPending; }
  // Writes a pending edit into its cell (commands that read the dataset call
  // it first); nothing when there is none.
  void CommitEdit();

  // ---- status bar --------------------------------------------------------------------
  // Not owned; set by the window that hosts the grid.
  TGridStatusPanels* StatusBar = nullptr;
  // The host's status bar asks for its file-name panel (1): the file name
  // there, "Attributes : " with AttributeCount in panel 2 and "Examples : "
  // with ExampleCount in panel 3.
  void DrawStatusPanel(TGridStatusPanels& bar, int32_t panel);

 protected:
  // The dataset is about to be replaced by another one (New, a complete read,
  // ReplaceDataset) and freed: the later levels let go of what refers to it.
  virtual void DatasetReplacing() {}
  // Redraws the status bar's panels when there is one.
  void RefreshStatusBar();
  // (col, row) is a value cell of the dataset.
  bool IsDataCell(int32_t col, int32_t row) const;
  // What the edit buffer starts from when the current cell moves to (col, row).
  std::string CellEditText(int32_t col, int32_t row) const;

  std::unique_ptr<TListeVariable> Dataset;  // never null
  int32_t ExampleCount = 1;
  int32_t AttributeCount = 1;
  int32_t CurrentCol = 1;  // the cell whose text is in the edit buffer
  int32_t CurrentRow = 1;
  std::string FileName;
  std::string EditBuffer;  // at most kMaxEditChars characters
  bool EditPending = false;  // the buffer holds a change not yet in the dataset
  std::string LastLoadError;

 private:
  // Writes the edit buffer into the current cell as its column reads it.
  void WriteEditBuffer();
  // Drops a pending edit whose cell is no longer in the dataset.
  void DropEditOutside();
  // Empty buffer, no pending edit, current cell (1, 1).
  void ResetEditState();
};

}  // namespace varnel
