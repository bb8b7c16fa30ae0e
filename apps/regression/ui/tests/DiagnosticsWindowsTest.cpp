// The diagnostics windows and dialogs on the offscreen platform, from the
// "&Résultats" menu after an estimation of cpu.fvm: the normality table, the
// Henry line on the chart control, DFBETA and DFBETAS, the influence
// measures with their framed cells and "&Sauver", the autocorrelation tests,
// and the three dialogs run from their buttons. Also the chart control alone.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QChart>
#include <QScatterSeries>
#include <QButtonGroup>
#include <QClipboard>
#include <QFile>
#include <QTabBar>
#include <QXmlStreamReader>
#include <QCheckBox>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScatterSeries>
#include <QLineSeries>
#include <QTabWidget>
#include <QTableWidget>
#include <filesystem>
#include <fstream>

#include "apps/regression/ui/DfBetasForm.h"
#include "apps/regression/ui/DonneesInfluentesForm.h"
#include "apps/regression/ui/GraphiquesForm.h"
#include "apps/regression/ui/HeteroscedasticiteForm.h"
#include "apps/regression/ui/NormaliteResidusForm.h"
#include "apps/regression/ui/NormaliteResidusGraphiquesForm.h"
#include "apps/regression/ui/TraiterAutoForm.h"
#include "apps/regression/ui/TraiterHeteroForm.h"
#include "apps/regression/ui/TstAutoForm.h"
#include "apps/regression/ui/UDrovaskStartup.h"
#include "apps/regression/ui/UFrmMainDrovask.h"
#include "apps/regression/ui/UxyGraph.h"
#include "apps/regression/ui/tests/DrovaskTestSupport.h"
#include "core/data/ui/U_SaveCopyGridView.h"
#include "platform/ScriptedPort.h"
#include "platform/qt/QtTestSupport.h"

namespace varnel::regression {
namespace {

using D = TDrovaskItem;
using test::DragOnto;
using test::EndogenousTarget;
using test::ExogenousTarget;
using test::CpuFile;
using test::WhenModal;


// Gives each test a freshly started program in which the multiple regression on the CPU file has
// already been estimated. A test then only triggers the menu item it is about and looks up the
// window that opens.
class DiagnosticsWindows : public ::testing::Test {
 protected:
  void SetUp() override {
    Main().show();
    // The handler is installed before Trigger, because the parameters dialog opens inside that
    // call and has to be filled in and accepted while it is up.
    WhenModal([](QWidget* modal) {
      auto* form = qobject_cast<TFrmParametresForm*>(modal);
      // A failed ASSERT inside the lambda leaves only the lambda, not SetUp.
      ASSERT_NE(form, nullptr);
      const QStringList exogenous{"MYCT", "MMIN", "MMAX", "CACH", "CHMIN", "CHMAX"};
      // The dependent variable is "class" and the six machine characteristics explain it. The
      // tests below rely on this model for their expected figures.
      EXPECT_TRUE(DragOnto(*form, EndogenousTarget(*form), {"class"}, "class"));
      EXPECT_TRUE(DragOnto(*form, ExogenousTarget(*form), exogenous, "MYCT"));
      form->BtnOK()->click();
    });
    Main().Trigger(D::MultipleRegression);
  }
  TFrmMainDrovask& Main() { return Startup.Main(); }
  template <class Form>
  Form* Child() {
    // Lets pending events run first, so that a window opened by the last command is in the list.
    QApplication::processEvents();
    // Looks at the widget inside each MDI frame and returns the first of the wanted type, or null
    // when there is none, which callers check with ASSERT_NE.
    for (QMdiSubWindow* sub : Main().MdiArea()->subWindowList())
      if (auto* form = qobject_cast<Form*>(sub->widget())) return form;
    return nullptr;
  }

