#include "core/methods/neighbours/UNeighbourTree.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <nanoflann.hpp>

#include "core/methods/neighbours/UNeighbourPoints.h"

namespace varnel {

namespace {

// The rows as nanoflann reads them.
struct TRows {
  const TNeighbourPoints* Points = nullptr;
  size_t kdtree_get_point_count() const { return size_t(Points->Count()); }
  float kdtree_get_pt(uint32_t row, size_t j) const { return Points->Row(int32_t(row))[j]; }
  template <class Box>
  bool kdtree_get_bbox(Box&) const {
    return false;
  }
};

// The distance of SquaredDistance, term by term; a box's bound adds the
// same terms.
struct TExactDistance {
  using ElementType = float;
  using DistanceType = double;
  const TRows& Rows;
  explicit TExactDistance(const TRows& rows) : Rows(rows) {}
  double evalMetric(const float* point, uint32_t row, size_t p) const {
    return CompleteSquaredDistance(Rows.Points->Row(int32_t(row)), point, int32_t(p));
  }
  template <class U, class V>
  double accum_dist(U a, V b, size_t) const {
    const double d = double(a) - double(b);
    return d * d;
  }
};

using TTree = nanoflann::KDTreeSingleIndexAdaptor<TExactDistance, TRows, -1, uint32_t>;

// A row of a leaf takes part in the search when it is nearer than the
// largest distance kept, and a box is searched when its bound is at most
// that: the k-th distance raised by this share of itself. Each bound and
// distance is a sum of at most as many terms as attributes and levels, each
// rounded by 2^-53 of at most the distance: a share of 2^-30 stays above
// their rounding for any tree and any number of attributes below 2^20.
constexpr double kMargin = 1.0 / (1 << 30);

// What a search keeps: every row offered at most as far as the k smallest
// distances offered so far (a heap of them), the k-th of which bounds the
// search.
class TTiedResult {
 public:
  using DistanceType = double;
  using IndexType = uint32_t;

  TTiedResult(int32_t k, std::vector<TNeighbourCandidate>& found) : K(size_t(k)), Found(found) {
    Heap.reserve(K);
  }
  bool full() const { return Heap.size() >= K; }
  double worstDist() const { return Bound; }
  bool addPoint(double distance, uint32_t row) {
    if (distance > Kth) return true;
    Found.push_back({int32_t(row), distance});
    if (Heap.size() < K) {
      Heap.push_back(distance);
      std::push_heap(Heap.begin(), Heap.end());
      if (Heap.size() == K) SetKth(Heap.front());
    } else if (distance < Heap.front()) {
      std::pop_heap(Heap.begin(), Heap.end());
      Heap.back() = distance;
      std::push_heap(Heap.begin(), Heap.end());
      SetKth(Heap.front());
    }
    // The rows beyond the k-th distance go from time to time.
    if (Found.size() >= 4 * K + 64) Drop();
    return true;
  }
  // Keeps the rows at most at the k-th distance, in row order.
  void Finish() {
    Drop();
    std::sort(Found.begin(), Found.end(),
              [](const TNeighbourCandidate& a, const TNeighbourCandidate& b) { return a.Row < b.Row; });
  }

 private:
  // The bound stays above a k-th distance of 0 too, so that every row at
  // distance 0 still enters.
  void SetKth(double d) {
    Kth = d;
    Bound = std::nextafter(d + d * kMargin, std::numeric_limits<double>::infinity());
  }
  void Drop() {
    const double kth = Kth;
    Found.erase(std::remove_if(Found.begin(), Found.end(),
                               [kth](const TNeighbourCandidate& c) { return c.Distance > kth; }),
                Found.end());
  }

  size_t K;
  std::vector<TNeighbourCandidate>& Found;
  std::vector<double> Heap;  // the k smallest distances offered, largest on top
  double Kth = std::numeric_limits<double>::infinity();
  double Bound = std::numeric_limits<double>::infinity();
};

// Rows per leaf: fewer boxes to bound against more rows to measure.
constexpr size_t kLeafRows = 16;

}  // namespace

struct TNeighbourTree::TImpl {
  TRows Rows;
  std::unique_ptr<TTree> Tree;
};

TNeighbourTree::TNeighbourTree() : Impl(std::make_unique<TImpl>()) {}
TNeighbourTree::~TNeighbourTree() = default;

bool TNeighbourTree::Suits(const TNeighbourPoints& points) {
  const int32_t n = points.Count(), p = points.Dimension();
  if (n <= 0 || p <= 0) return false;
  for (int32_t i = 0; i < n; ++i) {
    if (points.Incomplete(i)) return false;
    const float* row = points.Row(i);
    for (int32_t j = 0; j < p; ++j)
      if (!std::isfinite(row[j])) return false;
  }
  return true;
}

void TNeighbourTree::Build(const TNeighbourPoints& points) {
  Clear();
  Impl->Rows.Points = &points;
  Impl->Tree = std::make_unique<TTree>(points.Dimension(), Impl->Rows,
                                       nanoflann::KDTreeSingleIndexAdaptorParams(kLeafRows));
}

void TNeighbourTree::Clear() {
  Impl->Tree.reset();
  Impl->Rows.Points = nullptr;
}

bool TNeighbourTree::Built() const { return Impl->Tree != nullptr; }

void TNeighbourTree::Search(const float* point, int32_t k, std::vector<TNeighbourCandidate>& found) const {
  found.clear();
  TTiedResult result(std::max(k, 1), found);
  Impl->Tree->findNeighbors(result, point, nanoflann::SearchParams());
  result.Finish();
}

}  // namespace varnel
