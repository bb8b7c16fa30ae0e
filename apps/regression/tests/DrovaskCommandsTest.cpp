// The regression program's main-window commands, driven headless through the
// scripted port: the modes and their menus, the estimation and what a failing
// one leaves, the file commands' reset, the singleton result windows, and the
// result window's figures against R's lm on cpu.arff.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "apps/regression/CalculsSUR.h"
#include "apps/regression/Graphiques.h"
#include "apps/regression/SUR.h"
#include "apps/regression/UCalcDiagnostics.h"
#include "apps/regression/UFrmMainDrovaskCommands.h"
#include "core/data/files/UArffFile.h"
#include "core/data/grid/ApprentissageGrid.h"
#include "core/data/model/UMissingValue.h"
#include "platform/ScriptedPort.h"
#include "platform/testing/WriteFaults.h"

namespace varnel {
namespace {

using D = TDrovaskItem;

// VARNEL_TEST_DATA is a string literal set by the build. Turning it into a std::string first is
// what lets the + operators join the pieces.
std::string DataFile(const std::string& name) { return std::string(VARNEL_TEST_DATA) + "/regression/" + name; }

// The six columns of cpu.arff before "class", in the file's order. Tests index tables by this
// order: CHMIN, the fifth name, is row 5 of the coefficient table.
const std::vector<std::string> CpuExogenous = {"MYCT", "MMIN", "MMAX", "CACH", "CHMIN", "CHMAX"};

// A dataset of the given columns (values by example, -99999 missing).
std::unique_ptr<TListeVariable> Columns(const std::vector<std::string>& names,
                                        const std::vector<std::vector<float>>& values) {
  // The example count comes from the first column alone, so there must be at least one column and
  // all of them need the same length.
  auto d = std::make_unique<TListeVariable>();
  d->Init(int32_t(values.front().size()), int32_t(names.size()));
  for (std::size_t j = 0; j < names.size(); ++j) {
    TDataVar* v = d->GetVariable(int32_t(j));
    v->Name = names[j];
    // Variables are numbered from 0 but examples from 1, hence j for the column and i + 1 for the
    // value.
    for (std::size_t i = 0; i < values[j].size(); ++i) v->SetValue(int32_t(i + 1), values[j][i]);
  }
  // The caller owns the dataset and hands it on to the grid with ReplaceDataset.
  return d;
}

// The main window as the commands see it: what they asked of it, and when.
class THost : public TDrovaskHost {
 public:
  // Only references are kept, so the port and the grid must outlive the host. The fixture declares
  // them before it for that reason.
  THost(platform::ScriptedPort& port, TApprentissageGrid& grid) : Port(port), Grid(grid) {}
  void RunGridCommand(TManipCommand command) override { GridCommands.push_back(command); }
  // Notes the state at the moment of the call rather than a mere count. A test can then tell
  // whether a command released the windows before or after it opened a file dialog or emptied the
  // dataset.
  void ReleaseChildWindows() override {
    Releases.push_back({Port.FileRequests.size(), Grid.GetDataset().ExampleCount});
  }
  void CloseMainWindow() override { Closed = true; }
  void ShowHelp(int32_t context) override { HelpContexts.push_back(context); }

  struct TRelease {
    std::size_t FileRequestsBefore;  // file dialogs opened before the release
    int32_t Examples;                // the dataset's size at the release
  };
  std::vector<TRelease> Releases;
  std::vector<TManipCommand> GridCommands;
  std::vector<int32_t> HelpContexts;
  bool Closed = false;

 private:
  platform::ScriptedPort& Port;
  TApprentissageGrid& Grid;
};

// A window of a later step, counting how often it is built.
struct TProbeWindow : platform::ResultObject {
  // The class name is how a test tells this window from the program's own ones in Port.Results.
  std::string WindowClass() const override { return "TProbeWindow"; }
};

// Drives the commands on a fresh grid and port for each test. A test queues the dialog answers
// first, then runs a command, then reads what the port and the host recorded. An answer queued
// after the command would come too late.
class DrovaskCommands : public ::testing::Test {
 protected:
  // The grid is given before FormCreate. After these two calls the commands are in edition mode,
  // which the first test checks before it does anything else.
  void SetUp() override {
    Commands.SetGrid(&Grid);
    Commands.FormCreate();
  }
  // Registration goes through a free function and so outlasts the fixture. A factory left behind
  // could be called by a later test, and the one counting builds holds a reference to a local
  // variable that is gone once its test body ends.
  void TearDown() override {
    for (auto kind : {TSingletonWindow::Normality, TSingletonWindow::Charts}) RegisterSingletonWindow(kind, {});
  }

  // Replaces the grid's dataset without touching the mode or the current regression. Tests that
  // already hold a regression go back to edition mode through a command before they load again.
  void Load(const std::string& arff) {
    auto d = std::make_unique<TListeVariable>();
    ReadArff(DataFile(arff), *d);
    Grid.ReplaceDataset(std::move(d));
  }
  // The dialog answered as the user fills it: drops on the endogenous field
  // and on the exogenous list, the constant, the level, then OK.
  void Answer(const std::string& endogenous, const std::vector<std::string>& exogenous, bool constant = true,
              const std::string& level = "95") {
    // The lambda runs later, when the command opens the dialog, so it captures by copy: the
    // arguments may be temporaries that have died by then.
    Port.Dialogs.push_back([=](platform::DialogRequest& request) {
      // A cast to a reference throws std::bad_cast when another dialog than the expected one
      // opens, so a wrong dialog cannot pass unnoticed.
      auto& dialog = dynamic_cast<TFrmParametres&>(request);
      dialog.DropEndogenous(endogenous);
      dialog.DropExogenous(exogenous);
      dialog.HasConstant = constant;
      dialog.ConfidenceLevel = level;
      // The answer is OK only if the dialog's own rules allow it. Otherwise it counts as a cancel,
      // and the test sees no regression rather than an error message.
      return dialog.OkEnabled();
    });
  }
  // The dialog's fields set as given, whatever its rules say.
  void AnswerRaw(const TRegressionDescription& d) {
    // Goes round the drops and OkEnabled and always answers OK, so that invalid input reaches the
    // checks made after the dialog. The constant is not set here: the dialog keeps the value it
    // has.
    Port.Dialogs.push_back([=](platform::DialogRequest& request) {
      auto& dialog = dynamic_cast<TFrmParametres&>(request);
      dialog.Endogenous = d.Endogenous;
      dialog.Exogenous = d.Exogenous;
      dialog.ConfidenceLevel = d.ConfidenceLevel;
      return true;
    });
  }
  // Gives the oldest result window, or null. Port.Results keeps its windows after a reset, so a
  // test that estimates twice and wants the second window must clear the list in between.
  std::shared_ptr<TFrmRsltParam> ResultWindow() const {
    for (const auto& r : Port.Results)
      if (auto w = std::dynamic_pointer_cast<TFrmRsltParam>(r)) return w;
    return nullptr;
  }

