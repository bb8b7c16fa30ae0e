/*
 * Builds modal-style dialogs whose widgets are filled from a request struct and write the user's
 * choices back to it. Apart from the outlier list, which reads its request only while being built,
 * the forms keep a reference, so the request must outlive the form. Where one choice affects other
 * widgets, the click handler changes the request first and Show then copies the request to the
 * widgets, so the request decides what is displayed. Edits, combos and lists are read in accept,
 * while most radio clicks and the sample spin boxes reach the request at once.
 */
#include "core/data/ui/UTransformForms.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <functional>

#include "core/data/dialogs/TransformDialogs.h"
#include "core/data/ui/UFormParts.h"
#include "platform/qt/QtPort.h"

namespace varnel::data {

using platform::qt::FromQ;
using platform::qt::ToQ;

namespace {

// A titled group of radio buttons, ids 0.. in order.
QButtonGroup* RadioGroup(QWidget* parent, QBoxLayout* layout, const QString& title,
                         const QStringList& captions, int checked) {
  // The box and the button group are children of the parent, so both live as long as the form. The
  // caller gets the group, not the box, and has to go through a button to reach the box.
  auto* box = new QGroupBox(title, parent);
  auto* boxLayout = new QVBoxLayout(box);
  auto* group = new QButtonGroup(parent);
  for (int k = 0; k < captions.size(); ++k) {
    auto* button = new QRadioButton(captions[k], box);
    boxLayout->addWidget(button);
    // The explicit id makes a button's id equal to its caption's index, and handlers pass that id
    // straight to the request. Without it QButtonGroup would hand out negative ids of its own.
    group->addButton(button, k);
  }
  // An index with no button, such as -1, gives null here and leaves the whole group unchecked.
  if (auto* button = group->button(checked)) button->setChecked(true);
  layout->addWidget(box);
  return group;
}

}  // namespace

// ---- "Transform continuous variable" ---------------------------------------------------------

TFrmQuantiForm::TFrmQuantiForm(TFrmQuanti& request, QWidget* parent) : QDialog(parent), Request(request) {
  setObjectName(QStringLiteral("FrmQuanti"));
  setWindowTitle(QString::fromLatin1(TFrmQuanti::Caption));
  auto* layout = new QVBoxLayout(this);
  auto* select = new QGroupBox(QStringLiteral(" Select variables "), this);
  auto* selectLayout = new QVBoxLayout(select);
  ChoixVar = ChoiceList(select, "ChoixVar", Request.ChoixVar);
  selectLayout->addWidget(ChoixVar);
  layout->addWidget(select);
  ChoixVarDest = RadioGroup(this, layout, QString(), {QStringLiteral("Modify variable"), QStringLiteral("Create new variable")},
                            Request.ChoixVarDest);
  QStringList operations;
  // The captions' order fixes the operation ids, so caption 2 is reported as operation 2.
  for (const char* caption : TFrmQuanti::OperationCaptions) operations << QString::fromLatin1(caption);
  ChooseModif = RadioGroup(this, layout, QStringLiteral(" Operations "), operations, Request.ChooseModif);
  FormulaEdit = new QLineEdit(ToQ(Request.FormulaText), this);
  FormulaEdit->setObjectName(QStringLiteral("FormulaEdit"));
  layout->addWidget(FormulaEdit);
  Buttons(this, layout);
  // idClicked comes from user clicks, not from setChecked, so Show can check buttons without
  // running these handlers again. That is why this form needs no guard flag.
  connect(ChooseModif, &QButtonGroup::idClicked, this, [this](int id) {
    Request.ChooseOperation(id);
    Show();
  });
  connect(ChoixVarDest, &QButtonGroup::idClicked, this, [this](int id) {
    Request.ChooseDestination(id);
    Show();
  });
  Show();
}

// Sets both groups whichever one was clicked, since the request may answer a choice by changing
// other fields. The buttons are used without a null test, so both ids in the request must be valid
// indexes of their groups.
void TFrmQuantiForm::Show() {
  ChoixVarDest->button(Request.ChoixVarDest)->setChecked(true);
  ChooseModif->button(Request.ChooseModif)->setChecked(true);
  FormulaEdit->setEnabled(Request.FormulaEnabled());
}

// Only the list and the formula are read here, because the radio choices were stored when they
// were clicked.
void TFrmQuantiForm::accept() {
  ReadChoice(ChoixVar, Request.ChoixVar);
  Request.FormulaText = FromQ(FormulaEdit->text());
  QDialog::accept();
}

// ---- "Discretization options" ------------------------------------------------------------------

TFrmDiscretizeForm::TFrmDiscretizeForm(TFrmDiscretize& request, QWidget* parent)
    : QDialog(parent), Request(request) {
  setObjectName(QStringLiteral("FrmDiscretize"));
  setWindowTitle(QString::fromLatin1(TFrmDiscretize::Caption));
  auto* layout = new QVBoxLayout(this);
  QStringList methods;
  for (const char* caption : TFrmDiscretize::MethodCaptions) methods << QString::fromLatin1(caption);
  RGMethod = RadioGroup(this, layout, QStringLiteral(" Method "), methods, Request.RGMethod);
  GrpPrm = new QGroupBox(QStringLiteral(" Parameters "), this);
  auto* prmLayout = new QVBoxLayout(GrpPrm);
  EdPrm = new QLineEdit(GrpPrm);
  EdPrm->setObjectName(QStringLiteral("EdPrm"));
  ChooseVar = new QComboBox(GrpPrm);
  ChooseVar->setObjectName(QStringLiteral("ChooseVar"));
  // Entries are added in the order of ClassAttributes, so the combo's index is also the index into
  // that list.
  for (const auto& name : Request.ClassAttributes) ChooseVar->addItem(ToQ(name));
  prmLayout->addWidget(EdPrm);
  prmLayout->addWidget(ChooseVar);
  layout->addWidget(GrpPrm);
  Buttons(this, layout);
  // Qt has already checked the clicked button when this runs. Show therefore follows a refusal as
  // well as a success, and checks whichever method the request holds after the call.
  connect(RGMethod, &QButtonGroup::idClicked, this, [this](int id) {
    if (!Request.ChooseMethod(id)) platform::ShowError("No categorical variable available");
    Show();
  });
  Show();
}

void TFrmDiscretizeForm::Show() {
  RGMethod->button(Request.RGMethod)->setChecked(true);
  GrpPrm->setTitle(ToQ(Request.ParameterCaption()));
  // The two parameter widgets share one box and take turns: the combo shows for the supervised
  // method, the edit for the others.
  const bool supervised = Request.RGMethod == TFrmDiscretize::Supervised;
  EdPrm->setVisible(!supervised);
  ChooseVar->setVisible(supervised);
  // The text comes from the request on each method click, so it follows the parameter the request
  // holds for that method. What the user types is stored only by accept.
  EdPrm->setText(ToQ(Request.EdPrm));
  if (supervised) ChooseVar->setCurrentIndex(Request.ChooseVar);
}

void TFrmDiscretizeForm::accept() {
  Request.EdPrm = FromQ(EdPrm->text());
  // An empty combo has index -1, and the request then receives -1.
  Request.ChooseVar = ChooseVar->currentIndex();
  QDialog::accept();
}

// ---- "Transform discrete variables" -----------------------------------------------------------

TFrmQualiForm::TFrmQualiForm(TFrmQuali& request, QWidget* parent) : QDialog(parent), Request(request) {
  setObjectName(QStringLiteral("FrmQuali"));
  setWindowTitle(QString::fromLatin1(TFrmQuali::Caption));
  auto* layout = new QVBoxLayout(this);
  auto* select = new QGroupBox(QStringLiteral(" Select variables "), this);
  auto* selectLayout = new QVBoxLayout(select);
  ChoixVar2 = ChoiceList(select, "ChoixVar2", Request.ChoixVar2);
  selectLayout->addWidget(ChoixVar2);
  layout->addWidget(select);
  ChooseModif2 = RadioGroup(this, layout, QStringLiteral(" Use operations "),
                            {QStringLiteral("0/1 decomposition"), QStringLiteral("Combination")}, Request.ChooseModif2);
  // This group only displays a fixed choice: id 0 is checked, the buttons are disabled and nothing
  // is written to the request. The loop disables the buttons, not the box, so the box itself stays
  // enabled.
  auto* destination = RadioGroup(this, layout, QString(),
                                 {QStringLiteral("Replace variable"), QStringLiteral("Create new variable")}, 0);
  for (auto* button : destination->buttons()) button->setEnabled(false);
  Buttons(this, layout);
}

void TFrmQualiForm::accept() {
  ReadChoice(ChoixVar2, Request.ChoixVar2);
  // No other widget depends on the operation, so it is read once here instead of on each click.
  Request.ChooseModif2 = ChooseModif2->checkedId();
  QDialog::accept();
}

// ---- "Replace missing data" ----------------------------------------------------------------------

TFrmMisDataVarsForm::TFrmMisDataVarsForm(TFrmMisDataVars& request, QWidget* parent)
    : QDialog(parent), Request(request) {
  setObjectName(QStringLiteral("FrmMisDataVars"));
  // The caption and the label come from the request, not from constants, because one form serves
  // more than one purpose.
  setWindowTitle(ToQ(Request.Caption));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(ToQ(Request.Label), this));
  LstVars = ChoiceList(this, "LstVars", Request.LstVars);
  layout->addWidget(LstVars);
  Buttons(this, layout, false);
}

