/*
 * Asks for the parameters of two kinds of rule extraction and shows the progress of a run. The two
 * parameter dialogs work alike: Execute copies a request into the fields and runs the dialog,
 * accept checks the typed values and keeps the dialog open when they are refused, and an accepted
 * dialog writes them back to the request. The progress window has no Execute: it hangs its hooks
 * on a shared TExecutionControl, which shows and hides it as runs start and finish, while a timer
 * polls the counters.
 */
#include "apps/assoc/ui/UDlgMSAssocRuleForms.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

#include "apps/assoc/files/UMSRuleFile.h"
#include "apps/assoc/ui/UKeptForm.h"
#include "platform/qt/QtPort.h"

namespace varnel::assoc {

using platform::qt::FromQ;
using platform::qt::ToQ;

namespace {

// CustomizeWindowHint switches off the default title bar buttons, so just the title and the close
// button named here remain.
constexpr Qt::WindowFlags kDialogFlags =
    Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;

// The range also bounds setValue: a request value outside it is moved to the nearer end, so with a
// range of 0 to 100 a value of 130 shows and reads back as 100.
QSpinBox* Spin(QWidget* parent, const char* name, int minimum, int maximum, const char* suffix = "") {
  auto* s = new QSpinBox(parent);
  s->setObjectName(QString::fromLatin1(name));
  s->setRange(minimum, maximum);
  s->setSuffix(QString::fromUtf8(suffix));
  return s;
}

// "OK" (or the caption given) and "Cancel" at the bottom right.
QHBoxLayout* OkCancel(QDialog* dialog, const char* okCaption = "OK") {
  auto* ok = new QPushButton(QString::fromLatin1(okCaption), dialog);
  ok->setObjectName(QStringLiteral("OKBtn"));
  ok->setDefault(true);
  auto* cancel = new QPushButton(QStringLiteral("Cancel"), dialog);
  cancel->setObjectName(QStringLiteral("CancelBtn"));
  // QDialog::accept is virtual, so this connection runs the override of the dialog passed in, with
  // its checks, though the base method is named.
  QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
  QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  return buttons;
}

}  // namespace

// ------------------------------------------------- "Paramétrage assoc. memory safe"

TfrmMSAssocRuleParameterForm::TfrmMSAssocRuleParameterForm(QWidget* parent) : QDialog(parent, kDialogFlags) {
  setObjectName(QStringLiteral("frmMSAssocRuleParameter"));
  setWindowTitle(QString::fromUtf8(SMSAssocParameterCaption));
  using R = TfrmMSAssocRuleParameter;
  Support = Spin(this, "spinSupport", R::MinPercent, R::MaxPercent);
  Confidence = Spin(this, "spinConfiance", R::MinPercent, R::MaxPercent);
  Depth = Spin(this, "spinDepth", R::MinDepth, R::MaxDepth);
  FileName = new QLineEdit(this);
  FileName->setObjectName(QStringLiteral("fileSave"));
  Browse = new QPushButton(QStringLiteral("..."), this);
  Browse->setObjectName(QStringLiteral("fileSaveButton"));
  // Without this, Enter pressed while the browse button has the focus would open the file dialog
  // instead of going to the default button, OK.
  Browse->setAutoDefault(false);
  Load = new QCheckBox(QStringLiteral("Visualize rules"), this);
  Load->setObjectName(QStringLiteral("chkLoad"));
  auto* file = new QHBoxLayout;
  file->addWidget(FileName, 1);
  file->addWidget(Browse);
  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("Support (%) :"), Support);
  form->addRow(QStringLiteral("Confiance (%) :"), Confidence);
  form->addRow(QStringLiteral("Max Depth :"), Depth);
  form->addRow(QStringLiteral("Rulebase name :"), file);
  form->addRow(QString(), Load);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  // OkCancel returns a layout without a parent; adding it here hands its ownership to the dialog's
  // layout.
  layout->addLayout(OkCancel(this));
  connect(Browse, &QPushButton::clicked, this, &TfrmMSAssocRuleParameterForm::ChooseFile);

  // A default request supplies the first values, so the defaults are kept in one place, the
  // request type.
  const TfrmMSAssocRuleParameter startup;
  Support->setValue(startup.Support);
  Confidence->setValue(startup.Confidence);
  Depth->setValue(startup.Depth);
  Load->setChecked(startup.LoadRules);
  resize(440, sizeHint().height());
}

