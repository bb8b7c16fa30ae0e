/*
 * Gives analysis code a view of a dataset that the caller owns. New columns go into the dataset
 * itself, while the class attribute, predictive list, priors and costs are held by the grid
 * object. Its references point at the dataset's own columns, so the dataset must outlive it.
 */
#include "core/workbench/UAnalysisGrid.h"

#include "core/data/counting/UTableauCroise.h"
#include "core/data/counting/UVecteur.h"
#include "core/data/grid/IOGrid.h"
#include "core/data/model/UListeVariable.h"
#include "platform/CodePage.h"

namespace varnel {

TDatasetAnalysisGrid::TDatasetAnalysisGrid(TListeVariable& dataset, std::string name)
    : Dataset(dataset), Name(std::move(name)) {
  Predictive.OwnsItems = false;
}

TDatasetAnalysisGrid::~TDatasetAnalysisGrid() { Predictive.DeleteAll(); }

int32_t TDatasetAnalysisGrid::GetExampleCount() const { return Dataset.ExampleCount; }

TDataVar& AppendUniqueColumn(TListeVariable& dataset, std::unique_ptr<TDataVar> column) {
  constexpr size_t kNameChars = 25;
  const std::string base = column->Name;
  for (int32_t k = 2; dataset.FindVariable(column->Name); ++k) {
    // Each try cuts the original base, so suffixes never pile up as "_2_3". A taken 25-character
    // name is cut to 23 before "_2" is added; a name already free is kept whole.
    const std::string suffix = "_" + std::to_string(k);
    column->Name = platform::Utf8Cut(base, kNameChars - suffix.size()) + suffix;
  }
  return *dataset.AddVariable(std::move(column));
}

TDataVar& TAnalysisGrid::AddColumn(std::unique_ptr<TDataVar> column) {
  return AppendUniqueColumn(GetDataset(), std::move(column));
}

TDataVar& TDatasetAnalysisGrid::AppendAttribute() {
  const int32_t p = Dataset.Count() + 1;
  auto column = Dataset.NewColumn("Var_" + std::to_string(p), Dataset.ExampleCount, 0);
  // Example numbers start at 1, so the last one equals ExampleCount.
  for (int32_t i = 1; i <= Dataset.ExampleCount; ++i) column->SetValue(i, MissingValue);
  return *Dataset.AddVariable(std::move(column));
}

void TDatasetAnalysisGrid::SetClassAttribute(TDataVar* attribute) {
  ClassAttribute = attribute;
  if (attribute) NewPriorsAndCosts(*attribute, Priors, Costs);
}

void TDatasetAnalysisGrid::SetPredictiveAttributes(std::initializer_list<std::string> names) {
  Predictive.DeleteAll();
  for (const auto& name : names)
    if (TDataVar* column = Dataset.FindVariable(name)) Predictive.Add(column);
}

}  // namespace varnel
