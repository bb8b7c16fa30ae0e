/*
 * Lets the user set cross-validation and bootstrap parameters and browse resampling results. Each
 * dialog starts from the values of its request, and its accept override writes the controls back
 * before closing, so cancelling changes nothing; the request must outlive the dialog. Two of the
 * dialogs serve two request types each: the constructor sets one of two pointers, Build makes only
 * the controls that type needs, and accept branches on the same pointer. The result window shares
 * ownership of its result and makes a new grid at each tab change.
 */
#include "core/workbench/ui/UResamplingForms.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabBar>
#include <QToolBar>
#include <QVBoxLayout>

#include "core/data/ui/U_SaveCopyGridView.h"
#include "core/workbench/UResamplingCommands.h"
#include "platform/qt/QtPort.h"

namespace varnel::workbench {

using platform::qt::ToQ;

namespace {

QSpinBox* SpinGroup(QWidget* parent, QVBoxLayout* layout, const QString& title, int low, int high, int value,
                    const QString& suffix = QString()) {
  auto* box = new QGroupBox(title, parent);
  auto* row = new QHBoxLayout(box);
  auto* spin = new QSpinBox(box);
  // The range must come before the value, because a new QSpinBox stops at 99 and would cut a
  // replication count of 100. A value outside the range is clamped: 25 folds with a range of 2 to
  // 20 shows 20, and accept then writes 20 to the request.
  spin->setRange(low, high);
  spin->setValue(value);
  row->addWidget(spin);
  if (!suffix.isEmpty()) row->addWidget(new QLabel(suffix, box));
  layout->addWidget(box);
  return spin;
}

void OkCancel(QDialog* dialog, QVBoxLayout* layout) {
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
  // accept is virtual, so connecting to QDialog::accept still runs the override of the actual
  // dialog, which stores the values.
  QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
  layout->addWidget(buttons);
}


}  // namespace

// ---- cross-validation parameters ------------------------------------------------------------

TFrmCVPrmForm::TFrmCVPrmForm(TFrmCVPrm& request, QWidget* parent) : QDialog(parent), Plain(&request) {
  // The null pointer for runs tells Build to leave out the repetition group.
  Build(TFrmCVPrm::Caption, request.Folds, request.Sampling, nullptr);
}

TFrmCVPrmForm::TFrmCVPrmForm(TFrmMultipleCVPrm& request, QWidget* parent) : QDialog(parent), Multiple(&request) {
  Build(TFrmMultipleCVPrm::Caption, request.Folds, request.Sampling, &request.Runs);
}

void TFrmCVPrmForm::Build(const char* caption, int folds, int sampling, const int* runs) {
  setWindowTitle(QString::fromLatin1(caption));
  auto* layout = new QVBoxLayout(this);
  SpinFolds = SpinGroup(this, layout, QStringLiteral(" Folds "), 2, 20, folds);
  SpinFolds->setObjectName(QStringLiteral("SpinFolds"));
  auto* box = new QGroupBox(QStringLiteral(" Sampling method "), this);
  auto* boxLayout = new QVBoxLayout(box);
  // A sampling of 0 checks Simple and any other value checks Stratified. accept writes back only 0
  // or 1, so a 2 that came in leaves as 1.
  RbSimple = new QRadioButton(QStringLiteral("Simple"), box);
  RbStratified = new QRadioButton(QStringLiteral("Stratified"), box);
  (sampling == 0 ? RbSimple : RbStratified)->setChecked(true);
  boxLayout->addWidget(RbSimple);
  boxLayout->addWidget(RbStratified);
  layout->addWidget(box);
  // SpinRuns is made only for the multiple request, and accept reads it only in that branch. The
  // two conditions must stay in step.
  if (runs) {
    SpinRuns = SpinGroup(this, layout, QStringLiteral(" Repetition parameter "), 1, 20, *runs, QStringLiteral("run(s)"));
    SpinRuns->setObjectName(QStringLiteral("SpinRuns"));
  }
  OkCancel(this, layout);
}

void TFrmCVPrmForm::accept() {
  const int sampling = RbStratified->isChecked() ? 1 : 0;
  if (Plain) {
    Plain->Folds = SpinFolds->value();
    Plain->Sampling = sampling;
  } else {
    Multiple->Folds = SpinFolds->value();
    Multiple->Sampling = sampling;
    Multiple->Runs = SpinRuns->value();
  }
  QDialog::accept();
}

// ---- bootstrap parameter -------------------------------------------------------------------------

TFrmBootstrapParameterForm::TFrmBootstrapParameterForm(TFrmBootstrapParameter& request, QWidget* parent)
    : QDialog(parent), Request(request) {
  setWindowTitle(QString::fromLatin1(TFrmBootstrapParameter::Caption));
  auto* layout = new QVBoxLayout(this);
  SpinReplication = SpinGroup(this, layout, QStringLiteral(" Replication "), 20, 100, request.Replication);
  SpinReplication->setObjectName(QStringLiteral("SpinReplication"));
  OkCancel(this, layout);
}

void TFrmBootstrapParameterForm::accept() {
  Request.Replication = SpinReplication->value();
  QDialog::accept();
}

// ---- stratified and clustered cross-validation -----------------------------------------------------

TFrmCVStratPrmForm::TFrmCVStratPrmForm(TFrmCVStratPrm& request, QWidget* parent)
    : QDialog(parent), Stratified(&request) {
  // This variant allows up to 20 folds and offers two attribute lists.
  Build(TFrmCVStratPrm::Caption, 20, request.Folds, request.Attributes, true);
}

TFrmCVStratPrmForm::TFrmCVStratPrmForm(TFrmGrappedCVPrm& request, QWidget* parent)
    : QDialog(parent), Grapped(&request) {
  // This variant allows up to 1000 folds and has one list, so Attribute2 is not created and accept
  // must not read it here.
  Build(TFrmGrappedCVPrm::Caption, 1000, request.Folds, request.Attributes, false);
}

void TFrmCVStratPrmForm::Build(const char* caption, int maxFolds, int folds, const std::vector<std::string>& names,
                               bool two) {
  setWindowTitle(QString::fromLatin1(caption));
  auto* layout = new QVBoxLayout(this);
  SpinFolds = SpinGroup(this, layout, QStringLiteral(" Folds "), 2, maxFolds, folds);
  SpinFolds->setObjectName(QStringLiteral("SpinFolds"));
  auto* box = new QGroupBox(QStringLiteral(" Stratification attributes "), this);
  auto* grid = new QVBoxLayout(box);
  auto list = [&](const QString& label) {
    grid->addWidget(new QLabel(label, box));
    auto* combo = new QComboBox(box);
    for (const auto& name : names) combo->addItem(ToQ(name));
    // Without names there is nothing to select and the index is -1, which accept passes on to the
    // request unchanged.
    combo->setCurrentIndex(names.empty() ? -1 : 0);
    grid->addWidget(combo);
    return combo;
  };
  Attribute1 = list(QStringLiteral("Attribute 1 :"));
  if (two) Attribute2 = list(QStringLiteral("Attribute 2 :"));
  layout->addWidget(box);
  OkCancel(this, layout);
}

void TFrmCVStratPrmForm::accept() {
  if (Stratified) {
    Stratified->Folds = SpinFolds->value();
    // Stores positions in the request's Attributes, not names; the lists are filled in that same
    // order, so the indexes agree. Both lists may give the same position, as nothing here compares
    // them.
    Stratified->Attribute1 = Attribute1->currentIndex();
    Stratified->Attribute2 = Attribute2->currentIndex();
  } else {
    Grapped->Folds = SpinFolds->value();
    Grapped->Attribute1 = Attribute1->currentIndex();
  }
  QDialog::accept();
}

// ---- "Resampling result" -------------------------------------------------------------------------

TFrmResamplingResult::TFrmResamplingResult(std::shared_ptr<TResamplingResult> result, QWidget* parent)
    : QWidget(parent), Result(std::move(result)) {
  setObjectName(QStringLiteral("FrmResamplingResult"));
  // Closing the window deletes it and so gives up its share of the result.
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(ToQ(Result->Caption()));
  auto* layout = new QVBoxLayout(this);
  auto* tools = new QToolBar(this);
  tools->setVisible(false);
  layout->addWidget(tools);
  Group = new QGroupBox(ToQ(Result->GroupCaption()), this);
  GroupLayout = new QVBoxLayout(Group);
  Tabs = new QTabBar(Group);
  for (const auto& caption : Result->TabCaptions()) Tabs->addTab(ToQ(caption));
  GroupLayout->addWidget(Tabs);
  layout->addWidget(Group);
  Status = new QLabel(this);
  layout->addWidget(Status);
  // The actions read View when triggered, so they act on the grid of the tab shown at that moment
  // and not on the first one.
  tools->addAction(QStringLiteral("Copy confusion matrix into clipboard"), this, [this] {
    if (View) View->CopySelection();
  });
  tools->addAction(QStringLiteral("Save confusion matrix"), this, [this] {
    if (View) View->SaveToFile();
  });
  // Connected only after the tabs are added, because adding the first tab already makes it current
  // and would call ShowTab before Status exists. That is also why the first tab is filled by an
  // explicit call.
  connect(Tabs, &QTabBar::currentChanged, this, &TFrmResamplingResult::ShowTab);
  ShowTab(0);
}

void TFrmResamplingResult::ShowTab(int tab) {
  // View is the grid of the previous tab, or null on the first call. It leaves the layout at once
  // but is deleted later, when control is back in the event loop, since this method runs inside a
  // signal of the tab bar.
  if (View) {
    GroupLayout->removeWidget(View);
    View->deleteLater();
  }
  View = new data::TSaveCopyGridView(Group, std::shared_ptr<TSaveCopyGrid>(Result->Table(tab)));
  GroupLayout->addWidget(View);
  Status->setText(ToQ(Result->StatusText(tab)));
}

void RegisterResamplingWindows() {
  // Each request type is registered under its own name, even where two share a form class; the
  // request type then selects the constructor.
  platform::qt::RegisterForm<TFrmCVPrmForm, TFrmCVPrm>("TFrmCVPrm");
  platform::qt::RegisterForm<TFrmCVPrmForm, TFrmMultipleCVPrm>("TFrmMultipleCVPrm");
  platform::qt::RegisterForm<TFrmBootstrapParameterForm, TFrmBootstrapParameter>("TFrmBootstrapParameter");
  platform::qt::RegisterForm<TFrmCVStratPrmForm, TFrmCVStratPrm>("TFrmCVStratPrm");
  platform::qt::RegisterForm<TFrmCVStratPrmForm, TFrmGrappedCVPrm>("TFrmGrappedCVPrm");
  platform::qt::RegisterResultWindow(
      "TFrmResamplingResult", [](QWidget* parent, std::shared_ptr<platform::ResultObject> result) -> QWidget* {
        // A result of another type gives a null pointer from the cast, and no window is made.
        auto resampling = std::dynamic_pointer_cast<TResamplingResult>(result);
        return resampling ? new TFrmResamplingResult(std::move(resampling), parent) : nullptr;
      });
}

}  // namespace varnel::workbench
