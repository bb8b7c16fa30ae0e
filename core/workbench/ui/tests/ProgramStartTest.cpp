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

#include "QtPort.h"
#include "ScriptedPort.h"
#include "UAllMethods.h"
#include "QtTestSupport.h"
#include "REMain.h"
#include "UFrmDepart.h"
#include "UFrmEditor.h"
#include "UFrmMain.h"
#include "UGridView.h"
#include "UFrmMainCommands.h"
#include "ULearningSetAccess.h"
#include "UBaseClasseApprentissage.h"
#include "UCalcParameters.h"
#include "UListeIndividus.h"
#include "UWorkbenchStartup.h"

using namespace varnel;
using namespace varnel::workbench;

namespace {

// The menu bar as indented lines: caption ("-" for a separator) and the
// states that differ from visible, enabled and not ticked (a hidden action
// always reads as disabled, so only visible ones show it).
void DescribeMenu(const QList<QAction*>& actions, int depth, std::vector<std::string>& lines) {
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
  std::string WindowClass() const override { return "TFrmProbeResult"; }
};

void ProcessEvents() {
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QApplication::processEvents();
}

QStringList ChildClasses(QMdiArea* mdi) {
  QStringList classes;
  for (QMdiSubWindow* sub : mdi->subWindowList(QMdiArea::CreationOrder)) classes << WindowClassName(sub->widget());
  return classes;
}

}  // namespace

// A learner that records the examples it learns from, for the program's own
// "&Learning..." on the editor's grid.
std::vector<int32_t> gProgramLearned;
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
    editor->OpenMenu(TEditorItem::DataMenu);
    EXPECT_FALSE(editor->ItemAction(TEditorItem::DataMenu)->isEnabled());
    main.Commands().StopAnalysis();
    EXPECT_TRUE(lsGrid.Editing);
    EXPECT_TRUE(editor->ItemAction(TEditorItem::DataMenu)->isEnabled());
    lsGrid.ClearAnalysis();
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
  platform::qt::RegisterResultWindow("TFrmProbeResult", [](QWidget* parent, std::shared_ptr<platform::ResultObject>) {
    return new QTextEdit(parent);
  });
  TWorkbenchStartup startup(*qApp);
  TFrmMain& main = startup.Main();
  main.show();
  ProcessEvents();
  platform::Port().ShowResult(std::make_shared<TProbeResult>());
  platform::Port().ShowResult(std::make_shared<TProbeResult>());
  ASSERT_EQ(main.MdiArea()->subWindowList().size(), 4);

  main.Action(TMainItem::WindowCloseAll)->trigger();
  ProcessEvents();
  EXPECT_EQ(ChildClasses(main.MdiArea()), (QStringList{"TFrmLSEditor", "TFrmAnalysisReport"}));
  EXPECT_NE(startup.Form("TFrmAnalysisReport"), nullptr);
  EXPECT_NE(startup.Form("TFrmAfficheAnalysisParameters"), nullptr);
  EXPECT_FALSE(main.Action(TMainItem::StopAnalysis)->isEnabled());

  // Closing the main window with "Sto&p analysis" offered stops first.
  platform::Port().ShowResult(std::make_shared<TProbeResult>());
  main.Commands().Menu.SetEnabled(TMainItem::StopAnalysis, true);
  EXPECT_TRUE(main.close());
  ProcessEvents();
  EXPECT_EQ(ChildClasses(main.MdiArea()), (QStringList{"TFrmLSEditor", "TFrmAnalysisReport"}));
}

TEST(WorkbenchStart, SplashClosesItselfAfterTheEleventhTick) {
  QPointer<TFrmDepart> splash = new TFrmDepart;
  splash->show();
  EXPECT_TRUE(splash->Timer().isActive());
  EXPECT_EQ(splash->Timer().interval(), 100);
  EXPECT_EQ(splash->windowFlags() & Qt::FramelessWindowHint, Qt::FramelessWindowHint);
  EXPECT_EQ(splash->windowFlags() & Qt::WindowStaysOnTopHint, Qt::WindowStaysOnTopHint);
  EXPECT_FALSE(splash->close());  // refused before its time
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
