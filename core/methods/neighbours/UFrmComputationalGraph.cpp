/*
 * Keeps the edge statistics and attribute names of the last model shown, and formats the
 * statistics as panel texts on request.
 */
#include "core/methods/neighbours/UFrmComputationalGraph.h"

#include "core/data/files/UNumberFormat.h"
#include "core/data/model/UListeVariable.h"
#include "core/workbench/UAnalysisGrid.h"

namespace varnel {

void TFrmGeometricalGraph::ShowModel(TObject* model, TDataVar*, TAnalysisGrid* grid, TObjectList* attributes) {
  // The window owns the model whatever its type: one that is not a TVecteur is deleted here, and
  // null just drops the previous statistics.
  Statistics.reset(dynamic_cast<TVecteur*>(model));
  if (model && !Statistics) delete model;
  AttributeNames.clear();
  if (grid) {
    const TListeVariable& dataset = grid->GetDataset();
    for (int32_t i = 0; i < dataset.Count(); ++i) AttributeNames.push_back(dataset.GetVariable(i)->Name);
  } else if (attributes) {
    for (TObject* a : *attributes) AttributeNames.push_back(static_cast<TDataVar*>(a)->Name);
  }
  // Index 0 selects the first name, -1 nothing when the list is empty.
  Abscissa = Ordinate = AttributeNames.empty() ? -1 : 0;
  Changed();
}

namespace {
// No vector, or one too short, reads as 0, so the texts work before any model is shown.
float Entry(const TVecteur* v, int32_t i) { return v && v->K >= i ? v->GetValue(i) : 0.0f; }
}  // namespace

std::string TFrmGeometricalGraph::EdgesText() const {
  return "Edges : " + FormatFloatFixed(Entry(Statistics.get(), 1), 0);
}

std::string TFrmGeometricalGraph::CutText() const {
  return "Cutted : " + FormatFloatFixed(Entry(Statistics.get(), 2), 0);
}

std::string TFrmGeometricalGraph::RatioText() const {
  if (Entry(Statistics.get(), 1) <= 0) return "Ratio : -";
  return "Ratio : " + FormatFloatFixed(Entry(Statistics.get(), 3), 4);
}

}  // namespace varnel
