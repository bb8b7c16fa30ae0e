/*
 * Turns mouse input on the headers and picks from the pop-up menu into calls on the grid, then
 * shows the result in Qt's own terms. The constructor builds the menu from the ManipGridMenu table
 * and watches both header viewports through eventFilter, which hands presses, drags and double
 * clicks to HeaderMouse. The grid decides what becomes selected, and ShowHeaderSelection copies
 * that into the view's selection model. ShowingHeaderSelection is up during the copy, so
 * selectionChanged can tell it from a selection made in the view.
 */
#include "core/data/ui/UManipGridView.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QMouseEvent>
#include <map>

#include "core/data/ui/UManipGridForms.h"

namespace varnel::data {

namespace {
// Pixels either side of a section's edge where a press resizes the section.
constexpr int kResizeMargin = 4;
}  // namespace

TManipGridView::TManipGridView(TManipGrid& grid, QWidget* parent)
    : TGridView(grid, parent), FManipGrid(&grid), Popup(new QMenu(this)) {
  RegisterManipGridForms();
  BuildPopup();
  verticalHeader()->viewport()->installEventFilter(this);
  horizontalHeader()->viewport()->installEventFilter(this);
  ApplyLabelColumnWidth();
}

void TManipGridView::BuildPopup() {
  Popup->setObjectName(QStringLiteral("PopupMenu"));
  // Keyed by caption, so items that name the same submenu share one, created when the first of
  // them is met.
  std::map<std::string, QMenu*> subMenus;
  for (const TGridMenuItem& item : ManipGridMenu()) {
    QMenu* menu = Popup;
    if (*item.SubMenu) {
      QMenu*& sub = subMenus[item.SubMenu];
      if (!sub) sub = Popup->addMenu(QString::fromUtf8(item.SubMenu));
      menu = sub;
    }
    if (item.Command == TManipCommand::None) {
      menu->addSeparator();
      continue;
    }
    QAction* action = menu->addAction(QString::fromUtf8(item.Caption));
    // CommandAction finds the action by this name: a command of value 7 is "Command7".
    action->setObjectName(QStringLiteral("Command%1").arg(static_cast<int>(item.Command)));
    action->setVisible(item.Visible);
    action->setProperty("HelpContext", item.HelpContext);
    const TManipCommand command = item.Command;
    connect(action, &QAction::triggered, this, [this, command] { Run(command); });
  }
}

void TManipGridView::AddMenuFirst(QMenu* menu) {
  if (!menu) return;
  menu->setParent(this, menu->windowFlags());
  menu->hide();
  // On an empty menu value(0) is null and the actions are appended. They still belong to menu,
  // which is why the view has to become its parent.
  Popup->insertActions(Popup->actions().value(0), menu->actions());
}

QAction* TManipGridView::CommandAction(TManipCommand command) const {
  return Popup->findChild<QAction*>(QStringLiteral("Command%1").arg(static_cast<int>(command)));
}

void TManipGridView::Run(TManipCommand command) {
  if (TManipGrid* grid = ManipGrid()) {
    grid->RunCommand(command);
    ApplyLabelColumnWidth();
  }
}

void TManipGridView::ApplyLabelColumnWidth() {
  // A width of zero or less leaves the header as it is.
  if (TManipGrid* grid = ManipGrid(); grid && grid->LabelColumnWidth > 0)
    verticalHeader()->setFixedWidth(grid->LabelColumnWidth);
}

void TManipGridView::contextMenuEvent(QContextMenuEvent* event) {
  if (!ManipGrid()) return;
  Popup->exec(event->globalPos());
  event->accept();
}

void TManipGridView::mouseDoubleClickEvent(QMouseEvent* event) {
  TManipGrid* grid = ManipGrid();
  if (!grid) return;
  grid->HeaderCommand();
  ApplyLabelColumnWidth();
  event->accept();
}

void TManipGridView::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) {
  if (ShowingHeaderSelection)
    QTableView::selectionChanged(selected, deselected);  // the grid already holds it, from column or row 0
  else
    TGridView::selectionChanged(selected, deselected);
}

