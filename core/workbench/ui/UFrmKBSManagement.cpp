/*
 * Draws a rule base's window from its model and passes what the user does back to that model. A
 * widget's signal calls a method of the model; the model reports changes through KBSChanged, whose
 * bit mask picks which of the Show methods rewrite the widgets. Syncing is raised while code
 * changes the widgets, so that their selection signals are not taken for the user's. The view
 * attaches itself at the end of construction and detaches in the destructor, because the model is
 * shared.
 */
#include "core/workbench/ui/UFrmKBSManagement.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QSet>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/data/ui/UToolVistaFont.h"
#include "platform/qt/QtPort.h"

namespace varnel::workbench {

using platform::qt::ToQ;

namespace {

// What a tree item carries besides its text: the rule's index, the condition's index, and on rule
// nodes the rule's address. NodeOf turns the first two back into a node of the model.
constexpr int RuleRole = Qt::UserRole;
constexpr int ConditionRole = Qt::UserRole + 1;
constexpr int RulePointerRole = Qt::UserRole + 2;

// Works on items made by ShowRulesInTreeView, which sets both roles. A null item gives a default
// node.
TKBSNode NodeOf(const QTreeWidgetItem* item) {
  if (!item) return {};
  return {item->data(0, RuleRole).toInt(), item->data(0, ConditionRole).toInt()};
}

}  // namespace

// The nodes are built loose and handed over in one call, after which the tree owns them. A rule's
// position in the vector becomes its index, so the tree has to be rebuilt when rules are added,
// removed or reordered.
void ShowRulesInTreeView(const std::vector<TRuleTreeNode>& rules, QTreeWidget& tree) {
  tree.clear();
  QList<QTreeWidgetItem*> roots;
  roots.reserve(qsizetype(rules.size()));
  for (size_t r = 0; r < rules.size(); ++r) {
    auto* root = new QTreeWidgetItem(QStringList(ToQ(rules[r].Text)));
    root->setData(0, RuleRole, int(r));
    // -1 marks the node of the rule itself; its conditions count from 0.
    root->setData(0, ConditionRole, -1);
    // The address serves as an identity to compare and is not followed. Unlike the index, it still
    // fits the rule when others before it go.
    root->setData(0, RulePointerRole, QVariant::fromValue(quintptr(rules[r].Rule)));
    for (size_t c = 0; c < rules[r].Conditions.size(); ++c) {
      auto* child = new QTreeWidgetItem(root, QStringList(ToQ(rules[r].Conditions[c])));
      child->setData(0, RuleRole, int(r));
      child->setData(0, ConditionRole, int(c));
    }
    roots.append(root);
  }
  tree.addTopLevelItems(roots);
}

void ShowRulesInTreeView(const TBaseRegle& ruleBase, QTreeWidget& tree) {
  ShowRulesInTreeView(RuleTreeNodes(ruleBase), tree);
}

TFrmGestionKBS::TFrmGestionKBS(std::shared_ptr<TGestionKBS> window, QWidget* parent)
    : QWidget(parent), Model(std::move(window)) {
  setObjectName(QStringLiteral("FrmGestionKBS"));
  setAttribute(Qt::WA_DeleteOnClose);  // freed when closed
  SetVistaFormFont(*this);

  CbAttributes = new QComboBox(this);
  CbAttributes->setObjectName(QStringLiteral("CbAttributes"));
  CbComparison = new QComboBox(this);
  CbComparison->setObjectName(QStringLiteral("CbComparison"));
  for (const auto& item : KBSComparisonItems()) CbComparison->addItem(ToQ(item));
  CbMembership = new QComboBox(this);
  CbMembership->setObjectName(QStringLiteral("CbMembership"));
  for (const auto& item : KBSMembershipItems()) CbMembership->addItem(ToQ(item));

  GbValues = new QGroupBox(ToQ(SKBSValuesGroup), this);
  GbValues->setObjectName(QStringLiteral("GbValues"));
  LstValues = new QListWidget(GbValues);
  LstValues->setObjectName(QStringLiteral("LstValues"));
  (new QVBoxLayout(GbValues))->addWidget(LstValues);

  GbNumeric = new QGroupBox(ToQ(SKBSNumericGroup), this);
  GbNumeric->setObjectName(QStringLiteral("GbNumeric"));
  EdNumber = new QLineEdit(GbNumeric);
  EdNumber->setObjectName(QStringLiteral("EdNumber"));
  auto* numericLayout = new QVBoxLayout(GbNumeric);
  numericLayout->addWidget(EdNumber);
  numericLayout->addStretch();

  BtnValidate = new QPushButton(ToQ(SKBSValidate), this);
  BtnValidate->setObjectName(QStringLiteral("BtnValidate"));

  TreeRules = new QTreeWidget(this);
  TreeRules->setObjectName(QStringLiteral("TreeRules"));
  TreeRules->setHeaderHidden(true);
  TreeRules->setEditTriggers(QAbstractItemView::NoEditTriggers);
  TreeRules->setSelectionMode(QAbstractItemView::SingleSelection);
  TreeRules->setContextMenuPolicy(Qt::CustomContextMenu);

  PopupMenu = new QMenu(this);
  PopupMenu->setObjectName(QStringLiteral("PopupMenu"));
  for (const TKBSPopupEntry& entry : KBSPopupEntries()) {
    if (entry.Separator) {
      PopupMenu->addSeparator();
      continue;
    }
    QAction* action = PopupMenu->addAction(ToQ(entry.Caption));
    const TKBSPopupItem item = entry.Item;
    // The item is captured by value, so each action keeps its own after the loop has moved on.
    connect(action, &QAction::triggered, this, [this, item] { Model->RunPopupItem(item); });
    Actions.emplace_back(item, action);
  }

  auto* operators = new QVBoxLayout;
  operators->addWidget(CbAttributes);
  operators->addWidget(CbComparison);
  operators->addWidget(CbMembership);
  operators->addStretch();
  auto* top = new QHBoxLayout;
  top->addLayout(operators);
  top->addWidget(GbValues, 1);
  top->addWidget(GbNumeric);
  top->addWidget(BtnValidate, 0, Qt::AlignBottom);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(TreeRules, 1);

  // The activated signal comes from the user's choice and not from setCurrentIndex, so the three
  // combo boxes need no Syncing test. The same holds for textEdited against setText below.
  connect(CbAttributes, &QComboBox::activated, this, [this](int index) { Model->SelectAttribute(index); });
  connect(CbComparison, &QComboBox::activated, this, [this](int index) { Model->SelectComparison(index); });
  connect(CbMembership, &QComboBox::activated, this, [this](int index) { Model->SelectMembership(index); });
  // This signal also fires when ShowControls changes the selection, hence the test.
  connect(LstValues, &QListWidget::itemSelectionChanged, this, [this] {
    if (!Syncing) ValuesClicked();
  });
  connect(EdNumber, &QLineEdit::textEdited, this,
          [this](const QString& text) { Model->EditNumber(platform::qt::FromQ(text)); });
  connect(BtnValidate, &QPushButton::clicked, this, [this] { Model->Validate(); });
  connect(TreeRules, &QTreeWidget::itemSelectionChanged, this, [this] {
    if (!Syncing) TreeSelectionChanged();
  });
  connect(TreeRules, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
    // The enabling is worked out just before the menu opens, so it fits the current selection. The
    // position is in the viewport's coordinates and is mapped from there.
    PreparePopup();
    PopupMenu->popup(TreeRules->viewport()->mapToGlobal(pos));
  });

