/*
 * Builds the windows that follow a running attribute selection and lets the user apply its result
 * to the data grid. Two paths bring data in: the wrapper and partial-correlation windows redraw
 * when the selection object calls OnChange, while the weights and PODBUT windows poll it from a
 * timer. The selection object is the shared state: windows read its candidates, solutions and
 * counters, and write back StopRequested and, in two of them, the BestIndex of its solutions.
 * Check lists are filled once, when the stop flag is seen, so later updates do not undo the user's
 * ticks. RegisterSelectionForms makes it all reachable by name.
 */
#include "core/selection/ui/USelectionWindows.h"

#include <cmath>

#include <QChart>
#include <QChartView>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineSeries>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScatterSeries>
#include <QSplitter>
#include <QTabBar>
#include <QTableWidget>
#include <QValueAxis>
#include <QVBoxLayout>

#include "core/data/files/UNumberFormat.h"
#include "core/data/model/UListeVariable.h"
#include "core/selection/UCalcBaseWrapper.h"
#include "core/selection/UCalcBootstrapPartialCorrelation.h"
#include "core/selection/UCalcMIFS.h"
#include "core/selection/UCalcRelief.h"
#include "core/selection/UCalcTentativePODBUT.h"
#include "core/selection/USelectionCommands.h"
#include "core/selection/ui/USelectionForms.h"
#include "core/workbench/ui/ALed.h"
#include "core/workbench/ui/Counter.h"
#include "platform/qt/MdiChildren.h"
#include "platform/qt/ContentSize.h"
#include "platform/qt/QtPort.h"

