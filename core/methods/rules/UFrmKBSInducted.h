// The rule-base window of the rule learners, as the learner holds it: the
// rules in a list (number, "If", premise, "then", conclusion, support,
// confidence, lift) in a display order the user sorts by column, the number
// of rules above and the default rule's class counts below. "Prune rules
// here" cuts the list at a row, the cut rules' counts going to the default
// rule; "Create KBS..." hands a copy of the rules to the knowledge-base
// management window of the learning-set grid. The Qt window
// (ui/URuleInductionForms) shows this object and forwards clicks and menus.
//
// The window reads the learner's rule base, which it does not own, until the
// learner lets go of it (Release) or learns again (ForgetRules).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/data/counting/UListeIndividus.h"
#include "core/workbench/UFrmBaseLearning.h"

namespace varnel {

class TBaseRegle;
class TRegle;

inline constexpr const char* SRuleBaseWindowCaption = "Rule base";
inline constexpr const char* SSelectItemFirst = "You must select an item before";

// Fills a temporary column with one key per rule number and sorts the order
// on it (ascending or descending): the display order of a rule list.
void SortRuleOrder(TListeIndividus& order, const std::vector<float>& keyByRule, bool ascending);
// Hands a rule base to the knowledge-base management window of the grid
// shown in a window (which takes it over); nothing when there is none.
void HandRulesToGrid(TAnalysisGrid& grid, std::unique_ptr<TBaseRegle> rules);
// The rules evaluated over the grid's learning examples, on the attributes
// (the grid's predictive ones when null), with conclusions chosen afresh, then
// handed to the grid as HandRulesToGrid does. The grid is shown in a window.
void EvaluateAndHandRulesToGrid(TAnalysisGrid& grid, TDataVar& classAttribute, TObjectList* attributes,
                                std::unique_ptr<TBaseRegle> rules);
// The rule's class counts (entries 0..K, as far as both go) added to those of
// the base's default rule, when the rule leaves the base.
void AddCountsToDefaultRule(TBaseRegle& base, const TRegle& rule);

class TFrmKBSInducted : public TFrmLearning {
 public:
  // The list's columns.
  enum TColumn : int32_t { ColNumber, ColIf, ColPremise, ColThen, ColConclusion, ColSupport, ColConfidence, ColLift };
  static const std::vector<std::string>& ColumnCaptions();

  struct TRow {
    std::vector<std::string> Cells;  // one per column
    TRegle* Rule = nullptr;
  };

  std::string WindowClass() const override { return "TFrmKBSInducted"; }
  std::string Caption() const override { return SRuleBaseWindowCaption; }

  // model: the learner's rule base. Keeps it with the class attribute, the
  // grid and the attributes; the top text " Number of rules : " R; the
  // display order 1..R; fills the list.
  void ShowModel(TObject* model, TDataVar* classAttribute, TAnalysisGrid* grid, TObjectList* attributes) override;
  // The learner is about to free the rules.
  void ForgetRules();

  // LstRulesColumnClick: sorts the display order by the column's key and
  // refills the list. "N°" by rule number, "Premise" by the length of the
  // premise text, "Conclusion" by the position of the concluded category,
  // always ascending; "Support", "Confidence" and "Lift" each flip their own
  // direction first (ascending on the first click, descending on the next).
  // The unnamed columns do nothing.
  void ColumnClick(int32_t column);
  // Pruneruleshere1Click: with no row selected (-1) the warning "You must
  // select an item before"; otherwise the rules of that row and of every row
  // after it add their counts (entries 0..K) to the default rule's and leave
  // the base; the order becomes 1..R' and the list is refilled.
  void PruneRulesHere(int32_t row);
  // CreateKBS1Click: a new rule base for the class attribute with a copy of
  // every rule in display order, evaluated over the grid's learning examples
  // with conclusions chosen afresh, handed to the knowledge-base management
  // window of the grid. Nothing without a grid shown in a window.
  void CreateKBS();

  TBaseRegle* RuleBase = nullptr;
  TDataVar* ClassAttribute = nullptr;
  TObjectList* Attributes = nullptr;
  TAnalysisGrid* Grid = nullptr;
  TListeIndividus Order;  // rule numbers (1-based) in display order
  uint8_t SupportDirection = 0, ConfidenceDirection = 0, LiftDirection = 0;

  // What the window shows.
  std::string TopText;
  std::string BottomText;
  std::vector<TRow> Rows;

 private:
  void ResetOrder();
  void FillList();
};

}  // namespace varnel
