// The progress windows: what they show of their selection while it runs and
// once it has ended, " Stop process" through the port's message loop, and the
// commands that copy a chosen subset into the grid's predictive attributes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QChartView>
#include <QLabel>
#include <QLineSeries>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScatterSeries>
#include <QTabBar>
#include <QTableWidget>
#include <QTimer>

#include "core/selection/UCalcBootstrapPartialCorrelation.h"
#include "core/selection/UCalcRelief.h"
#include "core/selection/UCalcTentativePODBUT.h"
#include "core/selection/tests/ScriptedWrapper.h"
#include "core/selection/tests/SelectionFixtures.h"
#include "core/selection/ui/USelectionWindows.h"
#include "core/workbench/ui/ALed.h"
#include "core/workbench/ui/Counter.h"
#include "platform/Random.h"
#include "platform/ScriptedPort.h"
#include "platform/qt/QtPort.h"

using namespace varnel;
using namespace varnel::seltest;
using namespace varnel::selection;

namespace {

// item() returns null for a cell that was never filled. Such a cell reads as an empty text, so a
// missing value fails a comparison instead of ending the test program.
QString Cell(const QTableWidget& grid, int row, int column) {
  const QTableWidgetItem* item = grid.item(row, column);
  return item ? item->text() : QString();
}
// The cell must hold an item: unlike in Cell, the pointer is used unchecked, so ask only for cells
// the window has filled.
QColor Ink(const QTableWidget& grid, int row, int column) { return grid.item(row, column)->foreground().color(); }

// The texts keep the list's order, so comparing two results also compares the order of their
// entries.
QStringList Items(const QListWidget& list, bool checkedOnly = false) {
  QStringList items;
  for (int i = 0; i < list.count(); ++i)
    if (!checkedOnly || list.item(i)->checkState() == Qt::Checked) items << list.item(i)->text();
  return items;
}

// Three discrete attributes and a class.
struct ThreeAttributes {
  // Six examples. "a" has the same values as the class and so predicts it exactly; "b" agrees with
  // it on four of the six; "c" leaves examples 1 and 4 undecided, which share the value 1 but not
  // the class. The tests that expect "a" to be picked first rest on this, so change the columns
  // with care.
  ThreeAttributes() {
    set.Discrete("a", 2, {1, 1, 2, 2, 1, 2});
    set.Discrete("b", 2, {1, 2, 1, 2, 1, 2});
    set.Discrete("c", 3, {1, 2, 3, 1, 2, 3});
    set.SetClass(set.Discrete("class", 2, {1, 1, 2, 2, 1, 2}, false));
  }
  // The selections are given the address of this set's Grid. Each test declares its data before
  // the selection and the window, so that it is destroyed after them.
  SelectionSet set;
};

}  // namespace

