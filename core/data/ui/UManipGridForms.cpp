/*
 * Shows request objects as dialogs and writes the user's answers back into them. A constructor
 * fills its widgets from the request, which the dialog keeps by reference and which must outlive
 * it. The replace and insert forms write back in accept(), so cancelling leaves their request as
 * it was. The label and variable forms work on the request while they are open and finish in
 * done(). In the label and attribute tables, row r stands for row r + 1 of the grid or request.
 */
#include "core/data/ui/UManipGridForms.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>
#include <functional>

#include "core/data/ui/UGridView.h"
#include "platform/qt/QtPort.h"

namespace varnel::data {

using platform::qt::FromQ;
using platform::qt::ToQ;

namespace {

// A Close button has the reject role, so it ends in reject() just as Cancel does, and both go
// through done().
QDialogButtonBox* OkCancel(QDialog* dialog, QDialogButtonBox::StandardButtons buttons = QDialogButtonBox::Ok |
                                                                                      QDialogButtonBox::Cancel) {
  auto* box = new QDialogButtonBox(buttons, dialog);
  QObject::connect(box, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
  QObject::connect(box, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
  return box;
}


}  // namespace

void RegisterManipGridForms() {
  platform::qt::RegisterForm<TFrmAskReplaceForm, TFrmAskReplace>("TFrmAskReplace");
  platform::qt::RegisterForm<TFrmInsertForm, TFrmAddVars>("TFrmAddVars");
  platform::qt::RegisterForm<TFrmInsertForm, TFrmAddCases>("TFrmAddCases");
  platform::qt::RegisterForm<TFrmInsertForm, TFrmDeplacer>("TFrmDeplacer");
  platform::qt::RegisterForm<TFrmChangeNamesForm, TFrmChangeNames>("TFrmChangeNames");
  platform::qt::RegisterForm<TfrmlistevarForm, Tfrmlistevar>("Tfrmlistevar");
}

// ---- Remplace ---------------------------------------------------------------------------

TFrmAskReplaceForm::TFrmAskReplaceForm(TFrmAskReplace& request, QWidget* parent)
    : QDialog(parent),
      Request(request),
      Search(new QLineEdit(ToQ(request.Search), this)),
      Replacement(new QLineEdit(ToQ(request.Replace), this)),
      WholeWord(new QCheckBox(QStringLiteral("Whole word only"), this)) {
  setObjectName(QStringLiteral("FrmAskReplace"));
  setWindowTitle(QStringLiteral("Remplace"));
  Search->setObjectName(QStringLiteral("EdtSearch"));
  Replacement->setObjectName(QStringLiteral("EdtReplace"));
  Replacement->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this));
  WholeWord->setChecked(request.WholeWord);
  auto* fields = new QFormLayout;
  fields->addRow(QStringLiteral("Search"), Search);
  fields->addRow(QStringLiteral("Replace"), Replacement);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(fields);
  layout->addWidget(WholeWord);
  layout->addWidget(new QLabel(QStringLiteral("Warning ! Works on numerical values only"), this));
  layout->addWidget(OkCancel(this));
}

void TFrmAskReplaceForm::accept() {
  Request.Search = FromQ(Search->text());
  Request.Replace = FromQ(Replacement->text());
  Request.WholeWord = WholeWord->isChecked();
  QDialog::accept();
}

// ---- Add variables, Add examples, Move... -----------------------------------------------

TFrmInsertForm::TFrmInsertForm(TFrmAddVars& r, QWidget* parent)
    : TFrmInsertForm(r, &r.Count, QStringLiteral("Add variables"), QStringLiteral("variable(s)"), {}, {}, parent) {}

TFrmInsertForm::TFrmInsertForm(TFrmAddCases& r, QWidget* parent)
    : TFrmInsertForm(r, &r.Count, QStringLiteral("Add examples"), QStringLiteral("example(s)"), {},
                     QStringLiteral("the example..."), parent) {}

// A null count pointer makes the shared constructor leave out the count row, and accept() then
// skips it too.
TFrmInsertForm::TFrmInsertForm(TFrmDeplacer& r, QWidget* parent)
    : TFrmInsertForm(r, nullptr, QStringLiteral("Move..."), {}, ToQ(r.Label1), ToQ(r.Label2), parent) {}

// count points into the request itself, so accept() can store the typed text without knowing which
// request type it serves. Empty labels add no widget; listLabel goes above the list and
// targetLabel below it.
TFrmInsertForm::TFrmInsertForm(TTargetChoice& request, std::string* count, const QString& caption,
                               const QString& countAfter, const QString& listLabel, const QString& targetLabel,
                               QWidget* parent)
    : QDialog(parent), Request(request), CountOut(count) {
  setObjectName(QStringLiteral("FrmInsert"));
  setWindowTitle(caption);
  auto* layout = new QVBoxLayout(this);
  if (CountOut) {
    auto* row = new QHBoxLayout;
    Count = new QLineEdit(ToQ(*CountOut), this);
    Count->setObjectName(QStringLiteral("EdtCount"));
    row->addWidget(new QLabel(QStringLiteral("Add"), this));
    row->addWidget(Count);
    row->addWidget(new QLabel(countAfter, this));
    layout->addLayout(row);
  }
  if (!listLabel.isEmpty()) layout->addWidget(new QLabel(listLabel, this));
  Targets = new QComboBox(this);
  Targets->setObjectName(QStringLiteral("CbTargets"));
  // A list of a million example labels: no item is measured.
  Targets->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  Targets->setMinimumContentsLength(25);
  if (auto* list = qobject_cast<QListView*>(Targets->view())) list->setUniformItemSizes(true);
  QStringList list;
  list.reserve(static_cast<qsizetype>(Request.Items.size()));
  for (const std::string& item : Request.Items) list << ToQ(item);
  Targets->addItems(list);
  // Filling an empty combo box selects its first item, so an index out of range, such as -1, ends
  // on item 0. With no items at all the index stays -1, and accept() passes that on.
  if (Request.ItemIndex >= 0 && Request.ItemIndex < Targets->count()) Targets->setCurrentIndex(Request.ItemIndex);
  layout->addWidget(Targets);
  if (!targetLabel.isEmpty()) layout->addWidget(new QLabel(targetLabel, this));
  auto* place = new QHBoxLayout;
  Before = new QRadioButton(QStringLiteral("Before"), this);
  After = new QRadioButton(QStringLiteral("After"), this);
  After->setObjectName(QStringLiteral("RbAfter"));
  (Request.After ? After : Before)->setChecked(true);
  place->addWidget(Before);
  place->addWidget(After);
  layout->addLayout(place);
  layout->addWidget(OkCancel(this));
}

void TFrmInsertForm::accept() {
  if (CountOut) *CountOut = FromQ(Count->text());
  Request.ItemIndex = Targets->currentIndex();
  Request.After = After->isChecked();
  QDialog::accept();
}

// ---- label grid ---------------------------------------------------------------------------

namespace {

// Presents the label grid as one column. Grid column 1 gives the cells, column 0 the vertical
// header, and row 0 is left out. A grid of 6 rows thus has 5 model rows, and model row 0 reads
// grid cell (1, 1). Nothing is cached, so a changed label shows once AllChanged() makes the view
// ask again.
class LabelModel : public QAbstractTableModel {
 public:
  LabelModel(TLabelGrid& grid, QObject* parent) : QAbstractTableModel(parent), Grid(grid) {}
  int rowCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : std::max(Grid.RowCount() - 1, 0);
  }
  int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : 1; }
  QVariant data(const QModelIndex& index, int role) const override {
    if (role != Qt::DisplayRole || !index.isValid()) return {};
    return Text(1, index.row() + 1);
  }
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (role != Qt::DisplayRole) return {};
    return orientation == Qt::Vertical ? Text(0, section + 1) : QVariant(QString());
  }
  void AllChanged() {
    if (rowCount() == 0) return;
    emit dataChanged(index(0, 0), index(rowCount() - 1, 0));
    emit headerDataChanged(Qt::Vertical, 0, rowCount() - 1);
  }

 private:
  QString Text(int32_t col, int32_t row) const {
    TCellDrawing cell;
    Grid.DrawCell(col, row, cell);
    return ToQ(cell.Text);
  }
  TLabelGrid& Grid;
};

}  // namespace