  // The status texts form a history, of which only the last one of panel 0 counts. The ASSERT
  // guards back() on an empty list; being in a helper, it leaves the helper and not the calling
  // test.
  void ExpectEdition() const {
    EXPECT_EQ(Commands.Mode(), TDrovaskMode::Edition);
    EXPECT_EQ(Commands.Regression(), nullptr);
    EXPECT_TRUE(Commands.Menu.Enabled(D::MultipleRegression));
    EXPECT_TRUE(Commands.Menu.Enabled(D::RegressionSUR));
    EXPECT_FALSE(Commands.Menu.Enabled(D::Results));
    ASSERT_FALSE(Port.StatusTexts[0].empty());
    EXPECT_EQ(Port.StatusTexts[0].back(), SModeEdition);
  }
  // Also demands an ordinary regression and an enabled results menu. The SUR test therefore cannot
  // use it: there the mode is Analysis while Regression() is null.
  void ExpectAnalysis() const {
    EXPECT_EQ(Commands.Mode(), TDrovaskMode::Analysis);
    EXPECT_NE(Commands.Regression(), nullptr);
    EXPECT_FALSE(Commands.Menu.Enabled(D::MultipleRegression));
    EXPECT_FALSE(Commands.Menu.Enabled(D::RegressionSUR));
    EXPECT_TRUE(Commands.Menu.Enabled(D::Results));
    ASSERT_FALSE(Port.StatusTexts[0].empty());
    EXPECT_EQ(Port.StatusTexts[0].back(), SModeAnalysis);
  }