  // Built anew for each test before SetUp runs. The list stands for a command line: the program's
  // name, then the file to open.
  TDrovaskStartup Startup{*qApp, {QStringLiteral("Drovask32"), CpuFile}};
};

TEST_F(DiagnosticsWindows, TheNormalityTableOpensAfterTheEstimation) {
  auto* form = Child<TFrmNormaliteResidusForm>();
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->windowTitle(), QStringLiteral("Normalité des résidus -- Tests asymptotiques"));
  QAbstractItemModel& m = *form->Table()->model();
  EXPECT_EQ(m.headerData(4, Qt::Vertical).toString(), QStringLiteral("Lambda de Jarque-Bera"));
  EXPECT_EQ(m.data(m.index(2, 0)).toString(), QStringLiteral("1.4952"));
  Main().Trigger(D::NormalityTest);  // already open: the same window
  int count = 0;
  // Each comparison adds 1 for a child of this type and 0 for another, so a second copy of the
  // window would give 2.
  for (QMdiSubWindow* sub : Main().MdiArea()->subWindowList()) count += qobject_cast<TFrmNormaliteResidusForm*>(sub->widget()) != nullptr;
  EXPECT_EQ(count, 1);
}

TEST_F(DiagnosticsWindows, TheHenryLineIsDrawnOnTheChartControl) {
  Main().Trigger(D::HenryLine);
  auto* form = Child<TFrmGrNormaliteForm>();
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->PgCntrl()->tabText(0), QStringLiteral("Droite de Henry"));
  TxyGraph& g = *form->Graph();
  EXPECT_EQ(g.GraphTitle(), QStringLiteral("Droite de Henry"));
  EXPECT_EQ(g.XAxis().Title(), QStringLiteral("Quantiles observés"));
  EXPECT_EQ(g.YAxis().Title(), QStringLiteral("Quantiles théoriques"));
  TxyGraphSeries& points = g.Series(1);
  // One point per observation. This count and the next are both needed: the first reads the
  // series' own vector, the second what was handed to the chart.
  EXPECT_EQ(points.Points().size(), 209u);
  EXPECT_EQ(points.PointSeries()->count(), 209);
  EXPECT_FALSE(points.ShowLine());
  EXPECT_EQ(points.PointColor(), QColor(Qt::red));
  EXPECT_EQ(points.PointSize(), 6);
  TxyGraphSeries& line = g.Series(2);
  EXPECT_FALSE(line.ShowPoints());
  EXPECT_EQ(line.LineColor(), QColor(Qt::blue));
  // The line runs from the lower left to the upper right corner. As both axes have the same range,
  // as checked below, it is the diagonal y = x.
  ASSERT_EQ(line.Points().size(), 2u);
  EXPECT_DOUBLE_EQ(line.Points()[0].x(), g.XAxis().Min());
  EXPECT_DOUBLE_EQ(line.Points()[0].y(), g.YAxis().Min());
  EXPECT_DOUBLE_EQ(line.Points()[1].y(), g.YAxis().Max());
  EXPECT_DOUBLE_EQ(g.XAxis().Min(), g.YAxis().Min());
  EXPECT_DOUBLE_EQ(g.XAxis().Max(), g.YAxis().Max());
  // Every point's mark is drawn whole inside the plot, the extreme residuals
  // too (they sat on the plot's edges, cut in half).
  QApplication::processEvents();
  QChart* chart = points.PointSeries()->chart();
  ASSERT_NE(chart, nullptr);
  // The plot area is only meaningful once the events above have let the chart lay itself out, and
  // the check that follows rejects an area too small to test.
  const QRectF plot = chart->plotArea();
  ASSERT_GT(plot.width(), 100);
  // The marker size is a diameter: size 6 gives 3 pixels on each side of the centre.
  const double half = points.PointSize() / 2.0;
  for (const QPointF& p : points.Points()) {
    // Converts from axis values to chart pixels, the coordinates in which the plot area is given.
    const QPointF at = chart->mapToPosition(p, points.PointSeries());
    EXPECT_TRUE(plot.contains(QRectF(at.x() - half, at.y() - half, 2 * half, 2 * half)))
        << p.x() << ", " << p.y() << " at " << at.x() << ", " << at.y();
  }
  // The chart's popup menu copies or saves its picture.
  ASSERT_EQ(g.PictureMenu()->actions().size(), 3);
  // The separator counts as an action, so the save item has index 2.
  EXPECT_EQ(g.PictureMenu()->actions()[2]->text(), QStringLiteral("Sauver"));
  EXPECT_EQ(g.contextMenuPolicy(), Qt::CustomContextMenu);
}

