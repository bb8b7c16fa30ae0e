// The relative neighbourhood graph of a set of points: p and q are joined
// when no other point r is as near to both as they are to each other, that
// is, when for every other r, d(p, q) < max(d(p, r), d(q, r)). A tie makes no
// edge. Distances are squared Euclidean (UNeighbourPoints.h), kept in the
// triangular store.
//
// The search for a witness r of a pair (p, q) walks the points in order of
// their distance to p and stops at the first witness, or at the first point
// farther from p than q is: the graph is exact, the cubic worst case is rare.
// The rows are shared among threads; the graph does not depend on their
// number.
#pragma once

#include <cstdint>
#include <memory>

#include "core/methods/neighbours/UCalcStructGrapheGeometrique.h"
#include "core/methods/neighbours/UNeighbourPoints.h"

namespace varnel {

class TDataVar;
class TListeIndividus;

class TStructRNG : public TObject {
 public:
  // The store for n points (refused above TStructureVoisinage::MaxPoints()).
  explicit TStructRNG(int32_t n) : Neighbourhood(std::make_unique<TStructureVoisinage>(n)) {}
  std::string_view ClassName() const override { return "TStructRNG"; }

  // The squared distance of points a and b (from 1).
  virtual double Distance(const TNeighbourPoints& points, int32_t a, int32_t b) const;
  // Every pair's distance into the store.
  virtual void ComputeDistances(const TNeighbourPoints& points);
  // ComputeDistances, then the edges, on `threads` threads (0: one per
  // processor).
  virtual void BuildEdges(const TNeighbourPoints& points, int32_t threads = 0);
  // Edges := the number of pairs joined; Cut := those whose examples (the
  // points' example numbers, in order) have different classes. Cut / Edges,
  // 0 when there is no edge.
  double EdgeStatistics(const TListeIndividus& examples, const TDataVar& classAttribute, int32_t& cut,
                        int32_t& edges) const;

  std::unique_ptr<TStructureVoisinage> Neighbourhood;
};

}  // namespace varnel
