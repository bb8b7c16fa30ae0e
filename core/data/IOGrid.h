// The data grid's file level: new, open, save, import, export, row sampling,
// the progress of long reads and writes, the class attribute with its priors
// and costs, the attribute tree, and the start-up argument.
//
// The formats themselves (delimited text, ARFF, sparse text, the older ".dat"
// + ".par" files, the HTML table) read into a new dataset, which replaces the
// grid's only when the read is complete, and write the grid's dataset; while
// they run, the progress window follows them and its Abort stops them. A file
// that fails to read (or holds no example) leaves the grid's dataset as it
// was, with its name, and the user is told why.
//
// While an analysis runs on the dataset (DatasetLocked), the commands that
// would replace it (new, open, import, the start-up argument) are refused with
// "Stop analysis before selection of new dataset": the learned model refers to
// its columns.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CellsGrid.h"
#include "UAttributeTree.h"
#include "UFrmSuiviChargementTexte.h"
#include "Progress.h"
#include "UObjectList.h"

namespace varnel {

class TTableauCroise;
class TVecteur;

// Dialog filters and texts of the file commands.
inline constexpr const char* SOpenFilter =
    "Vormask File(*.FVM)|*.fvm|Compressed Vormask File (*.FVZ)|*.fvz|ZLib compression (*.zvm)|*.zvm|"
    "Text file format (*.TXT)|*.txt|WEKA File Format (*.arff)|*.arff|Sparse text file|*.txt;*.dat;*.data";
inline constexpr int32_t kOpenSparseFilter = 6;
inline constexpr const char* SSaveAsFilter =
    "Vormask File (*.FVM)|*.fvm|Compressed Vormask File (*.FVZ)|*.fvz|ZLib compression (*.zvm)|*.zvm";
inline constexpr const char* SImportFilter =
    "TEXT Files|*.txt|VARNEL v2.5 Files|*.dat|WEKA Files|*.arff|Sparse text file|*.txt";
inline constexpr const char* SExportFilter =
    "TEXT Files|*.txt|VARNEL v2.5 Files|*.dat|HTML Files|*.html|WEKA Files|*.arff";
inline constexpr const char* SFileNotFoundOpen = "Fichier non trouv\xC3\xA9";
inline constexpr const char* SOverwriteOnSave = "File aleady exists. Overwrite ?";
inline constexpr const char* SOverwriteOnExport = "File already exists - Do you want overwrite";
inline constexpr const char* SImportCancelled = "An error occured, import cancelled";
inline constexpr const char* SCannotReadDataFile = "Cannot read the data file ";
inline constexpr const char* SPickedFrom = " picked from ";
inline constexpr const char* SSampleIsSource = "The sample cannot be written over its source file";
// The start-up argument and the clipboard hand-over.
inline constexpr const char* SFileNotFound = "File not found";
inline constexpr const char* SSpreadsheetSpeaking = "spreadsheet_speaking";
inline constexpr const char* SCalcSpeaking = "calc_speaking";
inline constexpr const char* SNotValidClipboard = "Not valid dataset from the clipboard";
inline constexpr const char* SCalcSpeakingInfo =
    "Varnel for OpenOffice / LibreOffice Calc\nReading the dataset from the clipboard";
inline constexpr int32_t kClipboardWait = 2000;  // milliseconds
// The refusals while an analysis runs on the dataset: editing it, and
// replacing it by another one.
inline constexpr const char* SEditDuringAnalysis = "You cannot edit dataset during analysis process";
inline constexpr const char* SStopAnalysisBeforeNewDataset = "Stop analysis before selection of new dataset";
// Why a read that gave no dataset is cancelled.
inline constexpr const char* SNothingRead = "no attribute or no example was read";

// How a program takes a dataset from the clipboard at start-up: the workbench
// and the regression program wait for the add-in, read only text and clear the
// clipboard afterwards; the association-rule program reads at once and leaves
// the clipboard as it is.
enum class TClipboardHandOver { WaitAndClear, Immediate };

// The priors (K + 1 zeros) and the K x K cost matrix (1 in every cell, margins
// included, but 0 on the diagonal) of a class attribute of K categories.
void NewPriorsAndCosts(const TDataVar& classAttribute, std::unique_ptr<TVecteur>& priors,
                       std::unique_ptr<TTableauCroise>& costs);

// An item of the grid's pop-up file menu.
struct TFileMenuItem {
  std::string Caption;
  int32_t HelpContext = 0;
  void (*Command)(class TIOGrid& grid) = nullptr;  // nothing for "&File" and "-"
};

class TIOGrid : public TCellsGrid {
 public:
  TIOGrid();
  ~TIOGrid() override;

