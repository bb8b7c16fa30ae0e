/*
 * Each form edits one request struct through a reference, so the request must outlive the form.
 * Constructors fill the widgets from the request, but values return by two routes. The
 * descriptive, conditional and two-list forms copy their lists and boxes back in accept, while the
 * scatterplot form, the statistics viewer and the " Examples " buttons update the request at each
 * user action. Where a request has a Refusal, accept fills the request first and then asks it,
 * staying open if there is an error.
 */
#include "core/data/ui/UStatForms.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <functional>

#include "core/data/dialogs/UStatDialogs.h"
#include "core/data/ui/UFormParts.h"

namespace varnel::data {

using platform::qt::FromQ;
using platform::qt::ToQ;

// Each button's id is its index in the choice, so a clicked id can go straight to Choose. The
// choice is captured by reference and must live as long as parent, whose destruction ends the
// connection.
QButtonGroup* ExamplesGroup(QWidget* parent, QBoxLayout* layout, TExampleSetChoice& choice,
                            const char* idleCaption) {
  auto* box = new QGroupBox(QStringLiteral(" Examples "), parent);
  auto* boxLayout = new QVBoxLayout(box);
  auto* group = new QButtonGroup(parent);
  for (int k = 0; k < 4; ++k) {
    const char* caption = k == TExampleSetChoice::Idle ? idleCaption : TExampleSetChoice::Captions[k];
    auto* button = new QRadioButton(QString::fromUtf8(caption), box);
    button->setEnabled(choice.Enabled[size_t(k)]);
    button->setChecked(choice.Checked == k);
    boxLayout->addWidget(button);
    group->addButton(button, k);
  }
  // idClicked comes from clicks only; checking a button from code does not reach Choose.
  QObject::connect(group, &QButtonGroup::idClicked, parent, [&choice](int id) { choice.Choose(id); });
  layout->addWidget(box);
  return group;
}

namespace {

// The error that keeps a dialog open, or nothing.
bool Refused(const std::string& refusal) {
  if (refusal.empty()) return false;
  platform::ShowError(refusal);
  return true;
}

QComboBox* Combo(QWidget* parent, const char* name, const std::vector<std::string>& items, int32_t index) {
  auto* combo = new QComboBox(parent);
  combo->setObjectName(QString::fromLatin1(name));
  for (const auto& item : items) combo->addItem(ToQ(item));
  // Set after the items, because adding the first item to an empty combo makes it current. An
  // index of -1 then leaves nothing chosen.
  combo->setCurrentIndex(index);
  return combo;
}

}  // namespace

// ---- "Descriptive statistics options" ----------------------------------------------------

TFrmDescriptiveStatisticForm::TFrmDescriptiveStatisticForm(TFrmDescriptiveStatistic& request, QWidget* parent)
    : QDialog(parent), Request(request) {
  setObjectName(QStringLiteral("FrmDescriptiveStatistic"));
  setWindowTitle(QString::fromLatin1(TFrmDescriptiveStatistic::Caption));
  auto* layout = new QVBoxLayout(this);
  Pages = new QTabWidget(this);

  auto* cont = new QWidget(Pages);
  auto* contLayout = new QHBoxLayout(cont);
  LstBoxCont = ChoiceList(cont, "LstBoxCont", Request.LstBoxCont);
  contLayout->addWidget(LstBoxCont, 1);
  auto* boxes = new QGroupBox(QStringLiteral(" Statistics "), cont);
  auto* boxesLayout = new QVBoxLayout(boxes);
  for (const char* caption : TFrmDescriptiveStatistic::StatisticBoxes) {
    auto* box = new QCheckBox(QString::fromLatin1(caption), boxes);
    box->setChecked(true);
    box->setEnabled(false);  // always computed
    boxesLayout->addWidget(box);
  }
  // Unlike the boxes above it, this one can be changed by the user, so it is the one kept in a
  // member and read back in accept.
  Median = new QCheckBox(QStringLiteral("Median"), boxes);
  Median->setObjectName(QStringLiteral("Median"));
  Median->setChecked(Request.Median);
  boxesLayout->addWidget(Median);
  contLayout->addWidget(boxes);
  Pages->addTab(cont, QString::fromLatin1(TFrmDescriptiveStatistic::PageCaptions[0]));

  auto* cat = new QWidget(Pages);
  auto* catLayout = new QVBoxLayout(cat);
  LstBoxCat = ChoiceList(cat, "LstBoxCat", Request.LstBoxCat);
  catLayout->addWidget(LstBoxCat);
  Pages->addTab(cat, QString::fromLatin1(TFrmDescriptiveStatistic::PageCaptions[1]));
  // Both pages must exist by now: an index without a page would be ignored.
  Pages->setCurrentIndex(Request.ActivePage);
  layout->addWidget(Pages);

  Examples = ExamplesGroup(this, layout, Request.Examples, TExampleSetChoice::Captions[2]);
  Buttons(this, layout);
}

void TFrmDescriptiveStatisticForm::accept() {
  // Refusal judges the request, not the widgets, so everything is copied before it is asked. After
  // a refusal the request keeps these values, and the next OK overwrites them. Examples is absent
  // here because its clicks are already in the request.
  ReadChoice(LstBoxCont, Request.LstBoxCont);
  ReadChoice(LstBoxCat, Request.LstBoxCat);
  Request.Median = Median->isChecked();
  Request.ActivePage = Pages->currentIndex();
  if (Refused(Request.Refusal())) return;
  QDialog::accept();
}

// ---- "Select variables" --------------------------------------------------------------------

TFrmSelectVarChi2Form::TFrmSelectVarChi2Form(TFrmSelectVarChi2& request, QWidget* parent)
    : QDialog(parent), Request(request) {
  setObjectName(QStringLiteral("FrmSelectVarChi2"));
  setWindowTitle(QString::fromLatin1(TFrmSelectVarChi2::Caption));
  auto* layout = new QVBoxLayout(this);
  auto* box = new QGroupBox(QString::fromLatin1(TFrmSelectVarChi2::GroupCaption), this);
  auto* grid = new QGridLayout(box);
  grid->addWidget(new QLabel(QStringLiteral("Row"), box), 0, 0);
  grid->addWidget(new QLabel(QStringLiteral("Column"), box), 0, 1);
  LstBox1 = ChoiceList(box, "LstBox1", Request.LstBox1);
  LstBox2 = ChoiceList(box, "LstBox2", Request.LstBox2);
  grid->addWidget(LstBox1, 1, 0);
  grid->addWidget(LstBox2, 1, 1);
  layout->addWidget(box);
  Examples = ExamplesGroup(this, layout, Request.Examples, TExampleSetChoice::Captions[2]);
  Buttons(this, layout);
}

// This request is not asked for a refusal, so OK closes the form with whatever the two lists hold.
void TFrmSelectVarChi2Form::accept() {
  ReadChoice(LstBox1, Request.LstBox1);
  ReadChoice(LstBox2, Request.LstBox2);
  QDialog::accept();
}

// ---- "Conditionnal descriptive statistics" --------------------------------------------------

TFrmStatCondForm::TFrmStatCondForm(TFrmStatCond& request, QWidget* parent) : QDialog(parent), Request(request) {
  setObjectName(QStringLiteral("FrmStatCond"));
  setWindowTitle(QString::fromLatin1(TFrmStatCond::Caption));
  auto* layout = new QVBoxLayout(this);
  auto* row = new QHBoxLayout;
  auto* contBox = new QGroupBox(QStringLiteral(" Continuous attributes "), this);
  auto* contLayout = new QVBoxLayout(contBox);
  LstBoxCont = ChoiceList(contBox, "LstBoxCont", Request.LstBoxCont);
  contLayout->addWidget(LstBoxCont);
  row->addWidget(contBox, 1);
  auto* catBox = new QGroupBox(QStringLiteral(" Categorical attribute "), this);
  auto* catLayout = new QVBoxLayout(catBox);
  // The combo is filled from the request's names but the choice travels as an index, so accept can
  // store currentIndex without looking up a name.
  CmbCategorical = Combo(catBox, "CmbCategorical", Request.CmbCategoricalItems, Request.CmbCategorical);
  catLayout->addWidget(CmbCategorical);
  Median = new QCheckBox(QStringLiteral("Median"), catBox);
  Median->setObjectName(QStringLiteral("Median"));
  Median->setChecked(Request.Median);
  catLayout->addWidget(Median);
  catLayout->addStretch();
  row->addWidget(catBox);
  layout->addLayout(row);
  Examples = ExamplesGroup(this, layout, Request.Examples, TExampleSetChoice::Captions[2]);
  Buttons(this, layout);
}

void TFrmStatCondForm::accept() {
  ReadChoice(LstBoxCont, Request.LstBoxCont);
  // This is -1 when the combo has no current item, for instance when it is empty; Refusal then
  // sees that value.
  Request.CmbCategorical = CmbCategorical->currentIndex();
  Request.Median = Median->isChecked();
  if (Refused(Request.Refusal())) return;
  QDialog::accept();
}

// ---- "Select attributes for scatterplot" --------------------------------------------------------

bool TAttributeDropEdit::DropName(const QString& name) {
  if (!OnDrop || !OnDrop(FromQ(name))) return false;
  setText(name);
  return true;
}

void TAttributeDropEdit::dragEnterEvent(QDragEnterEvent* event) {
  // A drag from a QListWidget carries the item-model format rather than plain text, so both are
  // let in. The name itself is judged only at the drop.
  if (event->mimeData()->hasText() || event->mimeData()->hasFormat("application/x-qabstractitemmodeldatalist"))
    event->acceptProposedAction();
}

// QLineEdit's own handler would turn the drag away because these edits are read-only. Formats were
// already checked on entry.
void TAttributeDropEdit::dragMoveEvent(QDragMoveEvent* event) { event->acceptProposedAction(); }

void TAttributeDropEdit::dropEvent(QDropEvent* event) {
  QString name = event->mimeData()->text();
  // An item dragged from a list widget comes as the model's item data.
  if (name.isEmpty()) {
    // source() is null for a drag from another application, and the cast gives null for other
    // widgets; the name then stays empty and goes to DropName as such. In a list, the item being
    // dragged is the current one.
    if (auto* list = qobject_cast<QListWidget*>(event->source()); list && list->currentItem())
      name = list->currentItem()->text();
  }
  if (DropName(name)) event->acceptProposedAction();
}

TFrmSelectScatterForm::TFrmSelectScatterForm(TFrmSelectScatter& request, QWidget* parent)
    : QDialog(parent), Request(request) {
  setObjectName(QStringLiteral("FrmSelectScatter"));
  setWindowTitle(QString::fromLatin1(TFrmSelectScatter::Caption));
  auto* layout = new QVBoxLayout(this);
  auto* row = new QHBoxLayout;
  LstBAttributes = new QListWidget(this);
  LstBAttributes->setObjectName(QStringLiteral("LstBAttributes"));
  for (const auto& name : Request.LstBAttributes) LstBAttributes->addItem(ToQ(name));
  LstBAttributes->setDragEnabled(true);
  LstBAttributes->setDragDropMode(QAbstractItemView::DragOnly);
  row->addWidget(LstBAttributes, 1);

  auto* right = new QVBoxLayout;
  auto* axes = new QFormLayout;
  auto edit = [this](const char* name, const std::string& text, std::function<bool(const std::string&)> drop) {
    auto* e = new TAttributeDropEdit(ToQ(text), this);
    e->setObjectName(QString::fromLatin1(name));
    // Typing is blocked, so the text changes only through a drop that the request has taken.
    e->setReadOnly(true);
    e->setAcceptDrops(true);
    // The handler outlives this constructor, so it owns its copy of drop. It captures the form,
    // which is safe to use because the edit is the form's child.
    e->OnDrop = [this, drop = std::move(drop)](const std::string& n) {
      const bool taken = drop(n);
      UpdateOk();
      return taken;
    };
    return e;
  };
  EdX = edit("EdX", Request.EdX, [this](const std::string& n) { return Request.DropX(n); });
  EdY = edit("EdY", Request.EdY, [this](const std::string& n) { return Request.DropY(n); });
  axes->addRow(QStringLiteral("X"), EdX);
  axes->addRow(QStringLiteral("Y"), EdY);
  right->addLayout(axes);
  // The group is built even when it is hidden, so Markers and CmbMarkers are valid pointers in
  // either case.
  Markers = new QGroupBox(QString::fromLatin1(TFrmSelectScatter::MarkersCaption), this);
  auto* markersLayout = new QVBoxLayout(Markers);
  CmbMarkers = Combo(Markers, "CmbMarkers", Request.CmbMarkersItems, Request.CmbMarkers);
  markersLayout->addWidget(CmbMarkers);
  Markers->setVisible(Request.WithMarkers);
  right->addWidget(Markers);
  right->addStretch();
  row->addLayout(right, 1);
  layout->addLayout(row);
  // Connected after Combo has set the starting index. Connected earlier, that change would call
  // UpdateOk while BtnOK is still unset.
  connect(CmbMarkers, &QComboBox::currentIndexChanged, this, [this](int index) {
    Request.CmbMarkers = index;
    UpdateOk();
  });
  Examples = ExamplesGroup(this, layout, Request.Examples, TExampleSetChoice::InactiveCaption);
  // UpdateOk uses BtnOK, so the first call has to follow this assignment. The form needs no accept
  // of its own: drops and marker changes have already updated the request.
  BtnOK = Buttons(this, layout);
  UpdateOk();
}

// OkEnabled takes the place of a refusal message here: the button stays disabled until the request
// allows it.
void TFrmSelectScatterForm::UpdateOk() { BtnOK->setEnabled(Request.OkEnabled()); }

// ---- "Consulter les statistiques..." ----------------------------------------------------------------

TFrmShowStatForm::TFrmShowStatForm(TFrmShowStat& request, QWidget* parent) : QDialog(parent), Request(request) {
  setObjectName(QStringLiteral("FrmShowStat"));
  setWindowTitle(QString::fromUtf8(TFrmShowStat::Caption));
  auto* layout = new QVBoxLayout(this);
  Attributes = Combo(this, "Attributes", Request.Attributes, Request.Index);
  layout->addWidget(Attributes);
  auto* form = new QFormLayout;
  for (const char* caption : TFrmShowStat::FieldCaptions) {
    auto* field = new QLineEdit(this);
    field->setReadOnly(true);
    form->addRow(QString::fromUtf8(caption), field);
    // Fields follows the order of FieldCaptions, and ShowFields uses the same position for
    // FieldText. The captions must therefore number at least FieldCount, or ShowFields would index
    // past the end.
    Fields.push_back(field);
  }
  layout->addLayout(form);
  Buttons(this, layout, false);
  // Shows the attribute the request arrived with, without calling Choose; only later changes of
  // the combo go through it.
  ShowFields();
  connect(Attributes, &QComboBox::currentIndexChanged, this, [this](int index) {
    const platform::BusyCursor busy;
    // Choose must come before ShowFields, since FieldText is given only a field number and relies
    // on the request for the attribute. The busy cursor object lives until both are done.
    Request.Choose(index);
    ShowFields();
  });
}

void TFrmShowStatForm::ShowFields() {
  for (int k = 0; k < TFrmShowStat::FieldCount; ++k) Fields[size_t(k)]->setText(ToQ(Request.FieldText(k)));
}

// The compiler does not tie the string to the request type beside it, so renaming a request struct
// means changing its string here as well.
void RegisterStatForms() {
  RegisterForm<TFrmDescriptiveStatisticForm, TFrmDescriptiveStatistic>("TFrmDescriptiveStatistic");
  RegisterForm<TFrmSelectVarChi2Form, TFrmSelectVarChi2>("TFrmSelectVarChi2");
  RegisterForm<TFrmStatCondForm, TFrmStatCond>("TFrmStatCond");
  RegisterForm<TFrmSelectScatterForm, TFrmSelectScatter>("TFrmSelectScatter");
  RegisterForm<TFrmShowStatForm, TFrmShowStat>("TFrmShowStat");
}

}  // namespace varnel::data