TLabelGridView::TLabelGridView(TLabelGrid& grid, QWidget* parent)
    : QTableView(parent), FGrid(grid), Model(new LabelModel(grid, this)) {
  setObjectName(QStringLiteral("LabelGrid"));
  setModel(Model);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSelectionMode(QAbstractItemView::ContiguousSelection);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  QFont f = font();
  f.setFamily(ToQ(grid.FontName));
  f.setPointSize(grid.FontSize);
  setFont(f);
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  verticalHeader()->setMinimumSectionSize(std::min(grid.DefaultRowHeight, verticalHeader()->minimumSectionSize()));
  verticalHeader()->setDefaultSectionSize(grid.DefaultRowHeight);
  verticalHeader()->setFixedWidth(TLabelGrid::NumberColumnWidth);
  horizontalHeader()->setStretchLastSection(true);
  horizontalHeader()->hide();
  // This runs currentChanged() below, which asks the grid to move to cell (1, 1), so that view and
  // grid start on the same label.
  if (Model->rowCount() > 0) setCurrentIndex(Model->index(0, 0));
}

void TLabelGridView::Refresh() { static_cast<LabelModel*>(Model)->AllChanged(); }

// Keys go first to KeyDown, which sets key to 0 when it takes one, then as text to KeyPress. The
// view registers no observer on this grid, so it repaints the labels itself after the grid has
// used a key. What is left goes to the table view.
void TLabelGridView::keyPressEvent(QKeyEvent* event) {
  uint16_t key = TGridView::VirtualKeyOf(*event);
  if (key != 0) {
    FGrid.KeyDown(key, TGridView::ShiftOf(event->modifiers()));
    if (key == 0) {
      Refresh();
      event->accept();
      return;
    }
  }
  const QString text = event->text();
  const bool command = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
  if (!text.isEmpty() && !command && std::all_of(text.begin(), text.end(), [](QChar c) { return c.isPrint(); })) {
    for (char32_t c : text.toUcs4()) FGrid.KeyPress(c);
    Refresh();
    event->accept();
    return;
  }
  QTableView::keyPressEvent(event);
}

