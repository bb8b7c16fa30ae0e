// The regression program's start-up and the commands of its main window,
// without any window: the Qt main window (ui/UFrmMainDrovask) builds its menu
// from the menu table and calls these commands; tests drive them through the
// scripted port.
//
// The commands hold the current regression, the description of the last
// confirmed parameters dialog, the dialog's own values, the program's mode and
// one reference per result window of which only one may exist at a time. The
// data editor owns the data grid; the window itself is reached through
// TDrovaskHost.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "apps/regression/FPARAM.h"
#include "apps/regression/Heteroscedasticite.h"
#include "apps/regression/resultParam.h"
#include "apps/regression/TraiterAuto.h"
#include "apps/regression/TraiterHetero.h"
#include "apps/regression/UFrmMainDrovaskMenu.h"
#include "core/data/grid/ManipGrid.h"

namespace varnel {

class TApprentissageGrid;

inline constexpr const char* SDrovaskCaption = "Drovask";
// The application's title.
inline constexpr const char* SDrovaskTitle = "Drovask 2.0 pour Windows 95";
// Status panel 0: the program's mode.
inline constexpr const char* SModeEdition = "Edition";
inline constexpr const char* SModeAnalysis = "Analyse";
// The data editor: its component name, which "R&éinitialiser" keeps, and caption.
inline constexpr const char* SEditorName = "FrmEditor";
inline constexpr const char* SEditorCaption = "Editeur de données";
inline constexpr int32_t EditorHelpContext = 102;

// The class names of the forms created at start-up, in their order of
// creation; the first is the main window.
const std::vector<std::string>& DrovaskStartupFormClasses();

// The result windows of which one at a time exists.
enum class TSingletonWindow : uint8_t { Normality, Autocorrelation, HenryLine, DFBeta, Charts, InfluentialPoints };
inline constexpr std::size_t SingletonWindowCount = 6;

// Builds the result object of a singleton window from the current regression.
using TSingletonBuilder = std::function<std::shared_ptr<platform::ResultObject>(
    const TRegressionDescription& description, const TCurrentRegression& regression)>;
// The window of a kind, for the whole process (an empty builder removes it).
// A kind without builder is not available in this version.
void RegisterSingletonWindow(TSingletonWindow kind, TSingletonBuilder builder);
// Registers the builders of the result windows this version has: the
// normality tests, the Henry line, the autocorrelation tests, DFBETA and
// DFBETAS, the influential points and the charts. The main window's creation calls it.
void RegisterDrovaskResultWindows();

// The main window as its commands use it.
class TDrovaskHost {
 public:
  virtual ~TDrovaskHost() = default;
  // The grid's dataset changed shape or values: the view and the status bar
  // are redrawn.
  virtual void RedrawGrid() {}
  // An editing command of the grid, run as the grid's view runs it.
  virtual void RunGridCommand(TManipCommand command) = 0;
  // Releases every child window but the data editor.
  virtual void ReleaseChildWindows() = 0;
  // Closes the main window: the program ends.
  virtual void CloseMainWindow() = 0;
  // The help of a help context (0: the index).
  virtual void ShowHelp(int32_t context) = 0;
};

// The about box "A propos", shown modally.
struct TAboutBox : platform::DialogRequest {
  std::string ClassName() const override { return "TAboutBox"; }
  static constexpr const char* Caption = "A propos";
  static constexpr const char* Product = "Drovask pour Windows 95";
  static constexpr const char* Authors = "P. Quessander, V. Lindre";
  static constexpr const char* AdviceLine = "Sous les conseils techniques de";
  static constexpr const char* Adviser = "M. Okkerveld";
};

class TDrovaskCommands {
 public:
  explicit TDrovaskCommands(TDrovaskHost& host) : Host(host) {}

  // The data grid (not owned; the data editor's); nullptr while there is none.
  void SetGrid(TApprentissageGrid* grid) { Grid = grid; }
  TApprentissageGrid* DataGrid() const { return Grid; }

  // The main window's creation: "." as the decimal separator, the result
  // windows registered, no regression, edition mode.
  void FormCreate();

  // Runs the command of a menu item; false when the item has no command here
  // (the menus, and what only the window does: tile, cascade).
  bool Execute(TDrovaskItem item);

  // "&Fichier"
  void Nouveau1Click();
  void Ouvrir2Click();
  void Importer1Click();
  void Enregistrer1Click();
  void Enregistrersous1Click();
  void Quitter1Click();
  // "&Regression multiple linéaire...": the parameters dialog without its block
  // panel; on OK, the regression of its variables, its result window, the
  // normality window when there is one, and analysis mode. A failing
  // estimation shows its error and leaves the program as it was: edition
  // mode, no regression, no window.
  void Essai1Click();
  // "Regression SUR..." (a hidden item): the parameters dialog with its block
  // panel, the number of blocks back to "2"; on OK, the seemingly unrelated
  // regressions of its variables (CalculsSUR.h) in a new result window, and
  // analysis mode with "&Résultats" disabled. The current regression is not
  // touched. A refusal or a failing fit shows its error and leaves the
  // program in edition mode, without window.
  void RegressionSUR1Click();
  // "R&éinitialiser": no regression, edition mode, every window but the data
  // editor released, no singleton window.
  void Rinitialiser1Click();
  // The singleton windows and the dialogs of "&Résultats"; nothing without a
  // regression. A dialog is shown modally with copies of the current
  // regression, which it drops when it closes.
  void OpenSingleton(TSingletonWindow kind, bool tellWhenMissing = true);
  void ShowTreatmentForm(TDrovaskItem item);
  // "A &propos...".
  void Apropos1Click();

  TDrovaskMode Mode() const { return FMode; }
  // The current regression, or nullptr.
  const TCurrentRegression* Regression() const { return FRegression.get(); }
  // The description of the last confirmed parameters dialog.
  const TRegressionDescription& Description() const { return FDescription; }
  // The parameters dialog's values, kept for the whole run.
  TFrmParametres& Parametres() { return FParametres; }
  // The dialogs of "&Résultats", kept for the whole run.
  TFrmTraiterAuto& TraiterAuto() { return FTraiterAuto; }
  TFrmTestHetero& TestHetero() { return FTestHetero; }
  TFrmTraiterHetero& TraiterHetero() { return FTraiterHetero; }
  // The singleton window of a kind, or nullptr.
  const std::shared_ptr<platform::ResultObject>& Singleton(TSingletonWindow kind) const {
    return Singletons[static_cast<std::size_t>(kind)];
  }

  TDrovaskMenuState Menu;

 private:
  void SetMode(TDrovaskMode mode, bool afterSUR = false);
  void RunGridFileCommand(void (TApprentissageGrid::*command)());
  std::vector<std::string> ColumnNames() const;

  TDrovaskHost& Host;
  TApprentissageGrid* Grid = nullptr;
  TDrovaskMode FMode = TDrovaskMode::Edition;
  std::unique_ptr<TCurrentRegression> FRegression;
  TRegressionDescription FDescription;
  TFrmParametres FParametres;
  TFrmTraiterAuto FTraiterAuto;
  TFrmTestHetero FTestHetero;
  TFrmTraiterHetero FTraiterHetero;
  std::array<std::shared_ptr<platform::ResultObject>, SingletonWindowCount> Singletons;
};

}  // namespace varnel
