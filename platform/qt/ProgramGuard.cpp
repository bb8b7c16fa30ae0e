#include "platform/qt/ProgramGuard.h"

#include <QMessageBox>
#include <QString>
#include <exception>

namespace varnel::platform::qt {

int RunShowingErrors(const std::function<int()>& run) {
  try {
    return run();
  } catch (const std::exception& e) {
    QMessageBox::critical(nullptr, QStringLiteral("Error"), QString::fromUtf8(e.what()));
    return 1;
  }
}

}  // namespace varnel::platform::qt
