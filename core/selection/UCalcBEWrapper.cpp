/*
 * Each step relies on BestRemoval leaving the error of the reduced set in StepBestError, so the
 * loop records that set without evaluating it again.
 */
#include "core/selection/UCalcBEWrapper.h"

#include "core/data/counting/UListeIndividus.h"

namespace varnel {

void TBEWrapper::Run(const TListeIndividus* examples, bool applyAtEnd, bool showProgress) {
  StartSearch(showProgress);
  const TListeIndividus none;
  const TListeIndividus& learning = examples ? *examples : none;
  Current = Candidates;
  if (!Current.empty()) {
    // With five candidates a full run makes 1 + 5 + 4 + 3 + 2 = 15 evaluations.
    StepBestError = Evaluate(learning, Current);
    RecordSolution(Current, StepBestError);
  }
  while (Current.size() > 1 && !StopRequested) {
    const int32_t position = BestRemoval(learning);
    if (position < 0) break;  // nothing scores below 1.0, or stopped
    Current.erase(Current.begin() + position);
    RecordSolution(Current, StepBestError);
  }
  EndSearch(applyAtEnd);
}

}  // namespace varnel
