// An exact kd-tree over the rows of TNeighbourPoints (nanoflann's, Debian's
// libnanoflann-dev), for the neighbour search of rows without unknown values.
//
// A search gathers every row whose squared Euclidean distance to the point is
// at most the k-th smallest distance, ties at that distance included, each
// distance computed as SquaredDistance computes it (the same terms added in
// the same order): the caller then keeps the k it would keep from a scan of
// all the rows in their order. The tree's pruning of a box compares a lower
// bound of the box's distances with the k-th distance raised by a relative
// margin far above the rounding of either, so that no row at the k-th
// distance is left out by rounding.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace varnel {

class TNeighbourPoints;

// A row found by a search: its position among the points and its distance.
struct TNeighbourCandidate {
  int32_t Row = 0;
  double Distance = 0;
};

class TNeighbourTree {
 public:
  TNeighbourTree();
  ~TNeighbourTree();
  TNeighbourTree(const TNeighbourTree&) = delete;
  TNeighbourTree& operator=(const TNeighbourTree&) = delete;

  // Whether a tree can serve the points: at least one row, one attribute,
  // no row with an unknown value and every value finite.
  static bool Suits(const TNeighbourPoints& points);
  // Builds the tree over the points, which must outlive it and stay as they
  // are; forgets the tree built before.
  void Build(const TNeighbourPoints& points);
  void Clear();
  bool Built() const;

  // Every row at most as far from the point (Dimension() values, none
  // unknown) as the k-th nearest row (k at least 1; all the rows when there
  // are at most k), into `found` in increasing row order. Reads only the
  // tree: threads may search at once, each with its own `found`.
  void Search(const float* point, int32_t k, std::vector<TNeighbourCandidate>& found) const;

 private:
  struct TImpl;
  std::unique_ptr<TImpl> Impl;
};

}  // namespace varnel
