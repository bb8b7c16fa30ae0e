/*
 * Fills a matrix of mutual information once, then picks attributes greedily from it without
 * returning to the examples. Index 0 stands for the class and candidate c has index c + 1; each
 * winner goes to AcceptStep, and EndSelection closes the search.
 */
#include "core/selection/UCalcMIFS.h"

#include "core/data/counting/UListeIndividus.h"
#include "core/data/counting/UTableauCroise.h"
#include "core/data/model/UListeVariable.h"

namespace varnel {

void TSelVarMIFS::Run(const TListeIndividus* examples, bool applyAtEnd, bool showProgress) {
  const TListeIndividus& list = ExamplesOf(examples);
  const int32_t k = static_cast<int32_t>(Candidates.size());
  Current.clear();
  Solutions.Clear();
  SelectionRank.assign(size_t(k), 0);
  if (ClassAttribute)
    FillMatrix(list, [](int32_t, const TTableauCroise& table) { return table.MutualInformation(); });
  ShowProgress(showProgress);
  StopRequested = 0;
  // Tag holds the matrix index, which lets the scoring loop look up attributes already in Current.
  for (int32_t c = 0; c < k; ++c) Candidates[size_t(c)]->Tag = c + 1;
  std::vector<int32_t> remaining;
  // Without a class the list stays empty, so the first pass breaks with nothing chosen.
  for (int32_t c = 1; c <= k && ClassAttribute; ++c) remaining.push_back(c);
  double best = 0;
  do {
    best = 0;
    int32_t chosen = -1;
    std::vector<double> scores(size_t(k), 0.0);
    for (int32_t r : remaining) {
      double s = Correlation(0, r);
      if (!Current.empty()) {
        double shared = 0;
        for (const TDataVar* t : Current) shared += Correlation(r, t->Tag);
        // With Beta 1, relevance 0.50 and shared values 0.20 and 0.40, the score is 0.50 - 0.60 /
        // 2 = 0.20.
        s -= Beta * shared / double(Current.size());
      }
      scores[size_t(r - 1)] = s;
      if (s > best) {
        best = s;
        chosen = r;
      }
    }
    if (chosen < 0) break;
    std::erase(remaining, chosen);
    AcceptStep(chosen - 1, best, std::move(scores));
  } while (best > 0 && !StopRequested);
  EndSelection(applyAtEnd);
}

}  // namespace varnel