void TLabelGridView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  QTableView::currentChanged(current, previous);
  if (current.isValid()) FGrid.FocusCell(1, current.row() + 1);
  // selectionChanged() reads the selection model and not its arguments, so empty ones are enough
  // to send the grid the present selection after FocusCell has run.
  selectionChanged({}, {});
  Refresh();
}

void TLabelGridView::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) {
  QTableView::selectionChanged(selected, deselected);
  if (!selectionModel()) return;
  const QModelIndexList rows = selectionModel()->selectedIndexes();
  if (rows.isEmpty()) return;
  // The index list has no promised order, so both ends are searched. Model rows 2 to 4 become {1,
  // 3, 1, 5}: left, top, right, bottom, with the column fixed at 1.
  int top = rows.front().row(), bottom = top;
  for (const QModelIndex& i : rows) {
    top = std::min(top, i.row());
    bottom = std::max(bottom, i.row());
  }
  FGrid.SetSelection({1, top + 1, 1, bottom + 1});
}

void TLabelGridView::focusOutEvent(QFocusEvent* event) {
  FGrid.Leave();
  Refresh();
  QTableView::focusOutEvent(event);
}

// ---- Modify labels ---------------------------------------------------------------------------

TFrmChangeNamesForm::TFrmChangeNamesForm(TFrmChangeNames& request, QWidget* parent)
    : QDialog(parent),
      Request(request),
      Width(new QLineEdit(ToQ(request.Width), this)),
      View(new TLabelGridView(*request.Grid, this)),
      Menu(new QMenu(this)) {
  setObjectName(QStringLiteral("FrmChangeNames"));
  setWindowTitle(QStringLiteral("Modify labels"));
  setProperty("HelpContext", TFrmChangeNames::HelpContext);
  Width->setObjectName(QStringLiteral("EdtWidth"));
  TLabelGrid& grid = *request.Grid;
  // The operation goes in as a function object, not as a member pointer that
  // a nested lambda would capture (read from the enclosing call's frame).
  auto refreshAfter = [this](std::function<void(TLabelGrid&)> op) {
    // Each action keeps its own copy of op, which outlives this constructor. No observer tells the
    // view what op changed, so Refresh() follows it.
    return [this, op = std::move(op)] {
      op(View->Grid());
      View->Refresh();
    };
  };
  Menu->addAction(QStringLiteral("Couper"), this, refreshAfter([](TLabelGrid& g) { g.CutLabels(); }));
  Menu->addAction(QStringLiteral("Copier"), this, refreshAfter([](TLabelGrid& g) { g.CopyLabels(); }));
  Menu->addAction(QStringLiteral("Coller"), this, refreshAfter([](TLabelGrid& g) { g.PasteLabels(); }));
  View->setContextMenuPolicy(Qt::CustomContextMenu);
  // The point comes in viewport coordinates, as usual for scroll areas, so the viewport maps it to
  // the screen.
  connect(View, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& p) { Menu->exec(View->viewport()->mapToGlobal(p)); });
  (void)grid;

  auto* top = new QHBoxLayout;
  top->addWidget(new QLabel(QStringLiteral("Width :"), this));
  top->addWidget(Width);
  top->addStretch(1);
  auto* buttons = OkCancel(this, QDialogButtonBox::Ok | QDialogButtonBox::Help);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(View, 1);
  layout->addWidget(buttons);
  resize(320, 420);
}

