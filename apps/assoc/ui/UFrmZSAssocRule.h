// The rule viewer "Association rule viewer": an MDI child that owns the rule
// base of one run and shows it in a table of ten sortable columns, with the
// menu "Rule management" (beta of the F-measure, copy, save), a tool bar
// with the copy and save buttons and an information panel at the bottom.
//
// The table reads the rule base through a model: a cell's text is made when
// the cell is painted, never kept, so that a million rules open, scroll and
// sort at once. Clicking a column's header sorts the rule base itself
// (ascending for "Id" to "Length", descending for the measures): the copied
// and saved table follows the order shown.
#pragma once

#include <QAbstractTableModel>
#include <QWidget>
#include <cstddef>
#include <memory>

#include "apps/assoc/UCalcZSAssocRule.h"

class QAction;
class QLabel;
class QMenuBar;
class QTableView;
class QToolBar;

namespace varnel::assoc {

class TZSRuleModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  TZSRuleModel(TZSRuleBase& rules, QObject* parent = nullptr) : QAbstractTableModel(parent), Rules(rules) {}

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

  // The rule base ordered by a column's key.
  void SortBy(int column);
  // Every cell is read again (the beta changed).
  void Refresh();

 private:
  TZSRuleBase& Rules;
};

class TfrmZSAssocRule : public QWidget {
  Q_OBJECT
 public:
  // Takes the rule base; it is freed with the window. The window frees
  // itself when closed.
  explicit TfrmZSAssocRule(std::unique_ptr<TZSRuleBase> rules, QWidget* parent = nullptr);
  ~TfrmZSAssocRule() override;

  TZSRuleBase& RuleBase() const { return *Rules; }
  TZSRuleModel& Model() const { return *FModel; }
  QTableView& Tree() const { return *View; }
  QLabel& PanelInfo() const { return *Info; }
  QMenuBar& MenuBar() const { return *FMenuBar; }
  QToolBar& ToolBar() const { return *Tools; }
  QAction* BetaAction() const { return Beta; }
  QAction* CopyAction() const { return Copy; }
  QAction* SaveAction() const { return Save; }
  int SortColumn() const { return FSortColumn; }

  // The memory a copy of the rules may take (0: the default share of the
  // memory left), the run's budget.
  size_t MemoryBudget = 0;

  // The information panel's text.
  void SetInformation(const QString& text);
  // A click on a column's header.
  void HeaderClick(int column);

 private:
  void ChangeBeta();
  void ShowCaption();

  std::unique_ptr<TZSRuleBase> Rules;
  TZSRuleModel* FModel = nullptr;
  QTableView* View = nullptr;
  QLabel* Info = nullptr;
  QMenuBar* FMenuBar = nullptr;
  QToolBar* Tools = nullptr;
  QAction* Beta = nullptr;
  QAction* Copy = nullptr;
  QAction* Save = nullptr;
  int FSortColumn = -1;
};

// Registers the viewer with the Qt port for the result window class
// "TfrmZSAssocRule".
void RegisterZSAssocRuleViewer();

}  // namespace varnel::assoc
