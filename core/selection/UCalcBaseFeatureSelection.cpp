/*
 * Keeps the solutions of a search, writes a chosen subset back to the grid and links a selection
 * to its progress window. A search adds solutions and moves BestIndex; ApplySelection then passes
 * the attributes of the best one to SetPredictiveAttributes, which can refuse. Changed is where
 * window messages run between steps, so StopRequested may differ after it returns.
 */
#include "core/selection/UCalcBaseFeatureSelection.h"

#include "core/data/grid/statgrid.h"
#include "core/data/model/UListeVariable.h"
#include "core/workbench/UAnalysisGrid.h"
#include "core/workbench/UCalcComiteLearning.h"
#include "core/workbench/UFrmMainCommands.h"

namespace varnel {

// The list holds pointers, so the returned reference survives later additions and ends with Clear.
TSolutionFS& TListSolutionFS::Add(std::unique_ptr<TSolutionFS> item) {
  Items.push_back(std::move(item));
  return *Items.back();
}

void TListSolutionFS::Clear() {
  Items.clear();
  BestIndex = 0;
}

// BestIndex is 0 after Clear, so the test against Count is what yields nullptr for an empty list.
TSolutionFS* TListSolutionFS::BestSolution() const {
  return BestIndex >= 0 && BestIndex < Count() ? Items[size_t(BestIndex)].get() : nullptr;
}

std::string JoinNames(const TAttributeList& attributes, const char* separator) {
  std::string text;
  for (size_t i = 0; i < attributes.size(); ++i) text += (i ? separator : "") + attributes[i]->Name;
  return text;
}

bool SetPredictiveAttributes(TAnalysisGrid& grid, const TAttributeList& attributes) {
  TObjectList& predictive = grid.GetPredictiveAttributes();
  // A learned model reads its attributes from the grid's list: as for the
  // class attribute, the analysis must be stopped first.
  const TComiteLearning* analysis = AnalysisObject();
  // Addresses are compared: an analysis that reads some other list does not block the change.
  if (analysis && analysis->Attributes == &predictive) {
    platform::ShowInformation(SStopAnalysisBeforeNewAttributes);
    return false;
  }
  predictive.DeleteAll();
  for (TDataVar* a : attributes) predictive.Add(a);
  if (auto* shown = dynamic_cast<TIOGrid*>(grid.GetStatGrid())) shown->ShowAttributeTree(grid.GetClassAttribute(), predictive);
  return true;
}

TBaseSelectVar::TBaseSelectVar(TAnalysisGrid* grid, const TAttributeList& inputs, TDataVar* classAttribute)
    : Grid(grid), ClassAttribute(classAttribute), Candidates(inputs) {}

TBaseSelectVar::~TBaseSelectVar() = default;

void TBaseSelectVar::ApplySelection() {
  if (!Grid) return;
  const TSolutionFS* best = Solutions.BestSolution();
  if (!best) return;  // a search that recorded nothing leaves the grid as it is
  // Points into a solution owned by Solutions, so it must not be used after Solutions.Clear.
  Selected = &best->Attributes;
  SetPredictiveAttributes(*Grid, best->Attributes);
}

void TBaseSelectVar::ShowProgress(bool show) {
  ShowProgressWindow = show ? 1 : 0;
  if (show) platform::Port().ShowResult(shared_from_this());
}

void TBaseSelectVar::Changed() {
  if (OnChange) OnChange();
  platform::Port().ProcessMessages();
}

}  // namespace varnel
