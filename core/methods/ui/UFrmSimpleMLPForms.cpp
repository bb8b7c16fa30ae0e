/*
 * Builds the perceptron parameter dialogs and the live model window, and keeps them in step with
 * the request and window objects behind them. A dialog fills its controls from the request when it
 * is made; OK runs accept, where the virtual Store writes them back before the numbers are
 * checked. The model window forwards clicks and timer ticks to the window object and then reads
 * the outcome from it. A tick refreshes only the lamp, counter and panel, while ModelChanged also
 * redraws curves and network.
 */
#include "core/methods/ui/UFrmSimpleMLPForms.h"

#include <QChart>
#include <QChartView>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QSplitter>
#include <QTableWidget>
#include <QToolButton>
#include <QValueAxis>
#include <QVBoxLayout>

#include <algorithm>

#include "core/data/ui/U_SaveCopyGridView.h"
#include "core/workbench/ui/ALed.h"
#include "core/workbench/ui/Counter.h"
#include "platform/qt/MdiChildren.h"
#include "platform/qt/QtPort.h"

namespace varnel::methods {

using platform::qt::ToQ;

namespace {

// The range comes before the value because QSpinBox cuts a value to the range it has at that
// moment, 0 to 99 by default: 500 set first would end as 99.
QSpinBox* Spin(QWidget* parent, const char* name, const TMethodSetting& setting, int value) {
  auto* spin = new QSpinBox(parent);
  spin->setObjectName(QString::fromLatin1(name));
  spin->setRange(setting.Min, setting.Max);
  spin->setValue(setting.Clamp(value));
  return spin;
}

QLineEdit* Edit(QWidget* parent, const char* name, const std::string& text) {
  auto* edit = new QLineEdit(ToQ(text), parent);
  edit->setObjectName(QString::fromLatin1(name));
  return edit;
}

}  // namespace

// ----------------------------------------------------------------------- dialogs

TFrmDlgPerceptronForm::TFrmDlgPerceptronForm(TFrmDlgPerceptron& request, const char* caption, QWidget* parent)
    : TFormParametersForm(request, parent), Request(request) {
  setWindowTitle(QString::fromUtf8(caption));
  SpinIter = Spin(this, "SpinIter", MLPMaxIter, request.MaxIter);
  EdError = Edit(this, "EdError", request.MaxError);
  EdLR = Edit(this, "EdLR", request.LearningRate);
  auto* layout = new QVBoxLayout(this);
  // Body enters the outer layout before the buttons, so the rows that derived constructors put
  // into it later still appear above OK and Cancel.
  Body = new QVBoxLayout;
  layout->addLayout(Body);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("BitBtn1"));
  // accept is virtual, so this pointer to QDialog::accept still runs the form's own override, with
  // its storing and checking.
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
}

void TFrmDlgPerceptronForm::Store() {
  Request.MaxIter = SpinIter->value();
  Request.MaxError = EdError->text().trimmed().toStdString();
  Request.LearningRate = EdLR->text().trimmed().toStdString();
}

// Store comes first because the check is made on the request, not on the controls. Being virtual,
// it starts in the most derived form, so the layers and the ratio are stored as well.
void TFrmDlgPerceptronForm::accept() {
  Store();
  if (!Request.NumbersAccepted()) return;  // the error box was shown; the form stays
  TFormParametersForm::accept();
}

TFrmDlgSingleLayerPerceptronForm::TFrmDlgSingleLayerPerceptronForm(TFrmDlgSingleLayerPerceptron& request,
                                                                   QWidget* parent)
    : TFrmDlgPerceptronForm(request, "Single-Layer Perceptron", parent) {
  // setWindowFlags replaces the whole set, so the title, system menu and close button have to be
  // named here.
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("Max. Error"), EdError);
  form->addRow(QStringLiteral("Max iteration"), SpinIter);
  form->addRow(QStringLiteral("Learning rate"), EdLR);
  Body->addLayout(form);
}

