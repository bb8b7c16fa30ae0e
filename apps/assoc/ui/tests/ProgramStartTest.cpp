// The association-rule program's start-up and main window on the offscreen
// platform.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>
#include <QToolBar>

#include "apps/assoc/ui/tests/PalvornTestPort.h"
#include "apps/assoc/ui/UDlgAbout.h"
#include "apps/assoc/ui/UFrmPalvorn.h"
#include "apps/assoc/ui/UFrmPreview.h"
#include "apps/assoc/ui/UFrmZSAssocRule.h"
#include "apps/assoc/ui/UPalvornStartup.h"
#include "core/data/ui/REMain.h"
#include "core/workbench/ui/UFrmEditor.h"
#include "core/workbench/ui/UFrmMain.h"
#include "platform/qt/QtTestSupport.h"

using namespace varnel;
using namespace varnel::assoc;
using palvorntest::TTestPort;

namespace {

void DescribeMenu(const QList<QAction*>& actions, int depth, std::vector<std::string>& lines) {
  for (QAction* a : actions) {
    std::string line(2 * depth, ' ');
    line += a->isSeparator() ? "-" : a->text().toStdString();
    if (!a->isVisible()) line += " [hidden]";
    else if (!a->isEnabled()) line += " [disabled]";
    lines.push_back(line);
    if (a->menu()) DescribeMenu(a->menu()->actions(), depth + 1, lines);
  }
}

// The table's entries described as DescribeMenu describes the menu bar.
std::vector<std::string> DescribeTable(const std::vector<TPalvornMenuEntry>& entries, int depth = 0) {
  std::vector<std::string> lines;
  for (const TPalvornMenuEntry& e : entries) {
    lines.push_back(std::string(2 * depth, ' ') + e.Caption + (e.Visible ? "" : " [hidden]"));
    for (std::string& line : DescribeTable(e.Items, depth + 1)) lines.push_back(std::move(line));
  }
  return lines;
}

void ProcessEvents() {
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QApplication::processEvents();
}

QMdiSubWindow* FrameOf(QWidget* w) { return qobject_cast<QMdiSubWindow*>(w->parentWidget()); }

}  // namespace

TEST(PalvornStart, StartsWithItsTwelveFormsMenuPanelAndToolBar) {
  const QString sample = QStringLiteral(VARNEL_TEST_DATA "/native/sample.FVM");
  TPalvornStartup startup(*qApp, {QStringLiteral("Palvorn"), sample}, std::make_unique<TTestPort>());
  TFrmMainForm& main = startup.Main();

  const std::vector<QWidget*> forms = startup.Forms();
  ASSERT_EQ(forms.size(), 12u);
  for (size_t i = 0; i < forms.size(); ++i) {
    const std::string& className = PalvornStartupFormClasses()[i];
    ASSERT_NE(forms[i], nullptr) << className;
    EXPECT_EQ(workbench::WindowClassName(forms[i]).toStdString(), className);
    EXPECT_EQ(forms[i]->windowTitle().toStdString(), PalvornFormCaption(className));
  }
  EXPECT_EQ(forms[0], &main);
  EXPECT_EQ(main.windowTitle(), QStringLiteral("Palvorn"));

  // The menu bar holds the menu table as it is, hidden items hidden (the
  // table's captions are checked with the commands' tests).
  std::vector<std::string> menu;
  DescribeMenu(main.menuBar()->actions(), 0, menu);
  EXPECT_EQ(menu, DescribeTable(PalvornMenuTable()));
  EXPECT_EQ(menu.size(), 24u);
  QStringList hints;
  for (QAction* a : main.ToolBar()->actions()) hints << a->text();
  EXPECT_EQ(hints, (QStringList{"New - Clear the data grid", "Open dataset", "Save dataset"}));
  QStringList captions;
  for (QLabel* l : main.PnlAnalysisInformation()->findChildren<QLabel*>()) captions << l->text();
  EXPECT_EQ(captions, (QStringList{"Selected attributes", "Selected examples", "Learning Parameters"}));

  // The editor holds the argument's dataset; shown, the report is minimised
  // and the editor maximised; the explorer stays hidden.
  workbench::TFrmLSEditor* editor = startup.Editor();
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->Grid().GetFileName(), sample.toStdString());
  EXPECT_EQ(editor->Grid().GetExampleCount(), 4);
  main.show();
  ProcessEvents();
  EXPECT_TRUE(FrameOf(startup.Form("TFrmAnalysisReport"))->isMinimized());
  EXPECT_TRUE(FrameOf(editor)->isMaximized());
  EXPECT_FALSE(startup.Form("TFrmAfficheAnalysisParameters")->isVisible());
  // Shown, the editor made every example a learning example.
  EXPECT_EQ(editor->Grid().GetLearningExamples().Size(), 4);

  // "Start analysis..." is offered once attributes are chosen.
  emit main.Action(TPalvornItem::AnalysisMenu)->menu()->aboutToShow();
  EXPECT_FALSE(main.Action(TPalvornItem::StartAnalysis)->isEnabled());
  editor->Grid().PredictiveAttributes.Add(editor->Grid().GetDataset().GetVariable(1));
  emit main.Action(TPalvornItem::AnalysisMenu)->menu()->aboutToShow();
  EXPECT_TRUE(main.Action(TPalvornItem::StartAnalysis)->isEnabled());

  // The about box, modal, with no web address.
  QString aboutTitle, program, edition;
  bool webShown = true;
  QTimer::singleShot(0, [&] {
    auto* about = qobject_cast<TAboutBoxForm*>(QApplication::activeModalWidget());
    if (!about) return;
    aboutTitle = about->windowTitle();
    program = about->ProgramName().text();
    edition = about->Edition().text();
    webShown = about->WebLink().isVisible();
    about->OkButton().click();
  });
  main.Action(TPalvornItem::HelpAbout)->trigger();
  EXPECT_EQ(aboutTitle, QStringLiteral("A propos"));
  EXPECT_EQ(program, QStringLiteral("Palvorn"));
  EXPECT_EQ(edition, QStringLiteral("Research Version"));
  EXPECT_FALSE(webShown);

  // Closing: the caption becomes "bye".
  EXPECT_TRUE(main.close());
  EXPECT_EQ(main.windowTitle(), QStringLiteral("bye"));
}

