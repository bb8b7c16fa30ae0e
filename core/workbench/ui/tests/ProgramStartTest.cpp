// The workbench's start-up and main window on the offscreen platform.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTextEdit>
#include <QToolBar>
#include <algorithm>
#include <filesystem>
#include <set>

#include "core/data/counting/UListeIndividus.h"
#include "core/data/ui/REMain.h"
#include "core/data/ui/UGridView.h"
#include "core/methods/UAllMethods.h"
#include "core/workbench/UBaseClasseApprentissage.h"
#include "core/workbench/UCalcParameters.h"
#include "core/workbench/UFrmMainCommands.h"
#include "core/workbench/ui/UFrmDepart.h"
#include "core/workbench/ui/UFrmEditor.h"
#include "core/workbench/ui/UFrmMain.h"
#include "core/workbench/ui/UWorkbenchStartup.h"
#include "core/workbench/ULearningSetAccess.h"
#include "platform/qt/QtPort.h"
#include "platform/qt/QtTestSupport.h"
#include "platform/ScriptedPort.h"

using namespace varnel;
using namespace varnel::workbench;

namespace {

// The menu bar as indented lines: caption ("-" for a separator) and the
// states that differ from visible, enabled and not ticked (a hidden action
// always reads as disabled, so only visible ones show it).
void DescribeMenu(const QList<QAction*>& actions, int depth, std::vector<std::string>& lines) {
  // Each action gives one line and its submenu follows directly at the next depth, with two spaces
  // per level. The "on same dataset" line under "&generate scores" is at depth 3, counting the
  // menu bar as 0, so it starts with six spaces. Actions without a menu end the recursion.
  for (QAction* a : actions) {
    std::string line(2 * depth, ' ');
    line += a->isSeparator() ? "-" : a->text().toStdString();
    if (!a->isVisible()) line += " [hidden]";
    else if (!a->isEnabled()) line += " [disabled]";
    if (a->isChecked()) line += " [ticked]";
    lines.push_back(line);
    if (a->menu()) DescribeMenu(a->menu()->actions(), depth + 1, lines);
  }
}

// Compared as a whole with what DescribeMenu collects, so order, indentation, separators and each
// "&" count. A change to a caption or to a start-up state must be made here too. The states are
// those right after start-up with a data file, before the test has opened any menu.
const std::vector<std::string> ExpectedMenu = {
    "&Induction method",
    "  &User defined algorithm... [hidden]",
    "  &Standard algorithm...",
    "  - [hidden]",
    "  &Feature construction... [hidden]",
    "  Feature s&election... [hidden]",
    "  - [hidden]",
    "  &Boosting strategies... [hidden]",
    "&Analysis",
    "  &Define class attribute...",
    "  &Select active examples...",
    "  -",
    "  Set &weight field... [disabled]",
    "  Set pr&iors...",
    "  Set c&osts...",
    "  Set positive class value...",
    "  -",
    "  &Learning...",
    "  Sto&p analysis",
    "  -",
    "  &Classification",
    "    on &same dataset",
    "    on &other dataset",
    "    -",
    "    &generate scores",
    "      on same dataset",
    "      on other dataset",
    "  &Test...",
    "  -",
    "  LIFT -- ROC curve...",
    "  -",
    "  &Error measurements",
    "    &Cross-Validation...",
    "    .632 &Bootstrap...",
    "    -",
    "    &Multiple Cross-Validation...",
    "    .632+ B&ootstrap...",
    "    -",
    "    &Stratified cross-validation",
    "    Clustered cross-validation",
    "    -",
    "    Bias-Variance Decomposition...",
    "  -",
    "  &Feature selection",
    "    &Filter",
    "      &ReliefF (mixed attributes)...",
    "      &PODBut Method (discrete attributes only)...",
    "      -",
    "      Partial &Correlation (binary attributes only)...",
    "      &Bootstrap partial correlation (binary attributes only)...",
    "      MIFS (discrete attributes only)...",
    "    &Wrapper...",
    "  - [hidden]",
    "  Personnal tests",
    "    Taille arbre C4.5",
    "    -",
    "    Valid-Croisée stratifiée",
    "    K-Means Filtering Examples",
    "    Test grappes pour fichiers réels",
    "    -",
    "    Feature ranking",
    "&Text [hidden]",
    "&View",
    "  &Toolbars [ticked]",
    "  &Status bar [ticked]",
    "  -",
    "  Project &explorer [ticked]",
    "&Window",
    "  &Cascade",
    "  &Tile",
    "  &Arrange icons",
    "  Clos&e All",
    "&Help",
    "  &Topics [hidden]",
    "  - [hidden]",
    "  &About...",
};

// A result window, as the commands' windows are shown through the port.
struct TProbeResult : platform::ResultObject {
  // This name is the key under which a form maker is registered with RegisterResultWindow, so the
  // two strings must match for the Qt port to find the window.
  std::string WindowClass() const override { return "TFrmProbeResult"; }
};

void ProcessEvents() {
  // Deferred deletes are sent explicitly because processEvents leaves them pending when no event
  // loop is running, as here in the tests. Checks that a QPointer has become null after a close
  // depend on this.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QApplication::processEvents();
}

QStringList ChildClasses(QMdiArea* mdi) {
  QStringList classes;
  // Creation order does not change when another child is activated, so the expected lists can be
  // written as fixed sequences.
  for (QMdiSubWindow* sub : mdi->subWindowList(QMdiArea::CreationOrder)) classes << WindowClassName(sub->widget());
  return classes;
}

}  // namespace

