/*
 * The learner's decision list is turned into display nodes and can be exported, cut short or
 * copied into a new rule base. Each node holds a plain pointer into the list, so BuildNodes must
 * run again after rules are removed. The commands do nothing while RuleList is null, which is the
 * state after ForgetRules.
 */
#include "core/methods/rules/UFrmDecisionList.h"

#include <exception>

#include "core/data/grid/statgrid.h"
#include "core/methods/rules/UCalcDecisionListCN2.h"
#include "core/methods/rules/UFrmKBSInducted.h"
#include "core/workbench/UAnalysisGrid.h"
#include "platform/System.h"
#include "platform/UiPort.h"

namespace varnel {

void TFrmDecisionList::ShowModel(TObject* model, TDataVar* classAttribute, TAnalysisGrid* grid,
                                 TObjectList* attributes) {
  // A model that is not a rule base gives null here, and the window then shows no nodes.
  RuleList = dynamic_cast<TBaseRegle*>(model);
  ClassAttribute = classAttribute;
  Grid = grid;
  Attributes = attributes;
  BuildNodes();
  Changed();
}

void TFrmDecisionList::ForgetRules() {
  RuleList = nullptr;
  Nodes.clear();
}

void TFrmDecisionList::BuildNodes() {
  Nodes.clear();
  if (!RuleList) return;
  const std::vector<std::string> lines = DecisionListLines(*RuleList);
  for (size_t i = 0; i < lines.size(); ++i)
    Nodes.push_back({lines[i], int32_t(i) < RuleList->Count() ? RuleList->GetRegle(int32_t(i)) : RuleList->DefaultRule.get()});
}

void TFrmDecisionList::CopyToClipboard() {
  if (RuleList) platform::Port().SetClipboardText(DecisionListText(*RuleList));
}

void TFrmDecisionList::SaveToTextFile() {
  if (!RuleList) return;
  platform::FileRequest request;
  request.Title = SDecisionListSaveTitle;
  request.Filter = SDecisionListSaveFilter;
  request.DefaultExt = SDecisionListSaveDefaultExt;
  const auto file = platform::Port().SaveFile(request);
  if (!file) return;
  try {
    platform::WriteFileAtomic(*file, DecisionListText(*RuleList));
  } catch (const std::exception& e) {
    platform::ShowError(e.what());
  }
}

void TFrmDecisionList::PruneRulesHere(int32_t node) {
  if (!RuleList || node < 0 || node >= RuleList->Count()) return;
  // Going from the end keeps the lower indexes valid while rules are removed. The counts are added
  // first because FreeAt destroys the rule.
  for (int32_t r = RuleList->Count() - 1; r >= node; --r) {
    AddCountsToDefaultRule(*RuleList, *RuleList->GetRegle(r));
    RuleList->FreeAt(r);
  }
  RuleList->DefaultRule->UpdateConclusion(nullptr);
  // The old nodes still point to the freed rules, so they are replaced before Changed announces
  // the new state.
  BuildNodes();
  Changed();
}

void TFrmDecisionList::CreateKBS() {
  if (!RuleList || !ClassAttribute || !Grid || !Grid->GetStatGrid()) return;
  auto rules = std::make_unique<TBaseRegle>(*ClassAttribute);
  // The new base receives copies because it is handed over for good, while the learner keeps its
  // own rules.
  rules->AddCopies(*RuleList);
  auto last = std::make_unique<TRegle>(*ClassAttribute);
  last->Assign(*RuleList->DefaultRule);
  rules->AddRegle(std::move(last));
  EvaluateAndHandRulesToGrid(*Grid, *ClassAttribute, Attributes, std::move(rules));
}

}  // namespace varnel