void TFrmMisDataVarsForm::accept() {
  ReadChoice(LstVars, Request.LstVars);
  QDialog::accept();
}

// ---- "Replace missing data with..." -------------------------------------------------------------

TFrmMisDataForm::TFrmMisDataForm(TFrmMisData& request, QWidget* parent) : QDialog(parent), Request(request) {
  setObjectName(QStringLiteral("FrmMisData"));
  setWindowTitle(QString::fromLatin1(TFrmMisData::Caption));
  auto* layout = new QVBoxLayout(this);
  // Both groups carry the same caption; the user sees one of them, as the other page is hidden
  // below.
  const QString caption = ToQ(Request.GroupCaption());
  RGQuanti = RadioGroup(this, layout, caption, {QStringLiteral("Mean"), QStringLiteral("Other")}, Request.RGQuanti);
  EdMean = new QLineEdit(ToQ(Request.EdMean), this);
  EdMean->setObjectName(QStringLiteral("EdMean"));
  // Read-only, not disabled: the value cannot be typed over, but the edit still looks active and
  // can be clicked to choose its option.
  EdMean->setReadOnly(true);
  EdOther = new QLineEdit(ToQ(Request.EdOther), this);
  EdOther->setObjectName(QStringLiteral("EdOther"));
  layout->addWidget(EdMean);
  layout->addWidget(EdOther);
  RGQuali = RadioGroup(this, layout, caption,
                       {QStringLiteral("Mode"), QStringLiteral("Choose value"), QStringLiteral("\"Missing\" value")},
                       Request.RGQuali);
  EdMode = new QLineEdit(ToQ(Request.EdMode), this);
  EdMode->setObjectName(QStringLiteral("EdMode"));
  EdMode->setReadOnly(true);
  ChooseCode = new QComboBox(this);
  ChooseCode->setObjectName(QStringLiteral("ChooseCode"));
  for (const auto& code : Request.Codes) ChooseCode->addItem(ToQ(code));
  ChooseCode->setCurrentIndex(Request.ChooseCode);
  layout->addWidget(EdMode);
  layout->addWidget(ChooseCode);
  // Only the page of the attribute's kind shows.
  for (QWidget* w : {static_cast<QWidget*>(RGQuanti->buttons().first()->parentWidget()), static_cast<QWidget*>(EdMean),
                     static_cast<QWidget*>(EdOther)})
    w->setVisible(Request.Continuous);
  // A QButtonGroup is not a widget and cannot be hidden, so the group box is reached as the parent
  // of its first button. The hidden page's widgets still exist, which lets Show and accept use
  // them without testing the attribute's kind.
  for (QWidget* w : {static_cast<QWidget*>(RGQuali->buttons().first()->parentWidget()), static_cast<QWidget*>(EdMode),
                     static_cast<QWidget*>(ChooseCode)})
    w->setVisible(!Request.Continuous);
  Buttons(this, layout);
  connect(RGQuanti, &QButtonGroup::idClicked, this, [this](int id) {
    Request.RGQuanti = id;
    Show();
  });
  connect(RGQuali, &QButtonGroup::idClicked, this, [this](int id) {
    Request.RGQuali = id;
    Show();
  });
  // Clicking an edit chooses its option.
  EdMean->installEventFilter(this);
  EdOther->installEventFilter(this);
  Show();
}