// Request hides the base class's private member of the same name. Both refer to one object, here
// by the derived type that the layer settings need.
TFrmDlgSimpleMLPForm::TFrmDlgSimpleMLPForm(TFrmDlgSimpleMLP& request, QWidget* parent)
    : TFrmDlgPerceptronForm(request, "MLP parameters", parent), Request(request) {
  auto* top = new QFormLayout;
  top->addRow(QStringLiteral("Max iteration"), SpinIter);
  top->addRow(QStringLiteral("Max. Error"), EdError);
  Body->addLayout(top);

  auto* structure = new QGroupBox(QStringLiteral(" MLP Structure "), this);
  auto* structureLayout = new QFormLayout(structure);
  SpinLayer = Spin(structure, "SpinLayer", MLPLayers, request.Layers);
  structureLayout->addRow(QStringLiteral("Hidden layer"), SpinLayer);
  StgNodesLayer = new QTableWidget(0, 1, structure);
  StgNodesLayer->setObjectName(QStringLiteral("StgNodesLayer"));
  StgNodesLayer->setHorizontalHeaderLabels({QStringLiteral("Nodes per layer")});
  StgNodesLayer->horizontalHeader()->setStretchLastSection(true);
  StgNodesLayer->setMaximumHeight(140);
  structureLayout->addRow(StgNodesLayer);
  Body->addWidget(structure);

  auto* bottom = new QFormLayout;
  bottom->addRow(QStringLiteral("Learning rate"), EdLR);
  Body->addLayout(bottom);

  // The spin box already has its value and its signal is not connected yet, so the first fill must
  // be called directly. The grid still has no rows, so no text is copied back.
  SpinLayerChange(request.Layers);
  connect(SpinLayer, &QSpinBox::valueChanged, this, &TFrmDlgSimpleMLPForm::SpinLayerChange);
}

// The order is save, resize, refill. Going from 2 rows holding 5 and 3 to 3 layers, both texts
// reach the request, SetLayers adjusts it, and rows 0 to 2 are filled from it. Refilling before
// saving would lose what was typed.
void TFrmDlgSimpleMLPForm::SpinLayerChange(int layers) {
  // The texts typed so far are kept for the rows that stay.
  for (int r = 0; r < StgNodesLayer->rowCount() && r < int(Request.NodesPerLayer.size()); ++r)
    if (const QTableWidgetItem* item = StgNodesLayer->item(r, 0))
      Request.NodesPerLayer[size_t(r)] = item->text().toStdString();
  Request.SetLayers(layers);
  // The count is read from the request rather than from the argument, and NodesPerLayer must have
  // at least that many entries. The table owns the new items and deletes those they replace.
  StgNodesLayer->setRowCount(Request.Layers);
  for (int r = 0; r < Request.Layers; ++r)
    StgNodesLayer->setItem(r, 0, new QTableWidgetItem(ToQ(Request.NodesPerLayer[size_t(r)])));
  StgNodesLayer->setVisible(Request.NodesVisible());
}

// SetLayers must precede the loop, which is bounded by Request.Layers and writes into
// NodesPerLayer. A cell without an item leaves its entry unchanged.
void TFrmDlgSimpleMLPForm::Store() {
  TFrmDlgPerceptronForm::Store();
  Request.SetLayers(SpinLayer->value());
  for (int r = 0; r < Request.Layers && r < StgNodesLayer->rowCount(); ++r)
    if (const QTableWidgetItem* item = StgNodesLayer->item(r, 0))
      Request.NodesPerLayer[size_t(r)] = item->text().trimmed().toStdString();
}

TFrmDlgMLP_TERCForm::TFrmDlgMLP_TERCForm(TFrmDlgMLP_TERC& request, QWidget* parent)
    : TFrmDlgSimpleMLPForm(request, parent), Request(request) {
  auto* ratio = new QGroupBox(QStringLiteral(" Learning / Test ratio "), this);
  auto* row = new QHBoxLayout(ratio);
  row->addWidget(new QLabel(QStringLiteral("Learning "), ratio));
  SpinEdRatio = Spin(ratio, "SpinEdRatio", MLPLearningSampleRatio, request.Ratio);
  row->addWidget(SpinEdRatio);
  row->addWidget(new QLabel(QStringLiteral("%"), ratio));
  row->addStretch();
  Body->addWidget(ratio);
}

void TFrmDlgMLP_TERCForm::Store() {
  TFrmDlgSimpleMLPForm::Store();
  Request.Ratio = SpinEdRatio->value();
}

// ------------------------------------------------------------------ network drawing

