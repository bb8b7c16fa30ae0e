// The decision-list window, as the learner holds it: one top-level node per
// rule ("IF ... THEN ..." for the first, "ELSE " and the rule's text for the
// others) and the default rule last ("ELSE (DEFAULT RULE) " and its
// conclusion). "&Decision list management" copies the list's text to the
// clipboard or saves it to a text file, and hands the rules to the
// knowledge-base management window; "Prune rules here" cuts the list at a
// node. The Qt window (ui/URuleInductionForms) shows this object.
//
// The window reads the learner's rule list, which it does not own, until the
// learner lets go of it (Release) or learns again (ForgetRules).
#pragma once

#include <string>
#include <vector>

#include "core/workbench/UFrmBaseLearning.h"

namespace varnel {

class TBaseRegle;
class TRegle;

inline constexpr const char* SDecisionListWindowCaption = "Decision List";
inline constexpr const char* SDecisionListSaveTitle = "Save decision list as text";
inline constexpr const char* SDecisionListSaveFilter = "Decision list as text|*.txt";
inline constexpr const char* SDecisionListSaveDefaultExt = "TXT";

class TFrmDecisionList : public TFrmLearning {
 public:
  struct TNodeItem {
    std::string Text;
    TRegle* Rule = nullptr;  // the default rule for the last node
  };

  std::string WindowClass() const override { return "TFrmDecisionList"; }
  std::string Caption() const override { return SDecisionListWindowCaption; }

  // model: the learner's rule list. Keeps it with the class attribute, the
  // grid and the attributes, and builds the nodes.
  void ShowModel(TObject* model, TDataVar* classAttribute, TAnalysisGrid* grid, TObjectList* attributes) override;
  void ForgetRules();

  // Copytoclipboard1Click: the list's text on the clipboard.
  void CopyToClipboard();
  // Savetotextfile1Click: asks for a file ("Save decision list as text") and
  // writes the text into it, replacing it; a file that cannot be written is
  // reported.
  void SaveToTextFile();
  // Pruneruleshere1Click on node `node` (0-based; -1 none): the node's rule
  // and every rule after it add their counts, from the last upwards, to the
  // default rule's and leave the list; the default rule's conclusion is
  // chosen again without a reference and the nodes are rebuilt. Nothing for
  // no node or the default rule's node.
  void PruneRulesHere(int32_t node);
  // CreateKBS1Click: a new rule base with a copy of every rule in order and
  // of the default rule last, evaluated over the grid's learning examples
  // with conclusions chosen afresh, handed to the knowledge-base management
  // window of the grid.
  void CreateKBS();

  TBaseRegle* RuleList = nullptr;
  TDataVar* ClassAttribute = nullptr;
  TObjectList* Attributes = nullptr;
  TAnalysisGrid* Grid = nullptr;
  std::vector<TNodeItem> Nodes;

 private:
  void BuildNodes();
};

}  // namespace varnel
