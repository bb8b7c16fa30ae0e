// The association-rule program's start-up and the commands of its main
// window, without any window: the menu as data (hidden items hidden), the
// rule that offers "Start analysis...", the attribute picker and the
// example selection on the learning-set editor's grid, and the ZS run on a
// worker thread under the progress dialog. The Qt main window
// (ui/UFrmPalvorn) builds its menu from PalvornMenuTable() and calls these;
// tests drive them through the scripted port.
//
// While a run is going the grid is locked: the commands that change the
// dataset, the chosen attributes or the chosen examples are refused with a
// message, and a second run cannot start until the first one's termination
// notice has opened its viewer.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "apps/assoc/miners/UAssocAPriori.h"
#include "apps/assoc/UDlgManageZSAssocRule.h"
#include "apps/assoc/UDlgMSAssocRule.h"
#include "apps/assoc/UDlgPrmZSAssocRule.h"
#include "core/workbench/UFrmMainMenu.h"
#include "platform/UiPort.h"

namespace varnel {

class TPalvornGrid;

inline constexpr const char* SPalvornCaption = "Palvorn";
inline constexpr const char* SPalvornClosingCaption = "bye";
inline constexpr const char* SSelectAttributesFirst = "Select attributes before mining";
inline constexpr const char* SSelectedAttributesCaption = "Selected attributes";
inline constexpr const char* SSelectedExamplesCaption = "Selected examples";
inline constexpr const char* SLearningParametersCaption = "Learning Parameters";
inline constexpr const char* SLearningSetSuffix = " examples - learning set";
inline constexpr const char* SIdleSuffix = " examples - idle";
inline constexpr const char* SReportStart = "START...";
inline constexpr const char* SReportEnd = "...END";
inline constexpr const char* STransactionsStart = "START";

// The class names of the forms made at start-up, in their order; the first is
// the main window.
const std::vector<std::string>& PalvornStartupFormClasses();
// The caption of each of those forms.
const std::string& PalvornFormCaption(const std::string& className);

// Every item of the main menu that is more than a separator.
enum class TPalvornItem : uint8_t {
  None,  // a separator
  AnalysisMenu,
  SelectAttributes,
  SelectExamples,
  StartAnalysis,
  APrioriParameters,
  StartAPriori,
  StopAPriori,
  AdvancedOptions,
  SASFormat,
  SPADFormat,
  MS1Extractor,
  MS2Extractor,
  ItemTransactionFile,
  ARGenerationDLL,
  WindowMenu,
  WindowCascade,
  WindowTile,
  HelpMenu,
  HelpAbout,
  Count_
};
inline constexpr std::size_t PalvornItemCount = static_cast<std::size_t>(TPalvornItem::Count_);

struct TPalvornMenuEntry {
  TPalvornItem Item = TPalvornItem::None;
  std::string Caption;  // "-" for a separator
  bool Visible = true;
  std::vector<TPalvornMenuEntry> Items;  // a sub-menu when not empty
};
const std::vector<TPalvornMenuEntry>& PalvornMenuTable();
// The entry of an item (std::logic_error for None).
const TPalvornMenuEntry& PalvornMenuEntry(TPalvornItem item);

class TPalvornMenuState {
 public:
  TPalvornMenuState();
  const TItemState& operator[](TPalvornItem item) const { return States[static_cast<std::size_t>(item)]; }
  bool Enabled(TPalvornItem item) const { return (*this)[item].Enabled; }
  void SetEnabled(TPalvornItem item, bool enabled) { States[static_cast<std::size_t>(item)].Enabled = enabled; }

 private:
  std::array<TItemState, PalvornItemCount> States;
};

// The about box "A propos".
inline constexpr const char* SAboutBoxCaption = "A propos";
struct TAboutBox : platform::DialogRequest {
  std::string ClassName() const override { return "TAboutBox"; }
  std::string Program = SPalvornCaption;
  std::string Edition = "Research Version";
  std::string WebAddress;  // none
};

// The main window as its commands use it.
class TPalvornHost {
 public:
  virtual ~TPalvornHost() = default;
  // The three lists of the left-hand panel.
  virtual void ShowSelectedAttributes(const std::vector<std::string>& lines) = 0;
  virtual void ShowSelectedExamples(const std::vector<std::string>& lines) = 0;
  virtual void ShowParameters(const std::vector<std::string>& lines) = 0;
  // "Cascade" and "Tile": the child windows arranged.
  virtual void ArrangeChildWindows(bool tile) {}
  // A run started or ended: the menu follows the commands' state, and at the
  // end the editor's "&Data" menu is offered again.
  virtual void RunStateChanged() {}
  // The analysis report window shown at its normal size.
  virtual void ShowAnalysisReport() {}
  // A panel of the report window's status bar.
  virtual void SetReportStatus(int panel, const std::string& text) {}
  // "Visualize rules": the report's editor shows the rule file's head (its
  // content replaced, RuleFileHead) and the window is maximised.
  virtual void ShowRuleFile(const std::string& path) {}
};

// "<<MS.1>> [%d] itemsets, [%d] rules in [%d] ms." (MS.2 likewise).
std::string MemorySafeReportLine(bool ms2, int32_t itemsets, int32_t rules, int64_t milliseconds);
// "Generate dataset [%s] in [%d] ms."
std::string TransactionReportLine(const std::string& path, int64_t milliseconds);
// "Computation time = %d ms."
std::string ComputationTimeText(int64_t milliseconds);

class TPalvornCommands {
 public:
  explicit TPalvornCommands(TPalvornHost& host) : Host(host) {}
  ~TPalvornCommands();

