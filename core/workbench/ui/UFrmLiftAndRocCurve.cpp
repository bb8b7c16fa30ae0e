/*
 * Asks for the class value and the ranking attribute of a LIFT and ROC run, and draws the curves
 * that result on three tabs. The dialog writes each choice into its request object and lets that
 * object decide whether OK is enabled. The curve window makes its charts and ten empty series
 * once; Draw then fills them from the result, so a new result needs no new widgets. A single curve
 * window is kept in Current(), and the registered factory passes later results to it as long as it
 * exists.
 */
#include "core/workbench/ui/UFrmLiftAndRocCurve.h"

#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QGroupBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolTip>
#include <QVBoxLayout>
#include <QValueAxis>
#include <cmath>

#include "core/data/ui/UStatWindows.h"
#include "core/workbench/evaluation/ULiftRocCurve.h"
#include "platform/qt/MdiChildren.h"
#include "platform/qt/QtPort.h"

namespace varnel::workbench {

using platform::qt::ToQ;

namespace {

// NoPointer makes a plain line; the other two put a marker on each point.
enum TPointer { NoPointer, RectanglePointer, CirclePointer };

// A marker of the series' colour: a filled square or disc.
QImage Marker(TPointer pointer, const QColor& colour) {
  // The size has to agree with setMarkerSize(9) in NewSeries. The 6 by 6 shape starts at (1, 1),
  // which leaves a margin for its outline.
  QImage image(9, 9, QImage::Format_ARGB32);
  // A new QImage holds undefined pixels, so it is cleared before painting.
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setBrush(colour);
  painter.setPen(colour.darker());
  if (pointer == RectanglePointer)
    painter.drawRect(1, 1, 6, 6);
  else
    painter.drawEllipse(1, 1, 6, 6);
  return image;
}

// The chart owns the series. It has no axes yet: AttachAxes links them once a chart has all its
// series.
QLineSeries* NewSeries(QChart* chart, const char* name, const QColor& colour, TPointer pointer, int width = 2) {
  auto* series = new QLineSeries(chart);
  series->setName(QString::fromUtf8(name));
  QPen pen(colour);
  pen.setWidth(width);
  series->setPen(pen);
  if (pointer != NoPointer) {
    series->setPointsVisible(true);
    // The image replaces the default point and brings its own colour, so it is made anew for each
    // series.
    series->setLightMarker(Marker(pointer, colour));
    series->setMarkerSize(9);
  }
  chart->addSeries(series);
  return series;
}

// Axes from 0 to 1, a grid line every 0.05 and a label every 0.1 (labels
// every 0.05 do not fit the window's charts and were shown as "..."), legend
// at the bottom.
QChart* NewChart(const char* title, const char* bottom, const char* left) {
  // Created without a parent; the QChartView it is later given to takes ownership.
  auto* chart = new QChart;
  chart->setTitle(QString::fromUtf8(title));
  chart->legend()->setAlignment(Qt::AlignBottom);
  auto axis = [&](const char* name, Qt::Alignment where) {
    auto* a = new QValueAxis(chart);
    a->setRange(0, 1);
    a->setTickType(QValueAxis::TicksFixed);
    // Eleven ticks count both ends, which makes ten steps of 0.1; the one minor tick halves each
    // of them.
    a->setTickCount(11);
    a->setMinorTickCount(1);
    a->setLabelFormat(QStringLiteral("%.1f"));
    a->setTitleText(QString::fromUtf8(name));
    chart->addAxis(a, where);
  };
  axis(bottom, Qt::AlignBottom);
  axis(left, Qt::AlignLeft);
  return chart;
}

// Ties each series to both axes of its chart, so that all are drawn on the same 0 to 1 scale. An
// axis can only be attached to a series already in the chart, so this runs after the last
// NewSeries.
void AttachAxes(QChart* chart) {
  for (QAbstractSeries* s : chart->series())
    for (QAbstractAxis* a : chart->axes()) s->attachAxis(a);
}

// Null points mean the curve does not exist, as for a run without a test set; the series is then
// left empty.
void Fill(QLineSeries* series, const TChartSeries* points) {
  series->clear();
  if (!points) return;
  // Copies the pen so that the colour stays and only the width changes. The width in the data
  // overrides the one given to NewSeries.
  QPen pen = series->pen();
  pen.setWidth(points->PenWidth);
  series->setPen(pen);
  QList<QPointF> list;
  for (const TChartPoint& p : points->Points) list << QPointF(p.X, p.Y);
  series->replace(list);
}

// The cells are left without items.
QTableWidget* EmptyGrid(QWidget* parent, const char* name) {
  auto* grid = new QTableWidget(3, 3, parent);
  grid->setObjectName(QString::fromUtf8(name));
  grid->horizontalHeader()->hide();
  grid->verticalHeader()->hide();
  // Its columns share the panel's width, none cut by it.
  grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  return grid;
}

}  // namespace

// ---- "LIFT and ROC parameters" ------------------------------------------------------------------

TFrmPrmLiftRocCurveForm::TFrmPrmLiftRocCurveForm(TFrmPrmLiftRocCurve& request, QWidget* parent)
    : QDialog(parent), Request(request) {
  setWindowTitle(QString::fromUtf8(TFrmPrmLiftRocCurve::Caption));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("Class value to targeting :"), this));
  LstValuesClass = new QListWidget(this);
  LstValuesClass->setObjectName(QStringLiteral("LstValuesClass"));
  for (const auto& label : Request.LstValuesClass) LstValuesClass->addItem(ToQ(label));
  layout->addWidget(LstValuesClass);
  layout->addWidget(new QLabel(QStringLiteral("Ranking attribute :"), this));
  cmbRankingAtt = new QComboBox(this);
  cmbRankingAtt->setObjectName(QStringLiteral("cmbRankingAtt"));
  for (const auto& name : Request.CmbRankingAtt) cmbRankingAtt->addItem(ToQ(name));
  // Shows the attribute the request already names.
  cmbRankingAtt->setCurrentIndex(Request.RankingAttribute);
  layout->addWidget(cmbRankingAtt);
  auto* buttons = new QDialogButtonBox(this);
  btnOk = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
  btnOk->setObjectName(QStringLiteral("btnOk"));
  buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
  btnOk->setEnabled(Request.BtnOkEnabled);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
  // Connected last on purpose. Filling the combo box and setting its index above also raise
  // currentIndexChanged, which would write unfinished choices into the request and use btnOk
  // before it exists.
  connect(LstValuesClass, &QListWidget::currentRowChanged, this, &TFrmPrmLiftRocCurveForm::LstValuesClassClick);
  connect(cmbRankingAtt, &QComboBox::currentIndexChanged, this, &TFrmPrmLiftRocCurveForm::LstValuesClassClick);
}

