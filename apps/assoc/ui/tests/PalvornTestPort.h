// The Qt port of the program's tests: dialogs, windows, the clipboard and the
// event loop are Qt's, while message boxes (the first button unless an answer
// is queued), file dialogs and input boxes are answered from queues and
// recorded, and the clipboard may be made to fail, so that a test drives the
// real forms without a modal box waiting for a user.
#pragma once

#include <QApplication>
#include <QThread>
#include <chrono>
#include <deque>
#include <fstream>
#include <sstream>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "platform/qt/QtPort.h"

namespace palvorntest {

class TTestPort : public varnel::platform::qt::QtPort {
 public:
  // Answered from Answers, else with the first button (Ok or Yes).
  varnel::platform::Answer Message(varnel::platform::MessageKind, const std::string&, const std::string& text,
                                   varnel::platform::Buttons buttons) override {
    Messages.push_back(text);
    if (!Answers.empty()) {
      const varnel::platform::Answer answer = Answers.front();
      Answers.pop_front();
      return answer;
    }
    using varnel::platform::Buttons;
    return buttons == Buttons::YesNo || buttons == Buttons::YesNoCancel ? varnel::platform::Answer::Yes
                                                                        : varnel::platform::Answer::Ok;
  }
  std::optional<std::string> OpenFile(varnel::platform::FileRequest& request) override { return Next(Files); }
  std::optional<std::string> SaveFile(varnel::platform::FileRequest& request) override {
    SaveRequests.push_back(request);
    return Next(Files);
  }
  std::optional<std::string> InputText(const std::string&, const std::string&, const std::string& initial) override {
    InputInitials.push_back(initial);
    return Next(Texts);
  }

  // The clipboard runs out of memory (a copy too big for what is left).
  void SetClipboardText(const std::string& text) override {
    if (ClipboardFails) throw std::bad_alloc();
    QtPort::SetClipboardText(text);
  }

  std::deque<varnel::platform::Answer> Answers;
  std::deque<std::optional<std::string>> Files;
  std::deque<std::optional<std::string>> Texts;
  std::vector<std::string> Messages;
  std::vector<varnel::platform::FileRequest> SaveRequests;
  std::vector<std::string> InputInitials;
  bool ClipboardFails = false;

 private:
  static std::optional<std::string> Next(std::deque<std::optional<std::string>>& queue) {
    if (queue.empty()) return std::nullopt;
    auto v = queue.front();
    queue.pop_front();
    return v;
  }
};

// Lets the event loop run until the condition holds (a worker's end is
// awaited this way); false when it still does not hold after a generous
// while, for the test to report instead of hanging.
template <class Condition>
bool WaitUntil(Condition condition, int seconds = 300) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > end) return false;
    QApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(2);
  }
  return true;
}

// A file's bytes ("" when it cannot be read).
inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace palvorntest