  Syncing = true;
  // The names are filled in here alone; ShowControls later moves only the index.
  for (const auto& name : Model->AttributeNames) CbAttributes->addItem(ToQ(name));
  Syncing = false;
  // Attached once all the widgets exist, because KBSChanged touches them. The calls after it draw
  // the state the model already has.
  Model->AttachView(this);
  ShowCaption();
  ShowControls();
  ShowTree();
}

// The model may live on after the window and must not report to a destroyed view.
TFrmGestionKBS::~TFrmGestionKBS() { Model->DetachView(this); }

// Gives nullptr for an item that has no entry in the popup.
QAction* TFrmGestionKBS::PopupAction(TKBSPopupItem item) const {
  for (const auto& [i, action] : Actions)
    if (i == item) return action;
  return nullptr;
}

void TFrmGestionKBS::PreparePopup() {
  const TKBSPopupState state = Model->PopupState();
  for (const auto& [item, action] : Actions) action->setEnabled(state.Enabled(item));
}

// Several bits can be set in one call, and each part is redrawn separately. A release comes first
// and ends the call, since there is nothing left to draw.
void TFrmGestionKBS::KBSChanged(unsigned parts) {
  if (parts & TGestionKBS::ReleasedPart) {
    // The dataset the window showed is gone: the window goes with it.
    if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget()))
      frame->close();
    else
      close();
    return;
  }
  if (parts & TGestionKBS::CaptionPart) ShowCaption();
  if (parts & TGestionKBS::ControlsPart) ShowControls();
  if (parts & TGestionKBS::TreePart) ShowTree();
  if (parts & TGestionKBS::TreeVisibilityPart) TreeRules->setVisible(Model->TreeVisible);
}

void TFrmGestionKBS::ShowCaption() {
  const QString caption = ToQ(Model->Caption());
  setWindowTitle(caption);
  // Under an MDI area it is the frame that bears the title bar.
  if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget())) frame->setWindowTitle(caption);
}

