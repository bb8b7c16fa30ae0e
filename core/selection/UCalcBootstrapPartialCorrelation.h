// Bootstrap partial correlation: the partial-correlation selection repeated
// on samples drawn with replacement; each attribute counts the samples in
// which it was picked.
#pragma once

#include <memory>

#include "core/selection/UCalcPartialCorrelation.h"

namespace varnel {

class TBootstrapPartial : public TBaseSelectVar {
 public:
  // tolerance: the share of the repetitions (0..1) above which an attribute is checked.
  TBootstrapPartial(TAnalysisGrid* grid, const TAttributeList& inputs, TDataVar* classAttribute, int32_t measure,
                    int32_t sampleSize, int32_t repetitions, double tolerance);
  std::string WindowClass() const override { return "TFrmShowBootstrapPartial"; }
  std::string Caption() const override { return "Bootstrap partial correlation"; }

  // Repetitions samples of min(SampleSize, examples) entries from the
  // examples (all the grid's rows when nil); applyAtEnd is not used.
  void Run(const TListeIndividus* examples, bool applyAtEnd, bool showProgress) override;

  // The candidates by decreasing frequency (equal ones in candidate order).
  std::vector<int32_t> FrequencyOrder() const;
  // The attributes picked in more than EvaluationCount x Tolerance samples,
  // by decreasing frequency.
  TAttributeList AboveTolerance() const;

  int32_t SampleSize;
  int32_t Repetitions;
  double Tolerance;
  std::unique_ptr<TPartialCorr> Inner;
  std::vector<int32_t> Frequencies;  // one per candidate
};

}  // namespace varnel
