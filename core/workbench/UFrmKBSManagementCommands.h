// The "Knowledge based system management" window without any widget: the
// state of its controls, its tree of rules and its commands. The Qt window
// (ui/UFrmKBSManagement) shows this object and forwards the user's actions to
// it; tests drive it headless through the scripted port.
//
// The window edits a rule base in place: the user adds and removes rules and
// conditions, re-evaluates the rules on the learning or the test examples and
// saves the base as a knowledge-base text file. Top panel: the attribute list
// (every column of the dataset), the comparison list, the membership list,
// the values group (category labels), the numeric group and "Validate...".
// Below: the tree, one root node per rule (its conclusion text) with one
// child per condition (the condition's text), and its popup menu.
//
// The window takes over a rule base handed to it, or borrows one whose owner
// outlives it. The dataset and the two example lists belong to the
// learning-set grid and must outlive the window.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/data/grid/ApprentissageGrid.h"
#include "core/workbench/UCalcStructRegleClassifieur.h"
#include "platform/UiPort.h"

namespace varnel {

class TListeIndividus;
class TListeVariable;

inline constexpr const char* SKBSManagementCaption = "Knowledge based system management";
inline constexpr const char* SKBSRulesCaptionSuffix = " rules";
inline constexpr const char* SKBSSaveTitle = "Save KBS into text file";
inline constexpr const char* SKBSSaveFilter = "Text knowledge based system|*.txt";
inline constexpr const char* SKBSSaveDefaultExt = "TXT";
inline constexpr const char* SKBSValuesGroup = " Pick one or several values ";
inline constexpr const char* SKBSNumericGroup = " Introduce a numerical value ";
inline constexpr const char* SKBSValidate = "Validate...";

// The items of the comparison list (operators 1 to 6 of a continuous
// condition) and of the membership list (operators 1 and 2 of a discrete one).
const std::vector<std::string>& KBSComparisonItems();
const std::vector<std::string>& KBSMembershipItems();

// The popup menu's items, in order; "-" is a separator.
enum class TKBSPopupItem { AddRule, RemoveRule, RemoveProposition, EvaluateOnActiveSet,
                           EvaluateOnInactiveSet, SaveToTextFile };
struct TKBSPopupEntry {
  const char* Caption;
  bool Separator;
  TKBSPopupItem Item;
};
const std::vector<TKBSPopupEntry>& KBSPopupEntries();

// Which popup items are enabled.
struct TKBSPopupState {
  bool AddRule = false;
  bool RemoveRule = false;
  bool RemoveProposition = false;
  bool EvaluateOnActiveSet = false;
  bool EvaluateOnInactiveSet = false;
  bool SaveToTextFile = false;
  bool Enabled(TKBSPopupItem item) const;
};

// A node of the tree: a rule node (Condition -1) or a condition node; Rule -1
// for no node.
struct TKBSNode {
  int32_t Rule = -1;
  int32_t Condition = -1;
  bool IsNone() const { return Rule < 0; }
  bool IsRule() const { return Rule >= 0 && Condition < 0; }
  bool IsCondition() const { return Rule >= 0 && Condition >= 0; }
  bool operator==(const TKBSNode&) const = default;
};

class TGestionKBS : public platform::ResultObject, public TDatasetUser {
 public:
  // What changed, for the window to redraw.
  // ReleasedPart: the window has let go of the dataset and must close.
  enum Part : unsigned { CaptionPart = 1, ControlsPart = 2, TreePart = 4, TreeVisibilityPart = 8, ReleasedPart = 16 };
  class TView {
   public:
    virtual ~TView() = default;
    virtual void KBSChanged(unsigned parts) = 0;
  };

  // The attribute list holds the names of the dataset's columns, in order;
  // nothing is chosen and every operator list, value group and "Validate..."
  // is disabled.
  TGestionKBS(TListeVariable& dataset, const TListeIndividus& learningExamples,
              const TListeIndividus& testExamples);
  ~TGestionKBS() override;
  TGestionKBS(const TGestionKBS&) = delete;
  TGestionKBS& operator=(const TGestionKBS&) = delete;

  std::string WindowClass() const override { return "TFrmGestionKBS"; }
  std::string Caption() const override { return CaptionText; }

  void AttachView(TView* view) { View = view; }
  void DetachView(TView* view) {
    if (View == view) View = nullptr;
  }

  // Hands the rule base to the window, which takes it over (or only borrows
  // it), and fills the tree; while filling, the caption shows the running
  // number of rules followed by " rules" and pending messages run.
  void SetRuleBase(std::unique_ptr<TBaseRegle> ruleBase);
  void SetRuleBase(TBaseRegle& ruleBase);
  TBaseRegle* RuleBase() const { return Base; }

