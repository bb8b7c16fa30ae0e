/*
 * Builds pictures in memory by filling, copying and flood filling, with everything outside the
 * bounds skipped, so callers may pass rectangles that hang over an edge.
 */
#include "core/workbench/UPixelImage.h"

#include <algorithm>
#include <utility>

namespace varnel {

// Negative sizes become 0, giving an empty picture, and the alpha byte is forced to opaque
// whatever fill holds.
TPixelImage::TPixelImage(int32_t width, int32_t height, TColor fill)
    : FWidth(std::max(width, 0)), FHeight(std::max(height, 0)),
      FPixels(size_t(FWidth) * size_t(FHeight), 0xFF000000u | (fill & 0xFFFFFFu)) {}

void TPixelImage::FillRect(int32_t left, int32_t top, int32_t width, int32_t height, TColor color) {
  const int32_t x0 = std::max(left, 0), y0 = std::max(top, 0);
  // Clips before looping: left -2 with width 5 paints columns 0 to 2.
  const int32_t x1 = std::min(left + width, FWidth), y1 = std::min(top + height, FHeight);
  for (int32_t y = y0; y < y1; ++y)
    for (int32_t x = x0; x < x1; ++x) SetPixel(x, y, color);
}

void TPixelImage::CopyRect(int32_t x, int32_t y, const TPixelImage& source, int32_t sourceX, int32_t sourceY,
                           int32_t width, int32_t height) {
  for (int32_t dy = 0; dy < height; ++dy)
    for (int32_t dx = 0; dx < width; ++dx) {
      const int32_t sx = sourceX + dx, sy = sourceY + dy, tx = x + dx, ty = y + dy;
      if (!source.Contains(sx, sy) || !Contains(tx, ty)) continue;
      // Copies the whole word, alpha included, so cleared pixels stay transparent.
      FPixels[Index(tx, ty)] = source.FPixels[source.Index(sx, sy)];
    }
}

void FloodFill(TPixelImage& image, int32_t x, int32_t y, TColor target, TColor replacement) {
  target &= 0xFFFFFFu;
  replacement &= 0xFFFFFFu;
  auto matches = [&](int32_t px, int32_t py) { return image.Opaque(px, py) && image.Pixel(px, py) == target; };
  // With equal colours a painted pixel would still match and the loop would never end.
  if (target == replacement || !matches(x, y)) return;
  std::vector<std::pair<int32_t, int32_t>> pending{{x, y}};
  while (!pending.empty()) {
    auto [px, py] = pending.back();
    pending.pop_back();
    // A pixel can be pushed by several neighbours; later copies no longer match.
    if (!matches(px, py)) continue;
    image.SetPixel(px, py, replacement);
    pending.push_back({px + 1, py});
    pending.push_back({px - 1, py});
    pending.push_back({px, py + 1});
    pending.push_back({px, py - 1});
  }
}

}  // namespace varnel