// Runs before the edit handles the event, so a press on EdOther is seen even while it is disabled.
// Show then enables the edit according to the new option, and the base class's result lets the
// press carry on to it.
bool TFrmMisDataForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonPress && (watched == EdMean || watched == EdOther)) {
    Request.RGQuanti = watched == EdMean ? TFrmMisData::Mean : TFrmMisData::Other;
    Show();
  }
  return QDialog::eventFilter(watched, event);
}

// Restores both groups, including the hidden one, so RGQuanti and RGQuali must both be valid ids
// whatever the attribute's kind.
void TFrmMisDataForm::Show() {
  RGQuanti->button(Request.RGQuanti)->setChecked(true);
  RGQuali->button(Request.RGQuali)->setChecked(true);
  EdOther->setEnabled(Request.EdOtherEnabled());
  ChooseCode->setEnabled(Request.ChooseCodeEnabled());
}

// EdMean and EdMode are read-only and have nothing to return, and the chosen options are already
// in the request.
void TFrmMisDataForm::accept() {
  Request.EdOther = FromQ(EdOther->text());
  Request.ChooseCode = ChooseCode->currentIndex();
  QDialog::accept();
}

// ---- "Outliers" ------------------------------------------------------------------------------------

TFrmOutliersForm::TFrmOutliersForm(TFrmOutliers& request, QWidget* parent) : QDialog(parent) {
  // The list is for reading only: the labels are copied into it here, no reference to the request
  // is kept, and accept is not overridden because there is nothing to write back.
  setObjectName(QStringLiteral("FrmOutliers"));
  setWindowTitle(QString::fromLatin1(TFrmOutliers::Caption));
  auto* layout = new QVBoxLayout(this);
  ListBox1 = new QListWidget(this);
  ListBox1->setObjectName(QStringLiteral("ListBox1"));
  for (const auto& label : request.Labels) ListBox1->addItem(ToQ(label));
  layout->addWidget(ListBox1);
  Buttons(this, layout, false);
}

