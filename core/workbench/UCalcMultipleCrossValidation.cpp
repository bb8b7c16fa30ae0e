/*
 * Runs one cross-validation object RunCount times and keeps the record at the head of each run's
 * list, so the spread computed over those records is between runs, not between folds.
 */
#include "core/workbench/UCalcMultipleCrossValidation.h"

#include <string>

#include "core/workbench/UCalcParameters.h"

namespace varnel {

double TMultipleCV::Run(const TListeIndividus& examples, int32_t rowCount, TAnalysisGrid& grid,
                        TObjectList& results) {
  TCrossValidation cv(Parameters, Options, grid);
  TObjectList runs;
  for (int32_t run = 1; run <= Options.RunCount; ++run) {
    TObjectList records;
    cv.StepPrefix = "Run " + std::to_string(run) + " / " + std::to_string(Options.RunCount);
    cv.Run(examples, rowCount, grid, records);
    // The run's mean record only.
    TObject* mean = records.Get(0);
    records.Delete(0);
    runs.Add(mean);
  }
  // AverageErrors comes second because it writes into the two records AverageMatrices inserts at
  // the head.
  AverageMatrices(ClassCount(), runs);
  AverageErrors(runs);
  const double error = MeanError(runs);
  MoveRecords(runs, results);
  return error;
}

}  // namespace varnel
