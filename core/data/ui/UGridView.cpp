/*
 * Puts a grid's value cells into a Qt table view and carries user actions back to the grid. The
 * model subtracts the fixed counts when it hands out sizes and indexes and adds them when it asks
 * for a text. Keys, moves and selections go from view to grid; observer callbacks bring changes
 * back through the model's signals. Syncing breaks the loop between these two directions, and
 * ResetPending holds back a model reset while the grid is hidden. Once the grid is destroyed,
 * Model->Grid() is null.
 */
#include "core/data/ui/UGridView.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <algorithm>

#include "platform/qt/QtPort.h"

namespace varnel::data {

using platform::qt::ToQ;

namespace {

// The column width of a grid before the user resizes it.
constexpr int DefaultColWidth = 64;

}  // namespace

// ------------------------------------------------------------------- model

TGridModel::TGridModel(TOtherGrid& grid, QObject* parent) : QAbstractTableModel(parent), FGrid(&grid) {}

// Fixed rows are headers, so 11 grid rows with 1 fixed row give 10. A valid parent asks for
// children of a cell, and a table has none.
int TGridModel::rowCount(const QModelIndex& parent) const {
  if (parent.isValid() || !FGrid) return 0;
  return std::max(FGrid->RowCount() - FGrid->FixedRows(), 0);
}

int TGridModel::columnCount(const QModelIndex& parent) const {
  if (parent.isValid() || !FGrid) return 0;
  return std::max(FGrid->ColCount() - FGrid->FixedCols(), 0);
}

QString TGridModel::CellText(int32_t col, int32_t row) const {
  if (!FGrid) return QString();
  TCellDrawing cell;
  try {
    FGrid->DrawCell(col, row, cell);
  } catch (...) {
    return QString();  // a cell that cannot be drawn stays empty
  }
  return ToQ(cell.Text);
}

QVariant TGridModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || !FGrid) return {};
  if (role == Qt::DisplayRole)
    return CellText(index.column() + FGrid->FixedCols(), index.row() + FGrid->FixedRows());
  if (role == Qt::TextAlignmentRole) return int(Qt::AlignLeft | Qt::AlignVCenter);
  return {};
}

QVariant TGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (!FGrid || section < 0) return {};
  if (role == Qt::DisplayRole)
    return orientation == Qt::Horizontal ? CellText(section + FGrid->FixedCols(), 0)
                                         : CellText(0, section + FGrid->FixedRows());
  if (role == Qt::TextAlignmentRole) return int(Qt::AlignLeft | Qt::AlignVCenter);
  return {};
}

Qt::ItemFlags TGridModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable;  // typing goes to the grid, not to an item editor
}

// index() gives an invalid index for negative or too large positions. With one fixed column, a
// cell of grid column 0 becomes column -1 and so has no index.
QModelIndex TGridModel::IndexOfCell(int32_t col, int32_t row) const {
  if (!FGrid) return {};
  return index(row - FGrid->FixedRows(), col - FGrid->FixedCols());
}

// Nothing is cached here, so the signal pair is the whole reset. It makes the attached view drop
// its current cell and selection, which is why TGridView calls ShowGridCurrent afterwards.
void TGridModel::Reset() {
  beginResetModel();
  endResetModel();
}

// Meant for unchanged counts; a change of size needs Reset. The tests keep out a last index of -1
// when there are no rows or no columns.
void TGridModel::AllChanged() {
  const int rows = rowCount(), cols = columnCount();
  if (rows > 0 && cols > 0) emit dataChanged(index(0, 0), index(rows - 1, cols - 1), {Qt::DisplayRole});
  if (cols > 0) emit headerDataChanged(Qt::Horizontal, 0, cols - 1);
  if (rows > 0) emit headerDataChanged(Qt::Vertical, 0, rows - 1);
}

void TGridModel::CellChanged(int32_t col, int32_t row) {
  if (!FGrid) return;
  // Header sections count from 0: a change of cell (3, 0) repaints horizontal section 2. The
  // corner cell (0, 0) falls through to the last branch, where its index is invalid and nothing is
  // emitted.
  if (row == 0 && col > 0) {
    emit headerDataChanged(Qt::Horizontal, col - 1, col - 1);
  } else if (col == 0 && row > 0) {
    emit headerDataChanged(Qt::Vertical, row - 1, row - 1);
  } else {
    const QModelIndex i = IndexOfCell(col, row);
    if (i.isValid()) emit dataChanged(i, i, {Qt::DisplayRole});
  }
}

void TGridModel::Detach() {
  // The pointer is cleared between the two signals, so when the view asks for the counts again at
  // the end of the reset it gets 0 rows and 0 columns.
  beginResetModel();
  FGrid = nullptr;
  endResetModel();
}

// -------------------------------------------------------------- status bar

