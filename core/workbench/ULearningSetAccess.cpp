/*
 * Passes the clearing of the attribute selection and two ways of widening the dataset on to the
 * wrapped grid; both widening calls commit a pending cell edit before the columns change and
 * repaint afterwards.
 */
#include "core/workbench/ULearningSetAccess.h"

namespace varnel {

void TLearningSetGrid::ClearAttributeSelection() {
  Grid.SetClassAttribute(nullptr);
  Grid.PredictiveAttributes.DeleteAll();
  Grid.ShowAttributeTree(nullptr, Grid.PredictiveAttributes);
}

TDataVar& TLearningSetGrid::AppendAttribute() {
  Grid.CommitEdit();
  Grid.SetVariableCount(Grid.GetVariableCount() + 1);
  Grid.Invalidate();
  // The variable just added is the last one, at index Count() - 1.
  return *Grid.GetDataset().GetVariable(Grid.GetDataset().Count() - 1);
}

TDataVar& TLearningSetGrid::AddColumn(std::unique_ptr<TDataVar> column) {
  Grid.CommitEdit();
  TDataVar& added = TAnalysisGrid::AddColumn(std::move(column));
  Grid.SetDimensions(Grid.GetExampleCount(), Grid.GetDataset().Count());
  Grid.Invalidate();
  return added;
}

}  // namespace varnel