// Serves both lists. The choices are stored before the request's own rule runs, and the OK button
// is set from BtnOkEnabled after it. With no row chosen the class value is -1.
void TFrmPrmLiftRocCurveForm::LstValuesClassClick() {
  Request.ClassValue = LstValuesClass->currentRow();
  Request.RankingAttribute = cmbRankingAtt->currentIndex();
  Request.LstValuesClassClick();
  btnOk->setEnabled(Request.BtnOkEnabled);
}

// Stores the choices once more, so the request holds what the widgets show at the moment of
// confirming. If the request does not allow OK, the dialog stays open.
void TFrmPrmLiftRocCurveForm::accept() {
  LstValuesClassClick();
  if (!Request.BtnOkEnabled) return;
  QDialog::accept();
}

// ---- "LIFT and ROC Curve" ------------------------------------------------------------------------

QPointer<TFrmLiftRocCurve>& TFrmLiftRocCurve::Current() {
  // A QPointer turns null by itself when the window is destroyed, so closing the window needs no
  // clean-up here and the next run makes a new one.
  static QPointer<TFrmLiftRocCurve> current;
  return current;
}

// The result must not be null, as Draw reads it at the end of construction.
TFrmLiftRocCurve::TFrmLiftRocCurve(std::shared_ptr<TLiftRocCurveResult> result, QWidget* parent)
    : QMainWindow(parent), Curves(std::move(result)) {
  setObjectName(QStringLiteral("FrmLiftRocCurve"));
  setWindowTitle(QString::fromUtf8(TLiftRocCurveResult::WindowCaption));
  resize(820, 600);
  Tabs = new QTabWidget(this);
  setCentralWidget(Tabs);

  // 4227327 is 0x4080FF, that is blue 40, green 80 and red FF.
  const QColor orange(0xFF, 0x80, 0x40);  // the colour value 4227327, blue-green-red
  QChart* lift = NewChart("LIFT curve", "Target size", "True positive rate");
  // The slots are fixed, and Draw and the mouse handlers below rely on them: 0 to 3 are LIFT, 4
  // and 5 ROC, 6 to 9 scoring. Even slots hold training curves, odd ones test curves.
  Series[0] = NewSeries(lift, "Perfect training", Qt::blue, NoPointer);
  Series[1] = NewSeries(lift, "Perfect test", Qt::red, NoPointer);
  Series[2] = NewSeries(lift, "Training", Qt::blue, RectanglePointer);
  Series[3] = NewSeries(lift, "Test", Qt::red, RectanglePointer);
  QLineSeries* liftDiagonal = NewSeries(lift, "No targeting", Qt::green, NoPointer, 3);
  QChart* roc = NewChart("ROC curve", "False positive rate", "True positive rate");
  Series[4] = NewSeries(roc, "ROC training", Qt::blue, RectanglePointer);
  Series[5] = NewSeries(roc, "ROC Test", Qt::red, RectanglePointer);
  QLineSeries* rocDiagonal = NewSeries(roc, "No targeting", Qt::green, NoPointer, 3);
  QChart* scoring = NewChart("Scoring plot", "Target size", "Class value rate");
  Series[6] = NewSeries(scoring, "Positive training", Qt::blue, RectanglePointer);
  Series[7] = NewSeries(scoring, "Positive test", Qt::red, CirclePointer);
  Series[8] = NewSeries(scoring, "Negative training", Qt::cyan, RectanglePointer);
  Series[9] = NewSeries(scoring, "Negative test", orange, CirclePointer);
  // The diagonals do not depend on the data. They are not in Series, so Draw leaves their points
  // and their width of 3 alone.
  for (QLineSeries* diagonal : {liftDiagonal, rocDiagonal}) diagonal->replace({QPointF(0, 0), QPointF(1, 1)});
  for (QChart* chart : {lift, roc, scoring}) AttachAxes(chart);

  const char* tabNames[] = {"LIFT", "ROC", "Scoring"};
  QChart* charts[] = {lift, roc, scoring};
  for (int t = 0; t < 3; ++t) {
    // The views follow the order LIFT, ROC, Scoring, and the menu actions pass the same index to
    // CopyChart and SaveChart.
    Views[t] = new QChartView(charts[t]);
    Views[t]->setRenderHint(QPainter::Antialiasing);
    Views[t]->setObjectName(QString::fromUtf8(tabNames[t]) + QStringLiteral("Chart"));
  }
  // LIFT: the chart, and on its right the two panels nothing fills.
  auto* liftPage = new QWidget(Tabs);
  auto* liftLayout = new QHBoxLayout(liftPage);
  liftLayout->addWidget(Views[0], 1);
  auto* side = new QVBoxLayout;
  auto* confusion = new QGroupBox(QStringLiteral("Confusion matrix"), liftPage);
  (new QVBoxLayout(confusion))->addWidget(ConfusionMatrix = EmptyGrid(confusion, "ConfusionMatrix"));
  auto* target = new QGroupBox(QStringLiteral("Target informations"), liftPage);
  (new QVBoxLayout(target))->addWidget(TargetInformations = EmptyGrid(target, "TargetInformations"));
  side->addWidget(confusion);
  side->addWidget(target);
  liftLayout->addLayout(side);
  Tabs->addTab(liftPage, QStringLiteral("LIFT"));
  // ROC: the chart and the area under the curves.
  auto* rocPage = new QWidget(Tabs);
  auto* rocLayout = new QVBoxLayout(rocPage);
  rocLayout->addWidget(Views[1], 1);
  RocArea = new QLabel(rocPage);
  RocArea->setObjectName(QStringLiteral("RocArea"));
  rocLayout->addWidget(RocArea);
  Views[1]->setRubberBand(QChartView::NoRubberBand);
  Tabs->addTab(rocPage, QStringLiteral("ROC"));
  Tabs->addTab(Views[2], QStringLiteral("Scoring"));

  QMenu* charts_ = menuBar()->addMenu(QStringLiteral("Charts"));
  const char* copies[] = {"Copy LIFT chart", "Copy ROC chart", "Copy SCORING chart"};
  const char* saves[] = {"Save LIFT chart...", "Save ROC chart...", "Save SCORING chart..."};
  // The index is captured by value, so each action keeps its own chart.
  for (int t = 0; t < 3; ++t) charts_->addAction(QString::fromUtf8(copies[t]), this, [this, t] { CopyChart(t); });
  charts_->addSeparator();
  for (int t = 0; t < 3; ++t) charts_->addAction(QString::fromUtf8(saves[t]), this, [this, t] { SaveChart(t); });

  // The ROC points' labels on hovering; a click on the scoring chart.
  for (int s : {4, 5})
    connect(Series[s], &QXYSeries::hovered, this, [this, s](const QPointF& point, bool state) {
      // The signal comes on entering with true and on leaving with false; only entering shows a
      // label.
      if (!state) return;
      // Read through Curves at the time of hovering, so after SetResult the labels come from the
      // new result.
      const TLiftRocList* list = s == 4 ? &Curves->Training : (Curves->Test ? &*Curves->Test : nullptr);
      if (!list) return;
      // The signal gives a position in chart values and no index, so the point is looked up within
      // 0.001 on both axes. A hover at (0.2504, 0.6003) finds the point (0.25, 0.6), while one at
      // x = 0.252 does not. Places on the line between points, and points without a label, show
      // nothing.
      for (const TChartPoint& p : list->Roc.Points)
        if (std::abs(p.X - point.x()) < 1e-3 && std::abs(p.Y - point.y()) < 1e-3 && !p.Label.empty()) {
          QToolTip::showText(QCursor::pos(), ToQ(p.Label), Views[1]);
          return;
        }
    });
  for (int s = 0; s < 4; ++s)
    connect(Series[6 + s], &QXYSeries::clicked, this, [this, s](const QPointF& point) {
      // Looks for the drawn point nearest to the click, since the signal does not say which one
      // was hit.
      const QList<QPointF> points = Series[6 + s]->points();
      int nearest = -1;
      double best = 0;
      for (int i = 0; i < points.size(); ++i) {
        const double d = std::hypot(points[i].x() - point.x(), points[i].y() - point.y());
        // The first point is taken whatever its distance, and later ones only when strictly
        // nearer: distances 0.3, 0.1 and 0.1 choose index 1.
        if (nearest < 0 || d < best) {
          nearest = i;
          best = d;
        }
      }
      // Fill copies the points in order, so this index also fits the result's list. Here s counts
      // from 0: positive training, positive test, negative training, negative test.
      if (nearest >= 0) ScoringClick(s, nearest);
    });
  Draw();
}