namespace varnel::selection {

using platform::qt::ToQ;

namespace {

// Navy is the ordinary text colour of the result cells; Green marks the best solution in the
// wrapper's grid.
const QColor Navy(0, 0, 128);
const QColor Green(0, 128, 0);

// Puts a new item in the cell on each call; setItem hands it to the table, which deletes the item
// it replaces, so repeated refreshes do not pile up items. The flags leave out ItemIsEditable, so
// the cell can be selected but not edited.
void SetCell(QTableWidget& grid, int row, int column, const QString& text, const QColor& color, bool bold = false) {
  auto* item = new QTableWidgetItem(text);
  item->setForeground(color);
  if (bold) {
    QFont font = item->font();
    font.setBold(true);
    item->setFont(font);
  }
  item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
  grid.setItem(row, column, item);
}

// A grid whose first row titles its columns; the columns as wide as their
// texts.
QTableWidget* Grid(QWidget* parent, int columns, int rows) {
  auto* grid = new QTableWidget(rows, columns, parent);
  grid->horizontalHeader()->setVisible(false);
  grid->verticalHeader()->setVisible(false);
  grid->horizontalHeader()->setDefaultSectionSize(80);
  // Rows follow the font but never go below 15 pixels: a font height of 12 gives max(15, 14) = 15,
  // a height of 20 gives 22.
  grid->verticalHeader()->setDefaultSectionSize(std::max(15, grid->fontMetrics().height() + 2));
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  platform::qt::FitColumnsToContents(*grid);
  return grid;
}

// Ownership passes down the chain: the chart owns the series and the view owns the chart. Callers
// may keep their series pointer to replace points later, but must not delete it, and it is valid
// only as long as the view.
QChartView* Chart(QWidget* parent, QAbstractSeries* series, const QString& title, const QString& xTitle,
                  const QString& yTitle) {
  auto* chart = new QChart();
  chart->addSeries(series);
  // Must follow addSeries, because the default axes are made from the series the chart already
  // holds. The titles below need those axes to exist.
  chart->createDefaultAxes();
  chart->legend()->hide();
  if (!title.isEmpty()) chart->setTitle(title);
  if (const auto x = chart->axes(Qt::Horizontal); !x.isEmpty()) x.front()->setTitleText(xTitle);
  if (const auto y = chart->axes(Qt::Vertical); !y.isEmpty()) y.front()->setTitleText(yTitle);
  auto* view = new QChartView(chart, parent);
  // Room for the axes' titles and labels beside the curve.
  view->setMinimumSize(320, 220);
  return view;
}

// The axes follow the points.
void FitAxes(QChart& chart, double maxX, double minY, double maxY) {
  const auto horizontal = chart.axes(Qt::Horizontal);
  const auto vertical = chart.axes(Qt::Vertical);
  if (!horizontal.isEmpty()) {
    horizontal.front()->setRange(0, std::max(1.0, maxX + 1));
    // whole numbers of attributes or steps
    if (auto* axis = qobject_cast<QValueAxis*>(horizontal.front())) {
      axis->setTickType(QValueAxis::TicksDynamic);
      axis->setTickAnchor(0);
      // Keeps to about ten ticks, on whole numbers: maxX 12 gives ceil(1.3) = 2, so ticks at 0, 2,
      // 4 up to 12, while maxX 5 gives an interval of 1. The interval must stay above zero for
      // dynamic ticks.
      axis->setTickInterval(std::max(1.0, std::ceil((maxX + 1) / 10)));
      axis->setLabelFormat(QStringLiteral("%.0f"));
    }
  }
  if (!vertical.isEmpty()) vertical.front()->setRange(std::min(0.0, minY), std::max(maxY, 0.0) + 0.05);
}

}  // namespace

// ---- panel -----------------------------------------------------------------------------------------

TProgressPanel::TProgressPanel(const QString& caption, TBaseSelectVar& selection, QWidget* parent)
    : QFrame(parent), Selection(selection) {
  setFrameShape(QFrame::StyledPanel);
  auto* row = new QHBoxLayout(this);
  BtnStop = new QPushButton(QStringLiteral(" Stop process"), this);
  LedStop = new workbench::TALed(this);
  LedStop->SetLEDStyle(TLEDStyle::LEDSqLarge);
  LedStop->SetFalseColor(Qt::red);
  LedStop->SetBlink(false);
  Iteration = new workbench::TCounter(this);
  Iteration->SetCounterType(TCounterType::ctLed);
  Iteration->SetValue(QStringLiteral("0"));
  Title = new QLabel(caption, this);
  QFont font = Title->font();
  font.setBold(true);
  font.setItalic(true);
  Title->setFont(font);
  row->addWidget(BtnStop);
  row->addWidget(LedStop);
  row->addWidget(Iteration);
  row->addStretch();
  row->addWidget(Title);
  // Only raises the flag; the lamp follows at the next Show, not at the click itself.
  connect(BtnStop, &QPushButton::clicked, this, [this] { Selection.StopRequested = 1; });
}

// The caller decides what is counted: the wrapper and weights windows pass the number of
// evaluations, the partial-correlation window the size of its current subset. Not to be confused
// with QWidget::show(), which differs only in case.
void TProgressPanel::Show(long long count) {
  Iteration->SetValue(count);
  LedStop->SetValue(Selection.StopRequested != 0);
}

// ---- window base -----------------------------------------------------------------------------------

TSelectionWindow::TSelectionWindow(std::shared_ptr<TBaseSelectVar> selection, QWidget* parent)
    : QWidget(parent), Selection(std::move(selection)) {
  // Without this attribute, closing would merely hide the widget; the destructor, which detaches
  // the callback and stops the search, would not run.
  setAttribute(Qt::WA_DeleteOnClose);
  // The callback reaches the pure virtual Refresh, so it must not fire until the derived
  // constructor has built the widgets that Refresh uses.
  Selection->OnChange = [this] { Refresh(); };
}

TSelectionWindow::~TSelectionWindow() {
  // The callback holds a bare this, and the selection object may outlive the window through its
  // other holders. Clearing it first keeps a later change from calling into a destroyed window.
  Selection->OnChange = nullptr;
  // A search still running ends at its next test.
  Selection->StopRequested = 1;
}

// Row i of the list stands for order[i], so both must be filled together and the list must not be
// re-sorted. The loop ends at the shorter of the two. With nothing checked, an empty list is still
// passed on; without a grid, nothing happens.
void TSelectionWindow::ApplyChecked(QListWidget& list, const std::vector<TDataVar*>& order) {
  if (!Selection->Grid) return;
  TAttributeList checked;
  for (int i = 0; i < list.count() && i < int(order.size()); ++i)
    if (list.item(i)->checkState() == Qt::Checked) checked.push_back(order[size_t(i)]);
  SetPredictiveAttributes(*Selection->Grid, checked);
}

// ---- wrapper -----------------------------------------------------------------------------------------

TFrmShowWrapperProgress::TFrmShowWrapperProgress(std::shared_ptr<TFSWrapper> wrapper, QWidget* parent)
    : TSelectionWindow(wrapper, parent), Wrapper(*wrapper) {
  setObjectName(QStringLiteral("FrmShowWrapperProgress"));
  platform::qt::SetOpensMaximised(this);
  auto* layout = new QVBoxLayout(this);
  Panel = new TProgressPanel(QStringLiteral(" Error vs. number of attributes "), Wrapper, this);
  layout->addWidget(Panel);
  Points = new QScatterSeries();
  Points->setMarkerShape(QScatterSeries::MarkerShapeCircle);
  Points->setMarkerSize(3);
  Points->setColor(QColor(0, 255, 0));
  Points->setBorderColor(Qt::red);
  auto* splitter = new QSplitter(Qt::Vertical, this);
  ChartVarError = Chart(splitter, Points, QString(), QStringLiteral("Number of attributes"),
                        QStringLiteral("Error rate"));
  // Two rows on top of the candidates, for the subset size and the error rate: 8 candidates give
  // 10 rows, enough for a subset that holds them all.
  DrawGridSelection = Grid(splitter, 1, int(Wrapper.Candidates.size()) + 2);
  DrawGridSelection->setSelectionMode(QAbstractItemView::ContiguousSelection);
  DrawGridSelection->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(DrawGridSelection, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    QMenu menu(this);
    QAction* choose = menu.addAction(QStringLiteral("&Choose this subset feature"));
    // exec returns null when the menu is dismissed, which never equals choose. The position
    // arrives in viewport coordinates, hence the mapping through the viewport.
    if (menu.exec(DrawGridSelection->viewport()->mapToGlobal(at)) == choose)
      ChooseSubset(DrawGridSelection->currentColumn());
  });
  splitter->addWidget(ChartVarError);
  splitter->addWidget(DrawGridSelection);
  layout->addWidget(splitter);
  // Draws what the object already holds, so the window is filled before the first OnChange.
  Refresh();
}