  // The comma expression calls InitDataModule and yields true. Members are built in declaration
  // order, so this runs before the port, the grid and the commands exist; moving it down would
  // change that.
  bool Init = (InitDataModule(), true);
  platform::ScopedScriptedPort Port;
  TApprentissageGrid Grid;
  // Must stay after Port and Grid, to which it keeps references, and before Commands, which is
  // built from it.
  THost Host{Port, Grid};
  TDrovaskCommands Commands{Host};
};

TEST_F(DrovaskCommands, AnEstimationSwitchesToAnalysisAndResetBackToEdition) {
  ExpectEdition();
  EXPECT_TRUE(Commands.Menu[D::MultipleRegression].Visible);
  EXPECT_FALSE(Commands.Menu[D::RegressionSUR].Visible);
  Load("cpu.arff");
  Answer("class", CpuExogenous);
  ASSERT_TRUE(Commands.Execute(D::MultipleRegression));
  EXPECT_EQ(Port.DialogClasses, std::vector<std::string>{"TFrmParametres"});
  EXPECT_TRUE(Port.Messages.empty()) << Port.MessageTexts().front();
  ExpectAnalysis();
  ASSERT_NE(ResultWindow(), nullptr);
  EXPECT_EQ(ResultWindow()->Caption(), "Résultats de la régression");
  // The order matters: an estimation shows the coefficients first, then the normality window
  // without being asked.
  ASSERT_EQ(Port.Results.size(), 2u);  // the normality window follows
  EXPECT_EQ(Port.Results[1]->Caption(), "Normalité des résidus -- Tests asymptotiques");
  EXPECT_EQ(Commands.Regression()->N(), 209);
  // Seven coefficients: the six exogenous variables and the constant.
  EXPECT_EQ(Commands.Regression()->P(), 7);
  EXPECT_EQ(Commands.Description().Exogenous, CpuExogenous);

  // A second estimation needs "R&éinitialiser" first.
  Commands.Essai1Click();
  // Still one dialog in the list: in analysis mode the command returns without opening a second
  // one, and the first regression stays.
  EXPECT_EQ(Port.DialogClasses.size(), 1u);

  Commands.Execute(D::Reset);
  ExpectEdition();
  EXPECT_EQ(Host.Releases.size(), 1u);
  EXPECT_EQ(Commands.Description().Endogenous, "class");  // the record keeps the last OK

  Answer("class", {"MMAX"});
  Commands.Essai1Click();
  ExpectAnalysis();
  // MMAX and the constant, so the second estimation replaced the seven coefficients of the first.
  EXPECT_EQ(Commands.Regression()->P(), 2);
}

TEST_F(DrovaskCommands, TheDialogOffersTheColumnsAndKeepsItsConstantAndLevel) {
  Load("cpu.arff");
  // Values other than the defaults of Answer, so that the next showing can prove they were kept
  // and not merely set again.
  Answer("class", {"MMAX"}, false, "90");
  Commands.Essai1Click();
  Commands.Rinitialiser1Click();
  Port.Dialogs.push_back([](platform::DialogRequest& request) {
    auto& dialog = dynamic_cast<TFrmParametres&>(request);
    EXPECT_EQ(dialog.Variables, (std::vector<std::string>{"MYCT", "MMIN", "MMAX", "CACH", "CHMIN", "CHMAX", "class"}));
    // The variable choices start empty at each showing, unlike the constant and the level, and OK
    // stays disabled until they are made.
    EXPECT_TRUE(dialog.Endogenous.empty());
    EXPECT_TRUE(dialog.Exogenous.empty());
    EXPECT_FALSE(dialog.OkEnabled());
    EXPECT_FALSE(dialog.HasConstant);
    EXPECT_EQ(dialog.ConfidenceLevel, "90");
    EXPECT_FALSE(dialog.BlockPanelShown);
    return false;
  });
  Commands.Essai1Click();
  // Proves that the second dialog really opened. Without this check the expectations inside the
  // lambda could be skipped silently.
  EXPECT_EQ(Port.DialogClasses.size(), 2u);
  ExpectEdition();  // cancelled: nothing estimated
  EXPECT_EQ(Commands.Description().ConfidenceLevel, "90");
  EXPECT_TRUE(Port.Messages.empty());
}

// Each failure shows its message, and the program stays as it was: edition
// mode, no regression, no result window.
TEST_F(DrovaskCommands, AFailingEstimationShowsItsMessageAndKeepsNothing) {
  struct Case {
    const char* Name;
    std::vector<std::string> Names;
    std::vector<std::vector<float>> Values;
    TRegressionDescription Description;
    std::string Message;
  };
  // One row per column, in the order of the names: y, x, w, z. w holds the same values as x, so a
  // model with both has a singular matrix.
  const std::vector<std::vector<float>> four = {{1, 3, 2, 5}, {1, 2, 3, 4}, {1, 2, 3, 4}, {2, 1, 4, 3}};
  const std::vector<std::string> names = {"y", "x", "w", "z"};
  // Builds a description with only the fields AnswerRaw copies.
  auto desc = [](std::string y, std::vector<std::string> x, std::string level = "95") {
    TRegressionDescription d;
    d.Endogenous = std::move(y);
    d.Exogenous = std::move(x);
    d.ConfidenceLevel = std::move(level);
    return d;
  };
  // The case with two examples fits x and the constant: 2 examples less 2 coefficients leave 0
  // residual degrees, so no variance can be estimated. "9x" starts with a digit, so a parser that
  // stopped at the first bad character would wrongly accept it as 9.
  const Case cases[] = {
      {"a column that repeats another", names, four, desc("y", {"x", "w"}), "Matrice singulière"},
      {"a name no column bears", names, four, desc("y", {"x", "zz"}), "Variable introuvable : zz"},
      {"as many examples as coefficients", names, {{1, 3}, {1, 2}, {1, 2}, {2, 1}}, desc("y", {"x"}),
       MsgNoResidualDegree},
      {"a level of 0", names, four, desc("y", {"x"}, "0"), SBadConfidenceLevel},
      {"a level of 100", names, four, desc("y", {"x"}, "100"), SBadConfidenceLevel},
      {"a level that is no number", names, four, desc("y", {"x"}, "9x"), SBadConfidenceLevel},
      {"the endogenous variable among the exogenous", names, four, desc("y", {"x", "y"}),
       SEndogenousAlsoExogenous},
      {"every example missing a value", names,
       {{1, 3, 2, 5}, {MissingValue, MissingValue, MissingValue, MissingValue}, {1, 2, 3, 4}, {2, 1, 4, 3}},
       desc("y", {"x"}), MsgNoExampleLeft},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // The cases share one port and one set of commands. Clearing both lists makes the counts below
    // belong to this case, while anything a failed estimation left in the commands would still
    // show in the next one.
    Port.Messages.clear();
    Port.Results.clear();
    Grid.ReplaceDataset(Columns(c.Names, c.Values));
    AnswerRaw(c.Description);
    Commands.Essai1Click();
    ASSERT_EQ(Port.Messages.size(), 1u);
    EXPECT_EQ(Port.Messages[0].Kind, platform::MessageKind::Error);
    // Looks for the expected text inside the message, which may carry more around it.
    EXPECT_NE(Port.Messages[0].Text.find(c.Message), std::string::npos) << Port.Messages[0].Text;
    EXPECT_TRUE(Port.Results.empty());
    ExpectEdition();
    // The results commands read no matrix.
    Commands.Execute(D::Charts);
    // The count is still 1: without a regression the command opens nothing and reports nothing.
    EXPECT_EQ(Port.Messages.size(), 1u);
  }
}

TEST_F(DrovaskCommands, ExamplesMissingAValueAreLeftOutAndCounted) {
  // The third example misses y, the fifth x, the eighth z: y on x fits the six
  // others (slope 18.5 / 30.8333 = 0.6); y on x and z the five others.
  const float M = MissingValue;
  // Eight examples, one row per variable. Each gap falls on a different example, so the number
  // left out depends on which variables are in the model.
  Grid.ReplaceDataset(Columns({"y", "x", "z"}, {{2, 4, M, 5, 9, 4, 5, 7},
                                                {1, 2, 6, 3, M, 4, 5, 8},
                                                {1, 0, 1, 1, 0, 0, 1, M}}));
  Answer("y", {"x"});
  Commands.Essai1Click();
  ASSERT_NE(Commands.Regression(), nullptr);
  EXPECT_EQ(Commands.Regression()->N(), 6);
  // The gap of z in the eighth example does not count, as z is not in this model: 8 - 2 = 6
  // examples remain.
  EXPECT_EQ(Commands.Regression()->Data.Omitted, 2);
  EXPECT_NEAR(double(Commands.Regression()->Fit.Coefficients.Get(1, 1)), 0.6, 1e-12);
  // The constant comes after the exogenous variables, here in row 2. It is the mean of y less
  // slope times the mean of x: 27 / 6 - 0.6 * 23 / 6 = 4.5 - 2.3 = 2.2.
  EXPECT_NEAR(double(Commands.Regression()->Fit.Coefficients.Get(2, 1)), 4.5 - 0.6 * 23.0 / 6, 1e-12);

  Commands.Rinitialiser1Click();
  Answer("y", {"x", "z"});
  Commands.Essai1Click();
  ASSERT_NE(Commands.Regression(), nullptr) << Port.MessageTexts().back();
  EXPECT_EQ(Commands.Regression()->N(), 5);
  EXPECT_EQ(Commands.Regression()->Data.Omitted, 3);
  // The examples kept, numbered from 1 as in the dataset. Adding z drops the eighth as well: 8 - 3
  // = 5.
  EXPECT_EQ(Commands.Regression()->Data.Examples, (std::vector<int32_t>{1, 2, 4, 6, 7}));
}

TEST_F(DrovaskCommands, TheReportCountsTheExamplesLeftOut) {
  Load("missing.arff");
  Answer("y", {"x"});
  Commands.Essai1Click();
  ASSERT_NE(ResultWindow(), nullptr);
  EXPECT_EQ(Commands.Regression()->N(), 5);
  EXPECT_NEAR(double(Commands.Regression()->Fit.Coefficients.Get(1, 1)), 0.6, 1e-12);
  EXPECT_NEAR(double(Commands.Regression()->Fit.Coefficients.Get(2, 1)), 2.2, 1e-12);
  EXPECT_NE(ResultWindow()->Report.find("Exemples écartés (valeur manquante) ::: 1"), std::string::npos);
}

TEST_F(DrovaskCommands, MoreThanTenExogenousVariablesWithLongNamesAreWholeEverywhere) {
  // y = 1 + sum j x_j + a small deterministic noise, twelve columns of names
  // of 25 characters.
  const int k = 12, n = 60;
  std::vector<std::string> names = {"y"};
  // Column 0 is y and column j is x_j, so the coefficient expected for column j is simply j.
  std::vector<std::vector<float>> values(std::size_t(k + 1), std::vector<float>(std::size_t(n)));
  for (int j = 1; j <= k; ++j) {
    std::string name = "exogenous_variable_nr_" + std::to_string(j);
    // The prefix has 22 characters, so number 1 becomes "...1xx" and number 12 "...12x": equal
    // lengths, yet distinct names.
    name.resize(25, 'x');
    names.push_back(name);
  }
  for (int i = 0; i < n; ++i) {
    // The noise keeps the residuals away from zero, since an exact fit is refused with
    // MsgPerfectFit. At an amplitude of 0.01 it stays small enough for the tolerance of 0.02 on
    // the coefficients below.
    float y = 1.0f + 0.01f * float(std::sin(i * 1.7));
    for (int j = 1; j <= k; ++j) {
      const float x = float(std::fmod(i * (j + 3) * 0.37 + j, 5.0)) + float(std::cos(i * j));
      values[std::size_t(j)][std::size_t(i)] = x;
      y += float(j) * x;
    }
    values[0][std::size_t(i)] = y;
  }
  Grid.ReplaceDataset(Columns(names, values));
  Answer("y", std::vector<std::string>(names.begin() + 1, names.end()));
  Commands.Essai1Click();
  ASSERT_NE(ResultWindow(), nullptr) << Port.MessageTexts().back();
  const TFrmRsltParam& w = *ResultWindow();
  // Twelve variables and the constant make 13 rows. The header row 0 is not counted.
  ASSERT_EQ(w.Prm->Lignes(), k + 1);
  ASSERT_EQ(w.ZPZM1->Colonnes(), k + 1);
  for (int j = 1; j <= k; ++j) {
    // Cells are addressed column first, then row: (0, j) is the name at the left of row j, and (j,
    // 0) the header of column j.
    EXPECT_EQ(w.Prm->GetCell(0, j), names[std::size_t(j)]);
    EXPECT_EQ(w.ZPZM1->GetCell(j, 0), names[std::size_t(j)]);
    EXPECT_NEAR(w.Prm->GetCellValue(1, j), j, 0.02);
    // The line break in front ties the name to the start of a report line, and the search for all
    // 25 characters fails if the name was cut.
    EXPECT_NE(w.Report.find("\r\n" + names[std::size_t(j)]), std::string::npos) << names[std::size_t(j)];
  }
  EXPECT_EQ(w.Prm->GetCell(0, k + 1), "Constante");
  EXPECT_NE(w.Report.find("\r\nCONSTANTE      "), std::string::npos);
}

TEST_F(DrovaskCommands, FileCommandsResetAroundTheGridsCommand) {
  Load("cpu.arff");
  Answer("class", {"MMAX"});
  Commands.Essai1Click();
  ExpectAnalysis();

  // "&Ouvrir..." closes the result windows before the file dialog opens.
  Commands.Execute(D::Open);
  ExpectEdition();
  ASSERT_EQ(Host.Releases.size(), 1u);
  // No file dialog had been opened at the release, and one has been by now, which proves the
  // order.
  EXPECT_EQ(Host.Releases[0].FileRequestsBefore, 0u);
  EXPECT_EQ(Port.FileRequests.size(), 1u);

  // "&Nouveau" empties the dataset first, then resets.
  Load("cpu.arff");
  Answer("class", {"MMAX"});
  Commands.Essai1Click();
  Commands.Execute(D::New);
  ExpectEdition();
  ASSERT_EQ(Host.Releases.size(), 2u);
  // At the release the dataset no longer had the 209 examples of cpu.arff. The emptied one counts
  // one example, not zero.
  EXPECT_EQ(Host.Releases[1].Examples, 1);

  // "&Importer..." resets first; saving does not reset.
  Load("cpu.arff");
  Answer("class", {"MMAX"});
  Commands.Essai1Click();
  Commands.Execute(D::SaveAs);  // cancelled
  ExpectAnalysis();
  EXPECT_EQ(Host.Releases.size(), 2u);
  Commands.Execute(D::Import);
  ExpectEdition();
  EXPECT_EQ(Host.Releases.size(), 3u);

  Commands.Execute(D::Quit);
  // Quitting releases the windows once more, even though the import has already brought back
  // edition mode.
  EXPECT_EQ(Host.Releases.size(), 4u);
  EXPECT_TRUE(Host.Closed);
}

TEST_F(DrovaskCommands, EditingHelpAndAboutGoToTheirPlaces) {
  // Execute returns true for an item it handles itself. These four are passed to the grid in the
  // order given.
  for (D item : {D::Cut, D::Copy, D::Paste, D::Replace}) EXPECT_TRUE(Commands.Execute(item));
  EXPECT_EQ(Host.GridCommands, (std::vector<TManipCommand>{TManipCommand::Cut, TManipCommand::CopySelection,
                                                           TManipCommand::Paste, TManipCommand::Replace}));
  Commands.Execute(D::Index);
  EXPECT_EQ(Host.HelpContexts, std::vector<int32_t>{0});
  Commands.Execute(D::About);
  EXPECT_EQ(Port.DialogClasses, std::vector<std::string>{"TAboutBox"});
  // False tells the caller that the item was not handled here.
  EXPECT_FALSE(Commands.Execute(D::Tile));  // the window's own
}

TEST_F(DrovaskCommands, SingletonWindowsOpenOnceUntilReset) {
  int builds = 0;
  RegisterSingletonWindow(TSingletonWindow::Charts, [&builds](const TRegressionDescription&, const TCurrentRegression& r) {
    // The factory receives the regression just estimated: MMAX and the constant.
    EXPECT_EQ(r.P(), 2);
    ++builds;
    return std::make_shared<TProbeWindow>();
  });
  Load("cpu.arff");
  Answer("class", {"MMAX"});
  Commands.Essai1Click();
  Commands.Execute(D::Charts);
  Commands.Execute(D::Charts);
  EXPECT_EQ(builds, 1);
  EXPECT_EQ(Port.Results.size(), 3u);  // the result window, the normality window, then the charts
  // Holding this pointer keeps the first window alive past the reset. A second window can then not
  // be allocated at the same address, which would make the last comparison of this test
  // meaningless.
  const auto first = Commands.Singleton(TSingletonWindow::Charts);
  ASSERT_NE(first, nullptr);

  Commands.Rinitialiser1Click();
  EXPECT_EQ(Commands.Singleton(TSingletonWindow::Charts), nullptr);
  Commands.Execute(D::Charts);  // no regression: nothing
  EXPECT_EQ(builds, 1);
  Answer("class", {"MMAX"});
  Commands.Essai1Click();
  Commands.Execute(D::Charts);
  EXPECT_EQ(builds, 2);
  EXPECT_NE(Commands.Singleton(TSingletonWindow::Charts), first);
}

TEST_F(DrovaskCommands, TheEstimationOpensTheNormalityWindowWhenThereIsOne) {
  // A registered factory takes the place of TFrmNormaliteResidus, the window the estimation
  // otherwise shows.
  RegisterSingletonWindow(TSingletonWindow::Normality, [](const TRegressionDescription&, const TCurrentRegression&) {
    return std::make_shared<TProbeWindow>();
  });
  Load("cpu.arff");
  Answer("class", {"MMAX"});
  Commands.Essai1Click();
  ASSERT_EQ(Port.Results.size(), 2u);
  EXPECT_EQ(Port.Results[0]->WindowClass(), "TFrmRsltParam");
  EXPECT_EQ(Port.Results[1]->WindowClass(), "TProbeWindow");
  Commands.Execute(D::NormalityTest);  // already open
  EXPECT_EQ(Port.Results.size(), 2u);
}

TEST_F(DrovaskCommands, TheResultCommandsOpenTheirWindowsAndDialogs) {
  Commands.Execute(D::HenryLine);  // no regression yet: nothing
  EXPECT_TRUE(Port.Messages.empty());
  EXPECT_TRUE(Port.Results.empty());
  Load("cpu.arff");
  Answer("class", {"MMAX", "CACH"});
  Commands.Essai1Click();
  // Five commands but only four new windows: the estimation has already opened the normality
  // window, and the first command does not build another.
  for (D item : {D::NormalityTest, D::HenryLine, D::AutocorrelationTest, D::DFBetas, D::InfluentialPoints})
    Commands.Execute(item);
  std::vector<std::string> classes;
  for (const auto& r : Port.Results) classes.push_back(r->WindowClass());
  EXPECT_EQ(classes, (std::vector<std::string>{"TFrmRsltParam", "TFrmNormaliteResidus", "TFrmGrNormalite",
                                               "TFrmTstAuto", "TFrmDfBetas", "TFrmAberrants"}));

  // The dialogs run with the current regression; their fields stay for the
  // next showing.
  Port.Dialogs.push_back([](platform::DialogRequest& request) {
    auto& dialog = dynamic_cast<TFrmTraiterAuto&>(request);
    EXPECT_TRUE(dialog.BitBtn3Click());
    return false;
  });
  Port.Dialogs.push_back([](platform::DialogRequest& request) {
    auto& dialog = dynamic_cast<TFrmTestHetero&>(request);
    // Seven names, as many as cpu.arff has columns, and not just the two exogenous variables of
    // the model.
    EXPECT_EQ(dialog.LstVar.Names.size(), 7u);
    dialog.RGHete = TFrmTestHetero::BreuschPagan;
    dialog.LstVar.Selected[2] = true;
    EXPECT_TRUE(dialog.BitBtn1Click());
    return false;
  });
  Port.Dialogs.push_back([](platform::DialogRequest& request) {
    auto& dialog = dynamic_cast<TFrmTraiterHetero&>(request);
    dialog.RGTraiterHetero = TFrmTraiterHetero::PowerOfExpectation;
    EXPECT_TRUE(dialog.BitBtn1Click());
    return false;
  });
  for (D item : {D::AutocorrelationTreatment, D::HeteroscedasticityTest, D::HeteroscedasticityTreatment})
    Commands.Execute(item);
  EXPECT_EQ(Port.DialogClasses, (std::vector<std::string>{"TFrmParametres", "TFrmTraiterAuto", "TFrmTestHetero",
                                                          "TFrmTraiterHetero"}));
  // Read after the dialogs have closed: the commands own these dialog objects, so their results
  // and choices outlive the showing.
  EXPECT_EQ(Commands.TraiterAuto().ListeRho.size() > 0, true);
  EXPECT_EQ(Commands.TestHetero().MemoResults.size(), 3u);
  EXPECT_EQ(Commands.TestHetero().RGHete, TFrmTestHetero::BreuschPagan);
  EXPECT_FALSE(Commands.TraiterHetero().MemoReg.empty());
  Commands.Execute(D::Charts);
  EXPECT_TRUE(Port.Messages.empty());
  EXPECT_EQ(Port.Results.back()->WindowClass(), "TFrmGraphiques");
  ExpectAnalysis();
}

// The charts keep Y, X b and Y - X b of the regression, and the ranges of the
// axes with a margin outwards on both sides, negative values included.
TEST_F(DrovaskCommands, TheChartsKeepTheFitAndRangesThatHoldEveryPoint) {
  // The means are 3 for x and -2.6 for y, which gives the slope 25 / 10 = 2.5 and the constant
  // -2.6 - 2.5 * 3 = -10.1.
  Grid.ReplaceDataset(Columns({"y", "x"}, {{-8, -5, -1, -2, 3}, {1, 2, 3, 4, 5}}));
  Answer("y", {"x"});
  Commands.Essai1Click();
  Commands.Execute(D::Charts);
  auto charts = std::dynamic_pointer_cast<TFrmGraphiques>(Commands.Singleton(TSingletonWindow::Charts));
  ASSERT_NE(charts, nullptr);
  EXPECT_EQ(charts->Caption(), "Graphiques");
  // y = -10.1 + 2.5 x: fitted -7.6, -5.1, -2.6, -0.1, 2.4.
  const std::vector<double> fitted = {-7.6, -5.1, -2.6, -0.1, 2.4};
  ASSERT_EQ(charts->YHat.size(), 5u);
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_NEAR(charts->YHat[i], fitted[i], 1e-12);
    EXPECT_NEAR(charts->E[i], charts->Y[i] - fitted[i], 1e-12);
  }
  // One range serves both Y and the fitted values. Y goes further on both sides, -8 against -7.6
  // and 3 against 2.4, so the bounds are -8 * 1.05 and 3 * 1.05.
  EXPECT_DOUBLE_EQ(charts->Common.Min, -8.4);  // Y's -8, 5 % further out
  EXPECT_DOUBLE_EQ(charts->Common.Max, 3.15);
  // Y less the fitted values gives -0.4, 0.1, 1.6, -1.9 and 0.6. The ends -1.9 and 1.6 move out by
  // 5 % to -1.995 and 1.68.
  EXPECT_NEAR(charts->Residuals.Min, -1.9 * 1.05, 1e-12);  // residuals -0.4 .. 1.6
  EXPECT_NEAR(charts->Residuals.Max, 1.6 * 1.05, 1e-12);

