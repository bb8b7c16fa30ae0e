/*
 * Copies attribute values into row-major floats and flags rows with an unknown value, so that
 * SquaredDistance can use its shorter loop when both rows are complete.
 */
#include "core/methods/neighbours/UNeighbourPoints.h"

#include "core/data/counting/UListeIndividus.h"
#include "core/data/model/UListeVariable.h"

namespace varnel {

void TNeighbourPoints::Load(const TObjectList& attributes, const TListeIndividus& examples) {
  N = examples.Size();
  P = attributes.Count();
  Values.assign(size_t(N) * size_t(P), 0.0f);
  Partial.assign(size_t(N), 0);
  // Column by column: a paged column reads its pages in order.
  for (int32_t j = 0; j < P; ++j) {
    const TDataVar& column = *attributes.GetAs<TDataVar>(j);
    for (int32_t i = 0; i < N; ++i) {
      const float v = column.GetValue(examples.Get(i + 1));
      // With P = 3, the third example (i = 2) has its second attribute (j = 1) at index 7.
      Values[size_t(i) * size_t(P) + size_t(j)] = v;
      if (IsUnknownValue(v)) Partial[size_t(i)] = 1;
    }
  }
}

void TNeighbourPoints::Clear() {
  N = P = 0;
  Values.clear();
  Partial.clear();
}

// The row needs room for attributes.Count() floats, and the attributes must come in the order
// given to Load for the columns to match.
bool TNeighbourPoints::ReadRow(const TObjectList& attributes, int32_t example, float* row) {
  bool incomplete = false;
  for (int32_t j = 0; j < attributes.Count(); ++j) {
    row[j] = attributes.GetAs<TDataVar>(j)->GetValue(example);
    if (IsUnknownValue(row[j])) incomplete = true;
  }
  return incomplete;
}

}  // namespace varnel