// Rebuilds both views from the whole solution list on every call. Solution i goes to column i + 1,
// because column 0 holds the row titles.
void TFrmShowWrapperProgress::Refresh() {
  Panel->Show(Wrapper.EvaluationCount);
  const TListSolutionFS& solutions = Wrapper.Solutions;
  QList<QPointF> points;
  double maxX = 0, maxY = 0;
  for (int32_t i = 0; i < solutions.Count(); ++i) {
    const TSolutionFS& s = solutions.Get(i);
    points.append(QPointF(double(s.Attributes.size()), s.Error));
    maxX = std::max(maxX, double(s.Attributes.size()));
    maxY = std::max(maxY, s.Error);
  }
  // Solutions are stored in list order, not by size; sorting orders the points along the axis.
  // Points of equal size may come in any order among themselves.
  std::sort(points.begin(), points.end(), [](const QPointF& a, const QPointF& b) { return a.x() < b.x(); });
  Points->replace(points);
  FitAxes(*ChartVarError->chart(), maxX, 0, maxY);

  QTableWidget& grid = *DrawGridSelection;
  // Subsets differ in length, so old cells must go first, or the tail of a longer subset would
  // remain under a shorter one.
  grid.clearContents();
  grid.setColumnCount(solutions.Count() + 1);
  grid.setRowCount(int(Wrapper.Candidates.size()) + 2);
  SetCell(grid, 0, 0, QStringLiteral("Attributes"), Qt::black, true);
  SetCell(grid, 1, 0, QStringLiteral("Error rate"), Navy);
  for (int32_t c = 1; c <= solutions.Count(); ++c) {
    const TSolutionFS& s = solutions.Get(c - 1);
    // If BestIndex matches no solution, every column stays navy.
    const QColor& color = c - 1 == solutions.BestIndex ? Green : Navy;
    SetCell(grid, 0, c, QString::number(s.Attributes.size()), color);
    SetCell(grid, 1, c, ToQ(FormatFloatFixed(s.Error, 4)), color);
    // Attribute names start below the two summary rows: the third attribute, r = 2, lands in row
    // 4.
    for (size_t r = 0; r < s.Attributes.size(); ++r) SetCell(grid, int(r) + 2, c, ToQ(s.Attributes[r]->Name), color);
  }
}