// "Graphiques": the residuals and the fitted values against the observed
// values; switching tabs redraws the same points; "Sauver" writes an SVG
// drawing of every point and a PNG of the control's size.
TEST_F(DiagnosticsWindows, TheChartsDrawBothTabsAndSaveTheirPicture) {
  Main().Trigger(D::Charts);
  auto* form = Child<TFrmGraphiquesForm>();
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->windowTitle(), QStringLiteral("Graphiques"));
  ASSERT_EQ(form->TabCtrl()->count(), 2);
  EXPECT_EQ(form->TabCtrl()->tabText(0), QStringLiteral("Résidus"));
  EXPECT_EQ(form->TabCtrl()->tabText(1), QStringLiteral("Prévision vs Observation"));
  EXPECT_EQ(form->TabCtrl()->currentIndex(), 0);
  TxyGraph& g = *form->Graph();
  // The chart makes itself a child of the panel it is given.
  EXPECT_EQ(g.parentWidget(), form->PnlGr());
  EXPECT_TRUE(g.GraphTitle().isEmpty());
  EXPECT_EQ(g.XAxis().Title(), QStringLiteral("Endogène observée"));
  EXPECT_EQ(g.YAxis().Title(), QStringLiteral("Résidus"));
  TxyGraphSeries& points = g.Series(1);
  TxyGraphSeries& line = g.Series(2);
  EXPECT_FALSE(points.ShowLine());
  EXPECT_EQ(points.PointColor(), QColor(Qt::red));
  EXPECT_FALSE(line.ShowPoints());
  ASSERT_EQ(line.Points().size(), 2u);
  // On the residuals tab the reference line is the horizontal zero line across the full x range.
  EXPECT_EQ(line.Points()[0], QPointF(g.XAxis().Min(), 0));
  EXPECT_EQ(line.Points()[1], QPointF(g.XAxis().Max(), 0));
  // Every point lies inside the axes, the negative residuals included.
  auto inside = [&g](const QPointF& p) {
    // The comparisons are strict, so a point lying exactly on an edge of the axes counts as
    // outside.
    return p.x() > g.XAxis().Min() && p.x() < g.XAxis().Max() && p.y() > g.YAxis().Min() && p.y() < g.YAxis().Max();
  };
  // With a minimum of zero or more, negative residuals could not be inside.
  EXPECT_LT(g.YAxis().Min(), 0);
  for (const QPointF& p : points.Points()) ASSERT_TRUE(inside(p)) << p.x() << " " << p.y();

  // Repeated switching shows that a redraw replaces the points: if it added to them, the count
  // would reach 418 after one more drawing.
  for (int pass = 0; pass < 3; ++pass) {
    form->TabCtrl()->setCurrentIndex(1);
    EXPECT_EQ(points.PointSeries()->count(), 209);
    form->TabCtrl()->setCurrentIndex(0);
    EXPECT_EQ(points.PointSeries()->count(), 209);
  }
  form->TabCtrl()->setCurrentIndex(1);
  EXPECT_EQ(g.YAxis().Title(), QStringLiteral("Prévision"));
  // The second tab's reference line is the diagonal where the fitted value equals the observed
  // one, so its end has the x maximum in both coordinates.
  EXPECT_EQ(line.Points()[1], QPointF(g.XAxis().Max(), g.XAxis().Max()));
  EXPECT_DOUBLE_EQ(g.YAxis().Min(), g.XAxis().Min());
  for (const QPointF& p : points.Points()) ASSERT_TRUE(inside(p)) << p.x() << " " << p.y();

  QMenu* menu = form->PopupMenu();
  ASSERT_EQ(menu->actions().size(), 3);
  EXPECT_EQ(menu->actions()[0]->text(), QStringLiteral("Copier"));
  EXPECT_TRUE(menu->actions()[1]->isSeparator());
  EXPECT_EQ(menu->actions()[2]->text(), QStringLiteral("Sauver"));

  // Resized before saving, since both pictures take the control's size at the moment they are
  // made.
  form->resize(600, 450);
  QApplication::processEvents();
  // Replaces the real dialogs until the end of the test. The answers are queued one for each save
  // command: cancelled, then an SVG name, then a PNG name.
  platform::ScopedScriptedPort port;
  const std::filesystem::path dir = std::filesystem::temp_directory_path();
  const std::filesystem::path svg = dir / "drovask_charts.svg";
  const std::filesystem::path png = dir / "drovask_charts.png";
  port.Files.push_back(std::nullopt);  // cancelled: nothing written
  menu->actions()[2]->trigger();
  port.Files.push_back(svg.string());
  menu->actions()[2]->trigger();
  port.Files.push_back(png.string());
  menu->actions()[2]->trigger();
  // SavePictureAs turns a failed write into an error message, so an empty list means that no save
  // reported a failure.
  EXPECT_TRUE(port.Messages.empty());

  QFile file(QString::fromStdString(svg.string()));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  QXmlStreamReader xml(&file);
  int circles = 0;
  QString viewBox;
  while (!xml.atEnd()) {
    // Only opening tags are examined, so an element is not counted again at its closing tag.
    if (xml.readNext() != QXmlStreamReader::StartElement) continue;
    if (xml.name() == QStringLiteral("svg")) viewBox = xml.attributes().value(QStringLiteral("viewBox")).toString();
    // Accepts either element for a round mark. The reference line has its points hidden, so its
    // two ends must not appear: 211 instead of 209 would show that they did.
    circles += xml.name() == QStringLiteral("circle") || xml.name() == QStringLiteral("ellipse");
  }
  EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
  EXPECT_EQ(circles, 209);
  // Ties the drawing to the chart control's size, not to the larger form around it.
  EXPECT_EQ(viewBox, QStringLiteral("0 0 %1 %2").arg(g.width()).arg(g.height()));
  const QImage image(QString::fromStdString(png.string()));
  EXPECT_EQ(image.size(), g.size());
  form->Copier1Click();
  // The clipboard also holds the SVG form; this reads back the bitmap.
  EXPECT_EQ(QGuiApplication::clipboard()->image().size(), g.size());
  std::filesystem::remove(svg);
  std::filesystem::remove(png);
}