// The title is reset because a click on the scoring chart may have replaced it with a caption
// about the earlier curves.
void TFrmLiftRocCurve::SetResult(std::shared_ptr<TLiftRocCurveResult> result) {
  Curves = std::move(result);
  setWindowTitle(QString::fromUtf8(TLiftRocCurveResult::WindowCaption));
  Draw();
}

void TFrmLiftRocCurve::Draw() {
  const TLiftRocList& t = Curves->Training;
  // Null when there is no test set. The test series are still passed to Fill, which empties them,
  // so that test curves from an earlier result do not remain.
  const TLiftRocList* test = Curves->Test ? &*Curves->Test : nullptr;
  Fill(Series[0], &t.Perfect);
  Fill(Series[1], test ? &test->Perfect : nullptr);
  Fill(Series[2], &t.Lift);
  Fill(Series[3], test ? &test->Lift : nullptr);
  Fill(Series[4], &t.Roc);
  Fill(Series[5], test ? &test->Roc : nullptr);
  Fill(Series[6], &t.Positive);
  Fill(Series[7], test ? &test->Positive : nullptr);
  Fill(Series[8], &t.Negative);
  Fill(Series[9], test ? &test->Negative : nullptr);
  // A series without points stays out of the legend.
  for (QLineSeries* s : Series)
    if (QChart* chart = s->chart())
      for (QLegendMarker* marker : chart->legend()->markers(s)) marker->setVisible(s->count() > 0);
  RocArea->setText(ToQ(Curves->AreaText()));
}

