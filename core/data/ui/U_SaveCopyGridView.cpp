/*
 * Shows a shared grid in a table view and passes copy, save, decimals and clear commands on to it.
 * The grid counts cells from 1 and keeps the headers in row 0 and column 0, while Qt counts from
 * 0, so indexes shift by one at this border. When the grid reports a change through its Changed
 * callback, the model resets and the view reads everything again. A reset drops the selection,
 * which matters to any command that should keep it.
 */
#include "core/data/ui/U_SaveCopyGridView.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QStyledItemDelegate>
#include <climits>

#include "platform/qt/ContentSize.h"
#include "platform/qt/QtPort.h"

namespace varnel::data {

using platform::qt::ToQ;

// ------------------------------------------------------------------- model

TSaveCopyGridModel::TSaveCopyGridModel(std::shared_ptr<TSaveCopyGrid> grid, QObject* parent)
    : QAbstractTableModel(parent), FGrid(std::move(grid)) {
  // The callback holds a plain pointer to this model. A second model on the same grid would
  // replace it, so a grid serves one model at a time.
  FGrid->Changed = [this] { Refresh(); };
}

// The grid is shared and can outlive the model, so the callback must be removed before its pointer
// dangles.
TSaveCopyGridModel::~TSaveCopyGridModel() { FGrid->Changed = nullptr; }

// A full reset also covers a changed number of rows or columns, at the price of the view's
// selection and current cell.
void TSaveCopyGridModel::Refresh() {
  beginResetModel();
  endResetModel();
}

// Table cells have no children, so a valid parent gives 0.
int TSaveCopyGridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : FGrid->Lignes(); }

int TSaveCopyGridModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : FGrid->Colonnes();
}

QVariant TSaveCopyGridModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  if (role == Qt::DisplayRole) return ToQ(FGrid->DisplayText(index.column() + 1, index.row() + 1));
  if (role == Qt::TextAlignmentRole) {
    // Variables count from 0 but grid columns from 1: model column 0 shows grid column 1 and takes
    // its alignment from variable 0.
    const bool continuous = FGrid->Table().GetVariable(index.column())->IsContinuous();
    return QVariant::fromValue(Qt::AlignVCenter | (continuous ? Qt::AlignRight : Qt::AlignLeft));
  }
  return {};
}

QVariant TSaveCopyGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return {};
  return orientation == Qt::Horizontal ? ToQ(FGrid->GetCell(section + 1, 0)) : ToQ(FGrid->GetCell(0, section + 1));
}

// -------------------------------------------------------------------- view

namespace {

// Draws the cell as usual, then lets the owner draw over it.
class TDrawCellDelegate : public QStyledItemDelegate {
 public:
  explicit TDrawCellDelegate(TSaveCopyGridView* view) : QStyledItemDelegate(view), View(view) {}
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QStyledItemDelegate::paint(painter, option, index);
    // The handler is optional, and calling an empty std::function would throw.
    if (View->DrawCell()) View->DrawCell()(painter, index.column() + 1, index.row() + 1, option.rect, option);
  }

 private:
  TSaveCopyGridView* View;
};

}  // namespace

TSaveCopyGridView::TSaveCopyGridView(QWidget* parent, std::shared_ptr<TSaveCopyGrid> grid)
    : QTableView(parent),
      Model(new TSaveCopyGridModel(grid ? std::move(grid) : std::make_shared<TSaveCopyGrid>(), this)),
      Menu(new QMenu(this)) {
  setObjectName(QStringLiteral("SaveCopyGrid"));
  // The model must be in place before the columns are fitted, and before selectionModel is used.
  setModel(Model);
  setItemDelegate(new TDrawCellDelegate(this));
  verticalHeader()->setDefaultSectionSize(18);
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  // Range selection, no in-cell editing; a click on a header selects its row
  // or column, with Shift up to it; the corner button selects everything.
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSelectionMode(QAbstractItemView::ContiguousSelection);
  setSelectionBehavior(QAbstractItemView::SelectItems);
  setCornerButtonEnabled(true);
  // Columns as wide as their names and values; the window gives the table
  // the room of all its cells when it can.
  platform::qt::FitColumnsToContents(*this);

  QAction* copy = Menu->addAction(QStringLiteral("&Copy"), this, &TSaveCopyGridView::CopySelection);
  copy->setObjectName(QStringLiteral("CopyItem"));
  QAction* save = Menu->addAction(QStringLiteral("&Save"), this, &TSaveCopyGridView::SaveToFile);
  save->setObjectName(QStringLiteral("SaveItem"));
  Menu->addSeparator();
  QAction* decimals = Menu->addAction(QStringLiteral("&Decimals"), this, &TSaveCopyGridView::AskDecimals);
  decimals->setObjectName(QStringLiteral("DecimalsItem"));
}

// Falls back to the current cell, then to cell 1,1, so callers get a rectangle in either case.
TGridRect TSaveCopyGridView::SelectionRect() const {
  const QModelIndexList selected = selectionModel()->selectedIndexes();
  if (selected.isEmpty()) {
    const QModelIndex c = currentIndex();
    const int col = c.isValid() ? c.column() + 1 : 1, row = c.isValid() ? c.row() + 1 : 1;
    return {col, row, col, row};
  }
  // Starts inverted so that the first cell sets all four sides. Model column 1, rows 0 to 2, gives
  // Left and Right 2, Top 1, Bottom 3.
  TGridRect r{INT_MAX, INT_MAX, 0, 0};
  for (const QModelIndex& i : selected) {
    r.Left = std::min(r.Left, i.column() + 1);
    r.Right = std::max(r.Right, i.column() + 1);
    r.Top = std::min(r.Top, i.row() + 1);
    r.Bottom = std::max(r.Bottom, i.row() + 1);
  }
  return r;
}

void TSaveCopyGridView::CopySelection() { Grid().CopySelection(SelectionRect()); }
void TSaveCopyGridView::SaveToFile() { Grid().SaveToFile(); }
void TSaveCopyGridView::AskDecimals() { Grid().AskDecimals(); }

void TSaveCopyGridView::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Delete && selectionModel()->hasSelection()) {
    // The block stays selected across the redraw.
    const TGridRect r = SelectionRect();
    // Saved as numbers later on, since a model reset during ClearCells invalidates indexes; row
    // and column remain readable from this copy.
    const QModelIndex current = currentIndex();
    Grid().ClearCells(r);
    // The current cell goes first because setCurrentIndex changes the selection too; the select
    // call after it then puts the whole block back.
    setCurrentIndex(model()->index(current.row(), current.column()));
    selectionModel()->select(
        QItemSelection(model()->index(r.Top - 1, r.Left - 1), model()->index(r.Bottom - 1, r.Right - 1)),
        QItemSelectionModel::ClearAndSelect);
  }
  QTableView::keyPressEvent(event);
}

// popup returns at once, and the chosen action runs later through its connection.
void TSaveCopyGridView::contextMenuEvent(QContextMenuEvent* event) { Menu->popup(event->globalPos()); }

}  // namespace varnel::data