TGridStatusBar::TGridStatusBar(QWidget* parent) : QStatusBar(parent) {
  setObjectName(QStringLiteral("StBarEditor"));
  setSizeGripEnabled(false);
  const int widths[4] = {50, 300, 100, 100};
  for (int i = 0; i < 4; ++i) {
    Panels[i] = new QLabel(this);
    Panels[i]->setObjectName(QStringLiteral("StBarEditorPanel%1").arg(i));
    Panels[i]->setFixedWidth(widths[i]);
    addWidget(Panels[i]);
  }
  Panels[0]->setText(QStringLiteral("Editing"));
  Panels[2]->setText(QStringLiteral("Attributes :"));
  Panels[3]->setText(QStringLiteral("Examples :"));
}

void TGridStatusBar::SetPanelText(int32_t panel, const std::string& text) {
  if (panel >= 0 && panel < 4) Panels[panel]->setText(ToQ(text));
}

QString TGridStatusBar::PanelText(int32_t panel) const {
  return panel >= 0 && panel < 4 ? Panels[panel]->text() : QString();
}

QLabel* TGridStatusBar::Panel(int32_t panel) const { return panel >= 0 && panel < 4 ? Panels[panel] : nullptr; }

// -------------------------------------------------------------------- view

TGridView::TGridView(TOtherGrid& grid, QWidget* parent) : QTableView(parent), Model(new TGridModel(grid, this)) {
  setObjectName(QStringLiteral("DataGrid"));
  setModel(Model);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSelectionMode(QAbstractItemView::ContiguousSelection);
  setSelectionBehavior(QAbstractItemView::SelectItems);
  setWordWrap(false);
  // Every row has the same height: the view never measures a row, whatever
  // the number of examples.
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  horizontalHeader()->setDefaultSectionSize(DefaultColWidth);
  ApplyLook();
  grid.SetObserver(this);
  ShowGridCurrent();
}

TGridView::~TGridView() {
  // Model is a child object, deleted after this body, so Grid() still works here. Observer and
  // status bar are cleared only if they are still this view's own, since others may have been set
  // meanwhile.
  if (TOtherGrid* grid = Grid()) {
    if (grid->Observer() == this) grid->SetObserver(nullptr);
    if (StatusBar && grid->StatusBar == StatusBar) grid->StatusBar = nullptr;
  }
}

void TGridView::ApplyLook() {
  TOtherGrid* grid = Grid();
  if (!grid) return;
  QFont f = font();
  f.setFamily(ToQ(grid->FontName));
  f.setPointSize(grid->FontSize);
  setFont(f);
  // QHeaderView honours its minimum section size in every resize mode, so the minimum is lowered
  // first. With a row height of 18 and a minimum of 23 it becomes 18; with a height of 30 it stays
  // 23.
  verticalHeader()->setMinimumSectionSize(std::min(grid->DefaultRowHeight, verticalHeader()->minimumSectionSize()));
  verticalHeader()->setDefaultSectionSize(grid->DefaultRowHeight);
  horizontalHeader()->setSectionResizeMode(grid->ColumnSizing ? QHeaderView::Interactive : QHeaderView::Fixed);
}

void TGridView::SetStatusBar(TGridStatusPanels* bar) {
  TOtherGrid* grid = Grid();
  if (!grid) return;
  StatusBar = bar;
  grid->StatusBar = bar;
  if (bar) grid->DrawStatusPanel(*bar, 1);
}

// ------------------------------------------------------------ user to grid

uint16_t TGridView::VirtualKeyOf(const QKeyEvent& event) {
  const int key = event.key();
  switch (key) {
    case Qt::Key_Backspace: return vk::Back;
    // Qt reports Shift+Tab as Backtab. Both become Tab, and the direction is told by the ssShift
    // bit from ShiftOf.
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return vk::Tab;
    case Qt::Key_Return:
    case Qt::Key_Enter: return vk::Return;
    case Qt::Key_Escape: return vk::Escape;
    case Qt::Key_Space: return vk::Space;
    case Qt::Key_PageUp: return vk::Prior;
    case Qt::Key_PageDown: return vk::Next;
    case Qt::Key_End: return vk::End;
    case Qt::Key_Home: return vk::Home;
    case Qt::Key_Left: return vk::Left;
    case Qt::Key_Up: return vk::Up;
    case Qt::Key_Right: return vk::Right;
    case Qt::Key_Down: return vk::Down;
    case Qt::Key_Insert: return vk::Insert;
    case Qt::Key_Delete: return vk::Delete;
    default: break;
  }
  // Virtual-key codes of digits and letters equal their ASCII codes, upper case for letters: Key_C
  // is Key_A + 2 and gives 'C'.
  if (key >= Qt::Key_0 && key <= Qt::Key_9) return static_cast<uint16_t>('0' + (key - Qt::Key_0));
  if (key >= Qt::Key_A && key <= Qt::Key_Z) return static_cast<uint16_t>('A' + (key - Qt::Key_A));
  if (key >= Qt::Key_F1 && key <= Qt::Key_F12) return static_cast<uint16_t>(vk::F1 + (key - Qt::Key_F1));
  return 0;
}

TShiftState TGridView::ShiftOf(Qt::KeyboardModifiers modifiers) {
  TShiftState shift = 0;
  if (modifiers & Qt::ShiftModifier) shift |= ssShift;
  if (modifiers & Qt::AltModifier) shift |= ssAlt;
  if (modifiers & Qt::ControlModifier) shift |= ssCtrl;
  return shift;
}

