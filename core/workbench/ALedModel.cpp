/*
 * Draws the lamp's picture for each style and keeps its on, off and blink state. BuildBitmaps
 * derives the on and off pictures from one drawing by flooding its green centre, so it runs again
 * whenever the style or a colour changes. The setters bring the phase and FBlinking in line with
 * the value, then report through Changed; Tick swaps the phase while the lamp blinks.
 */
#include "core/workbench/ALedModel.h"

#include <array>
#include <cmath>

namespace varnel {

namespace {

// Indexed by the value of TLEDStyle, so the rows must keep the order of the enum.
constexpr std::array<TLedStyleInfo, 6> Styles = {{
    {"ALEDSM", 16, 16},
    {"ALEDLG", 22, 22},
    {"ALEDSQSM", 16, 16},
    {"ALEDSQLG", 22, 22},
    {"ALEDVT", 14, 22},
    {"ALEDHZ", 22, 14},
}};

constexpr TColor RimColor = MakeColor(64, 64, 64);
constexpr TColor HighlightColor = MakeColor(255, 255, 255);

bool Round(TLEDStyle style) { return style == TLEDStyle::LEDSmall || style == TLEDStyle::LEDLarge; }

}  // namespace

const TLedStyleInfo& LedStyleInfo(TLEDStyle style) { return Styles.at(static_cast<size_t>(style)); }

TPixelImage LedPicture(TLEDStyle style) {
  const TLedStyleInfo& info = LedStyleInfo(style);
  const int32_t w = info.Width, h = info.Height;
  TPixelImage picture(w, h);
  const double cx = (w - 1) / 2.0, cy = (h - 1) / 2.0;
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      if (Round(style)) {
        // The distance from the centre in units of the half size, so 1.0 is the edge. At 16 by 16,
        // pixel (0, 7) gives about 0.94 and is rim, while the corner (0, 0) gives about 1.33 and
        // is cleared.
        const double d = std::hypot((x - cx) / (w / 2.0), (y - cy) / (h / 2.0));
        if (d > 1.0) picture.ClearPixel(x, y);
        else picture.SetPixel(x, y, d > 0.72 ? RimColor : ColorLime);
      } else {
        const bool rim = x < 2 || y < 2 || x >= w - 2 || y >= h - 2;
        picture.SetPixel(x, y, rim ? RimColor : ColorLime);
      }
    }
  // A highlight up and to the left, away from the centre.
  picture.FillRect(w / 4 + 1, h / 4 + 1, 2, 2, HighlightColor);
  return picture;
}

TALedModel::TALedModel() { BuildBitmaps(); }

void TALedModel::BuildBitmaps() {
  FOn = LedPicture(FStyle);
  // Copied before the flooding, while the centre is still green for the second fill to find.
  FOff = FOn;
  const int32_t cx = FOn.Width() / 2, cy = FOn.Height() / 2;
  FloodFill(FOn, cx, cy, ColorLime, FTrueColor);
  FloodFill(FOff, cx, cy, ColorLime, FFalseColor);
}

void TALedModel::SetTrueColor(TColor color) { ChangeColor(FTrueColor, color); }
void TALedModel::SetFalseColor(TColor color) { ChangeColor(FFalseColor, color); }

void TALedModel::ChangeColor(TColor& field, TColor color) {
  // Saved first, because SetBlink(false) overwrites FBlink. The closing SetBlink also resets the
  // phase and reports the change, even for a lamp that was not blinking.
  const bool blink = FBlink;
  if (FBlinking) SetBlink(false);
  field = color;
  BuildBitmaps();
  SetBlink(blink);
}

void TALedModel::SetBlink(bool blink) {
  FBlink = blink;
  FPhase = FValue ? 0 : 1;
  FBlinking = blink && FValue;
  Changed();
}

void TALedModel::SetValue(bool value) {
  if (value == FValue) return;
  FValue = value;
  FPhase = value ? 0 : 1;
  FBlinking = value && FBlink;
  Changed();
}

void TALedModel::SetInterval(int32_t interval) {
  FInterval = interval;
  Changed();
}

void TALedModel::SetLEDStyle(TLEDStyle style) {
  FStyle = style;
  BuildBitmaps();
  Changed();
}

void TALedModel::Tick() {
  if (!FBlinking) return;
  FPhase = 1 - FPhase;
  Changed();
  if (OnTimer) OnTimer();
}

}  // namespace varnel
