#include "core/methods/neighbours/UCalcGrapheRNG.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <utility>
#include <vector>

#include "core/data/counting/UListeIndividus.h"
#include "core/data/model/UListeVariable.h"
#include "platform/WorkerPool.h"

namespace varnel {

namespace {

// Calls job(row, worker) for every row 1..n, the rows handed out one by one
// to `threads` workers (each with its own number from 0).
template <class Job>
void ForEachRow(int32_t n, int32_t threads, Job&& job) {
  if (threads <= 0) threads = platform::ProcessorCount();
  threads = std::clamp(threads, 1, std::max(1, n / 64));
  if (threads == 1) {
    for (int32_t row = 1; row <= n; ++row) job(row, 0);
    return;
  }
  std::atomic<int32_t> next{1};
  std::vector<std::thread> workers;
  workers.reserve(size_t(threads));
  for (int32_t w = 0; w < threads; ++w)
    workers.emplace_back([&, w] {
      for (int32_t row = next++; row <= n; row = next++) job(row, w);
    });
  for (std::thread& t : workers) t.join();
}

}  // namespace

double TStructRNG::Distance(const TNeighbourPoints& points, int32_t a, int32_t b) const {
  return SquaredDistance(points.Row(a - 1), points.Incomplete(a - 1), points.Row(b - 1), points.Incomplete(b - 1),
                         points.Dimension());
}

void TStructRNG::ComputeDistances(const TNeighbourPoints& points) {
  TStructureVoisinage& store = *Neighbourhood;
  ForEachRow(store.Count(), 0, [&](int32_t b, int32_t) {
    for (int32_t d = 1; d < b; ++d) store.SetDistance(b, d, float(Distance(points, b, d)));
  });
}

void TStructRNG::BuildEdges(const TNeighbourPoints& points, int32_t threads) {
  ComputeDistances(points);
  TStructureVoisinage& store = *Neighbourhood;
  const int32_t n = store.Count();
  if (threads <= 0) threads = platform::ProcessorCount();
  // Per worker: the other points of a row by increasing distance.
  std::vector<std::vector<std::pair<float, int32_t>>> orders(size_t(std::max(threads, 1)));
  ForEachRow(n, threads, [&](int32_t i, int32_t worker) {
    std::vector<std::pair<float, int32_t>>& order = orders[size_t(worker)];
    order.clear();
    for (int32_t r = 1; r <= n; ++r)
      if (r != i) order.emplace_back(store.GetDistance(i, r), r);
    std::sort(order.begin(), order.end());
    for (int32_t j = 1; j < i; ++j) {
      const float dij = store.GetDistance(i, j);
      // A witness r has max(d(i, r), d(j, r)) <= d(i, j): walk the points
      // as near to i as j is, or nearer.
      bool edge = true;
      for (const auto& [dir, r] : order) {
        if (dir > dij) break;
        if (r != j && store.GetDistance(j, r) <= dij) {
          edge = false;
          break;
        }
      }
      if (edge) store.SetEdge(i, j, 1);
    }
  });
}

double TStructRNG::EdgeStatistics(const TListeIndividus& examples, const TDataVar& classAttribute, int32_t& cut,
                                  int32_t& edges) const {
  const TStructureVoisinage& store = *Neighbourhood;
  cut = edges = 0;
  for (int32_t a = 2; a <= store.Count(); ++a)
    for (int32_t b = 1; b < a; ++b)
      if (store.IsEdge(a, b)) {
        ++edges;
        if (classAttribute.GetValue(examples.Get(a)) != classAttribute.GetValue(examples.Get(b))) ++cut;
      }
  return edges > 0 ? double(cut) / edges : 0.0;
}

}  // namespace varnel
