// The main window's access to a learning set, over a dataset analysis grid:
// for the tests of the commands that need only the definition of the analysis
// and the two example lists. Selecting all examples makes every example a
// learning one, as the learning-set grid does.
#pragma once

#include "UAnalysisGrid.h"
#include "UFrmMainCommands.h"
#include "UListeIndividus.h"

namespace varnel::test {

class TDatasetAccess : public TLearningSetAccess {
 public:
  explicit TDatasetAccess(TDatasetAnalysisGrid& grid) : Grid(grid) {}
  TDataVar* ClassAttribute() const override { return Grid.GetClassAttribute(); }
  const TObjectList& PredictiveAttributes() const override { return Grid.GetPredictiveAttributes(); }
  void ClearAttributeSelection() override {}
  void SetEditing(bool) override {}
  TAnalysisGrid& AnalysisGrid() override { return Grid; }
  const TListeIndividus& LearningExamples() const override { return Learning; }
  const TListeIndividus& IdleExamples() const override { return Idle; }
  void SelectAllExamples() override {
    Learning.SetSize(Grid.GetExampleCount());
    Learning.FillAll();
  }
  void SelectActiveExamples() override {}
  TDatasetAnalysisGrid& Grid;
  TListeIndividus Learning, Idle;
};

}  // namespace varnel::test