  // The factor depends on the sign, because outwards means larger in size on one side and smaller
  // on the other. A minimum of -4 becomes -4.2 but one of 1 becomes 0.95; a maximum of 2 becomes
  // 2.1 but one of -2 becomes -1.9. Two zeros would leave an axis of no width, so they give -0.5
  // to 0.5.
  const struct {
    std::vector<double> Values;
    TChartRange Range;
  } ranges[] = {{{-4, -2}, {-4.2, -1.9}}, {{-1, 2}, {-1.05, 2.1}}, {{1, 2}, {0.95, 2.1}}, {{0, 0}, {-0.5, 0.5}}};
  for (const auto& r : ranges) {
    const TChartRange got = ChartRange(r.Values);
    EXPECT_DOUBLE_EQ(got.Min, r.Range.Min);
    EXPECT_DOUBLE_EQ(got.Max, r.Range.Max);
  }
}

// "Regression SUR...": the dialog with its block panel, the blocks back to
// "2", a result window of one tab per block, and analysis mode without the
// results of the ordinary regression; refusals leave everything as it was.
TEST_F(DrovaskCommands, TheSeeminglyUnrelatedRegressionsOpenTheirWindow) {
  Load("cpu.arff");
  // A value other than "2", so that the check in the dialog shows the command sets the field back
  // before showing it.
  Commands.Parametres().Blocks = "7";
  Port.Dialogs.push_back([](platform::DialogRequest& request) {
    auto& dialog = dynamic_cast<TFrmParametres&>(request);
    EXPECT_TRUE(dialog.BlockPanelShown);
    EXPECT_EQ(dialog.Blocks, "2");
    dialog.DropEndogenous("class");
    dialog.DropExogenous({"MMAX", "CACH"});
    dialog.Blocks = "3";
    return dialog.OkEnabled();
  });
  Commands.Execute(D::RegressionSUR);
  // This message does not stop the estimation: the two examples left over are dropped and each of
  // the three blocks has 69.
  EXPECT_EQ(Port.MessageTexts(), std::vector<std::string>{SIncompleteSubdivision});  // 209 = 3 x 69 + 2
  // A single window: the normality window does not follow here, unlike after an ordinary
  // regression.
  ASSERT_EQ(Port.Results.size(), 1u);
  auto window = std::dynamic_pointer_cast<TFrmResultSUR>(Port.Results[0]);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->Tabs().size(), 3u);
  EXPECT_EQ(window->Results().T, 69);
  EXPECT_EQ(Commands.Mode(), TDrovaskMode::Analysis);
  EXPECT_EQ(Commands.Regression(), nullptr);
  EXPECT_FALSE(Commands.Menu.Enabled(D::Results));
  EXPECT_FALSE(Commands.Menu.Enabled(D::RegressionSUR));
  EXPECT_EQ(Port.StatusTexts[0].back(), SModeAnalysis);
  Commands.Execute(D::Reset);
  ExpectEdition();

