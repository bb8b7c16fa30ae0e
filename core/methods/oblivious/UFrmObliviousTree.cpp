/*
 * Turns a learned model into the window's texts. Each ShowModel empties its list, refills it if
 * the model has the expected type, derives the label from the list and then calls Changed. A null
 * model or one of another type therefore shows "0 selected".
 */
#include "core/methods/oblivious/UFrmObliviousTree.h"

#include "core/data/counting/UProposition.h"
#include "core/data/files/UNumberFormat.h"
#include "core/methods/oblivious/UCalcMVObliviousTree.h"

namespace varnel {

std::string SelectedCountText(size_t n) { return std::to_string(n) + " selected"; }

void TFrmObliviousTree::ShowModel(TObject* model, TDataVar*, TAnalysisGrid*, TObjectList*) {
  LstProposition.clear();
  if (const auto* selected = dynamic_cast<const TObjectList*>(model))
    for (TObject* item : *selected)
      if (const auto* premise = dynamic_cast<const TPremisse*>(item)) LstProposition.push_back(premise->GetText());
  // Counts the texts listed, not the model's items, so an item that is no premise is left out of
  // both.
  Label1 = SelectedCountText(LstProposition.size());
  Changed();
}

void TFrmMVObliviousTree::ShowModel(TObject* model, TDataVar*, TAnalysisGrid*, TObjectList*) {
  LstVariables.clear();
  // Reset first, so that a model of another type does not keep the previous averages.
  PairwiseAverage = TschuprowAverage = 0;
  if (const auto* tree = dynamic_cast<const TMVODTree*>(model)) {
    for (TObject* item : tree->Selected) LstVariables.push_back(static_cast<const TDataVar*>(item)->Name);
    PairwiseAverage = tree->PairwiseAverage;
    TschuprowAverage = tree->TschuprowAverage;
  }
  Label1 = SelectedCountText(LstVariables.size());
  Changed();
}

std::string TFrmMVObliviousTree::CorrCellText(int col, int row) const {
  if (row == 1) return col == 0 ? "Corr. pairwise" : col == 1 ? FormatFloatFixed(PairwiseAverage, 4) : "";
  if (row == 2) return col == 0 ? "Corr. Tschuprow" : col == 1 ? FormatFloatFixed(TschuprowAverage, 4) : "";
  if (row == 0) return col == 0 ? SCorrMeasureTitle : col == 1 ? SCorrAverageTitle : "";
  return {};
}

}  // namespace varnel
