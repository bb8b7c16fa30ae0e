/*
 * Turns menu items into actions on one current regression. Execute dispatches an item to its
 * handler; the fitting commands run only in edition mode, take the variables from the shared
 * parameters dialog, and switch to analysis mode once the fit and its window both exist. An
 * ordinary fit is kept in FRegression, which the result windows and treatment dialogs need, while
 * a SUR fit lives only in its window. Result windows come from a process-wide table of builders
 * that FormCreate must fill first. Rinitialiser1Click undoes all this and makes a new fit
 * possible.
 */
#include "apps/regression/UFrmMainDrovaskCommands.h"

#include <charconv>
#include <exception>

#include "apps/regression/CalculsSUR.h"
#include "apps/regression/DfBetas.h"
#include "apps/regression/DonneesInfluentes.h"
#include "apps/regression/Graphiques.h"
#include "apps/regression/NormaliteResidus.h"
#include "apps/regression/NormaliteResidusGraphiques.h"
#include "apps/regression/SUR.h"
#include "apps/regression/TstAuto.h"
#include "core/data/grid/ApprentissageGrid.h"
#include "core/data/model/UListeVariable.h"
#include "core/workbench/UFrmMainCommands.h"  // ShowNotAvailable
#include "platform/UiPort.h"

namespace varnel {

namespace {

using D = TDrovaskItem;

// The table is a local static, built on first use, so a registration made during static
// initialisation elsewhere still finds it constructed. Entries start as empty functions, which
// OpenSingleton reads as "no such window".
std::array<TSingletonBuilder, SingletonWindowCount>& Builders() {
  static std::array<TSingletonBuilder, SingletonWindowCount> builders;
  return builders;
}

// The item of "&Résultats" that opens a singleton window.
D ItemOf(TSingletonWindow kind) {
  // Indexed by the enumerator's value, so the entries must stay in the order of TSingletonWindow:
  // value 2 is HenryLine and gives the third entry. A reordered or inserted enumerator without the
  // same change here would name the wrong command.
  static const D items[SingletonWindowCount] = {D::NormalityTest, D::AutocorrelationTest, D::HenryLine,
                                                D::DFBetas,       D::Charts,              D::InfluentialPoints};
  return items[static_cast<std::size_t>(kind)];
}

// The name of a result command, as the user is told it is not built yet:
// its captions below "&Résultats" (or its own caption elsewhere).
std::string CommandName(D item) {
  const std::vector<std::string> path = DrovaskMenuPath(item);
  const std::size_t below = DrovaskMenuPath(D::Results).size();
  // A path no longer than that of "&Résultats" has nothing below it to join, so its last caption
  // serves alone. Otherwise, with a prefix of one caption, a path of three such as {R, A, B} gives
  // "A - B".
  if (path.size() <= below) return path.back();
  std::string name;
  for (std::size_t i = below; i < path.size(); ++i) name += (name.empty() ? "" : " - ") + path[i];
  return name;
}

}  // namespace

const std::vector<std::string>& DrovaskStartupFormClasses() {
  static const std::vector<std::string> classes = {
      "TFrmMainDrovask", "TFrmSearchReplace", "TAboutBox",       "TFrmParametres",
      "TFrmTestHetero",  "TFrmTraiterHetero", "TFrmTraiterAuto", "TFrmEditor"};
  return classes;
}

// Replaces any earlier builder of the kind. A window already open is not affected, since the
// builder is called only when OpenSingleton fills an empty slot.
void RegisterSingletonWindow(TSingletonWindow kind, TSingletonBuilder builder) {
  Builders()[static_cast<std::size_t>(kind)] = std::move(builder);
}

// Overwrites what was registered before for these six kinds, so a substitute builder has to be
// registered after FormCreate. Only the DFBeta window takes the description as well as the
// regression.
void RegisterDrovaskResultWindows() {
  using W = TSingletonWindow;
  using R = const TCurrentRegression&;
  RegisterSingletonWindow(W::Normality, [](const TRegressionDescription&, R r) {
    return std::make_shared<TFrmNormaliteResidus>(r);
  });
  RegisterSingletonWindow(W::HenryLine, [](const TRegressionDescription&, R r) {
    return std::make_shared<TFrmGrNormalite>(r);
  });
  RegisterSingletonWindow(W::Autocorrelation, [](const TRegressionDescription&, R r) {
    return std::make_shared<TFrmTstAuto>(r);
  });
  RegisterSingletonWindow(W::DFBeta, [](const TRegressionDescription& d, R r) {
    return std::make_shared<TFrmDfBetas>(d, r);
  });
  RegisterSingletonWindow(W::Charts, [](const TRegressionDescription&, R r) {
    return std::make_shared<TFrmGraphiques>(r);
  });
  RegisterSingletonWindow(W::InfluentialPoints, [](const TRegressionDescription&, R r) {
    return std::make_shared<TFrmAberrants>(r);
  });
}

void TDrovaskCommands::FormCreate() {
  InitDataModule();  // "." as the decimal separator
  RegisterDrovaskResultWindows();
  FRegression.reset();
  SetMode(TDrovaskMode::Edition);
}

// The mode, the menu state and the status panel change together here, so that they cannot
// disagree. afterSUR only reaches the menu rules and is not remembered.
void TDrovaskCommands::SetMode(TDrovaskMode mode, bool afterSUR) {
  FMode = mode;
  ApplyModeRules(Menu, mode, afterSUR);
  platform::Port().SetStatusText(0, mode == TDrovaskMode::Edition ? SModeEdition : SModeAnalysis);
}

// True means that the item has a handler, not that something happened: the handlers return
// silently when there is no grid, no regression or the wrong mode.
bool TDrovaskCommands::Execute(TDrovaskItem item) {
  switch (item) {
    case D::New: Nouveau1Click(); return true;
    case D::Open: Ouvrir2Click(); return true;
    case D::Import: Importer1Click(); return true;
    case D::Save: Enregistrer1Click(); return true;
    case D::SaveAs: Enregistrersous1Click(); return true;
    case D::Quit: Quitter1Click(); return true;
    case D::Cut: Host.RunGridCommand(TManipCommand::Cut); return true;
    case D::Copy: Host.RunGridCommand(TManipCommand::CopySelection); return true;
    case D::Paste: Host.RunGridCommand(TManipCommand::Paste); return true;
    case D::Replace: Host.RunGridCommand(TManipCommand::Replace); return true;
    case D::MultipleRegression: Essai1Click(); return true;
    case D::RegressionSUR: RegressionSUR1Click(); return true;
    case D::Reset: Rinitialiser1Click(); return true;
    case D::NormalityTest: OpenSingleton(TSingletonWindow::Normality); return true;
    case D::HenryLine: OpenSingleton(TSingletonWindow::HenryLine); return true;
    case D::AutocorrelationTest: OpenSingleton(TSingletonWindow::Autocorrelation); return true;
    case D::DFBetas: OpenSingleton(TSingletonWindow::DFBeta); return true;
    case D::InfluentialPoints: OpenSingleton(TSingletonWindow::InfluentialPoints); return true;
    case D::Charts: OpenSingleton(TSingletonWindow::Charts); return true;
    case D::AutocorrelationTreatment:
    case D::HeteroscedasticityTest:
    case D::HeteroscedasticityTreatment: ShowTreatmentForm(item); return true;
    case D::Index: Host.ShowHelp(0); return true;
    case D::About: Apropos1Click(); return true;
    default: return false;
  }
}

// ---- "&Fichier" ---------------------------------------------------------------------------

void TDrovaskCommands::RunGridFileCommand(void (TApprentissageGrid::*command)()) {
  // Takes a pointer to a member of the grid so that the file commands share one null test and one
  // redraw. The redraw follows whatever the command did, as it returns no result.
  if (!Grid) return;
  (Grid->*command)();
  Host.RedrawGrid();
}

void TDrovaskCommands::Nouveau1Click() {
  RunGridFileCommand(&TApprentissageGrid::NewFile);
  Rinitialiser1Click();
}

// The reset comes before the grid command, so the regression and its windows are gone even if no
// file ends up loaded. Importer1Click works in the same order.
void TDrovaskCommands::Ouvrir2Click() {
  Rinitialiser1Click();
  RunGridFileCommand(&TApprentissageGrid::OpenFile);
}

void TDrovaskCommands::Importer1Click() {
  Rinitialiser1Click();
  RunGridFileCommand(&TApprentissageGrid::Import);
}

void TDrovaskCommands::Enregistrer1Click() { RunGridFileCommand(&TApprentissageGrid::SaveFile); }

void TDrovaskCommands::Enregistrersous1Click() { RunGridFileCommand(&TApprentissageGrid::SaveFileAs); }

void TDrovaskCommands::Quitter1Click() {
  Rinitialiser1Click();
  Host.CloseMainWindow();
}

// ---- "A&nalyse" ---------------------------------------------------------------------------

std::vector<std::string> TDrovaskCommands::ColumnNames() const {
  // Dereferences Grid without a test: callers check it first. Names follow the dataset's order,
  // with variables numbered from 0.
  std::vector<std::string> names;
  const TListeVariable& data = Grid->GetDataset();
  for (int32_t j = 0; j < data.Count(); ++j) names.push_back(data.GetVariable(j)->Name);
  return names;
}

void TDrovaskCommands::Essai1Click() {
  if (!Grid || FMode != TDrovaskMode::Edition) return;
  // Comes before the column names and the dataset are read, so the dialog and the estimation both
  // work on the grid as this call leaves it.
  Grid->CommitEdit();
  // The dialog object is shared with RegressionSUR1Click, which sets this flag to true; without
  // the line the panel would still show after a SUR run.
  FParametres.BlockPanelShown = false;
  FParametres.FormShow(ColumnNames());
  platform::Port().SetStatusText(0, SModeEdition);
  if (!platform::Port().RunDialog(FParametres)) return;
  FDescription = FParametres.Description();

  // Everything is computed before anything is kept: an estimation that fails
  // leaves no regression and no window, and the program in edition mode.
  std::unique_ptr<TCurrentRegression> regression;
  std::shared_ptr<TFrmRsltParam> window;
  try {
    // Scoped to the try block: it is destroyed before the handler runs, hence before the error is
    // shown.
    platform::BusyCursor busy;
    // CheckDescription reports a refusal as a non-empty text; throwing it sends refusals and
    // failed fits through the same handler.
    if (const std::string fault = CheckDescription(FDescription); !fault.empty()) throw EVarnelError(fault);
    regression = EstimateRegression(FDescription, Grid->GetDataset());
    window = std::make_shared<TFrmRsltParam>(FDescription, *regression);
  } catch (const std::exception& e) {
    platform::ShowError(e.what());
    return;
  }
  // Moving the pointer leaves the regression at the same address, so the window built from it
  // above is unaffected. It must be in place before OpenSingleton, which does nothing without a
  // regression.
  FRegression = std::move(regression);
  SetMode(TDrovaskMode::Analysis);
  platform::Port().ShowResult(window);
  // The normality window follows, when this version has it.
  OpenSingleton(TSingletonWindow::Normality, false);
}

void TDrovaskCommands::RegressionSUR1Click() {
  if (!Grid || FMode != TDrovaskMode::Edition) return;
  Grid->CommitEdit();
  FParametres.BlockPanelShown = true;
  // This overload means one character '2', the text "2"; the field is text and is parsed after the
  // dialog.
  FParametres.Blocks.assign(1, '2');
  FParametres.FormShow(ColumnNames());
  if (!platform::Port().RunDialog(FParametres)) return;
  FDescription = FParametres.Description();

  // As for the ordinary regression, nothing changes until the fit is made:
  // a refusal or a failure shows its error and opens no window.
  std::shared_ptr<TFrmResultSUR> window;
  try {
    platform::BusyCursor busy;
    if (const std::string fault = CheckDescription(FDescription); !fault.empty()) throw EVarnelError(fault);
    int blocks = 0;
    const std::string& text = FParametres.Blocks;
    const auto read = std::from_chars(text.data(), text.data() + text.size(), blocks);
    // The whole text must be one integer: "3" passes, while "", " 3", "3x" and a number too large
    // for int are refused. Zero and negative numbers do parse, and go on to ComputeSUR.
    if (read.ec != std::errc() || read.ptr != text.data() + text.size()) throw EVarnelError(SBlockCountBelowOne);
    window = std::make_shared<TFrmResultSUR>(
        FDescription, ComputeSUR(blocks, Grid->GetDataset(), FDescription.HasConstant, FDescription.Exogenous,
                                 FDescription.Endogenous));
  } catch (const std::exception& e) {
    platform::ShowError(e.what());
    return;
  }
  // The result windows read the ordinary regression, which this one is not.
  SetMode(TDrovaskMode::Analysis, true);
  // No member keeps this window, unlike the singletons; it is released through the host's
  // ReleaseChildWindows.
  platform::Port().ShowResult(window);
}

void TDrovaskCommands::Rinitialiser1Click() {
  FRegression.reset();
  SetMode(TDrovaskMode::Edition);
  Host.ReleaseChildWindows();
  // A filled slot makes OpenSingleton return at once, so without this loop the windows could not
  // be opened for the next regression.
  for (auto& window : Singletons) window.reset();
}

void TDrovaskCommands::OpenSingleton(TSingletonWindow kind, bool tellWhenMissing) {
  // A reference to the slot, not a copy, so that the assignment below records the window.
  std::shared_ptr<platform::ResultObject>& window = Singletons[static_cast<std::size_t>(kind)];
  if (!FRegression || window) return;
  const TSingletonBuilder& builder = Builders()[static_cast<std::size_t>(kind)];
  if (!builder) {
    if (tellWhenMissing) ShowNotAvailable(CommandName(ItemOf(kind)));
    return;
  }
  try {
    // If the builder throws, the assignment never happens: the slot stays empty and the command
    // can be tried again.
    window = builder(FDescription, *FRegression);
  } catch (const std::exception& e) {
    platform::ShowError(e.what());
    return;
  }
  platform::Port().ShowResult(window);
}

// Each dialog goes through FormShow, RunDialog and FormClose in that order, and the dialog's
// result is ignored, so FormClose follows a cancel too. The forms are members and outlive the
// call, which is why they are told to close.
void TDrovaskCommands::ShowTreatmentForm(TDrovaskItem item) {
  if (!FRegression || !Grid) return;
  const TListeVariable& data = Grid->GetDataset();
  switch (item) {
    case D::AutocorrelationTreatment:
      FTraiterAuto.FormShow(FDescription, *FRegression);
      platform::Port().RunDialog(FTraiterAuto);
      FTraiterAuto.FormClose();
      break;
    case D::HeteroscedasticityTest:
      FTestHetero.FormShow(FDescription, *FRegression, data);
      platform::Port().RunDialog(FTestHetero);
      FTestHetero.FormClose();
      break;
    case D::HeteroscedasticityTreatment:
      FTraiterHetero.FormShow(FDescription, *FRegression, data);
      platform::Port().RunDialog(FTraiterHetero);
      FTraiterHetero.FormClose();
      break;
    default: break;
  }
}

void TDrovaskCommands::Apropos1Click() {
  TAboutBox about;
  platform::Port().RunDialog(about);
}

}  // namespace varnel
