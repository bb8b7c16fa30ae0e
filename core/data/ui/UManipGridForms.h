// The Qt forms of the data grid's editing dialogs, each registered with the
// Qt port under its request's class name: "Remplace" (TFrmAskReplace), "Add
// variables" (TFrmAddVars), "Add examples" (TFrmAddCases), "Move..."
// (TFrmDeplacer), "Modify labels" (TFrmChangeNames) and "Variables list"
// (Tfrmlistevar).
#pragma once

#include <QAbstractTableModel>
#include <QDialog>
#include <QTableView>

#include "core/data/dialogs/AskReplace.h"
#include "core/data/dialogs/UFrmAddItems.h"
#include "core/data/dialogs/UFrmChangeNames.h"
#include "core/data/dialogs/UFrmDeplacer.h"
#include "core/data/grid/Listevar.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListView;
class QMenu;
class QRadioButton;
class QTableWidget;

namespace varnel::data {

// Registers every form below (calling it again changes nothing).
void RegisterManipGridForms();

class TFrmAskReplaceForm : public QDialog {
  Q_OBJECT
 public:
  explicit TFrmAskReplaceForm(TFrmAskReplace& request, QWidget* parent = nullptr);
  void accept() override;
  QLineEdit* SearchEdit() const { return Search; }
  QLineEdit* ReplaceEdit() const { return Replacement; }
  QCheckBox* WholeWordBox() const { return WholeWord; }

 private:
  TFrmAskReplace& Request;
  QLineEdit* Search;
  QLineEdit* Replacement;
  QCheckBox* WholeWord;
};

// "Add variables", "Add examples" and "Move...": a count (not for Move), a
// list of targets and "Before"/"After".
class TFrmInsertForm : public QDialog {
  Q_OBJECT
 public:
  TFrmInsertForm(TFrmAddVars& request, QWidget* parent = nullptr);
  TFrmInsertForm(TFrmAddCases& request, QWidget* parent = nullptr);
  TFrmInsertForm(TFrmDeplacer& request, QWidget* parent = nullptr);
  void accept() override;
  QLineEdit* CountEdit() const { return Count; }  // nullptr for Move
  QComboBox* TargetList() const { return Targets; }
  QRadioButton* AfterButton() const { return After; }

 private:
  // The form's parts: the count between its two labels when there is one,
  // the list between its two labels, "Before" and "After".
  TFrmInsertForm(TTargetChoice& request, std::string* count, const QString& caption, const QString& countAfter,
                 const QString& listLabel, const QString& targetLabel, QWidget* parent);

  TTargetChoice& Request;
  std::string* CountOut;
  QLineEdit* Count = nullptr;
  QComboBox* Targets = nullptr;
  QRadioButton* Before = nullptr;
  QRadioButton* After = nullptr;
};

// A table over a label grid: the example numbers in the vertical header, the
// labels in the one column; keys, moves and the selection go to the grid.
class TLabelGridView : public QTableView {
  Q_OBJECT
 public:
  explicit TLabelGridView(TLabelGrid& grid, QWidget* parent = nullptr);
  TLabelGrid& Grid() const { return FGrid; }
  // Repaints after the grid changed.
  void Refresh();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
  void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  TLabelGrid& FGrid;
  QAbstractTableModel* Model;
};

class TFrmChangeNamesForm : public QDialog {
  Q_OBJECT
 public:
  explicit TFrmChangeNamesForm(TFrmChangeNames& request, QWidget* parent = nullptr);
  void done(int result) override;
  QLineEdit* WidthEdit() const { return Width; }
  TLabelGridView* LabelView() const { return View; }
  QMenu* LabelMenu() const { return Menu; }

 private:
  TFrmChangeNames& Request;
  QLineEdit* Width;
  TLabelGridView* View;
  QMenu* Menu;
};

class TfrmlistevarForm : public QDialog {
  Q_OBJECT
 public:
  explicit TfrmlistevarForm(Tfrmlistevar& request, QWidget* parent = nullptr);
  void done(int result) override;
  QTableWidget* AttributeGrid() const { return Attributes; }
  QTableWidget* CategoriesGrid() const { return CategoryGrid; }
  QGroupBox* CategoriesEditor() const { return Editor; }
  QLabel* CountLabel() const { return Count; }
  QMenu* CategoriesMenu() const { return Menu; }

  // The attribute row (from 1) becomes current.
  void SelectAttribute(int32_t row);
  // The categories editor was left: its rows become the categories.
  void LeaveCategories();

 protected:
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  void FillAttributes();
  void FillAttributeRow(int32_t row);
  void FillCategories();
  void AttributeEdited(int32_t row, int32_t col, const QString& text);

  Tfrmlistevar& Request;
  QTableWidget* Attributes;
  QTableWidget* CategoryGrid;
  QGroupBox* Editor;
  QLabel* Count;
  QMenu* Menu;
  bool Filling = false;
  bool CategoriesEdited = false;
};

}  // namespace varnel::data
