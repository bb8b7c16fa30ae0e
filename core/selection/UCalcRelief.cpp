/*
 * Weighs attributes from nearest neighbours found inside a bootstrap sample. Run makes the random
 * draws, and RunOnSample computes from the two lists it receives with no randomness of its own, so
 * the same lists give the same weights. Each iteration measures the distance from one sample entry
 * to the others, keeps the nearest per class, then lowers or raises each weight. WeightOrder and
 * AboveThreshold read the weights left by the latest run.
 */
#include "core/selection/UCalcRelief.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

#include "core/data/counting/UListeIndividus.h"
#include "core/data/model/UCategoryPosition.h"
#include "core/workbench/UAnalysisGrid.h"
#include "platform/Random.h"

namespace varnel {

TReliefF::TReliefF(TAnalysisGrid* grid, const TAttributeList& inputs, TDataVar* classAttribute,
                   int32_t sampleSize, double threshold)
    : TBaseSelectVar(grid, inputs, classAttribute), SampleSize(sampleSize), Threshold(threshold),
      Weights(inputs.size(), 0.0f) {}

void TReliefF::Run(const TListeIndividus* examples, bool applyAtEnd, bool showProgress) {
  TListeIndividus all;
  if (!examples) {
    all.SetSize(Grid ? Grid->GetExampleCount() : 0);
    all.FillAll();
    examples = &all;
  }
  // A negative SampleSize counts as 0, which leaves an empty sample and makes RunOnSample return
  // at once.
  const auto drawn = examples->BootstrapSample(std::max(SampleSize, 0));
  std::vector<int32_t> sample(static_cast<size_t>(drawn->Size()));
  for (int32_t i = 1; i <= drawn->Size(); ++i) sample[size_t(i - 1)] = drawn->Get(i);
  const int32_t m = static_cast<int32_t>(sample.size());
  std::vector<int32_t> positions(sample.size());
  // Positions are 1-based and may repeat. With an empty sample there is no element to fill, so no
  // number below 0 is asked for.
  for (int32_t& p : positions) p = platform::RandomBelow(m) + 1;
  ShowProgress(showProgress);
  platform::Port().ProcessMessages();
  RunOnSample(sample, positions);
}

void TReliefF::RunOnSample(const std::vector<int32_t>& sample, const std::vector<int32_t>& positions) {
  const size_t a = Candidates.size();
  const int32_t m = static_cast<int32_t>(sample.size());
  std::fill(Weights.begin(), Weights.end(), 0.0f);
  EvaluationCount = 0;
  StopRequested = 0;
  if (m == 0 || !ClassAttribute) {
    StopRequested = 1;
    Changed();
    return;
  }

  // The class position of every sample entry (0: no class value) and the
  // classes' shares of the sample.
  std::vector<int32_t> scratch;
  const TCategoryPositions classOf(*ClassAttribute->Categories, scratch);
  const int32_t k = ClassAttribute->Categories->Count();
  std::vector<int32_t> cls(static_cast<size_t>(m));
  std::vector<double> share(size_t(k) + 1, 0.0);
  for (int32_t s = 0; s < m; ++s) {
    cls[size_t(s)] = classOf(ClassAttribute->GetValue(sample[size_t(s)]));
    share[size_t(cls[size_t(s)])] += 1;
  }
  // Entries without a class stay in the divisor, so the shares of the real classes sum to 1 minus
  // share[0].
  for (double& p : share) p /= m;

  // The sample's values, attribute by attribute, and each attribute's scale:
  // 1 for a discrete one (a difference counts 1), the range over the sample
  // for a continuous one (0 when its values are all equal).
  std::vector<float> values(a * size_t(m));
  std::vector<double> range(a, 0.0);
  std::vector<uint8_t> discrete(a, 0);
  for (size_t j = 0; j < a; ++j) {
    const TDataVar& column = *Candidates[j];
    // Attribute j occupies m consecutive floats, so entry s lies at j * m + s.
    float* v = &values[j * size_t(m)];
    for (int32_t s = 0; s < m; ++s) v[s] = column.GetValue(sample[size_t(s)]);
    discrete[j] = column.IsDiscrete();
    if (!discrete[j]) {
      const auto [lo, hi] = std::minmax_element(v, v + m);
      range[j] = double(*hi) - double(*lo);
    }
  }
  auto diff = [&](size_t j, int32_t x, int32_t y) -> double {
    const float* v = &values[j * size_t(m)];
    if (discrete[j]) return v[x] == v[y] ? 0.0 : 1.0;
    // A column constant over the sample separates nothing, and this avoids 0 / 0.
    if (range[j] == 0) return 0.0;
    return std::fabs(double(v[x]) - double(v[y])) / range[j];
  };

  std::vector<double> distance(static_cast<size_t>(m));
  std::vector<double> nearestDistance(size_t(k) + 1);
  std::vector<int32_t> nearest(size_t(k) + 1);
  for (size_t it = 0; it < positions.size() && int32_t(it) < m && !StopRequested; ++it) {
    ++EvaluationCount;
    const int32_t r = positions[it] - 1;
    const int32_t cr = cls[size_t(r)];
    // An entry without a class uses up its iteration but changes no weight.
    if (cr > 0) {
      std::fill(distance.begin(), distance.end(), 0.0);
      for (size_t j = 0; j < a; ++j)
        for (int32_t s = 0; s < m; ++s) distance[size_t(s)] += diff(j, r, s);
      std::fill(nearestDistance.begin(), nearestDistance.end(), std::numeric_limits<double>::infinity());
      // A class with no other entry keeps r itself as nearest. If r is the only one of its class,
      // the same-class difference is then 0 and its weights are not lowered.
      std::fill(nearest.begin(), nearest.end(), r);
      for (int32_t s = 0; s < m; ++s) {
        const int32_t c = cls[size_t(s)];
        // Only the position r is skipped, so a second draw of the same example can be its nearest
        // neighbour at distance 0.
        if (s == r || c == 0) continue;
        if (distance[size_t(s)] < nearestDistance[size_t(c)]) {
          nearestDistance[size_t(c)] = distance[size_t(s)];
          nearest[size_t(c)] = s;
        }
      }
      for (size_t j = 0; j < a; ++j) {
        double miss = 0;
        // Other classes count by their share outside r's class: shares 0.5, 0.3 and 0.2 with r in
        // the first give 0.6 and 0.4. The divisor is positive here because another class has a
        // share.
        for (int32_t c = 1; c <= k; ++c)
          if (c != cr && share[size_t(c)] > 0)
            miss += share[size_t(c)] / (1 - share[size_t(cr)]) * diff(j, r, nearest[size_t(c)]);
        // With m = 10, a same-class difference of 0.2 and a miss of 0.7 raise the weight by 0.05.
        Weights[j] = static_cast<float>(double(Weights[j]) - diff(j, r, nearest[size_t(cr)]) / m + miss / m);
      }
    }
    Changed();
  }
  StopRequested = 1;
  Changed();
}

std::vector<int32_t> TReliefF::WeightOrder() const {
  std::vector<int32_t> order(Weights.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(),
                   [&](int32_t x, int32_t y) { return Weights[size_t(x)] > Weights[size_t(y)]; });
  return order;
}

TAttributeList TReliefF::AboveThreshold() const {
  TAttributeList chosen;
  for (int32_t j : WeightOrder())
    if (Weights[size_t(j)] > Threshold) chosen.push_back(Candidates[size_t(j)]);
  return chosen;
}

}  // namespace varnel