TEST_F(DiagnosticsWindows, DfBetaTakesHalfTheWindow) {
  // The main window is enlarged first, so that the child has room to open at the width it wants.
  Main().resize(1600, 1000);
  QApplication::processEvents();
  Main().Trigger(D::DFBetas);
  auto* form = Child<TFrmDfBetasForm>();
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->windowTitle(), QStringLiteral("DfBeta et DfBetas"));
  // It opens wide enough for both tables' columns, each in its half.
  for (int i = 0; i < 5; ++i) {
    // Handling one layout event can post others, so several rounds are run before the window is
    // judged.
    QApplication::sendPostedEvents();
    QApplication::processEvents();
  }
  // Each text found becomes a failure of its own, and the test goes on, so one run lists them all.
  for (const std::string& fault : platform::qt::HiddenContent(*form)) ADD_FAILURE() << fault;
  platform::qt::SaveShot(*form, QStringLiteral("DfBetas"));
  form->resize(800, 300);
  QApplication::processEvents();
  // At a width of 800 the left panel must be exactly 400.
  EXPECT_EQ(form->PnlDfBeta()->width(), form->width() / 2);
  EXPECT_EQ(form->DfBeta()->property("CornerText").toString(), QStringLiteral("DfBeta"));
  EXPECT_EQ(form->DfBetas()->property("CornerText").toString(), QStringLiteral("DfBetas"));
  // The six explanatory variables leave section 6, counted from 0, for the constant.
  EXPECT_EQ(form->DfBetas()->model()->headerData(6, Qt::Horizontal).toString(), QStringLiteral("CONSTANTE"));
  EXPECT_EQ(form->DfBetas()->model()->rowCount(), 209);
}

