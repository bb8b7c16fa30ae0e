/*
 * Reruns one inner partial-correlation selection on successive bootstrap samples and tallies its
 * picks in Frequencies, which runs parallel to Candidates. The ranking and the tolerance test read
 * that tally afterwards, measured against the samples actually drawn, so a stopped run can still
 * be read.
 */
#include "core/selection/UCalcBootstrapPartialCorrelation.h"

#include <algorithm>
#include <numeric>

#include "core/data/counting/UListeIndividus.h"
#include "core/workbench/UAnalysisGrid.h"

namespace varnel {

TBootstrapPartial::TBootstrapPartial(TAnalysisGrid* grid, const TAttributeList& inputs, TDataVar* classAttribute,
                                     int32_t measure, int32_t sampleSize, int32_t repetitions, double tolerance)
    : TBaseSelectVar(grid, inputs, classAttribute), SampleSize(sampleSize), Repetitions(repetitions),
      Tolerance(tolerance), Inner(std::make_unique<TPartialCorr>(nullptr, inputs, classAttribute, measure)),
      Frequencies(inputs.size(), 0) {}

void TBootstrapPartial::Run(const TListeIndividus* examples, bool, bool showProgress) {
  std::fill(Frequencies.begin(), Frequencies.end(), 0);
  TListeIndividus all;
  if (!examples) {
    all.SetSize(Grid ? Grid->GetExampleCount() : 0);
    all.FillAll();
    examples = &all;
  }
  StopRequested = 0;
  EvaluationCount = 0;
  ShowProgress(showProgress);
  platform::Port().ProcessMessages();
  // The member itself is lowered: 500 asked with 150 examples becomes 150. Without examples it is
  // 0 at most and the loop is not entered.
  SampleSize = std::min(SampleSize, examples->Size());
  TListeIndividus sample(std::max(SampleSize, 0));
  while (!StopRequested && EvaluationCount < Repetitions && SampleSize > 0) {
    ++EvaluationCount;
    examples->FillBootstrap(sample);
    Inner->Run(&sample, false, false);
    // Inner was built from the same inputs, so the search finds each pick and the index stays in
    // range.
    for (const TDataVar* a : Inner->Current)
      ++Frequencies[size_t(std::find(Candidates.begin(), Candidates.end(), a) - Candidates.begin())];
    Changed();
  }
  StopRequested = 1;
  Changed();
}

// Returns candidate indexes, not counts: frequencies 3, 7, 3 give 1, 0, 2.
std::vector<int32_t> TBootstrapPartial::FrequencyOrder() const {
  std::vector<int32_t> order(Frequencies.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(),
                   [&](int32_t x, int32_t y) { return Frequencies[size_t(x)] > Frequencies[size_t(y)]; });
  return order;
}

TAttributeList TBootstrapPartial::AboveTolerance() const {
  TAttributeList chosen;
  // The test is strict: after 20 samples with a tolerance of 0.25, 5 picks are too few and 6
  // suffice.
  for (int32_t j : FrequencyOrder())
    if (Frequencies[size_t(j)] > EvaluationCount * Tolerance) chosen.push_back(Candidates[size_t(j)]);
  return chosen;
}

}  // namespace varnel
