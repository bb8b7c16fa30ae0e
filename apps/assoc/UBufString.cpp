/*
 * Copies pieces into a string grown ahead of them, whose unwritten tail stays until Finish cuts
 * it.
 */
#include "apps/assoc/UBufString.h"

#include <cstring>

namespace varnel {

void TBufString::Reset() {
  Text.clear();
  Capacity = 0;
  WritePosition = 1;
  LastLength = 0;
}

void TBufString::Append(std::string_view piece) {
  LastLength = static_cast<int64_t>(piece.size());
  if (LastLength == 0) return;
  // Keeps at least one character spare: with Step 10, ten characters after Reset make Capacity 20.
  if (Capacity < WritePosition + LastLength) {
    while (Capacity < WritePosition + LastLength) Capacity += Step;
    Text.resize(static_cast<size_t>(Capacity));
  }
  std::memcpy(Text.data() + (WritePosition - 1), piece.data(), piece.size());
  WritePosition += LastLength;
}

}  // namespace varnel
