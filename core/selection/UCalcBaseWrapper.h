// The wrappers: subsets scored with a resampling estimate of the error of the
// method in force (a fresh analysis object per fold, built from the parameter
// store as "&Error measurements" builds it). TFSWrapper is the forward
// selection and the base of the backward (UCalcBEWrapper) and stepwise
// (UCalcStepwiseWrapper) searches.
//
// A search ends when its subsets are exhausted, when the user stops it, or
// when a step has nothing to offer (no candidate scores below 1.0, nothing
// left to remove): what it recorded is kept.
#pragma once

#include <memory>
#include <string>

#include "core/selection/UCalcBaseFeatureSelection.h"
#include "core/workbench/UCalcCrossValidation.h"

namespace varnel {

// The error estimation of a wrapper: 0 cross-validation (folds, sampling
// method), 1 bootstrap (replications), 2 multiple cross-validation (runs,
// folds, sampling method).
struct TWrapperEstimation {
  int32_t Method = 2;
  TResamplingOptions Options;
};

// The report line of an evaluated subset and of one whose evaluation failed
// (its error is then taken as 1.0).
inline constexpr const char* SWrapperTestLine = "test (%s) ::: %6.4f";
inline constexpr const char* SWrapperTestFailed = "test (%s) ::: evaluation failed (error taken as 1.0) : %s";

// Whether an error estimate is below another one by more than the rounding
// of its sums: estimates that stand for the same errors (7/150 summed over
// the folds in two orders gives 0.04666666666666667 and 0.04666666666666666)
// compare equal, so that a larger subset never wins on rounding alone. The
// two must differ by more than 1e-12 of the larger; every real difference
// of errors (one example of a fold, one unit of cost) is far larger.
bool ErrorBelow(double error, double than);

class TFSWrapper : public TBaseSelectVar {
 public:
  TFSWrapper(TAnalysisGrid* grid, const TAttributeList& inputs, TDataVar* classAttribute,
             const TWrapperEstimation& estimation);
  std::string WindowClass() const override { return "TFrmShowWrapperProgress"; }
  std::string Caption() const override { return "Wrapper progress..."; }

  void Run(const TListeIndividus* examples, bool applyAtEnd, bool showProgress) override;

  // The estimated error of the method on the subset: the estimate sees the
  // grid with the subset as its predictive attributes (the grid's own list
  // is left as it is). The line "test (a,b) ::: 0.1234" goes to the
  // analysis report. An estimate that raises scores 1.0 and its message goes
  // to the report; a fold whose learner cannot be built (the box shown) ends
  // the search as well. The analysis object of the workbench is not touched.
  virtual double EvaluateSubset(const TListeIndividus& examples, const TAttributeList& subset);
  // A new solution; the best when its error is below BestError (ErrorBelow).
  void RecordSolution(const TAttributeList& subset, double error);

  TWrapperEstimation Estimation;
  double StepBestError = 1.0;
  double BestError = 1.0;

 protected:
  // What every search does first: counters and flags reset, no solution.
  void StartSearch(bool showProgress);
  // What every search does last: stopped, Selected := the best solution's
  // attributes, applied to the grid when asked.
  void EndSearch(bool applyAtEnd);
  // One evaluation of a search: counted, the window told, the error returned.
  double Evaluate(const TListeIndividus& examples, const TAttributeList& subset);
  // The index of the best addition to Current among the remaining attributes
  // (lowest error, ties to the earlier: a later candidate must be below by
  // ErrorBelow), or -1 when none scores below 1.0 or the user stopped;
  // StepBestError its error.
  int32_t BestAddition(const TListeIndividus& examples, const TAttributeList& remaining);
  // The same for the removal of one position of Current.
  int32_t BestRemoval(const TListeIndividus& examples);

  std::unique_ptr<TBaseResampling> MakeResampling(TAnalysisGrid& grid);
};

}  // namespace varnel
