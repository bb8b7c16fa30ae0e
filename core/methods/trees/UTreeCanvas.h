// What the drawing of a tree needs from a surface: boxes, lines and texts in
// pixels, colours as stored (0x00BBGGRR). The tree window paints through a
// Qt painter; tests record the calls.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace varnel {

inline constexpr uint32_t ColourBlack = 0x000000;
inline constexpr uint32_t ColourWhite = 0xFFFFFF;
inline constexpr uint32_t ColourRed = 255;       // the selected node's pen
inline constexpr uint32_t ColourGreen = 65280;   // an accepted candidate's bar
inline constexpr uint32_t ColourConnector = 0xA4A0A0;
inline constexpr uint32_t ColourNavy = 0x800000;

class TTreeCanvas {
 public:
  virtual ~TTreeCanvas() = default;
  // The font of the texts that follow (height in pixels).
  virtual void SetFont(int32_t height, bool bold, uint32_t colour) = 0;
  // A rectangle from (left, top) to (right, bottom), outlined with the pen;
  // filled with the brush when there is one.
  virtual void Rectangle(int32_t left, int32_t top, int32_t right, int32_t bottom, uint32_t pen,
                         std::optional<uint32_t> brush) = 0;
  // Connected line segments.
  virtual void Polyline(const std::vector<std::pair<int32_t, int32_t>>& points, uint32_t pen) = 0;
  virtual int32_t TextWidth(const std::string& text) = 0;
  // The height of a line of text in the current font.
  virtual int32_t TextHeight() = 0;
  // A text whose top-left corner is (x, y), on the background when there is one.
  virtual void Text(int32_t x, int32_t y, const std::string& text, std::optional<uint32_t> background) = 0;
};

}  // namespace varnel
