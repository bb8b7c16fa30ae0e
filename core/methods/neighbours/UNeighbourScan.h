// The neighbour search by a scan of every learning example, in blocks: a
// block of examples to classify against a block of learning examples at a
// time, the learning examples' values held in panels of 8 rows (attribute by
// attribute, the 8 rows' values side by side) so that the distances of 8 rows
// to 4 points are summed at once in vector registers.
//
// Each distance is the one CompleteSquaredDistance gives (UNeighbourPoints.h):
// the same differences of the values taken in double precision, squared and
// added in attribute order, each rounded as there (no fused multiply-add, no
// other order), so that the distances, and the neighbours kept from them in
// learning order, are those of the one-by-one scan. Where the dimension lets
// the kd-tree prune (UNeighbourTree.h) the tree is cheaper; above it the
// tree visits most of its leaves and this scan is (ChooseNeighbourSearch).
#pragma once

#include <cstdint>
#include <vector>

namespace varnel {

class TNeighbourPoints;
class TListKppvDecision;
class TListeIndividus;

// Which search a set of n learning points of p attributes gets: the kd-tree
// while the dimension is low enough for its boxes to prune, the scan in
// blocks above.
bool NeighbourTreePays(int32_t n, int32_t p);

class TNeighbourPanels {
 public:
  // Rows per panel.
  static constexpr int32_t kRows = 8;

  // The panels of the points (every row complete), which are copied.
  void Build(const TNeighbourPoints& points);
  void Clear();
  bool Built() const { return N > 0; }

  // For `count` complete points (count x P values, row-major), the k nearest
  // learning points of each into decisions[0 .. count - 1] (each cleared
  // first and finished), offered in learning order as the one-by-one scan
  // offers them: row i as example examples.Get(i + 1) of order i. Reads only
  // the panels: threads may search at once, each with its own decisions.
  void Search(const float* points, int32_t count, const TListeIndividus& examples,
              TListKppvDecision* decisions) const;

 private:
  int32_t N = 0, P = 0;
  std::vector<float> Panels;  // ceil(N / 8) panels of P x 8 values; rows past N are 0
};

}  // namespace varnel
