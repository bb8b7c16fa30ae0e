// The rule list window "Association Rules" of the in-memory A PRIORI run: an
// MDI child, maximised, over the engine's rules (a model reads them when a
// row is painted), with the rule count at the bottom; a click on "Length",
// "Support", "Confidence" or "Lift" sorts on it, flipping that column's
// direction; "Zoom in" and "Zoom out" change the list's font; "Prune
// rulebase" deletes the selected row's rule and every one below it;
// "Save rulebase" writes the rules' texts; "Dataset representation" opens
// "Dataset from rules". Closing it only minimises it: it goes when its
// engine is freed ("Stop analysis", or the next "Start analysis"), and
// takes its "Dataset from rules" window with it.
#pragma once

#include <QAbstractTableModel>
#include <QPointer>
#include <QWidget>
#include <memory>

#include "apps/assoc/UFrmShowAssocRuleCommands.h"
#include "core/data/grid/OtherGrid.h"

class QAction;
class QLabel;
class QMenu;
class QMenuBar;
class QTableView;
class QToolBar;

namespace varnel {
class TPalvornGrid;
}

namespace varnel::assoc {

class TAssocRuleModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  TAssocRuleModel(TAssocRuleList& list, QObject* parent = nullptr) : QAbstractTableModel(parent), List(list) {}
  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
  // The rows are filled again.
  void Refill();

 private:
  TAssocRuleList& List;
};

class TFrmShowAssocRule : public QWidget {
  Q_OBJECT
 public:
  explicit TFrmShowAssocRule(TAssocBase& engine, QWidget* parent = nullptr);
  ~TFrmShowAssocRule() override;

  TAssocRuleList& Rules() { return List; }
  QTableView& LstRules() const { return *View; }
  QLabel& PnlNbRules() const { return *Count; }
  QAction* ZoomInAction() const { return ZoomIn; }
  QAction* ZoomOutAction() const { return ZoomOut; }
  QAction* PruneAction() const { return Prune; }
  QAction* SaveAction() const { return Save; }
  QAction* DatasetAction() const { return Dataset; }
  QMenu* PopupMenu() const { return Popup; }
  QWidget* DatasetWindow() const { return DataWindow.data(); }

  void ColumnClick(int column);
  void ZoomBy(bool in);
  void PruneFromSelection();
  void ShowDataset();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  TAssocRuleList List;
  TAssocRuleModel* Model = nullptr;
  QTableView* View = nullptr;
  QLabel* Count = nullptr;
  QAction* ZoomIn = nullptr;
  QAction* ZoomOut = nullptr;
  QAction* Prune = nullptr;
  QAction* Save = nullptr;
  QAction* Dataset = nullptr;
  QMenu* Popup = nullptr;
  QPointer<QWidget> DataWindow;
};

// "Dataset from rules": the grid of the dataset made from the rules.
class TFrmDataFromRules : public QWidget {
  Q_OBJECT
 public:
  explicit TFrmDataFromRules(std::unique_ptr<TListeVariable> dataset, QWidget* parent = nullptr);
  ~TFrmDataFromRules() override;
  TPalvornGrid& GridRules() const { return *Grid; }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  std::unique_ptr<TPalvornGrid> Grid;
  QWidget* View = nullptr;
};

// Registers the rule list window with the Qt port for "TFrmShowAssocRule":
// the engine's CloseViewer then frees it.
void RegisterShowAssocRule();

}  // namespace varnel::assoc
