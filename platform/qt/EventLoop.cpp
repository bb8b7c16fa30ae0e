/*
 * Enters the application's event loop, arming a one-shot timer beforehand when a timed run is
 * asked for.
 */
#include "platform/qt/EventLoop.h"

#include <QApplication>
#include <QLabel>
#include <QStatusBar>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>

namespace varnel::platform::qt {

namespace {

void WriteStatusPanels() {
  for (QWidget* w : QApplication::allWidgets()) {
    auto* bar = qobject_cast<QStatusBar*>(w);
    if (!bar) continue;
    for (QLabel* label : bar->findChildren<QLabel*>())
      if (!label->text().isEmpty()) std::printf("status: %s\n", label->text().toUtf8().constData());
  }
  std::fflush(stdout);
}

}  // namespace

int RunEventLoop(QApplication& app) {
  if (const char* ms = std::getenv("VARNEL_QUIT_AFTER_MS")) {
    // Text that is not a number gives 0 from atoi, so the timer then fires as soon as the loop
    // runs.
    QTimer::singleShot(std::atoi(ms), &app, [] {
      // Comes first, since closing a window may free its status bar and labels.
      WriteStatusPanels();
      QApplication::closeAllWindows();
      QCoreApplication::quit();
    });
  }
  return app.exec();
}

}  // namespace varnel::platform::qt
