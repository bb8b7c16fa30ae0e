// The port through which computation talks to the user.
//
// Core code never includes a GUI header: where a command shows a message,
// asks for a file, runs a parameter dialog, opens a result window, writes a
// status text, changes the cursor, uses the clipboard, lets window messages
// run, hands work from a worker thread back to the GUI thread or starts
// another program, it calls the process-wide port. The Qt front
// ends install a Qt implementation; tests install the scripted one.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace varnel::platform {

enum class MessageKind { Information, Warning, Error, Confirmation };
enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel };
enum class Answer { Ok, Cancel, Yes, No };
enum class Cursor { Default, Busy, Progress1, Progress2, Progress3, Progress4, Progress5,
                    Progress6, Progress7, Progress8, Progress9, Progress10 };

// An open or save dialog. Filter uses the "Caption|*.ext;*.ext2|Caption2|*.x"
// form; FilterIndex is 1-based and comes back as the filter the user chose.
struct FileRequest {
  std::string Title;
  std::string Filter;
  int FilterIndex = 1;
  std::string InitialDir;
  std::string FileName;
  std::string DefaultExt;
  bool ReadOnly = false;  // open dialogs: the "open read-only" box, out
  // Save dialogs: the dialog itself asks before replacing an existing file
  // (off where the command asks its own question).
  bool OverwritePrompt = true;
};

// The fields of a parameter dialog. Each dialog is a plain struct deriving from
// this one; the Qt side registers a form under the same class name.
struct DialogRequest {
  virtual ~DialogRequest() = default;
  virtual std::string ClassName() const = 0;
};

// A computed result to show in a window of the named class (a table, chart
// series, a tree...). The port shows it; core keeps no reference to the window.
struct ResultObject {
  virtual ~ResultObject() = default;
  virtual std::string WindowClass() const = 0;
  virtual std::string Caption() const { return WindowClass(); }
};

class UiPort {
 public:
  virtual ~UiPort() = default;

  virtual Answer Message(MessageKind kind, const std::string& title, const std::string& text,
                         Buttons buttons = Buttons::Ok) = 0;
  // The chosen path, or nothing on Cancel. Request.FilterIndex is updated.
  virtual std::optional<std::string> OpenFile(FileRequest& request) = 0;
  virtual std::optional<std::string> SaveFile(FileRequest& request) = 0;
  virtual std::optional<std::string> InputText(const std::string& caption, const std::string& prompt,
                                               const std::string& initial) = 0;
  // Runs the dialog registered under request.ClassName(); true on OK.
  virtual bool RunDialog(DialogRequest& request) = 0;
  virtual void ShowResult(std::shared_ptr<ResultObject> result) = 0;

  virtual void SetStatusText(int panel, const std::string& text) = 0;
  virtual void AppendReport(const std::string& line) = 0;
  virtual void SetCursor(Cursor cursor) = 0;
  virtual void ProcessMessages() = 0;

  virtual bool HasClipboardText() = 0;
  virtual std::string ClipboardText() = 0;
  virtual void SetClipboardText(const std::string& text) = 0;
  // Empties the clipboard (it then holds no text).
  virtual void ClearClipboard() { SetClipboardText(std::string()); }

  // Starts a program detached, with its arguments and working folder.
  virtual bool StartProcess(const std::string& program, const std::vector<std::string>& args,
                            const std::string& workingDir) = 0;

  // Runs the task on the GUI thread once the event in progress is over;
  // callable from any thread (a worker's termination notice). Here the task
  // waits until RunPostedTasks runs it (the scripted port does so whenever it
  // lets messages run); the Qt port hands it to the event loop.
  virtual void PostToGuiThread(std::function<void()> task);
  // Runs, on the calling thread and in order, the tasks posted here so far
  // (and those they post); returns how many ran.
  int RunPostedTasks();

 private:
  std::mutex PostedLock;
  std::deque<std::function<void()>> Posted;
};

// The process-wide port. Before any front end installs one, a headless port
// that answers every question with its default (Ok, Cancel, no file) is used.
UiPort& Port();
// Installs a port and returns the one it replaces (nullptr for the headless
// default); nullptr restores the headless default.
UiPort* SetPort(UiPort* port);

// While it lives, Port() on the calling thread (and on it alone) is the given
// port: a worker thread talks to a port of its own (a RecordingPort whose
// calls the GUI thread replays), never to the GUI's.
class ScopedThreadPort {
 public:
  explicit ScopedThreadPort(UiPort& port);
  ~ScopedThreadPort();
  ScopedThreadPort(const ScopedThreadPort&) = delete;
  ScopedThreadPort& operator=(const ScopedThreadPort&) = delete;

 private:
  UiPort* Previous;
};

// Shows the busy cursor for its lifetime (restores it in every case).
class BusyCursor {
 public:
  explicit BusyCursor(Cursor cursor = Cursor::Busy) { Port().SetCursor(cursor); }
  ~BusyCursor() { Port().SetCursor(Cursor::Default); }
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;
};

// Convenience wrappers for the common message boxes.
inline void ShowInformation(const std::string& text) {
  Port().Message(MessageKind::Information, "Information", text);
}
inline void ShowWarning(const std::string& text) { Port().Message(MessageKind::Warning, "Warning", text); }
inline void ShowError(const std::string& text) { Port().Message(MessageKind::Error, "Error", text); }
inline bool Confirm(const std::string& text) {
  return Port().Message(MessageKind::Confirmation, "Confirmation", text, Buttons::YesNo) == Answer::Yes;
}

// Answers every question with its default (Yes, or OK) and shows nothing;
// the port in force when none is installed. A headless program that reports
// its messages derives from it and overrides Message.
class HeadlessPort : public UiPort {
 public:
  Answer Message(MessageKind kind, const std::string& title, const std::string& text, Buttons buttons) override;
  std::optional<std::string> OpenFile(FileRequest&) override { return std::nullopt; }
  std::optional<std::string> SaveFile(FileRequest&) override { return std::nullopt; }
  std::optional<std::string> InputText(const std::string&, const std::string&,
                                       const std::string&) override {
    return std::nullopt;
  }
  bool RunDialog(DialogRequest&) override { return false; }
  void ShowResult(std::shared_ptr<ResultObject>) override {}
  void SetStatusText(int, const std::string&) override {}
  void AppendReport(const std::string&) override {}
  void SetCursor(Cursor) override {}
  void ProcessMessages() override {}
  bool HasClipboardText() override { return !Clipboard.empty(); }
  std::string ClipboardText() override { return Clipboard; }
  void SetClipboardText(const std::string& text) override { Clipboard = text; }
  bool StartProcess(const std::string&, const std::vector<std::string>&, const std::string&) override {
    return false;
  }

 private:
  std::string Clipboard;
};

}  // namespace varnel::platform
