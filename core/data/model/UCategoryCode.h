// From a stored value to the category code it stands for.
//
// A discrete column stores category codes as floats; a value stands for the
// code that is its integer part. A missing value (-99999) or a value that is
// not a number stands for no code, and neither does a value beyond the range
// of codes.
#pragma once

#include <cmath>
#include <cstdint>

#include "core/data/model/UMissingValue.h"

namespace varnel {

// Missing, or not a number: no order and no category applies to it.
inline bool IsUnknownValue(float value) { return IsMissing(value) || std::isnan(value); }

inline bool CategoryCodeOf(float value, int32_t& code) {
  if (IsUnknownValue(value) || !(value > -2147483648.0f && value < 2147483648.0f)) return false;
  code = static_cast<int32_t>(value);
  return true;
}

}  // namespace varnel
