// Helpers for the Qt test executables.
#pragma once

#include <QString>
#include <QStringList>
#include <memory>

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

}  // namespace varnel::platform::qt
