// The model window of naive Bayes, as the learner holds it.
//
// The window shows the priors in a result table (SvPriors), the input
// attributes and their premises in a tree (TreeNaive) under the root
// "Predictive attributes", and, for the attribute chosen in the tree, its
// table of conditional probabilities in a grid (Probas): one row per class,
// one column per premise. Only the root and the attribute nodes can be
// chosen.
//
// The window keeps references to the learner's priors and tables (none owned);
// the learner releases the window before they go, and a new ShowModel
// forgets the table shown.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/data/grid/U_SaveCopyGrid.h"
#include "core/workbench/UFrmBaseLearning.h"

namespace varnel {

class TTableProba;
class TVecteur;

inline constexpr const char* SNaiveBayesCaption = "Naive Bayes";
inline constexpr const char* SPredictiveAttributesRoot = "Predictive attributes";

class TFrmNaiveBayes : public TFrmLearning {
 public:
  // One node of TreeNaive.
  struct TTreeItem {
    std::string Text;
    int32_t Parent = -1;             // index of the parent node; -1 for the root
    TTableProba* Table = nullptr;    // the attribute nodes' table
    int32_t ChildCount = 0;
  };

  TFrmNaiveBayes();
  std::string WindowClass() const override { return "TFrmNaiveBayes"; }
  std::string Caption() const override { return SNaiveBayesCaption; }

  // model: a list holding the priors vector (TVecteur) and the list of tables
  // (a TObjectList of TTableProba). Fills SvPriors and TreeNaive, gives Probas
  // K + 1 rows and forgets the table shown.
  void ShowModel(TObject* model, TDataVar* classAttribute, TAnalysisGrid* grid, TObjectList* attributes) override;

  // TreeNaiveChanging: the selection may move only to a node with children.
  bool CanSelect(int32_t item) const;
  // TreeNaiveChange: an attribute node makes its table the one shown (Probas
  // gets P + 1 columns and is shown); any other node clears it.
  void SelectItem(int32_t item);
  // ProbasDrawCell: no table shown: ""; row 0 titles the columns: the class
  // attribute's name over column 0, each premise's text over its column;
  // column 0: the class label of the row; other cells: the probability,
  // "0.0000".
  std::string ProbasCellText(int32_t col, int32_t row) const;

  TDataVar* ClassAttribute = nullptr;
  TObjectList* Attributes = nullptr;
  TAnalysisGrid* Grid = nullptr;
  const TVecteur* Priors = nullptr;
  const TObjectList* Tables = nullptr;
  TTableProba* CurrentTable = nullptr;

  std::shared_ptr<TSaveCopyGrid> SvPriors;  // K rows, 4 decimals, column 1 named after the class
  std::vector<TTreeItem> TreeNaive;         // in creation order: the root, then each attribute and its premises
  int32_t ProbasRowCount = 1;
  int32_t ProbasColCount = 1;
  bool ProbasVisible = false;
};

}  // namespace varnel
