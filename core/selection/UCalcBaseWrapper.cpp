/*
 * Searches attribute subsets by estimated error, adding one attribute per step, and supplies the
 * step helpers to derived searches. Run goes from StartSearch through repeated BestAddition and
 * RecordSolution to EndSearch. Each trial subset passes through Evaluate to EvaluateSubset, which
 * resamples on a temporary grid view. StepBestError carries the winning error from the choice of a
 * step to its recording, while BestError spans the whole search. StopRequested links the window, a
 * failed learner and the loops.
 */
#include "core/selection/UCalcBaseWrapper.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/data/counting/UListeIndividus.h"
#include "core/data/model/UExceptions.h"
#include "core/data/model/UListeVariable.h"
#include "core/workbench/UAnalysisGrid.h"
#include "core/workbench/UCalcBootstrap.h"
#include "core/workbench/UCalcComiteLearning.h"
#include "core/workbench/UCalcMultipleCrossValidation.h"

namespace varnel {

namespace {

// The grid as an estimate sees it: the grid's dataset, class, priors and
// costs, with the subset as its predictive attributes. The grid's own list,
// to which an analysis the user learned refers, is never touched.
class TSubsetGrid : public TAnalysisGrid {
 public:
  TSubsetGrid(TAnalysisGrid& grid, const TAttributeList& subset) : Grid(grid) {
    // The columns belong to the user's grid, so this list must not own them.
    Subset.OwnsItems = false;
    for (TDataVar* a : subset) Subset.Add(a);
  }
  ~TSubsetGrid() override { Subset.DeleteAll(); }
  TListeVariable& GetDataset() override { return Grid.GetDataset(); }
  std::string GetDatasetName() const override { return Grid.GetDatasetName(); }
  int32_t GetExampleCount() const override { return Grid.GetExampleCount(); }
  TDataVar* GetClassAttribute() const override { return Grid.GetClassAttribute(); }
  TObjectList& GetPredictiveAttributes() override { return Subset; }
  TVecteur* GetPriors() const override { return Grid.GetPriors(); }
  TTableauCroise* GetCosts() const override { return Grid.GetCosts(); }
  TDataVar& AppendAttribute() override { return Grid.AppendAttribute(); }
  TDataVar& AddColumn(std::unique_ptr<TDataVar> column) override { return Grid.AddColumn(std::move(column)); }
  TStatGrid* GetStatGrid() const override { return Grid.GetStatGrid(); }

