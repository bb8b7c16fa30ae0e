/*
 * Runs the replicates one after the other, gathers their records in a local list, averages them
 * and corrects the mean error before handing the list to the caller. The correction is virtual:
 * both variants relearn on the whole set through Resubstitution and differ in the formula they
 * apply. Record 0 is the mean once AverageMatrices has run, so the averaging must come before
 * CorrectError, and MeanError after it.
 */
#include "core/workbench/UCalcBootstrap.h"

#include <algorithm>
#include <string>

#include "core/data/counting/UListeIndividus.h"
#include "core/data/counting/UTableauCroise.h"
#include "core/workbench/UAnalysisGrid.h"
#include "core/workbench/UCalcParameters.h"
#include "platform/Random.h"

namespace varnel {

double TBootstrap::Run(const TListeIndividus& examples, int32_t rowCount, TAnalysisGrid& grid,
                       TObjectList& results) {
  const int32_t n = examples.Size();
  TObjectList replicates;
  struct CursorGuard {
    ~CursorGuard() { platform::Port().SetCursor(platform::Cursor::Default); }
  } guard;
  std::vector<uint8_t> drawn(static_cast<size_t>(n));
  for (int32_t b = 1; b <= Options.ReplicationCount; ++b) {
    BeginStep(b, "Replication " + std::to_string(b) + " / " + std::to_string(Options.ReplicationCount));
    if (n == 0) break;
    std::fill(drawn.begin(), drawn.end(), 0);
    TListeIndividus learning(n), test;
    for (int32_t i = 1; i <= n; ++i) {
      // p is 0-based while Get and Put are 1-based. With n = 5 and draws 2, 2, 0, 4, 1, learning
      // holds entries 3, 3, 1, 5, 2 and only entry 4 is left to test.
      const int32_t p = platform::RandomBelow(n);
      drawn[static_cast<size_t>(p)] = 1;
      learning.Put(i, examples.Get(p + 1));
    }
    for (int32_t p = 0; p < n; ++p)
      if (!drawn[static_cast<size_t>(p)]) test.Add(examples.Get(p + 1));
    test.EndAdd();
    // A replicate that drew every example has nothing to test on: it gives no
    // record rather than an error of an empty matrix.
    if (test.Size() == 0) continue;
    try {
      LearnAndTest(learning, test, rowCount, grid, replicates);
    } catch (const EResamplingStopped&) {
      // A learner that cannot be built ends the whole run instead of costing one replicate.
      throw;
    } catch (const std::exception&) {
      // A replicate that fails adds no record.
      FreeLearner();
    }
  }
  if (replicates.Count() == 0) return 1.0;
  // The correction learns once more on all the examples, so a stop requested by now is honoured
  // first.
  CheckAnalysisStop();
  AverageMatrices(ClassCount(), replicates);
  AverageErrors(replicates);
  CorrectError(examples, rowCount, grid, replicates);
  const double error = MeanError(replicates);
  MoveRecords(replicates, results);
  return error;
}

double TBootstrap::Resubstitution(const TListeIndividus& examples, int32_t rowCount, TAnalysisGrid& grid,
                                  std::unique_ptr<TTableauCroise>& matrix) {
  if (!BuildLearner()) throw EResamplingStopped("Error on building learning object");
  Learner->Learn(examples, &grid);
  double e = 1.0;
  Learner->Test(examples, *Learner->ClassAttribute, nullptr, e, rowCount, matrix, *Learner->Attributes);
  FreeLearner();
  return e;
}

double TBootstrap::Estimate632(double err1, double e) { return 0.368 * e + 0.632 * err1; }

double TBootstrap::Estimate632Plus(double err1, double e, const TTableauCroise& m) {
  const double total = m.GetValue(0, 0);
  double gamma = 0;
  // Gamma is the error expected if predictions were independent of the class: actual shares 0.6
  // and 0.4 with predicted shares 0.7 and 0.3 give 0.6 x 0.3 + 0.4 x 0.7 = 0.46.
  if (total > 0)
    for (int32_t i = 1; i <= std::min(m.R, m.C); ++i)
      gamma += (m.GetValue(i, 0) / total) * (1.0 - m.GetValue(0, i) / total);
  const double err1Clipped = std::min(err1, gamma);
  // The relative overfitting rate, from the clipped error so that it stays
  // within [0, 1] and the weight below keeps a positive divisor.
  const double r = err1Clipped > e && gamma > e ? (err1Clipped - e) / (gamma - e) : 0.0;
  // With err1 = 0.4, e = 0.1 and gamma = 0.5, r is 0.75 and the result 0.2896 + 0.0723 = 0.3619.
  // When r is 0 the plain .632 estimate remains.
  return Estimate632(err1, e) + (err1Clipped - e) * (0.232576 * r) / (1.0 - 0.368 * r);
}

void TBootstrap::CorrectError(const TListeIndividus& examples, int32_t rowCount, TAnalysisGrid& grid,
                              TObjectList& results) {
  std::unique_ptr<TTableauCroise> matrix;
  const double e = Resubstitution(examples, rowCount, grid, matrix);
  auto* mean = results.GetAs<TResultTest>(0);
  mean->Error = Estimate632(mean->Error, e);
}

void TBootStrapPlus::CorrectError(const TListeIndividus& examples, int32_t rowCount, TAnalysisGrid& grid,
                                  TObjectList& results) {
  std::unique_ptr<TTableauCroise> matrix;
  const double e = Resubstitution(examples, rowCount, grid, matrix);
  auto* mean = results.GetAs<TResultTest>(0);
  mean->Error = matrix ? Estimate632Plus(mean->Error, e, *matrix) : Estimate632(mean->Error, e);
}

}  // namespace varnel
