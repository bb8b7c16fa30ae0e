/*
 * Feeds the progress window and the host's bar from counters that the running loop advances; Tick
 * acts only between Begin and End.
 */
#include "core/data/dialogs/UFrmSuiviChargementTexte.h"

namespace varnel {

int32_t TFrmAbortImportText::Percent() const {
  if (ProgressSize == 0) return 0;
  return static_cast<int32_t>(ProgressPosition * 100 / ProgressSize);
}

void TFrmAbortImportText::Tick() {
  if (!FRunning) return;
  FValue = Percent();
  if (FBar) FBar->SetPosition(FValue);
  FText = std::to_string(ProgressDone) + " of " + std::to_string(ProgressTotal);
  if (OnTick) OnTick();
}

void TFrmAbortImportText::Begin(TGridProgressBar* bar) {
  FRunning = true;
  FBar = bar;
  if (FBar) {
    FBar->SetPosition(0);
    FBar->SetVisible(true);
  }
  // Only the two counts of the text are zeroed; ProgressPosition, ProgressSize and AbortRequested
  // keep what they held before the call.
  ProgressTotal = 0;
  ProgressDone = 0;
  FText.clear();
  FValue = 0;
}

void TFrmAbortImportText::End() {
  if (!FRunning) return;
  FRunning = false;
  if (FBar) FBar->SetVisible(false);
  FBar = nullptr;
  if (auto onEnd = OnEnd) onEnd();  // the window may let go of the counters meanwhile
}

}  // namespace varnel