// A learner that records the examples it learns from, for the program's own
// "&Learning..." on the editor's grid.
std::vector<int32_t> gProgramLearned;
// The learner is created by the Learning command from its registered class name, not by the test,
// so what it was given is kept in a global. Each Learning call replaces the former content.
class TProgramStubLearner : public TLearning {
 public:
  explicit TProgramStubLearner(const TLearningArgs& args) : TLearning(args) {}
  void Learning(const TListeIndividus& examples, TAnalysisGrid* grid) override {
    gProgramLearned.assign(examples.begin(), examples.end());
  }
  void Classify(const TObjectList&, int32_t, TModalite*& prediction, TVecteur&, double& confidence) override {
    prediction = nullptr;
    confidence = 0;
  }
};

// Follows one start-up object from construction through an analysis to closing. The steps share
// its state: the dataset loaded at the start is the one learnt on, and the analysis is cleared
// before the menu is checked without a class attribute, so the steps cannot be reordered freely.
TEST(WorkbenchStart, StartsWithItsFormsMenuAndWindowsAndCloses) {
  // Started with a native data file, as Varnel_Research FILE.
  const QString sample = QStringLiteral(VARNEL_TEST_DATA "/native/sample.FVM");
  RegisterAllMethods();
  TWorkbenchStartup startup(*qApp, {QStringLiteral("Varnel_Research"), sample});
  TFrmMain& main = startup.Main();

  // The forms in their order, the main window first; those still to come are
  // placeholders under their class names.
  const std::vector<QWidget*> forms = startup.Forms();
  ASSERT_EQ(forms.size(), StartupFormClasses().size());
  ASSERT_EQ(forms.size(), 32u);
  for (size_t i = 0; i < forms.size(); ++i) {
    ASSERT_NE(forms[i], nullptr);
    EXPECT_EQ(WindowClassName(forms[i]).toStdString(), StartupFormClasses()[i]);
  }
  EXPECT_EQ(forms[0], &main);
  EXPECT_EQ(StartupFormClasses()[2], "TFrmLSEditor");
  EXPECT_NE(qobject_cast<data::TFrmAnalysisReport*>(startup.Form("TFrmAnalysisReport")), nullptr);

  EXPECT_EQ(QApplication::applicationDisplayName(), QStringLiteral("Varnel Research Edition"));
  EXPECT_EQ(main.windowTitle(), QStringLiteral("Varnel Research Version 3.13"));
  ASSERT_NE(startup.Splash(), nullptr);
  EXPECT_TRUE(startup.Splash()->isVisible());

  std::vector<std::string> menu;
  DescribeMenu(main.menuBar()->actions(), 0, menu);
  EXPECT_EQ(menu, ExpectedMenu);
  // The listing shows only [hidden] for this item; asking the menu state itself tells that it is
  // disabled as well.
  EXPECT_FALSE(main.Commands().Menu.Enabled(TMainItem::FeatureSelectionMethod));  // hidden and disabled

  // The tool bar and the two status panels.
  QStringList hints;
  for (QAction* a : main.ToolBar()->actions()) hints << (a->isSeparator() ? QStringLiteral("-") : a->toolTip());
  EXPECT_EQ(hints, (QStringList{"New - Clear the data grid", "-", "Open dataset", "Save dataset", "-",
                                "Export dataset"}));
  EXPECT_EQ(main.StatusPanelText(0), QStringLiteral("Improved ChAID (Tschuprow Goodness of Split)"));
  auto* panel1 = main.findChild<QLabel*>(QStringLiteral("MainStBarPanel1"));
  ASSERT_NE(panel1, nullptr);
  EXPECT_EQ(panel1->width(), 250);
  EXPECT_EQ(panel1->alignment() & Qt::AlignHCenter, Qt::AlignHCenter);

  // The learning-set editor holds the file's dataset; its cells read back
  // through the grid and through its view.
  auto* editor = qobject_cast<TFrmLSEditor*>(startup.Form("TFrmLSEditor"));
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->windowTitle(), QStringLiteral("Learning set editor"));
  TTransformGrid& grid = editor->Grid();
  EXPECT_EQ(grid.GetFileName(), sample.toStdString());
  EXPECT_EQ(grid.GetVariableCount(), 3);
  EXPECT_EQ(grid.GetExampleCount(), 4);
  // Grid cells are addressed column first, with row 0 for the variable names and column 0 for the
  // example labels, so the four examples are rows 1 to 4. The view's model below counts from 0,
  // row first, and keeps both headings apart: its index(0, 1) is the grid's cell (2, 1), "rouge"
  // in both.
  EXPECT_EQ(grid.GetCell(0, 0), "Label");
  EXPECT_EQ(grid.GetCell(1, 0), "Temp");
  EXPECT_EQ(grid.GetCell(3, 0), "Size");
  EXPECT_EQ(grid.GetCell(0, 2), "élève 2");
  EXPECT_EQ(grid.GetCell(0, 4), "twenty-five characters!!!");
  EXPECT_EQ(grid.GetCell(1, 1), "2");  // 1.5 with its one decimal as significant digits
  EXPECT_EQ(grid.GetCellLabel(2, 1), "rouge");
  EXPECT_EQ(grid.GetCellLabel(2, 4), "vert clair");
  EXPECT_EQ(grid.GetCellLabel(3, 2), "small");
  const data::TGridModel& cells = *editor->GridView().GridModel();
  EXPECT_EQ(cells.rowCount(), 4);
  EXPECT_EQ(cells.columnCount(), 3);
  EXPECT_EQ(cells.headerData(1, Qt::Horizontal, Qt::DisplayRole), QStringLiteral("Colour"));
  EXPECT_EQ(cells.headerData(1, Qt::Vertical, Qt::DisplayRole), QStringLiteral("élève 2"));
  EXPECT_EQ(cells.index(0, 1).data(), QStringLiteral("rouge"));
  EXPECT_EQ(cells.index(0, 0).data(), QStringLiteral("1.5"));  // one decimal place
  EXPECT_EQ(cells.index(1, 0).data(), QString());                // missing
  EXPECT_EQ(cells.index(3, 2).data(), QStringLiteral("7"));
  EXPECT_EQ(editor->StatusBar().PanelText(1), sample);
  EXPECT_EQ(editor->StatusBar().PanelText(3), QStringLiteral("Examples : 4"));
  EXPECT_TRUE(main.StatusPanelText(1).startsWith(QStringLiteral("Exec.Time : "))) << main.StatusPanelText(1).toStdString();
  EXPECT_TRUE(main.StatusPanelText(1).endsWith(QStringLiteral(" ms."))) << main.StatusPanelText(1).toStdString();

  // The main window's analysis commands reach the editor's grid: "&Learning..."
  // learns on it and locks it, stopping unlocks it and gives "&Data" back.
  ASSERT_EQ(main.Commands().LearningSet(), &editor->LearningSetAccess());
  {
    // Messages and windows of the analysis go to a scripted port meanwhile.
    platform::ScriptedPort scripted;
    // SetPort returns the port it replaces. That one is put back before the block ends, because
    // the scripted port is destroyed there and must no longer be the current one.
    platform::UiPort* qtPort = platform::SetPort(&scripted);
    TApprentissageGrid& lsGrid = editor->Grid();
    RegisterLearningClass<TProgramStubLearner>("TProgramStubLearner");
    AlgoParameters().Store.WriteString(SectionParameters, KeyMethodClassName, "TProgramStubLearner");
    AlgoParameters().Store.WriteInteger(SectionParameters, KeyHdl, 0);
    lsGrid.SetClassAttribute(lsGrid.GetDataset().FindVariable("Size"));
    lsGrid.PredictiveAttributes.Add(lsGrid.GetDataset().FindVariable("Colour"));
    main.Commands().Execute(TMainItem::Learning);
    EXPECT_TRUE(main.Commands().HasAnalysis());
    EXPECT_EQ(gProgramLearned, (std::vector<int32_t>{1, 2, 3, 4}));
    EXPECT_FALSE(lsGrid.Editing);
    EXPECT_EQ(editor->StatusBar().PanelText(0), QStringLiteral("Analysis"));
    // The lock is read after opening the menu, but the release further down is checked without
    // opening it again: stopping must give "&Data" back by itself.
    editor->OpenMenu(TEditorItem::DataMenu);
    EXPECT_FALSE(editor->ItemAction(TEditorItem::DataMenu)->isEnabled());
    main.Commands().StopAnalysis();
    EXPECT_TRUE(lsGrid.Editing);
    EXPECT_TRUE(editor->ItemAction(TEditorItem::DataMenu)->isEnabled());
    lsGrid.ClearAnalysis();
    // The scripted port keeps messages instead of showing them, so an unexpected one would pass
    // unseen; here each turns into a failure with its text.
    for (const auto& m : scripted.MessageTexts()) ADD_FAILURE() << m;
    platform::SetPort(qtPort);
  }

  // Shown: the editor and the report are child windows, the report
  // minimised with the data management line, the explorer docked.
  main.showMaximized();
  ProcessEvents();
  EXPECT_EQ(ChildClasses(main.MdiArea()), (QStringList{"TFrmLSEditor", "TFrmAnalysisReport"}));
  auto* report = static_cast<data::TFrmAnalysisReport*>(startup.Form("TFrmAnalysisReport"));
  EXPECT_TRUE(qobject_cast<QMdiSubWindow*>(report->parentWidget())->isMinimized());
  EXPECT_EQ(report->Editor().Lines(),
            std::vector<std::string>{"Data Management --> Not buffered, All features are available"});
  EXPECT_EQ(main.PanelDock()->widget(), startup.Form("TFrmAfficheAnalysisParameters"));
  EXPECT_TRUE(main.PanelDock()->isVisible());
  EXPECT_TRUE(startup.Form("TFrmLSEditor")->isVisible());

  // The view menu hides and shows the bars and the explorer.
  main.Action(TMainItem::ViewToolbars)->trigger();
  main.Action(TMainItem::ViewProjectExplorer)->trigger();
  EXPECT_FALSE(main.ToolBar()->isVisible());
  EXPECT_FALSE(main.Action(TMainItem::ViewToolbars)->isChecked());
  EXPECT_FALSE(main.PanelDock()->isVisible());
  main.Action(TMainItem::ViewToolbars)->trigger();
  main.Action(TMainItem::ViewProjectExplorer)->trigger();
  EXPECT_TRUE(main.ToolBar()->isVisible());
  EXPECT_TRUE(main.PanelDock()->isVisible());
  main.Action(TMainItem::ViewStatusBar)->trigger();
  EXPECT_FALSE(main.statusBar()->isVisible());
  EXPECT_FALSE(main.Action(TMainItem::ViewStatusBar)->isChecked());

  // Opening "&Analysis" without a class attribute offers no learning.
  emit main.Action(TMainItem::AnalysisMenu)->menu()->aboutToShow();
  EXPECT_FALSE(main.Action(TMainItem::Learning)->isEnabled());
  EXPECT_FALSE(main.Action(TMainItem::StopAnalysis)->isEnabled());
  EXPECT_TRUE(main.Action(TMainItem::DefineClassAttribute)->isEnabled());

  // Closing asks nothing.
  EXPECT_TRUE(main.close());
}

