// The model windows of the discriminant analyses, as the learners hold them.
//
// TFrmLinearDA shows the coefficient table under "Discriminant functions":
// one row per attribute and a last row "Constant", one column per class. A
// class left out of the model (prior 0) shows empty cells.
//
// TFrmQuadraticDA (shown maximised) shows the overall correlation matrix
// under "Correlation matrix", the class means under "Conditional average",
// and, under "Partial correlation matrix", the correlation matrix of the
// class whose tab is selected (TabControlChange; the first one when the model
// is shown). All three tables show 4 decimals.
//
// The windows keep references to the class attribute, the attributes, the
// grid and, for the quadratic one, the list of class correlation matrices
// (none owned); the learner releases the window before they go.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/data/grid/U_SaveCopyGrid.h"
#include "core/workbench/UFrmBaseLearning.h"

namespace varnel {

class TMatrice;

inline constexpr const char* SLinearDACaption = "Linear discriminant analysis results";
inline constexpr const char* SQuadraticDACaption = "Quadratic discriminant analysis results";
inline constexpr const char* SDiscriminantFunctions = "Discriminant functions";
inline constexpr const char* SCorrelationMatrix = "Correlation matrix";
inline constexpr const char* SConditionalAverage = "Conditional average";
inline constexpr const char* SPartialCorrelationMatrix = "Partial correlation matrix";
inline constexpr const char* SConstantRow = "Constant";

class TFrmLinearDA : public TFrmLearning {
 public:
  TFrmLinearDA() : SvGridScore(std::make_shared<TSaveCopyGrid>()) {}
  std::string WindowClass() const override { return "TFrmLinearDA"; }
  std::string Caption() const override { return SLinearDACaption; }

  // model: a list holding the coefficient table (TMatrice p x K).
  void ShowModel(TObject* model, TDataVar* classAttribute, TAnalysisGrid* grid, TObjectList* attributes) override;

  TDataVar* ClassAttribute = nullptr;
  TObjectList* Attributes = nullptr;
  TAnalysisGrid* Grid = nullptr;
  std::shared_ptr<TSaveCopyGrid> SvGridScore;
};

class TFrmQuadraticDA : public TFrmLearning {
 public:
  TFrmQuadraticDA();
  std::string WindowClass() const override { return "TFrmQuadraticDA"; }
  std::string Caption() const override { return SQuadraticDACaption; }

  // model: a list holding the overall correlation (TMatrice p x p), the
  // means (TMatrice p x K) and the list of class correlations (TObjectList of
  // K TMatrice p x p). Selects the first tab.
  void ShowModel(TObject* model, TDataVar* classAttribute, TAnalysisGrid* grid, TObjectList* attributes) override;
  // Shows the correlation matrix of the class of the tab (0-based).
  void TabControlChange(int32_t tab);

  bool Maximised = true;
  TDataVar* ClassAttribute = nullptr;
  TObjectList* Attributes = nullptr;
  TAnalysisGrid* Grid = nullptr;
  const TObjectList* ClassCorrelations = nullptr;
  std::vector<std::string> Tabs;  // the class labels
  int32_t TabIndex = -1;
  std::shared_ptr<TSaveCopyGrid> SvGridCorrelation;
  std::shared_ptr<TSaveCopyGrid> SvGridAverage;
  std::shared_ptr<TSaveCopyGrid> SvGridCorrPerClass;

 private:
  // The p attribute rows of a matrix's cells 1..R x 1..C into a table, the
  // column names given.
  void FillTable(TSaveCopyGrid& table, const TMatrice& matrix, const std::vector<std::string>& columns) const;
  std::vector<std::string> AttributeNames() const;
};

// The attributes' names, in list order.
std::vector<std::string> AttributeNames(const TObjectList* attributes);

}  // namespace varnel