void TfrmMSAssocRuleParameterForm::ChooseFile() {
  platform::FileRequest request;
  request.Filter = SRuleFileFilter;
  request.DefaultExt = "rules";
  request.FileName = FromQ(FileName->text());
  // No path comes back when the user gives up the save dialog, and the name typed before then
  // stays in the field.
  if (const std::optional<std::string> path = platform::Port().SaveFile(request)) FileName->setText(ToQ(*path));
}

// Used twice: accept fills a scratch request to check it, and Execute fills the caller's request
// after OK. The two replacement flags are not fields of the form, so both callers carry them over
// themselves.
void TfrmMSAssocRuleParameterForm::Store(TfrmMSAssocRuleParameter& request) const {
  request.Support = Support->value();
  request.Confidence = Confidence->value();
  request.Depth = Depth->value();
  request.FileName = FromQ(FileName->text().trimmed());
  request.LoadRules = Load->isChecked();
}

// The checks run on a scratch request, so a refused OK leaves the caller's request as it was.
// Returning without QDialog::accept keeps the modal loop in Execute running, with the typed values
// still in the fields.
void TfrmMSAssocRuleParameterForm::accept() {
  TfrmMSAssocRuleParameter typed;
  Store(typed);
  if (const std::string refusal = typed.Refusal(); !refusal.empty()) {
    platform::ShowError(refusal);
    return;
  }
  // An existing rule file is replaced only when the user says so; else the
  // dialog stays for another name.
  typed.AskBeforeReplacing = AskBeforeReplacing;
  if (!typed.ConfirmReplacing()) return;
  // The scratch request ends with this method, so the answer is held in the form until Execute
  // hands it to the caller.
  ReplaceConfirmed = typed.ReplaceConfirmed;
  QDialog::accept();
}

bool TfrmMSAssocRuleParameterForm::Execute(TfrmMSAssocRuleParameter& request) {
  Support->setValue(request.Support);
  Confidence->setValue(request.Confidence);
  Depth->setValue(request.Depth);
  FileName->setText(ToQ(request.FileName));
  Load->setChecked(request.LoadRules);
  AskBeforeReplacing = request.AskBeforeReplacing;
  // The form is reused, so a yes given for an earlier file must not count for this one.
  ReplaceConfirmed = false;
  const bool ok = exec() == QDialog::Accepted;
  // After Cancel the request is left untouched. The fields still hold the typed values, but the
  // next Execute overwrites them from its own request.
  if (ok) {
    Store(request);
    request.ReplaceConfirmed = ReplaceConfirmed;
  }
  return ok;
}

QPointer<TfrmMSAssocRuleParameterForm>& TfrmMSAssocRuleParameterForm::Instance() {
  // The QPointer becomes null if the form is deleted, for instance by its parent, so a caller can
  // test it before use.
  static QPointer<TfrmMSAssocRuleParameterForm> instance;
  return instance;
}

// ------------------------------------------------------ "A Priori Parameters"

TdlgPrmAPrioriForm::TdlgPrmAPrioriForm(QWidget* parent) : QDialog(parent, kDialogFlags) {
  setObjectName(QStringLiteral("dlgPrmAPriori"));
  setWindowTitle(QString::fromLatin1(SAPrioriParameterCaption));
  Support = Spin(this, "spinSupport", 0, 100, " %");
  Confidence = Spin(this, "spinConfiance", 0, 100, " %");
  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("Support min :"), Support);
  form->addRow(QStringLiteral("Confidence min :"), Confidence);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  // The row of buttons is kept in a variable because the help button is appended to it, to the
  // right of Cancel.
  QHBoxLayout* buttons = OkCancel(this);
  auto* help = new QPushButton(QStringLiteral("&Aide"), this);
  help->setObjectName(QStringLiteral("HelpBtn"));
  help->setAutoDefault(false);
  help->setEnabled(false);  // the program has no help topic for it
  buttons->addWidget(help);
  layout->addLayout(buttons);
  const TdlgPrmAPriori startup;
  Support->setValue(startup.Support);
  Confidence->setValue(startup.Confidence);
}

