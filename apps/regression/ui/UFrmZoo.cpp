/*
 * Paints a small scatter plot with its fitted line in code and shows it in a frameless window that
 * stays on top. The window's constructor asks the drawing function for a 400 by 280 pixmap and
 * gives it to a label inside a raised frame, which stretches it to fit. Only then is the window
 * sized and centred on the primary screen.
 */
#include "UFrmZoo.h"

#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>
#include <cmath>

namespace varnel::regression {

QPixmap DrovaskPicture(const QSize& size) {
  QPixmap picture(size);
  picture.fill(QColor(250, 248, 240));
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing);
  const double w = size.width(), h = size.height();
  // Axes.
  painter.setPen(QPen(QColor(90, 90, 90), std::max(1.0, w / 200)));
  painter.drawLine(QPointF(0.1 * w, 0.9 * h), QPointF(0.95 * w, 0.9 * h));
  painter.drawLine(QPointF(0.1 * w, 0.9 * h), QPointF(0.1 * w, 0.05 * h));
  // Points around y = 0.2 + 0.6 x, spread by a fixed pattern.
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(30, 90, 170));
  const double r = std::max(2.0, w / 70);
  for (int i = 0; i < 24; ++i) {
    const double x = 0.05 + 0.9 * i / 23.0;
    // The spread is at most 0.12, so y stays between 0.11 (x = 0.05) and 0.89 (x = 0.95), inside
    // the plot.
    const double y = 0.2 + 0.6 * x + 0.12 * std::sin(i * 2.3);
    // Maps the unit square onto the axes: x = 0 falls at 0.1 w and x = 1 at 0.95 w. Pixel rows
    // grow downwards, so y is subtracted from the baseline at 0.9 h.
    painter.drawEllipse(QPointF(0.1 * w + x * 0.85 * w, 0.9 * h - y * 0.85 * h), r, r);
  }
  // The fitted line.
  painter.setPen(QPen(QColor(200, 40, 40), std::max(2.0, w / 120)));
  painter.drawLine(QPointF(0.1 * w, 0.9 * h - 0.2 * 0.85 * h), QPointF(0.95 * w, 0.9 * h - 0.8 * 0.85 * h));
  return picture;
}

TFrmZoo::TFrmZoo() : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
  setObjectName(QStringLiteral("FrmZoo"));
  auto* panel = new QFrame(this);
  panel->setObjectName(QStringLiteral("Panel1"));
  panel->setFrameShape(QFrame::Panel);
  panel->setFrameShadow(QFrame::Raised);
  panel->setLineWidth(3);
  Image = new QLabel(panel);
  Image->setObjectName(QStringLiteral("Image1"));
  Image->setScaledContents(true);  // stretched over the panel
  Image->setPixmap(DrovaskPicture(QSize(400, 280)));
  auto* inner = new QVBoxLayout(panel);
  inner->setContentsMargins(4, 4, 4, 4);
  inner->addWidget(Image);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(panel);
  resize(420, 300);
  // Runs after resize because rect() must already have the final size. Without a screen the window
  // stays where it is.
  if (QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->geometry().center() - rect().center());
}

}  // namespace varnel::regression
