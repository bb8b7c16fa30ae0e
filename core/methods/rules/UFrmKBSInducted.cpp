/*
 * An induced rule base is shown as a table that can be sorted, cut and handed to the
 * knowledge-base management window. Order holds the rule numbers, from 1, in display order;
 * FillList builds the rows from it, and pruning and export follow it too. Sorting therefore
 * changes which rules a cut removes, but never moves the rules in the base. Rows and RuleBase
 * point to rules owned by the learner, so ForgetRules must run before those are freed.
 */
#include "core/methods/rules/UFrmKBSInducted.h"

#include "core/data/files/UNumberFormat.h"
#include "core/data/grid/ApprentissageGrid.h"
#include "core/data/model/UListeVariable.h"
#include "core/workbench/UAnalysisGrid.h"
#include "core/workbench/UCalcStructRegleClassifieur.h"
#include "core/workbench/UFrmKBSManagementCommands.h"

namespace varnel {

// The keys become the values of a temporary variable in which "example" r stands for rule r, so
// the sort for example lists can order rules. Keys 0.5, 0.9 and 0.7 give the order 1, 3, 2 when
// ascending. The list must hold only numbers from 1 to the number of keys.
void SortRuleOrder(TListeIndividus& order, const std::vector<float>& keyByRule, bool ascending) {
  const auto n = int32_t(keyByRule.size());
  TDataVar column("", nullptr, n, 0);
  for (int32_t r = 1; r <= n; ++r) column.SetValue(r, keyByRule[size_t(r - 1)]);
  const TDataVar* columns[] = {&column};
  order.SortOnVariables(columns, ascending);
}

// Hands a rule base to the knowledge-base management window of the grid:
// through the learning-set grid itself when it is one (the window then
// follows the grid's dataset), else over its dataset and example lists.
void HandRulesToGrid(TAnalysisGrid& grid, std::unique_ptr<TBaseRegle> rules) {
  TStatGrid* statGrid = grid.GetStatGrid();
  if (!statGrid) return;
  if (auto* learningGrid = dynamic_cast<TApprentissageGrid*>(statGrid)) {
    ManageKnowledgeBase(*learningGrid, std::move(rules));
    return;
  }
  ManageKnowledgeBase(statGrid->GetDataset(), statGrid->GetLearningExamples(), statGrid->GetIdleExamples(),
                      std::move(rules));
}

void EvaluateAndHandRulesToGrid(TAnalysisGrid& grid, TDataVar& classAttribute, TObjectList* attributes,
                                std::unique_ptr<TBaseRegle> rules) {
  // Without a list of attributes from the learner, the grid's predictive attributes are used. The
  // caller must already have checked that the grid has a TStatGrid, since the next statement uses
  // it directly.
  TObjectList& evaluated = attributes ? *attributes : grid.GetPredictiveAttributes();
  rules->Evaluate(classAttribute, evaluated, nullptr, true, grid.GetStatGrid()->GetLearningExamples());
  HandRulesToGrid(grid, std::move(rules));
}

void AddCountsToDefaultRule(TBaseRegle& base, const TRegle& rule) {
  TVecteur& counts = base.DefaultRule->Distribution;
  // Entry 0 is the total, so starting there keeps it in step with the classes: (5, 2, 3) plus (4,
  // 4, 0) gives (9, 6, 3). The double bound stops at the shorter vector.
  for (int32_t c = 0; c <= counts.K && c <= rule.Distribution.K; ++c)
    counts.Data[size_t(c)] += rule.Distribution.Data[size_t(c)];
}

const std::vector<std::string>& TFrmKBSInducted::ColumnCaptions() {
  static const std::vector<std::string> captions = {"N°", "", "Premise", "", "Conclusion", "Support", "Confidence",
                                                    "Lift"};
  return captions;
}

void TFrmKBSInducted::ShowModel(TObject* model, TDataVar* classAttribute, TAnalysisGrid* grid,
                                TObjectList* attributes) {
  RuleBase = dynamic_cast<TBaseRegle*>(model);
  ClassAttribute = classAttribute;
  Grid = grid;
  Attributes = attributes;
  // FillList walks Order, so the order must match the new rule base before the rows are built.
  ResetOrder();
  FillList();
  Changed();
}

void TFrmKBSInducted::ForgetRules() {
  RuleBase = nullptr;
  Rows.clear();
  Order = TListeIndividus();
}

void TFrmKBSInducted::ResetOrder() {
  const int32_t n = RuleBase ? RuleBase->Count() : 0;
  Order = TListeIndividus(n);
  Order.FillAll();
  TopText = " Number of rules : " + std::to_string(n);
}

void TFrmKBSInducted::FillList() {
  Rows.clear();
  BottomText.clear();
  if (!RuleBase) return;
  for (int32_t position = 1; position <= Order.Size(); ++position) {
    // The row keeps the rule's number in the base, so the first column still identifies the rule
    // after a sort. Numbers start at 1 and GetRegle at 0.
    const int32_t number = Order.Get(position);
    TRegle* rule = RuleBase->GetRegle(number - 1);
    Rows.push_back({{std::to_string(number), "If", rule->GetPremiseText(), "then", rule->GetConclusionText(),
                     FormatFloatFixed(rule->Distribution.GetValue(0), 0), FormatFloatFixed(rule->Accuracy, 3),
                     FormatFloatFixed(rule->LiftMeasure, 3)},
                    rule});
  }
  BottomText = " Default rule : [";
  const TVecteur& counts = RuleBase->DefaultRule->Distribution;
  // Without a class attribute there are no labels to show, and the brackets stay empty.
  if (ClassAttribute)
    for (int32_t c = 1; c <= ClassAttribute->Categories->Count() && c <= counts.K; ++c) {
      if (c > 1) BottomText += " , ";
      BottomText += ClassAttribute->Categories->GetModalite(c - 1)->Label + ":" + FormatFloatFixed(counts.GetValue(c), 0);
    }
  BottomText += "]";
}

void TFrmKBSInducted::ColumnClick(int32_t column) {
  if (!RuleBase) return;
  bool ascending = true;
  uint8_t* direction = nullptr;
  switch (column) {
    case ColSupport: direction = &SupportDirection; break;
    case ColConfidence: direction = &ConfidenceDirection; break;
    case ColLift: direction = &LiftDirection; break;
    case ColNumber:
    case ColPremise:
    case ColConclusion: break;
    default: return;
  }
  // Support, confidence and lift each remember their own direction, and a click flips it before
  // sorting: a stored 0 becomes 1 and sorts ascending, the next click descending. The other
  // columns always sort ascending.
  if (direction) {
    *direction = *direction ? 0 : 1;
    ascending = *direction != 0;
  }
  const int32_t n = RuleBase->Count();
  std::vector<float> keys(static_cast<size_t>(n));
  for (int32_t r = 1; r <= n; ++r) {
    const TRegle& rule = *RuleBase->GetRegle(r - 1);
    // The rule's own number is the default key, so a click on the number column brings back the
    // order of the rule base.
    float key = float(r);
    switch (column) {
      // Premises are ordered by the length of their text, not alphabetically.
      case ColPremise: key = float(rule.GetPremiseText().size()); break;
      case ColConclusion: {
        const TModalite* concluded = rule.ConcludedCategory();
        // Rules are grouped by the position of their concluded category; a rule without a
        // conclusion gets key 0.
        key = concluded && ClassAttribute ? float(ClassAttribute->Categories->PositionOfCode(concluded->Code)) : 0;
        break;
      }
      case ColSupport: key = rule.Distribution.GetValue(0); break;
      case ColConfidence: key = float(rule.Accuracy); break;
      case ColLift: key = float(rule.LiftMeasure); break;
      default: break;
    }
    keys[size_t(r - 1)] = key;
  }
  SortRuleOrder(Order, keys, ascending);
  FillList();
  Changed();
}

void TFrmKBSInducted::PruneRulesHere(int32_t row) {
  if (!RuleBase) return;
  if (row < 0 || row >= Order.Size()) {
    platform::ShowWarning(SSelectItemFirst);
    return;
  }
  // The cut follows the displayed order. With rules shown as 3, 1, 5, 2, 4, row 2 removes rules 5,
  // 2 and 4. The pointers are collected first because each removal shifts the numbers of later
  // rules, which would make Order wrong halfway.
  std::vector<TRegle*> cut;
  for (int32_t position = row + 1; position <= Order.Size(); ++position)
    cut.push_back(RuleBase->GetRegle(Order.Get(position) - 1));
  for (TRegle* rule : cut) {
    // The counts must be added before FreeObject destroys the rule they come from.
    AddCountsToDefaultRule(*RuleBase, *rule);
    RuleBase->FreeObject(rule);
  }
  // The remaining rules are numbered afresh from 1, so the old order could name rules that no
  // longer exist; any sort is dropped.
  ResetOrder();
  FillList();
  Changed();
}

void TFrmKBSInducted::CreateKBS() {
  if (!RuleBase || !ClassAttribute || !Grid || !Grid->GetStatGrid()) return;
  auto rules = std::make_unique<TBaseRegle>(*ClassAttribute);
  TObjectList ordered;
  // This list only borrows the learner's rules to pass them in display order; if it owned them,
  // they would be destroyed with it.
  ordered.OwnsItems = false;
  for (int32_t position = 1; position <= Order.Size(); ++position)
    ordered.Add(RuleBase->GetRegle(Order.Get(position) - 1));
  rules->AddCopies(ordered);
  EvaluateAndHandRulesToGrid(*Grid, *ClassAttribute, Attributes, std::move(rules));
}

}  // namespace varnel
