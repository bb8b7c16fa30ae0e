#include "core/methods/neighbours/UNeighbourScan.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "core/data/counting/UListeIndividus.h"
#include "core/methods/neighbours/U1nn.h"
#include "core/methods/neighbours/UNeighbourPoints.h"

// The distances are summed in 256-bit registers where the processor has them
// (target_clones, picked by the loader), with plain SSE2 elsewhere; not under
// ThreadSanitizer (VARNEL_NO_TARGET_CLONES), whose runtime is not ready when
// the loader picks. Neither clone fuses a multiplication with an addition
// (the file is built with -ffp-contract=off as well), which would round
// otherwise than CompleteSquaredDistance.
#if defined(__GNUC__) && defined(__x86_64__) && !defined(__clang__) && !defined(VARNEL_NO_TARGET_CLONES)
#define VARNEL_SCAN_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define VARNEL_SCAN_CLONES
#endif

namespace varnel {

namespace {

using v4d = double __attribute__((vector_size(32)));
using v4f = float __attribute__((vector_size(16)));

constexpr int32_t kRows = TNeighbourPanels::kRows;
// Points taken together against each panel (they share its loads).
constexpr int32_t kPoints = 4;
// Panels measured before the distances are offered: 512 rows, whose panels
// stay in the processor's cache while every point of a block goes over them.
constexpr int32_t kPanelsPerStep = 64;

// The squared distances of the rows of panels [0, panelCount) to the 4 points
// (p doubles each, one after the other) into out[t * stride + row].
VARNEL_SCAN_CLONES
void QuadDistances(const float* panels, int32_t p, int32_t panelCount, const double* points, double* out,
                   int32_t stride) {
  const double *t0 = points, *t1 = points + p, *t2 = points + 2 * p, *t3 = points + 3 * p;
  for (int32_t q = 0; q < panelCount; ++q) {
    const float* panel = panels + size_t(q) * size_t(p) * kRows;
    v4d a0{}, a1{}, b0{}, b1{}, c0{}, c1{}, d0{}, d1{};
    for (int32_t j = 0; j < p; ++j) {
      v4f lo, hi;
      std::memcpy(&lo, panel + size_t(j) * kRows, sizeof lo);
      std::memcpy(&hi, panel + size_t(j) * kRows + 4, sizeof hi);
      const v4d x0 = __builtin_convertvector(lo, v4d), x1 = __builtin_convertvector(hi, v4d);
      v4d t = v4d{t0[j], t0[j], t0[j], t0[j]}, e0 = x0 - t, e1 = x1 - t;
      a0 += e0 * e0;
      a1 += e1 * e1;
      t = v4d{t1[j], t1[j], t1[j], t1[j]};
      e0 = x0 - t;
      e1 = x1 - t;
      b0 += e0 * e0;
      b1 += e1 * e1;
      t = v4d{t2[j], t2[j], t2[j], t2[j]};
      e0 = x0 - t;
      e1 = x1 - t;
      c0 += e0 * e0;
      c1 += e1 * e1;
      t = v4d{t3[j], t3[j], t3[j], t3[j]};
      e0 = x0 - t;
      e1 = x1 - t;
      d0 += e0 * e0;
      d1 += e1 * e1;
    }
    double* o = out + size_t(q) * kRows;
    std::memcpy(o, &a0, sizeof a0);
    std::memcpy(o + 4, &a1, sizeof a1);
    std::memcpy(o + stride, &b0, sizeof b0);
    std::memcpy(o + stride + 4, &b1, sizeof b1);
    std::memcpy(o + 2 * stride, &c0, sizeof c0);
    std::memcpy(o + 2 * stride + 4, &c1, sizeof c1);
    std::memcpy(o + 3 * stride, &d0, sizeof d0);
    std::memcpy(o + 3 * stride + 4, &d1, sizeof d1);
  }
}

}  // namespace

bool NeighbourTreePays(int32_t n, int32_t p) {
  // A box is left out once the k-th distance is below its bound in the
  // attributes it is cut on; with p attributes a tree of n rows cuts each
  // attribute about log2(n / 16) / p times, and past some 12 attributes it
  // measures most of its rows through boxes that cost more than the rows.
  return p <= 12 && int64_t(n) >= (int64_t(16) << p);
}

void TNeighbourPanels::Build(const TNeighbourPoints& points) {
  N = points.Count();
  P = points.Dimension();
  const size_t panels = (size_t(N) + kRows - 1) / kRows;
  Panels.assign(panels * size_t(P) * kRows, 0.0f);
  for (int32_t i = 0; i < N; ++i) {
    const float* row = points.Row(i);
    float* panel = Panels.data() + size_t(i / kRows) * size_t(P) * kRows + size_t(i % kRows);
    for (int32_t j = 0; j < P; ++j) panel[size_t(j) * kRows] = row[j];
  }
}

void TNeighbourPanels::Clear() {
  N = P = 0;
  Panels.clear();
  Panels.shrink_to_fit();
}

void TNeighbourPanels::Search(const float* points, int32_t count, const TListeIndividus& examples,
                              TListKppvDecision* decisions) const {
  if (count <= 0) return;
  const int32_t quads = (count + kPoints - 1) / kPoints;
  // The points in double precision, the last quad filled up with the last
  // point (whose extra distances are not read).
  std::vector<double> values(size_t(quads) * kPoints * size_t(P));
  for (int32_t t = 0; t < quads * kPoints; ++t) {
    const float* from = points + size_t(std::min(t, count - 1)) * size_t(P);
    for (int32_t j = 0; j < P; ++j) values[size_t(t) * size_t(P) + size_t(j)] = double(from[j]);
  }
  constexpr int32_t stride = kPanelsPerStep * kRows;
  std::vector<double> distances(size_t(kPoints) * stride);
  std::vector<double> farthest(size_t(count), std::numeric_limits<double>::infinity());
  for (int32_t t = 0; t < count; ++t) decisions[t].Clear();
  const int32_t panels = (N + kRows - 1) / kRows;
  for (int32_t first = 0; first < panels; first += kPanelsPerStep) {
    const int32_t step = std::min(kPanelsPerStep, panels - first);
    const int32_t rowFirst = first * kRows, rows = std::min(N - rowFirst, step * kRows);
    for (int32_t quad = 0; quad < quads; ++quad) {
      QuadDistances(Panels.data() + size_t(first) * size_t(P) * kRows, P, step,
                    values.data() + size_t(quad) * kPoints * size_t(P), distances.data(), stride);
      // Offered in learning order, each as the scan offers it.
      for (int32_t t = quad * kPoints; t < std::min(count, (quad + 1) * kPoints); ++t) {
        TListKppvDecision& decision = decisions[t];
        const double* d = distances.data() + size_t(t - quad * kPoints) * stride;
        double bound = farthest[size_t(t)];
        const int32_t k = decision.Capacity();
        for (int32_t r = 0; r < rows; ++r)
          if (d[r] <= bound || decision.Count() < k) {
            const int32_t row = rowFirst + r;
            decision.Offer(examples.Get(row + 1), d[r], row);
            if (decision.Count() == k) bound = decision.Farthest();
          }
        farthest[size_t(t)] = bound;
      }
    }
  }
  for (int32_t t = 0; t < count; ++t) decisions[t].Finish();
}

}  // namespace varnel
