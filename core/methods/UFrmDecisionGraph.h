// The model window of the tree learners, as the learner holds it.
//
// For now the window shows the tree as indented text (TreeText): ShowModel
// takes a snapshot of the node list's lines, so the window never reads the
// learner's nodes afterwards.
#pragma once

#include <string>
#include <vector>

#include "UFrmBaseLearning.h"

namespace varnel {

class TListeNode;

inline constexpr const char* SDecisionTreeCaption = "Decision tree...";

class TFrmShowDecisionGraph : public TFrmLearning {
 public:
  std::string WindowClass() const override { return "TFrmShowDecisionGraph"; }
  std::string Caption() const override { return SDecisionTreeCaption; }

  // model: the learner's TListeNode.
  void ShowModel(TObject* model, TDataVar* classAttribute, TAnalysisGrid* grid, TObjectList* attributes) override;

  std::vector<std::string> Lines;  // the tree as indented text
};

}  // namespace varnel