TNetworkDrawing::TNetworkDrawing(TFrmSimpleMLP& window, QWidget* parent) : QWidget(parent), Window(window) {
  setObjectName(QStringLiteral("DrawGridNN"));
  setAutoFillBackground(true);
  Relayout();
}

// The scroll area scrolls over this widget's size, so it must be set again when the cell size or
// the network changes. The explicit update covers a change that leaves the size as it was.
void TNetworkDrawing::Relayout() {
  setFixedSize(std::max(1, Window.DrawColCount() * Window.DefaultColWidth),
               std::max(1, Window.DrawRowCount() * Window.DefaultRowHeight));
  update();
}

QRect TNetworkDrawing::CellRect(int col, int row) const {
  return {col * Window.DefaultColWidth, row * Window.DefaultRowHeight, Window.DefaultColWidth,
          Window.DefaultRowHeight};
}

// Layers and units count from 1 but sizes is indexed from 0, hence layer - 1 for the current layer
// and layer - 2 for the one before. Links are drawn from the later layer back, so each is met
// once.
void TNetworkDrawing::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QRect visible = visibleRegion().boundingRect();
  const std::vector<int32_t>& sizes = Window.LayerSizes();
  int32_t col = 0, row = 0;
  for (int32_t layer = 1; layer <= int32_t(sizes.size()); ++layer)
    for (int32_t unit = 1; unit <= sizes[size_t(layer - 1)]; ++unit) {
      Window.UnitCell(layer, unit, col, row);
      const QRect cell = CellRect(col, row).adjusted(1, 1, -1, -1);
      const bool selected = Window.Selected.Layer == layer && Window.Selected.Unit == unit;
      painter.setPen(Qt::black);
      painter.setBrush(selected ? QColor(255, 255, 160) : (layer == 1 ? QColor(200, 220, 255) : QColor(220, 255, 220)));
      painter.drawRect(cell);
      painter.drawText(cell, Qt::AlignCenter, QString::number(unit));
      // The first layer must leave here, since layer - 2 would index before the start of sizes.
      // Two layers of 100 units have 10,000 links, so a link is drawn only if the boxes at both
      // its ends meet the visible area.
      if (layer == 1 || !visible.intersects(cell)) continue;
      const QPoint left(cell.left(), cell.center().y());
      painter.setPen(Qt::darkGray);
      for (int32_t previous = 1; previous <= sizes[size_t(layer - 2)]; ++previous) {
        int32_t pc = 0, pr = 0;
        Window.UnitCell(layer - 1, previous, pc, pr);
        const QRect from = CellRect(pc, pr).adjusted(1, 1, -1, -1);
        if (visible.intersects(from)) painter.drawLine(left, QPoint(from.right(), from.center().y()));
      }
    }
}

// Integer division turns the point into a cell: x = 95 with columns 40 wide gives column 2. The
// lower bound of 1 prevents a division by zero. A refused cell causes neither a repaint nor a
// signal.
void TNetworkDrawing::mousePressEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  if (Window.DrawGridNNSelectCell(p.x() / std::max(1, Window.DefaultColWidth),
                                  p.y() / std::max(1, Window.DefaultRowHeight))) {
    update();
    emit UnitSelected();
  }
}

// ------------------------------------------------------------------ model window

