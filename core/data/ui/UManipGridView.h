// The data grid's view with the editing level's commands: the pop-up menu of
// cut, copy, paste, replace, examples and variables, whole rows and columns
// selected by pressing and dragging over the label column and the header row,
// and a double click running the grid's HeaderCommand.
//
// The pop-up menu holds this level's items; the file menu's items go before
// them (AddMenuFirst).
#pragma once

#include <QMenu>

#include "core/data/grid/ManipGrid.h"
#include "core/data/ui/UGridView.h"

class QHeaderView;

namespace varnel::data {

class TManipGridView : public TGridView {
  Q_OBJECT
 public:
  // Shows the grid (not owned) and registers the editing dialogs' forms.
  explicit TManipGridView(TManipGrid& grid, QWidget* parent = nullptr);

  // The grid; nullptr once it has been destroyed.
  TManipGrid* ManipGrid() const { return Grid() ? FManipGrid : nullptr; }
  QMenu* PopupMenu() const { return Popup; }
  // Puts the items of menu (the file level's pop-up menu, which the view
  // then keeps) before the editing items.
  void AddMenuFirst(QMenu* menu);
  // The menu action of a command.
  QAction* CommandAction(TManipCommand command) const;

  // Runs a command on the grid, then shows the label column at the width the
  // grid asks for.
  void Run(TManipCommand command);

 protected:
  void contextMenuEvent(QContextMenuEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildPopup();
  // Presses, drags and double clicks over a header; false for what the header
  // handles itself (resizing a section).
  bool HeaderMouse(QHeaderView& header, QEvent* event);
  // The view's selection shows the grid's selection of whole rows or columns.
  void ShowHeaderSelection();
  void ApplyLabelColumnWidth();

  TManipGrid* FManipGrid;
  QMenu* Popup;
  bool ShowingHeaderSelection = false;
};

}  // namespace varnel::data
