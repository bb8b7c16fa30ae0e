// A small picture held as 32-bit pixels (0xAARRGGBB, row after row), the form
// in which the display controls build and compose their bitmaps without any
// window system; the Qt side wraps the pixels in a QImage to paint them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace varnel {

// A colour as red, green and blue, 0x00RRGGBB.
using TColor = uint32_t;
constexpr TColor MakeColor(uint8_t red, uint8_t green, uint8_t blue) {
  return (TColor(red) << 16) | (TColor(green) << 8) | TColor(blue);
}
inline constexpr TColor ColorLime = MakeColor(0, 255, 0);
inline constexpr TColor ColorSilver = MakeColor(192, 192, 192);

class TPixelImage {
 public:
  TPixelImage() = default;
  // An opaque picture of one colour.
  TPixelImage(int32_t width, int32_t height, TColor fill = 0);

  int32_t Width() const { return FWidth; }
  int32_t Height() const { return FHeight; }
  bool Empty() const { return FWidth <= 0 || FHeight <= 0; }
  bool Contains(int32_t x, int32_t y) const { return x >= 0 && y >= 0 && x < FWidth && y < FHeight; }

  // The colour of a pixel (its alpha dropped); 0 outside the picture.
  TColor Pixel(int32_t x, int32_t y) const {
    return Contains(x, y) ? FPixels[Index(x, y)] & 0xFFFFFFu : 0;
  }
  bool Opaque(int32_t x, int32_t y) const { return Contains(x, y) && (FPixels[Index(x, y)] >> 24) == 0xFF; }
  // An opaque pixel of that colour; nothing outside the picture.
  void SetPixel(int32_t x, int32_t y, TColor color) {
    if (Contains(x, y)) FPixels[Index(x, y)] = 0xFF000000u | (color & 0xFFFFFFu);
  }
  // A pixel through which the background shows.
  void ClearPixel(int32_t x, int32_t y) {
    if (Contains(x, y)) FPixels[Index(x, y)] = 0;
  }
  void FillRect(int32_t left, int32_t top, int32_t width, int32_t height, TColor color);
  // Copies a width x height block of source at (sourceX, sourceY) to (x, y);
  // what falls outside either picture is left out.
  void CopyRect(int32_t x, int32_t y, const TPixelImage& source, int32_t sourceX, int32_t sourceY,
                int32_t width, int32_t height);

  // The pixels as 0xAARRGGBB words, row after row (Width x Height of them).
  const std::vector<uint32_t>& Data() const { return FPixels; }

  bool operator==(const TPixelImage&) const = default;

 private:
  std::size_t Index(int32_t x, int32_t y) const { return std::size_t(y) * std::size_t(FWidth) + std::size_t(x); }
  int32_t FWidth = 0;
  int32_t FHeight = 0;
  std::vector<uint32_t> FPixels;
};

// Surface fill: from (x, y), every opaque pixel of colour target reachable
// through opaque pixels of that colour (sideways and up and down) takes
// colour replacement. Nothing happens when (x, y) is not of colour target.
void FloodFill(TPixelImage& image, int32_t x, int32_t y, TColor target, TColor replacement);

}  // namespace varnel