  // The editor's grid (not owned) and the progress dialog's watch (not owned).
  // When the grid's selections go with its dataset, the left panel shows
  // them again, the A PRIORI engine made on that dataset is freed and the
  // rule file's name offered next follows the new dataset; a new dataset
  // empties the parameter list. The example counts follow every change of
  // the grid's example lists.
  void SetGrid(TPalvornGrid* grid);
  TPalvornGrid* LearningGrid() const { return Grid; }
  void SetProgressDialog(TZSAssocWatch* watch) { Watch = watch; }

  // Opening "Analysis": "Start analysis..." is offered when the grid has a
  // predictive attribute and no run is going.
  void OpenAnalysisMenu();
  // Runs the command of an item; false when the item has none here.
  bool Execute(TPalvornItem item);

  // "Select attributes": the picker, then the attribute list.
  void SelectAttributes();
  // "Select examples": the grid's active-example selection, then the example list.
  void SelectExamples();
  // "Start analysis...": the ZS run (see the file comment).
  void StartAnalysis();
  // The example list: learning and idle counts.
  void RefreshExamples();
  // The attribute list: the grid's predictive attributes.
  void RefreshAttributes();
  // "About": the about box, modally.
  void ShowAboutBox();
  // The parameter list of the hidden A PRIORI command.
  std::vector<std::string> ListAPrioriParameters() const;

  // "A Priori Parameters...": the dialog; OK keeps the two percentages; the
  // parameter list shows them either way.
  void APrioriParameters();
  // "Start analysis": a new A PRIORI engine (the previous one freed first)
  // mines the learning examples and shows its rule list.
  void StartAPriori();
  // "Stop analysis": the engine and its rule list window are freed.
  void StopAPriori();
  // "MS.1 Association Rule Extractor" and "MS.2 ...": the extractors' shared
  // flow (default file name, dialog, report lines, "Visualize rules"), the
  // run under "Contrôle exécution".
  void RunMemorySafe(bool ms2);
  // "Tobrin Haskerin's A PRIORI": the item transaction file, named after the
  // dialog's rule file with the extension ".dat".
  void WriteItemTransactions();
  // "SAS Association Data Format" and "SPAD Association File Format".
  void ExportSASFormat();
  void ExportSPADFormat();

  // A run is going: from "Start analysis..." to its viewer, an extractor's
  // run or an A PRIORI run (their lines let window messages run).
  bool Running() const { return (Watch && Watch->Watching()) || Execution.Running() || APrioriRunning; }
  // Closing the main window: a run is stopped and its worker joined before
  // anything it reads goes; closing is always allowed.
  bool CloseQuery();

  TPalvornMenuState Menu;
  // The parameter dialog, made once: the values typed last stay.
  TdlgPrmZSAssoc ParameterDialog;
  // The memory a ZS or MS.2 run may take, and a ZS viewer's copy of its
  // rules; 0 for the miner's default (a share of the memory left).
  size_t MemoryBudget = 0;
  // The hidden A PRIORI command's thresholds, in percent.
  int32_t APrioriSupport = 33;
  int32_t APrioriConfidence = 75;
  // The memory-safe extractors' dialog, made once.
  TfrmMSAssocRuleParameter MSParameterDialog;
  // "Contrôle exécution": the extractors' runs.
  TExecutionControl Execution;
  // The A PRIORI engine, from "Start analysis" to "Stop analysis".
  std::unique_ptr<TAssocBase> APrioriEngine;
  bool APrioriRunning = false;

 private:
  // True, after the message, while a run is going.
  bool RefusedWhileRunning();
  // A miner's start: the selections are made to fit the grid's dataset
  // (they never name another dataset's columns or examples); false, after
  // "Select attributes before mining", when no attribute is left.
  bool SelectionReady();
  // The selections went with the dataset (the grid's notice).
  void SelectionChanged();
  void RunEnded();
  // Every example becomes a learning example when none is.
  void LearnOnAllWhenNone();
  std::vector<TDataVar*> ChosenAttributes() const;

  TPalvornHost& Host;
  TPalvornGrid* Grid = nullptr;
  TZSAssocWatch* Watch = nullptr;
};

}  // namespace varnel
