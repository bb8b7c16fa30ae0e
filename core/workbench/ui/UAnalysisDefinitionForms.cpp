/*
 * Builds dialogs that each hold a reference to a request, fill their widgets from it and write the
 * user's input back, so the request must outlive the form. The selection dialog changes its
 * request at each drop and redraws from it, while the cost, prior and positive value dialogs copy
 * their fields only on OK. For costs and priors the request also decides whether OK may close the
 * dialog. Registration at the end ties each form to the name of its request.
 */
#include "core/workbench/ui/UAnalysisDefinitionForms.h"

#include <algorithm>

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/data/grid/Apprentissage_SelectVar.h"
#include "core/data/grid/UAttributeTree.h"
#include "core/data/model/UListeVariable.h"
#include "core/data/ui/UAttributeTreeView.h"
#include "core/workbench/UFrmFixerClassValue.h"
#include "core/workbench/UFrmFixerCouts.h"
#include "core/workbench/UFrmFixerPriors.h"
#include "platform/qt/QtPort.h"

namespace varnel::workbench {

using platform::qt::FromQ;
using platform::qt::ToQ;

namespace {

// The box's layout takes the content over as a child, so the caller does not delete it.
QGroupBox* Group(const char* caption, QWidget* parent, QWidget* content) {
  auto* box = new QGroupBox(QString::fromLatin1(caption), parent);
  auto* layout = new QVBoxLayout(box);
  layout->addWidget(content);
  return box;
}

// The signals call the virtual accept and reject, so a form that overrides them gets its own
// version run by these buttons.
QDialogButtonBox* Buttons(QDialog* dialog, QDialogButtonBox::StandardButtons which) {
  auto* buttons = new QDialogButtonBox(which, dialog);
  QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
  return buttons;
}

// A dialog without the title bar's buttons: it closes through OK or Cancel.
void NoBorderIcons(QDialog* dialog) {
  dialog->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
}

// A table cell that holds no item gives a null pointer, read here as empty text.
QString CellText(const QTableWidget* table, int row, int column) {
  const QTableWidgetItem* item = table->item(row, column);
  return item ? item->text() : QString();
}

QStringList ToQList(const std::vector<std::string>& texts) {
  QStringList list;
  for (const std::string& t : texts) list << ToQ(t);
  return list;
}

}  // namespace

// ---- "Attribute selection" ---------------------------------------------------------------------

TFrmSelectVarForm::TFrmSelectVarForm(TFrmSelectVar& request, QWidget* parent) : QDialog(parent), Request(request) {
  setObjectName(QStringLiteral("FrmSelectVar"));
  setWindowTitle(QString::fromLatin1(TFrmSelectVar::Caption));

  LstBoxVar = new QListWidget(this);
  LstBoxVar->setObjectName(QStringLiteral("LstBoxVar"));
  LstBoxVar->setSelectionMode(QAbstractItemView::ExtendedSelection);
  LstBoxVar->setDragEnabled(true);
  // The list only gives items away. What a drop changes is decided in eventFilter, not by the
  // view's own item moving.
  LstBoxVar->setDragDropMode(QAbstractItemView::DragOnly);
  LstBoxVar->setDefaultDropAction(Qt::CopyAction);
  for (size_t i = 0; i < request.LstBoxVar.size(); ++i) {
    auto* item = new QListWidgetItem(ToQ(request.LstBoxVar[i]), LstBoxVar);
    // The columns may be fewer than the names or hold null entries; such a variable is listed
    // without an icon.
    if (i < request.LstBoxVarColumns.size() && request.LstBoxVarColumns[i])
      item->setIcon(data::AttributeImage(request.LstBoxVarColumns[i]->IsContinuous() ? kTreeImageContinuous
                                                                                      : kTreeImageDiscrete));
  }

  EdClass = new QLineEdit(this);
  EdClass->setObjectName(QStringLiteral("EdClass"));
  EdClass->setReadOnly(true);
  EdClass->setAcceptDrops(true);
  // The filter sees the drag events before the line edit does, so a drop goes to the request
  // instead of being handled as text. Read-only keeps typing out as well.
  EdClass->installEventFilter(this);

  LstBoxAttributes = new QListWidget(this);
  LstBoxAttributes->setObjectName(QStringLiteral("LstBoxAttributes"));
  LstBoxAttributes->setAcceptDrops(true);
  LstBoxAttributes->viewport()->setAcceptDrops(true);
  // A list widget is a scroll area and its drag events arrive at the viewport, so the filter is
  // installed there. eventFilter compares with the viewport for the same reason.
  LstBoxAttributes->viewport()->installEventFilter(this);

  auto* type = new QGroupBox(this);
  auto* typeLayout = new QVBoxLayout(type);
  const char* kinds[3] = {"Only discrete", "Only continuous", "Both"};
  for (int i = 0; i < 3; ++i) {
    RgType[i] = new QRadioButton(QString::fromLatin1(kinds[i]), type);
    typeLayout->addWidget(RgType[i]);
  }
  // An out-of-range choice is pulled to the nearest button: -1 checks "Only discrete" and 5 checks
  // "Both". The group is then disabled, so it shows the choice but cannot change it.
  RgType[std::clamp(request.RgType, 0, 2)]->setChecked(true);
  type->setEnabled(false);

  auto* right = new QVBoxLayout;
  right->addWidget(Group(" Class ", this, EdClass));
  right->addWidget(Group(" Attributes ", this, LstBoxAttributes), 1);
  right->addWidget(type);
  auto* lists = new QHBoxLayout;
  lists->addWidget(Group(" Variables ", this, LstBoxVar), 1);
  lists->addLayout(right, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(lists);
  auto* buttons = Buttons(this, QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  BtnOk = buttons->button(QDialogButtonBox::Ok);
  layout->addWidget(buttons);
  // Runs last because it uses the class field, the attribute list and BtnOk, which must all exist
  // by now.
  ShowSelection();
}

// Redraws the class, the attributes and the OK state from the request. Each drop handler calls it
// after the request has changed, so a refused drop simply shows the old state again.
void TFrmSelectVarForm::ShowSelection() {
  EdClass->setText(ToQ(Request.EdClass));
  LstBoxAttributes->clear();
  for (const std::string& name : Request.LstBoxAttributes) {
    auto* item = new QListWidgetItem(ToQ(name), LstBoxAttributes);
    // Looks up the attribute's position among the variables to reuse the icon made in the
    // constructor. With variables "a", "b", "c", the name "b" gives index 1. An unknown name gives
    // 3, which the next test rejects as long as there are no more columns than names.
    const auto it = std::find(Request.LstBoxVar.begin(), Request.LstBoxVar.end(), name);
    const size_t index = size_t(it - Request.LstBoxVar.begin());
    if (index < Request.LstBoxVarColumns.size() && Request.LstBoxVarColumns[index])
      item->setIcon(LstBoxVar->item(int(index))->icon());
  }
  BtnOk->setEnabled(Request.OkEnabled());
}

// Collects the selected rows in ascending order, whatever order they were clicked in. Row numbers
// serve as indices into the request's LstBoxVar because the constructor added the items in that
// order.
void TFrmSelectVarForm::DropOnAttributes() {
  std::vector<int32_t> selected;
  for (int row = 0; row < LstBoxVar->count(); ++row)
    if (LstBoxVar->item(row)->isSelected()) selected.push_back(row);
  Request.DropOnAttributes(selected);
  ShowSelection();
}

// With no current item the row is -1, and that value is passed to the request as it is.
bool TFrmSelectVarForm::ClassDragOver() const { return Request.ClassDragOver(LstBoxVar->currentRow()); }

void TFrmSelectVarForm::DropOnClass() {
  Request.DropOnClass(LstBoxVar->currentRow());
  ShowSelection();
}

// Handles drags over the two drop targets and leaves other objects and events to QDialog.
// Returning true ends the event here, so the target widget's own drag handling does not run.
bool TFrmSelectVarForm::eventFilter(QObject* watched, QEvent* event) {
  const bool toClass = watched == EdClass;
  const bool toAttributes = watched == LstBoxAttributes->viewport();
  if (!toClass && !toAttributes) return QDialog::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
      // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both event types.
      auto* drag = static_cast<QDragMoveEvent*>(event);
      // Only drags that start in this dialog's variable list count, which keeps out text or items
      // from elsewhere. The attribute list takes them without a further question here, while for
      // the class the request is asked about the current variable.
      const bool accepted = drag->source() == LstBoxVar && (toAttributes || ClassDragOver());
      if (accepted) {
        drag->setDropAction(Qt::CopyAction);
        drag->accept();
      } else {
        drag->ignore();
      }
      return true;
    }
    case QEvent::Drop: {
      auto* drop = static_cast<QDropEvent*>(event);
      // A drop from another source is swallowed without being accepted, so it changes nothing.
      if (drop->source() != LstBoxVar) return true;
      if (toAttributes) DropOnAttributes();
      else DropOnClass();
      // Reporting a copy tells the source view that its rows stay; after a move it would remove
      // them from the variable list.
      drop->setDropAction(Qt::CopyAction);
      drop->accept();
      return true;
    }
    default:
      return QDialog::eventFilter(watched, event);
  }
}

// ---- "Misclassification costs" ------------------------------------------------------------------

TFrmFixerCoutsForm::TFrmFixerCoutsForm(TFrmFixerCouts& request, QWidget* parent) : QDialog(parent), Request(request) {
  setObjectName(QStringLiteral("FrmFixerCouts"));
  setWindowTitle(QString::fromLatin1(TFrmFixerCouts::Caption));
  NoBorderIcons(this);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(QString::fromLatin1(TFrmFixerCouts::AxesLabel), this));
  const int k = request.K;
  // The request's grid has an extra heading row and column, which become table headers here, so
  // the table itself is only k by k.
  StgCouts = new QTableWidget(k, k, this);
  StgCouts->setObjectName(QStringLiteral("StgCouts"));
  StgCouts->horizontalHeader()->setDefaultSectionSize(64);
  QStringList columns, rows;
  for (int i = 1; i <= k; ++i) {
    // Cell takes the column first, and index 0 holds the headings: Cell(i, 0) heads column i and
    // Cell(0, i) heads row i.
    columns << ToQ(request.Cell(i, 0));
    rows << ToQ(request.Cell(0, i));
  }
  StgCouts->setHorizontalHeaderLabels(columns);
  StgCouts->setVerticalHeaderLabels(rows);
  // Request indices start at 1 and table indices at 0, with the order swapped: Cell(2, 3) goes to
  // table row 2, column 1. accept must use the same mapping.
  for (int r = 1; r <= k; ++r)
    for (int c = 1; c <= k; ++c) StgCouts->setItem(r - 1, c - 1, new QTableWidgetItem(ToQ(request.Cell(c, r))));
  layout->addWidget(StgCouts, 1);
  layout->addWidget(new QLabel(QString::fromLatin1(TFrmFixerCouts::HintLine1) + QLatin1Char('\n') +
                                   QString::fromLatin1(TFrmFixerCouts::HintLine2),
                               this));
  layout->addWidget(Buttons(this, QDialogButtonBox::Ok | QDialogButtonBox::Cancel));
}

