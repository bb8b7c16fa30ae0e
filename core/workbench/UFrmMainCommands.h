// The workbench's start-up and the commands of its main window, without any
// window: the Qt main window (ui/UFrmMain) builds its menu from the menu table
// and calls these commands; tests drive them through the scripted port.
//
// The main window owns nothing of the data. The learning-set editor owns the
// data grid, which the commands reach through TLearningSetAccess; the window
// itself is reached through TMainWindowHost.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/workbench/UFrmMainMenu.h"
#include "core/workbench/UMethodCatalogue.h"  // ShowNotAvailable

namespace varnel {

class TAnalysisGrid;
class TDataVar;
class TListeIndividus;
class TObjectList;

// The version text: the main window's caption, the splash window's and the
// about box's.
inline constexpr const char* VersionText = "Varnel Research Version 3.13";
// The application's title.
inline constexpr const char* ApplicationTitle = "Varnel Research Edition";
// The settings file beside the program, read once at start-up, never written.
inline constexpr const char* SettingsFileName = "Varnel.ini";
inline constexpr const char* SettingsDataSection = "DATA MANAGEMENT";
inline constexpr const char* SettingsBufferedKey = "buffered";
// [COMPUTATION] "threads": the threads the folds of a cross-validation may
// run on (ResamplingThreadCount); absent or 0, the machine's processors.
inline constexpr const char* SettingsComputationSection = "COMPUTATION";
inline constexpr const char* SettingsThreadsKey = "threads";
// The refusals while an analysis object exists: the model refers to the
// method's settings and to the class and predictive attributes.
inline constexpr const char* SStopAnalysisBeforeNewMethod = "Stop analysis before selection of new method";
inline constexpr const char* SStopAnalysisBeforeNewAttributes = "Stop analysis before definition of new attributes";
// The refusal of an analysis command while another analysis runs.
inline constexpr const char* SStopAnalysisBeforeNewAnalysis = "Stop analysis before starting a new analysis";

// ---- start-up -----------------------------------------------------------------

// Module initialisation, in order: the dataset module (decimal separator,
// stream classes, column class), the trace log, the parameter store and the
// three registries, and the random generator seeded from the clock.
void InitWorkbenchModules();
// Module end: frees the parameter store and the registries.
void FinalizeWorkbenchModules();

// The class names of the forms that live for the whole run, in their order of
// creation; the first is the main window.
const std::vector<std::string>& StartupFormClasses();

// The settings file of a program folder (with its trailing '/'): "Varnel.ini",
// or, where only a file of that name in another letter case exists, that one.
std::string SettingsFilePath(const std::string& programDir);
// [DATA MANAGEMENT] "buffered" of a settings file is 1 (an absent file, key or
// unreadable value reads as 0).
bool ReadBufferedDataManagement(const std::string& path);
// [COMPUTATION] "threads" of a settings file, from 0 (an absent file or key,
// or a value that is no whole number, reads as 0: the default).
int32_t ReadResamplingThreads(const std::string& path);
// The report line that tells which data management is in force.
std::string DataManagementReportLine(bool buffered);

// True when every predictive attribute is of a kind that the method accepts:
// with kindMode 1 discrete attributes only (kind 1 or 2), with 2 continuous
// attributes only (kind 0), any kind otherwise. An empty list is accepted.
bool AttributeKindsAccepted(const TObjectList& predictiveAttributes, int kindMode);

// ---- what the commands use of others --------------------------------------------

// The learning-set grid as the main window's commands use it.
class TLearningSetAccess {
 public:
  virtual ~TLearningSetAccess() = default;
  virtual TDataVar* ClassAttribute() const = 0;
  // References to the dataset's columns, in the order chosen.
  virtual const TObjectList& PredictiveAttributes() const = 0;
  // No class attribute, no predictive attribute (the columns stay in the
  // dataset) and the project explorer's attribute tree redrawn.
  virtual void ClearAttributeSelection() = 0;
  // Editing on (the dataset may be edited) or off (an analysis exists).
  virtual void SetEditing(bool on) = 0;
  // An analysis starts (on) or ends (off) running on the grid: while one
  // runs, the dataset, its definition and its example lists stay as they are.
  virtual void SetAnalysisRunning(bool on) {}
  // The grid as the analysis object sees it.
  virtual TAnalysisGrid& AnalysisGrid() = 0;
  // The examples learned from (the active examples).
  virtual const TListeIndividus& LearningExamples() const = 0;
  // The idle examples (the test examples).
  virtual const TListeIndividus& IdleExamples() const = 0;
  // Every example becomes a learning example, none an idle one.
  virtual void SelectAllExamples() = 0;
  // "Filter active examples": the dialog that splits the examples into
  // learning and idle ones (the idle ones are the test examples).
  virtual void SelectActiveExamples() = 0;
  // The "Attribute selection" dialog for the method's accepted kinds (1 only
  // discrete, 2 only continuous, 3 both).
  virtual void DefineAttributes(int32_t mode) {}
  // The positive class value: a 0-based position among the class attribute's
  // categories (0 until set). A learning set without a grid keeps it here.
  virtual int32_t& PositiveClass() { return PositiveClassIndex; }