TEST(WorkbenchStart, StoppingReleasesEveryChildWindowButTheEditorTheReportAndTheExplorer) {
  // The maker is registered before the first ShowResult, which finds it by the object's
  // WindowClass; a plain text edit serves as the window.
  platform::qt::RegisterResultWindow("TFrmProbeResult", [](QWidget* parent, std::shared_ptr<platform::ResultObject>) {
    return new QTextEdit(parent);
  });
  TWorkbenchStartup startup(*qApp);
  TFrmMain& main = startup.Main();
  main.show();
  ProcessEvents();
  platform::Port().ShowResult(std::make_shared<TProbeResult>());
  platform::Port().ShowResult(std::make_shared<TProbeResult>());
  // Four children: the editor, the report and the two probes. The explorer sits in a dock and does
  // not count.
  ASSERT_EQ(main.MdiArea()->subWindowList().size(), 4);

  main.Action(TMainItem::WindowCloseAll)->trigger();
  ProcessEvents();
  EXPECT_EQ(ChildClasses(main.MdiArea()), (QStringList{"TFrmLSEditor", "TFrmAnalysisReport"}));
  EXPECT_NE(startup.Form("TFrmAnalysisReport"), nullptr);
  EXPECT_NE(startup.Form("TFrmAfficheAnalysisParameters"), nullptr);
  EXPECT_FALSE(main.Action(TMainItem::StopAnalysis)->isEnabled());

  // Closing the main window with "Sto&p analysis" offered stops first.
  platform::Port().ShowResult(std::make_shared<TProbeResult>());
  // No analysis runs at this point, so the item is enabled by hand to make closing take the path
  // that stops first. The probe shown just before is the evidence: it is gone afterwards, while
  // the two permanent windows remain.
  main.Commands().Menu.SetEnabled(TMainItem::StopAnalysis, true);
  EXPECT_TRUE(main.close());
  ProcessEvents();
  EXPECT_EQ(ChildClasses(main.MdiArea()), (QStringList{"TFrmLSEditor", "TFrmAnalysisReport"}));
}