TFrmSimpleMLPForm::TFrmSimpleMLPForm(std::shared_ptr<TFrmLearning> window, QWidget* parent)
    : TPointerform(std::move(window), parent) {
  setObjectName(QStringLiteral("FrmSimpleMLP"));
  // The base class has already taken the window, so Model() works here; the parameter itself was
  // moved from and must not be used.
  setWindowTitle(ToQ(Model().Caption()));
  platform::qt::SetOpensMaximised(this);
  TFrmSimpleMLP& model = Model();

  TemoinApprentissage = new workbench::TALed(this);
  TemoinApprentissage->setObjectName(QStringLiteral("TemoinApprentissage"));
  Compteur = new workbench::TCounter(this);
  Compteur->setObjectName(QStringLiteral("Compteur"));
  Compteur->SetNumDigits(6);
  PnlError = new QLabel(this);
  PnlError->setObjectName(QStringLiteral("PnlError"));
  PnlError->setFrameShape(QFrame::Panel);
  PnlError->setFrameShadow(QFrame::Sunken);
  BtnStop = new QPushButton(QString::fromUtf8(SStopProcess), this);
  BtnStop->setObjectName(QStringLiteral("BtnStop"));
  connect(BtnStop, &QPushButton::clicked, this, [this] { Model().BtnStopClick(); });

  auto* chart = new QChart;
  chart->legend()->hide();
  ChartError = new QChartView(chart, this);
  ChartError->setObjectName(QStringLiteral("ChartError"));
  ChartError->setMinimumHeight(180);

  SvGridMC = new data::TSaveCopyGridView(this, model.SvGridMC);
  SvGridMC->setObjectName(QStringLiteral("SvGridMC"));
  SvGridCoef = new data::TSaveCopyGridView(this, model.SvGridCoef);
  SvGridCoef->setObjectName(QStringLiteral("SvGridCoef"));
  SvGridCoef->hide();

  DrawGridNN = new TNetworkDrawing(model, this);
  auto* scroll = new QScrollArea(this);
  scroll->setWidget(DrawGridNN);
  connect(DrawGridNN, &TNetworkDrawing::UnitSelected, this, [this] { SvGridCoef->setVisible(Model().CoefVisible); });
  SpeedButton1 = new QToolButton(this);
  SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
  SpeedButton1->setText(QStringLiteral("+"));
  SpeedButton1->setToolTip(QStringLiteral("Zoom in"));
  SpeedButton2 = new QToolButton(this);
  SpeedButton2->setObjectName(QStringLiteral("SpeedButton2"));
  SpeedButton2->setText(QStringLiteral("-"));
  SpeedButton2->setToolTip(QStringLiteral("Zoom out"));
  connect(SpeedButton1, &QToolButton::clicked, this, [this] {
    Model().SpeedButton1Click();
    DrawGridNN->Relayout();
  });
  connect(SpeedButton2, &QToolButton::clicked, this, [this] {
    Model().SpeedButton2Click();
    DrawGridNN->Relayout();
  });

  Timer = new QTimer(this);
  Timer->setObjectName(QStringLiteral("Timer"));
  Timer->setInterval(MLPTimerInterval);
  // The timer is only prepared here, and SyncState starts it when TimerEnabled is set. The window
  // object handles the tick first, so a tick that clears TimerEnabled also stops the timer.
  connect(Timer, &QTimer::timeout, this, [this] {
    Model().TimerTimer();
    SyncState();
  });

  auto* status = new QVBoxLayout;
  auto* lamp = new QHBoxLayout;
  lamp->addWidget(TemoinApprentissage);
  lamp->addWidget(Compteur);
  lamp->addStretch();
  status->addLayout(lamp);
  status->addWidget(PnlError);
  status->addWidget(BtnStop);
  status->addWidget(SvGridMC, 1);
  auto* top = new QHBoxLayout;
  top->addLayout(status);
  top->addWidget(ChartError, 1);

  auto* zoom = new QVBoxLayout;
  zoom->addWidget(SpeedButton1);
  zoom->addWidget(SpeedButton2);
  zoom->addStretch();
  auto* bottom = new QHBoxLayout;
  bottom->addLayout(zoom);
  bottom->addWidget(scroll, 1);
  bottom->addWidget(SvGridCoef);

  auto* topWidget = new QWidget(this);
  topWidget->setLayout(top);
  auto* bottomWidget = new QWidget(this);
  bottomWidget->setLayout(bottom);
  auto* splitter = new QSplitter(Qt::Vertical, this);
  splitter->addWidget(topWidget);
  splitter->addWidget(bottomWidget);
  splitter->setSizes({1, 1});  // the network as high as the curves
  (new QVBoxLayout(this))->addWidget(splitter);
  ModelChanged();
}

