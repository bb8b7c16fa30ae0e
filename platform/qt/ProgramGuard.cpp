/*
 * Catches exceptions at two depths: around a whole run, which then ends with 1, and around each
 * event delivery, after which the loop carries on. In the second case notify passes the exception
 * to ReportError, which makes a text of it, and Report queues one box. ErrorPending links the two
 * ends: set when a box is queued, cleared when it closes.
 */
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
    // Rethrowing recovers the exception's type, so error must not be null. std::bad_alloc derives
    // from std::exception and has to be caught first.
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
    ReportError(std::current_exception());
    return false;
  }
}

void GuardedApplication::ReportError(const std::exception_ptr& error) {
  try {
    Report(ErrorText(error));
  } catch (...) {
    // Memory may have run out for the text too.
    std::fputs("Error: a command failed and its error could not be shown\n", stderr);
  }
}

void GuardedApplication::Report(const std::string& text) {
  if (ErrorPending.exchange(true)) {
    std::fprintf(stderr, "Error: %s\n", text.c_str());
    return;
  }
  // Shown from the event loop, once the failed event's handlers are left:
  // never inside a paint or a half-done layout.
  QMetaObject::invokeMethod(
      this,
      [this, text] {
        // The destructor clears the flag even when ShowError throws; otherwise later errors would
        // reach only stderr.
        struct Clear {
          std::atomic<bool>& Flag;
          ~Clear() { Flag = false; }
        } clear{ErrorPending};
        platform::ShowError(text);
      },
      Qt::QueuedConnection);
}

}  // namespace varnel::platform::qt
