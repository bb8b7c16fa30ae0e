// The triangular store of a neighbourhood graph over n points: for every
// pair (a, b), 1 <= b <= a <= n, a 32-bit float distance and a one-byte edge
// flag; (a, b) and (b, a) are the same entry. Entries start at 0.
//
// The store takes n (n + 1) / 2 x 5 bytes. Above MaxPoints() points it would
// pass 4 GB: creating it is then refused with a message that says so.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/data/model/UObject.h"

namespace varnel {

// The largest store allowed, in bytes.
inline constexpr uint64_t NeighbourhoodStoreLimit = uint64_t(4) << 30;

class TStructureVoisinage : public TObject {
 public:
  // Throws ELearningError (RefusalMessage) above MaxPoints() points.
  explicit TStructureVoisinage(int32_t n);
  std::string_view ClassName() const override { return "TStructureVoisinage"; }

  // The bytes a store of n points takes.
  static uint64_t StoreBytes(int64_t n) { return uint64_t(n) * uint64_t(n + 1) / 2 * (sizeof(float) + 1); }
  // The most points whose store stays within NeighbourhoodStoreLimit.
  static int32_t MaxPoints();
  // "The relative neighbourhood graph of <n> examples needs <x> GB for its
  // distances, more than the 4 GB allowed (at most <m> examples)".
  static std::string RefusalMessage(int64_t n);

  int32_t Count() const { return N; }
  float GetDistance(int32_t a, int32_t b) const { return Distances[Index(a, b)]; }
  void SetDistance(int32_t a, int32_t b, float value) { Distances[Index(a, b)] = value; }
  bool IsEdge(int32_t a, int32_t b) const { return Edges[Index(a, b)] == 1; }
  void SetEdge(int32_t a, int32_t b, uint8_t value) { Edges[Index(a, b)] = value; }

 private:
  static size_t Index(int32_t a, int32_t b) {
    if (a < b) std::swap(a, b);
    return size_t(a) * size_t(a - 1) / 2 + size_t(b - 1);
  }
  int32_t N = 0;
  std::vector<float> Distances;
  std::vector<uint8_t> Edges;
};

}  // namespace varnel
