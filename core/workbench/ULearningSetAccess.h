// The learning-set grid as the workbench reaches it: the main window's
// commands (TLearningSetAccess) and the analysis object with its learners
// (TAnalysisGrid) work on the learning-set editor's grid through this one
// adapter.
#pragma once

#include "core/data/grid/ApprentissageGrid.h"
#include "core/workbench/UAnalysisGrid.h"
#include "core/workbench/UFrmMainCommands.h"

namespace varnel {

class TLearningSetGrid : public TLearningSetAccess, public TAnalysisGrid {
 public:
  explicit TLearningSetGrid(TApprentissageGrid& grid) : Grid(grid) {}
  TApprentissageGrid& LearningGrid() const { return Grid; }

  // ---- TLearningSetAccess ----
  TDataVar* ClassAttribute() const override { return Grid.ClassAttribute; }
  const TObjectList& PredictiveAttributes() const override { return Grid.PredictiveAttributes; }
  void ClearAttributeSelection() override;
  void SetEditing(bool on) override { Grid.SetEditing(on); }
  void SetAnalysisRunning(bool on) override { Grid.SetAnalysisRunning(on); }
  TAnalysisGrid& AnalysisGrid() override { return *this; }
  const TListeIndividus& LearningExamples() const override { return Grid.GetLearningExamples(); }
  const TListeIndividus& IdleExamples() const override { return Grid.GetIdleExamples(); }
  void SelectAllExamples() override { Grid.SelectAll(); }
  void SelectActiveExamples() override { Grid.SelectActiveExamples(); }
  void DefineAttributes(int32_t mode) override { Grid.DefineAttributes(mode); }
  int32_t& PositiveClass() override { return Grid.PositiveClass; }

  // ---- TAnalysisGrid ----
  TListeVariable& GetDataset() override { return Grid.GetDataset(); }
  std::string GetDatasetName() const override { return Grid.GetFileName(); }
  int32_t GetExampleCount() const override { return Grid.GetExampleCount(); }
  TDataVar* GetClassAttribute() const override { return Grid.ClassAttribute; }
  TObjectList& GetPredictiveAttributes() override { return Grid.PredictiveAttributes; }
  TVecteur* GetPriors() const override { return Grid.Priors.get(); }
  TTableauCroise* GetCosts() const override { return Grid.Costs.get(); }
  // The grid widens by one column "Var_<p>" of missing values.
  TDataVar& AppendAttribute() override;
  // The column goes to the dataset under a unique name and the grid widens to show it.
  TDataVar& AddColumn(std::unique_ptr<TDataVar> column) override;
  TStatGrid* GetStatGrid() const override { return &Grid; }

 private:
  TApprentissageGrid& Grid;
};

}  // namespace varnel