  // Zero and a negative count, one block more than the 209 examples, and a number too large for 32
  // bits.
  for (const char* blocks : {"0", "-1", "210", "99999999999"}) {
    Port.Messages.clear();
    Port.Dialogs.push_back([blocks](platform::DialogRequest& request) {
      auto& dialog = dynamic_cast<TFrmParametres&>(request);
      dialog.DropEndogenous("class");
      dialog.DropExogenous({"MMAX"});
      dialog.Blocks = blocks;
      // Answers OK without asking OkEnabled, so the refusal has to come from the command itself.
      return true;
    });
    Commands.Execute(D::RegressionSUR);
    ASSERT_EQ(Port.Messages.size(), 1u) << blocks;
    EXPECT_EQ(Port.Messages[0].Kind, platform::MessageKind::Error);
    // The one window is that of the successful run above, since a reset does not empty the port's
    // list. The refusals added none.
    EXPECT_EQ(Port.Results.size(), 1u);
    ExpectEdition();
  }
}

// The regressions of degenerate.arff that cannot be estimated say why, in
// the program's language, and leave nothing behind.
TEST_F(DrovaskCommands, TheRegressionsThatCannotBeEstimatedSayWhy) {
  Load("degenerate.arff");
  // The column d is a combination of a and b only up to the rounding of 32-bit values. It must be
  // found singular all the same, so a test for an exact zero would not be enough.
  const struct {
    const char* Endogenous;
    std::vector<std::string> Exogenous;
    std::string Message;
  } cases[] = {
      {"y", {"a", "b", "c"}, "Matrice singulière"},  // c = 2a - 3b
      {"y", {"a", "b", "d"}, "Matrice singulière"},  // d = 0.1a + 0.3b in 32 bits
      {"exact", {"a", "b"}, MsgPerfectFit},
      {"k", {"a", "b"}, MsgConstantEndogenous},
      {"y", {"a", "gap"}, MsgNoExampleLeft},
  };
  for (const auto& c : cases) {
    // The parentheses make a std::string first. Without them two C strings would be added, which
    // does not compile.
    SCOPED_TRACE(c.Endogenous + (" on " + c.Exogenous.back()));
    Port.Messages.clear();
    Answer(c.Endogenous, c.Exogenous);
    Commands.Essai1Click();
    // The whole list is compared, so a second message or any text added to the expected one fails
    // the case.
    EXPECT_EQ(Port.MessageTexts(), std::vector<std::string>{c.Message});
    EXPECT_TRUE(Port.Results.empty());
    ExpectEdition();
  }
  // The sound regression of the same file is estimated.
  Port.Messages.clear();
  // With a and b alone the fit succeeds, which shows that the added columns c and d caused the
  // singular matrices.
  Answer("y", {"a", "b"});
  Commands.Essai1Click();
  ExpectAnalysis();
  ASSERT_NE(ResultWindow(), nullptr);
}

