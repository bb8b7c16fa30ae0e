/*
 * Shows a lamp model as a widget. The model's OnChange runs Sync, which takes over size, picture
 * and timer state, and each timeout calls the model's Tick. Painting only draws the picture that
 * Sync stored.
 */
#include "core/workbench/ui/ALed.h"

#include <QMouseEvent>
#include <QPainter>

namespace varnel::workbench {

QImage ToQImage(const TPixelImage& image) {
  if (image.Empty()) return QImage();
  // This constructor borrows the pixel memory, so copy() is needed for a result that outlives the
  // source image. The stride is four bytes a pixel: 40 for a width of 10.
  return QImage(reinterpret_cast<const uchar*>(image.Data().data()), image.Width(), image.Height(),
                image.Width() * 4, QImage::Format_ARGB32)
      .copy();
}

QColor ToQColor(TColor color) { return QColor((color >> 16) & 0xFF, (color >> 8) & 0xFF, color & 0xFF); }

TColor FromQColor(const QColor& color) {
  return MakeColor(uint8_t(color.red()), uint8_t(color.green()), uint8_t(color.blue()));
}

TALed::TALed(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("ALed"));
  BlinkTimer.setParent(this);
  connect(&BlinkTimer, &QTimer::timeout, this, [this] { Model.Tick(); });
  Model.OnTimer = [this] { emit OnTimer(); };
  Model.OnChange = [this] { Sync(); };
  Sync();
}

void TALed::Sync() {
  // The style sets the lamp's size, in a layout too.
  setFixedSize(Model.Width(), Model.Height());
  Picture = ToQImage(Model.Shown());
  if (Model.TimerRunning()) {
    // Setting the interval of a running QTimer restarts its wait, so an unchanged interval is left
    // alone and a Sync does not delay the next tick.
    if (BlinkTimer.interval() != Model.Interval()) BlinkTimer.setInterval(Model.Interval());
    if (!BlinkTimer.isActive()) BlinkTimer.start();
  } else {
    BlinkTimer.stop();
  }
  update();
}

void TALed::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.drawImage(rect(), Picture);
}

void TALed::enterEvent(QEnterEvent* event) {
  QWidget::enterEvent(event);
  emit OnMouseEnter();
}

void TALed::leaveEvent(QEvent* event) {
  QWidget::leaveEvent(event);
  emit OnMouseLeave();
}

void TALed::mouseReleaseEvent(QMouseEvent* event) {
  QWidget::mouseReleaseEvent(event);
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) emit OnClick();
}

}  // namespace varnel::workbench
