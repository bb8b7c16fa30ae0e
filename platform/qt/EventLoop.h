#pragma once

class QApplication;

namespace varnel::platform::qt {

// Runs the application's event loop and returns its exit code. When the
// environment variable VARNEL_QUIT_AFTER_MS is set (the smoke tests start the
// programs that way), every top-level window is closed after that many
// milliseconds, as a user closing the program would; just before, the texts
// of the status bars' panels are written to the standard output, one
// "status: <text>" line each, so that a test sees what the program showed
// (the data file it opened, its counts).
int RunEventLoop(QApplication& app);

}  // namespace varnel::platform::qt
