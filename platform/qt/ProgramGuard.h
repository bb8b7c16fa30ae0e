// The last guards of a program: an error that escapes the start-up or the
// event loop is shown to the user instead of ending the program in the
// runtime's abort, and an error that a command lets escape into the event
// loop is shown while the program goes on.
#pragma once

#include <QApplication>
#include <atomic>
#include <exception>
#include <functional>
#include <string>

namespace varnel::platform::qt {

// Runs run and returns what it returns; when it raises an exception, shows
// its text in an error box and returns 1.
int RunShowingErrors(const std::function<int()>& run);

// The text an error box gives for an exception: its own text, "Not enough
// memory" when memory ran out.
std::string ErrorText(const std::exception_ptr& error);

// The application object of the three programs. Every event goes through
// notify: an exception that a command, a slot, a timer or an event handler
// lets escape is caught there, the event counts as not handled, and once the
// event loop is back its text is shown in an error box through the port;
// the program goes on. One box at a time: errors raised while it is shown
// (the same failing paint, say) are written to the standard error. An error
// raised where Qt answers the window system itself, outside any event, cannot
// be taken back into the event loop (the loop's own state is lost with it):
// RunShowingErrors shows it as the program ends.
class GuardedApplication : public QApplication {
 public:
  GuardedApplication(int& argc, char** argv);
  bool notify(QObject* receiver, QEvent* event) override;

 private:
  void ReportError(const std::exception_ptr& error);
  void Report(const std::string& text);

  std::atomic<bool> ErrorPending{false};  // a box is on its way or shown
};

}  // namespace varnel::platform::qt
