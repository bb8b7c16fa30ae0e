/*
 * Keeps each series' points in its own vector and copies them into a pair of Qt Charts series, one
 * for markers and one for the line, that share the graph's two axes. Changes to points go through
 * Publish, which does nothing while plotting is off, and PlottingOn then publishes every series at
 * once. One painting routine serves the SVG text, the bitmap, the clipboard and the saved file, so
 * they show the same chart.
 */
#include "apps/regression/ui/UxyGraph.h"

#include <QBuffer>
#include <QChart>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QSvgGenerator>
#include <QLayout>
#include <QLegend>
#include <QLineSeries>
#include <QPainter>
#include <QScatterSeries>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>

#include "apps/regression/Graphiques.h"
#include "core/data/model/UExceptions.h"
#include "platform/System.h"
#include "platform/qt/QtPort.h"

namespace varnel::regression {

// ---- series ---------------------------------------------------------------------------------

TxyGraphSeries::TxyGraphSeries(TxyGraph& graph, int number)
    : Graph(graph), Markers(new QScatterSeries), Line(new QLineSeries) {
  Markers->setName(QStringLiteral("Series%1").arg(number));
  Line->setName(QStringLiteral("Series%1Line").arg(number));
  // The line is added first so that the markers are drawn over it. A series has to belong to the
  // chart before an axis can be attached, and from then on the chart owns it.
  for (QXYSeries* s : {static_cast<QXYSeries*>(Line), static_cast<QXYSeries*>(Markers)}) {
    graph.Chart->addSeries(s);
    s->attachAxis(graph.FXAxis.Native());
    s->attachAxis(graph.FYAxis.Native());
  }
  // Pushes the member defaults, a circle of size 6, to the marker series, which would otherwise
  // keep Qt's own.
  SetPointShape(Shape);
  SetPointSize(Size);
  Markers->setBorderColor(Qt::transparent);
}

void TxyGraphSeries::SetShowLine(bool on) { Line->setVisible(on); }
void TxyGraphSeries::SetShowPoints(bool on) { Markers->setVisible(on); }
bool TxyGraphSeries::ShowLine() const { return Line->isVisible(); }
bool TxyGraphSeries::ShowPoints() const { return Markers->isVisible(); }

void TxyGraphSeries::SetPointShape(int shape) {
  Shape = shape;
  static const QScatterSeries::MarkerShape shapes[] = {
      QScatterSeries::MarkerShapeRectangle, QScatterSeries::MarkerShapeCircle, QScatterSeries::MarkerShapeTriangle,
      QScatterSeries::MarkerShapeRotatedRectangle};
  // A number outside 0 to 3 is drawn as a circle, though PointShape still returns the number
  // given.
  Markers->setMarkerShape(shape >= 0 && shape < 4 ? shapes[shape] : QScatterSeries::MarkerShapeCircle);
}

void TxyGraphSeries::SetPointSize(int size) {
  // Rounds odd sizes down and lifts small ones: 7 becomes 7 - 1 = 6, and 1 becomes 0, then 2.
  Size = std::max(2, size - size % 2);
  Markers->setMarkerSize(Size);
}

void TxyGraphSeries::SetPointColor(const QColor& color) { Markers->setColor(color); }
QColor TxyGraphSeries::PointColor() const { return Markers->color(); }

void TxyGraphSeries::SetLineColor(const QColor& color) {
  // The pen is copied, changed and set again, so a new colour keeps the style and width already
  // chosen.
  QPen pen = Line->pen();
  pen.setColor(color);
  Line->setPen(pen);
}
QColor TxyGraphSeries::LineColor() const { return Line->pen().color(); }

void TxyGraphSeries::SetLinePenStyle(Qt::PenStyle style) {
  QPen pen = Line->pen();
  pen.setStyle(style);
  Line->setPen(pen);
}
Qt::PenStyle TxyGraphSeries::LinePenStyle() const { return Line->pen().style(); }

void TxyGraphSeries::Clear() {
  Data.clear();
  Sorted = true;
  Publish();
}

void TxyGraphSeries::AddPoint(double x, double y) {
  // Comparing with the last point is enough: an ordered series stays ordered when x is not
  // smaller. Adding 3, 1, 2 clears the flag at 1, and it stays cleared until Publish sorts.
  if (!Data.empty() && x < Data.back().x()) Sorted = false;
  Data.emplace_back(x, y);
  Publish();
}

void TxyGraphSeries::Publish() {
  // Data and Sorted keep their state here, so nothing added while plotting is off is lost.
  if (!Graph.FPlotting) return;
  if (!Sorted) {
    // The sort must be stable so that points with equal x keep the order in which they were added.
    // It reorders Data itself, so Points() returns the same order as the chart.
    std::stable_sort(Data.begin(), Data.end(), [](const QPointF& a, const QPointF& b) { return a.x() < b.x(); });
    Sorted = true;
  }
  const QList<QPointF> points(Data.begin(), Data.end());
  // The whole list is replaced on each call, so every AddPoint with plotting on costs a full copy.
  // Switch plotting off around long fills.
  Markers->replace(points);
  Line->replace(points);
}

// ---- axes -----------------------------------------------------------------------------------

void TxyGraphAxis::SetMin(double v) { Axis->setMin(v); }
void TxyGraphAxis::SetMax(double v) { Axis->setMax(v); }
double TxyGraphAxis::Min() const { return Axis->min(); }
double TxyGraphAxis::Max() const { return Axis->max(); }
void TxyGraphAxis::SetTitle(const QString& title) { Axis->setTitleText(title); }
QString TxyGraphAxis::Title() const { return Axis->titleText(); }

// ---- graph ----------------------------------------------------------------------------------

TxyGraph::TxyGraph(QWidget* panel)
    // The chart is given at construction: a view made without one makes its own,
    // which setChart would let go of without freeing.
    : QChartView(new QChart, panel), Chart(chart()), FXAxis(new QValueAxis), FYAxis(new QValueAxis) {
  setObjectName(QStringLiteral("xyGraph"));
  Chart->legend()->hide();
  // The axes join the chart here, before a series can exist, because the series constructor
  // attaches to them.
  Chart->addAxis(FXAxis.Native(), Qt::AlignBottom);
  Chart->addAxis(FYAxis.Native(), Qt::AlignLeft);
  setRenderHint(QPainter::Antialiasing);
  // A panel that already has a layout keeps it and the chart is appended. Without a panel the
  // chart stands alone.
  if (panel) {
    QLayout* layout = panel->layout();
    if (!layout) {
      layout = new QVBoxLayout(panel);
      layout->setContentsMargins(0, 0, 0, 0);
    }
    layout->addWidget(this);
  }
}

TxyGraph::~TxyGraph() = default;

void TxyGraph::SetGraphTitle(const QString& title) { Chart->setTitle(title); }
QString TxyGraph::GraphTitle() const { return Chart->title(); }

TxyGraphSeries& TxyGraph::Series(int number) {
  // The lookup inserts an empty slot for a new number, which the next line fills. The map holds
  // pointers and nothing erases them, so a returned reference stays valid as long as the graph.
  std::unique_ptr<TxyGraphSeries>& s = FSeries[number];
  if (!s) s = std::make_unique<TxyGraphSeries>(*this, number);
  return *s;
}

void TxyGraph::SetPointsAndReferenceLine(const QColor& lineColor) {
  TxyGraphSeries& points = Series(1);
  points.SetShowLine(false);
  points.SetShowPoints(true);
  points.SetPointShape(1);
  points.SetPointSize(6);
  points.SetPointColor(Qt::red);
  TxyGraphSeries& line = Series(2);
  line.SetShowLine(true);
  line.SetShowPoints(false);
  line.SetLinePenStyle(Qt::SolidLine);
  // The default argument is an invalid colour, which leaves the line's present colour alone.
  if (lineColor.isValid()) line.SetLineColor(lineColor);
}

void TxyGraph::PlottingOff() { FPlotting = false; }

void TxyGraph::PlottingOn() {
  // Must be set before the loop, since Publish returns at once while it is false.
  FPlotting = true;
  for (auto& [number, series] : FSeries) series->Publish();
}

void TxyGraph::PaintOn(QPaintDevice& device) {
  QPainter painter(&device);
  render(&painter, QRectF(0, 0, device.width(), device.height()), rect());
}

QByteArray TxyGraph::SvgPicture() {
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  QSvgGenerator svg;
  svg.setOutputDevice(&buffer);
  // Size and view box are equal, so one SVG unit is one pixel of the control.
  svg.setSize(size());
  svg.setViewBox(QRect(QPoint(0, 0), size()));
  svg.setTitle(GraphTitle());
  // The painter inside PaintOn ends on return, which completes the SVG text in the buffer before
  // it is read.
  PaintOn(svg);
  return buffer.data();
}

QImage TxyGraph::Picture() {
  QImage image(size(), QImage::Format_ARGB32_Premultiplied);
  // A new QImage has undefined contents, so it is filled before painting.
  image.fill(Qt::white);
  PaintOn(image);
  return image;
}

void TxyGraph::CopyToClipboard() {
  auto* data = new QMimeData;
  data->setData(QStringLiteral("image/svg+xml"), SvgPicture());
  data->setImageData(Picture());
  // The clipboard takes ownership of the data object.
  QGuiApplication::clipboard()->setMimeData(data);
}

void TxyGraph::SavePicture(const QString& path) {
  QByteArray bytes;
  if (path.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive)) {
    // The PNG is encoded in memory first, so a failed encoding never touches the file on disk.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!Picture().save(&buffer, "PNG"))
      throw EVarnelError("Impossible d'écrire le fichier " + platform::qt::FromQ(path));
  } else {
    bytes = SvgPicture();
  }
  try {
    platform::WriteFileAtomic(platform::qt::FromQ(path),
                              std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
  } catch (const std::exception& e) {
    throw EVarnelError("Impossible d'écrire le fichier " + platform::qt::FromQ(path) + "\n" + e.what());
  }
}

bool TxyGraph::SavePictureAs() {
  platform::FileRequest request;
  request.Title = SChartsSave;
  request.Filter = SChartsSaveFilter;
  request.DefaultExt = "svg";
  const std::optional<std::string> path = platform::Port().SaveFile(request);
  if (!path) return false;
  QString file = platform::qt::ToQ(*path);
  // A name with neither extension gets one from the chosen filter: "plot" becomes "plot.png" with
  // filter 2 and "plot.svg" with the others.
  if (!file.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive) &&
      !file.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive))
    file += request.FilterIndex == 2 ? QStringLiteral(".png") : QStringLiteral(".svg");
  try {
    SavePicture(file);
  } catch (const std::exception& e) {
    platform::ShowError(e.what());
    return false;
  }
  return true;
}

QMenu* TxyGraph::PictureMenu() {
  // Later calls return the first menu, so the right-click signal is connected only once.
  if (FPictureMenu) return FPictureMenu;
  FPictureMenu = new QMenu(this);
  FPictureMenu->setObjectName(QStringLiteral("PopupMenu1"));
  FPictureMenu->addAction(platform::qt::ToQ(SChartsCopy), this, &TxyGraph::CopyToClipboard);
  FPictureMenu->addSeparator();
  FPictureMenu->addAction(platform::qt::ToQ(SChartsSave), this, [this] { SavePictureAs(); });
  // Qt emits customContextMenuRequested only under this policy. Its position is relative to the
  // control, hence the mapping to global coordinates below.
  setContextMenuPolicy(Qt::CustomContextMenu);
  connect(this, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { FPictureMenu->popup(mapToGlobal(at)); });
  return FPictureMenu;
}

}  // namespace varnel::regression
