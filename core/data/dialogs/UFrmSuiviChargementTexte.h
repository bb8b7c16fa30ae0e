// The progress of a long read or write of the data grid, as its modeless
// window "Data importation..." shows it: the grid's loop advances the counters
// and lets window messages run once per line; every 400 ms the window's timer
// reads them (Tick) and shows the percentage ProgressPosition x 100 /
// ProgressSize in its bar and "<ProgressDone> of <ProgressTotal>" as its text;
// its "Abort" button sets AbortRequested, which the loop tests once per line.
//
// The object is shared by the grid and the window (through the port's
// ShowResult under "TFrmAbortImportText"), so that either may go first.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/UiPort.h"

namespace varnel {

inline constexpr const char* SProgressCaption = "Data importation...";
inline constexpr const char* SProgressAbort = "Abort";
inline constexpr int32_t kProgressTimerInterval = 400;  // milliseconds

// The progress bar of the window that hosts the grid (0 to 100), as the grid
// sees it.
class TGridProgressBar {
 public:
  virtual ~TGridProgressBar() = default;
  virtual void SetPosition(int32_t position) = 0;
  virtual void SetVisible(bool visible) = 0;
};

class TFrmAbortImportText : public platform::ResultObject {
 public:
  std::string WindowClass() const override { return "TFrmAbortImportText"; }
  std::string Caption() const override { return SProgressCaption; }

  // 64 bits: file sizes over 2 GB count too.
  int64_t ProgressPosition = 0;  // the bar shows ProgressPosition x 100 / ProgressSize
  int64_t ProgressSize = 0;
  int64_t ProgressDone = 0;      // the text is ProgressDone " of " ProgressTotal
  int64_t ProgressTotal = 0;
  bool AbortRequested = false;   // set by "Abort"; the loops test it once per line

  // Between Begin and End: the timer runs and the window is shown.
  bool Running() const { return FRunning; }
  // What the window shows after the last tick.
  int32_t Value() const { return FValue; }
  const std::string& Text() const { return FText; }

  // The percentage the bar shows: ProgressPosition x 100 / ProgressSize,
  // truncated, 0 when ProgressSize is 0.
  int32_t Percent() const;
  // One tick of the 400 ms timer: the bar's and the window's value, the
  // window's text, then the window is told to repaint.
  void Tick();
  // The window's "Abort" button.
  void Abort() { AbortRequested = true; }

  // Starts the timer, shows the host's bar at 0, zeroes the two counts of the
  // text and empties the window's text and value.
  void Begin(TGridProgressBar* bar);
  // Stops the timer, hides the host's bar and closes the window.
  void End();

  // The window's side: repaint after a tick, close at End. Set by the window.
  std::function<void()> OnTick;
  std::function<void()> OnEnd;

 private:
  bool FRunning = false;
  int32_t FValue = 0;
  std::string FText;
  TGridProgressBar* FBar = nullptr;
};

}  // namespace varnel
