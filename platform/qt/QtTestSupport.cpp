#include "platform/qt/QtTestSupport.h"

#include <QProcess>
#include <QProcessEnvironment>

namespace varnel::platform::qt {

ProgramRun RunProgramBriefly(const QString& program, const QStringList& args, int quitAfterMs, int timeoutMs,
                             const QString& workingDir) {
  ProgramRun run;
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  env.insert(QStringLiteral("VARNEL_QUIT_AFTER_MS"), QString::number(quitAfterMs));
  p.setProcessEnvironment(env);
  p.setProcessChannelMode(QProcess::MergedChannels);
  if (!workingDir.isEmpty()) p.setWorkingDirectory(workingDir);
  p.start(program, args);
  run.Started = p.waitForStarted(10000);
  if (!run.Started) return run;
  run.Finished = p.waitForFinished(timeoutMs);
  if (!run.Finished) {
    p.kill();
    p.waitForFinished(2000);
  }
  run.Crashed = p.exitStatus() == QProcess::CrashExit;
  run.ExitCode = p.exitCode();
  run.Output = QString::fromLocal8Bit(p.readAll());
  return run;
}

}  // namespace varnel::platform::qt
