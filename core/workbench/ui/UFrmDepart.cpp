/*
 * Draws the program's picture and runs the start-up splash window. Showing the window resets the
 * count and starts the timer, whose ticks go to Tick until the count passes 10 and the window
 * closes. closeEvent reads the same count to refuse an earlier close, unless the event filter has
 * seen the application's Quit event and set Ending.
 */
#include "core/workbench/ui/UFrmDepart.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QVBoxLayout>

#include "core/workbench/UFrmMainCommands.h"

namespace varnel::workbench {

QPixmap WorkbenchPicture(const QSize& size) {
  // A new QPixmap of a given size has undefined contents; the gradient below covers all of it.
  QPixmap picture(size);
  QPainter p(&picture);
  QLinearGradient g(0, 0, size.width(), size.height());
  g.setColorAt(0, QColor(0x1f, 0x3c, 0x74));
  g.setColorAt(1, QColor(0x6c, 0x9b, 0xd2));
  p.fillRect(picture.rect(), g);
  p.setPen(QPen(QColor(255, 255, 255, 90), 2));
  // A small decision tree.
  const QPoint root(size.width() / 2, size.height() / 4);
  const QPoint left(size.width() / 4, size.height() / 2), right(3 * size.width() / 4, size.height() / 2);
  p.drawLine(root, left);
  p.drawLine(root, right);
  // At 96 by 96 the root is at (48, 24) and the nodes at (24, 48) and (72, 48); the left node's
  // lines end at (12, 72) and (36, 72).
  for (const QPoint& n : {left, right}) {
    p.drawLine(n, n + QPoint(-size.width() / 8, size.height() / 4));
    p.drawLine(n, n + QPoint(size.width() / 8, size.height() / 4));
  }
  p.setBrush(QColor(255, 255, 255, 140));
  for (const QPoint& n : {root, left, right}) p.drawEllipse(n, 8, 8);
  return picture;
}

TFrmDepart::TFrmDepart() : QWidget(nullptr, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool) {
  setObjectName(QStringLiteral("FrmDepart"));
  setAttribute(Qt::WA_DeleteOnClose);

  auto* panel = new QLabel(QString::fromUtf8(VersionText), this);
  panel->setObjectName(QStringLiteral("Panel1"));
  panel->setAlignment(Qt::AlignCenter);
  panel->setMargin(6);
  QFont f = panel->font();
  f.setBold(true);
  f.setPointSize(f.pointSize() + 4);
  panel->setFont(f);

  auto* picture = new QLabel(this);
  picture->setObjectName(QStringLiteral("Image1"));
  picture->setPixmap(WorkbenchPicture(QSize(420, 240)));
  picture->setScaledContents(true);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(panel);
  layout->addWidget(picture, 1);
  resize(420, 280);
  // Uses the window's own rectangle, so it has to come after resize.
  if (QScreen* screen = QGuiApplication::primaryScreen()) move(screen->geometry().center() - rect().center());

  Ticks.setInterval(100);
  connect(&Ticks, &QTimer::timeout, this, &TFrmDepart::Tick);
  // The application asks every window to close before it quits: the splash
  // must not keep the program alive.
  if (QCoreApplication* app = QCoreApplication::instance()) app->installEventFilter(this);
}

bool TFrmDepart::eventFilter(QObject* watched, QEvent* event) {
  // The filter just notes the event and passes it on, so the application still handles it.
  if (watched == QCoreApplication::instance() && event->type() == QEvent::Quit) Ending = true;
  return QWidget::eventFilter(watched, event);
}

void TFrmDepart::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  Count = 0;
  Ticks.start();
}

void TFrmDepart::Tick() {
  ++Count;
  // The eleventh tick comes about 1.1 seconds after showing; Count is then 11, so closeEvent lets
  // the close through.
  if (Count > 10) {
    Ticks.stop();
    close();
  }
}

void TFrmDepart::closeEvent(QCloseEvent* event) {
  if (Count <= 10 && !Ending) event->ignore();
  else event->accept();
}

}  // namespace varnel::workbench