// The error of the subsets on the search's path is scripted, which fixes the outcome: "a" at .3,
// "a,b" at .1 as the best, then "a,b,c" at .2. The window is made before Run, because it fills
// itself while the search goes on; no tick is needed.
TEST(WrapperWindow, ShowsTheSubsetsColoursTheBestAndAppliesAChosenOne) {
  platform::ScopedScriptedPort port;
  ThreeAttributes data;
  auto wrapper = std::make_shared<Scripted<TFSWrapper>>(
      std::map<std::string, double>{{"a", .3}, {"a,b", .1}, {"a,b,c", .2}}, &data.set.Grid, data.set.Candidates(),
      data.set.Grid.GetClassAttribute(), TWrapperEstimation{});
  TFrmShowWrapperProgress window(wrapper);
  EXPECT_EQ(window.Panel->Title->text(), QStringLiteral(" Error vs. number of attributes "));
  const TListeIndividus examples;
  wrapper->Run(&examples, false, false);

  const QTableWidget& grid = *window.DrawGridSelection;
  // One column of labels and one for each of the three subsets. The five rows are the number of
  // attributes, the error rate and up to three names, so row 3 of column 2 is the second name of
  // "a,b".
  ASSERT_EQ(grid.columnCount(), 4);
  EXPECT_EQ(grid.rowCount(), 5);
  EXPECT_EQ(Cell(grid, 1, 0), QStringLiteral("Error rate"));
  EXPECT_EQ(Cell(grid, 0, 2), QStringLiteral("2"));
  EXPECT_EQ(Cell(grid, 1, 2), QStringLiteral("0.1000"));
  EXPECT_EQ(Cell(grid, 3, 2), QStringLiteral("b"));
  EXPECT_EQ(Ink(grid, 1, 2), QColor(0, 128, 0));  // the best
  EXPECT_EQ(Ink(grid, 1, 1), QColor(0, 0, 128));
  EXPECT_EQ(window.Points->count(), 3);
  // x is the number of attributes and y the error: the third subset has 3 attributes and an error
  // of 0.2.
  EXPECT_EQ(window.Points->at(2), QPointF(3, 0.2));
  // The forward search tries six subsets: three single attributes, two pairs with "a", then all
  // three.
  EXPECT_EQ(window.Panel->Iteration->Value(), QStringLiteral("6"));
  EXPECT_TRUE(window.Panel->LedStop->Value());  // the search has ended

  // "&Choose this subset feature" on the first column.
  window.ChooseSubset(1);
  EXPECT_EQ(data.set.PredictiveNames(), (std::vector<std::string>{"a"}));
  // The choice moves the green: column 1 was blue while "a,b" was the best, and turns green once
  // it is applied.
  EXPECT_EQ(Ink(*window.DrawGridSelection, 1, 1), QColor(0, 128, 0));
  window.ChooseSubset(0);  // the labels' column: nothing
  EXPECT_EQ(data.set.PredictiveNames(), (std::vector<std::string>{"a"}));
}

// The test makes no window itself. The registered form opens one during Run, and the click can
// reach it only if the search lets the port handle messages between its evaluations.
TEST(WrapperWindow, StopProcessReachesTheSearchThroughThePortsMessageLoop) {
  platform::qt::QtPort qt;
  // The port is shared by the whole test program, so the previous one is kept here and put back at
  // the end.
  platform::UiPort* previous = platform::SetPort(&qt);
  RegisterSelectionForms();
  ThreeAttributes data;
  auto wrapper = std::make_shared<Scripted<TFSWrapper>>(
      std::map<std::string, double>{{"a", .3}, {"a,b", .1}, {"a,b,c", .2}}, &data.set.Grid, data.set.Candidates(),
      data.set.Grid.GetClassAttribute(), TWrapperEstimation{});
  // The user clicks " Stop process" once the first subset is shown.
  QTimer click;
  // With an interval of 0 the timer fires whenever messages are handled, so the click comes soon
  // after the first solution.
  click.setInterval(0);
  QObject::connect(&click, &QTimer::timeout, [&] {
    // Before the first solution there would be nothing to keep, and the checks after Run expect
    // exactly one.
    if (wrapper->Solutions.Count() < 1) return;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* window = qobject_cast<TFrmShowWrapperProgress*>(w)) {
        window->Panel->BtnStop->click();
        click.stop();
      }
  });
  click.start();
  const TListeIndividus examples;
  wrapper->Run(&examples, false, true);
  EXPECT_EQ(wrapper->Solutions.Count(), 1);  // what was reached is kept
  // A full search makes six evaluations, so fewer shows that it was cut short.
  EXPECT_LT(wrapper->Evaluated.size(), 6u);
  EXPECT_EQ(JoinNames(*wrapper->Selected, ","), "a");
  // The window outlives Run and nothing here owns it. It is deleted while its port is still
  // installed, so that later tests don't find it among the top-level widgets.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (qobject_cast<TFrmShowWrapperProgress*>(w)) delete w;
  platform::SetPort(previous);
}

