/*
 * Turns each call that shows something into a closure that makes the same call on a port given
 * later. Arguments are captured by value, since the caller's references may be gone when ReplayOn
 * runs the closures. Nothing here locks, so recording and replaying must not overlap.
 */
#include "platform/RecordingPort.h"

#include <utility>

namespace varnel::platform {

Answer RecordingPort::Message(MessageKind kind, const std::string& title, const std::string& text,
                              Buttons buttons) {
  // The answer given at replay is dropped, as the caller has already gone on with the one returned
  // here.
  Calls.push_back([=](UiPort& port) { port.Message(kind, title, text, buttons); });
  return buttons == Buttons::YesNo || buttons == Buttons::YesNoCancel ? Answer::Yes : Answer::Ok;
}

void RecordingPort::ShowResult(std::shared_ptr<ResultObject> result) {
  Calls.push_back([result = std::move(result)](UiPort& port) { port.ShowResult(result); });
}

void RecordingPort::SetStatusText(int panel, const std::string& text) {
  Calls.push_back([=](UiPort& port) { port.SetStatusText(panel, text); });
}

void RecordingPort::AppendReport(const std::string& line) {
  Calls.push_back([=](UiPort& port) { port.AppendReport(line); });
}

void RecordingPort::SetCursor(Cursor cursor) {
  Calls.push_back([=](UiPort& port) { port.SetCursor(cursor); });
}

void RecordingPort::ProcessMessages() {
  Calls.push_back([](UiPort& port) { port.ProcessMessages(); });
}

void RecordingPort::SetClipboardText(const std::string& text) {
  Calls.push_back([=](UiPort& port) { port.SetClipboardText(text); });
}

bool RecordingPort::StartProcess(const std::string& program, const std::vector<std::string>& args,
                                 const std::string& workingDir) {
  Calls.push_back([=](UiPort& port) { port.StartProcess(program, args, workingDir); });
  return true;
}

void RecordingPort::PostToGuiThread(std::function<void()> task) {
  Calls.push_back([task = std::move(task)](UiPort& port) { port.PostToGuiThread(task); });
}

void RecordingPort::ReplayOn(UiPort& port) {
  std::vector<std::function<void(UiPort&)>> calls;
  // Calls is emptied before the first closure runs, so a call recorded during the replay waits for
  // the next one and does not disturb the loop.
  calls.swap(Calls);
  for (const auto& call : calls) call(port);
}

}  // namespace varnel::platform