 private:
  TAnalysisGrid& Grid;
  TObjectList Subset;
};

// The names are inserted by replacement, so their length is not limited by the buffer, which takes
// the number alone. Names "a,b" and error 0.04666 give "test (a,b) ::: 0.0467". The pattern must
// hold both placeholders, or replace throws std::out_of_range.
std::string Format(const char* pattern, const std::string& names, double error) {
  char text[64];
  std::snprintf(text, sizeof text, "%6.4f", error);
  std::string line = pattern;
  line.replace(line.find("%s"), 2, names);
  line.replace(line.find("%6.4f"), 5, text);
  return line;
}

void ReportFailure(const std::string& names, const std::string& message) {
  std::string line = SWrapperTestFailed;
  line.replace(line.find("%s"), 2, names);
  line.replace(line.find("%s"), 2, message);
  platform::Port().AppendReport(line);
}

}  // namespace

// For 0.10 against 0.12 the gap of 0.02 far exceeds 1.2e-13, so the result is true. The two forms
// of 7/150 differ by about 7e-18, under the limit of 4.7e-14, so neither is below the other. A NaN
// error gives false and thus can't win a step.
bool ErrorBelow(double error, double than) {
  constexpr double kRounding = 1e-12;
  return error < than && than - error > kRounding * std::max(std::fabs(error), std::fabs(than));
}

TFSWrapper::TFSWrapper(TAnalysisGrid* grid, const TAttributeList& inputs, TDataVar* classAttribute,
                       const TWrapperEstimation& estimation)
    : TBaseSelectVar(grid, inputs, classAttribute), Estimation(estimation) {}

// Works on a copy of the options, so the class chosen here as default stratification does not
// stick in Estimation. A Method other than 0 or 1 gives multiple cross-validation.
std::unique_ptr<TBaseResampling> TFSWrapper::MakeResampling(TAnalysisGrid& grid) {
  TResamplingOptions options = Estimation.Options;
  if (!options.StratificationAttribute1) options.StratificationAttribute1 = grid.GetClassAttribute();
  switch (Estimation.Method) {
    case 0:
      return std::make_unique<TCrossValidation>(nullptr, options, grid);
    case 1:
      return std::make_unique<TBootstrap>(nullptr, options, grid);
    default:
      return std::make_unique<TMultipleCV>(nullptr, options, grid);
  }
}

double TFSWrapper::EvaluateSubset(const TListeIndividus& examples, const TAttributeList& subset) {
  if (!Grid) return 1.0;
  const std::string names = JoinNames(subset, ",");
  TSubsetGrid grid(*Grid, subset);
  try {
    auto resampling = MakeResampling(grid);
    TObjectList results;
    const double error = resampling->Run(examples, grid.GetExampleCount(), grid, results);
    platform::Port().AppendReport(Format(SWrapperTestLine, names, error));
    return error;
  } catch (const EResamplingStopped& e) {
    // The box has told why; every other subset would fail alike.
    ReportFailure(names, e.what());
    StopRequested = 1;
  } catch (...) {
    ReportFailure(names, CurrentExceptionText());
  }
  return 1.0;
}

// Errors 0.30, 0.20, 0.20, 0.25 recorded in turn leave BestIndex at 1, the earlier of the equal
// ones. If none is below 1.0, BestIndex stays 0 and the first recorded solution counts as the
// best.
void TFSWrapper::RecordSolution(const TAttributeList& subset, double error) {
  auto solution = std::make_unique<TSolutionFS>();
  solution->Error = error;
  solution->Attributes = subset;
  Solutions.Add(std::move(solution));
  if (ErrorBelow(error, BestError)) {
    BestError = error;
    Solutions.BestIndex = Solutions.Count() - 1;
  }
  Changed();
}

// StopRequested must be cleared because EndSearch leaves it at 1, which would end a second run
// before its first step. Selected is reset along with Solutions, since it may point into one of
// them.
void TFSWrapper::StartSearch(bool showProgress) {
  ShowProgress(showProgress);
  StopRequested = 0;
  EvaluationCount = 0;
  Current.clear();
  Solutions.Clear();
  Selected = nullptr;
  BestError = 1.0;
  StepBestError = 1.0;
}

void TFSWrapper::EndSearch(bool applyAtEnd) {
  StopRequested = 1;
  if (const TSolutionFS* best = Solutions.BestSolution()) Selected = &best->Attributes;
  if (applyAtEnd) ApplySelection();
  Changed();
}

// Changed lets window messages run, so StopRequested may become 1 before this returns; the calling
// loops test it before the next subset.
double TFSWrapper::Evaluate(const TListeIndividus& examples, const TAttributeList& subset) {
  ++EvaluationCount;
  const double error = EvaluateSubset(examples, subset);
  Changed();
  return error;
}

// With errors 0.20, 0.15, 0.15 for three remaining attributes the result is 1. A stop discards the
// step, since untried attributes might have scored lower; StepBestError may then hold a partial
// result, so use it only with an index of 0 or more.
int32_t TFSWrapper::BestAddition(const TListeIndividus& examples, const TAttributeList& remaining) {
  StepBestError = 1.0;
  int32_t chosen = -1;
  for (size_t i = 0; i < remaining.size() && !StopRequested; ++i) {
    TAttributeList subset = Current;
    subset.push_back(remaining[i]);
    const double error = Evaluate(examples, subset);
    if (ErrorBelow(error, StepBestError)) {
      StepBestError = error;
      chosen = static_cast<int32_t>(i);
    }
  }
  return StopRequested ? -1 : chosen;
}

// Removals are compared with each other, not with the error of Current, so the least harmful one
// is returned even if it raises the error.
int32_t TFSWrapper::BestRemoval(const TListeIndividus& examples) {
  StepBestError = 1.0;
  int32_t chosen = -1;
  for (size_t p = 0; p < Current.size() && !StopRequested; ++p) {
    TAttributeList subset = Current;
    subset.erase(subset.begin() + static_cast<std::ptrdiff_t>(p));
    const double error = Evaluate(examples, subset);
    if (ErrorBelow(error, StepBestError)) {
      StepBestError = error;
      chosen = static_cast<int32_t>(p);
    }
  }
  return StopRequested ? -1 : chosen;
}

// The search continues past a step that raises the error: 0.30, 0.20, 0.25 records three solutions
// and selects the second. Four candidates cost at most 4 + 3 + 2 + 1 = 10 evaluations.
void TFSWrapper::Run(const TListeIndividus* examples, bool applyAtEnd, bool showProgress) {
  StartSearch(showProgress);
  const TListeIndividus none;
  const TListeIndividus& learning = examples ? *examples : none;
  TAttributeList remaining = Candidates;
  while (Current.size() < Candidates.size() && !StopRequested) {
    const int32_t chosen = BestAddition(learning, remaining);
    if (chosen < 0) break;  // nothing scores below 1.0, or stopped: the step changes nothing
    // The index refers to remaining as BestAddition saw it, so the attribute is copied before the
    // erase shifts the list.
    Current.push_back(remaining[size_t(chosen)]);
    remaining.erase(remaining.begin() + chosen);
    RecordSolution(Current, StepBestError);
  }
  EndSearch(applyAtEnd);
}

}  // namespace varnel
