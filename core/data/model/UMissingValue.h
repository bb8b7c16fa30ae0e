// The missing value: every column, continuous or discrete, holds this 32-bit
// float where an example has no value; statistics that cannot be computed
// return it too.
#pragma once

#include <bit>
#include <cstdint>

namespace varnel {

inline constexpr float MissingValue = -99999.0f;
// The same sentinel where an integer category code is expected.
inline constexpr int32_t MissingCode = -99999;

static_assert(std::bit_cast<uint32_t>(MissingValue) == 0xC7C34F80u);
static_assert(static_cast<float>(MissingCode) == MissingValue);

inline bool IsMissing(float value) { return value == MissingValue; }

}  // namespace varnel