// Brings the controls in line with the model. Syncing stays up throughout, or a half-applied
// selection would go back to the model as the user's own.
void TFrmGestionKBS::ShowControls() {
  const TGestionKBS& m = *Model;
  Syncing = true;
  CbAttributes->setEnabled(m.AttributeListEnabled);
  CbAttributes->setCurrentIndex(m.AttributeIndex);
  CbComparison->setEnabled(m.ComparisonEnabled);
  // A disabled box shows blank (-1), while the model's index is left as it is.
  CbComparison->setCurrentIndex(m.ComparisonEnabled ? m.ComparisonIndex : -1);
  CbMembership->setEnabled(m.MembershipEnabled);
  CbMembership->setCurrentIndex(m.MembershipEnabled ? m.MembershipIndex : -1);
  GbValues->setEnabled(m.ValuesEnabled);
  // The mode is set before the selection: in single selection, marking a second item would drop
  // the first.
  LstValues->setSelectionMode(m.MultiSelect ? QAbstractItemView::MultiSelection
                                            : QAbstractItemView::SingleSelection);
  // The list is rebuilt only when its labels differ, which otherwise keeps its items and scroll
  // position. Going from "a", "b" to "a", "c", the comparison stops at index 1 and the list is
  // refilled.
  bool same = LstValues->count() == int(m.ValueLabels.size());
  for (int i = 0; same && i < LstValues->count(); ++i)
    same = LstValues->item(i)->text() == ToQ(m.ValueLabels[size_t(i)]);
  if (!same) {
    LstValues->clear();
    for (const auto& label : m.ValueLabels) LstValues->addItem(ToQ(label));
  }
  // The model's flags may be fewer than the items; an item without a flag is not selected.
  for (int i = 0; i < LstValues->count(); ++i)
    LstValues->item(i)->setSelected(size_t(i) < m.ValueSelected.size() && m.ValueSelected[size_t(i)]);
  GbNumeric->setEnabled(m.NumericEnabled);
  // setText moves the cursor to the end, which would disturb someone typing in the middle of the
  // number, so equal text is left alone.
  if (EdNumber->text() != ToQ(m.NumericText)) EdNumber->setText(ToQ(m.NumericText));
  BtnValidate->setEnabled(m.ValidateEnabled);
  Syncing = false;
}

// Rebuilds the tree but keeps open the rules that were open, matched by address. If B is open in
// A, B, C and A goes, B moves from index 1 to 0 and is still opened.
void TFrmGestionKBS::ShowTree() {
  // Clearing the tree drops its selection; unguarded, that would send an empty node to the model
  // before Model->Selected is read below.
  Syncing = true;
  QSet<quintptr> expanded;
  for (int i = 0; i < TreeRules->topLevelItemCount(); ++i) {
    QTreeWidgetItem* item = TreeRules->topLevelItem(i);
    if (item->isExpanded()) expanded.insert(item->data(0, RulePointerRole).value<quintptr>());
  }
  ShowRulesInTreeView(Model->Tree, *TreeRules);
  const TKBSNode selected = Model->Selected;
  for (int i = 0; i < TreeRules->topLevelItemCount(); ++i) {
    QTreeWidgetItem* item = TreeRules->topLevelItem(i);
    if (expanded.contains(item->data(0, RulePointerRole).value<quintptr>())) item->setExpanded(true);
    if (selected.Rule != i) continue;
    // child() gives null for an index out of range, so a condition that no longer exists leaves
    // nothing chosen.
    QTreeWidgetItem* chosen = selected.IsRule() ? item : item->child(selected.Condition);
    if (chosen) {
      TreeRules->setCurrentItem(chosen);
      // A condition is visible only when its rule is open.
      if (chosen != item) item->setExpanded(true);
    }
  }
  Syncing = false;
}

// Sends the whole selection each time, one flag per item in list order, so flag i belongs to the
// model's label i.
void TFrmGestionKBS::ValuesClicked() {
  std::vector<bool> selected(size_t(LstValues->count()), false);
  for (int i = 0; i < LstValues->count(); ++i) selected[size_t(i)] = LstValues->item(i)->isSelected();
  Model->SelectValues(selected);
}

void TFrmGestionKBS::TreeSelectionChanged() {
  const QList<QTreeWidgetItem*> items = TreeRules->selectedItems();
  // With nothing selected the model receives a default node. Selection is single, so the first
  // item is the only one.
  Model->SelectNode(items.isEmpty() ? TKBSNode{} : NodeOf(items.front()));
}

void RegisterKBSManagementWindow() {
  platform::qt::RegisterResultWindow(
      "TFrmGestionKBS", [](QWidget* parent, std::shared_ptr<platform::ResultObject> result) -> QWidget* {
        // A result that is not a TGestionKBS gives no window.
        auto window = std::dynamic_pointer_cast<TGestionKBS>(result);
        return window ? new TFrmGestionKBS(std::move(window), parent) : nullptr;
      });
}

}  // namespace varnel::workbench