// OK, Escape and the window's close button come through here, so the width is stored in each case.
// Leave() is called here as well because closing by a key need not take the focus from the view
// first.
void TFrmChangeNamesForm::done(int result) {
  View->Grid().Leave();
  Request.Width = FromQ(Width->text());
  QDialog::done(result);
}

// ---- Variables list ------------------------------------------------------------------------------

TfrmlistevarForm::TfrmlistevarForm(Tfrmlistevar& request, QWidget* parent)
    : QDialog(parent),
      Request(request),
      Attributes(new QTableWidget(this)),
      CategoryGrid(new QTableWidget(this)),
      Editor(new QGroupBox(QStringLiteral(" Categories editor "), this)),
      Count(new QLabel(this)),
      Menu(new QMenu(this)) {
  setObjectName(QStringLiteral("frmlistevar"));
  setWindowTitle(QStringLiteral("Variables list"));
  Attributes->setObjectName(QStringLiteral("GridVariables"));
  CategoryGrid->setObjectName(QStringLiteral("GridCategories"));
  Count->setObjectName(QStringLiteral("PanelCount"));

  Attributes->setColumnCount(Tfrmlistevar::ColumnCount);
  QStringList titles;
  for (const char* t : Tfrmlistevar::Titles) titles << QString::fromUtf8(t);
  Attributes->setHorizontalHeaderLabels(titles);
  Attributes->verticalHeader()->hide();
  const int widths[Tfrmlistevar::ColumnCount] = {20, 110, 100, 70, 100, 60};
  for (int c = 0; c < Tfrmlistevar::ColumnCount; ++c) Attributes->setColumnWidth(c, widths[c]);
  Attributes->setSelectionMode(QAbstractItemView::SingleSelection);
  // With NoContextMenu the event is passed to the parent, so a right click on a table reaches
  // contextMenuEvent() of the dialog.
  Attributes->setContextMenuPolicy(Qt::NoContextMenu);
  connect(Attributes, &QTableWidget::currentCellChanged, this,
          [this](int row, int, int previousRow, int) {
            if (row >= 0 && row != previousRow) SelectAttribute(row + 1);
          });
  connect(Attributes, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
    // itemChanged also fires when the form itself sets items; Filling marks those. Only the name
    // column is edited as text, since number and categories are read-only and the rest use cell
    // widgets.
    if (!Filling && item->column() == Tfrmlistevar::colName) AttributeEdited(item->row() + 1, item->column(), item->text());
  });

  CategoryGrid->setColumnCount(2);
  CategoryGrid->setHorizontalHeaderLabels({QStringLiteral("Description"), QStringLiteral("Code")});
  CategoryGrid->verticalHeader()->hide();
  CategoryGrid->horizontalHeader()->setStretchLastSection(true);
  CategoryGrid->setContextMenuPolicy(Qt::NoContextMenu);
  connect(CategoryGrid, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
    if (Filling) return;
    auto& rows = Request.CategoryRows;
    // Row k of the table stands for CategoryRows[k]; a row beyond the vector has nowhere to go.
    // The text lands in the request at once, while CategoriesEdited defers the rest of the work to
    // LeaveCategories().
    if (item->row() >= static_cast<int>(rows.size())) return;
    (item->column() == 0 ? rows[item->row()].Description : rows[item->row()].Code) = FromQ(item->text());
    CategoriesEdited = true;
  });
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
    // A cell being edited has its focus in an editor widget inside the table, so moving between
    // table and editor is not leaving. now is null when the application loses the focus, and that
    // counts as leaving.
    const auto inside = [this](QWidget* w) { return w && (w == CategoryGrid || CategoryGrid->isAncestorOf(w)); };
    if (inside(old) && !inside(now)) LeaveCategories();
  });

  QAction* add = Menu->addAction(QStringLiteral("Add"), this, [this] {
    LeaveCategories();
    Request.AddCategory();
    FillCategories();
    FillAttributeRow(Request.CurrentRow());
  });
  QAction* del = Menu->addAction(QStringLiteral("Delete"), this, [this] {
    // The row number refers to the table as it is shown, so it is used before anything refills the
    // table. The deletion counts as an edit and is settled by the next LeaveCategories().
    Request.DeleteCategoryRow(CategoryGrid->currentRow());
    CategoriesEdited = true;
    FillCategories();
  });
  QAction* scan = Menu->addAction(QStringLiteral("Scan values"), this, [this] {
    LeaveCategories();
    Request.ScanValues();
    FillAttributes();
    FillCategories();
  });
  QAction* scanAll = Menu->addAction(QStringLiteral("Scan all variables"), this, [this] {
    LeaveCategories();
    Request.ScanAllVariables();
    FillAttributes();
    FillCategories();
  });
  // MenuEnabled() is asked at each opening, so the actions follow the request's state at that
  // moment. The action pointers are captured by value, as the locals are gone by then.
  connect(Menu, &QMenu::aboutToShow, this, [=, this] {
    for (QAction* a : {add, del, scan, scanAll}) a->setEnabled(Request.MenuEnabled());
  });

  auto* editorLayout = new QVBoxLayout(Editor);
  editorLayout->addWidget(CategoryGrid);
  auto* grids = new QHBoxLayout;
  grids->addWidget(Attributes, 1);
  grids->addWidget(Editor);
  Editor->setFixedWidth(Tfrmlistevar::WideWidth - Tfrmlistevar::NarrowWidth);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grids, 1);
  layout->addWidget(Count);
  layout->addWidget(OkCancel(this, QDialogButtonBox::Close));

  FillAttributes();
  // RowCount() includes the title row, so 1 means no attributes; row 0 then stands for no
  // selection.
  SelectAttribute(Request.RowCount() > 1 ? 1 : 0);
}

