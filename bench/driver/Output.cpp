/*
 * Sends printed text through one shared byte writer, and shows messages on standard error while
 * counting the errors among them. Print and FlushOutput look at the writer's error after handing
 * it work and turn it into an exception. The message port flushes the same writer but leaves that
 * check to them.
 */
#include "bench/driver/Output.h"

#include <unistd.h>

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <thread>
#include <vector>

#include "platform/System.h"
#include "platform/UiPort.h"

namespace varnel::bench {

namespace {

platform::ByteWriter& Out() {
  static platform::ByteWriter out(STDOUT_FILENO);
  return out;
}

void Check() {
  // Zero means no error; another value is read as an errno code.
  if (const int error = Out().Error())
    throw EOutputError(std::string("Write error on standard output: ") + std::strerror(error));
}

const char* KindText(platform::MessageKind kind) {
  switch (kind) {
    case platform::MessageKind::Information: return "Information";
    case platform::MessageKind::Warning: return "Warning";
    case platform::MessageKind::Error: return "Error";
    case platform::MessageKind::Confirmation: return "Confirmation";
  }
  return "Message";
}

// The headless port's answers, with every message shown on standard error.
class TMessagePort final : public platform::HeadlessPort {
 public:
  platform::Answer Message(platform::MessageKind kind, const std::string& title, const std::string& text,
                           platform::Buttons buttons) override {
    if (kind == platform::MessageKind::Error) ++Errors;
    // What was printed before the message comes first; standard output is
    // the main thread's alone.
    if (std::this_thread::get_id() == MainThread) Out().Flush();
    std::fprintf(stderr, "%s: %s\n", title.empty() ? KindText(kind) : title.c_str(), text.c_str());
    std::fflush(stderr);
    return HeadlessPort::Message(kind, title, text, buttons);
  }

  // Atomic because Message allows for calls from threads other than the main one.
  std::atomic<int> Errors{0};
  std::thread::id MainThread = std::this_thread::get_id();
};

TMessagePort& MessagePort() {
  static TMessagePort port;
  return port;
}

}  // namespace

void Print(std::string_view text) {
  Out().Write(text);
  Check();
}

void Printf(const char* format, ...) {
  char small[512];
  std::va_list args;
  va_start(args, format);
  // The first vsnprintf uses up its argument list, so a second formatting needs a copy taken
  // beforehand.
  std::va_list again;
  va_copy(again, args);
  const int n = std::vsnprintf(small, sizeof small, format, args);
  va_end(args);
  if (n < 0) {
    va_end(again);
    throw std::runtime_error(std::string("cannot format the output line \"") + format + "\"");
  }
  // n leaves out the terminating zero: 511 characters still fit the small buffer, while 512 are
  // formatted again into 513 bytes.
  if (static_cast<size_t>(n) < sizeof small) {
    va_end(again);
    Print(std::string_view(small, static_cast<size_t>(n)));
    return;
  }
  std::vector<char> large(static_cast<size_t>(n) + 1);
  std::vsnprintf(large.data(), large.size(), format, again);
  va_end(again);
  Print(std::string_view(large.data(), static_cast<size_t>(n)));
}

void FlushOutput() {
  Out().Flush();
  Check();
}

void InstallMessagePort() {
  // The calling thread becomes the one allowed to flush standard output, so call this from the
  // thread that prints. It is set before the port is installed and can receive messages.
  MessagePort().MainThread = std::this_thread::get_id();
  platform::SetPort(&MessagePort());
}

int ErrorMessageCount() { return MessagePort().Errors; }

}  // namespace varnel::bench
