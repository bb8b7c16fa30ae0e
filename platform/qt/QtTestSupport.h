// Helpers for the Qt test executables.
#pragma once

#include <QString>
#include <QStringList>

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

}  // namespace varnel::platform::qt
