/*
 * Carries out the commands of the main window and decides which of them may run at a given moment.
 * A chosen item enters through Execute, which sorts it by its effect on a running analysis, then
 * refuses it, passes it on, or wraps it in a run that locks the grid; ExecuteItem does the work.
 * The commands share one global analysis object, the parameter store, the grid and the menu state.
 * A stop requested during a run is only noted, and the clean-up follows when the run has ended.
 * Other modules can add commands through a table of handlers.
 */
#include "core/workbench/UFrmMainCommands.h"

#include "core/workbench/ensembles/UCalcNumericalNormalization.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <stdexcept>

#include "core/data/counting/UListeIndividus.h"
#include "core/data/model/UBufferedDataVar.h"
#include "core/data/model/UListeVariable.h"
#include "core/data/report/UToolTraceLog.h"
#include "core/workbench/UAnalysisGrid.h"
#include "core/workbench/UBaseClasseApprentissage.h"
#include "core/workbench/UCalcComiteLearning.h"
#include "core/workbench/UCalcParameters.h"
#include "core/workbench/UFrmFixerClassValue.h"
#include "core/workbench/UFrmFixerCouts.h"
#include "core/workbench/UFrmFixerPriors.h"
#include "core/workbench/UMethodCatalogue.h"
#include "core/workbench/UResamplingCommands.h"
#include "core/workbench/UResamplingFolds.h"
#include "core/workbench/ensembles/UCalcNumericalNormalization.h"
#include "core/workbench/UTestCommands.h"
#include "core/workbench/evaluation/UCalcBVDecomposition.h"
#include "core/workbench/evaluation/UCalcFeatureRanking.h"
#include "core/workbench/evaluation/ULiftRocCurve.h"
#include "core/workbench/research/UFrmTestBoiterie.h"
#include "core/workbench/research/UFrmTestStratCV.h"
#include "core/workbench/research/UFrmTestTreeSize.h"
#include "core/workbench/research/UResearchTools.h"
#include "platform/AnalysisRun.h"
#include "platform/IniFile.h"
#include "platform/Random.h"
#include "platform/System.h"
#include "platform/UiPort.h"

