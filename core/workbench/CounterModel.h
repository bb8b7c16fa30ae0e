// The state of the digit counter TCounter (ui/Counter): a number shown with
// digit pictures taken from a strip of ten cells (0 to 9 side by side). The
// strips are built here; the composed picture is what the widget paints.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/workbench/UPixelImage.h"

namespace varnel {

enum class TCounterType : uint8_t { ctSmall, ctTraditional, ctTypographical, ctLed, ctGold, ctUserdefined };

struct TCounterStripInfo {
  const char* Resource;  // the name of the strip; empty for the user's picture
  int32_t Width;         // the strip's size, pixels
  int32_t Height;
};
// The strip of a built-in type (not of ctUserdefined).
const TCounterStripInfo& CounterStripInfo(TCounterType type);
// The built-in type's strip: ten seven-segment digits 0..9 in its colours.
TPixelImage CounterStrip(TCounterType type);

// A value holds at most this many characters.
inline constexpr size_t CounterValueLength = 20;

class TCounterModel {
 public:
  // The traditional strip, 8 digits showing "0".
  TCounterModel();

  bool AutoSize() const { return FAutoSize; }
  TCounterType CounterType() const { return FType; }
  uint8_t NumDigits() const { return FNumDigits; }
  bool Stretch() const { return FStretch; }
  const TPixelImage& UserBitmap() const { return FUserBitmap; }
  const std::string& Value() const { return FValue; }

  // Refused (false, nothing changed) for ctUserdefined without a user picture.
  // Otherwise loads the strip, computes the cell and, without Stretch, sizes
  // the control to NumDigits cells by the strip's height.
  bool SetCounterType(TCounterType type);
  // A copy of the picture becomes the strip (ctUserdefined).
  void SetUserBitmap(const TPixelImage& bitmap);
  // At most 20 characters are kept; with AutoSize, NumDigits grows to the
  // value's length.
  void SetValue(const std::string& value);
  // With AutoSize never below the value's length; without Stretch the width
  // follows.
  void SetNumDigits(uint8_t digits);
  void SetAutoSize(bool autoSize);
  // Back to false: the control is NumDigits cells by one cell high.
  void SetStretch(bool stretch);
  // The control's size as the form sets it (kept while stretched).
  void SetBounds(int32_t width, int32_t height);
  // The colour of the positions that show no digit.
  void SetColor(TColor color) { FColor = color; }
  TColor Color() const { return FColor; }

  const TPixelImage& Strip() const { return FStrip; }
  int32_t CellWidth() const { return FStrip.Width() / 10; }
  int32_t CellHeight() const { return FStrip.Height(); }
  int32_t Width() const { return FWidth; }
  int32_t Height() const { return FHeight; }

  // What each of the NumDigits positions shows, left to right: a digit 0..9,
  // or -1 for a character of the value that is not a digit (an empty cell).
  // The number is right-aligned with leading zeros; a value longer than the
  // positions shows its last characters.
  std::vector<int> Digits() const;
  // NumDigits cells by one cell high: the control's colour, with the cell of
  // each position's digit.
  TPixelImage Compose() const;

 private:
  void LoadStrip();
  void FitWidth();

  bool FAutoSize = true;
  TCounterType FType = TCounterType::ctTraditional;
  uint8_t FNumDigits = 8;
  bool FStretch = false;
  TPixelImage FUserBitmap;
  std::string FValue = "0";
  TColor FColor = MakeColor(240, 240, 240);
  TPixelImage FStrip;
  int32_t FWidth = 0;
  int32_t FHeight = 0;
};

}  // namespace varnel