// The window follows the run by a timer that calls for a refresh every 500 ms. The test calls
// Tick() itself, so it neither waits nor needs an event loop.
TEST(WeightsWindows, ReliefFListsTheWeightsAndChecksThoseAboveTheThreshold) {
  platform::ScopedScriptedPort port;
  ThreeAttributes data;
  auto relief = std::make_shared<TReliefF>(&data.set.Grid, data.set.Candidates(), data.set.Grid.GetClassAttribute(),
                                           6, 0.05);
  TFrmCalcRelief window(relief);
  EXPECT_TRUE(window.TimerCompteur.isActive());
  EXPECT_EQ(window.TimerCompteur.interval(), 500);
  EXPECT_FALSE(window.BtnMajLstVar->isEnabled());
  // The example numbers are given here, all six of them in both lists.
  relief->RunOnSample({1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 6});
  window.Tick();
  EXPECT_FALSE(window.TimerCompteur.isActive());
  const std::vector<int32_t> order = relief->WeightOrder();
  EXPECT_EQ(Cell(*window.DrawPoids, 0, 1), QStringLiteral("Weights"));
  // Weights and Candidates share their index, and WeightOrder() lists these indexes in the order
  // shown. Row 0 holds the headings, so order[0] belongs in row 1.
  EXPECT_EQ(Cell(*window.DrawPoids, 1, 0), QString::fromStdString(relief->Candidates[size_t(order[0])]->Name));
  EXPECT_EQ(Cell(*window.DrawPoids, 1, 1),
            QString::number(double(relief->Weights[size_t(order[0])]), 'f', 5));
  QStringList above;
  for (TDataVar* a : relief->AboveThreshold()) above << QString::fromStdString(a->Name);
  EXPECT_EQ(Items(*window.LstChkVar, true), above);
  EXPECT_EQ(Items(*window.LstChkVar).size(), 3);
  // A click on a disabled button does nothing, so the test stops here rather than fail later on an
  // unchanged grid.
  ASSERT_TRUE(window.BtnMajLstVar->isEnabled());
  // "Update variables selection": the checked ones, in the list's order.
  window.LstChkVar->item(2)->setCheckState(Qt::Checked);
  window.BtnMajLstVar->click();
  QStringList grid;
  for (const std::string& name : data.set.PredictiveNames()) grid << QString::fromStdString(name);
  EXPECT_EQ(grid, Items(*window.LstChkVar, true));
}

TEST(WeightsWindows, BootstrapChecksTheAttributesAboveTheTolerance) {
  platform::ScopedScriptedPort port;
  platform::RandomSeed(2);
  ThreeAttributes data;
  auto boot = std::make_shared<TBootstrapPartial>(&data.set.Grid, data.set.Candidates(),
                                                  data.set.Grid.GetClassAttribute(), 0, 6, 4, 0.5);
  TFrmShowBootstrapPartial window(boot);
  EXPECT_EQ(window.Panel->Title->text(), QStringLiteral("Absolute frequency"));
  boot->Run(nullptr, false, false);
  // Known counts for a, b and c replace those of the run, so the checks don't depend on the random
  // draws. They must be set before Tick(), which fills the table and the list.
  boot->Frequencies = {4, 2, 3};
  window.Tick();
  EXPECT_EQ(Cell(*window.DrawPoids, 1, 1), QStringLiteral("4.00000"));
  // Sorted by falling count: a with 4, c with 3, b with 2. The limit is 4 x 0.5 = 2 and must be
  // exceeded, so b, exactly on it, stays unchecked.
  EXPECT_EQ(Items(*window.LstChkVar), (QStringList{"a", "c", "b"}));
  EXPECT_EQ(Items(*window.LstChkVar, true), (QStringList{"a", "c"}));  // more than 4 x 50 %
}