// cpu.arff, class on the six others with a constant, against R:
// coefficients and standard errors of lm, qt(0.975, 202) = 1.9717773847,
// qt(0.95, 202) = 1.6524319636, the CHMIN p-value 0.7523591685.
TEST_F(DrovaskCommands, TheResultWindowGivesRsFigures) {
  Load("cpu.arff");
  Answer("class", CpuExogenous);
  Commands.Essai1Click();
  ASSERT_NE(ResultWindow(), nullptr);
  const TFrmRsltParam& w = *ResultWindow();
  EXPECT_EQ(w.PnlEndo, " Variable endogène : class");
  EXPECT_EQ(w.PnlR2, " Coefficient de détermination : 0.864891");
  EXPECT_EQ(w.PnlR2C, " Coefficient de détermination corrigé : 0.860878");

  const TSaveCopyGrid& prm = *w.Prm;
  ASSERT_EQ(prm.Lignes(), 7);
  EXPECT_EQ(prm.GetCell(1, 0), "Coefficients");
  EXPECT_EQ(prm.GetCell(6, 0), "p-value");
  EXPECT_EQ(prm.GetCell(0, 7), "Constante");
  // The constant's coefficient and standard error, and the Student quantile for a level of 95 with
  // 209 - 7 = 202 degrees of freedom.
  const double b = -55.893933607024472, s = 8.0450055701025445, q95 = 1.9717773847;
  // Row 7 is the constant. Its bounds are b less and plus q95 * s, with q95 * s about 15.863:
  // -71.757 and -40.031. The t value b / s is about -6.948. Cells give floats, so the expected
  // values are narrowed before the comparison.
  EXPECT_FLOAT_EQ(prm.GetCellValue(1, 7), float(b));
  EXPECT_FLOAT_EQ(prm.GetCellValue(2, 7), float(b - q95 * s));
  EXPECT_FLOAT_EQ(prm.GetCellValue(3, 7), float(b + q95 * s));
  EXPECT_FLOAT_EQ(prm.GetCellValue(4, 7), float(s));
  EXPECT_FLOAT_EQ(prm.GetCellValue(5, 7), float(b / s));
  EXPECT_NEAR(prm.GetCellValue(6, 5), 0.7523591685, 1e-6);
  // The text shows six significant digits, while GetCellValue above still gives the value at float
  // precision.
  EXPECT_EQ(prm.GetCell(1, 7), "-55.8939");

  const TSaveCopyGrid& anova = *w.Anova;
  EXPECT_EQ(anova.GetCell(0, 1), "Expliqués");
  EXPECT_EQ(anova.GetCell(3, 0), "Carrés moyens");
  EXPECT_NEAR(anova.GetCellValue(1, 3), 5380237.1388, 0.5);
  // The degrees of freedom add up: 6 explained and 202 residual make 208, one less than the 209
  // examples.
  EXPECT_EQ(anova.GetCellValue(2, 1), 6);
  EXPECT_EQ(anova.GetCellValue(2, 2), 202);
  EXPECT_EQ(anova.GetCellValue(2, 3), 208);
  // The residual sum of squares is its degrees of freedom times the residual variance, about
  // 726920.
  EXPECT_NEAR(anova.GetCellValue(1, 2), 202 * 3598.6144317010371, 0.1);
  EXPECT_NEAR(anova.GetCellValue(3, 2), 3598.6144317, 1e-3);
  // F is worked out from R squared alone, as explained over residual mean square; the total sum of
  // squares cancels out. It comes to about 215.5.
  EXPECT_NEAR(anova.GetCellValue(4, 1), (0.86489069227686721 / 6) / ((1 - 0.86489069227686721) / 202), 1e-3);
  EXPECT_NEAR(anova.GetCellValue(5, 1), 0, 1e-6);
  EXPECT_TRUE(anova.GetCell(3, 3).empty());  // no mean square for the total

  ASSERT_EQ(w.ZPZM1->Colonnes(), 7);
  EXPECT_EQ(w.ZPZM1->GetCell(7, 0), "Constante");
  // The diagonal of the inverse matrix times the residual variance is the squared standard error,
  // here about 64.72.
  EXPECT_NEAR(w.ZPZM1->GetCellValue(7, 7) * 3598.6144317010371, s * s, 1e-3);

  // A level of 90 narrows the window's bounds, not those of the report.
  const std::string report95 = w.Report;
  Commands.Rinitialiser1Click();
  Port.Results.clear();
  Answer("class", CpuExogenous, true, "90");
  Commands.Essai1Click();
  ASSERT_NE(ResultWindow(), nullptr);
  // The smaller quantile brings the lower bound in from about -71.757 to about -69.188.
  EXPECT_FLOAT_EQ(ResultWindow()->Prm->GetCellValue(2, 7), float(b - 1.6524319636 * s));
  EXPECT_EQ(ResultWindow()->Report, report95);
}