// Copies the whole table into the request before BtnOkClick, so the request works on what the user
// typed. If FormCloseQuery then returns false the dialog stays open with the text still in the
// table, though the request already holds the new cells.
void TFrmFixerCoutsForm::accept() {
  for (int r = 1; r <= Request.K; ++r)
    for (int c = 1; c <= Request.K; ++c) Request.Cell(c, r) = FromQ(CellText(StgCouts, r - 1, c - 1));
  Request.BtnOkClick();
  if (Request.FormCloseQuery()) QDialog::accept();
}

// Cancel and the Escape key both come here. The table is not copied, so edits made since the last
// OK attempt do not reach the request.
void TFrmFixerCoutsForm::reject() {
  Request.BtnCancelClick();
  QDialog::reject();
}

// ---- "Priors class distribution" ----------------------------------------------------------------

TFrmFixerPriorsForm::TFrmFixerPriorsForm(TFrmFixerPriors& request, QWidget* parent)
    : QDialog(parent), Request(request) {
  setObjectName(QStringLiteral("FrmFixerPriors"));
  setWindowTitle(QString::fromLatin1(TFrmFixerPriors::Caption));
  NoBorderIcons(this);
  auto* layout = new QVBoxLayout(this);
  const int k = request.K;
  StgPriors = new QTableWidget(k, 1, this);
  StgPriors->setObjectName(QStringLiteral("StgPriors"));
  // The grid has two columns in the request: column 0 names the categories and column 1 holds the
  // values, with its heading in row 0.
  StgPriors->setHorizontalHeaderLabels({ToQ(request.Cell(1, 0))});
  QStringList rows;
  for (int i = 1; i <= k; ++i) {
    rows << ToQ(request.Cell(0, i));
    StgPriors->setItem(i - 1, 0, new QTableWidgetItem(ToQ(request.Cell(1, i))));
  }
  StgPriors->setVerticalHeaderLabels(rows);
  StgPriors->horizontalHeader()->setStretchLastSection(true);
  layout->addWidget(StgPriors, 1);
  auto* size = new QHBoxLayout;
  size->addWidget(new QLabel(QString::fromLatin1(TFrmFixerPriors::SizePanel), this));
  EdSize = new QLineEdit(ToQ(request.EdSize), this);
  EdSize->setObjectName(QStringLiteral("EdSize"));
  size->addWidget(EdSize);
  layout->addLayout(size);
  layout->addWidget(Buttons(this, QDialogButtonBox::Ok | QDialogButtonBox::Cancel));
}

