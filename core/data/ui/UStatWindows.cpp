/*
 * Builds the windows that display finished statistics results, as grids with a memo, tabs or a
 * status line, or as Qt charts. A window holds its result by shared pointer and fills its widgets
 * from it. In the tabbed windows the constructor builds the widgets, connects the tab bar and then
 * shows the first tab itself; later tab changes refill the same grids. The chart windows build a
 * QChart and hand its view to SetView, and the copy, save and print actions draw from that view.
 * RegisterStatWindows ties window class names to factories that check the result's type before
 * they build a window.
 */
#include "core/data/ui/UStatWindows.h"

#include <QApplication>
#include <QBuffer>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QClipboard>
#include <QEvent>
#include <QLabel>
#include <QLegend>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QSplitter>
#include <QStatusBar>
#include <QTabBar>
#include <QToolBar>
#include <QVBoxLayout>
#include <QValueAxis>

#include "core/data/files/UNumberFormat.h"
#include "core/data/stats/UStatResults.h"
#include "core/data/ui/REMain.h"
#include "core/data/ui/U_SaveCopyGridView.h"
#include "platform/System.h"
#include "platform/qt/MdiChildren.h"
#include "platform/qt/QtPort.h"

namespace varnel::data {

using platform::qt::FromQ;
using platform::qt::ToQ;

namespace {

// A result window frees itself when closed; it opens at its preferred size
// (bounded by the MDI area) or maximised.
void SetUpResultWindow(QWidget* window, QSize preferred, bool maximised) {
  // Closing deletes the window together with its child widgets and its share of the result, so a
  // pointer to it must not be used after that.
  window->setAttribute(Qt::WA_DeleteOnClose);
  window->resize(preferred);
  if (maximised) platform::qt::SetOpensMaximised(window);
}

// The read-only flag stops only the user's edits, so lines can still be appended after it is set.
// The height is capped at 80 pixels so that the table, which has the stretch in the layouts, gets
// the rest.
QPlainTextEdit* MemoOf(QWidget* parent, const std::vector<std::string>& lines) {
  auto* memo = new QPlainTextEdit(parent);
  memo->setObjectName(QStringLiteral("Memo"));
  memo->setReadOnly(true);
  for (const auto& line : lines) memo->appendPlainText(ToQ(line));
  memo->setMaximumHeight(80);
  return memo;
}

// Adding the first tab to an empty bar makes it current, and that happens here, before a caller
// can connect to currentChanged. The constructors therefore call ShowTab themselves once they have
// connected. With no names the bar stays empty and its current index is -1.
QTabBar* TabsOf(QWidget* parent, const std::vector<std::string>& names) {
  auto* tabs = new QTabBar(parent);
  tabs->setObjectName(QStringLiteral("Tabs"));
  tabs->setExpanding(false);
  for (const auto& name : names) tabs->addTab(ToQ(name));
  return tabs;
}

}  // namespace

// ---- pictures ----------------------------------------------------------------------------------

bool WritePicture(QWidget* widget, const QString& path, std::string* error) {
  // The PNG is encoded in memory first, so a picture that cannot be made fails before the disk is
  // touched. The buffer writes straight into this array.
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  if (!widget->grab().save(&buffer, "PNG")) {
    if (error) *error = "Cannot create file \"" + FromQ(path) + "\". The picture cannot be made";
    return false;
  }
  try {
    // The length is passed along because PNG data holds zero bytes and cannot be treated as a C
    // string.
    platform::WriteFileAtomic(FromQ(path), std::string_view(png.constData(), static_cast<size_t>(png.size())));
  } catch (const std::exception& e) {
    // The save reports failure by throwing; it is turned here into the false result and message
    // that SavePicture shows.
    if (error) *error = e.what();
    return false;
  }
  return true;
}

void CopyPicture(QWidget* widget) { QApplication::clipboard()->setPixmap(widget->grab()); }

void SavePicture(QWidget* widget, const std::string& title) {
  platform::FileRequest request;
  request.Title = title;
  request.Filter = PictureFilter;
  request.DefaultExt = PictureExtension;
  auto path = platform::Port().SaveFile(request);
  // No path means that the dialog was cancelled, which ends the save without a message.
  if (!path) return;
  std::string error;
  if (!WritePicture(widget, ToQ(*path), &error)) platform::ShowError(error);
}

// ---- descriptive statistics ---------------------------------------------------------------------

TFrmresultStatDes::TFrmresultStatDes(std::shared_ptr<TResultStatDes> result, QWidget* parent)
    : QWidget(parent), Result(std::move(result)) {
  setObjectName(QStringLiteral("FrmresultStatDes"));
  SetUpResultWindow(this, QSize(1000, 360), false);
  setWindowTitle(ToQ(Result->Caption()));
  auto* layout = new QVBoxLayout(this);
  auto* tools = new QToolBar(this);
  // The action is kept in a public member so that code outside the window can reach it.
  AddReport = tools->addAction(QStringLiteral("Add results into analysis report"), this,
                               &TFrmresultStatDes::AddToReport);
  layout->addWidget(tools);
  Table = new TSaveCopyGridView(this, Result->Table);
  layout->addWidget(Table, 1);
  Memo = MemoOf(this, Result->Memo);
  layout->addWidget(Memo);
}

void TFrmresultStatDes::AddToReport() {
  // Without an analysis report window the pointer is null and the click does nothing.
  if (TFrmAnalysisReport* report = FrmAnalysisReport())
    report->AddTheme(TResultStatDes::ReportTheme, Result->ReportLines());
}

TFrmResultStatDesNominal::TFrmResultStatDesNominal(std::shared_ptr<TResultStatDesNominal> result,
                                                   QWidget* parent)
    : QWidget(parent), Result(std::move(result)) {
  setObjectName(QStringLiteral("FrmResultStatDesNominal"));
  SetUpResultWindow(this, QSize(420, 360), false);
  setWindowTitle(ToQ(Result->Caption()));
  auto* layout = new QVBoxLayout(this);
  std::vector<std::string> names;
  // Tabs are added in the order of Result->Tabs, so a tab's index is also the index of its result;
  // ShowTab relies on this.
  for (const auto& tab : Result->Tabs) names.push_back(tab.Name);
  Tabs = TabsOf(this, names);
  layout->addWidget(Tabs);
  Table = new TSaveCopyGridView(this);
  layout->addWidget(Table, 1);
  Memo = MemoOf(this, Result->Memo);
  layout->addWidget(Memo);
  // Connected only after Table exists, since ShowTab writes into its grid. The direct call that
  // follows fills the first tab, whose own change signal was sent before this connection.
  connect(Tabs, &QTabBar::currentChanged, this, &TFrmResultStatDesNominal::ShowTab);
  ShowTab(Tabs->currentIndex());
}

void TFrmResultStatDesNominal::ShowTab(int index) {
  // An empty tab bar gives -1, which must be caught before the cast: as a size_t it would become a
  // huge number.
  if (index < 0 || size_t(index) >= Result->Tabs.size()) return;
  Result->FillTable(size_t(index), Table->Grid());
}

// ---- cross tables ----------------------------------------------------------------------------------

TFrmResultVarChi2::TFrmResultVarChi2(std::shared_ptr<TResultVarChi2> result, QWidget* parent)
    : QWidget(parent), Result(std::move(result)) {
  setObjectName(QStringLiteral("FrmResultVarChi2"));
  SetUpResultWindow(this, QSize(900, 500), true);
  setWindowTitle(ToQ(Result->Caption()));
  auto* layout = new QVBoxLayout(this);
  std::vector<std::string> names;
  for (const auto& t : Result->Tables) names.push_back(t->Name);
  Tabs = TabsOf(this, names);
  layout->addWidget(Tabs);
  // The splitter lets the user share the height between the counts above and the contributions
  // below.
  auto* split = new QSplitter(Qt::Vertical, this);
  Counts = new TSaveCopyGridView(split);
  Counts->setObjectName(QStringLiteral("Counts"));
  Contributions = new TSaveCopyGridView(split);
  Contributions->setObjectName(QStringLiteral("Contributions"));
  for (TSaveCopyGridView* view : {Counts, Contributions}) {
    view->TableMenu()->addSeparator();
    for (const char* caption : TResultVarChi2::ContributionsMenu) view->TableMenu()->addAction(QString::fromLatin1(caption));
  }
  layout->addWidget(split, 1);
  Status = new QLabel(this);
  Status->setObjectName(QStringLiteral("Status"));
  Status->setFrameShape(QFrame::StyledPanel);
  layout->addWidget(Status);
  connect(Tabs, &QTabBar::currentChanged, this, &TFrmResultVarChi2::ShowTab);
  // Must come after both grids and the status label are created, because ShowTab fills all three.
  ShowTab(Tabs->currentIndex());
}

void TFrmResultVarChi2::ShowTab(int index) {
  if (index < 0 || size_t(index) >= Result->Tables.size()) return;
  // Both grids and the status line are filled from this one table, so they describe the same cross
  // table after a tab change.
  const TResultCroisement& table = *Result->Tables[size_t(index)];
  table.FillCounts(Counts->Grid());
  table.FillContributions(Contributions->Grid());
  Status->setText(ToQ(table.StatusLine()));
}

// ---- conditional statistics ----------------------------------------------------------------------------

TFrmCondStatDes::TFrmCondStatDes(std::shared_ptr<TResultCondStatDes> result, QWidget* parent)
    : QWidget(parent), Result(std::move(result)) {
  setObjectName(QStringLiteral("FrmCondStatDes"));
  SetUpResultWindow(this, QSize(900, 500), true);
  setWindowTitle(ToQ(Result->Caption()));
  auto* layout = new QVBoxLayout(this);
  std::vector<std::string> names;
  for (const auto& v : Result->Views) names.push_back(v->Name);
  Tabs = TabsOf(this, names);
  layout->addWidget(Tabs);
  Table = new TSaveCopyGridView(this);
  Table->TableMenu()->addSeparator();
  Table->TableMenu()->addAction(QString::fromLatin1(TResultCondStatDes::HistogramMenu), this,
                                &TFrmCondStatDes::ShowHistogram);
  layout->addWidget(Table, 1);
  connect(Tabs, &QTabBar::currentChanged, this, &TFrmCondStatDes::ShowTab);
  ShowTab(Tabs->currentIndex());
}

void TFrmCondStatDes::ShowTab(int index) {
  // The same guard as in the other tabbed windows: with no views the index is -1 and the grid is
  // left as it is.
  if (index < 0 || size_t(index) >= Result->Views.size()) return;
  Result->Views[size_t(index)]->FillStatistics(Table->Grid());
}

// Takes the view of the tab that is current when the menu item is chosen, builds a histogram
// result from it and hands that to the port, rather than creating the chart window here.
void TFrmCondStatDes::ShowHistogram() {
  const int index = Tabs->currentIndex();
  if (index < 0 || size_t(index) >= Result->Views.size()) return;
  platform::Port().ShowResult(std::make_shared<TResultCondHistogram>(*Result->Views[size_t(index)]));
}

// ---- charts ------------------------------------------------------------------------------------------------

TChartWindow::TChartWindow(const char* saveTitle, QWidget* parent) : QMainWindow(parent), SaveTitle(saveTitle) {
  SetUpResultWindow(this, QSize(800, 600), false);
  GraphMenu = menuBar()->addMenu(QStringLiteral("&Graph"));
  GraphMenu->addAction(QStringLiteral("&Copy to clipboard"), this, &TChartWindow::CopyToClipboard);
  GraphMenu->addAction(QStringLiteral("&Save to file"), this, &TChartWindow::SaveToFile);
}

void TChartWindow::SetView(QChartView* view) {
  View = view;
  View->setRenderHint(QPainter::Antialiasing);
  // The main window takes ownership of the view and deletes it with itself.
  setCentralWidget(View);
}

TFrmGraphCondHistogram::TFrmGraphCondHistogram(std::shared_ptr<TResultCondHistogram> result, QWidget* parent)
    : TChartWindow("Save Histogram", parent), Result(std::move(result)) {
  setObjectName(QStringLiteral("FrmGraphCondHistogram"));
  setWindowTitle(ToQ(Result->Title));
  auto* chart = new QChart;
  chart->setTitle(ToQ(Result->Title));
  auto* bars = new QBarSeries(chart);
  bars->setLabelsVisible(false);
  // One series becomes one bar set, and its values are placed by position: the third value of each
  // set stands over the third category. The series must therefore list the same bins in the same
  // order.
  for (const TBarSeries& s : Result->Series) {
    auto* set = new QBarSet(ToQ(s.Title), bars);
    for (const auto& bar : s.Bars) set->append(bar.second);
    bars->append(set);
  }
  chart->addSeries(bars);
  auto* xAxis = new QBarCategoryAxis(chart);
  // The labels come from the first series alone, standing for the bins of all. With no series the
  // axis stays without categories.
  if (!Result->Series.empty())
    for (const auto& bar : Result->Series[0].Bars) xAxis->append(ToQ(FormatFloatFixed(bar.first, 2)));
  // The bins of the attribute across, the examples of each category up.
  xAxis->setTitleText(ToQ(Result->Variable));
  chart->addAxis(xAxis, Qt::AlignBottom);
  // Qt attaches a series only to an axis that its chart already has, so addAxis has to come first.
  bars->attachAxis(xAxis);
  auto* yAxis = new QValueAxis(chart);
  yAxis->setLabelFormat(QStringLiteral("%d"));
  yAxis->setTitleText(QStringLiteral("Examples"));
  chart->addAxis(yAxis, Qt::AlignLeft);
  bars->attachAxis(yAxis);
  // Done after attaching, because attaching gives the axis the range of the data, which is then
  // widened to round tick values.
  yAxis->applyNiceNumbers();
  chart->legend()->setVisible(true);
  chart->legend()->setAlignment(Qt::AlignRight);
  SetView(new QChartView(chart, this));
  // The base constructor set the window up as not maximised, so the histogram asks for it here.
  platform::qt::SetOpensMaximised(this);
}

TPointSeriesVARNEL::TPointSeriesVARNEL(QObject* parent) : QScatterSeries(parent) {
  setMarkerShape(MarkerShapeCircle);
  setMarkerSize(1);
}

void TPointSeriesVARNEL::SetPointerStyle(int style) {
  static constexpr MarkerShape shapes[5] = {MarkerShapeRectangle, MarkerShapeCircle, MarkerShapeTriangle,
                                            MarkerShapeRotatedRectangle, MarkerShapeStar};
  // Brings any number into 0 to 9, negative ones too, since % keeps the sign in C++. For example
  // -3 gives -3, then 7, then 7: shape 7 % 5 = 2, a triangle, drawn hollow. Style 12 gives 2, the
  // same triangle filled.
  style = ((style % 10) + 10) % 10;
  setMarkerShape(shapes[style % 5]);
  if (style >= 5) {  // the second five are drawn hollow
    // The rim takes the series' colour while the brush still has it; with the two lines swapped
    // that colour would already be gone.
    setPen(QPen(color(), 1));
    setBrush(Qt::NoBrush);
  }
}

namespace {

// The chart view of the scatterplot: the mouse position in axis values.
class TScatterChartView : public QChartView {
 public:
  TScatterChartView(QChart* chart, TFrmScatterPlot* window) : QChartView(chart, window), Window(window) {
    // Without tracking, Qt reports mouse moves only while a button is held down.
    setMouseTracking(true);
  }

