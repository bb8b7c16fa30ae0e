// A port for tests and batch drivers: answers come from queues that the test
// fills, and everything shown is recorded.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/UiPort.h"

namespace varnel::platform {

class ScriptedPort : public UiPort {
 public:
  struct MessageRecord {
    MessageKind Kind;
    std::string Title;
    std::string Text;
  };

  // Answers, consumed in order. When a queue is empty the default applies:
  // the first button (Ok or Yes), Cancel for files, texts and dialogs.
  std::deque<Answer> Answers;
  std::deque<std::optional<std::string>> Files;  // with the filter index to report
  std::deque<int> FilterIndexes;
  std::deque<std::optional<std::string>> Texts;
  // Each handler fills the request and returns true for OK.
  std::deque<std::function<bool(DialogRequest&)>> Dialogs;

  // What was shown.
  std::vector<MessageRecord> Messages;
  std::vector<FileRequest> FileRequests;
  std::vector<std::string> DialogClasses;
  std::vector<std::shared_ptr<ResultObject>> Results;
  std::vector<std::string> StatusTexts[2];
  std::vector<std::string> ReportLines;
  std::vector<Cursor> Cursors;
  int MessagePumps = 0;
  std::string Clipboard;
  bool ClipboardHasText = false;
  struct ProcessRecord {
    std::string Program;
    std::vector<std::string> Args;
    std::string WorkingDir;
  };
  std::vector<ProcessRecord> Processes;
  bool ProcessStartSucceeds = true;

  Answer Message(MessageKind kind, const std::string& title, const std::string& text,
                 Buttons buttons) override;
  std::optional<std::string> OpenFile(FileRequest& request) override;
  std::optional<std::string> SaveFile(FileRequest& request) override;
  std::optional<std::string> InputText(const std::string& caption, const std::string& prompt,
                                       const std::string& initial) override;
  bool RunDialog(DialogRequest& request) override;
  void ShowResult(std::shared_ptr<ResultObject> result) override;
  void SetStatusText(int panel, const std::string& text) override;
  void AppendReport(const std::string& line) override;
  void SetCursor(Cursor cursor) override;
  // Counts the pump and runs the tasks posted from other threads.
  void ProcessMessages() override;
  bool HasClipboardText() override;
  std::string ClipboardText() override;
  void SetClipboardText(const std::string& text) override;
  void ClearClipboard() override {
    Clipboard.clear();
    ClipboardHasText = false;
  }
  bool StartProcess(const std::string& program, const std::vector<std::string>& args,
                    const std::string& workingDir) override;

  // The texts of the recorded messages, for compact assertions.
  std::vector<std::string> MessageTexts() const;
};

// Installs a scripted port for the lifetime of a test and restores the previous one.
class ScopedScriptedPort : public ScriptedPort {
 public:
  ScopedScriptedPort();
  ~ScopedScriptedPort() override;

 private:
  UiPort* Previous;
};

}  // namespace varnel::platform