void TManipGridView::ShowHeaderSelection() {
  TManipGrid* grid = ManipGrid();
  if (!grid || !selectionModel()) return;
  const TGridRect s = grid->Selection();
  const int32_t dc = grid->FixedCols(), dr = grid->FixedRows();
  // Grid indexes count the fixed rows and columns, model indexes do not. With one of each, column
  // 3 selected over rows 0 to 10 becomes model column 2, rows 0 to 9; the max keeps the header row
  // from giving -1. A selection wholly inside the fixed part gives an invalid last index and
  // clears the view.
  const QModelIndex first = model()->index(std::max(s.Top - dr, 0), std::max(s.Left - dc, 0));
  const QModelIndex last = model()->index(s.Bottom - dr, s.Right - dc);
  // select and clearSelection call selectionChanged before they return, so the flag must surround
  // both.
  ShowingHeaderSelection = true;
  if (first.isValid() && last.isValid())
    selectionModel()->select(QItemSelection(first, last), QItemSelectionModel::ClearAndSelect);
  else
    selectionModel()->clearSelection();
  ShowingHeaderSelection = false;
  viewport()->update();
}

// Returning true swallows the event, so the header does not also act on it.
bool TManipGridView::HeaderMouse(QHeaderView& header, QEvent* event) {
  TManipGrid* grid = ManipGrid();
  if (!grid) return false;
  auto* mouse = static_cast<QMouseEvent*>(event);
  const bool vertical = header.orientation() == Qt::Vertical;
  const QPoint pos = mouse->position().toPoint();
  const int along = vertical ? pos.y() : pos.x();
  const int section = header.logicalIndexAt(along);
  // (col, row) of the grid under the mouse: row 0 for the header row, column 0
  // for the label column; -1 beyond the last section.
  const int32_t index = section < 0 ? -1 : section + (vertical ? grid->FixedRows() : grid->FixedCols());
  const int32_t col = vertical ? 0 : index, row = vertical ? index : 0;

  switch (event->type()) {
    case QEvent::MouseButtonPress: {
      if (mouse->button() != Qt::LeftButton || section < 0) return false;
      const int start = header.sectionViewportPosition(section), end = start + header.sectionSize(section);
      // For a section from 100 to 180, presses at 100 to 103 and 176 to 179 are left to the
      // header.
      if (!vertical && header.sectionResizeMode(section) == QHeaderView::Interactive &&
          (along - start < kResizeMargin || end - along <= kResizeMargin))
        return false;  // the header resizes the column
      if (!grid->HeaderMouseDown(col, row, mouse->modifiers() & Qt::ShiftModifier)) return false;
      ShowHeaderSelection();
      return true;
    }
    case QEvent::MouseMove:
      // Past the last section the drag keeps the selection it had.
      if (!(mouse->buttons() & Qt::LeftButton) || section < 0) return false;
      grid->HeaderMouseMove(col, row);
      ShowHeaderSelection();
      return false;
    case QEvent::MouseButtonRelease:
      grid->HeaderMouseUp();
      return false;
    case QEvent::MouseButtonDblClick:
      if (mouse->button() != Qt::LeftButton) return false;
      // Qt sends a press and a release before the double click, so the grid has normally seen
      // HeaderMouseDown by now.
      grid->HeaderCommand();
      ApplyLabelColumnWidth();
      return true;
    default:
      return false;
  }
}

bool TManipGridView::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
      if (watched == verticalHeader()->viewport()) return HeaderMouse(*verticalHeader(), event);
      if (watched == horizontalHeader()->viewport()) return HeaderMouse(*horizontalHeader(), event);
      break;
    default:
      break;
  }
  return TGridView::eventFilter(watched, event);
}

}  // namespace varnel::data