// ---- "Create samples" ------------------------------------------------------------------------------

TFrmSamplesForm::TFrmSamplesForm(TFrmSamples& request, QWidget* parent) : QDialog(parent), Request(request) {
  setObjectName(QStringLiteral("FrmSamples"));
  setWindowTitle(QString::fromLatin1(TFrmSamples::Caption));
  auto* layout = new QVBoxLayout(this);
  RGMethod = RadioGroup(this, layout, QString(),
                        {QStringLiteral("Divide dataset into 2 subsamples"),
                         QStringLiteral("Divide dataset into                            subsamples"),
                         QStringLiteral("Create                 samples with examples")},
                        Request.RGMethod);
  // Adds one row with an optional label and a spin box. It captures the constructor's local
  // layout, so it can be used only while the constructor runs.
  auto spin = [this, layout](const char* name, const QString& label, int low, int high) {
    auto* row = new QHBoxLayout;
    auto* box = new QSpinBox(this);
    box->setObjectName(QString::fromLatin1(name));
    box->setRange(low, high);
    if (!label.isEmpty()) row->addWidget(new QLabel(label, this));
    row->addWidget(box);
    layout->addLayout(row);
    return box;
  };
  // Keeps the ranges below from being inverted: with N = 0 they become 1 to 1, with N = 150 they
  // are 1 to 150.
  const int n = std::max(1, Request.N);
  SpinEdEch1 = spin("SpinEdEch1", QStringLiteral("Sample1 (%)"), 0, 100);
  SpinEdEch2 = spin("SpinEdEch2", QStringLiteral("Sample 2 (%)"), 0, 100);
  SpinEdNb1 = spin("SpinEdNb1", QString(), 1, n);
  SpinEdNb2 = spin("SpinEdNb2", QString(), 1, n);
  SpinEdTaille = spin("SpinEdTaille", QString(), 1, n);
  // The percentages change through their arrows only.
  SpinEdEch1->findChild<QLineEdit*>()->setReadOnly(true);
  // The read-only flag goes on the spin box's inner edit because setReadOnly on the box itself
  // would stop the arrows too.
  SpinEdEch2->findChild<QLineEdit*>()->setReadOnly(true);
  Buttons(this, layout);
  // The setter goes in as a function object: a member pointer captured by the
  // nested lambda was read from the enclosing call's frame after it ended.
  auto on = [this](QSpinBox* box, std::function<void(int32_t)> set) {
    connect(box, &QSpinBox::valueChanged, this, [this, set = std::move(set)](int value) {
      // Unlike idClicked, valueChanged is also emitted by setValue. Without this test, Show's
      // first setValue would call a setter and start Show again before the other boxes had been
      // filled.
      if (Updating) return;
      set(value);
      Show();
    });
  };
  on(SpinEdEch1, [this](int32_t v) { Request.SetSample1(v); });
  on(SpinEdEch2, [this](int32_t v) { Request.SetSample2(v); });
  on(SpinEdNb1, [this](int32_t v) { Request.SetSubsampleCount(v); });
  on(SpinEdNb2, [this](int32_t v) { Request.SetSampleCount(v); });
  on(SpinEdTaille, [this](int32_t v) { Request.SetSampleSize(v); });
  // Every change on this form reaches the request immediately, so it has no accept of its own.
  connect(RGMethod, &QButtonGroup::idClicked, this, [this](int id) { Request.RGMethod = id; });
  Show();
}

