// The "Knowledge based system management" window: an MDI child showing a
// TGestionKBS (UFrmKBSManagementCommands.h), which holds the state of the
// controls, the tree of rules and the commands. The widgets forward what the
// user does to it and redraw what it says has changed. Closing the window
// frees it, and with it the rule base it took over.
#pragma once

#include <QWidget>
#include <memory>
#include <vector>

#include "core/workbench/UFrmKBSManagementCommands.h"

class QAction;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QTreeWidget;

namespace varnel::workbench {

class TFrmGestionKBS : public QWidget, public TGestionKBS::TView {
  Q_OBJECT
 public:
  explicit TFrmGestionKBS(std::shared_ptr<TGestionKBS> window, QWidget* parent = nullptr);
  ~TFrmGestionKBS() override;

  TGestionKBS& Window() const { return *Model; }

  QComboBox* CbAttributes;
  QComboBox* CbComparison;
  QComboBox* CbMembership;
  QGroupBox* GbValues;
  QListWidget* LstValues;
  QGroupBox* GbNumeric;
  QLineEdit* EdNumber;
  QPushButton* BtnValidate;
  QTreeWidget* TreeRules;
  QMenu* PopupMenu;

  // The popup's action of an item.
  QAction* PopupAction(TKBSPopupItem item) const;
  // Enables the popup's items as the window is about to show it.
  void PreparePopup();

  void KBSChanged(unsigned parts) override;

 private:
  void ShowCaption();
  void ShowControls();
  void ShowTree();
  void ValuesClicked();
  void TreeSelectionChanged();

  std::shared_ptr<TGestionKBS> Model;
  std::vector<std::pair<TKBSPopupItem, QAction*>> Actions;
  bool Syncing = false;
};

// Clears the tree and adds one root node per rule with its conclusion text
// and one child per condition with the condition's text.
void ShowRulesInTreeView(const std::vector<TRuleTreeNode>& rules, QTreeWidget& tree);
void ShowRulesInTreeView(const TBaseRegle& ruleBase, QTreeWidget& tree);

// Registers the window with the Qt port under "TFrmGestionKBS".
void RegisterKBSManagementWindow();

}  // namespace varnel::workbench
