/*
 * Draws the digit strips of the built-in counter types and keeps the counter's value, digit count
 * and size. A strip holds the digits 0 to 9 in ten equal cells, and Compose builds the display by
 * copying one cell for each digit position. The strip is loaded before sizes are taken from its
 * cells, so a change of type calls LoadStrip first. Unless the counter is stretched, its width
 * follows the digit count.
 */
#include "core/workbench/CounterModel.h"

#include <algorithm>
#include <array>

namespace varnel {

namespace {

// Indexed by the value of TCounterType. Each width is a multiple of ten, so the cells divide
// evenly: 180 gives cells 18 wide.
constexpr std::array<TCounterStripInfo, 5> Strips = {{
    {"SMALL", 110, 30},
    {"TRAD", 180, 24},
    {"TYPO", 210, 27},
    {"LED", 180, 24},
    {"GOLD", 180, 30},
}};

struct TStripLook {
  TColor Background;
  TColor Lit;
  TColor Unlit;  // the segments that are off (the background where none show)
};

TStripLook Look(TCounterType type) {
  switch (type) {
    case TCounterType::ctSmall: return {MakeColor(0, 0, 0), MakeColor(255, 255, 255), MakeColor(0, 0, 0)};
    case TCounterType::ctTypographical:
      return {MakeColor(255, 255, 255), MakeColor(0, 0, 0), MakeColor(255, 255, 255)};
    case TCounterType::ctLed: return {MakeColor(0, 0, 0), MakeColor(255, 32, 32), MakeColor(64, 0, 0)};
    case TCounterType::ctGold: return {MakeColor(48, 32, 0), MakeColor(255, 200, 40), MakeColor(48, 32, 0)};
    default: return {MakeColor(16, 16, 16), MakeColor(235, 235, 235), MakeColor(16, 16, 16)};
  }
}

// Segments a (top), b (top right), c (bottom right), d (bottom), e (bottom
// left), f (top left), g (middle), bit 0 for a.
constexpr std::array<uint8_t, 10> SegmentsOf = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};

// Draws seven bars inside a margin. For a cell of 18 by 24 the margins are 3, the bars 2 thick,
// and the box runs from x 3 to 15 and y 3 to 21, with the far edges excluded. The bars do not
// overlap, so an unlit bar cannot wipe out part of a lit one.
void DrawDigit(TPixelImage& strip, int32_t left, int32_t cellW, int32_t cellH, int digit, const TStripLook& look) {
  const int32_t mx = std::max(2, cellW / 6), my = std::max(2, cellH / 8);
  const int32_t t = std::max(2, std::min(cellW, cellH) / 7);
  const int32_t x0 = left + mx, x1 = left + cellW - mx;  // the digit's box
  const int32_t y0 = my, y1 = cellH - my, ym = (y0 + y1) / 2;
  const int32_t w = x1 - x0;
  struct Seg {
    int32_t X, Y, W, H;
  };
  const std::array<Seg, 7> segs = {{
      {x0 + t, y0, w - 2 * t, t},             // a
      {x1 - t, y0 + t, t, ym - y0 - t},       // b
      {x1 - t, ym + 1, t, y1 - ym - t - 1},   // c
      {x0 + t, y1 - t, w - 2 * t, t},         // d
      {x0, ym + 1, t, y1 - ym - t - 1},       // e
      {x0, y0 + t, t, ym - y0 - t},           // f
      {x0 + t, ym - t / 2, w - 2 * t, t},     // g
  }};
  for (int s = 0; s < 7; ++s) {
    // Bit s stands for segment s: digit 1 has 0x06, so bits 1 and 2 light the two right-hand bars.
    const bool lit = (SegmentsOf[digit] >> s) & 1;
    strip.FillRect(segs[s].X, segs[s].Y, segs[s].W, segs[s].H, lit ? look.Lit : look.Unlit);
  }
}

}  // namespace

const TCounterStripInfo& CounterStripInfo(TCounterType type) { return Strips.at(static_cast<size_t>(type)); }

