#include "UAnalysisGrid.h"

#include "IOGrid.h"

#include "UListeVariable.h"
#include "UTableauCroise.h"
#include "UVecteur.h"

namespace varnel {

TDatasetAnalysisGrid::TDatasetAnalysisGrid(TListeVariable& dataset, std::string name)
    : Dataset(dataset), Name(std::move(name)) {
  Predictive.OwnsItems = false;
}

TDatasetAnalysisGrid::~TDatasetAnalysisGrid() { Predictive.DeleteAll(); }

int32_t TDatasetAnalysisGrid::GetExampleCount() const { return Dataset.ExampleCount; }

TDataVar& TDatasetAnalysisGrid::AppendAttribute() {
  const int32_t p = Dataset.Count() + 1;
  auto column = Dataset.NewColumn("Var_" + std::to_string(p), Dataset.ExampleCount, 0);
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