void TGridView::keyPressEvent(QKeyEvent* event) {
  TOtherGrid* grid = Grid();
  if (!grid) {
    QTableView::keyPressEvent(event);
    return;
  }
  // KeyDown takes key by reference and sets it to 0 when it consumes it. A letter that KeyDown
  // leaves therefore passes twice: first as the code 'A', then as the typed text 'a'.
  uint16_t key = VirtualKeyOf(*event);
  if (key != 0) {
    grid->KeyDown(key, ShiftOf(event->modifiers()));
    if (key == 0) {  // the grid took the key
      event->accept();
      return;
    }
  }
  // Typed characters go to the grid's edit buffer (a key with Ctrl or Alt is
  // a command, not text).
  const QString text = event->text();
  const bool command = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
  const bool printable = !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c.isPrint(); });
  if (printable && !command) {
    for (char32_t c : text.toUcs4()) grid->KeyPress(c);
    event->accept();
    return;
  }
  if (key == vk::Back || key == vk::Delete) {  // the grid's keys; the table has nothing to add
    event->accept();
    return;
  }
  QTableView::keyPressEvent(event);
}

void TGridView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  QTableView::currentChanged(current, previous);
  TOtherGrid* grid = Grid();
  if (Syncing || !grid || !current.isValid()) return;
  const int32_t col = current.column() + grid->FixedCols();
  const int32_t row = current.row() + grid->FixedRows();
  if (col == grid->Col() && row == grid->Row()) return;
  // FocusCell can call GridCurrentChanged before it returns. With Syncing set, that callback does
  // not move the view, which is already on the new cell.
  Syncing = true;
  const bool moved = grid->FocusCell(col, row);
  Syncing = false;
  if (!moved) ShowGridCurrent();  // refused: the view goes back to the grid's cell
  else PassSelection();
}

void TGridView::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) {
  QTableView::selectionChanged(selected, deselected);
  if (!Syncing) PassSelection();
}

// The grid takes one rectangle while Qt may report several ranges, so their bounding box is sent.
// Columns 1-2, rows 0-3 and column 4, rows 2-5 give left 1, top 0, right 4, bottom 5; with one
// fixed row and column the grid gets {2, 1, 5, 6}. An empty selection leaves the grid's rectangle
// alone.
void TGridView::PassSelection() {
  TOtherGrid* grid = Grid();
  if (!grid || !selectionModel()) return;
  const QItemSelection selection = selectionModel()->selection();
  if (selection.isEmpty()) return;
  int left = selection.front().left(), right = selection.front().right();
  int top = selection.front().top(), bottom = selection.front().bottom();
  for (const QItemSelectionRange& r : selection) {
    left = std::min(left, r.left());
    right = std::max(right, r.right());
    top = std::min(top, r.top());
    bottom = std::max(bottom, r.bottom());
  }
  const int32_t dc = grid->FixedCols(), dr = grid->FixedRows();
  grid->SetSelection({left + dc, top + dr, right + dc, bottom + dr});
}

// ------------------------------------------------------------ grid to view

void TGridView::ShowGridCurrent() {
  TOtherGrid* grid = Grid();
  if (!grid || !selectionModel()) return;
  const QModelIndex index = Model->IndexOfCell(grid->Col(), grid->Row());
  if (!index.isValid()) return;
  // The old value is saved because this can run inside currentChanged while FocusCell is still at
  // work. Setting the index calls currentChanged and selectionChanged on this view, and the flag
  // keeps both from writing to the grid.
  const bool was = Syncing;
  Syncing = true;
  selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
  Syncing = was;
  scrollTo(index);
}

void TGridView::GridResized() {
  TOtherGrid* grid = Grid();
  if (grid && !grid->Visible()) {
    ResetPending = true;  // once, when the grid shows again
    return;
  }
  Model->Reset();
  ShowGridCurrent();
}

// While a reset is pending the view still has the old counts; the reset
// repaints everything.
void TGridView::GridInvalidated() {
  if (!ResetPending) Model->AllChanged();
}

void TGridView::GridCellInvalidated(int32_t col, int32_t row) {
  if (!ResetPending) Model->CellChanged(col, row);
}

void TGridView::GridVisibilityChanged() {
  TOtherGrid* grid = Grid();
  if (!grid) return;
  const bool visible = grid->Visible();
  // The reset comes before painting is enabled, so that the first paint uses the new counts.
  if (visible && ResetPending) {
    ResetPending = false;
    Model->Reset();
    ShowGridCurrent();
  }
  // The grid hides itself while it replaces its dataset: nothing is painted
  // from a dataset half built.
  viewport()->setUpdatesEnabled(visible);
  if (visible) viewport()->update();
}

void TGridView::GridCurrentChanged() {
  if (!Syncing) ShowGridCurrent();
}

void TGridView::GridDestroyed() {
  StatusBar = nullptr;
  // From here Grid() returns null, so the view's destructor touches neither the grid nor the bar.
  Model->Detach();
}

}  // namespace varnel::data