TEST(WorkbenchStart, ClosingTheEditorOrTheReportMinimisesItAndTheWindowMenuBringsItBack) {
  TWorkbenchStartup startup(*qApp);
  TFrmMain& main = startup.Main();
  main.show();
  ProcessEvents();
  QMenu* windowMenu = main.Action(TMainItem::WindowMenu)->menu();
  // Emitting aboutToShow first has the menu list the current windows. An entry is matched by a
  // space plus the window's title at its end, so whatever stands before the title does not matter.
  // The result is null when no entry fits.
  auto entryOf = [&](const QWidget* window) -> QAction* {
    emit windowMenu->aboutToShow();
    for (QAction* a : windowMenu->actions())
      if (a->text().endsWith(QLatin1Char(' ') + window->windowTitle())) return a;
    return nullptr;
  };
  for (const char* className : {"TFrmLSEditor", "TFrmAnalysisReport"}) {
    SCOPED_TRACE(className);
    QWidget* window = startup.Form(className);
    // A QPointer turns null if closing destroys the frame, so a minimised frame can be told from a
    // deleted one without touching freed memory.
    QPointer<QMdiSubWindow> frame = qobject_cast<QMdiSubWindow*>(window->parentWidget());
    ASSERT_FALSE(frame.isNull());
    frame->close();
    ProcessEvents();
    ASSERT_FALSE(frame.isNull());
    EXPECT_TRUE(frame->isMinimized());
    QAction* entry = entryOf(window);
    ASSERT_NE(entry, nullptr);
    entry->trigger();
    EXPECT_FALSE(frame->isMinimized());
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(main.MdiArea()->currentSubWindow(), frame);
  }
  // Over a maximised child, a window comes back maximised.
  auto* editorFrame = qobject_cast<QMdiSubWindow*>(startup.Form("TFrmLSEditor")->parentWidget());
  auto* reportFrame = qobject_cast<QMdiSubWindow*>(startup.Form("TFrmAnalysisReport")->parentWidget());
  // The report is minimised first and the editor maximised after it, so that the report's entry is
  // triggered while the active child fills the area.
  reportFrame->close();
  editorFrame->showMaximized();
  entryOf(startup.Form("TFrmAnalysisReport"))->trigger();
  EXPECT_TRUE(reportFrame->isMaximized());
}

