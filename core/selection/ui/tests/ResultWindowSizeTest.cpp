// The result windows of the workbench's analysis menu open at a size that
// shows what they hold: in the started workbench, maximised on a 1600 x 1000
// screen with vote.fvm, each command run with its dialogs' defaults opens its
// window, which shows every column of its tables titled and wide enough for
// its values, and every chart with its axes titled and its texts whole.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QComboBox>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include "core/data/grid/ApprentissageGrid.h"
#include "core/methods/UAllMethods.h"
#include "core/selection/USelectionCommands.h"
#include "core/selection/ui/USelectionWindows.h"
#include "core/workbench/ui/UFrmEditor.h"
#include "core/workbench/ui/UFrmMain.h"
#include "core/workbench/ui/UWorkbenchStartup.h"
#include "platform/qt/QtTestSupport.h"
#include "platform/Random.h"

using namespace varnel;
using namespace varnel::workbench;

namespace {

struct CommandCase {
  const char* Name;
  TMainItem Item;
  // The first attributes that predict the class; 0: all of them. The
  // commands that learn many times learn on a few.
  int32_t Attributes = 0;
  // The command shows a learned model's results: "&Learning" runs first,
  // then "Generate scores" on the same dataset.
  bool LearnFirst = false;
};

void PrintTo(const CommandCase& c, std::ostream* os) { *os << c.Name; }

const CommandCase Commands[] = {
    {"FeatureRanking", TMainItem::FeatureRanking, 5},
    {"Mifs", TMainItem::Mifs},
    {"PartialCorrelation", TMainItem::PartialCorrelation},
    {"BootstrapPartialCorrelation", TMainItem::BootstrapPartialCorrelation},
    {"ReliefF", TMainItem::ReliefF},
    {"Podbut", TMainItem::PodbutMethod},
    {"Wrapper", TMainItem::Wrapper, 5},
    {"CrossValidation", TMainItem::CrossValidation},
    {"Bootstrap632", TMainItem::Bootstrap632},
    {"LiftRocCurve", TMainItem::LiftRocCurve, 0, true},
};

class ResultWindowSize : public ::testing::TestWithParam<CommandCase> {};

}  // namespace

TEST_P(ResultWindowSize, ShowsItsTablesAndChartsWhole) {
  const CommandCase& c = GetParam();
  RegisterAllMethods();
  TWorkbenchStartup startup(*qApp, {QStringLiteral("Varnel_Research"),
                                    QStringLiteral(VARNEL_TEST_DATA "/../examples/vote.fvm")});
  RegisterSelectionCommands();
  varnel::selection::RegisterSelectionForms();
  platform::RandomSeed(5);
  TFrmMain& main = startup.Main();
  auto* editor = qobject_cast<TFrmLSEditor*>(startup.Form("TFrmLSEditor"));
  ASSERT_NE(editor, nullptr);
  TApprentissageGrid& grid = editor->Grid();
  const int32_t p = grid.GetDataset().Count();
  ASSERT_GT(p, 1);
  grid.SetClassAttribute(grid.GetDataset().GetVariable(p - 1));
  const int32_t predicting = c.Attributes > 0 ? std::min(c.Attributes, p - 1) : p - 1;
  for (int32_t i = 0; i < predicting; ++i) grid.PredictiveAttributes.Add(grid.GetDataset().GetVariable(i));
  main.resize(1600, 1000);
  main.show();
  QApplication::processEvents();

  // Every dialog is answered with OK, as a user who takes the defaults and
  // chooses the first entry of a list where nothing is chosen.
  QTimer answer;
  answer.setInterval(10);
  QObject::connect(&answer, &QTimer::timeout, [&] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!dialog) return;
    for (QListWidget* list : dialog->findChildren<QListWidget*>())
      if (list->count() > 0 && list->selectedItems().isEmpty()) list->setCurrentRow(0);
    for (QComboBox* box : dialog->findChildren<QComboBox*>())
      if (box->count() > 0 && box->currentIndex() < 0) box->setCurrentIndex(0);
    dialog->accept();
    // A dialog that refuses OK is cancelled, and the test sees no window.
    if (dialog->isVisible()) dialog->reject();
  });
  answer.start();
  QMdiArea& mdi = *main.MdiArea();
  if (c.LearnFirst) {
    main.Action(TMainItem::Learning)->trigger();
    QTest::qWait(300);
    main.Action(TMainItem::ScoresSameDataset)->trigger();
    QTest::qWait(300);
  }
  const QList<QMdiSubWindow*> before = mdi.subWindowList();
  main.Action(c.Item)->trigger();
  // The windows that follow a run on their timer see it end.
  QTest::qWait(1200);
  answer.stop();

  int opened = 0;
  for (QMdiSubWindow* sub : mdi.subWindowList()) {
    if (before.contains(sub) || !sub->isVisible()) continue;
    ++opened;
    QWidget& window = *sub->widget();
    EXPECT_TRUE(mdi.viewport()->rect().contains(sub->geometry())) << c.Name;
    // Each page of the window's tabs in turn.
    const QList<QTabWidget*> tabs = window.findChildren<QTabWidget*>();
    const int pages = tabs.isEmpty() ? 1 : int(tabs.front()->count());
    for (int page = 0; page < pages; ++page) {
      if (!tabs.isEmpty()) tabs.front()->setCurrentIndex(page);
      QApplication::processEvents();
      for (const std::string& fault : platform::qt::HiddenContent(window))
        ADD_FAILURE() << c.Name << " (" << sub->windowTitle().toStdString() << "): " << fault;
      platform::qt::SaveShot(window, QString::fromLatin1(c.Name) + QString::number(opened) +
                                         (page > 0 ? QStringLiteral("-") + QString::number(page + 1) : QString()));
    }
  }
  EXPECT_GE(opened, 1) << c.Name;
  main.Commands().StopAnalysis();
  QApplication::processEvents();
  EXPECT_TRUE(main.close());
}

INSTANTIATE_TEST_SUITE_P(AnalysisMenu, ResultWindowSize, ::testing::ValuesIn(Commands),
                         [](const ::testing::TestParamInfo<CommandCase>& info) { return info.param.Name; });
