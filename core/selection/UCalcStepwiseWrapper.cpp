/*
 * Alternates adding and removing one attribute, starting from what StartSearch sets up. Odd passes
 * try BestAddition and even ones BestRemoval, which are compared through StepBestError. Current
 * and remaining change together, and each accepted subset is kept in visited.
 */
#include "core/selection/UCalcStepwiseWrapper.h"

#include <algorithm>
#include <set>

#include "core/data/counting/UListeIndividus.h"

namespace varnel {

namespace {

// A subset as the set of its candidates' positions, whatever its order.
std::vector<int32_t> Key(const TAttributeList& subset, const TAttributeList& candidates) {
  // Sorting makes the subsets {2, 0} and {0, 2} the same key.
  std::vector<int32_t> key;
  for (TDataVar* a : subset)
    key.push_back(static_cast<int32_t>(std::find(candidates.begin(), candidates.end(), a) - candidates.begin()));
  std::sort(key.begin(), key.end());
  return key;
}

}  // namespace

bool TStepwiseWrapper::Accepts(double error) const {
  // The sum and the difference are both rounded: a move that sits on the
  // tolerance (0.21 against 0.20 + 0.01) is refused.
  return error - BestError < NoiseTolerance - 1e-12;
}

void TStepwiseWrapper::Run(const TListeIndividus* examples, bool applyAtEnd, bool showProgress) {
  StartSearch(showProgress);
  const TListeIndividus none;
  const TListeIndividus& learning = examples ? *examples : none;
  TAttributeList remaining = Candidates;
  // The empty subset counts as visited from the start.
  std::set<std::vector<int32_t>> visited = {{}};
  int32_t pass = 0, idle = 0;
  do {
    ++pass;
    // Counted as idle in advance and reset to 0 by a move; a pass refused by the error, by visited
    // or for lack of attributes leaves it raised.
    ++idle;
    StepBestError = 1.0;
    if (pass % 2 == 1) {
      const int32_t chosen = BestAddition(learning, remaining);
      if (chosen >= 0 && Accepts(StepBestError)) {
        TAttributeList next = Current;
        next.push_back(remaining[size_t(chosen)]);
        if (visited.insert(Key(next, Candidates)).second) {
          Current = std::move(next);
          remaining.erase(remaining.begin() + chosen);
          RecordSolution(Current, StepBestError);
          idle = 0;
        }
      }
    } else if (Current.size() > 1) {
      const int32_t position = BestRemoval(learning);
      if (position >= 0 && Accepts(StepBestError)) {
        TAttributeList next = Current;
        next.erase(next.begin() + position);
        if (visited.insert(Key(next, Candidates)).second) {
          // Read from Current before next replaces it, since the position refers to the old
          // subset.
          remaining.push_back(Current[size_t(position)]);
          Current = std::move(next);
          RecordSolution(Current, StepBestError);
          idle = 0;
        }
      }
    }
  } while (idle <= 2 && !StopRequested);
  EndSearch(applyAtEnd);
}

}  // namespace varnel
