// The model windows of the oblivious trees, without widgets: the selected
// tests in a list, their number, and for the multi-valued tree the average
// associations of its selection.
#pragma once

#include <string>
#include <vector>

#include "core/workbench/UFrmBaseLearning.h"

namespace varnel {

inline constexpr const char* SObliviousTreeCaption = "Binary Oblivious Tree";
inline constexpr const char* SMVObliviousTreeCaption = "Multi-valued Oblivious Tree";

// "<n> selected".
std::string SelectedCountText(size_t n);

class TFrmObliviousTree : public TFrmLearning {
 public:
  std::string WindowClass() const override { return "TFrmObliviousTree"; }
  std::string Caption() const override { return SObliviousTreeCaption; }

  // model: the list of the selected premises. LstProposition gets each
  // premise's text, Label1 their number.
  void ShowModel(TObject* model, TDataVar* classAttribute, TAnalysisGrid* grid, TObjectList* attributes) override;

  std::vector<std::string> LstProposition;
  std::string Label1;
};

inline constexpr const char* SCorrMeasureTitle = "Correlation";
inline constexpr const char* SCorrAverageTitle = "Average";

class TFrmMVObliviousTree : public TFrmLearning {
 public:
  std::string WindowClass() const override { return "TFrmMVObliviousTree"; }
  std::string Caption() const override { return SMVObliviousTreeCaption; }

  // model: the learner (TMVODTree). LstVariables gets the selected
  // attributes' names, Label1 their number, StgCorr the averages.
  void ShowModel(TObject* model, TDataVar* classAttribute, TAnalysisGrid* grid, TObjectList* attributes) override;
  // StgCorr, two columns and three rows: "Corr. pairwise" and the pairwise
  // average in row 1, "Corr. Tschuprow" and the Tschuprow average in row 2
  // ("0.0000"); row 0 titles the columns: "Correlation", "Average".
  std::string CorrCellText(int col, int row) const;

  std::vector<std::string> LstVariables;
  std::string Label1;
  double PairwiseAverage = 0, TschuprowAverage = 0;
};

}  // namespace varnel