// Copies the request to the widgets after a setter may have changed several of its fields.
// Updating must cover all the setValue calls, and setMaximum too, which can lower a value and emit
// the same signal.
void TFrmSamplesForm::Show() {
  Updating = true;
  RGMethod->button(Request.RGMethod)->setChecked(true);
  SpinEdEch1->setValue(Request.SpinEdEch1);
  SpinEdEch2->setValue(Request.SpinEdEch2);
  SpinEdNb1->setValue(Request.SpinEdNb1);
  // The limit has to be set before the value, since setValue clamps to the current range: with an
  // old limit of 2 and a new one of 5, a value of 4 set first would end up as 2.
  SpinEdNb2->setMaximum(std::max(1, Request.SpinEdNb2Max));
  SpinEdNb2->setValue(Request.SpinEdNb2);
  SpinEdTaille->setValue(Request.SpinEdTaille);
  Updating = false;
}

// Pairs a form type with the request type its constructor takes; a new dialog needs its own line
// here.
void RegisterTransformForms() {
  RegisterForm<TFrmQuantiForm, TFrmQuanti>("TFrmQuanti");
  RegisterForm<TFrmDiscretizeForm, TFrmDiscretize>("TFrmDiscretize");
  RegisterForm<TFrmQualiForm, TFrmQuali>("TFrmQuali");
  RegisterForm<TFrmMisDataVarsForm, TFrmMisDataVars>("TFrmMisDataVars");
  RegisterForm<TFrmMisDataForm, TFrmMisData>("TFrmMisData");
  RegisterForm<TFrmOutliersForm, TFrmOutliers>("TFrmOutliers");
  RegisterForm<TFrmSamplesForm, TFrmSamples>("TFrmSamples");
}

}  // namespace varnel::data
