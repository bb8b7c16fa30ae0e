#include "apps/assoc/UFrmPalvornCommands.h"

#include <map>
#include <stdexcept>

#include "apps/assoc/UDlgSelectAttributes.h"
#include "apps/assoc/UPalvornGrid.h"
#include "core/data/counting/UListeIndividus.h"
#include "core/data/model/UListeVariable.h"
#include "core/workbench/UMethodCatalogue.h"

namespace varnel {

namespace {

using I = TPalvornItem;

TPalvornMenuEntry Item(I item, std::string caption, std::vector<TPalvornMenuEntry> items = {}) {
  return TPalvornMenuEntry{item, std::move(caption), true, std::move(items)};
}
TPalvornMenuEntry Hidden(TPalvornMenuEntry e) {
  e.Visible = false;
  return e;
}
TPalvornMenuEntry Separator() { return Item(I::None, "-"); }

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
  static const std::string none;
  const auto it = captions.find(className);
  return it == captions.end() ? none : it->second;
}

const std::vector<TPalvornMenuEntry>& PalvornMenuTable() {
  static const std::vector<TPalvornMenuEntry> table = BuildMenu();
  return table;
}

const TPalvornMenuEntry& PalvornMenuEntry(TPalvornItem item) {
  const TPalvornMenuEntry* e = item == I::None ? nullptr : Find(PalvornMenuTable(), item);
  if (!e) throw std::logic_error("No such menu item");
  return *e;
}

TPalvornMenuState::TPalvornMenuState() {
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

bool TPalvornCommands::Execute(TPalvornItem item) {
  switch (item) {
    case I::SelectAttributes: SelectAttributes(); return true;
    case I::SelectExamples: SelectExamples(); return true;
    case I::StartAnalysis: StartAnalysis(); return true;
    case I::HelpAbout: ShowAboutBox(); return true;
    case I::WindowCascade: Host.ArrangeChildWindows(false); return true;
    case I::WindowTile: Host.ArrangeChildWindows(true); return true;
    // The other miners and the exports are not in this version.
    case I::APrioriParameters:
    case I::StartAPriori:
    case I::StopAPriori:
    case I::SASFormat:
    case I::SPADFormat:
    case I::MS1Extractor:
    case I::MS2Extractor:
    case I::ItemTransactionFile: ShowNotAvailable(PalvornMenuEntry(item).Caption); return true;
    case I::ARGenerationDLL: return true;  // does nothing
    default: return false;
  }
}

void TPalvornCommands::SelectAttributes() {
  if (!Grid || RefusedWhileRunning()) return;
  if (!varnel::SelectAttributes(*Grid)) return;
  std::vector<std::string> names;
  for (int32_t i = 0; i < Grid->PredictiveAttributes.Count(); ++i)
    names.push_back(Grid->PredictiveAttributes.GetAs<TDataVar>(i)->Name);
  Host.ShowSelectedAttributes(names);
}

void TPalvornCommands::SelectExamples() {
  if (!Grid || RefusedWhileRunning()) return;
  Grid->SelectActiveExamples();
  RefreshExamples();
}

void TPalvornCommands::RefreshExamples() {
  if (!Grid) return;
  Host.ShowSelectedExamples({std::to_string(Grid->GetLearningExamples().Size()) + SLearningSetSuffix,
                             std::to_string(Grid->GetIdleExamples().Size()) + SIdleSuffix});
}

void TPalvornCommands::StartAnalysis() {
  if (!Grid || RefusedWhileRunning()) return;
  if (Grid->PredictiveAttributes.Count() == 0) {
    platform::ShowError(SSelectAttributesFirst);
    return;
  }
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
  thread->SetExamples(examples);

  // The worker reads the dataset, the attributes and the examples until its
  // notice has run.
  Grid->SetEditing(false);
  Menu.SetEnabled(I::StartAnalysis, false);
  try {
    Watch->StartWatching(std::move(thread), [this] { RunEnded(); });
  } catch (...) {
    RunEnded();
    throw;
  }
  Host.RunStateChanged();
}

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

bool TPalvornCommands::CloseQuery() {
  if (Running()) {
    Watch->StopAndWait();
    RunEnded();
  }
  return true;
}

}  // namespace varnel