// The flag is cleared at the end whatever it was before, so this must not be called from within
// another fill. With RowCount() 5 the table has rows 0 to 3, filled from request rows 1 to 4.
void TfrmlistevarForm::FillAttributes() {
  Filling = true;
  Attributes->setRowCount(Request.RowCount() - 1);
  for (int32_t row = 1; row < Request.RowCount(); ++row) FillAttributeRow(row);
  Count->setText(ToQ(Request.CountText()));
  Filling = false;
}

// Items are made anew, and setItem deletes the old ones; the combo boxes and the spin box are
// created on the first fill and reused later. The table must not move its rows, as each widget's
// handler keeps the row number it was created with.
void TfrmlistevarForm::FillAttributeRow(int32_t row) {
  if (row < 1 || row >= Request.RowCount()) return;
  const bool was = Filling;
  Filling = true;
  const int r = row - 1;
  for (int32_t col : {Tfrmlistevar::colNumber, Tfrmlistevar::colName, Tfrmlistevar::colCategories}) {
    auto* item = new QTableWidgetItem(ToQ(Request.Cell(col, row)));
    if (col != Tfrmlistevar::colName) item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    Attributes->setItem(r, col, item);
  }
  auto choice = [&](int32_t col, const auto& items) {
    auto* box = qobject_cast<QComboBox*>(Attributes->cellWidget(r, col));
    if (!box) {
      box = new QComboBox(Attributes);
      for (const char* text : items) box->addItem(QString::fromUtf8(text));
      connect(box, &QComboBox::currentTextChanged, this, [this, row, col](const QString& text) {
        if (!Filling) AttributeEdited(row, col, text);
      });
      Attributes->setCellWidget(r, col, box);
    }
    box->setCurrentText(ToQ(Request.Cell(col, row)));
  };
  choice(Tfrmlistevar::colType, Tfrmlistevar::TypeItems);
  choice(Tfrmlistevar::colShow, Tfrmlistevar::ShowItems);
  auto* decimals = qobject_cast<QSpinBox*>(Attributes->cellWidget(r, Tfrmlistevar::colDecimals));
  if (!decimals) {
    decimals = new QSpinBox(Attributes);
    decimals->setRange(0, 255);
    connect(decimals, &QSpinBox::valueChanged, this, [this, row](int value) {
      if (!Filling) AttributeEdited(row, Tfrmlistevar::colDecimals, QString::number(value));
    });
    Attributes->setCellWidget(r, Tfrmlistevar::colDecimals, decimals);
  }
  // A text that is not a number gives 0, and a value outside 0 to 255 is clamped for display.
  // Filling keeps the result from being written back to the request.
  decimals->setValue(QString::fromStdString(Request.Cell(Tfrmlistevar::colDecimals, row)).toInt());
  Filling = was;
}