namespace varnel {

namespace {

// With prefix "[LEARNING]" and message "no data" the trace line reads "[LEARNING] error = no
// data".
void TraceError(const char* prefix, const std::string& message) {
  Trace(std::string(prefix) + " error = " + message);
}

}  // namespace

// ------------------------------------------------------------------- start-up

void InitWorkbenchModules() {
  InitDataModule();
  TraceLog();
  InitCalcParameters(TProgramKind::Workbench);
  RegisterLearningFramework();
  // Seeds the random generator from the clock, so random draws differ from one start to the next.
  platform::RandomizeFromClock();
}

void FinalizeWorkbenchModules() {
  FreeAnalysisObject();  // it reads the store until it goes
  FinalizeCalcParameters();
}

const std::vector<std::string>& StartupFormClasses() {
  // Built on the first call and kept for the life of the program, so the returned reference stays
  // valid.
  static const std::vector<std::string> classes = {
      "TFrmMain",
      "TFrmAfficheAnalysisParameters",
      "TFrmLSEditor",
      "TFrmAboutBox",
      "TFrmChooseAlgorithm",
      "TFrmChooseTest",
      "TFrmMultipleCVPrm",
      "TFrmBootstrapParameter",
      "TFrmSelectActiveSample",
      "TFrmSelectStandardAlgorithm",
      "TFrmCVPrm",
      "TFrmDlgWrapperPrm",
      "TFrmChooseSplit",
      "TClassSelector",
      "TFrmSelectAggregation",
      "TFrmSelectFeatureConsMethod",
      "TFrmAggDlgArcing",
      "TFrmMemoryStatus",
      "TFrmAggDlgBoosting",
      "TFrmGdbConnect",
      "TFrmGdbProgress",
      "TFrmAggDlgRobust",
      "TFrmDlg1NN",
      "TFrmAggDlgConsensusFilter",
      "TFrmCVStratPrm",
      "TFrmTestStratCV",
      "TFrmAnalysisReport",
      "TFrmGrappedCVPrm",
      "TfrmDlgBVDecomposition",
      "TfrmCleanARFF",
      "TfrmCleanARB",
      "TDlgDecimalPlaces",
  };
  return classes;
}

// programDir must end with a path separator, because the file name is simply appended. An exact
// match wins over one that differs in case. When nothing matches or the directory cannot be read,
// the exact path comes back, and the readers below fall back to their defaults.
std::string SettingsFilePath(const std::string& programDir) {
  namespace fs = std::filesystem;
  const std::string exact = programDir + SettingsFileName;
  // With an error code the file system calls report failure through ec; an unreadable directory
  // then just ends the search.
  std::error_code ec;
  if (fs::exists(exact, ec)) return exact;
  // The name is matched without regard to letter case, as on the platform the
  // settings file comes from.
  for (fs::directory_iterator it(programDir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    // Returns the name as spelled on disk, which a case-sensitive file system needs to open it. A
    // directory of that name is passed over.
    if (platform::SameText(name, SettingsFileName) && it->is_regular_file(ec)) return programDir + name;
  }
  return exact;
}

// Only the value 1 switches buffering on; an unreadable file, an absent key or a value such as 2
// gives false.
bool ReadBufferedDataManagement(const std::string& path) {
  platform::TMemIniFile settings(path);
  if (!settings.LoadFromFile(path)) return false;
  return settings.ReadInteger(SettingsDataSection, SettingsBufferedKey, 0) == 1;
}

int32_t ReadResamplingThreads(const std::string& path) {
  platform::TMemIniFile settings(path);
  if (!settings.LoadFromFile(path)) return 0;
  // A negative entry is raised to 0, so -4 gives 0, the same result as an absent key or file.
  return std::max(0, settings.ReadInteger(SettingsComputationSection, SettingsThreadsKey, 0));
}

std::string DataManagementReportLine(bool buffered) {
  return buffered ? "Data Management --> Buffered, Caution : some features are not available"
                  : "Data Management --> Not buffered, All features are available";
}

// Mode 1 accepts kinds 1 and 2, mode 2 accepts only kind 0, and other modes accept everything.
// Kinds {1, 2} pass in mode 1, while {1, 0} fail at the second attribute. An empty list passes.
bool AttributeKindsAccepted(const TObjectList& predictiveAttributes, int kindMode) {
  for (int32_t i = 0; i < predictiveAttributes.Count(); ++i) {
    const uint8_t kind = predictiveAttributes.GetAs<TDataVar>(i)->Kind;
    if (kindMode == 1 && kind != 1 && kind != 2) return false;
    if (kindMode == 2 && kind != 0) return false;
  }
  return true;
}

namespace {
// A static inside the function is created on first use, so handlers can be registered even during
// static initialisation, whatever order the modules start in.
std::map<TMainItem, TMainCommandHandler>& MainCommandHandlers() {
  static std::map<TMainItem, TMainCommandHandler> handlers;
  return handlers;
}
}  // namespace

void RegisterMainCommand(TMainItem item, TMainCommandHandler handler) {
  // Registering an item again replaces its handler.
  MainCommandHandlers()[item] = std::move(handler);
}

// An empty handler counts as none. The pointer leads into the map and stays valid when other items
// are registered, since a std::map does not move its entries.
const TMainCommandHandler* FindMainCommand(TMainItem item) {
  const auto it = MainCommandHandlers().find(item);
  return it != MainCommandHandlers().end() && it->second ? &it->second : nullptr;
}

const std::vector<std::string>& WindowsKeptOnStop() {
  // StopAnalysis hands these classes to the host as the windows to leave open.
  static const std::vector<std::string> kept = {"TFrmLSEditor", "TFrmAnalysisReport",
                                                "TFrmAfficheAnalysisParameters"};
  return kept;
}

// --------------------------------------------------------------- main window

void TMainCommands::FormCreate(const std::string& programDir) {
  const std::string settings = SettingsFilePath(programDir);
  // Kept in a member because FormShow reports it later, so FormCreate has to come first.
  Buffered = ReadBufferedDataManagement(settings);
  SetResamplingThreadCount(ReadResamplingThreads(settings));
  SetColumnClass(Buffered ? BufferedDataVarClass : DataVarClass);
  // The start-up values are written before the method name is read back, so the status line shows
  // the name they leave in the store.
  AlgoParameters().WriteStartupValues();
  ShowMethodName(AlgoParameters().Store.ReadString(SectionParameters, KeyMethodName, ""));
}

void TMainCommands::ShowMethodName(const std::string& text) {
  // The copy is also what ChooseStandardAlgorithm preselects in its catalogue.
  MethodStatus = text;
  platform::Port().SetStatusText(0, text);
}

void TMainCommands::FormShow() { platform::Port().AppendReport(DataManagementReportLine(Buffered)); }

// Closing is never refused. During a run StopAnalysis only asks for the stop, and the clean-up
// comes later in Execute.
bool TMainCommands::CloseQuery() {
  // An analysis learned since "&Analysis" last opened is stopped as well.
  if (Menu.Enabled(TMainItem::StopAnalysis) || HasAnalysis() || platform::AnalysisRunning()) StopAnalysis();
  return true;
}

namespace {
std::vector<TTextMenuCommand>& TextCommands() {
  static std::vector<TTextMenuCommand> commands;
  return commands;
}
}  // namespace

// Replaces the whole list. A reference from TextMenuCommands then shows the new entries, but
// iterators into the former list are no longer valid.
void SetTextMenuCommands(std::vector<TTextMenuCommand> commands) { TextCommands() = std::move(commands); }

const std::vector<TTextMenuCommand>& TextMenuCommands() { return TextCommands(); }

bool TMainCommands::HasAnalysis() const { return AnalysisObject() != nullptr; }

void TMainCommands::OpenInductionMenu() {
  // The rules update the menu and their result tells whether the user must be informed. A running
  // analysis counts even when no analysis object exists.
  if (ApplyInductionMenuRules(Menu, HasAnalysis() || platform::AnalysisRunning()))
    platform::ShowInformation(SStopAnalysisBeforeNewMethod);
}

void TMainCommands::OpenAnalysisMenu() {
  const TAlgoParameter& store = AlgoParameters();
  TAnalysisMenuInputs in;
  // A running analysis counts as one: it may be stopped, and nothing that
  // would start another one is offered.
  in.HasAnalysis = HasAnalysis() || platform::AnalysisRunning();
  // Without a grid this is false, as it is for a grid with no class attribute.
  in.HasClassAttribute = Grid && Grid->ClassAttribute();
  in.PriorsUsable = store.PriorsUsable;
  in.CostsUsable = store.CostsUsable;
  in.PositiveValueNeeded = store.PositiveValueNeeded;
  ApplyAnalysisMenuRules(Menu, in);
}

namespace {

// What a main-window command does to a running analysis.
enum class TRunEffect {
  None,        // nothing: it may come while an analysis runs
  Method,      // it changes the settings every fold reads again
  Definition,  // it changes the class, the attributes or the examples read
  Analysis,    // it runs an analysis itself
};

// An item not listed here counts as an analysis unless it is a window item. A new command is
// therefore refused during a run and locks the grid by default; one that only changes settings or
// definitions needs its own case.
TRunEffect RunEffectOf(TMainItem item) {
  switch (item) {
    case TMainItem::None:
    case TMainItem::StopAnalysis:
    case TMainItem::WindowCloseAll:
    case TMainItem::HelpAbout:
      return TRunEffect::None;
    case TMainItem::UserDefinedAlgorithm:
    case TMainItem::StandardAlgorithm:
    case TMainItem::BoostingStrategies:
    case TMainItem::FeatureConstruction:
      return TRunEffect::Method;
    case TMainItem::DefineClassAttribute:
    case TMainItem::SelectActiveExamples:
    case TMainItem::SetPriors:
    case TMainItem::SetCosts:
    case TMainItem::SetPositiveClass:
      return TRunEffect::Definition;
    default:
      return IsWindowItem(item) ? TRunEffect::None : TRunEffect::Analysis;
  }
}

}  // namespace

// Returns true when the command was dealt with, which includes a refusal with a message, and false
// when the item only opens a menu or is not handled here.
bool TMainCommands::Execute(TMainItem item) {
  const TRunEffect effect = RunEffectOf(item);
  if (platform::AnalysisRunning()) {
    // The command came from the window messages that the analysis lets run.
    switch (effect) {
      case TRunEffect::None:
        // Among the items let through is StopAnalysis, which sees the run and only leaves a
        // request.
        return ExecuteItem(item);
      case TRunEffect::Method:
        platform::ShowInformation(SStopAnalysisBeforeNewMethod);
        return true;
      case TRunEffect::Definition:
        platform::ShowInformation(SStopAnalysisBeforeNewAttributes);
        return true;
      case TRunEffect::Analysis:
        // A menu that only opens runs nothing.
        if (!MainMenuEntry(item).Items.empty() || item == TMainItem::TextMenu) return false;
        platform::ShowInformation(SStopAnalysisBeforeNewAnalysis);
        return true;
    }
  }
  // Commands that run no analysis need neither the run marker nor the grid lock.
  if (effect != TRunEffect::Analysis) return ExecuteItem(item);
  bool handled = true;
  // Drops any earlier request, so that only a stop asked for during this run counts.
  StopPending = false;
  {
    // Marks the run for the length of this block. StopAnalysis must be called after the block
    // closes; inside it, it would find a run under way and merely repeat the request.
    const platform::ScopedAnalysisRun run;
    // The grid the analysis reads stays as it is until the run ends.
    struct TGridLock {
      TLearningSetAccess* Grid;
      explicit TGridLock(TLearningSetAccess* grid) : Grid(grid) {
        if (Grid) Grid->SetAnalysisRunning(true);
      }
      // A destructor does the unlocking, so the grid is freed on a normal end, on a stop and on
      // any other exception. The lock is declared after the run marker and so is released before
      // the run ends.
      ~TGridLock() {
        if (Grid) Grid->SetAnalysisRunning(false);
      }
    } lock(Grid);
    try {
      handled = ExecuteItem(item);
    } catch (const EAnalysisStopped&) {
      // Stopped by the user: no result, nothing to say.
    }
  }
  // Example: the user stops a cross-validation. StopAnalysis sets StopPending, EAnalysisStopped
  // unwinds the command, the block ends, and this second call finds no run and does the real
  // clean-up.
  if (StopPending) {
    StopPending = false;
    StopAnalysis();
  }
  return handled;
}

bool TMainCommands::ExecuteItem(TMainItem item) {
  // The model refers to the method's settings and to the attributes that a
  // method's kinds may clear: a method is chosen only without a model.
  if ((item == TMainItem::UserDefinedAlgorithm || item == TMainItem::StandardAlgorithm) && HasAnalysis()) {
    platform::ShowInformation(SStopAnalysisBeforeNewMethod);
    return true;
  }
  // The checks on a running analysis belong to Execute, so this is to be reached through it. Many
  // cases do nothing without a grid yet still return true, because the command was recognised.
  switch (item) {
    case TMainItem::UserDefinedAlgorithm: {
      std::string name;
      // A cancelled dialog leaves the current method name as it is.
      if (ChooseUserDefinedAlgorithm(&name)) MethodStatus = name;
      return true;
    }
    case TMainItem::StandardAlgorithm:
      ChooseStandardAlgorithm();
      return true;
    case TMainItem::HelpAbout:
      ShowAboutBox();
      return true;
    case TMainItem::BoostingStrategies:
      Host.ShowExplorerParameters(ChooseAggregationStrategy());
      return true;
    case TMainItem::FeatureConstruction:
      Host.ShowExplorerParameters(ChooseFeatureConstruction());
      return true;
    case TMainItem::DefineClassAttribute:
      if (HasAnalysis()) platform::ShowInformation(SStopAnalysisBeforeNewAttributes);
      else if (Grid) Grid->DefineAttributes(AlgoParameters().KindMode);
      return true;
    case TMainItem::SelectActiveExamples:
      if (Grid) Grid->SelectActiveExamples();
      return true;
    case TMainItem::SetPriors:
      SetPriors();
      return true;
    case TMainItem::SetCosts:
      SetCosts();
      return true;
    case TMainItem::SetPositiveClass:
      SetPositiveClass();
      return true;
    case TMainItem::Learning:
      Learning();
      return true;
    case TMainItem::StopAnalysis:
    case TMainItem::WindowCloseAll:
      // Closing all windows takes the same path as stopping: the analysis goes too, and the
      // windows of WindowsKeptOnStop stay.
      StopAnalysis();
      return true;
    case TMainItem::Test:
      if (Grid) TestCommand(*Grid);
      return true;
    case TMainItem::ClassifySameDataset:
      if (Grid) ClassifySameDataset(*Grid);
      return true;
    case TMainItem::ClassifyOtherDataset:
      if (Grid) ClassifyOtherDataset(*Grid);
      return true;
    case TMainItem::ScoresSameDataset:
      if (Grid) ScoresSameDataset(*Grid);
      return true;
    case TMainItem::ScoresOtherDataset:
      if (Grid) ScoresOtherDataset(*Grid);
      return true;
    case TMainItem::CrossValidation:
    case TMainItem::Bootstrap632:
    case TMainItem::MultipleCrossValidation:
    case TMainItem::Bootstrap632Plus:
    case TMainItem::StratifiedCrossValidation:
    case TMainItem::ClusteredCrossValidation:
      if (Grid) RunResamplingCommand(item, *Grid);
      // Set again after the command because resampling may have changed whether an analysis object
      // exists; "Stop analysis" must be offered only when there is one.
      Menu.SetEnabled(TMainItem::StopAnalysis, HasAnalysis());
      return true;
    case TMainItem::LiftRocCurve:
      if (Grid) LiftRocCommand(*Grid);
      return true;
    case TMainItem::BiasVarianceDecomposition:
      if (Grid) BiasVarianceCommand(*Grid);
      return true;
    case TMainItem::TreeSizeC45:
      // Takes no grid and so runs whether or not one is attached.
      TreeSizeBenchCommand();
      return true;
    case TMainItem::StratifiedCrossValidationBench:
      StratifiedCVBenchCommand(Grid);
      return true;
    case TMainItem::KMeansFilteringExamples:
      if (Grid) KMeansFilteringBench(*Grid);
      return true;
    case TMainItem::ClusterTestRealFiles:
      ClusterBenchCommand(Grid);
      return true;
    case TMainItem::FeatureRanking:
      if (Grid) FeatureRankingCommand(*Grid);
      return true;
    default: {
      // Filtered out before MainMenuEntry is asked about the item.
      if (item == TMainItem::None || IsWindowItem(item)) return false;
      const TMenuEntry& entry = MainMenuEntry(item);
      if (!entry.Items.empty() || item == TMainItem::TextMenu) return false;  // a menu opens
      // Commands registered by other modules are found here, after the built-in cases, so a
      // handler for an item with its own case above is not called.
      if (const TMainCommandHandler* handler = FindMainCommand(item)) {
        if (Grid) (*handler)(*Grid);
        return true;
      }
      // A command whose part of the program is still to come.
      ShowNotAvailable(entry.Caption);
      return true;
    }
  }
}

// Opens the settings dialog of the named method, then brings the display and the attribute
// selection into line with the store. The second half runs whether or not a dialog was found.
void TMainCommands::ApplyMethodDialog(const std::string& caption) {
  TAlgoParameter& store = AlgoParameters();
  if (auto dialog = CreateParameterDialog(MethodRegistry(), caption, SectionParameters)) {
    // Cleared before the dialog runs, so the requirement of the method used before does not carry
    // over.
    store.PositiveValueNeeded = 0;
    if (Grid) dialog->PositiveClass = Grid->PositiveClass();
    dialog->Execute();
  } else if (!MethodRegistry().DialogClassOf(caption).empty()) {
    // A method of the catalogue whose learner this version does not have: the
    // current method stays, and the user is told so.
    ShowNotAvailable(caption);
  }

  // The name is read from the store and not taken from caption, so the status line shows the
  // method recorded there even when the requested one could not be opened.
  ShowMethodName(store.Store.ReadString(SectionParameters, KeyMethodName, ""));
  Host.ShowExplorerParameters(store.Store.ReadSectionValues(SectionParameters));

  // Checked last, because KindMode may have changed with the method. In mode 2, for example, one
  // active attribute of kind 1 is enough to clear the whole selection.
  if (Grid && !AttributeKindsAccepted(Grid->PredictiveAttributes(), store.KindMode)) {
    platform::ShowInformation("Active attribute selection is not compatible with this algorithm");
    Grid->ClearAttributeSelection();
  }
}

void TMainCommands::ChooseStandardAlgorithm() {
  TFrmSelectStandardAlgorithm catalogue;
  catalogue.Selected = MethodStatus;
  // Cancelling leaves the method, the status line and the attribute selection untouched.
  if (!platform::Port().RunDialog(catalogue)) return;
  ApplyMethodDialog(catalogue.Selected);
}

void TMainCommands::ShowAboutBox() {
  TFrmAboutBox about;
  about.Product = VersionText;
  platform::Port().RunDialog(about);
}

void TMainCommands::SetPriors() {
  if (!Grid || !Grid->ClassAttribute()) return;
  // The qualifier reaches the free function; a plain SetPriors would find this member. The vector
  // belongs to the analysis grid and is edited in place, and a null one means there is nothing to
  // edit.
  if (TVecteur* priors = Grid->AnalysisGrid().GetPriors()) varnel::SetPriors(*Grid->ClassAttribute(), *priors);
}

void TMainCommands::SetCosts() {
  if (!Grid || !Grid->ClassAttribute()) return;
  // Works as in SetPriors, on the cost table of the analysis grid.
  if (TTableauCroise* costs = Grid->AnalysisGrid().GetCosts()) varnel::SetCosts(*Grid->ClassAttribute(), *costs);
}

void TMainCommands::SetPositiveClass() {
  if (!Grid || !Grid->ClassAttribute()) return;
  varnel::SetPositiveClass(*Grid->ClassAttribute(), Grid->PositiveClass());
}

// Prepares an analysis object but does not train it; Learning does that next. On success the grid
// stays locked for editing until StopAnalysis or a failed learning unlocks it.
bool TMainCommands::BuildLearner(bool showResults) {
  if (!Grid) return false;
  Grid->SetEditing(false);
  // The former analysis goes before the new one is built, so a failed build leaves no analysis at
  // all.
  FreeAnalysisObject();
  auto analysis = BuildAnalysisObject(Grid->AnalysisGrid(), showResults);  // the error box when it fails
  if (!analysis) {
    // No analysis to stop: the grid must not stay locked.
    Grid->SetEditing(true);
    Host.EnableEditorDataMenu();
    return false;
  }
  // Ownership moves to the global holder, from which AnalysisObject() gives it to the other
  // commands.
  SetAnalysisObject(std::move(analysis));
  return true;
}

void TMainCommands::Learning() {
  if (!Grid) return;
  // With no learning examples chosen, all examples are used.
  if (Grid->LearningExamples().Size() == 0) Grid->SelectAllExamples();
  if (!BuildLearner(true)) return;
  try {
    // Only the learning is timed; building the analysis object is already done.
    const uint32_t start = platform::TickCount();
    AnalysisObject()->Learn(Grid->LearningExamples(), &Grid->AnalysisGrid());
    platform::Port().SetStatusText(1, "Exec.Time : " + std::to_string(platform::TickCount() - start) + " ms");
  } catch (...) {
    // Read inside the handler, while the exception is still current, and before any clean-up can
    // disturb it.
    const std::string what = CurrentExceptionText();
    TraceError("[LEARNING]", what);
    // The analysis object reports what failed in its learners; a failure
    // before them (a learner that cannot be made) is reported here.
    if (what != SLearningProcessError) platform::Port().AppendReport(std::string(SLearningErrorLine) + what);
    // Without a model there is nothing to classify or test.
    FreeAnalysisObject();
    Grid->SetEditing(true);
    Host.EnableEditorDataMenu();
  }
  // Reached after success and after failure: the item is enabled when a model exists and disabled
  // when the handler has freed it.
  Menu.SetEnabled(TMainItem::StopAnalysis, HasAnalysis());
}

// Works in two stages. During a run it leaves a request and returns; otherwise it frees the
// analysis, closes its windows and makes the grid editable again. With no analysis present it
// still closes windows, which "Close all" relies on.
void TMainCommands::StopAnalysis() {
  if (platform::AnalysisRunning()) {
    // The analysis under way still uses the analysis object, its windows and
    // the grid: it is asked to stop, and Execute stops the analysis once the
    // run has ended.
    platform::RequestAnalysisStop();
    StopPending = true;
    return;
  }
  // Whatever fails, the windows go, the grid is unlocked and the failure
  // reaches the trace log.
  try {
    FreeAnalysisObject();
  } catch (const std::exception& e) {
    TraceError("[STOP ANALYSIS]", e.what());
  }
  // A separate try block, so that a failure while freeing the analysis does not keep the windows
  // open.
  try {
    Host.ReleaseChildWindows(WindowsKeptOnStop());
  } catch (const std::exception& e) {
    TraceError("[STOP ANALYSIS]", e.what());
  }
  Menu.SetEnabled(TMainItem::StopAnalysis, false);
  // Undoes the lock that BuildLearner set.
  if (Grid) Grid->SetEditing(true);
  Host.EnableEditorDataMenu();
}

}  // namespace varnel