void TFrmLiftRocCurve::CopyChart(int tab) { data::CopyPicture(Views[tab]); }

void TFrmLiftRocCurve::SaveChart(int tab) {
  const char* titles[] = {"Save LIFT chart", "Save ROC chart", "Save SCORING chart"};
  data::SavePicture(Views[tab], titles[tab]);
}

// Shows what the result says about a clicked point in the title bar. When the result has no
// caption for it, the title stays as it was.
void TFrmLiftRocCurve::ScoringClick(int series, int i) {
  if (const auto caption = Curves->ScoringClickCaption(series, i)) {
    setWindowTitle(ToQ(*caption));
    // Inside an MDI area the frame's title is the one to be seen.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) sub->setWindowTitle(ToQ(*caption));
  }
}

void RegisterLiftRocWindows() {
  platform::qt::RegisterForm<TFrmPrmLiftRocCurveForm, TFrmPrmLiftRocCurve>("TFrmPrmLiftRocCurve");
  platform::qt::RegisterResultWindow(
      "TFrmLiftRocCurve", [](QWidget* parent, std::shared_ptr<platform::ResultObject> result) -> QWidget* {
        auto curves = std::dynamic_pointer_cast<TLiftRocCurveResult>(result);
        // Returning here, before the open window is looked up, leaves its curves as they are when
        // the result has another type.
        if (!curves) return nullptr;
        // The window of the previous run takes the new curves.
        if (TFrmLiftRocCurve* current = TFrmLiftRocCurve::Current()) {
          current->SetResult(std::move(curves));
          auto* sub = qobject_cast<QMdiSubWindow*>(current->parentWidget());
          if (sub && sub->mdiArea()) {
            // SetResult resets only the window's own title, so the frame is given it too;
            // otherwise a caption from an earlier click could stay there.
            sub->setWindowTitle(current->windowTitle());
            platform::qt::RestoreMdiChild(*sub->mdiArea(), sub);
          } else {
            // Without an MDI area around it, the window is restored and brought to the front
            // directly.
            current->showNormal();
            current->raise();
          }
          // No new window was made, and the existing one has already been updated.
          return nullptr;
        }
        auto* window = new TFrmLiftRocCurve(std::move(curves), parent);
        // Remembered so that the next result finds this window.
        TFrmLiftRocCurve::Current() = window;
        return window;
      });
}

}  // namespace varnel::workbench