// The report preview, made at start-up and shown by nothing: its page header
// and footer, and one detail record per printing, the analysis report's text.
TEST(PalvornStart, TheReportPreviewHoldsOneDetailRecordPerPrinting) {
  TPalvornStartup startup(*qApp, {}, std::make_unique<TTestPort>());
  auto* preview = qobject_cast<TFrmPreviewReport*>(startup.Form("TFrmPreviewReport"));
  ASSERT_NE(preview, nullptr);
  EXPECT_FALSE(preview->isVisible());
  EXPECT_EQ(preview->PageHeader().text(), QStringLiteral("Varnel Report"));
  EXPECT_EQ(preview->PageHeader().font().pointSize(), 12);
  EXPECT_EQ(preview->PageFooter().text(), QStringLiteral("Ordel Lab Product"));
  EXPECT_EQ(preview->PageFooter().font().pointSize(), 8);
  EXPECT_TRUE(preview->PageFooter().alignment() & Qt::AlignRight);
  startup.Port().AppendReport("A line of the report");
  EXPECT_TRUE(preview->DetailText().contains(QStringLiteral("A line of the report")));
  EXPECT_FALSE(preview->NeedData());
  preview->BeforePrint();
  EXPECT_TRUE(preview->NeedData());
  EXPECT_FALSE(preview->NeedData());
}

// "Cascade" and "Tile" arrange the child windows; the "Window" menu lists
// them and brings one back.
TEST(PalvornStart, CascadeAndTileArrangeTheChildWindows) {
  TPalvornStartup startup(*qApp, {}, std::make_unique<TTestPort>());
  TFrmMainForm& main = startup.Main();
  main.resize(1200, 800);
  main.show();
  ProcessEvents();
  auto* viewer = new TfrmZSAssocRule(std::make_unique<TZSRuleBase>(1.0));
  main.AddChildWindow(viewer);
  FrameOf(startup.Form("TFrmAnalysisReport"))->showNormal();
  ProcessEvents();
  const QList<QMdiSubWindow*> children = main.MdiArea()->subWindowList();
  ASSERT_EQ(children.size(), 3);

  main.Action(TPalvornItem::WindowCascade)->trigger();
  ProcessEvents();
  QList<QPoint> corners;
  for (QMdiSubWindow* c : children) {
    EXPECT_FALSE(c->isMaximized());
    EXPECT_FALSE(c->isMinimized());
    corners << c->geometry().topLeft();
  }
  EXPECT_EQ(QSet<QPoint>(corners.begin(), corners.end()).size(), 3);  // stepped, not stacked

  main.Action(TPalvornItem::WindowTile)->trigger();
  ProcessEvents();
  for (int i = 0; i < children.size(); ++i)
    for (int j = i + 1; j < children.size(); ++j)
      EXPECT_FALSE(children[i]->geometry().intersects(children[j]->geometry())) << i << " " << j;

  // The window list, and an entry bringing a minimised child back.
  FrameOf(viewer)->showMinimized();
  QMenu* windows = main.Action(TPalvornItem::WindowMenu)->menu();
  emit windows->aboutToShow();
  QAction* entry = nullptr;
  for (QAction* a : windows->actions())
    if (a->text().endsWith(viewer->windowTitle())) entry = a;
  ASSERT_NE(entry, nullptr);
  entry->trigger();
  EXPECT_FALSE(FrameOf(viewer)->isMinimized());
}

// Started by the spreadsheet add-in, the program reads the dataset from the
// clipboard at once and leaves the clipboard as it was.
TEST(PalvornStart, TheSpreadsheetHandOverLeavesTheClipboard) {
  QApplication::clipboard()->setText(QStringLiteral("x\ty\r\n1,5\t2\r\n"));
  TPalvornStartup startup(*qApp, {QStringLiteral("Palvorn"), QStringLiteral("spreadsheet_speaking")},
                          std::make_unique<TTestPort>());
  const TApprentissageGrid& grid = startup.Editor()->Grid();
  EXPECT_EQ(grid.GetVariableCount(), 2);
  EXPECT_EQ(grid.GetExampleCount(), 1);
  EXPECT_EQ(grid.GetCell(1, 1), "1.5");
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("x\ty\r\n1,5\t2\r\n"));
}

TEST(PalvornStart, ProgramStartsAndClosesCleanly) {
  for (const QStringList& args : {QStringList{}, QStringList{QStringLiteral(VARNEL_TEST_DATA "/native/sample.FVM")}}) {
    auto run = varnel::platform::qt::RunProgramBriefly(QStringLiteral(VARNEL_BIN_DIR "/Palvorn"), args);
    ASSERT_TRUE(run.Started);
    ASSERT_TRUE(run.Finished) << run.Output.toStdString();
    EXPECT_FALSE(run.Crashed) << run.Output.toStdString();
    EXPECT_EQ(run.ExitCode, 0) << run.Output.toStdString();
  }
}
