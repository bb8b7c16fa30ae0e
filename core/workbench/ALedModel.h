// The state of the lamp control TALed (ui/ALed): a lamp that is on or off and
// may blink. The lamp's two pictures are built here from the style's picture,
// whose pure-green centre area takes the on colour and the off colour; the
// widget paints the picture of the phase shown and runs the blink timer while
// TimerRunning() holds.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "core/workbench/UPixelImage.h"

namespace varnel {

enum class TLEDStyle : uint8_t { LEDSmall, LEDLarge, LEDSqSmall, LEDSqLarge, LEDVertical, LEDHorizontal };

struct TLedStyleInfo {
  const char* Resource;  // the name of the style's picture
  int32_t Width;         // the control's size, pixels
  int32_t Height;
};
const TLedStyleInfo& LedStyleInfo(TLEDStyle style);
// The style's picture: a lamp whose lit area is pure green (0, 255, 0) around
// its centre, with a rim and a highlight; the outside is transparent.
TPixelImage LedPicture(TLEDStyle style);

class TALedModel {
 public:
  // The pictures of the default style and colours; off (phase 1), not blinking.
  TALedModel();

  TColor TrueColor() const { return FTrueColor; }
  TColor FalseColor() const { return FFalseColor; }
  bool Blink() const { return FBlink; }
  bool Value() const { return FValue; }
  int32_t Interval() const { return FInterval; }
  TLEDStyle LEDStyle() const { return FStyle; }

  // The colour when on; a blinking lamp stops, takes the colour, rebuilds its
  // pictures and blinks again.
  void SetTrueColor(TColor color);
  // The colour when off, likewise.
  void SetFalseColor(TColor color);
  // Shows the current value's picture, then blinks when blink and the value
  // are both set, else stops blinking.
  void SetBlink(bool blink);
  // On: the on picture, and blinking when Blink is set. Off: no blinking, the
  // off picture. The same value again changes nothing.
  void SetValue(bool value);
  // The blink period in ms (a running timer takes it at once).
  void SetInterval(int32_t interval);
  // The style's pictures and size.
  void SetLEDStyle(TLEDStyle style);

  // One tick of the blink timer: the other phase is shown, then OnTimer.
  void Tick();

  // The phase shown: 0 on, 1 off.
  int32_t Phase() const { return FPhase; }
  bool Blinking() const { return FBlinking; }
  // The timer ticks while the lamp blinks with a positive period.
  bool TimerRunning() const { return FBlinking && FInterval > 0; }
  const TPixelImage& OnBitmap() const { return FOn; }
  const TPixelImage& OffBitmap() const { return FOff; }
  // The picture of the phase shown.
  const TPixelImage& Shown() const { return FPhase == 0 ? FOn : FOff; }
  int32_t Width() const { return LedStyleInfo(FStyle).Width; }
  int32_t Height() const { return LedStyleInfo(FStyle).Height; }

  std::function<void()> OnTimer;
  // Called after every change of what the control shows, of its size or of
  // its timer.
  std::function<void()> OnChange;

 private:
  void BuildBitmaps();
  // Blinking stops, the colour is stored, the pictures are rebuilt and Blink
  // is applied again.
  void ChangeColor(TColor& field, TColor color);
  void Changed() {
    if (OnChange) OnChange();
  }

  TColor FTrueColor = ColorLime;
  TColor FFalseColor = ColorSilver;
  bool FBlink = true;
  bool FValue = false;
  int32_t FInterval = 1000;
  TLEDStyle FStyle = TLEDStyle::LEDSmall;
  TPixelImage FOn;
  TPixelImage FOff;
  bool FBlinking = false;
  int32_t FPhase = 1;
};

}  // namespace varnel
