// Attribute selection: the base of every selection method, the record of one
// evaluated subset and the list of them.
//
// A selection chooses a subset of the grid's predictive attributes. The
// wrappers (UCalcBaseWrapper, UCalcBEWrapper, UCalcStepwiseWrapper) score
// subsets with a resampling estimate of the current method's error; the
// filters (UCalcRelief, UCalcTentativePODBUT, UCalcPartialCorrelation,
// UCalcBootstrapPartialCorrelation, UCalcMIFS) score attributes without a
// learner. Every method runs on the GUI thread and lets window messages run
// through the port between its steps: its progress window (a result object
// shown through the port, holding the selection) sets StopRequested, and the
// loop ends at its next test, keeping what it reached.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/UiPort.h"

namespace varnel {

class TAnalysisGrid;
class TDataVar;
class TListeIndividus;

using TAttributeList = std::vector<TDataVar*>;  // column references, never owned

// One evaluated subset.
struct TSolutionFS {
  virtual ~TSolutionFS() = default;
  double Error = 1.0;
  TAttributeList Attributes;  // in the order of the subset
};

// The solutions of a search, owned, and the best one.
class TListSolutionFS {
 public:
  int32_t Count() const { return static_cast<int32_t>(Items.size()); }
  TSolutionFS& Get(int32_t i) const { return *Items[size_t(i)]; }
  TSolutionFS& Add(std::unique_ptr<TSolutionFS> item);
  void Clear();
  // The item at BestIndex; nullptr without solutions.
  TSolutionFS* BestSolution() const;
  int32_t BestIndex = 0;

 private:
  std::vector<std::unique_ptr<TSolutionFS>> Items;
};

// The names of the attributes joined by the separator.
std::string JoinNames(const TAttributeList& attributes, const char* separator);

// The grid's predictive attributes := the list, in its order, and the grid's
// attribute tree redrawn (when the grid is shown). While an analysis learned
// on the grid exists, "Stop analysis before definition of new attributes"
// instead, and false.
bool SetPredictiveAttributes(TAnalysisGrid& grid, const TAttributeList& attributes);

class TBaseSelectVar : public platform::ResultObject, public std::enable_shared_from_this<TBaseSelectVar> {
 public:
  // grid may be nil (the selection then never writes back); inputs are the
  // candidate attributes, in order.
  TBaseSelectVar(TAnalysisGrid* grid, const TAttributeList& inputs, TDataVar* classAttribute);
  ~TBaseSelectVar() override;

  // Runs the search on the examples (nil for the filters that draw their own
  // sample, or take all the grid's rows); with applyAtEnd the best solution
  // becomes the grid's predictive attributes at the end; with showProgress
  // the progress window opens first (the selection must then be held by a
  // shared_ptr, which the window shares).
  virtual void Run(const TListeIndividus* examples, bool applyAtEnd, bool showProgress) = 0;
  // Without a grid or a solution, nothing. Otherwise Selected := the best
  // solution's attributes, and they become the grid's predictive attributes
  // (SetPredictiveAttributes).
  virtual void ApplySelection();

  // The progress window: with show set, ShowProgressWindow := 1 and the
  // window of WindowClass() opens on this object; otherwise 0.
  void ShowProgress(bool show);
  // Tells the window that what it shows changed, then lets window messages run.
  void Changed();

  TAnalysisGrid* Grid;
  TDataVar* ClassAttribute;
  TAttributeList Candidates;
  TAttributeList Current;
  const TAttributeList* Selected = nullptr;  // the attributes of the solution applied last
  int32_t EvaluationCount = 0;
  uint8_t StopRequested = 0;
  uint8_t ShowProgressWindow = 0;
  TListSolutionFS Solutions;

  // Set by the window while it is open: it refreshes what it shows.
  std::function<void()> OnChange;
};

}  // namespace varnel