TPixelImage CounterStrip(TCounterType type) {
  const TCounterStripInfo& info = CounterStripInfo(type);
  const TStripLook look = Look(type);
  TPixelImage strip(info.Width, info.Height, look.Background);
  const int32_t cellW = info.Width / 10;
  for (int digit = 0; digit < 10; ++digit) DrawDigit(strip, digit * cellW, cellW, info.Height, digit, look);
  return strip;
}

TCounterModel::TCounterModel() {
  LoadStrip();
  FitWidth();
  FHeight = CellHeight();
}

void TCounterModel::LoadStrip() {
  FStrip = FType == TCounterType::ctUserdefined ? FUserBitmap : CounterStrip(FType);
}

void TCounterModel::FitWidth() {
  if (!FStretch) FWidth = FNumDigits * CellWidth();
}

bool TCounterModel::SetCounterType(TCounterType type) {
  // Without a user bitmap the user-defined type is refused, and nothing has been changed by then.
  if (type == TCounterType::ctUserdefined && FUserBitmap.Empty()) return false;
  FType = type;
  LoadStrip();
  if (!FStretch) {
    FWidth = FNumDigits * CellWidth();
    FHeight = CellHeight();
  }
  return true;
}

void TCounterModel::SetUserBitmap(const TPixelImage& bitmap) {
  FUserBitmap = bitmap;
  // An empty bitmap is refused there, so the counter goes on drawing the strip it had.
  SetCounterType(TCounterType::ctUserdefined);
}

void TCounterModel::SetValue(const std::string& value) {
  // Cut before the comparison, so a value that differs only beyond the limit counts as unchanged.
  const std::string kept = value.substr(0, CounterValueLength);
  if (kept == FValue) return;
  FValue = kept;
  // Auto-size only adds digits: from three, "12345" makes it five, and a later "7" leaves it at
  // five.
  if (FAutoSize && FNumDigits < FValue.size()) SetNumDigits(static_cast<uint8_t>(FValue.size()));
}

void TCounterModel::SetNumDigits(uint8_t digits) {
  // With auto-size on, a count too small for the value is raised to the value's length.
  if (FAutoSize && digits < FValue.size()) digits = static_cast<uint8_t>(FValue.size());
  FNumDigits = digits;
  FitWidth();
}

void TCounterModel::SetAutoSize(bool autoSize) {
  FAutoSize = autoSize;
  if (autoSize && FNumDigits < FValue.size()) SetNumDigits(static_cast<uint8_t>(FValue.size()));
}

void TCounterModel::SetStretch(bool stretch) {
  FStretch = stretch;
  if (!stretch) {
    FWidth = FNumDigits * CellWidth();
    FHeight = CellHeight();
  }
}

void TCounterModel::SetBounds(int32_t width, int32_t height) {
  FWidth = std::max(width, 0);
  FHeight = std::max(height, 0);
}

std::vector<int> TCounterModel::Digits() const {
  std::vector<int> digits(FNumDigits, 0);
  const int32_t n = FNumDigits, len = static_cast<int32_t>(FValue.size());
  for (int32_t i = 0; i < len; ++i) {
    // Aligns the value to the right. With five digits "42" lands on positions 3 and 4 after three
    // zeros; with two digits "123" loses its leading 1 and shows 23.
    const int32_t pos = n - len + i;
    if (pos < 0) continue;
    const char c = FValue[size_t(i)];
    // A character that is not a digit becomes -1, and Compose leaves that cell in the background
    // colour.
    digits[size_t(pos)] = c >= '0' && c <= '9' ? c - '0' : -1;
  }
  return digits;
}

TPixelImage TCounterModel::Compose() const {
  const int32_t cw = CellWidth(), ch = CellHeight();
  TPixelImage image(FNumDigits * cw, ch, FColor);
  const std::vector<int> digits = Digits();
  for (size_t pos = 0; pos < digits.size(); ++pos)
    if (digits[pos] >= 0) image.CopyRect(int32_t(pos) * cw, 0, FStrip, digits[pos] * cw, 0, cw, ch);
  return image;
}

}  // namespace varnel