TEST_F(DrovaskCommands, AModelWithoutConstantAndOneVariableLeavesTheExplainedMeanSquareEmpty) {
  Load("cpu.arff");
  Answer("class", {"MMAX"}, false);
  Commands.Essai1Click();
  ASSERT_NE(ResultWindow(), nullptr) << Port.MessageTexts().back();
  const TSaveCopyGrid& anova = *ResultWindow()->Anova;
  // One coefficient and no constant leave 0 explained degrees of freedom. The mean square would
  // divide by zero, so its cell stays empty, and so does the F that depends on it.
  EXPECT_EQ(anova.GetCellValue(2, 1), 0);
  EXPECT_TRUE(anova.GetCell(3, 1).empty());
  EXPECT_TRUE(anova.GetCell(4, 1).empty());
  EXPECT_EQ(ResultWindow()->Prm->Lignes(), 1);
  EXPECT_EQ(ResultWindow()->Report.find("CONSTANTE"), std::string::npos);
}

TEST_F(DrovaskCommands, TheReportIsSavedAsText) {
  Load("missing.arff");
  Answer("y", {"x"});
  Commands.Essai1Click();
  ASSERT_NE(ResultWindow(), nullptr);
  // The process number keeps test programs running at the same time from writing to the same file.
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("drovask_report_" + std::to_string(::getpid()) + ".txt");
  // Queues the name that the save dialog will return.
  Port.Files.push_back(path.string());
  EXPECT_TRUE(ResultWindow()->SaveReport());
  ASSERT_EQ(Port.FileRequests.size(), 1u);
  EXPECT_EQ(Port.FileRequests[0].Filter, SReportFilter);
  // Binary mode keeps the report's \r\n as written; text mode could translate them on some
  // platforms and spoil the comparison.
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), ResultWindow()->Report);
  std::filesystem::remove(path);
  // The queue is empty now, so the dialog gives no name and SaveReport returns false.
  EXPECT_FALSE(ResultWindow()->SaveReport());  // cancelled
}

