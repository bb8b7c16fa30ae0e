// ReliefF: each predictive attribute weighed by how well it separates a
// sampled example from its nearest example of another class, compared with
// its nearest example of the same class. Continuous attributes count their
// difference over their range in the sample, discrete ones 0 or 1.
#pragma once

#include <cstdint>
#include <vector>

#include "core/selection/UCalcBaseFeatureSelection.h"

namespace varnel {

class TReliefF : public TBaseSelectVar {
 public:
  TReliefF(TAnalysisGrid* grid, const TAttributeList& inputs, TDataVar* classAttribute, int32_t sampleSize,
           double threshold);
  std::string WindowClass() const override { return "TFrmCalcRelief"; }
  std::string Caption() const override { return "ReliefF running..."; }

  // A sample of SampleSize examples drawn with replacement from the examples
  // (all the grid's rows when nil), then SampleSize iterations, each on a
  // sample position drawn uniformly (RunOnSample). applyAtEnd is not used:
  // the window's "Update variables selection" writes the choice back.
  void Run(const TListeIndividus* examples, bool applyAtEnd, bool showProgress) override;
  // The weighting itself: sample holds example numbers, positions the sample
  // position (1-based) of each iteration's example; the weights start at 0.
  // The nearest example of a class is the earliest at the strictly smallest
  // distance; a class that the sample lacks takes no part (its share is 0);
  // sample entries without a class value are nobody's neighbour and weigh
  // nothing. The loop ends early when StopRequested is set.
  void RunOnSample(const std::vector<int32_t>& sample, const std::vector<int32_t>& positions);

  // The candidates' indexes by decreasing weight (equal weights in candidate order).
  std::vector<int32_t> WeightOrder() const;
  // The attributes whose weight is strictly above Threshold, by decreasing weight.
  TAttributeList AboveThreshold() const;

  int32_t SampleSize;
  double Threshold;
  std::vector<float> Weights;  // one per candidate
};

}  // namespace varnel