  // ---- the controls, as the window shows them ----
  std::vector<std::string> AttributeNames;
  int32_t AttributeIndex = -1;  // the attribute chosen; -1 none
  bool AttributeListEnabled = true;
  bool ComparisonEnabled = false;
  int32_t ComparisonIndex = -1;
  bool MembershipEnabled = false;
  int32_t MembershipIndex = -1;
  bool ValuesEnabled = false;
  bool MultiSelect = true;
  std::vector<std::string> ValueLabels;
  std::vector<bool> ValueSelected;
  bool NumericEnabled = false;
  std::string NumericText;
  bool ValidateEnabled = false;
  bool AddingRule = false;
  bool TreeVisible = true;
  // The tree: one node per rule of the base, in order.
  std::vector<TRuleTreeNode> Tree;
  TKBSNode Selected;

  // ---- what the user does ----
  // Chooses an attribute of the list: disables both operator lists, both
  // value groups and "Validate...", empties the value list; then a discrete
  // attribute enables the membership list (its first item chosen) and the
  // multi-select values group with its category labels, a continuous one the
  // comparison list (first item chosen) and the numeric group.
  void SelectAttribute(int32_t index);
  void SelectComparison(int32_t index);
  void SelectMembership(int32_t index);
  // The numeric edit's text changes: "Validate..." is enabled only when it
  // reads as a number and the base has rules and a node is selected.
  void EditNumber(const std::string& text);
  // Values are clicked (the list's selection afterwards): "Validate..." is
  // enabled when the base has rules and a node is selected, or while a rule
  // is being added.
  void SelectValues(const std::vector<bool>& selected);
  // A click on one value: toggles it in a multi-select list, selects it alone
  // in a single-select one.
  void ClickValue(int32_t index);
  void SelectNode(TKBSNode node);

  // The popup menu's enabled items as it opens.
  TKBSPopupState PopupState() const;
  // Runs a popup item (nothing when it is not enabled).
  void RunPopupItem(TKBSPopupItem item);

  // "&Add rule": adding mode; the attribute list is disabled, the value list
  // becomes single-select with the class attribute's category labels.
  void AddRule();
  // "Validate...": in adding mode, a new rule concluding the chosen class
  // category (then adding mode ends); otherwise a condition on the chosen
  // attribute added to the selected rule (or the rule of the selected
  // condition). Nothing when what it needs is not there.
  void Validate();
  void RemoveRule();
  void RemoveProposition();
  void EvaluateOnActiveSet();
  void EvaluateOnInactiveSet();
  // The save dialog "Save KBS into text file", then the knowledge-base text
  // file; a file that cannot be written is reported in an error message.
  void SaveToTextFile();

  // The learning-set grid replaces or frees the dataset: the window lets go
  // of it (every command does nothing from then on) and its view closes.
  void ReleaseDataset() override;
  bool IsReleased() const { return Released; }

 private:
  void Notify(unsigned parts);
  void FillTree();
  void RefreshTree();
  void Evaluate(const TListeIndividus& examples);
  // Restores the value list and the operator lists of the chosen attribute.
  void ShowAttributeControls();
  bool CanAddCondition() const;
  TRegle* SelectedRule() const;

  TListeVariable& Dataset;
  const TListeIndividus& Learning;
  const TListeIndividus& Test;
  std::unique_ptr<TBaseRegle> OwnedBase;
  TBaseRegle* Base = nullptr;
  std::string CaptionText = SKBSManagementCaption;
  TView* View = nullptr;
  bool Released = false;
};

// Opens the window for a rule base: shows it through the port, then hands it
// the rule base (taken over, or borrowed by the second form).
std::shared_ptr<TGestionKBS> ManageKnowledgeBase(TListeVariable& dataset,
                                                 const TListeIndividus& learningExamples,
                                                 const TListeIndividus& testExamples,
                                                 std::unique_ptr<TBaseRegle> ruleBase);
std::shared_ptr<TGestionKBS> ManageKnowledgeBase(TListeVariable& dataset,
                                                 const TListeIndividus& learningExamples,
                                                 const TListeIndividus& testExamples,
                                                 TBaseRegle& ruleBase);
// The grid's command: the window over the grid's dataset, its learning
// examples and its idle examples (the test set), taking over the rule base;
// the window is released when the grid replaces or frees its dataset.
std::shared_ptr<TGestionKBS> ManageKnowledgeBase(TApprentissageGrid& grid, std::unique_ptr<TBaseRegle> ruleBase);

}  // namespace varnel
