/*
 * Edits the mining parameters on two tabs. Execute loads a request into the fields and runs the
 * dialog; OK goes through accept, which stores the fields in a scratch request and lets the dialog
 * close only if that request has no refusal. Support, confidence and beta travel as text in both
 * directions, so judging them is left to the request's Refusal, while the two lengths are bounded
 * by their spin boxes.
 */
#include "apps/assoc/ui/UDlgPrmZSAssocRuleForm.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "apps/assoc/ui/UKeptForm.h"
#include "platform/qt/QtPort.h"

namespace varnel::assoc {

using platform::qt::FromQ;
using platform::qt::ToQ;

TdlgPrmZSAssocForm::TdlgPrmZSAssocForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("dlgPrmZSAssoc"));
  setWindowTitle(QString::fromLatin1(SPrmZSAssocCaption));
  auto edit = [this](const char* name) {
    auto* e = new QLineEdit(this);
    e->setObjectName(QString::fromLatin1(name));
    return e;
  };
  // Both lengths share the upper bound and differ in the lower one. The spin box holds each within
  // its own range, but nothing here compares the consequent length with the rule length.
  auto spin = [this](const char* name, int minimum) {
    auto* s = new QSpinBox(this);
    s->setObjectName(QString::fromLatin1(name));
    s->setRange(minimum, TdlgPrmZSAssoc::MaxLength);
    return s;
  };
  Support = edit("edSupport");
  Confidence = edit("edConfidence");
  RuleLength = spin("spinRuleLength", TdlgPrmZSAssoc::MinRuleLength);
  ConsLength = spin("spinConsLength", TdlgPrmZSAssoc::MinConsLength);
  Beta = edit("edBeta");

  Tabs = new QTabWidget(this);
  auto* learning = new QWidget(Tabs);
  auto* learningLayout = new QFormLayout(learning);
  // The fields were created with the dialog as parent; adding them to a page's layout moves them
  // to that page, so they show and hide with its tab.
  learningLayout->addRow(QStringLiteral("Support :"), Support);
  learningLayout->addRow(QStringLiteral("Confidence :"), Confidence);
  learningLayout->addRow(QStringLiteral("Max rule length :"), RuleLength);
  learningLayout->addRow(QStringLiteral("Max consequent length :"), ConsLength);
  Tabs->addTab(learning, QStringLiteral("Learning"));
  auto* measures = new QWidget(Tabs);
  auto* measuresLayout = new QFormLayout(measures);
  measuresLayout->addRow(QStringLiteral("Beta (for F-measure) :"), Beta);
  Tabs->addTab(measures, QStringLiteral("Measures"));

  Ok = new QPushButton(QStringLiteral("Ok"), this);
  Ok->setObjectName(QStringLiteral("BtnOk"));
  Ok->setDefault(true);
  auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
  cancel->setObjectName(QStringLiteral("BtnCancel"));
  // The call is virtual, so the button reaches the checking accept of this class and not just the
  // base one.
  connect(Ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(Ok);
  buttons->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Tabs);
  layout->addLayout(buttons);

  // The creation handler's values.
  const TdlgPrmZSAssoc startup;
  // The fields get usable values at creation, before a first Execute brings a request.
  Support->setText(ToQ(startup.Support));
  Confidence->setText(ToQ(startup.Confidence));
  RuleLength->setValue(startup.RuleLength);
  ConsLength->setValue(startup.ConsLength);
  Beta->setText(ToQ(startup.Beta));
}

// Texts are copied exactly as typed, with no trimming or conversion, so a text such as "abc"
// reaches the request unchanged and must be caught by Refusal.
void TdlgPrmZSAssocForm::Store(TdlgPrmZSAssoc& request) const {
  request.Support = FromQ(Support->text());
  request.Confidence = FromQ(Confidence->text());
  request.RuleLength = RuleLength->value();
  request.ConsLength = ConsLength->value();
  request.Beta = FromQ(Beta->text());
}

// On a refusal the base accept is not called, so the modal loop goes on and the user finds the
// typed texts still in place.
void TdlgPrmZSAssocForm::accept() {
  TdlgPrmZSAssoc typed;
  Store(typed);
  if (const std::string refusal = typed.Refusal(); !refusal.empty()) {
    platform::ShowError(refusal);
    return;
  }
  QDialog::accept();
}

bool TdlgPrmZSAssocForm::Execute(TdlgPrmZSAssoc& request) {
  Support->setText(ToQ(request.Support));
  Confidence->setText(ToQ(request.Confidence));
  RuleLength->setValue(request.RuleLength);
  ConsLength->setValue(request.ConsLength);
  Beta->setText(ToQ(request.Beta));
  const bool ok = exec() == QDialog::Accepted;
  // Stored whatever the button was. After Cancel the texts have not passed through the check in
  // accept, so a caller must look at the result before it uses them for a run.
  Store(request);
  return ok;
}

QPointer<TdlgPrmZSAssocForm>& TdlgPrmZSAssocForm::Instance() {
  // The QPointer is cleared by Qt when the form is destroyed, so a stale address is not handed
  // out.
  static QPointer<TdlgPrmZSAssocForm> instance;
  return instance;
}

void RegisterPrmZSAssocForm() { RegisterKeptForm<TdlgPrmZSAssocForm, TdlgPrmZSAssoc>("TdlgPrmZSAssoc"); }

}  // namespace varnel::assoc
