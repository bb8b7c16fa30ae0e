#include "EventLoop.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <cstdlib>

namespace varnel::platform::qt {

int RunEventLoop(QApplication& app) {
  if (const char* ms = std::getenv("VARNEL_QUIT_AFTER_MS")) {
    QTimer::singleShot(std::atoi(ms), &app, [] {
      QApplication::closeAllWindows();
      QCoreApplication::quit();
    });
  }
  return app.exec();
}

}  // namespace varnel::platform::qt
