// Progress and stopping for long loops.
//
// A loop reports counts and texts to a sink, asks it whether the user asked to
// stop, and lets window messages run through it. The Qt side drives a progress
// window; tests and batch drivers use the silent sink.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

namespace varnel::platform {

class ProgressSink {
 public:
  virtual ~ProgressSink() = default;
  virtual void SetRange(int64_t maximum) { Maximum = maximum; }
  virtual void SetPosition(int64_t position) { Position = position; }
  virtual void SetText(const std::string& text) { Text = text; }
  // Lets pending window messages run (the GUI's event loop); nothing headless.
  virtual void Pump() {}
  void RequestAbort() { AbortFlag.store(true); }
  bool Aborted() const { return AbortFlag.load(); }
  void ResetAbort() { AbortFlag.store(false); }

  int64_t Maximum = 0;
  int64_t Position = 0;
  std::string Text;

 private:
  std::atomic<bool> AbortFlag{false};
};

// The sink used when nobody watches.
ProgressSink& SilentProgress();

}  // namespace varnel::platform