void TFrmShowWrapperProgress::ChooseSubset(int column) {
  // Rejects the title column and the -1 that Qt reports when no cell is current. Column 1 is
  // solution 0, and the last valid column equals Count().
  if (column <= 0 || column > Wrapper.Solutions.Count()) return;
  Wrapper.Solutions.BestIndex = column - 1;
  // Needs BestIndex to be set beforehand; the Refresh that follows moves the green colour to the
  // chosen column.
  Wrapper.ApplySelection();
  Refresh();
}

// ---- weights ---------------------------------------------------------------------------------------

TFrmWeightsWindow::TFrmWeightsWindow(std::shared_ptr<TBaseSelectVar> selection, const QString& caption,
                                     Source source, QWidget* parent)
    : TSelectionWindow(std::move(selection), parent), Data(std::move(source)) {
  auto* layout = new QVBoxLayout(this);
  Panel = new TProgressPanel(caption, *Selection, this);
  layout->addWidget(Panel);
  auto* row = new QHBoxLayout();
  DrawPoids = Grid(this, 2, int(Selection->Candidates.size()) + 1);
  SetCell(*DrawPoids, 0, 0, QStringLiteral("Attributes"), Qt::black, true);
  SetCell(*DrawPoids, 0, 1, QStringLiteral("Weights"), Qt::black, true);
  row->addWidget(DrawPoids, 2);
  auto* side = new QVBoxLayout();
  LstChkVar = new QListWidget(this);
  BtnMajLstVar = new QPushButton(QStringLiteral("Update variables selection"), this);
  BtnMajLstVar->setEnabled(false);
  side->addWidget(LstChkVar);
  side->addWidget(BtnMajLstVar);
  row->addLayout(side, 1);
  layout->addLayout(row);
  // Listed is read at the click, not now, so the button applies the order filled in by the last
  // tick. It stays disabled until then.
  connect(BtnMajLstVar, &QPushButton::clicked, this, [this] { ApplyChecked(*LstChkVar, Listed); });
  TimerCompteur.setInterval(500);
  connect(&TimerCompteur, &QTimer::timeout, this, &TFrmWeightsWindow::Tick);
  TimerCompteur.start();
}

// Data.Order() gives candidate indexes, not rows: with order {4, 0, 2}, candidate 4 is shown in
// row 1, below the titles. One copy of the order serves both the table and the check list, so the
// two agree.
void TFrmWeightsWindow::Tick() {
  Panel->Show(Selection->EvaluationCount);
  const std::vector<int32_t> order = Data.Order();
  for (size_t i = 0; i < order.size(); ++i) {
    const int32_t j = order[i];
    SetCell(*DrawPoids, int(i) + 1, 0, ToQ(Selection->Candidates[size_t(j)]->Name), Navy);
    SetCell(*DrawPoids, int(i) + 1, 1, ToQ(FormatFloatFixed(Data.Value(j), 5)), Navy);
  }
  // Runs once: the timer is stopped inside, so neither another tick nor a direct call can rebuild
  // the list and lose the user's ticks. The table has already been given its last values above.
  if (Selection->StopRequested && TimerCompteur.isActive()) {
    TimerCompteur.stop();
    LstChkVar->clear();
    Listed.clear();
    for (int32_t j : order) {
      auto* item = new QListWidgetItem(ToQ(Selection->Candidates[size_t(j)]->Name), LstChkVar);
      item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
      item->setCheckState(Data.Checked(j) ? Qt::Checked : Qt::Unchecked);
      // Filled in step with the list items, as ApplyChecked matches them by position.
      Listed.push_back(Selection->Candidates[size_t(j)]);
    }
    BtnMajLstVar->setEnabled(true);
  }
}