TEST_F(DiagnosticsWindows, InfluentialCellsAreFramedInRedAndSauverWritesTheTable) {
  Main().Trigger(D::InfluentialPoints);
  auto* form = Child<TFrmAberrantsForm>();
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->windowTitle(), QStringLiteral("Données Influentes et Points Aberrants"));
  EXPECT_EQ(form->StgValCoupure()->item(0, 0)->text(), QStringLiteral("Coupure"));
  EXPECT_EQ(form->StgValCoupure()->item(0, 4)->text(), QStringLiteral("<>[0.90,1.10]"));
  EXPECT_EQ(form->Measures()->TableMenu()->actions().size(), 2);

  // Example 10's leverage passes its cut-off: its cell has a red frame; its
  // Wilks value (column 5) does not pass.
  form->resize(900, 600);
  QApplication::processEvents();
  data::TSaveCopyGridView& view = *form->Measures();
  // The cell has to be scrolled into view, because visualRect and the grabbed picture concern only
  // the visible part of the table.
  view.scrollTo(view.model()->index(9, 0));
  QApplication::processEvents();
  // The viewport is grabbed instead of the whole view, so the picture has the same origin as
  // visualRect, without the headers.
  const QImage image = view.viewport()->grab().toImage();
  const QRect framed = view.visualRect(view.model()->index(9, 0));
  // The pixel at the cell's left edge, halfway down, lies on the frame and away from the text.
  EXPECT_EQ(image.pixelColor(framed.left(), framed.center().y()), QColor(Qt::red));
  // Framed counts columns and rows from 1 and the model from 0: Framed(1, 10) is the cell at
  // index(9, 0).
  ASSERT_TRUE(form->Result().Framed(1, 10));
  // Finds the first example whose leverage stays within the cut-off, instead of assuming a row
  // number.
  const int plain = [&] {
    for (int row = 1; row <= 209; ++row)
      if (!form->Result().Framed(1, row)) return row;
    return 0;
  }();
  view.scrollTo(view.model()->index(plain - 1, 0));
  QApplication::processEvents();
  const QImage again = view.viewport()->grab().toImage();
  const QRect unframed = view.visualRect(view.model()->index(plain - 1, 0));
  // The same spot in an unframed cell must differ, which shows that the red comes from the frame
  // and not from the grid.
  EXPECT_NE(again.pixelColor(unframed.left(), unframed.center().y()), QColor(Qt::red));

  platform::ScopedScriptedPort port;
  const std::filesystem::path path = std::filesystem::temp_directory_path() / "drovask_influence.txt";
  port.Files.push_back(path.string());
  form->Sauver()->trigger();
  std::ifstream in(path);
  std::string header;
  std::getline(in, header);
  // Nine characters cover "Label", the tab, a blank and "Hi", so the check fixes both the
  // separator and the first measure's heading.
  EXPECT_EQ(header.substr(0, 9), "Label\t Hi");
  std::filesystem::remove(path);
}

TEST_F(DiagnosticsWindows, TheAutocorrelationWindowHasItsTwoPanels) {
  Main().Trigger(D::AutocorrelationTest);
  auto* form = Child<TFrmTstAutoForm>();
  ASSERT_NE(form, nullptr);
  // The leading blank is part of the caption.
  EXPECT_EQ(form->windowTitle(), QStringLiteral(" Auto-corrélation des résidus"));
  EXPECT_EQ(form->StgTstAuto()->model()->headerData(1, Qt::Vertical).toString(), QStringLiteral("Bor-Pierce (36)"));
  EXPECT_EQ(form->StgRhoAuto()->model()->rowCount(), 4);
}

TEST_F(DiagnosticsWindows, TheAutocorrelationDialogEstimatesAndCorrects) {
  WhenModal([](QWidget* modal) {
    auto* form = qobject_cast<TFrmTraiterAutoForm*>(modal);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Traiter l'autocorrélation"));
    // The first method is selected at the start, which gives the second showing below something to
    // differ from.
    EXPECT_EQ(form->RGAuto()->checkedId(), 0);
    // This click computes rho and fills its field and the list. It comes before the correction,
    // whose heading quotes the same value.
    form->BitBtn3()->click();
    EXPECT_EQ(form->RhoDep()->text(), QStringLiteral("0.3906"));
    EXPECT_GE(form->ListeRho()->count(), 2);
    form->CheckTObsv()->setChecked(true);
    form->BitBtn2()->click();
    // Only the heading and the blank line after it are compared, not the regression that follows.
    EXPECT_TRUE(form->MemoReg()->toPlainText().startsWith(QStringLiteral("Régression en différence, Rho (T Obsv.) : 0.3906\n\n")));
    // With the box checked, the differenced data keep all 209 observations.
    EXPECT_EQ(form->Grid()->model()->rowCount(), 209);
    // Chosen just before closing, so that the next showing can tell a remembered method 1 from the
    // default 0.
    form->RGAuto()->button(1)->click();
    form->BitBtn1()->click();
  });
  Main().Trigger(D::AutocorrelationTreatment);
  // The method, rho and the box are kept for the next showing.
  WhenModal([](QWidget* modal) {
    auto* form = qobject_cast<TFrmTraiterAutoForm*>(modal);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->RGAuto()->checkedId(), 1);
    EXPECT_EQ(form->RhoDep()->text(), QStringLiteral("0.3906"));
    EXPECT_TRUE(form->CheckTObsv()->isChecked());
    // The handler has to close the dialog, or the Trigger call below would not return.
    form->BitBtn1()->click();
  });
  Main().Trigger(D::AutocorrelationTreatment);
}