TEST(PodbutWindow, ShowsTheReportAndTheChosenAttributesOnceDone) {
  platform::ScopedScriptedPort port;
  ThreeAttributes data;
  auto podbut = std::make_shared<TSelectingVariable>(&data.set.Grid, data.set.Candidates(),
                                                     data.set.Grid.GetClassAttribute(), 6);
  TFrmPDBut window(podbut);
  EXPECT_EQ(window.Timer.interval(), 100);
  // A tick before the run has ended must leave the button disabled; the one after Run stops the
  // timer and enables it.
  window.Tick();
  EXPECT_FALSE(window.BtnListe->isEnabled());
  podbut->Run(nullptr, false, false);
  window.Tick();
  EXPECT_FALSE(window.Timer.isActive());
  EXPECT_TRUE(window.Rapport->toPlainText().startsWith(
      QStringLiteral("Initialisation de l'ensemble des couples d'objets de classe distincte\n")));
  EXPECT_EQ(window.Rapport->toolTip(), QStringLiteral("Right click for contextual menu"));
  // The method works on pairs of examples of different classes, here 3 x 3 = 9. "a" differs within
  // each of them, so it is enough alone.
  EXPECT_EQ(Items(*window.LstOkVar), (QStringList{"a"}));
  window.BtnListe->click();
  EXPECT_EQ(data.set.PredictiveNames(), (std::vector<std::string>{"a"}));
}

TEST(PartialCorrelationWindow, OneTabPerStepTheStepsGridAndTheFinalRanking) {
  platform::ScopedScriptedPort port;
  ThreeAttributes data;
  auto partial = std::make_shared<TPartialCorr>(&data.set.Grid, data.set.Candidates(),
                                                data.set.Grid.GetClassAttribute(), 0);
  TFrmShowPartialCorr window(partial);
  // The window is never shown, so isVisible() would be false throughout. isVisibleTo() tells
  // whether the grid would appear with its window: hidden before the run, visible after it.
  EXPECT_FALSE(window.GridCorrelation->isVisibleTo(&window));
  EXPECT_EQ(window.ChartCorrelation->chart()->title(), QStringLiteral("Partial correlation"));
  partial->Run(nullptr, false, false);
  // The checks below read the first tab and the first step, so they need at least one solution.
  ASSERT_GE(partial->Solutions.Count(), 1);
  EXPECT_EQ(window.TabLstVar->count(), partial->Solutions.Count());
  EXPECT_EQ(window.TabLstVar->tabText(0), QStringLiteral("a (1)"));
  EXPECT_EQ(window.TabLstVar->currentIndex(), 0);
  EXPECT_TRUE(window.GridCorrelation->isVisibleTo(&window));
  EXPECT_EQ(Cell(*window.GridCorrelation, 0, 1), QStringLiteral("*** 1 ***"));
  EXPECT_EQ(Cell(*window.GridCorrelation, 1, 0), QStringLiteral("a"));
  // Within a step's column the picked attribute is red and bold, and the one below it is plain
  // blue.
  EXPECT_EQ(Ink(*window.GridCorrelation, 1, 0), QColor(Qt::red));
  EXPECT_TRUE(window.GridCorrelation->item(1, 0)->font().bold());
  EXPECT_EQ(Ink(*window.GridCorrelation, 2, 0), QColor(0, 0, 128));
  EXPECT_EQ(window.Line->count(), partial->Solutions.Count());
  // The final ranking: the picked ones first and checked.
  ASSERT_TRUE(window.BtnAttributes->isEnabled());
  EXPECT_EQ(Items(*window.ChkLstVar).front(), QStringLiteral("(1) a"));
  EXPECT_EQ(Items(*window.ChkLstVar, true).size(), int(partial->Current.size()));
  window.BtnAttributes->click();
  EXPECT_EQ(data.set.PredictiveNames().size(), partial->Current.size());
  // The list shows "(1) a" but the grid receives the attribute "a": the rank is only part of the
  // displayed text.
  EXPECT_EQ(data.set.PredictiveNames().front(), "a");
}
