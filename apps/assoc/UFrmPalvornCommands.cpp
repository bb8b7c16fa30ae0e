/*
 * Carries out the main window's commands on the editor's grid, the dialogs and the host window,
 * and holds the menu as a static table. Execute sends an item to its method. A mining command
 * first checks that a grid is set, that nothing is running and that the selection fits the
 * dataset; it then locks the grid, mines, and ends in RunEnded, which unlocks it. The ZS run goes
 * on in a worker thread after its command has returned and ends through the watch's notice, while
 * the other miners run inside their command.
 */
#include "apps/assoc/UFrmPalvornCommands.h"

#include <map>
#include <stdexcept>

#include "apps/assoc/files/UAssocExports.h"
#include "apps/assoc/files/UMSRuleFile.h"
#include "apps/assoc/miners/UMSCalcAssocObject.h"
#include "apps/assoc/miners/UWSCalcAssocRule.h"
#include "apps/assoc/UDlgSelectAttributes.h"
#include "apps/assoc/UPalvornGrid.h"
#include "core/data/counting/UListeIndividus.h"
#include "core/data/model/UListeVariable.h"
#include "platform/System.h"

namespace varnel {

namespace {

using I = TPalvornItem;

TPalvornMenuEntry Item(I item, std::string caption, std::vector<TPalvornMenuEntry> items = {}) {
  return TPalvornMenuEntry{item, std::move(caption), true, std::move(items)};
}
// Marks only the entry itself: the children of "Advanced options" keep Visible true although their
// parent is hidden.
TPalvornMenuEntry Hidden(TPalvornMenuEntry e) {
  e.Visible = false;
  return e;
}
TPalvornMenuEntry Separator() { return Item(I::None, "-"); }

// Hidden entries are still full entries: they have a state in TPalvornMenuState, and Execute runs
// their commands without looking at visibility.
std::vector<TPalvornMenuEntry> BuildMenu() {
  return {
      Item(I::AnalysisMenu, "Analysis",
           {
               Item(I::SelectAttributes, "Select attributes"),
               Item(I::SelectExamples, "Select examples"),
               Separator(),
               Item(I::StartAnalysis, "Start analysis..."),
               Hidden(Separator()),
               Hidden(Item(I::APrioriParameters, "A Priori Parameters...")),
               Hidden(Item(I::StartAPriori, "Start analysis")),
               Hidden(Item(I::StopAPriori, "Stop analysis")),
               Hidden(Separator()),
               Hidden(Item(I::AdvancedOptions, "Advanced options",
                           {
                               Item(I::SASFormat, "SAS Association Data Format"),
                               Item(I::SPADFormat, "SPAD Association File Format"),
                           })),
               Hidden(Separator()),
               Hidden(Item(I::MS1Extractor, "MS.1 Association Rule Extractor")),
               Hidden(Item(I::MS2Extractor, "MS.2 Association Rule Extractor")),
               Hidden(Separator()),
               Hidden(Item(I::ItemTransactionFile, "Tobrin Haskerin's A PRIORI")),
               Hidden(Item(I::ARGenerationDLL, "AR Generation (DLL)")),
           }),
      Item(I::WindowMenu, "Window",
           {
               Item(I::WindowCascade, "Cascade"),
               Item(I::WindowTile, "Tile"),
           }),
      Item(I::HelpMenu, "Help", {Item(I::HelpAbout, "About")}),
  };
}

// Searches depth first, an entry before its sub-menu. The pointer returned leads into the vector
// passed in, so it lasts only as long as that vector; PalvornMenuEntry may hand it on because its
// table is static.
const TPalvornMenuEntry* Find(const std::vector<TPalvornMenuEntry>& entries, I item) {
  for (const auto& e : entries) {
    if (e.Item == item) return &e;
    if (const TPalvornMenuEntry* sub = Find(e.Items, item)) return sub;
  }
  return nullptr;
}

}  // namespace

const std::vector<std::string>& PalvornStartupFormClasses() {
  static const std::vector<std::string> classes = {
      "TFrmMainForm",         "TFrmAfficheAnalysisParameters", "TFrmAnalysisReport",
      "TFrmLSEditor",         "TFrmPreviewReport",             "TDlgSelectAttributes",
      "TdlgPrmAPriori",       "TAboutBox",                     "TfrmMSAssocRuleParameter",
      "TdlgControlExecution", "TdlgZSAssoc",                   "TdlgPrmZSAssoc",
  };
  return classes;
}

const std::string& PalvornFormCaption(const std::string& className) {
  static const std::map<std::string, std::string> captions = {
      {"TFrmMainForm", SPalvornCaption},
      {"TFrmAfficheAnalysisParameters", "Project explorer"},
      {"TFrmAnalysisReport", "Analysis Report"},
      {"TFrmLSEditor", "Learning set editor"},
      {"TFrmPreviewReport", "Preview report"},
      {"TDlgSelectAttributes", SSelectAttributesCaption},
      {"TdlgPrmAPriori", "A Priori Parameters"},
      {"TAboutBox", SAboutBoxCaption},
      {"TfrmMSAssocRuleParameter", "Paramétrage assoc. memory safe"},
      {"TdlgControlExecution", "Contrôle exécution"},
      {"TdlgZSAssoc", SZSAssocProgressCaption},
      {"TdlgPrmZSAssoc", SPrmZSAssocCaption},
  };
  // Returned for a class name not in the map; it is static so that the reference outlives the
  // call.
  static const std::string none;
  const auto it = captions.find(className);
  return it == captions.end() ? none : it->second;
}

const std::vector<TPalvornMenuEntry>& PalvornMenuTable() {
  static const std::vector<TPalvornMenuEntry> table = BuildMenu();
  return table;
}

const TPalvornMenuEntry& PalvornMenuEntry(TPalvornItem item) {
  // Separators all carry None, so a search for it would return the first separator instead of
  // failing. It is turned away before the search.
  const TPalvornMenuEntry* e = item == I::None ? nullptr : Find(PalvornMenuTable(), item);
  if (!e) throw std::logic_error("No such menu item");
  return *e;
}

// Flattens the nested table into one state per item, indexed by the item's value. Separators are
// skipped because they share the single value None and have no state of their own.
TPalvornMenuState::TPalvornMenuState() {
  // A named std::function captured by reference lets the lambda call itself for each sub-menu.
  std::function<void(const std::vector<TPalvornMenuEntry>&)> copy = [&](const auto& entries) {
    for (const auto& e : entries) {
      if (e.Item != I::None) States[static_cast<std::size_t>(e.Item)] = {e.Visible, true, false};
      copy(e.Items);
    }
  };
  copy(PalvornMenuTable());
}

// ------------------------------------------------------------------- commands

TPalvornCommands::~TPalvornCommands() = default;

bool TPalvornCommands::RefusedWhileRunning() {
  if (!Running()) return false;
  platform::ShowError(SMiningInProgress);
  return true;
}

void TPalvornCommands::OpenAnalysisMenu() {
  Menu.SetEnabled(I::StartAnalysis, Grid && Grid->PredictiveAttributes.Count() > 0 && !Running());
}

// The result tells whether the item has a command here, not how it went: a refused command or a
// cancelled dialog also gives true. The menu headings, "Advanced options" and None give false.
bool TPalvornCommands::Execute(TPalvornItem item) {
  switch (item) {
    case I::SelectAttributes: SelectAttributes(); return true;
    case I::SelectExamples: SelectExamples(); return true;
    case I::StartAnalysis: StartAnalysis(); return true;
    case I::HelpAbout: ShowAboutBox(); return true;
    case I::WindowCascade: Host.ArrangeChildWindows(false); return true;
    case I::WindowTile: Host.ArrangeChildWindows(true); return true;
    case I::APrioriParameters: APrioriParameters(); return true;
    case I::StartAPriori: StartAPriori(); return true;
    case I::StopAPriori: StopAPriori(); return true;
    case I::SASFormat: ExportSASFormat(); return true;
    case I::SPADFormat: ExportSPADFormat(); return true;
    case I::MS1Extractor: RunMemorySafe(false); return true;
    case I::MS2Extractor: RunMemorySafe(true); return true;
    case I::ItemTransactionFile: WriteItemTransactions(); return true;
    case I::ARGenerationDLL: return true;  // does nothing
    default: return false;
  }
}

void TPalvornCommands::SetGrid(TPalvornGrid* grid) {
  // The old grid's notices are cleared before the new grid is taken, so that a grid no longer in
  // use cannot refresh the panel or free the engine. Passing null therefore only detaches.
  if (Grid) {
    Grid->OnSelectionChanged = nullptr;
    Grid->OnDatasetReplaced = nullptr;
    Grid->OnExamplesChanged = nullptr;
  }
  Grid = grid;
  if (!Grid) return;
  Grid->OnSelectionChanged = [this] { SelectionChanged(); };
  // The parameters shown were the previous dataset's runs'.
  Grid->OnDatasetReplaced = [this] { Host.ShowParameters({}); };
  Grid->OnExamplesChanged = [this] { RefreshExamples(); };
}

void TPalvornCommands::SelectionChanged() {
  // The engine's items and rules name the columns that go.
  APrioriEngine.reset();
  // The next rule file is named after the dataset now in the grid.
  MSParameterDialog.FileName.clear();
  RefreshAttributes();
  RefreshExamples();
}

// Uses Grid unchecked, so callers test it earlier in the same condition. The fit comes before the
// count because it can leave the selection without attributes.
bool TPalvornCommands::SelectionReady() {
  Grid->FitSelectionToDataset();
  if (Grid->PredictiveAttributes.Count() > 0) return true;
  platform::ShowError(SSelectAttributesFirst);
  return false;
}

void TPalvornCommands::RefreshAttributes() {
  if (!Grid) return;
  std::vector<std::string> names;
  for (int32_t i = 0; i < Grid->PredictiveAttributes.Count(); ++i)
    names.push_back(Grid->PredictiveAttributes.GetAs<TDataVar>(i)->Name);
  Host.ShowSelectedAttributes(names);
}

void TPalvornCommands::SelectAttributes() {
  if (!Grid || RefusedWhileRunning()) return;
  // The qualifier is needed: inside the class the plain name finds this member, which takes no
  // argument, and hides the picker function.
  if (!varnel::SelectAttributes(*Grid)) return;
  RefreshAttributes();
}

void TPalvornCommands::SelectExamples() {
  if (!Grid || RefusedWhileRunning()) return;
  Grid->SelectActiveExamples();
  RefreshExamples();
}

void TPalvornCommands::RefreshExamples() {
  if (!Grid) return;
  // With 100 learning and 50 idle examples the lines read "100 examples - learning set" and "50
  // examples - idle".
  Host.ShowSelectedExamples({std::to_string(Grid->GetLearningExamples().Size()) + SLearningSetSuffix,
                             std::to_string(Grid->GetIdleExamples().Size()) + SIdleSuffix});
}

// Whatever can refuse, be cancelled or throw on bad parameters comes before the grid is locked, so
// those exits have nothing to unlock. When there is no learning example, all are taken before the
// dialog opens, and they stay selected if it is cancelled.
void TPalvornCommands::StartAnalysis() {
  if (!Grid || RefusedWhileRunning() || !SelectionReady()) return;
  if (!Watch) throw std::logic_error("The progress dialog does not exist");
  if (Grid->GetLearningExamples().Size() == 0) {
    Grid->SelectAll();
    RefreshExamples();
  }
  if (!platform::Port().RunDialog(ParameterDialog)) return;
  std::unique_ptr<TZSAssocParameters> parameters = ParameterDialog.BuildParameters();
  Host.ShowParameters(ListParameters(*parameters));

  std::vector<const TDataVar*> attributes;
  for (int32_t i = 0; i < Grid->PredictiveAttributes.Count(); ++i)
    attributes.push_back(Grid->PredictiveAttributes.GetAs<TDataVar>(i));
  const TListeIndividus& examples = Grid->GetLearningExamples();
  auto thread = std::make_shared<TZSThreadAssoc>();
  thread->FreeOnTerminate = true;
  thread->SetupLearner(std::move(attributes), std::move(parameters), examples.Size());
  // A budget of 0 is not passed on, so the learner keeps its own default.
  if (MemoryBudget != 0) thread->Learner().MemoryBudget = MemoryBudget;
  Watch->MemoryBudget = MemoryBudget;  // the viewer's copies hold to it too
  thread->SetExamples(examples);

  // The worker reads the dataset, the attributes and the examples until its
  // notice has run.
  Grid->SetEditing(false);
  // Set directly, because Running() does not yet count this run and OpenAnalysisMenu would still
  // offer the item.
  Menu.SetEnabled(I::StartAnalysis, false);
  try {
    Watch->StartWatching(std::move(thread), [this] { RunEnded(); });
  } catch (...) {
    // A failed start cannot be left to the termination notice to clean up, so the grid is unlocked
    // here before the exception goes on.
    RunEnded();
    throw;
  }
  Host.RunStateChanged();
}

// The common end of a run, reached from the watch's notice, a failed start, the miners that run
// inside their command, and CloseQuery. Those miners end their own running state first, since
// OpenAnalysisMenu reads Running() and would otherwise leave "Start analysis..." disabled.
void TPalvornCommands::RunEnded() {
  if (Grid) Grid->SetEditing(true);
  OpenAnalysisMenu();
  Host.RunStateChanged();
}

void TPalvornCommands::ShowAboutBox() {
  TAboutBox about;
  platform::Port().RunDialog(about);
}

std::vector<std::string> TPalvornCommands::ListAPrioriParameters() const {
  return {"Min. Support = " + std::to_string(APrioriSupport) + " %",
          "Min. confidence = " + std::to_string(APrioriConfidence) + " %"};
}

std::string MemorySafeReportLine(bool ms2, int32_t itemsets, int32_t rules, int64_t milliseconds) {
  // The std::string around the choice is needed, as two C strings cannot be added. For MS.2 with
  // 12 itemsets, 5 rules and 340 ms the line is "<<MS.2>> [12] itemsets, [5] rules in [340] ms."
  return std::string(ms2 ? "<<MS.2>>" : "<<MS.1>>") + " [" + std::to_string(itemsets) + "] itemsets, [" +
         std::to_string(rules) + "] rules in [" + std::to_string(milliseconds) + "] ms.";
}

std::string TransactionReportLine(const std::string& path, int64_t milliseconds) {
  return "Generate dataset [" + path + "] in [" + std::to_string(milliseconds) + "] ms.";
}

std::string ComputationTimeText(int64_t milliseconds) {
  return "Computation time = " + std::to_string(milliseconds) + " ms.";
}

void TPalvornCommands::LearnOnAllWhenNone() {
  if (Grid->GetLearningExamples().Size() > 0) return;
  Grid->SelectAll();
  RefreshExamples();
}

// Copies the list but not the variables: the pointers are those the grid holds, in the order
// chosen.
std::vector<TDataVar*> TPalvornCommands::ChosenAttributes() const {
  std::vector<TDataVar*> attributes;
  for (int32_t i = 0; i < Grid->PredictiveAttributes.Count(); ++i)
    attributes.push_back(Grid->PredictiveAttributes.GetAs<TDataVar>(i));
  return attributes;
}

void TPalvornCommands::APrioriParameters() {
  // Made anew for each call and filled from the members, unlike the dialogs kept as members, so
  // values typed before Cancel are lost.
  TdlgPrmAPriori dialog;
  dialog.Support = APrioriSupport;
  dialog.Confidence = APrioriConfidence;
  if (platform::Port().RunDialog(dialog)) {
    APrioriSupport = dialog.Support;
    APrioriConfidence = dialog.Confidence;
  }
  Host.ShowParameters(ListAPrioriParameters());
}

void TPalvornCommands::StartAPriori() {
  if (!Grid || RefusedWhileRunning() || !SelectionReady()) return;
  // Checked before the old engine is reset, so a refused start leaves the previous rules in place.
  if (APrioriSupport <= 0) {
    platform::ShowError(SAPrioriSupportZero);
    return;
  }
  LearnOnAllWhenNone();
  Host.ShowParameters(ListAPrioriParameters());
  Host.ShowAnalysisReport();
  // The previous engine (and its rule list) goes before the new one is made.
  APrioriEngine.reset();
  // The report's lines let window messages run: the engine is the program's
  // only once it has run, and the dataset stays locked meanwhile.
  auto engine = std::make_unique<TAssocAPriori>(ChosenAttributes(), APrioriSupport, APrioriConfidence);
  // Set before the host is told, so that Running() is already true when it asks. Commands that
  // arrive through window messages during the run are refused by the same flag.
  APrioriRunning = true;
  Grid->SetEditing(false);
  Host.RunStateChanged();
  try {
    engine->Run(Grid->GetLearningExamples());
  } catch (...) {
    // Cleared before RunEnded, which reads Running() through OpenAnalysisMenu. The engine that
    // failed is a local and goes with the exception, so APrioriEngine stays empty.
    APrioriRunning = false;
    RunEnded();
    throw;
  }
  APrioriRunning = false;
  RunEnded();
  APrioriEngine = std::move(engine);
  APrioriEngine->ShowRules();
}

// Frees a finished engine. While one is running it is still StartAPriori's local and APrioriEngine
// is already empty, so this has no effect on it.
void TPalvornCommands::StopAPriori() { APrioriEngine.reset(); }

// The miner runs inside this command, and the flag written separates the two endings. After a
// success the execution control is finished and the grid unlocked below the try block; after an
// exception the handler does both before it shows the error, and the code below skips them.
void TPalvornCommands::RunMemorySafe(bool ms2) {
  if (!Grid || RefusedWhileRunning() || !SelectionReady()) return;
  MSParameterDialog.FileName = DefaultRuleFileName(MSParameterDialog.FileName, Grid->GetFileName());
  // Both flags are set on each run because the dialog is reused: WriteItemTransactions turns the
  // question off, and a confirmation given for an earlier run must not count for this one.
  MSParameterDialog.AskBeforeReplacing = true;
  MSParameterDialog.ReplaceConfirmed = false;
  if (!platform::Port().RunDialog(MSParameterDialog)) return;
  if (const std::string refusal = MSParameterDialog.Refusal(); !refusal.empty()) {
    platform::ShowError(refusal);
    return;
  }
  // A dialog that did not ask is held to the same rule.
  if (!MSParameterDialog.ReplaceConfirmed && !MSParameterDialog.ConfirmReplacing()) return;
  const TfrmMSAssocRuleParameter& prm = MSParameterDialog;
  Host.ShowAnalysisReport();
  platform::Port().AppendReport(SReportStart);
  platform::Port().ProcessMessages();
  LearnOnAllWhenNone();

  const TListeIndividus& examples = Grid->GetLearningExamples();
  std::vector<const TDataVar*> attributes = PredictiveAttributesOf(*Grid);
  const uint32_t start = platform::TickCount();
  int32_t itemsets = 0, rules = 0;
  bool written = false, memoryExhausted = false;
  // The extractor lets window messages run: the dataset stays locked meanwhile.
  Grid->SetEditing(false);
  try {
    if (ms2) {
      // The dialog holds percentages and the miner gets fractions: a confidence of 75 becomes
      // 0.75. Dividing by 100.0 keeps the division in floating point even for an integer field.
      TWSAssocLearning miner(std::move(attributes), prm.FileName, examples.Size(), prm.Depth,
                             prm.Confidence / 100.0, prm.Support / 100.0);
      if (MemoryBudget != 0) miner.MemoryBudget = MemoryBudget;
      miner.Progress = [this] { Execution.Tick(); };
      Execution.Start([&miner] { miner.RequestStop(); }, [&miner] { return miner.RulesSoFar(); });
      Host.RunStateChanged();
      miner.Run(examples);
      // The figures are copied out here because the miner ends with this block, while the report
      // is written after it.
      itemsets = miner.FrequentItemsetCount;
      rules = miner.RulesSoFar();
      memoryExhausted = miner.MemoryExhausted();
    } else {
      // This extractor is given neither the example count nor the memory budget, and
      // memoryExhausted stays false on this branch, so the closing memory warning can only follow
      // an MS.2 run.
      TMSAssocLearning miner(std::move(attributes), prm.FileName, prm.Depth, prm.Confidence / 100.0,
                             prm.Support / 100.0);
      miner.Progress = [this] { Execution.Tick(); };
      Execution.Start([&miner] { miner.RequestStop(); }, [&miner] { return miner.RulesSoFar(); });
      Host.RunStateChanged();
      miner.Run(examples);
      itemsets = miner.FrequentItemsetCount();
      rules = miner.RulesSoFar();
    }
    written = true;
  } catch (const std::exception& e) {
    Execution.Finish();
    RunEnded();
    platform::ShowError(e.what());
  }
  // Unsigned 32-bit subtraction stays right across one wrap of the tick counter: a start of
  // 4294967290 and an end of 10 give 16 ms. The difference is cut to 32 bits before it is widened.
  const int64_t elapsed = static_cast<uint32_t>(platform::TickCount() - start);
  if (written) {
    Execution.Finish();
    RunEnded();
    platform::Port().AppendReport(MemorySafeReportLine(ms2, itemsets, rules, elapsed));
  }
  // The end mark and the computation time are written after a failure too, so a report that was
  // started is closed; only the result line and the rule file's display depend on written.
  platform::Port().AppendReport(SReportEnd);
  Host.SetReportStatus(2, ComputationTimeText(elapsed));
  if (written && prm.LoadRules) Host.ShowRuleFile(prm.FileName);
  // The file holds what was found; the box says why there is no more.
  if (memoryExhausted) platform::ShowWarning(NotEnoughMemoryText(rules));
}

void TPalvornCommands::WriteItemTransactions() {
  if (!Grid || RefusedWhileRunning()) return;
  Grid->FitSelectionToDataset();
  // The dialog names a rule file, but what is written below is that name with
  // STransactionExtension, so the question about replacing the rule file is not asked.
  MSParameterDialog.AskBeforeReplacing = false;
  if (!platform::Port().RunDialog(MSParameterDialog)) return;
  if (const std::string refusal = MSParameterDialog.Refusal(); !refusal.empty()) {
    platform::ShowError(refusal);
    return;
  }
  Host.ShowAnalysisReport();
  platform::Port().AppendReport(STransactionsStart);
  platform::Port().ProcessMessages();
  const uint32_t start = platform::TickCount();
  const std::string path = WriteTransactions(WithExtension(MSParameterDialog.FileName, STransactionExtension),
                                             PredictiveAttributesOf(*Grid), Grid->GetLearningExamples());
  platform::Port().AppendReport(TransactionReportLine(path, static_cast<uint32_t>(platform::TickCount() - start)));
}

void TPalvornCommands::ExportSASFormat() {
  if (!Grid) return;
  Grid->FitSelectionToDataset();
  // A false result is shown as a hint about attributes and examples, not as an error.
  if (!ExportSAS(*Grid)) platform::ShowInformation(SSetAttributesAndExamples);
}

void TPalvornCommands::ExportSPADFormat() {
  if (Grid) ExportSPAD(*Grid);
}

bool TPalvornCommands::CloseQuery() {
  // An extractor is running further down this same call stack, so it can only be told to abort
  // here; it unwinds later in RunMemorySafe, which does its own RunEnded.
  if (Execution.Running()) Execution.Abort();
  if (Running() && Watch && Watch->Watching()) {
    // The ZS worker has its own thread and can be joined. RunEnded is then called directly,
    // because the forgotten run is not left to unlock the grid through its notice.
    Watch->StopAndWait();
    RunEnded();
  }
  return true;
}

}  // namespace varnel