  // ---- virtual operations of this level, in slot order -------------------------
  // For a non-nil attribute, new Priors (all 0) and a new K x K cost matrix
  // (1 everywhere, margins included, but 0 on the diagonal); nil keeps them.
  virtual void SetClassAttribute(TDataVar* attribute);
  // New (1, 1) through its slot.
  virtual void NewFile();
  // Open dialog; the reader by the chosen filter and the extension. The
  // dataset read replaces the grid's; one that fails to read (or gives no
  // example) leaves it in place, with the reason in a message box.
  virtual void OpenFile();
  // SaveToFile (FileName), asking first when the file exists.
  virtual void SaveFile();
  // Save dialog; the chosen path becomes the file name, then SaveFile.
  virtual void SaveFileAs();
  // Import dialog; the reader by the chosen filter. As OpenFile, a file that
  // fails to read leaves the grid's dataset in place ("An error occured,
  // import cancelled" with the reason).
  virtual void Import();
  virtual void Export();
  // A sample of a text file's lines by ratio, up to a maximum count.
  virtual void PickRowsFromText();
  // A uniform sample of a fixed number of a text file's lines.
  virtual void PickRowsReservoir();

  // ---- the file menu ---------------------------------------------------------------
  // "&File" and its seven entries, in order; the commands run the grid's
  // operations through their slots.
  const std::vector<TFileMenuItem>& FileMenuItems() const;

  // ---- progress of long reads and writes --------------------------------------------
  // Shows the progress window and the host's bar (the timer runs).
  void BeginProgress();
  // Stops the timer, hides the host's bar, restores the default cursor and
  // closes the progress window.
  void EndProgress();
  // Not owned: the host window's progress bar, or nil.
  TGridProgressBar* ProgressBar = nullptr;
  // The readers and writers let window messages run at most every so many
  // milliseconds (0: at every line), which keeps the window and its 400 ms
  // timer alive without a message loop per line of a large file.
  uint32_t PumpInterval = 20;
  // The counters the loops advance and the window reads.
  TFrmAbortImportText& Progress() const { return *FProgress; }

  // ---- the start-up argument and the clipboard hand-over ---------------------------
  // Acts on the first argument (the others are ignored): a path whose upper-
  // case form contains ".FVM" is loaded through LoadFromFile ("File not
  // found" when there is no such file); "spreadsheet_speaking" or
  // "calc_speaking" (letter case counts) reads the dataset from the clipboard
  // ("Not valid dataset from the clipboard" when there is none).
  void ProcessCommandLine(const std::vector<std::string>& args);
  // Reads a dataset from the clipboard's tab-separated text ("," read as ".")
  // with a names row and no label column; true when text was found and read
  // into at least one example (otherwise the dataset stays as it was).
  bool ReadClipboard(const std::string& keyword);
  TClipboardHandOver ClipboardHandOver = TClipboardHandOver::WaitAndClear;
  // How the hand-over waits for the add-in (a sleep that lets window messages run).
  std::function<void(int32_t milliseconds)> Wait;

  // ---- the analysis definition ---------------------------------------------------------
  TDataVar* ClassAttribute = nullptr;         // one of the dataset's columns, not owned
  TObjectList PredictiveAttributes;           // refers to the dataset's columns, never owns them
  std::unique_ptr<TVecteur> Priors;
  std::unique_ptr<TTableauCroise> Costs;
  int32_t PositiveClass = 0;
  TAttributeTree* AttributeTree = nullptr;    // not owned
  // Rebuilds the attribute tree: "Class attribute" with the class attribute
  // under it, "Predictive attributes" with the attributes, each with image 1
  // (continuous) or 2 (discrete), fully expanded. Nothing without a tree.
  void ShowAttributeTree(const TDataVar* classAttribute, const TObjectList& attributes);

  // ---- dataset lock -------------------------------------------------------------------
  // True while an analysis runs on the dataset; the learning-set grid says so.
  virtual bool DatasetLocked() const { return false; }

 protected:
  // When the dataset is locked, shows the message (by default "You cannot
  // edit dataset during analysis process") and returns true; the commands
  // that change or replace the dataset call it first.
  bool DatasetChangeRefused(const char* message = SEditDuringAnalysis);

 private:
  // Reads path by the chosen filter of the Open dialog and its extension.
  void ReadChosenFile(const std::string& path, int32_t filterIndex);
  // Runs a reader on a new dataset under the progress window, the grid
  // hidden; the dataset replaces the grid's when the reader returns true and
  // the result holds an attribute and an example (a read that gives none
  // raises EReadError).
  // True when it replaced it.
  bool ReadIntoGrid(const std::string& path,
                    const std::function<bool(TListeVariable&, platform::ProgressSink&)>& read);

  std::shared_ptr<TFrmAbortImportText> FProgress;
};

}  // namespace varnel