namespace {

// What a file command did: the file dialogs it opened, the messages it
// showed and the dataset it left.
struct TFileCommandEffect {
  std::vector<std::string> Dialogs;
  std::vector<std::string> Messages;
  int32_t Variables = 0;
  int32_t Examples = 0;
  // Compares all four fields, so two commands are equal only if they opened the same dialogs and
  // showed the same messages in the same order, and left the same counts.
  bool operator==(const TFileCommandEffect&) const = default;
};

}  // namespace

TEST(WorkbenchStart, ToolBarButtonsRunTheEditorsFileCommands) {
  // A copy of a data file, which Save may replace.
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "varnel_toolbar_buttons";
  std::filesystem::create_directories(folder);
  const std::string file = (folder / "sample.FVM").string();
  // overwrite_existing lets the test start from a fresh copy even if an earlier run left its
  // folder behind.
  std::filesystem::copy_file(VARNEL_TEST_DATA "/native/sample.FVM", file,
                             std::filesystem::copy_options::overwrite_existing);
  TWorkbenchStartup startup(*qApp, {QStringLiteral("Varnel_Research"), QString::fromStdString(file)});
  TFrmMain& main = startup.Main();
  auto* editor = qobject_cast<TFrmLSEditor*>(startup.Form("TFrmLSEditor"));
  ASSERT_NE(editor, nullptr);

  // The file is read again before each command; every question is answered No.
  auto effectOf = [&](QAction* action) {
    // Reloading makes each effect independent of the command before it, for example after New has
    // cleared the grid. The first argument is the program's name, as in a real command line; the
    // file follows.
    editor->ProcessCommandLine({QStringLiteral("Varnel_Research"), QString::fromStdString(file)});
    platform::ScriptedPort scripted;
    scripted.Answers.assign(4, platform::Answer::No);
    platform::UiPort* previous = platform::SetPort(&scripted);
    // A null action runs nothing and so yields the state right after loading, which serves as the
    // baseline.
    if (action) action->trigger();
    platform::SetPort(previous);
    TFileCommandEffect effect;
    for (const auto& r : scripted.FileRequests) effect.Dialogs.push_back(r.Filter);
    effect.Messages = scripted.MessageTexts();
    effect.Variables = editor->Grid().GetVariableCount();
    effect.Examples = editor->Grid().GetExampleCount();
    return effect;
  };
  const TFileCommandEffect untouched = effectOf(nullptr);
  ASSERT_EQ(untouched.Examples, 4);
  const std::pair<const char*, TEditorItem> buttons[] = {{"TBtnNew", TEditorItem::NewFile},
                                                         {"TBtnOpen", TEditorItem::OpenFile},
                                                         {"TBtnSave", TEditorItem::SaveFile},
                                                         {"TBtnExport", TEditorItem::Export}};
  for (const auto& [name, item] : buttons) {
    SCOPED_TRACE(name);
    QAction* button = main.ToolBar()->findChild<QAction*>(QString::fromLatin1(name));
    ASSERT_NE(button, nullptr);
    const TFileCommandEffect effect = effectOf(button);
    // Checked first, since two actions that both do nothing would also be equal to each other.
    // Only then does equality with the editor's own menu item show that the button runs the same
    // command.
    EXPECT_NE(effect, untouched);
    EXPECT_EQ(effect, effectOf(editor->ItemAction(item)));
  }
  std::filesystem::remove_all(folder);
}