TEST_F(DiagnosticsWindows, TheHeteroscedasticityDialogsRunFromZoo) {
  WhenModal([](QWidget* modal) {
    auto* form = qobject_cast<TFrmTestHeteroForm*>(modal);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Tester l'hétéroscédasticité"));
    form->RGHete()->button(2)->click();  // Breusch-Pagan
    const QStringList exogenous{"MYCT", "MMIN", "MMAX", "CACH", "CHMIN", "CHMAX"};
    // Sets every row's selection on or off, so a variable that was already selected but is not in
    // the list is cleared.
    for (int row = 0; row < form->LstVar()->count(); ++row)
      form->LstVar()->item(row)->setSelected(exogenous.contains(form->LstVar()->item(row)->text()));
    form->BitBtn1()->click();
    // The statistic depends on exactly these six variables being selected, so it also confirms the
    // loop above.
    EXPECT_TRUE(form->MemoResults()->toPlainText().contains(QStringLiteral("[ (SCE-SCR)/2 ] : 571.90076")));
    form->Abort()->click();
  });
  Main().Trigger(D::HeteroscedasticityTest);
  WhenModal([](QWidget* modal) {
    auto* form = qobject_cast<TFrmTraiterHeteroForm*>(modal);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Traiter l'hétéroscédasticité"));
    form->RGTraiterHetero()->button(3)->click();
    form->BitBtn1()->click();
    EXPECT_TRUE(form->MemoReg()->toPlainText().startsWith(QStringLiteral("Correction, Variance prop. carré espérance\n\n")));
    EXPECT_EQ(form->Grid()->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("X"));
    // The corrected data keep one row for each observation.
    EXPECT_EQ(form->Grid()->model()->rowCount(), 209);
    form->reject();
  });
  Main().Trigger(D::HeteroscedasticityTreatment);
}

TEST(xyGraph, SeriesStayOrderedByXAndDrawWhenPlottingIsOn) {
  QWidget panel;
  panel.resize(300, 200);
  // Declared after the panel and so destroyed before it. In the other order the panel would delete
  // its child, which lives on the stack.
  TxyGraph graph(&panel);
  EXPECT_EQ(graph.parentWidget(), &panel);
  TxyGraphSeries& s = graph.Series(3);
  EXPECT_TRUE(graph.HasSeries(3));
  // HasSeries only looks, whereas Series(1) would have created the series.
  EXPECT_FALSE(graph.HasSeries(1));
  s.SetPointSize(7);
  EXPECT_EQ(s.PointSize(), 6);
  s.SetPointSize(1);
  EXPECT_EQ(s.PointSize(), 2);

  graph.PlottingOff();
  // The x values 3, 1, 2, 1 arrive out of order and with a repeat, to exercise both the sort and
  // its stability.
  s.AddPoint(3, 30);
  s.AddPoint(1, 10);
  s.AddPoint(2, 20);
  s.AddPoint(1, 11);
  EXPECT_EQ(s.PointSeries()->count(), 0);  // nothing drawn yet
  graph.PlottingOn();
  ASSERT_EQ(s.LineSeries()->count(), 4);
  const QList<QPointF> drawn = s.LineSeries()->points();
  // The two points at x = 1 keep the order in which they were added: 10 before 11.
  EXPECT_EQ(drawn, (QList<QPointF>{{1, 10}, {1, 11}, {2, 20}, {3, 30}}));
  // Plotting is on again, so this point is sorted and published at once and moves to the front.
  s.AddPoint(0, 5);
  EXPECT_EQ(s.Points().front(), QPointF(0, 5));
  s.Clear();
  EXPECT_EQ(s.PointSeries()->count(), 0);

  graph.XAxis().SetMin(-1);
  graph.XAxis().SetMax(4);
  EXPECT_DOUBLE_EQ(graph.XAxis().Min(), -1);
  EXPECT_DOUBLE_EQ(graph.XAxis().Max(), 4);
  // The control gets the image's size, so the painting is not scaled.
  graph.resize(300, 200);
  QImage image(300, 200, QImage::Format_ARGB32);
  // Starting fully transparent means that a pixel with any opacity was painted by the chart.
  image.fill(Qt::transparent);
  graph.PaintOn(image);
  // Every fifth pixel in both directions is sampled, 60 by 40 or 2400 in all, and over 100 of them
  // must be painted.
  int painted = 0;
  for (int y = 0; y < 200; y += 5)
    for (int x = 0; x < 300; x += 5) painted += image.pixelColor(x, y).alpha() > 0;
  EXPECT_GT(painted, 100);
}

}  // namespace
}  // namespace varnel::regression
