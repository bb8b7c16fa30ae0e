// A port that shows nothing itself: it keeps every call that shows something
// (messages, result windows, status texts, report lines, cursors, message
// pumps, clipboard texts, started programs, posted tasks) in order, and plays
// them later on another port, on the thread that owns that port. A worker
// thread computing what the GUI thread would have computed talks to one
// (ScopedThreadPort); the GUI thread replays it once the work is over.
//
// Questions cannot wait for the GUI thread: a message box is answered with
// its first button (Ok or Yes), file names, texts and dialogs are cancelled,
// and the clipboard reads as empty. Work that asks the user something does
// not run on a worker.
#pragma once

#include <functional>
#include <vector>

#include "platform/UiPort.h"

namespace varnel::platform {

class RecordingPort final : public UiPort {
 public:
  Answer Message(MessageKind kind, const std::string& title, const std::string& text,
                 Buttons buttons) override;
  std::optional<std::string> OpenFile(FileRequest&) override { return std::nullopt; }
  std::optional<std::string> SaveFile(FileRequest&) override { return std::nullopt; }
  std::optional<std::string> InputText(const std::string&, const std::string&, const std::string&) override {
    return std::nullopt;
  }
  bool RunDialog(DialogRequest&) override { return false; }
  void ShowResult(std::shared_ptr<ResultObject> result) override;
  void SetStatusText(int panel, const std::string& text) override;
  void AppendReport(const std::string& line) override;
  void SetCursor(Cursor cursor) override;
  void ProcessMessages() override;
  bool HasClipboardText() override { return false; }
  std::string ClipboardText() override { return {}; }
  void SetClipboardText(const std::string& text) override;
  bool StartProcess(const std::string& program, const std::vector<std::string>& args,
                    const std::string& workingDir) override;
  void PostToGuiThread(std::function<void()> task) override;

  // Plays the calls kept so far on the port, in their order, and forgets them.
  void ReplayOn(UiPort& port);
  // The number of calls kept.
  size_t Size() const { return Calls.size(); }

 private:
  std::vector<std::function<void(UiPort&)>> Calls;
};

}  // namespace varnel::platform