// The row is read back after SetCell(), so the table shows what the request kept rather than what
// was typed. A new type on the current row also selects it again, because the category editor's
// visibility and the dialog's width are set there.
void TfrmlistevarForm::AttributeEdited(int32_t row, int32_t col, const QString& text) {
  Request.SetCell(col, row, FromQ(text));
  FillAttributeRow(row);
  if (col == Tfrmlistevar::colType && row == Request.CurrentRow()) SelectAttribute(row);
}

// LeaveCategories() must come before SelectRow(): the edited categories belong to the row being
// left. Visibility, width and categories are read after it, as they describe the new row.
void TfrmlistevarForm::SelectAttribute(int32_t row) {
  LeaveCategories();
  Request.SelectRow(row);
  Editor->setVisible(Request.EditorVisible());
  resize(Request.Width(), height());
  FillCategories();
}

void TfrmlistevarForm::FillCategories() {
  const bool was = Filling;
  Filling = true;
  const auto& rows = Request.CategoryRows;
  CategoryGrid->setRowCount(static_cast<int>(rows.size()));
  for (size_t k = 0; k < rows.size(); ++k) {
    CategoryGrid->setItem(static_cast<int>(k), 0, new QTableWidgetItem(ToQ(rows[k].Description)));
    CategoryGrid->setItem(static_cast<int>(k), 1, new QTableWidgetItem(ToQ(rows[k].Code)));
  }
  Filling = was;
}

void TfrmlistevarForm::LeaveCategories() {
  if (!CategoriesEdited) return;
  // Cleared before the work, so a call that comes in again while the tables are refilled, for
  // instance from a focus change, returns at once.
  CategoriesEdited = false;
  Request.LeaveCategories();
  // The request may have altered its rows, and the attribute table has a categories column for the
  // current row, so both are read again.
  FillCategories();
  FillAttributeRow(Request.CurrentRow());
}

void TfrmlistevarForm::contextMenuEvent(QContextMenuEvent* event) {
  Menu->exec(event->globalPos());
  event->accept();
}

// Closing is the last chance to settle pending category edits, however the dialog is closed.
void TfrmlistevarForm::done(int result) {
  LeaveCategories();
  QDialog::done(result);
}

}  // namespace varnel::data