// The dialog closes just when Refusal gives an empty text; otherwise the text is shown and the
// user can correct the value and press OK again.
void TdlgPrmAPrioriForm::accept() {
  TdlgPrmAPriori typed;
  typed.Support = Support->value();
  if (const std::string refusal = typed.Refusal(); !refusal.empty()) {
    platform::ShowError(refusal);
    return;
  }
  QDialog::accept();
}

bool TdlgPrmAPrioriForm::Execute(TdlgPrmAPriori& request) {
  // Cancel puts the stored values back into the spins.
  Support->setValue(request.Support);
  Confidence->setValue(request.Confidence);
  const bool ok = exec() == QDialog::Accepted;
  if (ok) {
    // value() gives the bare number; the " %" suffix is display only and never reaches the
    // request.
    request.Support = Support->value();
    request.Confidence = Confidence->value();
  } else {
    Support->setValue(request.Support);
    Confidence->setValue(request.Confidence);
  }
  return ok;
}

QPointer<TdlgPrmAPrioriForm>& TdlgPrmAPrioriForm::Instance() {
  static QPointer<TdlgPrmAPrioriForm> instance;
  return instance;
}

// ---------------------------------------------------------- "Contrôle exécution"

TdlgControlExecution::TdlgControlExecution(TExecutionControl& control, QWidget* parent)
    : QDialog(parent, kDialogFlags | Qt::WindowStaysOnTopHint), Control(control) {
  setObjectName(QStringLiteral("dlgControlExecution"));
  setWindowTitle(QString::fromUtf8(SControlExecutionCaption));
  // The window must not block the rest of the program: it is opened by a hook with show(), which
  // returns at once, not by exec().
  setModal(false);
  Rules = new QLabel(QStringLiteral("0"), this);
  Rules->setObjectName(QStringLiteral("lblNbRules"));
  Rules->setMinimumWidth(160);
  Abort = new QPushButton(QStringLiteral("Abort"), this);
  Abort->setObjectName(QStringLiteral("BtnAbort"));
  Abort->setAutoDefault(false);
  FTimer = new QTimer(this);
  FTimer->setInterval(TExecutionControl::TimerInterval);
  auto* layout = new QVBoxLayout(this);
  auto* line = new QHBoxLayout;
  line->addWidget(new QLabel(QString::fromUtf8("Nombre de règles générées :"), this));
  line->addWidget(Rules, 1);
  layout->addLayout(line);
  layout->addWidget(Abort, 0, Qt::AlignHCenter);
  connect(FTimer, &QTimer::timeout, this, &TdlgControlExecution::TimerTick);
  // Abort only passes the wish on to Control. The window stays up and the timer goes on until
  // OnFinish is called.
  connect(Abort, &QPushButton::clicked, this, [this] { Control.Abort(); });
  // The window is reused for each run, so the count of the last run is cleared before it is shown;
  // the first tick comes one full interval later. The hook captures this, so it must not outlive
  // the window.
  Control.OnStart = [this] {
    Rules->setText(QStringLiteral("0"));
    FTimer->start();
    show();
    raise();
  };
  Control.OnFinish = [this] {
    // The timer is stopped first, so a hidden window does not go on polling a finished run.
    FTimer->stop();
    hide();
  };
}

// Control is held by reference and may be used after this window is gone. Its hooks capture this
// window, so they are removed here; otherwise the next run would call into a destroyed object.
// Control itself must outlive the window, as this destructor writes to it.
TdlgControlExecution::~TdlgControlExecution() {
  Control.OnStart = nullptr;
  Control.OnFinish = nullptr;
}

// Both figures are read afresh and the whole text is replaced, so a late or dropped tick loses
// nothing.
void TdlgControlExecution::TimerTick() {
  Rules->setText(ToQ(ExecutionProgressText(Control.RulesSoFar(), Control.ElapsedMilliseconds())));
}

// Each form is tied to the request type that its Execute takes. The progress window is not among
// them, since the hooks of its control open it instead of a request.
void RegisterMSAssocForms() {
  RegisterKeptForm<TfrmMSAssocRuleParameterForm, TfrmMSAssocRuleParameter>("TfrmMSAssocRuleParameter");
  RegisterKeptForm<TdlgPrmAPrioriForm, TdlgPrmAPriori>("TdlgPrmAPriori");
}

}  // namespace varnel::assoc
