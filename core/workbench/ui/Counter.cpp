/*
 * Keeps a stored picture of digits in step with a counter model. The setters change the model,
 * then call Refresh, which adjusts the size limits, composes the picture and asks for a repaint.
 */
#include "core/workbench/ui/Counter.h"

#include <QPainter>
#include <QResizeEvent>
#include <algorithm>

#include "core/workbench/ui/ALed.h"

namespace varnel::workbench {

TCounter::TCounter(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("Counter"));
  setAttribute(Qt::WA_OpaquePaintEvent);
  Model.SetColor(FromQColor(palette().color(QPalette::Window)));
  Refresh();
}

void TCounter::Refresh() {
  if (Model.Stretch()) {
    // The form sizes a stretched counter.
    setMinimumSize(0, 0);
    // An earlier setFixedSize left both limits equal, so both must be lifted before a layout can
    // resize the widget again.
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  } else {
    // Its digits size it, in a layout too.
    setFixedSize(Model.Width(), Model.Height());
  }
  Picture = ToQImage(Model.Compose());
  update();
}

void TCounter::SetAutoSize(bool autoSize) {
  Model.SetAutoSize(autoSize);
  Refresh();
}

bool TCounter::SetCounterType(TCounterType type) {
  if (!Model.SetCounterType(type)) return false;
  Refresh();
  return true;
}

void TCounter::SetNumDigits(int digits) {
  // Clamped before the narrowing cast: 300 becomes 255, where the cast alone would give 44, and -1
  // becomes 0.
  Model.SetNumDigits(static_cast<uint8_t>(std::clamp(digits, 0, 255)));
  Refresh();
}

void TCounter::SetStretch(bool stretch) {
  Model.SetStretch(stretch);
  Refresh();
}

void TCounter::SetUserBitmap(const QImage& picture) {
  const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
  TPixelImage image(argb.width(), argb.height());
  // The mask drops the alpha byte, so 0xFF102030 is stored as 0x102030.
  for (int y = 0; y < argb.height(); ++y)
    for (int x = 0; x < argb.width(); ++x) image.SetPixel(x, y, argb.pixel(x, y) & 0xFFFFFFu);
  Model.SetUserBitmap(image);
  Refresh();
}

void TCounter::SetValue(const QString& value) {
  Model.SetValue(value.toStdString());
  Refresh();
}

void TCounter::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // Only a stretched counter takes its size from the widget; otherwise the model's size drives the
  // widget in Refresh.
  if (Model.Stretch()) Model.SetBounds(width(), height());
}

void TCounter::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), palette().color(QPalette::Window));
  if (Model.Stretch()) p.drawImage(rect(), Picture);
  else p.drawImage(QPoint(0, 0), Picture);
}

}  // namespace varnel::workbench