TFrmCalcRelief::TFrmCalcRelief(std::shared_ptr<TReliefF> relief, QWidget* parent)
    : TFrmWeightsWindow(relief, QString(),
                        Source{[r = relief.get()] { return r->WeightOrder(); },
                               [r = relief.get()](int32_t j) { return double(r->Weights[size_t(j)]); },
                               [r = relief.get()](int32_t j) { return r->Weights[size_t(j)] > r->Threshold; }},
                        parent) {
  setObjectName(QStringLiteral("FrmCalcRelief"));
}

TFrmShowBootstrapPartial::TFrmShowBootstrapPartial(std::shared_ptr<TBootstrapPartial> bootstrap, QWidget* parent)
    : TFrmWeightsWindow(bootstrap, QStringLiteral("Absolute frequency"),
                        Source{[b = bootstrap.get()] { return b->FrequencyOrder(); },
                               [b = bootstrap.get()](int32_t j) { return double(b->Frequencies[size_t(j)]); },
                               [b = bootstrap.get()](int32_t j) {
                                 // Frequencies are counts, so the limit is scaled by the number of
                                 // evaluations made so far. If the product is 25, a frequency of
                                 // 26 is checked and one of 25 is not.
                                 return b->Frequencies[size_t(j)] > b->EvaluationCount * b->Tolerance;
                               }},
                        parent) {
  setObjectName(QStringLiteral("FrmShowBootstrapPartial"));
}

// ---- PODBUT ----------------------------------------------------------------------------------------

TFrmPDBut::TFrmPDBut(std::shared_ptr<TSelectingVariable> podbut, QWidget* parent)
    : TSelectionWindow(podbut, parent), Podbut(*podbut) {
  setObjectName(QStringLiteral("FrmPDBut"));
  auto* layout = new QHBoxLayout(this);
  Rapport = new QPlainTextEdit(this);
  Rapport->setReadOnly(true);
  Rapport->setToolTip(QStringLiteral("Right click for contextual menu"));
  layout->addWidget(Rapport, 3);
  auto* side = new QVBoxLayout();
  LstOkVar = new QListWidget(this);
  BtnListe = new QPushButton(QStringLiteral("Update attributes list"), this);
  BtnListe->setEnabled(false);
  side->addWidget(LstOkVar);
  side->addWidget(BtnListe);
  layout->addLayout(side, 1);
  connect(BtnListe, &QPushButton::clicked, this, [this] {
    // Applies Chosen as the object holds it; LstOkVar only displays the names and has no check
    // boxes, so selecting items there changes nothing.
    if (Podbut.Grid) SetPredictiveAttributes(*Podbut.Grid, Podbut.Chosen);
  });
  Timer.setInterval(100);
  connect(&Timer, &QTimer::timeout, this, &TFrmPDBut::Tick);
  Timer.start();
}

// Waits for Done, not for the stop flag. The timer is stopped before the results are shown, so
// report and list are filled once and the button is enabled only when Chosen is ready.
void TFrmPDBut::Tick() {
  if (!Podbut.Done) return;
  Timer.stop();
  QStringList lines;
  for (const std::string& line : Podbut.Report) lines << ToQ(line);
  Rapport->setPlainText(lines.join(QLatin1Char('\n')));
  LstOkVar->clear();
  for (const TDataVar* a : Podbut.Chosen) LstOkVar->addItem(ToQ(a->Name));
  BtnListe->setEnabled(true);
}

// ---- partial correlation and MIFS -------------------------------------------------------------------

