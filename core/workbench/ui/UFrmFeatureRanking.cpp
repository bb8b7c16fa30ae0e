/*
 * Shows a feature-ranking result as a table and as a chart of error against number of attributes.
 * The constructor builds both tab pages once and then hangs a callback on the shared result. From
 * then on Refresh rewrites the cells, the series' points and the axis ranges in place from
 * whatever the result holds at that moment. The destructor takes the callback off again, because
 * the result may outlive the window.
 */
#include "core/workbench/ui/UFrmFeatureRanking.h"

#include <QChart>
#include <QChartView>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLegend>
#include <QLineSeries>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>

#include "core/data/ui/UStatWindows.h"
#include "core/workbench/evaluation/UCalcFeatureRanking.h"
#include "platform/qt/ContentSize.h"
#include "platform/qt/QtPort.h"

namespace varnel::workbench {

using platform::qt::ToQ;

// The result must not be null: its caption is read at once. It is moved into the member first, so
// the body uses Result and not the emptied parameter.
TfrmFeatureRanking::TfrmFeatureRanking(std::shared_ptr<TFeatureRankingResult> result, QWidget* parent)
    : QWidget(parent), Result(std::move(result)) {
  setObjectName(QStringLiteral("frmFeatureRanking"));
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(ToQ(Result->Caption()));
  resize(640, 480);
  auto* layout = new QVBoxLayout(this);
  Tabs = new QTabWidget(this);
  layout->addWidget(Tabs);

  auto* tablePage = new QWidget(Tabs);
  tablePage->setObjectName(QStringLiteral("TabSheet1"));
  auto* tableLayout = new QVBoxLayout(tablePage);
  SpeedButton1 = new QToolButton(tablePage);
  SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
  SpeedButton1->setText(QStringLiteral("Copy"));
  connect(SpeedButton1, &QToolButton::clicked, this, &TfrmFeatureRanking::CopyTable);
  tableLayout->addWidget(SpeedButton1, 0, Qt::AlignLeft);
  // Row 0 of the result holds the column titles and column 0 is not shown, so the widget is one
  // smaller each way: result cell (c, r) lands in item (r - 1, c - 1).
  stgFeatures = new QTableWidget(TFeatureRankingResult::Rows - 1, TFeatureRankingResult::Columns - 1, tablePage);
  stgFeatures->setObjectName(QStringLiteral("stgFeatures"));
  stgFeatures->setEditTriggers(QAbstractItemView::NoEditTriggers);
  platform::qt::FitColumnsToContents(*stgFeatures);
  tableLayout->addWidget(stgFeatures);
  Tabs->addTab(tablePage, QStringLiteral("TabSheet1"));

  auto* chartPage = new QWidget(Tabs);
  chartPage->setObjectName(QStringLiteral("TabSheet2"));
  auto* chartLayout = new QVBoxLayout(chartPage);
  auto* chart = new QChart;
  chart->setTitle(QStringLiteral("Error rate"));
  chart->legend()->setAlignment(Qt::AlignBottom);
  const char* names[] = {"Std FR", "MERIT FR"};
  const QColor colours[] = {Qt::red, Qt::green};
  for (int s = 0; s < 2; ++s) {
    Series[s] = new QLineSeries(chart);
    Series[s]->setName(QString::fromUtf8(names[s]));
    Series[s]->setColor(colours[s]);
    chart->addSeries(Series[s]);
  }
  // Has to follow addSeries, since the default axes are made for the series already in the chart.
  // The series are still empty here; Refresh sets the real ranges.
  chart->createDefaultAxes();
  if (const auto x = chart->axes(Qt::Horizontal); !x.isEmpty()) x.front()->setTitleText(QStringLiteral("Number of attributes"));
  if (const auto y = chart->axes(Qt::Vertical); !y.isEmpty()) y.front()->setTitleText(QStringLiteral("Err rate"));
  Chart = new QChartView(chart, chartPage);
  Chart->setObjectName(QStringLiteral("Chart"));
  Chart->setRenderHint(QPainter::Antialiasing);
  auto* buttons = new QHBoxLayout;
  auto* copy = new QToolButton(chartPage);
  copy->setText(QStringLiteral("Copy chart"));
  connect(copy, &QToolButton::clicked, this, [this] { data::CopyPicture(Chart); });
  auto* save = new QToolButton(chartPage);
  save->setText(QStringLiteral("Save chart..."));
  connect(save, &QToolButton::clicked, this, [this] { data::SavePicture(Chart, "Save chart"); });
  buttons->addWidget(copy);
  buttons->addWidget(save);
  buttons->addStretch();
  chartLayout->addLayout(buttons);
  chartLayout->addWidget(Chart, 1);
  Tabs->addTab(chartPage, QStringLiteral("TabSheet2"));

  // Set once the table, the series and the chart exist, as Refresh uses them all. The callback
  // holds a bare this.
  Result->Changed = [this] { Refresh(); };
  Refresh();
}

// Without this, a result still shared elsewhere would call Refresh on a destroyed window.
TfrmFeatureRanking::~TfrmFeatureRanking() { Result->Changed = nullptr; }

// Can run any number of times: items and series are reused and their contents replaced.
void TfrmFeatureRanking::Refresh() {
  QStringList titles;
  for (int32_t c = 1; c < TFeatureRankingResult::Columns; ++c) titles << ToQ(Result->Cell(c, 0));
  stgFeatures->setHorizontalHeaderLabels(titles);
  for (int32_t r = 1; r < TFeatureRankingResult::Rows; ++r)
    for (int32_t c = 1; c < TFeatureRankingResult::Columns; ++c) {
      const QString text = ToQ(Result->Cell(c, r));
      QTableWidgetItem* item = stgFeatures->item(r - 1, c - 1);
      // An empty cell gets no item of its own, but an item that already exists is still given the
      // empty text, so an old value does not stay on screen.
      if (!item && text.isEmpty()) continue;
      if (!item) stgFeatures->setItem(r - 1, c - 1, item = new QTableWidgetItem);
      item->setText(text);
    }
  double top = 0;
  int longest = 1;
  for (int s = 0; s < 2; ++s) {
    QList<QPointF> points;
    const auto& errors = Result->Series[size_t(s)];
    for (size_t i = 0; i < errors.size(); ++i) {
      // The x value is the count of attributes, starting at 1: errors 0.30 and 0.20 become the
      // points (1, 0.30) and (2, 0.20).
      points << QPointF(double(i + 1), errors[i]);
      top = std::max(top, errors[i]);
    }
    longest = std::max(longest, int(errors.size()));
    // Replaces all the points at once, so a list shorter than the last one leaves no old points
    // behind.
    Series[s]->replace(points);
  }
  const auto axesX = Chart->chart()->axes(Qt::Horizontal);
  const auto axesY = Chart->chart()->axes(Qt::Vertical);
  if (!axesX.isEmpty()) {
    // With one point or none the range would shrink to 1..1, so its upper end is at least 2.
    axesX.first()->setRange(1, std::max(2, longest));
    // Whole numbers of attributes.
    if (auto* axis = qobject_cast<QValueAxis*>(axesX.first())) {
      axis->setTickType(QValueAxis::TicksDynamic);
      axis->setTickAnchor(1);
      // Rounds longest / 10 up, which keeps the labels to about ten: 10 points give a step of 1,
      // 11 give 2, and 25 give 3, with ticks at 1, 4, 7 and so on to 25.
      axis->setTickInterval(std::max(1, (longest + 9) / 10));
      axis->setLabelFormat(QStringLiteral("%d"));
    }
  }
  // Leaves a tenth of headroom, so a highest error of 0.4 gives 0 to 0.44. With no error above
  // zero the axis falls back to 0..1 rather than an empty range.
  if (!axesY.isEmpty()) axesY.first()->setRange(0, top > 0 ? top * 1.1 : 1);
}

void TfrmFeatureRanking::CopyTable() { platform::Port().SetClipboardText(Result->ClipboardText()); }

void RegisterFeatureRankingWindow() {
  // A result of another type fails the cast and yields no window.
  platform::qt::RegisterResultWindow(
      "TfrmFeatureRanking", [](QWidget* parent, std::shared_ptr<platform::ResultObject> result) -> QWidget* {
        auto ranking = std::dynamic_pointer_cast<TFeatureRankingResult>(result);
        return ranking ? new TfrmFeatureRanking(std::move(ranking), parent) : nullptr;
      });
}

}  // namespace varnel::workbench
