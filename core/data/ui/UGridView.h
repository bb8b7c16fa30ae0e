// The data grid on screen: a table view over a TOtherGrid (or any level above
// it) and the status bar of the window that hosts it.
//
// The view copies nothing of the dataset: TGridModel asks the grid's DrawCell
// for the text of a cell only when the cell is painted, so that a dataset of
// millions of examples shows as fast as a small one. The grid's fixed row (the
// attribute names) and fixed column (the example labels) are the view's
// horizontal and vertical headers; the model's cell (r, c) is the grid's cell
// (c + 1, r + 1).
//
// What the user does goes to the grid: keys to KeyDown (the grid may drop
// them) then typed characters to KeyPress, moves of the current cell to
// FocusCell (the grid's SelectCell decides and writes a pending edit), and the
// selected rectangle to SetSelection. The grid tells the view what changed
// through its observer. The text editing itself is the grid's (its edit
// buffer); the view opens no editor of its own.
//
//   auto* view = new TGridView(grid, window);        // the grid outlives the view or tells it when it goes
//   auto* bar = new TGridStatusBar(window);
//   view->SetStatusBar(bar);                         // file name and counts in the bar's panels
//
// Commands built on top (pop-up menu, header selection, file and edit menus)
// reach the grid with Grid() and the selection with the grid's Selection().
#pragma once

#include <QAbstractTableModel>
#include <QStatusBar>
#include <QTableView>

#include "core/data/grid/OtherGrid.h"

class QKeyEvent;
class QLabel;

namespace varnel::data {

// The grid's value cells as a table model; the headers are the grid's fixed
// row and column. Every text comes from the grid's DrawCell when it is asked
// for.
class TGridModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  explicit TGridModel(TOtherGrid& grid, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

  // The grid; nullptr once it has been destroyed.
  TOtherGrid* Grid() const { return FGrid; }
  // The model index of the grid's cell (col, row), both >= 1; invalid
  // outside the value cells.
  QModelIndex IndexOfCell(int32_t col, int32_t row) const;
  // The text the grid draws in its cell (col, row), fixed cells included.
  QString CellText(int32_t col, int32_t row) const;

  // The grid's row or column counts changed.
  void Reset();
  // Every cell and header may show something else.
  void AllChanged();
  // One cell (a header when col or row is 0).
  void CellChanged(int32_t col, int32_t row);
  // The grid is going: the model becomes empty and never reads it again.
  void Detach();

 private:
  TOtherGrid* FGrid;
};

// The status bar of a window that hosts a grid: panel 0 the editing state
// (50 pixels), 1 the file name (300), 2 the attribute count (100), 3 the
// example count (100).
class TGridStatusBar : public QStatusBar, public TGridStatusPanels {
  Q_OBJECT
 public:
  explicit TGridStatusBar(QWidget* parent = nullptr);
  void SetPanelText(int32_t panel, const std::string& text) override;
  QString PanelText(int32_t panel) const;
  QLabel* Panel(int32_t panel) const;

 private:
  QLabel* Panels[4] = {};
};

class TGridView : public QTableView, private TGridObserver {
  Q_OBJECT
 public:
  // Shows the grid and becomes its observer. The grid is not owned.
  explicit TGridView(TOtherGrid& grid, QWidget* parent = nullptr);
  // Lets go of the grid (its observer and its status bar, when set here).
  ~TGridView() override;

  // The grid; nullptr once it has been destroyed.
  TOtherGrid* Grid() const { return Model->Grid(); }
  TGridModel* GridModel() const { return Model; }
  // The status bar the grid writes its file name and counts to (not owned;
  // nullptr detaches it). Its panels are refreshed at once.
  void SetStatusBar(TGridStatusPanels* bar);

  // The virtual-key code and the modifiers the grid's KeyDown takes for a Qt
  // key event (0 for a key without code).
  static uint16_t VirtualKeyOf(const QKeyEvent& event);
  static TShiftState ShiftOf(Qt::KeyboardModifiers modifiers);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
  void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;

 private:
  // TGridObserver
  void GridResized() override;
  void GridInvalidated() override;
  void GridCellInvalidated(int32_t col, int32_t row) override;
  void GridVisibilityChanged() override;
  void GridCurrentChanged() override;
  void GridDestroyed() override;

  // The grid's look: font, row height, column sizing.
  void ApplyLook();
  // The view's current cell and selection follow the grid's current cell.
  void ShowGridCurrent();
  // The grid's selected rectangle follows the view's selection.
  void PassSelection();

  TGridModel* Model;
  TGridStatusPanels* StatusBar = nullptr;
  bool Syncing = false;       // the view is following the grid: do not tell the grid back
  bool ResetPending = false;  // counts changed while the grid was hidden
};

}  // namespace varnel::data