TFrmShowPartialCorr::TFrmShowPartialCorr(std::shared_ptr<TPartialCorr> selection, QWidget* parent)
    : TSelectionWindow(selection, parent), Partial(*selection) {
  setObjectName(QStringLiteral("FrmShowPartialCorr"));
  auto* layout = new QVBoxLayout(this);
  Panel = new TProgressPanel(QStringLiteral("Partial correlation for each attributes "), Partial, this);
  layout->addWidget(Panel);
  Line = new QLineSeries();
  Line->setColor(Qt::red);
  ChartCorrelation = Chart(this, Line, QStringLiteral("Partial correlation"), QStringLiteral("Attributes selected"),
                           QString::fromLatin1(dynamic_cast<TSelVarMIFS*>(&Partial) ? "MIFS score"
                                                                                    : "Correlation"));
  layout->addWidget(ChartCorrelation);
  auto* row = new QHBoxLayout();
  auto* steps = new QVBoxLayout();
  TabLstVar = new QTabBar(this);
  GridCorrelation = Grid(this, 2, int(Partial.Candidates.size()) + 1);
  // Hidden until ShowStep has a step to show.
  GridCorrelation->setVisible(false);
  steps->addWidget(TabLstVar);
  steps->addWidget(GridCorrelation);
  row->addLayout(steps, 2);
  auto* side = new QVBoxLayout();
  ChkLstVar = new QListWidget(this);
  BtnAttributes = new QPushButton(QStringLiteral("Update attributes list"), this);
  BtnAttributes->setEnabled(false);
  side->addWidget(ChkLstVar);
  side->addWidget(BtnAttributes);
  row->addLayout(side, 1);
  layout->addLayout(row);
  connect(TabLstVar, &QTabBar::currentChanged, this, &TFrmShowPartialCorr::ShowStep);
  connect(BtnAttributes, &QPushButton::clicked, this, [this] { ApplyChecked(*ChkLstVar, Ranking); });
  // Comes last because Refresh touches the tabs, the grid, the list and the button, all of which
  // must exist by then.
  Refresh();
}

void TFrmShowPartialCorr::Refresh() {
  const TListSolutionFS& steps = Partial.Solutions;
  Panel->Show(static_cast<long long>(Partial.Current.size()));
  // Redraws only when steps were added, so a refresh without a new step leaves the user's tab
  // alone. A new step brings the view back to the first tab.
  if (TabLstVar->count() < steps.Count()) {
    // Adding the first tab or changing the current one would emit currentChanged and run ShowStep
    // midway. Signals are held back, and ShowStep(0) is called once, explicitly, at the end.
    const QSignalBlocker block(TabLstVar);
    double lo = 0, hi = 0;
    QList<QPointF> points;
    for (int32_t t = 0; t < steps.Count(); ++t) {
      // Steps are numbered from 1 on the axis, as in the tab labels.
      points.append(QPointF(t + 1, steps.Get(t).Error));
      lo = std::min(lo, steps.Get(t).Error);
      hi = std::max(hi, steps.Get(t).Error);
    }
    Line->replace(points);
    FitAxes(*ChartCorrelation->chart(), steps.Count(), lo, hi);
    // Adds only the missing tabs; existing ones keep their place, so tab index and solution index
    // stay equal. The label takes the last attribute of the step, which must therefore have at
    // least one: step index 2 ending in "age" reads "age (3)".
    for (int32_t t = TabLstVar->count(); t < steps.Count(); ++t)
      TabLstVar->addTab(ToQ(steps.Get(t).Attributes.back()->Name) + QStringLiteral(" (") + QString::number(t + 1) +
                        QStringLiteral(")"));
    TabLstVar->setCurrentIndex(0);
    ShowStep(0);
  }
  // Ranked lets this run once, so later refreshes keep the user's ticks.
  if (Partial.StopRequested && !Ranked) {
    Ranked = true;
    Ranking.clear();
    ChkLstVar->clear();
    int position = 0;
    // c indexes Candidates and SelectionRank alike, while the number in the label is the position
    // in the final ranking. Candidates with no positive SelectionRank are listed too, but
    // unchecked.
    for (int32_t c : Partial.FinalRanking()) {
      TDataVar* a = Partial.Candidates[size_t(c)];
      Ranking.push_back(a);
      auto* item = new QListWidgetItem(QStringLiteral("(") + QString::number(++position) + QStringLiteral(") ") +
                                           ToQ(a->Name),
                                       ChkLstVar);
      item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
      item->setCheckState(Partial.SelectionRank[size_t(c)] > 0 ? Qt::Checked : Qt::Unchecked);
    }
    BtnAttributes->setEnabled(true);
  }
}

