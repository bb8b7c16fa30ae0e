// From a stored value to the position (1..K) of its category in the column's
// category list, in constant time: the lookup that every counting loop makes
// once per example.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "core/data/model/UCategoryCode.h"
#include "core/data/model/UListeVariable.h"

namespace varnel {

// Built once per counting pass over one column's categories. Codes are sorted,
// so consecutive codes map by subtraction; other code sets go through a table
// indexed by code - first code when their range is not too wide, else through
// the category list's own search. The table lives in `scratch`, which the
// caller keeps between passes so that a pass allocates nothing once the
// storage has grown; two finders alive at once need two scratch vectors.
class TCategoryPositions {
 public:
  TCategoryPositions(const TListeModalite& categories, std::vector<int32_t>& scratch)
      : Categories(categories) {
    const int32_t k = categories.Count();
    if (k == 0) return;
    First = categories.GetModalite(0)->Code;
    Span = int64_t(categories.GetModalite(k - 1)->Code) - First + 1;
    if (Span == k) return;  // consecutive codes
    if (Span <= kMaxTable) {
      scratch.assign(size_t(Span), 0);
      for (int32_t p = 0; p < k; ++p) scratch[size_t(categories.GetModalite(p)->Code - First)] = p + 1;
      Table = scratch.data();
    } else {
      Search = true;
    }
  }

  // The position of the value's category; 0 for a missing value, a value that
  // is not a number, or one that is no category's code.
  int32_t operator()(float value) const {
    int32_t code;
    if (!CategoryCodeOf(value, code)) return 0;
    const uint64_t offset = uint64_t(int64_t(code) - First);
    if (offset >= uint64_t(Span)) return 0;
    if (Table) return Table[offset];
    if (Search) return std::max(Categories.PositionOfCode(code), 0);
    return int32_t(offset) + 1;
  }

 private:
  static constexpr int64_t kMaxTable = 1 << 16;
  const TListeModalite& Categories;
  int64_t First = 0;
  int64_t Span = 0;
  const int32_t* Table = nullptr;
  bool Search = false;
};

}  // namespace varnel