TEST(WorkbenchStart, SplashClosesItselfAfterTheEleventhTick) {
  // The splash has no owner and the test never deletes it: it frees itself once closed, and the
  // QPointer shows when.
  QPointer<TFrmDepart> splash = new TFrmDepart;
  splash->show();
  EXPECT_TRUE(splash->Timer().isActive());
  EXPECT_EQ(splash->Timer().interval(), 100);
  EXPECT_EQ(splash->windowFlags() & Qt::FramelessWindowHint, Qt::FramelessWindowHint);
  EXPECT_EQ(splash->windowFlags() & Qt::WindowStaysOnTopHint, Qt::WindowStaysOnTopHint);
  EXPECT_FALSE(splash->close());  // refused before its time
  // Ticks are made by hand rather than waited for. Ten leave the window refusing to close; the
  // eleventh stops the timer and closes it, which at 100 ms a tick is about 1.1 seconds after the
  // timer starts.
  for (int i = 0; i < 10; ++i) splash->Tick();
  EXPECT_FALSE(splash->close());
  ProcessEvents();
  ASSERT_FALSE(splash.isNull());
  EXPECT_TRUE(splash->isVisible());
  splash->Tick();  // the eleventh
  EXPECT_FALSE(splash->Timer().isActive());
  ProcessEvents();
  EXPECT_TRUE(splash.isNull());  // closed and freed
}

TEST(WorkbenchStart, ProgramStartsAndClosesCleanly) {
  for (const QStringList& args : {QStringList{}, QStringList{QStringLiteral(VARNEL_TEST_DATA "/native/sample.FVM")}}) {
    auto run = varnel::platform::qt::RunProgramBriefly(QStringLiteral(VARNEL_BIN_DIR "/Varnel_Research"), args);
    ASSERT_TRUE(run.Started);
    ASSERT_TRUE(run.Finished) << run.Output.toStdString();
    EXPECT_FALSE(run.Crashed) << run.Output.toStdString();
    EXPECT_EQ(run.ExitCode, 0) << run.Output.toStdString();
  }
}

namespace {

// What the window and the port show, to tell what a command did.
struct TWindowTrace {
  // Lists the port appends to are kept as their lengths, which is enough to find later what was
  // added. Bars, analysis and columns are states and are kept as values. One trace is taken before
  // the command and one after it, both from the same port.
  TWindowTrace(TFrmMain& main, const platform::ScriptedPort& port, const TApprentissageGrid& grid)
      : Messages(port.Messages.size()),
        Dialogs(port.DialogClasses.size()),
        Results(port.Results.size()),
        Files(port.FileRequests.size()),
        Report(port.ReportLines.size()),
        Status(port.StatusTexts[0].size() + port.StatusTexts[1].size()),
        ToolBar(main.ToolBar()->isVisible()),
        StatusBar(main.statusBar()->isVisible()),
        Explorer(main.PanelDock()->isVisible()),
        Analysis(main.Commands().HasAnalysis()),
        Columns(grid.GetVariableCount()) {
    // Creation order keeps a mere change of the active window from looking like a new arrangement.
    // A child added or removed also changes the list.
    for (QMdiSubWindow* sub : main.MdiArea()->subWindowList(QMdiArea::CreationOrder)) Geometries << sub->geometry();
  }
  // What changed from before to now, one line a change.
  static std::vector<std::string> Changes(const TWindowTrace& before, const TWindowTrace& now,
                                          const platform::ScriptedPort& port) {
    std::vector<std::string> changes;
    // The old length is the index of the first new entry: with 3 messages before and 5 now,
    // entries 3 and 4 are reported. This holds as long as the port's lists only grow between the
    // two traces.
    for (size_t i = before.Messages; i < port.Messages.size(); ++i)
      changes.push_back("message " + port.Messages[i].Text);
    for (size_t i = before.Dialogs; i < port.DialogClasses.size(); ++i)
      changes.push_back("dialog " + port.DialogClasses[i]);
    for (size_t i = before.Results; i < port.Results.size(); ++i)
      changes.push_back("window " + port.Results[i]->WindowClass());
    if (now.Files != before.Files) changes.push_back("file dialog");
    if (now.Report != before.Report) changes.push_back("report");
    if (now.Status != before.Status) changes.push_back("status");
    if (now.ToolBar != before.ToolBar) changes.push_back("tool bar");
    if (now.StatusBar != before.StatusBar) changes.push_back("status bar");
    if (now.Explorer != before.Explorer) changes.push_back("explorer");
    if (now.Geometries != before.Geometries) changes.push_back("child windows arranged");
    // The direction matters for the rows that expect one or the other. An analysis started and
    // ended by the same command leaves no line.
    if (now.Analysis != before.Analysis) changes.push_back(now.Analysis ? "analysis" : "no analysis");
    if (now.Columns != before.Columns) changes.push_back("columns");
    return changes;
  }
  size_t Messages, Dialogs, Results, Files, Report, Status;
  bool ToolBar, StatusBar, Explorer, Analysis;
  int32_t Columns;
  QList<QRect> Geometries;
};

// The menus that lead to an item, outermost first.
bool MenuPath(const std::vector<TMenuEntry>& entries, TMainItem item, std::vector<TMainItem>& path) {
  // Depth-first search. An entry is pushed before its submenu is searched and popped if the item
  // is not there, so on success the path holds just the enclosing menus, without the item, and on
  // failure it is as it was on entry. For "on same dataset" below "&generate scores" it ends as
  // &Analysis, &Classification, &generate scores.
  for (const TMenuEntry& e : entries) {
    if (e.Item == item) return true;
    path.push_back(e.Item);
    if (MenuPath(e.Items, item, path)) return true;
    path.pop_back();
  }
  return false;
}

void LeafItems(const std::vector<TMenuEntry>& entries, std::set<TMainItem>& leaves) {
  for (const TMenuEntry& e : entries) {
    // An entry counts as a leaf if it has no entries of its own and is not None. The Text menu is
    // left out by name, since it is a menu without entries and would pass for a command.
    if (e.Item != TMainItem::None && e.Items.empty() && e.Item != TMainItem::TextMenu) leaves.insert(e.Item);
    LeafItems(e.Items, leaves);
  }
}

}  // namespace

