// Helpers for the Qt test executables.
#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <string>
#include <vector>

#include "platform/ScriptedPort.h"
#include "platform/qt/QtPort.h"

namespace varnel::platform::qt {

struct ProgramRun {
  bool Started = false;
  bool Finished = false;
  int ExitCode = -1;
  bool Crashed = false;
  QString Output;
};

// Starts a program on the offscreen platform, lets it close all its windows
// after quitAfterMs and waits (at most timeoutMs) for it to end.
ProgramRun RunProgramBriefly(const QString& program, const QStringList& args, int quitAfterMs = 300,
                             int timeoutMs = 20000, const QString& workingDir = QString());

// Dialogs, files and messages answered by the test as the scripted port
// answers them, result windows also shown by the Qt port.
struct ScriptedWindowsPort : ScopedScriptedPort {
  QtPort Qt;
  void ShowResult(std::shared_ptr<ResultObject> result) override {
    ScriptedPort::ShowResult(result);
    Qt.ShowResult(result);
  }
};

// What a window hides of its content at its present size, one line per fault:
// a table whose columns have no titles (in its header, or in its first row
// when it shows no header; a table without any text needs none), a column (or a title or value of
// it) cut by the view or by its own width, a chart axis without a title, a
// chart text (title, axis title, label) cut short or outside the chart's
// view. A table that scrolls is allowed where the window already fills the
// MDI area that holds it in that direction.
std::vector<std::string> HiddenContent(QWidget& window);

// Saves the window's picture as <folder>/<name>.png when the environment
// variable VARNEL_SHOTS names a folder; nothing otherwise.
void SaveShot(QWidget& window, const QString& name);

}  // namespace varnel::platform::qt
