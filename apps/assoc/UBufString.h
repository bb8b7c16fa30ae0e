// A growable text buffer for long texts built piece by piece (the rule table
// put on the clipboard): it grows by a fixed step, so that appending a
// million lines reallocates a few times only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace varnel {

class TBufString {
 public:
  explicit TBufString(int32_t step) : Step(step > 0 ? step : 1) {}

  // Empty text, no room, writing from the first character.
  void Reset();
  // Copies the piece after the text written so far, growing the room by Step
  // as often as needed; an empty piece changes nothing.
  void Append(std::string_view piece);
  // The text cut to what was written.
  void Finish() { Text.resize(static_cast<size_t>(WritePosition - 1)); }

  int32_t Step;
  std::string Text;
  int64_t WritePosition = 1;  // 1-based index of the next character
  int64_t Capacity = 0;       // characters allocated
  int64_t LastLength = 0;     // length of the last piece appended
};

}  // namespace varnel