// Every item of the menu, clicked where the menu offers it: each does
// something, or, for a part of the program still to come, says so; none is
// silent. The two items that are never enabled stay so.
TEST(WorkbenchStart, EveryMenuItemDoesSomethingOrSaysItIsNotAvailable) {
  TWorkbenchStartup startup(*qApp, {QStringLiteral("Varnel_Research"),
                                    QStringLiteral(VARNEL_TEST_DATA "/native/sample.FVM")});
  TFrmMain& main = startup.Main();
  main.show();
  ProcessEvents();
  platform::ScriptedPort scripted;
  // Swapped only after the start-up windows are up, so those are real children of the main window,
  // while what the commands show through the port is recorded.
  platform::UiPort* qtPort = platform::SetPort(&scripted);
  auto* editor = qobject_cast<TFrmLSEditor*>(startup.Form("TFrmLSEditor"));
  ASSERT_NE(editor, nullptr);
  TApprentissageGrid& grid = editor->Grid();
  RegisterLearningClass<TProgramStubLearner>("TProgramStubLearner");
  AlgoParameters().Store.WriteString(SectionParameters, KeyMethodClassName, "TProgramStubLearner");
  AlgoParameters().Store.WriteInteger(SectionParameters, KeyHdl, 0);
  // A method that uses priors, costs and a positive class.
  AlgoParameters().PriorsUsable = AlgoParameters().CostsUsable = AlgoParameters().PositiveValueNeeded = 1;
  grid.SetClassAttribute(grid.GetDataset().FindVariable("Size"));
  grid.PredictiveAttributes.Add(grid.GetDataset().FindVariable("Colour"));

  using I = TMainItem;
  // These two values of Shows are markers rather than change lines: "disabled" rows are checked to
  // be out of reach and never clicked, "not available" rows must give the standard message and
  // nothing else.
  const std::string disabled = "disabled";
  const std::string notAvailable = "not available";
  struct Row {
    I Item;
    bool WithModel;     // clicked while a model exists
    std::string Shows;  // what it shows among its changes
  };
  // The order carries state. Learning leaves a model that the StopAnalysis row then uses up, so
  // the loop learns again for ClassifySameDataset and stops again when it comes to
  // CrossValidation. The view rows each flip a bar once and leave it flipped for the rows after
  // them.
  const Row rows[] = {
      {I::UserDefinedAlgorithm, false, "dialog TFrmChooseAlgorithm"},
      {I::StandardAlgorithm, false, "dialog TFrmSelectStandardAlgorithm"},
      {I::FeatureConstruction, false, "dialog TFrmSelectFeatureConsMethod"},
      {I::FeatureSelectionMethod, false, disabled},
      {I::BoostingStrategies, false, "dialog TFrmSelectAggregation"},
      {I::DefineClassAttribute, false, "dialog TFrmSelectVar"},
      {I::SelectActiveExamples, false, "dialog TFrmSelectActiveSample"},
      {I::SetWeightField, false, disabled},
      {I::SetPriors, false, "dialog TFrmFixerPriors"},
      {I::SetCosts, false, "dialog TFrmFixerCouts"},
      {I::SetPositiveClass, false, "dialog TFrmFixerClassePositive"},
      {I::Learning, false, "analysis"},
      {I::StopAnalysis, true, "no analysis"},
      {I::ClassifySameDataset, true, "columns"},
      {I::ClassifyOtherDataset, true, "file dialog"},
      {I::ScoresSameDataset, true, "dialog TFrmPrmScores"},
      {I::ScoresOtherDataset, true, "file dialog"},
      {I::Test, true, "dialog TFrmChooseTest"},
      {I::LiftRocCurve, true, "dialog TFrmPrmLiftRocCurve"},
      {I::CrossValidation, false, "dialog TFrmCVPrm"},
      {I::Bootstrap632, false, "dialog TFrmBootstrapParameter"},
      {I::MultipleCrossValidation, false, "dialog TFrmMultipleCVPrm"},
      {I::Bootstrap632Plus, false, "dialog TFrmBootstrapParameter"},
      {I::StratifiedCrossValidation, false, "dialog TFrmCVStratPrm"},
      {I::ClusteredCrossValidation, false, "dialog TFrmGrappedCVPrm"},
      {I::BiasVarianceDecomposition, false, "message Idle sample must be initialized"},
      {I::ReliefF, false, notAvailable},
      {I::PodbutMethod, false, notAvailable},
      {I::PartialCorrelation, false, notAvailable},
      {I::BootstrapPartialCorrelation, false, notAvailable},
      {I::Mifs, false, notAvailable},
      {I::Wrapper, false, notAvailable},
      {I::TreeSizeC45, false, "dialog TFrmTestTreeSize"},
      {I::StratifiedCrossValidationBench, false, "window TFrmTestStratCV"},
      {I::KMeansFilteringExamples, false, "report"},
      {I::ClusterTestRealFiles, false, "window TFrmTestBoiterie"},
      {I::FeatureRanking, false, "window TfrmFeatureRanking"},
      {I::ViewToolbars, false, "tool bar"},
      {I::ViewStatusBar, false, "status bar"},
      {I::ViewProjectExplorer, false, "explorer"},
      {I::WindowCascade, false, "child windows arranged"},
      {I::WindowTile, false, "child windows arranged"},
      {I::WindowArrangeIcons, false, "child windows arranged"},
      {I::WindowCloseAll, true, "no analysis"},
      {I::HelpTopics, false, notAvailable},
      {I::HelpAbout, false, "dialog TFrmAboutBox"},
  };
  // Every item of the menu is walked.
  std::set<I> leaves, walked;
  LeafItems(MainMenuTable(), leaves);
  for (const Row& row : rows) walked.insert(row.Item);
  // Compared both ways: a new menu entry without a row fails, and so does a row whose item is no
  // longer in the table.
  EXPECT_EQ(walked, leaves);

  auto* editorWindow = qobject_cast<QMdiSubWindow*>(editor->parentWidget());
  ASSERT_NE(editorWindow, nullptr);
  for (const Row& row : rows) {
    const std::string caption = MainMenuEntry(row.Item).Caption;
    if (row.WithModel != main.Commands().HasAnalysis()) {
      if (row.WithModel) main.Commands().Execute(I::Learning);
      else main.Commands().StopAnalysis();
    }
    ASSERT_EQ(main.Commands().HasAnalysis(), row.WithModel) << caption;
    // The menus that lead to it open, as the user opens them.
    std::vector<I> path;
    ASSERT_TRUE(MenuPath(MainMenuTable(), row.Item, path)) << caption;
    // A hidden action reads as disabled: the menu state tells whether it is.
    auto enabled = [&](I item) {
      // FeatureConstruction is such a case: it is hidden at start-up, yet its row expects a
      // dialog, so whether it can be run must come from the menu state.
      QAction* a = main.Action(item);
      return a->isVisible() ? a->isEnabled() : main.Commands().Menu.Enabled(item);
    };
    bool offered = true;
    for (I menu : path) {
      // Sent outermost first and for each level, even after one proved disabled, because the
      // states are refreshed on this signal; reading a state before it could give the one left by
      // the previous row.
      emit main.Action(menu)->menu()->aboutToShow();
      offered = offered && enabled(menu);
    }
    QAction* action = main.Action(row.Item);
    ASSERT_NE(action, nullptr) << caption;
    offered = offered && enabled(row.Item);
    if (row.Shows == disabled) {
      EXPECT_FALSE(offered) << caption;
      continue;
    }
    EXPECT_TRUE(offered) << caption;

    // Brought to normal size first, since a geometry set on a minimised or maximised child would
    // not be its normal placement. Events are processed before the trace, so this move is not
    // taken for the command's effect.
    editorWindow->showNormal();
    editorWindow->setGeometry(7, 9, 211, 157);  // no arrangement puts it there
    ProcessEvents();
    const TWindowTrace before(main, scripted, grid);
    action->trigger();
    ProcessEvents();
    const std::vector<std::string> changes =
        TWindowTrace::Changes(before, TWindowTrace(main, scripted, grid), scripted);
    std::string shown;
    for (const std::string& c : changes) shown += "\n  " + c;
    // The caption loses its "&" but keeps its dots: for "&Wrapper..." the expected line is message
    // "Wrapper..." is not available in this version.
    const std::string told = "message \"" + QString::fromStdString(caption).remove('&').toStdString() +
                             "\" is not available in this version";
    if (row.Shows == notAvailable) {
      // Equality with the one-line list also rules out any other traced change. Other rows need
      // only contain their expected line, as a command may well change more than that, but they
      // must not claim to be unavailable.
      EXPECT_EQ(changes, std::vector<std::string>{told}) << caption << shown;
    } else {
      EXPECT_NE(std::find(changes.begin(), changes.end(), row.Shows), changes.end()) << caption << shown;
      EXPECT_EQ(std::find(changes.begin(), changes.end(), told), changes.end()) << caption << shown;
    }
  }
  // The model and the attributes are dropped while the scripted port still takes any message. The
  // Qt port then returns before closing, and before the scripted port is destroyed, which happens
  // ahead of the start-up object since it was declared later.
  main.Commands().StopAnalysis();
  grid.ClearAnalysis();
  platform::SetPort(qtPort);
  EXPECT_TRUE(main.close());
}