// The values and the size are both stored before BtnOkClick, for the request judges them together.
// A false FormCloseQuery keeps the dialog open for correction.
void TFrmFixerPriorsForm::accept() {
  for (int i = 1; i <= Request.K; ++i) Request.Cell(1, i) = FromQ(CellText(StgPriors, i - 1, 0));
  Request.EdSize = FromQ(EdSize->text());
  Request.BtnOkClick();
  if (Request.FormCloseQuery()) QDialog::accept();
}

// Closes without asking FormCloseQuery, so invalid input cannot keep the user from cancelling.
void TFrmFixerPriorsForm::reject() {
  Request.BtnCancelClick();
  QDialog::reject();
}

// ---- "Positive class value" ---------------------------------------------------------------------

TFrmFixerClassePositiveForm::TFrmFixerClassePositiveForm(TFrmFixerClassePositive& request, QWidget* parent)
    : QDialog(parent), Request(request) {
  setObjectName(QStringLiteral("FrmFixerClassePositive"));
  setWindowTitle(QString::fromLatin1(TFrmFixerClassePositive::Caption));
  CmbPositiveValue = new QComboBox(this);
  CmbPositiveValue->setObjectName(QStringLiteral("cmbPositiveValue"));
  CmbPositiveValue->addItems(ToQList(request.CmbPositiveValue));
  // Set after the items are added, because an index means nothing to an empty box. An index of -1
  // shows no choice.
  CmbPositiveValue->setCurrentIndex(request.ItemIndex);
  GbClass = new QGroupBox(ToQ(request.GroupCaption()), this);
  GbClass->setObjectName(QStringLiteral("gbClass"));
  auto* group = new QVBoxLayout(GbClass);
  group->addWidget(CmbPositiveValue);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(GbClass);
  // There is no Cancel button, but Escape still rejects the dialog; ItemIndex then keeps its old
  // value because only accept writes it.
  layout->addWidget(Buttons(this, QDialogButtonBox::Ok));
}

void TFrmFixerClassePositiveForm::accept() {
  Request.ItemIndex = CmbPositiveValue->currentIndex();
  QDialog::accept();
}

// ---- registration ---------------------------------------------------------------------------------

void RegisterAnalysisDefinitionForms() {
  using platform::qt::RegisterForm;
  // Each line pairs a form with the request type its constructor takes; the string is the key the
  // form is registered under.
  RegisterForm<TFrmSelectVarForm, TFrmSelectVar>("TFrmSelectVar");
  RegisterForm<TFrmFixerCoutsForm, TFrmFixerCouts>("TFrmFixerCouts");
  RegisterForm<TFrmFixerPriorsForm, TFrmFixerPriors>("TFrmFixerPriors");
  RegisterForm<TFrmFixerClassePositiveForm, TFrmFixerClassePositive>("TFrmFixerClassePositive");
}

}  // namespace varnel::workbench
