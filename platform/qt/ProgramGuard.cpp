#include "platform/qt/ProgramGuard.h"

#include <QMessageBox>
#include <QMetaObject>
#include <QString>
#include <cstdio>
#include <new>

#include "platform/UiPort.h"

namespace varnel::platform::qt {

int RunShowingErrors(const std::function<int()>& run) {
  try {
    return run();
  } catch (const std::exception& e) {
    QMessageBox::critical(nullptr, QStringLiteral("Error"), QString::fromUtf8(e.what()));
    return 1;
  }
}

std::string ErrorText(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::bad_alloc&) {
    return "Not enough memory";
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "Unexpected error";
  }
}

GuardedApplication::GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (...) {
    // Nothing is allocated here before the text: memory may have run out.
    std::string text;
    try {
      text = ErrorText(std::current_exception());
      Report(text);
    } catch (...) {
      std::fputs("Error: an event handler failed and its error could not be shown\n", stderr);
    }
    return false;
  }
}

void GuardedApplication::Report(const std::string& text) {
  if (ErrorPending) {
    std::fprintf(stderr, "Error: %s\n", text.c_str());
    return;
  }
  ErrorPending = true;
  // Shown from the event loop, once the failed event's handlers are left:
  // never inside a paint or a half-done layout.
  QMetaObject::invokeMethod(
      this,
      [this, text] {
        struct Clear {
          bool& Flag;
          ~Clear() { Flag = false; }
        } clear{ErrorPending};
        platform::ShowError(text);
      },
      Qt::QueuedConnection);
}

}  // namespace varnel::platform::qt