// The report and the result tables (as text and as a native data file) among
// the writers on a full disk and in a read-only folder
// (platform/testing/WriteFaults.h): the previous file stays, the error box
// names the file and the system's reason.
TEST_F(DrovaskCommands, TheReportAndResultTablesKeepThePreviousFileOnAFullDiskAndInAReadOnlyFolder) {
  Load("missing.arff");
  Answer("y", {"x"});
  Commands.Essai1Click();
  ASSERT_NE(ResultWindow(), nullptr);
  // Runs one save to the given target and returns all messages it showed, joined. CheckWriteFaults
  // gets this text from the writer, so messages from an earlier save must be cleared first.
  const auto told = [this](const std::filesystem::path& target, const std::function<void()>& save) {
    Port.Messages.clear();
    Port.Files.push_back(target.string());
    save();
    std::string text;
    for (const std::string& m : Port.MessageTexts()) text += m;
    return text;
  };
  const auto root = std::filesystem::temp_directory_path() / ("drovask_faults_" + std::to_string(::getpid()));
  // The two table cases make the same call and differ only in the extension of the target: .txt
  // for text, .fvm for the data file.
  const std::vector<writefaults::WriterCase> writers = {
      {"regression report", "report.txt",
       [&](const std::filesystem::path& target) { return told(target, [&] { ResultWindow()->SaveReport(); }); }},
      {"result table as text", "anova.txt",
       [&](const std::filesystem::path& target) { return told(target, [&] { ResultWindow()->Anova->SaveToFile(); }); }},
      {"result table as data file", "anova.fvm",
       [&](const std::filesystem::path& target) { return told(target, [&] { ResultWindow()->Anova->SaveToFile(); }); }},
  };
  for (const writefaults::WriterCase& c : writers) writefaults::CheckWriteFaults(c, root);
  std::filesystem::remove_all(root);
}

#ifdef VARNEL_BENCH
// The bench driver and the program give the same report on the same files.
TEST_F(DrovaskCommands, TheReportIsTheBenchDriversOnTheSameFiles) {
  struct Case {
    const char* File;
    std::string Endogenous;
    std::vector<std::string> Exogenous;
    std::string Arguments;
  };
  // The arguments must describe the same model as the names before them, in the same order, or the
  // two reports would differ.
  const Case cases[] = {{"cpu.arff", "class", CpuExogenous, "--y class --x MYCT,MMIN,MMAX,CACH,CHMIN,CHMAX"},
                        {"missing.arff", "y", {"x"}, "--y y --x x"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.File);
    const std::string command =
        std::string(VARNEL_BENCH) + " ols " + DataFile(c.File) + " " + c.Arguments + " --report";
    std::string out;
    // If the driver cannot be started, out stays empty and the search for the report below fails
    // the test.
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
      char buffer[4096];
      for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
      EXPECT_EQ(::pclose(pipe), 0);
    }
    // What the driver prints before this heading is not part of the report and is cut off.
    const std::size_t report = out.find("\r\nVariables");
    ASSERT_NE(report, std::string::npos) << out;

    // The previous case leaves analysis mode, in which no second estimation can start. Clearing
    // the results as well makes ResultWindow find the new window.
    Commands.Rinitialiser1Click();
    Port.Results.clear();
    Load(c.File);
    Answer(c.Endogenous, c.Exogenous);
    Commands.Essai1Click();
    ASSERT_NE(ResultWindow(), nullptr);
    EXPECT_EQ(ResultWindow()->Report, out.substr(report));
  }
}
#endif

}  // namespace
}  // namespace varnel
