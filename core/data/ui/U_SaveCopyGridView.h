// The result table widget: a table view over a TSaveCopyGrid with its pop-up
// menu ("&Copy", "&Save", "&Decimals"), Delete to clear cells, and selection
// of whole rows and columns from the headers.
#pragma once

#include <QAbstractTableModel>
#include <QTableView>
#include <functional>
#include <memory>

#include "core/data/grid/U_SaveCopyGrid.h"

class QMenu;
class QPainter;
class QStyleOptionViewItem;

namespace varnel::data {

class TSaveCopyGridModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  explicit TSaveCopyGridModel(std::shared_ptr<TSaveCopyGrid> grid, QObject* parent = nullptr);
  ~TSaveCopyGridModel() override;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  TSaveCopyGrid& Grid() const { return *FGrid; }
  // Redraws everything after the grid changed.
  void Refresh();

 private:
  std::shared_ptr<TSaveCopyGrid> FGrid;
};

class TSaveCopyGridView : public QTableView {
  Q_OBJECT
 public:
  // Shows grid, or a new table of 9 rows and 1 column.
  explicit TSaveCopyGridView(QWidget* parent = nullptr, std::shared_ptr<TSaveCopyGrid> grid = nullptr);

  TSaveCopyGrid& Grid() const { return Model->Grid(); }
  // The selected block in grid coordinates (cells from 1); the current cell
  // when nothing is selected.
  TGridRect SelectionRect() const;
  QMenu* TableMenu() const { return Menu; }

  // Called after a cell has been drawn, with the grid coordinates of the cell.
  using DrawCellHandler = std::function<void(QPainter* painter, int col, int row, const QRect& rect,
                                             const QStyleOptionViewItem& option)>;
  void SetOnDrawCell(DrawCellHandler handler) { OnDrawCell = std::move(handler); }
  const DrawCellHandler& DrawCell() const { return OnDrawCell; }

  void CopySelection();
  void SaveToFile();
  void AskDecimals();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  TSaveCopyGridModel* Model;
  QMenu* Menu;
  DrawCellHandler OnDrawCell;
};

}  // namespace varnel::data