// Curves and axes are rebuilt only when the number of series changes; otherwise points and colours
// are replaced in place. A new chart with no series gets no axes, and the range step below is then
// skipped.
void TFrmSimpleMLPForm::DrawSeries() {
  QChart* chart = ChartError->chart();
  const std::vector<TFrmSimpleMLP::TSeries>& series = Model().Series;
  QList<QAbstractSeries*> shown = chart->series();
  if (shown.size() != qsizetype(series.size())) {
    chart->removeAllSeries();
    for (QAbstractAxis* axis : chart->axes()) {
      // removeAxis hands the axis back to the caller, so it is deleted here. The loop walks a
      // returned copy of the list, which the removal does not disturb.
      chart->removeAxis(axis);
      delete axis;
    }
    auto* x = new QValueAxis(chart);
    auto* y = new QValueAxis(chart);
    x->setLabelFormat(QStringLiteral("%d"));
    x->setTitleText(QString::fromUtf8(SEpochAxisTitle));
    y->setRange(0, 1);
    y->setTitleText(QString::fromUtf8(SErrorRateAxisTitle));
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    for (size_t s = 0; s < series.size(); ++s) {
      auto* line = new QLineSeries(chart);
      // An epoch's point shows alone too.
      line->setPointsVisible(true);
      chart->addSeries(line);
      line->attachAxis(x);
      line->attachAxis(y);
    }
    shown = chart->series();
  }
  double first = 1, last = 2;
  for (size_t s = 0; s < series.size(); ++s) {
    auto* line = static_cast<QLineSeries*>(shown[qsizetype(s)]);
    QList<QPointF> points;
    points.reserve(qsizetype(series[s].Points.size()));
    for (const TFrmSimpleMLP::TPoint& p : series[s].Points) points.append({p.X, p.Y});
    line->replace(points);
    line->setColor(workbench::ToQColor(series[s].Color));
    if (!series[s].Points.empty()) {
      // The last series that has points sets the range. A single point at epoch 1 gives 1 to 2,
      // because first + 1 keeps the axis from having no width.
      first = series[s].Points.front().X;
      last = std::max(first + 1, series[s].Points.back().X);
    }
  }
  if (const QList<QAbstractAxis*> axes = chart->axes(Qt::Horizontal); !axes.isEmpty()) {
    auto* x = static_cast<QValueAxis*>(axes.front());
    x->setRange(first, last);
    // Ticks on whole epochs only, at most ten steps across: every epoch, else
    // every 2, 5, 10, 20, 50 ... epochs, on the multiples of the step.
    double step = 1;
    // For epochs 1 to 100 the span is 99: steps 1, 2 and 5 give 99, 49.5 and 19.8 intervals, all
    // above 10. The scale then becomes 10, and step 10 gives 9.9, which ends the search.
    for (double scale = 1; (last - first) / step > 10; scale *= 10)
      for (double m : {1.0, 2.0, 5.0})
        if ((last - first) / step > 10) step = m * scale;
    // With the anchor at 0, a range of 1 to 100 and step 10 has ticks at 10, 20 and so on, not at
    // 1, 11, 21.
    x->setTickType(QValueAxis::TicksDynamic);
    x->setTickAnchor(0);
    x->setTickInterval(step);
  }
}

void TFrmSimpleMLPForm::SyncState() {
  const TFrmSimpleMLP& model = Model();
  TemoinApprentissage->SetValue(model.LedOn);
  Compteur->SetValue(ToQ(model.CounterValue));
  PnlError->setText(ToQ(model.PnlError));
  // Starting an active timer would begin its interval again, so frequent calls to this method
  // could keep pushing the next tick away.
  if (model.TimerEnabled && !Timer->isActive()) Timer->start();
  if (!model.TimerEnabled) Timer->stop();
}

void TFrmSimpleMLPForm::ModelChanged() {
  DrawSeries();
  SyncState();
  DrawGridNN->Relayout();
  SvGridCoef->setVisible(Model().CoefVisible);
  update();
}

// The timer stops before the base class handles the release, so that no later tick reaches for the
// window object through Model().
void TFrmSimpleMLPForm::Released() {
  Timer->stop();
  TPointerform::Released();
}

// One form serves both window classes: the caption and the number of curves come from the window
// object, so the factory needs no distinction.
void RegisterPerceptronWindows() {
  for (const char* windowClass : {"TFrmSimpleMLP", "TFrmMLP_TERC"})
    workbench::RegisterModelWindow(windowClass,
                                   [](std::shared_ptr<TFrmLearning> window, QWidget* parent) -> workbench::TPointerform* {
                                     return new TFrmSimpleMLPForm(std::move(window), parent);
                                   });
}

}  // namespace varnel::methods
