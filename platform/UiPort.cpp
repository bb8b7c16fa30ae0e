/*
 * Chooses the port a call goes to: the calling thread's own first, then the installed one, then a
 * headless port. It also holds the queue that carries tasks between threads, and the scripted
 * port, which records what it is asked and answers from queues filled beforehand. An empty answer
 * queue gives a default answer or a cancel.
 */
#include "platform/UiPort.h"

#include "platform/Progress.h"
#include "platform/ScriptedPort.h"

namespace varnel::platform {

namespace {

} // namespace

Answer HeadlessPort::Message(MessageKind, const std::string&, const std::string&, Buttons buttons) {
  // OkCancel gets Ok as well; Yes is the answer only where there is a Yes button.
  return buttons == Buttons::YesNo || buttons == Buttons::YesNoCancel ? Answer::Yes : Answer::Ok;
}

namespace {

HeadlessPort& Headless() {
  static HeadlessPort port;
  return port;
}

// Not owned: SetPort only swaps the pointer, so an installed port must live until it is replaced.
UiPort* Installed = nullptr;
// The calling thread's own port, when one is installed.
thread_local UiPort* ThreadPort = nullptr;

}  // namespace

UiPort& Port() {
  if (ThreadPort) return *ThreadPort;
  return Installed ? *Installed : Headless();
}

// Scopes nest, each putting back the port it found, so they must end in reverse order on the
// thread that made them.
ScopedThreadPort::ScopedThreadPort(UiPort& port) : Previous(ThreadPort) { ThreadPort = &port; }
ScopedThreadPort::~ScopedThreadPort() { ThreadPort = Previous; }

void UiPort::PostToGuiThread(std::function<void()> task) {
  std::lock_guard<std::mutex> lock(PostedLock);
  Posted.push_back(std::move(task));
}

int UiPort::RunPostedTasks() {
  int ran = 0;
  for (;;) {
    std::function<void()> task;
    {
      std::lock_guard<std::mutex> lock(PostedLock);
      // Looked at afresh for each task, so tasks posted meanwhile run too: with two queued and the
      // first posting one more, the result is 3.
      if (Posted.empty()) return ran;
      task = std::move(Posted.front());
      Posted.pop_front();
    }
    // Runs without the lock, since the task may post again and the mutex is not recursive. If it
    // throws, it is already off the queue and the later ones stay there.
    task();
    ++ran;
  }
}

UiPort* SetPort(UiPort* port) {
  UiPort* previous = Installed;
  Installed = port;
  return previous;
}

ProgressSink& SilentProgress() {
  static ProgressSink sink;
  return sink;
}

// ---------------------------------------------------------------- ScriptedPort

Answer ScriptedPort::Message(MessageKind kind, const std::string& title, const std::string& text,
                             Buttons buttons) {
  Messages.push_back({kind, title, text});
  if (!Answers.empty()) {
    Answer a = Answers.front();
    Answers.pop_front();
    return a;
  }
  return buttons == Buttons::YesNo || buttons == Buttons::YesNoCancel ? Answer::Yes : Answer::Ok;
}

std::optional<std::string> ScriptedPort::OpenFile(FileRequest& request) {
  // Copied before the filter index changes, so the record shows the request as the caller made it.
  FileRequests.push_back(request);
  // An index is used up even when no file is left and the call ends as a cancel.
  if (!FilterIndexes.empty()) {
    request.FilterIndex = FilterIndexes.front();
    FilterIndexes.pop_front();
  }
  if (Files.empty()) return std::nullopt;
  auto f = Files.front();
  Files.pop_front();
  return f;
}

// Open and save requests share their queues and their record, so answers must be queued in the
// order of both kinds of call.
std::optional<std::string> ScriptedPort::SaveFile(FileRequest& request) { return OpenFile(request); }

std::optional<std::string> ScriptedPort::InputText(const std::string&, const std::string&,
                                                   const std::string&) {
  if (Texts.empty()) return std::nullopt;
  auto t = Texts.front();
  Texts.pop_front();
  return t;
}

bool ScriptedPort::RunDialog(DialogRequest& request) {
  DialogClasses.push_back(request.ClassName());
  if (Dialogs.empty()) return false;
  // Taken off the queue before it runs, so a handler that opens another dialog gets the next
  // handler, not itself.
  auto handler = std::move(Dialogs.front());
  Dialogs.pop_front();
  return handler(request);
}

void ScriptedPort::ShowResult(std::shared_ptr<ResultObject> result) { Results.push_back(std::move(result)); }

void ScriptedPort::SetStatusText(int panel, const std::string& text) {
  // Texts for panels other than 0 and 1 are dropped.
  if (panel >= 0 && panel < 2) StatusTexts[panel].push_back(text);
}

void ScriptedPort::AppendReport(const std::string& line) { ReportLines.push_back(line); }
void ScriptedPort::SetCursor(Cursor cursor) { Cursors.push_back(cursor); }
void ScriptedPort::ProcessMessages() {
  ++MessagePumps;
  RunPostedTasks();
}
bool ScriptedPort::HasClipboardText() { return ClipboardHasText; }
std::string ScriptedPort::ClipboardText() { return Clipboard; }

void ScriptedPort::SetClipboardText(const std::string& text) {
  Clipboard = text;
  ClipboardHasText = true;
}

bool ScriptedPort::StartProcess(const std::string& program, const std::vector<std::string>& args,
                                const std::string& workingDir) {
  Processes.push_back({program, args, workingDir});
  return ProcessStartSucceeds;
}

std::vector<std::string> ScriptedPort::MessageTexts() const {
  std::vector<std::string> texts;
  for (const auto& m : Messages) texts.push_back(m.Text);
  return texts;
}

// Previous is null if no port was installed, and handing that back to SetPort restores the
// headless one. A thread's own port still goes before this one.
ScopedScriptedPort::ScopedScriptedPort() : Previous(SetPort(this)) {}
ScopedScriptedPort::~ScopedScriptedPort() { SetPort(Previous); }

}  // namespace varnel::platform