 private:
  int32_t PositiveClassIndex = 0;
};

// The main window as its commands use it.
class TMainWindowHost {
 public:
  virtual ~TMainWindowHost() = default;
  // Releases, from the last to the first, every child window whose window
  // class is not one of keptClasses.
  virtual void ReleaseChildWindows(const std::vector<std::string>& keptClasses) = 0;
  // The project explorer's parameter list.
  virtual void ShowExplorerParameters(const std::vector<std::string>& lines) = 0;
  // Enables the learning-set editor's "&Data" menu again.
  virtual void EnableEditorDataMenu() = 0;
};

// A main-window command that a layer above the workbench supplies (attribute
// selection...): the program installs it at start-up, and the menu item runs
// it on the learning set instead of saying that it is not available.
using TMainCommandHandler = std::function<void(TLearningSetAccess& grid)>;
void RegisterMainCommand(TMainItem item, TMainCommandHandler handler);
// The handler installed for the item, or nullptr.
const TMainCommandHandler* FindMainCommand(TMainItem item);

// The child windows that stopping an analysis keeps.
const std::vector<std::string>& WindowsKeptOnStop();

class TMainCommands;

// A command of the hidden "&Text" menu. The text categorisation, which sits
// above the workbench, installs its commands at start-up; the main window
// adds them to the menu when it is created.
struct TTextMenuCommand {
  std::string Caption;
  std::function<void(TMainCommands&)> Run;
};
void SetTextMenuCommands(std::vector<TTextMenuCommand> commands);
const std::vector<TTextMenuCommand>& TextMenuCommands();

class TMainCommands {
 public:
  explicit TMainCommands(TMainWindowHost& host) : Host(host) {}

  // The learning-set grid (not owned); nullptr while there is none.
  void SetLearningSet(TLearningSetAccess* grid) { Grid = grid; }
  TLearningSetAccess* LearningSet() const { return Grid; }

  // The main window's creation: the column class and the resampling thread
  // count from the settings file of programDir, the start-up method in the
  // parameter store, its name in status panel 0.
  void FormCreate(const std::string& programDir);
  // The main window shown: the data management line in the report.
  void FormShow();
  // Closing the main window: the analysis is stopped (one that runs is asked
  // to stop, as by "Sto&p analysis"); closing is always allowed and nothing is
  // asked.
  bool CloseQuery();

  // A menu opens.
  void OpenInductionMenu();
  void OpenAnalysisMenu();

  // Runs the command of a menu item; false for the menus themselves and the
  // window's own items (IsWindowItem). An item whose command this version
  // does not have says "... is not available in this version". While an
  // analysis object exists, choosing a method and "&Define class
  // attribute..." are refused (the model refers to the method's settings, the
  // attributes, the priors and the costs).
  // The analysis commands (learning, testing, resampling, selection, the
  // benches...) run as an analysis (platform::ScopedAnalysisRun and the
  // grid's SetAnalysisRunning): while one runs and lets window messages run,
  // the grid refuses every change of its dataset, and every command but "Sto&p analysis", "Clos&e All" and
  // "&About..." is refused: choosing a method or an aggregation with "Stop
  // analysis before selection of new method", the class attribute, the
  // active examples, the priors, the costs and the positive class with "Stop
  // analysis before definition of new attributes", another analysis with
  // "Stop analysis before starting a new analysis".
  bool Execute(TMainItem item);

  // "&Standard algorithm...": the method catalogue opens with the name in
  // status panel 0 as its selection; on OK the selected caption is applied
  // (ApplyMethodDialog). A selection that is no registry caption (a name that
  // a dialog wrote) shows no dialog and keeps the method in force.
  void ChooseStandardAlgorithm();
  // "&About...": the about box, modally, with the version text.
  void ShowAboutBox();
  // The text of status panel 0: the chosen method's name.
  const std::string& MethodStatusText() const { return MethodStatus; }

  // The dialog of a method registry caption, then, whatever its result, the
  // chosen method in status panel 0 and the project explorer, and the check
  // of the predictive attributes' kinds against the method.
  void ApplyMethodDialog(const std::string& caption);
  // "Sto&p analysis", "Clos&e All" and closing the window: the analysis
  // object freed, the result windows released, the grid unlocked. While an
  // analysis runs, it is asked to stop (it ends at its next fold, replicate
  // or epoch, without a result) and all that is done once it has ended.
  void StopAnalysis();

  // The grid locked for the analysis and a new analysis object built in place
  // of the current one. When it cannot be built the error box has been shown,
  // no analysis object exists, the grid is unlocked again and the result is
  // false.
  bool BuildLearner(bool showResults);
  // "Set pr&iors...", "Set c&osts..." and "Set positive class value...": the
  // dialog on the class attribute's priors, costs or positive class; nothing
  // changes unless it closes with OK on valid values, and nothing is asked
  // without a class attribute.
  void SetPriors();
  void SetCosts();
  void SetPositiveClass();

  // "&Learning...": every example a learning example when none is; a new
  // analysis object learned on the learning examples, its time in status
  // panel 1. Nothing is learned when the object cannot be built; when learning
  // fails, the failure is in the report and the trace log, and the analysis
  // object is freed and the grid unlocked (no model exists to test or apply).
  void Learning();

  // The workbench's analysis object exists.
  bool HasAnalysis() const;
  bool IsBuffered() const { return Buffered; }

  TMainMenuState Menu;

 private:
  TMainWindowHost& Host;
  // Status panel 0 := text.
  void ShowMethodName(const std::string& text);

  // The command of an item, once Execute has let it run.
  bool ExecuteItem(TMainItem item);

  TLearningSetAccess* Grid = nullptr;
  bool Buffered = false;
  // "Sto&p analysis" came while an analysis ran: it completes when the run ends.
  bool StopPending = false;
  std::string MethodStatus;
};

}  // namespace varnel
