/*
 * Sizes the triangular store and refuses a number of points whose store would pass the byte limit.
 */
#include "core/methods/neighbours/UCalcStructGrapheGeometrique.h"

#include <cstdio>

#include "core/workbench/UBaseClasseApprentissage.h"

namespace varnel {

TStructureVoisinage::TStructureVoisinage(int32_t n) : N(n < 0 ? 0 : n) {
  // Tested before the vectors are allocated; a negative n has already become 0.
  if (N > MaxPoints()) throw ELearningError(RefusalMessage(N));
  const size_t entries = size_t(N) * size_t(N + 1) / 2;
  Distances.assign(entries, 0.0f);
  Edges.assign(entries, 0);
}

int32_t TStructureVoisinage::MaxPoints() {
  // Bisection for the largest n that fits, here 41448. Rounding mid up makes low advance when high
  // is low + 1; rounding down would loop forever.
  int64_t low = 0, high = 1 << 20;
  while (low < high) {
    const int64_t mid = (low + high + 1) / 2;
    if (StoreBytes(mid) <= NeighbourhoodStoreLimit)
      low = mid;
    else
      high = mid - 1;
  }
  return int32_t(low);
}

std::string TStructureVoisinage::RefusalMessage(int64_t n) {
  char text[256];
  std::snprintf(text, sizeof text,
                "The relative neighbourhood graph of %lld examples needs %.1f GB for its distances, more than the "
                "4 GB allowed (at most %d examples)",
                static_cast<long long>(n), double(StoreBytes(n)) / double(uint64_t(1) << 30), MaxPoints());
  return text;
}

}  // namespace varnel