 protected:
  void mouseMoveEvent(QMouseEvent* event) override {
    Window->ShowPosition(event->position());
    // The base class still gets the event, so the chart's own mouse handling goes on working.
    QChartView::mouseMoveEvent(event);
  }

 private:
  TFrmScatterPlot* Window;
};

}  // namespace

TFrmScatterPlot::TFrmScatterPlot(std::shared_ptr<TResultScatter> result, QWidget* parent)
    : TChartWindow("Save Scatterplot", parent), Result(std::move(result)) {
  setObjectName(QStringLiteral("FrmScatterPlot"));
  setWindowTitle(ToQ(Result->Caption()));
  GraphMenu->addAction(QStringLiteral("&Print"), this, &TFrmScatterPlot::Print);
  GraphMenu->addAction(QStringLiteral("Properties..."), this, &TFrmScatterPlot::AskMarkerSize);

  auto* chart = new QChart;
  QStringList title;
  // The title is drawn as rich text, so a "<" in a line must be escaped or it would be read as a
  // tag. The line breaks are added after the escaping for the same reason.
  for (const auto& line : Result->TitleLines) title << ToQ(line).toHtmlEscaped();
  chart->setTitle(title.join(QStringLiteral("<br>")));
  for (const auto& s : Result->Series) {
    auto* series = new TPointSeriesVARNEL(chart);
    series->setName(ToQ(s.Title));
    for (const auto& p : s.Points) series->append(p.first, p.second);
    // The chart's theme gives the series its colour when it is added, so the border colour and the
    // pointer style, which both read that colour, have to be set afterwards.
    chart->addSeries(series);
    series->setBorderColor(series->color());  // a small marker would show mostly its rim
    if (Result->LegendVisible) series->SetPointerStyle(s.PointerStyle);
    series->setMarkerSize(Result->MarkerSize);
    Series.push_back(series);
  }
  // The default axes are made from the series already in the chart, so this follows the loop.
  // Without series there are no axes, hence the isEmpty tests below.
  chart->createDefaultAxes();
  for (QAbstractAxis* axis : chart->axes())
    if (auto* values = qobject_cast<QValueAxis*>(axis)) values->applyNiceNumbers();
  const auto horizontal = chart->axes(Qt::Horizontal), vertical = chart->axes(Qt::Vertical);
  if (!horizontal.isEmpty()) horizontal.first()->setTitleText(ToQ(Result->XName));
  if (!vertical.isEmpty()) vertical.first()->setTitleText(ToQ(Result->YName));
  chart->legend()->setVisible(Result->LegendVisible);
  chart->legend()->setAlignment(Qt::AlignRight);
  chart->legend()->setMarkerShape(QLegend::MarkerShapeFromSeries);
  SetView(new TScatterChartView(chart, this));
  Position = new QLabel(this);
  Position->setObjectName(QStringLiteral("Position"));
  statusBar()->addWidget(Position, 1);
}

void TFrmScatterPlot::ShowPosition(const QPointF& viewPoint) {
  QChart* chart = View->chart();
  // The point goes from view pixels to the scene, then to the chart item, then to axis values. The
  // view maps whole pixels, so (100.6, 50.2) is first rounded to (101, 50).
  const QPointF value = chart->mapToValue(chart->mapFromScene(View->mapToScene(viewPoint.toPoint())));
  Position->setText(ToQ(TResultScatter::PositionText(value.x(), value.y())));
}

void TFrmScatterPlot::AskMarkerSize() {
  auto text = platform::Port().InputText("Size of markers", "Type new size of markers", "3");
  // A cancelled prompt or a text that the result refuses leaves the markers as they are. An
  // accepted size is kept in the result and read back from there for all series.
  if (!text || !Result->SetMarkerSize(*text)) return;
  for (TPointSeriesVARNEL* series : Series) series->setMarkerSize(Result->MarkerSize);
}

void TFrmScatterPlot::Print() {
  QPrinter printer;
  QPrintDialog dialog(&printer, this);
  if (dialog.exec() != QDialog::Accepted) return;
  // The painter is opened only after the dialog is accepted, because it starts the print job with
  // the settings chosen there. The view is then scaled to the page with its proportions kept.
  QPainter painter(&printer);
  View->render(&painter);
}

// ---- registration ----------------------------------------------------------------------------------

namespace {

// The factory gets a result of the base type and casts it with a check: a result of another type,
// or a null one, gives no window instead of a window over the wrong data.
template <class Window, class Result>
void RegisterWindow(const char* windowClass) {
  platform::qt::RegisterResultWindow(
      windowClass, [](QWidget* parent, std::shared_ptr<platform::ResultObject> result) -> QWidget* {
        auto typed = std::dynamic_pointer_cast<Result>(result);
        return typed ? new Window(std::move(typed), parent) : nullptr;
      });
}

}  // namespace

void RegisterStatWindows() {
  // The two template types must belong together: the window's constructor takes a shared pointer
  // to exactly that result type.
  RegisterWindow<TFrmresultStatDes, TResultStatDes>("TFrmresultStatDes");
  RegisterWindow<TFrmResultStatDesNominal, TResultStatDesNominal>("TFrmResultStatDesNominal");
  RegisterWindow<TFrmResultVarChi2, TResultVarChi2>("TFrmResultVarChi2");
  RegisterWindow<TFrmCondStatDes, TResultCondStatDes>("TFrmCondStatDes");
  RegisterWindow<TFrmGraphCondHistogram, TResultCondHistogram>("TFrmGraphCondHistogram");
  RegisterWindow<TFrmScatterPlot, TResultScatter>("TFrmScatterPlot");
}

}  // namespace varnel::data
