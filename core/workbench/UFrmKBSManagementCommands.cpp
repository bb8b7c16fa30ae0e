/*
 * Holds the state of a rule-base editor and turns user actions into changes of the base.
 * SetRuleBase supplies the base and fills the tree; until then the editing commands find no base
 * and return. Selections of an attribute, operator, values or number only fill fields, which
 * Validate later reads to build a rule or a condition. Edits go to the base first, then
 * RefreshTree rebuilds the nodes from it, and Notify sends the view a mask of what changed. Once
 * ReleaseDataset has run, the user actions return at once, since the borrowed dataset may no
 * longer be used.
 */
#include "core/workbench/UFrmKBSManagementCommands.h"

#include "core/data/grid/ApprentissageGrid.h"

#include <stdexcept>

#include "core/data/counting/UListeIndividus.h"
#include "core/data/files/UNumberFormat.h"
#include "core/data/model/UListeVariable.h"

namespace varnel {

// The position matters: Validate stores index + 1 as the operator, so ">=" at index 3 becomes
// operator 4. Reordering the items would change the meaning of the conditions that get built.
const std::vector<std::string>& KBSComparisonItems() {
  static const std::vector<std::string> items{"<", "<=", "=", ">=", ">", "<>"};
  return items;
}

// The same index + 1 rule holds here: "in" gives operator 1 and "not in" gives 2.
const std::vector<std::string>& KBSMembershipItems() {
  static const std::vector<std::string> items{"in", "not in"};
  return items;
}

// Separator entries carry AddRule only as a filler, so code that walks the list must look at
// Separator before it uses Item.
const std::vector<TKBSPopupEntry>& KBSPopupEntries() {
  using I = TKBSPopupItem;
  static const std::vector<TKBSPopupEntry> entries{
      {"&Add rule", false, I::AddRule},
      {"&Remove rule", false, I::RemoveRule},
      {"-", true, I::AddRule},
      {"Remove pr&oposition", false, I::RemoveProposition},
      {"-", true, I::AddRule},
      {"Evaluate on active &set", false, I::EvaluateOnActiveSet},
      {"Evaluate on &inactive set", false, I::EvaluateOnInactiveSet},
      {"-", true, I::AddRule},
      {"Save to text file", false, I::SaveToTextFile},
  };
  return entries;
}

bool TKBSPopupState::Enabled(TKBSPopupItem item) const {
  switch (item) {
    case TKBSPopupItem::AddRule: return AddRule;
    case TKBSPopupItem::RemoveRule: return RemoveRule;
    case TKBSPopupItem::RemoveProposition: return RemoveProposition;
    case TKBSPopupItem::EvaluateOnActiveSet: return EvaluateOnActiveSet;
    case TKBSPopupItem::EvaluateOnInactiveSet: return EvaluateOnInactiveSet;
    case TKBSPopupItem::SaveToTextFile: return SaveToTextFile;
  }
  // Reached only for a value outside the enumerators, which counts as disabled.
  return false;
}

// ---- creation and the rule base --------------------------------------------------

TGestionKBS::TGestionKBS(TListeVariable& dataset, const TListeIndividus& learningExamples,
                         const TListeIndividus& testExamples)
    : Dataset(dataset), Learning(learningExamples), Test(testExamples) {
  // Names are taken in dataset order, so a position in AttributeNames also serves as the column
  // index given to Dataset.GetVariable.
  for (TObject* item : dataset) AttributeNames.push_back(static_cast<TDataVar*>(item)->Name);
}

TGestionKBS::~TGestionKBS() = default;

void TGestionKBS::Notify(unsigned parts) {
  // Without an attached view the change stays visible in the public fields alone.
  if (View) View->KBSChanged(parts);
}

// The other methods read Base; OwnedBase only decides the lifetime. The move destroys a base owned
// before, so Base is pointed at the new one before anything else runs.
void TGestionKBS::SetRuleBase(std::unique_ptr<TBaseRegle> ruleBase) {
  OwnedBase = std::move(ruleBase);
  Base = OwnedBase.get();
  FillTree();
}

// Leaves OwnedBase empty, so the destructor will not free the borrowed base. The argument must not
// be the base owned so far, because reset destroys that one first.
void TGestionKBS::SetRuleBase(TBaseRegle& ruleBase) {
  OwnedBase.reset();
  Base = &ruleBase;
  FillTree();
}

void TGestionKBS::FillTree() {
  Tree.clear();
  // The selection is a pair of positions in the former tree and would name unrelated nodes in the
  // new one.
  Selected = {};
  if (Base) {
    Tree.reserve(size_t(Base->Count()));
    for (int32_t i = 0; i < Base->Count(); ++i) {
      Tree.push_back(RuleTreeNode(*Base->GetRegle(i)));
      // With three rules the caption runs through "1 rules", "2 rules" and "3 rules" before the
      // fixed caption returns. TreePart is sent only after the loop, so the view is told of the
      // tree once.
      CaptionText = std::to_string(i + 1) + SKBSRulesCaptionSuffix;
      Notify(CaptionPart);
      platform::Port().ProcessMessages();
    }
  }
  CaptionText = SKBSManagementCaption;
  Notify(CaptionPart | TreePart | ControlsPart);
}

// Rebuilds all nodes at once, without the caption count or the message handling of FillTree. It
// keeps the selection, so after a condition is added the same rule can take another; callers that
// remove something clear the selection themselves.
void TGestionKBS::RefreshTree() {
  Tree = Base ? RuleTreeNodes(*Base) : std::vector<TRuleTreeNode>();
  Notify(TreePart);
}

// Gives the rule for a rule node and for any condition node below it. The range test guards
// against a selection that points past the end of the base.
TRegle* TGestionKBS::SelectedRule() const {
  if (!Base || Selected.IsNone() || Selected.Rule >= Base->Count()) return nullptr;
  return Base->GetRegle(Selected.Rule);
}

// Does not check that the selected rule still exists, which is why Validate also asks
// SelectedRule.
bool TGestionKBS::CanAddCondition() const { return Base && Base->Count() > 0 && !Selected.IsNone(); }

// ---- the top panel ----------------------------------------------------------------------

void TGestionKBS::ShowAttributeControls() {
  // Everything is switched off first, then only the controls for the attribute's kind come back;
  // index -1 leaves them all off. Setting MultiSelect undoes the single choice that AddRule
  // imposed. "Validate..." stays off until a value or a number is entered.
  ComparisonEnabled = MembershipEnabled = ValuesEnabled = NumericEnabled = false;
  ValidateEnabled = false;
  ValueLabels.clear();
  ValueSelected.clear();
  MultiSelect = true;
  if (AttributeIndex >= 0 && AttributeIndex < Dataset.Count()) {
    const TDataVar& attribute = *Dataset.GetVariable(AttributeIndex);
    if (attribute.IsDiscrete()) {
      MembershipEnabled = true;
      MembershipIndex = 0;
      ValuesEnabled = true;
      for (TObject* item : *attribute.Categories) ValueLabels.push_back(static_cast<TModalite*>(item)->Label);
      // ValueSelected runs parallel to ValueLabels and to the categories, so entry i has the same
      // meaning in all three.
      ValueSelected.assign(ValueLabels.size(), false);
    } else {
      ComparisonEnabled = true;
      ComparisonIndex = 0;
      NumericEnabled = true;
    }
  }
  Notify(ControlsPart);
}

void TGestionKBS::SelectAttribute(int32_t index) {
  if (Released) return;  // the dataset it borrowed is gone
  // -1 is accepted and means no attribute. While a rule is being added the list is disabled, and
  // refusing the choice here keeps the class labels in the value list.
  if (!AttributeListEnabled || index < -1 || index >= int32_t(AttributeNames.size())) return;
  AttributeIndex = index;
  ShowAttributeControls();
}

void TGestionKBS::SelectComparison(int32_t index) {
  if (Released) return;  // the dataset it borrowed is gone
  // An index out of range leaves the earlier choice in place. Validate reads the result later.
  if (index >= 0 && index < int32_t(KBSComparisonItems().size())) ComparisonIndex = index;
}

void TGestionKBS::SelectMembership(int32_t index) {
  if (Released) return;  // the dataset it borrowed is gone
  if (index >= 0 && index < int32_t(KBSMembershipItems().size())) MembershipIndex = index;
}

void TGestionKBS::EditNumber(const std::string& text) {
  if (Released) return;  // the dataset it borrowed is gone
  // The text is kept even when it is no number, so the field shows what was typed; Validate parses
  // it again.
  NumericText = text;
  double value;
  ValidateEnabled = TryReadNumber(text, value) && CanAddCondition();
  Notify(ControlsPart);
}

void TGestionKBS::SelectValues(const std::vector<bool>& selected) {
  if (Released) return;  // the dataset it borrowed is gone
  ValueSelected = selected;
  // Brings the selection to the length of the label list: with three labels, {true} becomes {true,
  // false, false}, and extra entries are cut off.
  ValueSelected.resize(ValueLabels.size(), false);
  if (CanAddCondition() || AddingRule) ValidateEnabled = true;
  Notify(ControlsPart);
}

void TGestionKBS::ClickValue(int32_t index) {
  if (Released) return;  // the dataset it borrowed is gone
  if (index < 0 || index >= int32_t(ValueLabels.size())) return;
  // Works on a copy and passes it through SelectValues, so enabling and notifying follow one path.
  // In single-select mode with three labels, a click on index 2 gives {false, false, true}.
  std::vector<bool> selected = ValueSelected;
  if (MultiSelect) {
    selected[size_t(index)] = !selected[size_t(index)];
  } else {
    selected.assign(ValueLabels.size(), false);
    selected[size_t(index)] = true;
  }
  SelectValues(selected);
}

void TGestionKBS::SelectNode(TKBSNode node) {
  if (Released) return;  // the dataset it borrowed is gone
  // Positions are checked against Tree, which is what the user sees. IsCondition requires a rule
  // of at least 0, so a negative rule never indexes the tree.
  if (node.Rule >= int32_t(Tree.size()) ||
      (node.IsCondition() && node.Condition >= int32_t(Tree[size_t(node.Rule)].Conditions.size())))
    node = {};
  // Brings {-1, 5} to {-1, -1}, so that no selection has one form and compares equal to a default
  // node.
  if (node.Rule < 0) node = {};
  Selected = node;
}

// ---- the popup menu ---------------------------------------------------------------------

TKBSPopupState TGestionKBS::PopupState() const {
  if (Released) return {};
  TKBSPopupState state;
  const bool hasRules = Base && Base->Count() > 0;
  // No selection allows adding a rule, a rule node also allows removing it, and a condition node
  // allows only its own removal.
  if (Selected.IsNone()) {
    state.AddRule = true;
  } else if (Selected.IsRule()) {
    state.AddRule = true;
    state.RemoveRule = true;
  } else {
    state.RemoveProposition = true;
  }
  state.EvaluateOnActiveSet = hasRules && Learning.Size() > 0;
  state.EvaluateOnInactiveSet = hasRules && Test.Size() > 0;
  // A base without rules can still be saved when its DefaultRule has a nonzero Count().
  state.SaveToTextFile = Base && (Base->Count() > 0 || Base->DefaultRule->Count() > 0);
  return state;
}

void TGestionKBS::RunPopupItem(TKBSPopupItem item) {
  if (Released) return;  // the dataset it borrowed is gone
  // The state is worked out again at this moment, so an item that has become disabled since the
  // menu opened does nothing.
  if (!PopupState().Enabled(item)) return;
  switch (item) {
    case TKBSPopupItem::AddRule: AddRule(); break;
    case TKBSPopupItem::RemoveRule: RemoveRule(); break;
    case TKBSPopupItem::RemoveProposition: RemoveProposition(); break;
    case TKBSPopupItem::EvaluateOnActiveSet: EvaluateOnActiveSet(); break;
    case TKBSPopupItem::EvaluateOnInactiveSet: EvaluateOnInactiveSet(); break;
    case TKBSPopupItem::SaveToTextFile: SaveToTextFile(); break;
  }
}

void TGestionKBS::AddRule() {
  if (Released) return;  // the dataset it borrowed is gone
  if (!Base) return;
  // The value list is lent to the class categories until Validate succeeds. AttributeIndex is
  // kept, which lets ShowAttributeControls restore the attribute's own controls afterwards.
  AddingRule = true;
  AttributeListEnabled = false;
  MultiSelect = false;
  ValuesEnabled = true;
  ValidateEnabled = false;
  ValueLabels.clear();
  for (TObject* item : *Base->ClassAttribute->Categories)
    ValueLabels.push_back(static_cast<TModalite*>(item)->Label);
  ValueSelected.assign(ValueLabels.size(), false);
  Notify(ControlsPart);
}

void TGestionKBS::Validate() {
  if (Released) return;  // the dataset it borrowed is gone
  if (!Base) return;
  if (AddingRule) {
    const TListeModalite& classes = *Base->ClassAttribute->Categories;
    // AddRule filled the list from these same categories, so a position maps straight to a
    // category. The first one marked wins.
    int32_t chosen = -1;
    for (size_t i = 0; i < ValueSelected.size() && i < size_t(classes.Count()); ++i)
      if (ValueSelected[i]) {
        chosen = int32_t(i);
        break;
      }
    // Without a choice, adding mode stays on and the user can still pick a class.
    if (chosen < 0) return;
    auto rule = std::make_unique<TRegle>(*Base->ClassAttribute);
    // The conclusion stores the category's Code, not its position in the list.
    rule->SetConclusion(classes.GetModalite(chosen)->Code);
    Base->AddRegle(std::move(rule));
    // Both flags change before ShowAttributeControls, whose ControlsPart notice then covers them;
    // RefreshTree announces only the tree.
    AddingRule = false;
    AttributeListEnabled = true;
    RefreshTree();
    ShowAttributeControls();
    return;
  }

  TRegle* rule = SelectedRule();
  if (!rule || !CanAddCondition() || AttributeIndex < 0 || AttributeIndex >= Dataset.Count()) return;
  TDataVar& attribute = *Dataset.GetVariable(AttributeIndex);
  std::unique_ptr<TProposition> condition;
  if (attribute.IsDiscrete()) {
    if (MembershipIndex < 0) return;
    // Collects the codes of the marked categories. With marks {true, false, true} the codes of
    // categories 0 and 2 go in, and MembershipIndex 1 makes the operator 2, "not in".
    std::vector<float> codes;
    for (size_t i = 0; i < ValueSelected.size() && i < size_t(attribute.Categories->Count()); ++i)
      if (ValueSelected[i]) codes.push_back(float(attribute.Categories->GetModalite(int32_t(i))->Code));
    condition = std::make_unique<TDiscreteProposition>(attribute, codes, uint8_t(MembershipIndex + 1));
  } else {
    double value;
    // Text that does not read as a number leaves the rule unchanged.
    if (ComparisonIndex < 0 || !TryReadNumber(NumericText, value)) return;
    condition = std::make_unique<TContinuousProposition>(attribute, float(value), uint8_t(ComparisonIndex + 1));
  }
  rule->AddProposition(std::move(condition));
  RefreshTree();
}

void TGestionKBS::RemoveRule() {
  if (Released) return;  // the dataset it borrowed is gone
  // SelectedRule also answers for condition nodes; without the IsRule test a selected condition
  // would take its whole rule with it.
  if (!Selected.IsRule() || !SelectedRule()) return;
  Base->FreeAt(Selected.Rule);
  Selected = {};
  // Adding a rule needs no selected node, so "Validate..." keeps its state in that mode; a
  // condition does need one.
  if (!AddingRule) ValidateEnabled = false;
  RefreshTree();
  Notify(ControlsPart);
}

void TGestionKBS::RemoveProposition() {
  if (Released) return;  // the dataset it borrowed is gone
  TRegle* rule = SelectedRule();
  // Checked against the rule itself, not the tree, before the condition is freed.
  if (!Selected.IsCondition() || !rule || Selected.Condition >= rule->Count()) return;
  rule->FreeAt(Selected.Condition);
  Selected = {};
  if (!AddingRule) ValidateEnabled = false;
  RefreshTree();
  Notify(ControlsPart);
}

// ---- evaluation and saving -----------------------------------------------------------

void TGestionKBS::Evaluate(const TListeIndividus& examples) {
  if (Released) return;  // the dataset it borrowed is gone
  if (!Base || Base->Count() == 0 || examples.Size() == 0) return;
  // The tree is hidden while the rules are evaluated and shown again only after RefreshTree has
  // replaced its nodes, so the view does not present the earlier ones as results.
  TreeVisible = false;
  Notify(TreeVisibilityPart);
  Base->ResolveAttributes(Dataset);
  Base->Evaluate(*Base->ClassAttribute, Dataset, nullptr, false, examples);
  Selected = {};
  if (!AddingRule) ValidateEnabled = false;
  RefreshTree();
  TreeVisible = true;
  Notify(TreeVisibilityPart | ControlsPart);
}

void TGestionKBS::EvaluateOnActiveSet() { Evaluate(Learning); }

void TGestionKBS::EvaluateOnInactiveSet() { Evaluate(Test); }

void TGestionKBS::SaveToTextFile() {
  if (Released) return;  // the dataset it borrowed is gone
  if (!Base) return;
  platform::FileRequest request;
  request.Title = SKBSSaveTitle;
  request.Filter = SKBSSaveFilter;
  request.DefaultExt = SKBSSaveDefaultExt;
  const auto path = platform::Port().SaveFile(request);
  // Cancelling the dialog gives no path and ends the command without a message.
  if (!path) return;
  try {
    SaveRuleBaseToText(*Base, *path);
  } catch (const std::exception& e) {
    platform::ShowError(e.what());
  }
}

// ---- opening the window ---------------------------------------------------------------

namespace {

// The window is shown before it gets the base, so a view can already follow the caption while the
// tree fills. Forwarding keeps the argument's kind: a moved unique_ptr reaches the SetRuleBase
// that takes ownership, a plain reference the one that borrows.
template <class RuleBase>
std::shared_ptr<TGestionKBS> Open(TListeVariable& dataset, const TListeIndividus& learning,
                                  const TListeIndividus& test, RuleBase&& ruleBase) {
  auto window = std::make_shared<TGestionKBS>(dataset, learning, test);
  platform::Port().ShowResult(window);
  window->SetRuleBase(std::forward<RuleBase>(ruleBase));
  return window;
}

}  // namespace

std::shared_ptr<TGestionKBS> ManageKnowledgeBase(TListeVariable& dataset, const TListeIndividus& learningExamples,
                                                 const TListeIndividus& testExamples,
                                                 std::unique_ptr<TBaseRegle> ruleBase) {
  return Open(dataset, learningExamples, testExamples, std::move(ruleBase));
}

std::shared_ptr<TGestionKBS> ManageKnowledgeBase(TListeVariable& dataset, const TListeIndividus& learningExamples,
                                                 const TListeIndividus& testExamples, TBaseRegle& ruleBase) {
  return Open(dataset, learningExamples, testExamples, ruleBase);
}

std::shared_ptr<TGestionKBS> ManageKnowledgeBase(TApprentissageGrid& grid, std::unique_ptr<TBaseRegle> ruleBase) {
  // Called before the dataset and example lists are fetched from the grid.
  grid.CommitEdit();
  auto window = Open(grid.GetDataset(), grid.GetLearningExamples(), grid.GetIdleExamples(), std::move(ruleBase));
  // Registering the window lets the grid call ReleaseDataset on it.
  grid.AddDatasetUser(window);
  return window;
}

void TGestionKBS::ReleaseDataset() {
  // A second call does nothing, so the view gets ReleasedPart once. The flag is set before the
  // fields are cleared and the view is told, so a command triggered by that notice already
  // returns. An owned rule base lives on until the window is destroyed.
  if (Released) return;
  Released = true;
  Tree.clear();
  Selected = {};
  AttributeIndex = -1;
  AttributeListEnabled = ComparisonEnabled = MembershipEnabled = ValuesEnabled = NumericEnabled = false;
  ValidateEnabled = false;
  Notify(ReleasedPart);
}

}  // namespace varnel
