// The examples of the neighbour classifiers as points: the values of the
// input attributes read once into one contiguous row per example, and the
// squared Euclidean distance between two rows.
//
// A missing value (-99999, or not a number) never enters a distance as a
// number: the distance of two rows is taken over the attributes known in both
// and scaled up to all attributes (sum x p / known). Two rows with no
// attribute known in both are infinitely far apart. A discrete attribute
// enters through its category codes taken as numbers.
#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include "core/data/model/UCategoryCode.h"

namespace varnel {

class TListeIndividus;
class TObjectList;

// The distance of two rows with no attribute known in both.
inline constexpr double NoCommonAttributeDistance = std::numeric_limits<double>::infinity();

// The help text of the neighbour classifiers' dialogs.
inline constexpr const char* SNeighbourMissingValues =
    "A missing value takes no part in a distance: the distance of two examples is taken over the attributes "
    "known in both and scaled up to all attributes.";

class TNeighbourPoints {
 public:
  // One row per entry of the list, in list order, read from the attributes
  // (TDataVar) in list order.
  void Load(const TObjectList& attributes, const TListeIndividus& examples);
  void Clear();

  int32_t Count() const { return N; }
  int32_t Dimension() const { return P; }
  const float* Row(int32_t i) const { return Values.data() + size_t(i) * size_t(P); }
  bool Incomplete(int32_t i) const { return Partial[size_t(i)] != 0; }

  // The example's values of the attributes in list order into row (P
  // entries); true when one of them is unknown.
  static bool ReadRow(const TObjectList& attributes, int32_t example, float* row);

 private:
  int32_t N = 0, P = 0;
  std::vector<float> Values;     // N x P, row-major
  std::vector<uint8_t> Partial;  // 1 for a row with an unknown value
};

// The squared Euclidean distance of two rows of p known values: the terms
// added in attribute order (the kd-tree, UNeighbourTree.h, measures so too).
inline double CompleteSquaredDistance(const float* a, const float* b, int32_t p) {
  double s = 0;
  for (int32_t j = 0; j < p; ++j) {
    const double d = double(a[j]) - double(b[j]);
    s += d * d;
  }
  return s;
}

// The squared Euclidean distance of two rows of p values; either row may hold
// unknown values when its flag says so (see the top of the file).
inline double SquaredDistance(const float* a, bool aIncomplete, const float* b, bool bIncomplete, int32_t p) {
  if (!aIncomplete && !bIncomplete) return CompleteSquaredDistance(a, b, p);
  double s = 0;
  int32_t known = 0;
  for (int32_t j = 0; j < p; ++j) {
    if (IsUnknownValue(a[j]) || IsUnknownValue(b[j])) continue;
    const double d = double(a[j]) - double(b[j]);
    s += d * d;
    ++known;
  }
  if (known == 0) return p == 0 ? 0.0 : NoCommonAttributeDistance;
  return known == p ? s : s * p / known;
}

}  // namespace varnel
