// The regression program's chart control, on Qt Charts: numbered series of
// points and lines, each kept ordered by x, two value axes with their ranges
// and titles, a graph title, drawing that can be switched off while series
// are refilled, and painting onto any paint device: the chart as an SVG
// drawing or a bitmap of the control's size, copied to the clipboard or saved.
// The Henry line and the charts window draw on it.
#pragma once

#include <QChartView>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QPointF>
#include <map>
#include <memory>
#include <vector>

class QChart;
class QLineSeries;
class QMenu;
class QPaintDevice;
class QScatterSeries;
class QValueAxis;

namespace varnel::regression {

class TxyGraph;

// One numbered series: points (markers) and a line through them in x order.
class TxyGraphSeries {
 public:
  TxyGraphSeries(TxyGraph& graph, int number);

  void SetShowLine(bool on);
  void SetShowPoints(bool on);
  // 0 square, 1 circle, 2 triangle, 3 diamond.
  void SetPointShape(int shape);
  // Kept even and at least 2.
  void SetPointSize(int size);
  void SetPointColor(const QColor& color);
  void SetLineColor(const QColor& color);
  void SetLinePenStyle(Qt::PenStyle style);

  bool ShowLine() const;
  bool ShowPoints() const;
  int PointShape() const { return Shape; }
  int PointSize() const { return Size; }
  QColor PointColor() const;
  QColor LineColor() const;
  Qt::PenStyle LinePenStyle() const;

  void Clear();
  // Adds a point; the series stays ordered by x (equal x in the order added).
  void AddPoint(double x, double y);
  const std::vector<QPointF>& Points() const { return Data; }

  QScatterSeries* PointSeries() const { return Markers; }
  QLineSeries* LineSeries() const { return Line; }

 private:
  friend class TxyGraph;
  // Hands the points to the chart (when the graph is plotting).
  void Publish();

  TxyGraph& Graph;
  QScatterSeries* Markers;
  QLineSeries* Line;
  std::vector<QPointF> Data;
  bool Sorted = true;
  int Shape = 1;
  int Size = 6;
};

// An axis: its range and title.
class TxyGraphAxis {
 public:
  explicit TxyGraphAxis(QValueAxis* axis) : Axis(axis) {}
  void SetMin(double v);
  void SetMax(double v);
  double Min() const;
  double Max() const;
  void SetTitle(const QString& title);
  QString Title() const;
  QValueAxis* Native() const { return Axis; }

 private:
  QValueAxis* Axis;
};

class TxyGraph : public QChartView {
  Q_OBJECT
 public:
  // Made inside the panel (its owner and parent), filling it.
  explicit TxyGraph(QWidget* panel);
  ~TxyGraph() override;

  void SetGraphTitle(const QString& title);
  QString GraphTitle() const;
  TxyGraphAxis& XAxis() { return FXAxis; }
  TxyGraphAxis& YAxis() { return FYAxis; }

  // Series number k, created on first use.
  TxyGraphSeries& Series(int number);
  // The regression windows' two series: 1 the points (no line, circles of
  // size 6, red), 2 the reference line (no points, solid, in lineColor when
  // it is valid).
  void SetPointsAndReferenceLine(const QColor& lineColor = QColor());
  bool HasSeries(int number) const { return FSeries.count(number) > 0; }

  // While plotting is off, series changes are kept and drawn at PlottingOn.
  void PlottingOff();
  void PlottingOn();
  bool Plotting() const { return FPlotting; }

  // Paints the chart, at the control's size, onto the device.
  void PaintOn(QPaintDevice& device);
  // The chart as an SVG document and as a bitmap, both of the control's size.
  QByteArray SvgPicture();
  QImage Picture();
  // Puts both pictures on the clipboard (SVG and image).
  void CopyToClipboard();
  // Writes the picture to a file: PNG for a ".png" name, SVG otherwise.
  // Written through the safe save; raises EVarnelError (in French, with the
  // system's reason) when the file cannot be written, the previous file then
  // left as it was.
  void SavePicture(const QString& path);
  // Asks for a file ("Sauver", SVG or PNG) and saves the picture there; a
  // cancelled dialog writes nothing, a failure shows its error. True when a
  // file was written.
  bool SavePictureAs();
  // The popup menu "Copier", a separator, "Sauver" on the control's right
  // click (made on first call).
  QMenu* PictureMenu();

 private:
  friend class TxyGraphSeries;
  QChart* Chart;
  TxyGraphAxis FXAxis;
  TxyGraphAxis FYAxis;
  std::map<int, std::unique_ptr<TxyGraphSeries>> FSeries;
  bool FPlotting = true;
  QMenu* FPictureMenu = nullptr;
};

}  // namespace varnel::regression