void TFrmShowPartialCorr::ShowStep(int tab) {
  const TListSolutionFS& steps = Partial.Solutions;
  // The tab bar reports -1 when it has no current tab.
  if (tab < 0 || tab >= steps.Count()) return;
  // Viewing a step is not read-only: it also makes that step the best solution of the shared
  // object.
  Partial.Solutions.BestIndex = tab;
  // Scores and ChosenIndex exist only in the derived result type; for another solution type the
  // grid is left as it was.
  const auto* step = dynamic_cast<const TResultPartialCorr*>(&steps.Get(tab));
  if (!step) return;
  QTableWidget& grid = *GridCorrelation;
  grid.clearContents();
  grid.setVisible(true);
  SetCell(grid, 0, 0, QStringLiteral("Attributes"), Qt::blue, true);
  SetCell(grid, 0, 1, QStringLiteral("*** ") + QString::number(tab + 1) + QStringLiteral(" ***"), Qt::blue, true);
  for (size_t c = 0; c < Partial.Candidates.size(); ++c) {
    const bool chosen = int32_t(c) == step->ChosenIndex;
    const QColor color = chosen ? QColor(Qt::red) : Navy;
    // A step may hold fewer scores than there are candidates; the rest are shown as zero.
    const double value = c < step->Scores.size() ? step->Scores[c] : 0.0;
    SetCell(grid, int(c) + 1, 0, ToQ(Partial.Candidates[c]->Name), color, chosen);
    SetCell(grid, int(c) + 1, 1, ToQ(FormatFloatFixed(value, 6)), color, chosen);
  }
}

// ---- registration ----------------------------------------------------------------------------------

namespace {

// Adapts a window constructor to the general factory signature. The cast checks the result's real
// type: a mismatch or a null result yields nullptr and no window, so the constructors can
// dereference their pointer without a test.
template <class Window, class Object>
void RegisterWindow(const std::string& windowClass) {
  platform::qt::RegisterResultWindow(
      windowClass, [](QWidget* parent, std::shared_ptr<platform::ResultObject> result) -> QWidget* {
        auto object = std::dynamic_pointer_cast<Object>(result);
        return object ? new Window(std::move(object), parent) : nullptr;
      });
}

}  // namespace

// Each name is the key of one pairing, so a renamed class needs its string kept in step by hand.
// MIFS has its own form but no window of its own: its object is shown by TFrmShowPartialCorr,
// whose cast also accepts types derived from TPartialCorr.
void RegisterSelectionForms() {
  platform::qt::RegisterForm<TFrmDlgWrapperPrmForm, TFrmDlgWrapperPrm>("TFrmDlgWrapperPrm");
  platform::qt::RegisterForm<TFrmPrmReliefForm, TFrmPrmRelief>("TFrmPrmRelief");
  platform::qt::RegisterForm<TFrmPrmPartialCorrForm, TFrmPrmPartialCorr>("TFrmPrmPartialCorr");
  platform::qt::RegisterForm<TFrmPrmBootPartialForm, TFrmPrmBootPartial>("TFrmPrmBootPartial");
  platform::qt::RegisterForm<TFrmPrmMIFSForm, TFrmPrmMIFS>("TFrmPrmMIFS");
  RegisterWindow<TFrmShowWrapperProgress, TFSWrapper>("TFrmShowWrapperProgress");
  RegisterWindow<TFrmCalcRelief, TReliefF>("TFrmCalcRelief");
  RegisterWindow<TFrmPDBut, TSelectingVariable>("TFrmPDBut");
  RegisterWindow<TFrmShowPartialCorr, TPartialCorr>("TFrmShowPartialCorr");
  RegisterWindow<TFrmShowBootstrapPartial, TBootstrapPartial>("TFrmShowBootstrapPartial");
}

}  // namespace varnel::selection
