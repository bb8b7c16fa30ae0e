/*
 * Crosses the column with the groups in two passes over the examples. The first pass finds the
 * range of the known values, from which the lower bounds are built; the second looks each known
 * value up in those bounds and adds one to its cell, so it depends on the bounds being complete.
 */
#include "core/data/model/UTObjectListElaborate.h"

#include <algorithm>

#include "core/data/counting/UTableauCroise.h"
#include "core/data/counting/UVecteur.h"
#include "core/data/model/UCategoryCode.h"
#include "core/data/model/UListeVariable.h"

namespace varnel {

std::unique_ptr<TTableauCroise> TObjectListElaborate::EqualWidthCrossTable(
    int32_t k, const TDataVar& column, std::unique_ptr<TVecteur>& bounds) const {
  k = std::max(k, 0);
  const int32_t groups = Count();
  auto table = std::make_unique<TTableauCroise>(k, groups);
  bounds = std::make_unique<TVecteur>(k);

  float min = 0, max = 0;
  bool any = false;
  for (int32_t j = 0; j < groups; ++j) {
    const TListeIndividus& group = *GetGroup(j);
    for (int32_t e = 1; e <= group.Size(); ++e) {
      const float v = column.GetValue(group.Get(e));
      if (IsUnknownValue(v)) continue;
      // The flag makes the first known value set both ends, so the initial 0 never counts: values
      // 5 to 9 keep 5 as minimum.
      if (!any || v < min) min = v;
      if (!any || v > max) max = v;
      any = true;
    }
  }
  // Leaves table and bounds as created, and keeps k = 0 out of the division below.
  if (!any || k == 0) return table;

  const float width = (max - min) / static_cast<float>(k);
  float bound = min;
  for (int32_t i = 1; i <= k; ++i) {
    bounds->SetValue(i, bound);
    bound += width;
  }
  // bounds ascend in elements 1..k: the row is the count of bounds <= the value
  const float* first = bounds->Data.data() + 1;
  const float* last = first + k;
  for (int32_t j = 0; j < groups; ++j) {
    const TListeIndividus& group = *GetGroup(j);
    for (int32_t e = 1; e <= group.Size(); ++e) {
      const float v = column.GetValue(group.Get(e));
      if (IsUnknownValue(v)) continue;
      // With k = 4 and values 0 to 8 the bounds are 0, 2, 4, 6: 5 has three bounds at or below it
      // and goes to row 3, 8 to row 4. When all values are equal the width is 0 and everything
      // lands in row k.
      const auto row = static_cast<int32_t>(std::upper_bound(first, last, v) - first);
      table->SetValue(row, j + 1, table->GetValue(row, j + 1) + 1);
    }
  }
  return table;
}

}  // namespace varnel
