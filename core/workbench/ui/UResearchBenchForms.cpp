/*
 * Puts Qt windows over the research benches: a modal dialog for tree sizes, two tool windows for
 * the cross-validation benches and a small memory display driven by a timer. Constructors fill the
 * widgets from the bench's fields, and a run button copies the widgets back before it calls a
 * bench method. The two tool windows share one route for this, Launch then LaunchBench, guarded by
 * the bench's Running flag, while the dialog keeps a flag of its own. The dialog and the
 * stratified window also install a Changed callback that captures the window, so they clear it in
 * their destructors. The registration function at the end ties the form names to these classes.
 */
#include "core/workbench/ui/UResearchBenchForms.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "core/workbench/research/UFrmMemoryStatus.h"
#include "core/workbench/research/UFrmTestBoiterie.h"
#include "core/workbench/research/UFrmTestStratCV.h"
#include "core/workbench/research/UFrmTestTreeSize.h"
#include "core/workbench/ui/Counter.h"
#include "platform/qt/MdiChildren.h"
#include "platform/qt/QtPort.h"

namespace varnel::workbench {

using platform::qt::FromQ;
using platform::qt::ToQ;

namespace {

// The name becomes the Qt object name, so the field can be found by it at run time. The text is
// passed through unparsed, which lets a bench field hold something that is not a number.
QLineEdit* Edit(QWidget* parent, const char* name, const std::string& text) {
  auto* edit = new QLineEdit(ToQ(text), parent);
  edit->setObjectName(QString::fromUtf8(name));
  return edit;
}

// The range goes in before the value, because a new QSpinBox accepts only 0 to 99 and would cut a
// value of 1000 down to 99. A value outside low to high is clamped: 1 given to a box ranging from
// 2 to 100 shows as 2, and 2 is what a later Store writes back.
QSpinBox* Spin(QWidget* parent, const char* name, int low, int high, int value) {
  auto* spin = new QSpinBox(parent);
  spin->setObjectName(QString::fromUtf8(name));
  spin->setRange(low, high);
  spin->setValue(value);
  return spin;
}

// The caption serves as the object name too, so rewording a button also changes the name it is
// found by.
QPushButton* Button(QWidget* parent, const char* caption) {
  auto* button = new QPushButton(QString::fromUtf8(caption), parent);
  button->setObjectName(QString::fromUtf8(caption));
  return button;
}

// The main window: the owner of the benches' tool windows.
QWidget* MainWindow() {
  // Takes the first visible QMainWindow without a parent. Dialogs and tool windows fail the cast,
  // and a hidden main window is passed over.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (qobject_cast<QMainWindow*>(w) && w->isVisible() && !w->parentWidget()) return w;
  // ShowToolWindow copes with this null: the window is then shown without an owner and is not
  // placed over the MDI area.
  return nullptr;
}

// A window of its own that stays on top of its owner and is freed on close.
void ShowToolWindow(QWidget* window) {
  QWidget* owner = MainWindow();
  // The flags must be given together with the parent: setParent without them would turn the window
  // into a child embedded in its owner. Reparenting also hides a widget, which is why show() comes
  // last.
  window->setParent(owner, Qt::Tool | Qt::WindowStaysOnTopHint);
  window->setAttribute(Qt::WA_DeleteOnClose);
  if (owner) platform::qt::PlaceOverMdiArea(window, owner);
  window->show();
}

// A bench's command from its window: the fields stored into the bench, then
// the command run; nothing while a run goes on. The bench lives while it
// runs, whatever happens to the window.
template <class Bench, class Form>
void LaunchBench(Form& form, const std::shared_ptr<Bench>& model, void (Bench::*run)()) {
  // Tested before Store, so a click that arrives during a run cannot overwrite the fields the
  // bench is working with.
  if (model->Running) return;
  form.Store();
  // The model parameter refers to the form's own member and would dangle if the form were
  // destroyed during the run. This copy holds a reference of its own, and the form is not touched
  // after the call.
  const std::shared_ptr<Bench> bench = model;
  ((*bench).*run)();
}

}  // namespace

// ---- tree sizes ------------------------------------------------------------------------------------

TFrmTestTreeSizeForm::TFrmTestTreeSizeForm(TFrmTestTreeSize& request, QWidget* parent)
    : QDialog(parent), Request(request) {
  setWindowTitle(QString::fromUtf8(TFrmTestTreeSize::Caption));
  auto* layout = new QVBoxLayout(this);
  auto* tabs = new QTabWidget(this);
  auto* page = new QWidget(tabs);
  auto* form = new QFormLayout(page);
  // The assignment inside the call keeps the pointer in the member that Run reads later. The five
  // values are edited as plain text, and checking them is left to the bench.
  form->addRow(QStringLiteral("Taille initiale : "), EdInitial = Edit(page, "EdInitial", Request.EdInitial));
  form->addRow(QStringLiteral("Taille max    : "), EdMax = Edit(page, "EdMax", Request.EdMax));
  form->addRow(QStringLiteral("Pas :"), EdPas = Edit(page, "EdPas", Request.EdPas));
  form->addRow(QStringLiteral("Taille test :"), EdTest = Edit(page, "EdTest", Request.EdTest));
  form->addRow(QString::fromUtf8("Rep\xC3\xA9titions :"), EdRepetition = Edit(page, "EdRepetition", Request.EdRepetition));
  tabs->addTab(page, QString::fromUtf8("Param exp\xC3\xA9"));
  layout->addWidget(tabs);
  auto* counters = new QHBoxLayout;
  SizeCounter = new TCounter(this);
  SizeCounter->SetNumDigits(7);
  RepetitionCounter = new TCounter(this);
  RepetitionCounter->SetNumDigits(3);
  counters->addWidget(SizeCounter);
  counters->addWidget(RepetitionCounter);
  counters->addStretch();
  layout->addLayout(counters);
  BtnRun = Button(this, "Run...");
  connect(BtnRun, &QPushButton::clicked, this, &TFrmTestTreeSizeForm::Run);
  layout->addWidget(BtnRun);
  // The request now holds a callback into this dialog. It carries no arguments, so ShowCounters
  // reads both counts afresh each time.
  Request.Changed = [this] { ShowCounters(); };
  // Shows the counts the request already holds, without waiting for a first callback.
  ShowCounters();
}

// The request is only referenced here and can outlive the dialog. Without this reset, a later
// change would call into a destroyed object.
TFrmTestTreeSizeForm::~TFrmTestTreeSizeForm() { Request.Changed = nullptr; }

void TFrmTestTreeSizeForm::ShowCounters() {
  SizeCounter->SetValue(static_cast<long long>(Request.SizeCounter));
  RepetitionCounter->SetValue(static_cast<long long>(Request.RepetitionCounter));
}

void TFrmTestTreeSizeForm::Run() {
  // Keeps a second run from starting inside the first, also when Run is called directly rather
  // than through the disabled button.
  if (Running) return;
  Request.EdInitial = FromQ(EdInitial->text());
  Request.EdMax = FromQ(EdMax->text());
  Request.EdPas = FromQ(EdPas->text());
  Request.EdTest = FromQ(EdTest->text());
  Request.EdRepetition = FromQ(EdRepetition->text());
  // Set before the bench starts, since reject() reads it to decide whether the dialog may go away.
  Running = true;
  BtnRun->setEnabled(false);
  Request.Run();  // refuses unsound fields and other methods with a box
  BtnRun->setEnabled(true);
  Running = false;
  // Brings the counters in line with the request once the run has returned, whether or not the
  // last change was announced through the callback.
  ShowCounters();
}

// Escape and the title bar's close button both end up here in a QDialog, so this one test keeps
// the dialog open while Request.Run() is still using it.
void TFrmTestTreeSizeForm::reject() {
  if (!Running) QDialog::reject();
}

// ---- stratified cross-validation -------------------------------------------------------------------

TFrmTestStratCVForm::TFrmTestStratCVForm(std::shared_ptr<TFrmTestStratCV> bench, QWidget* parent)
    : QWidget(parent), Model(std::move(bench)) {
  setObjectName(QStringLiteral("FrmTestStratCV"));
  setWindowTitle(QString::fromUtf8(TFrmTestStratCV::WindowCaption));
  TFrmTestStratCV& b = *Model;
  auto* layout = new QVBoxLayout(this);
  Pages = new QTabWidget(this);
  Pages->setObjectName(QStringLiteral("Pages"));
  // Adds a tab and returns the form layout to fill. The order of the calls fixes the tab indexes:
  // "Premier test" is 0, "Grappes" is 2 and "Grappes Parole" is 4. Store hands that index to the
  // bench as ActivePage, so moving a page changes the number the bench receives.
  auto page = [&](const char* name) {
    auto* p = new QWidget(Pages);
    Pages->addTab(p, QString::fromUtf8(name));
    return new QFormLayout(p);
  };
  QFormLayout* first = page("Premier test");
  // The fields are created with the window as parent, but addRow reparents them to the page that
  // owns the layout, so they show and hide with their tab.
  first->addRow(QStringLiteral("Number of stratas :"), NbStrata = Spin(this, "NbStrata", 1, 1000, b.NbStrata));
  first->addRow(QStringLiteral("Examples for one strata and class :"),
                ExamplesPerStrata = Spin(this, "ExamplesPerStrata", 1, 100000, b.ExamplesPerStrata));
  first->addRow(QStringLiteral("Sigma :"), EdSigma = Edit(this, "EdSigma", b.EdSigma));
  // The literal is split after \xA9 because a hex escape takes in every hex digit that follows.
  // Unsplit, the "ca" of "calage" would become part of the escape.
  first->addRow(QString::fromUtf8("D\xC3\xA9" "calage centre de classes"), EdShift = Edit(this, "EdShift", b.EdShift));
  QFormLayout* second = page("2nd - 04/01/01");
  second->addRow(QString::fromUtf8("D\xC3\xA9" "calage : "), EdShift2 = Edit(this, "EdShift2", b.EdShift2));
  second->addRow(QStringLiteral("Ecart-type :"), EdSd2 = Edit(this, "EdSd2", b.EdSd2));
  second->addRow(QStringLiteral("Examples per strata and class :"), Examples2 = Spin(this, "Examples2", 1, 100000, b.Examples2));
  auto* notreExpe = Button(this, "Notre exp\xC3\xA9");
  second->addRow(notreExpe);
  QFormLayout* grappes = page("Grappes");
  grappes->addRow(QStringLiteral("dimension p :"), Dimension = Spin(this, "Dimension", 1, 1000, b.Dimension));
  grappes->addRow(QStringLiteral("Nombre de grappes g :"), Clusters = Spin(this, "Clusters", 1, 100000, b.Clusters));
  grappes->addRow(QString::fromUtf8("Taille \xC3\xA9" "chantillon (grappe et classes ) :"),
                  ClusterSize = Spin(this, "ClusterSize", 1, 100000, b.ClusterSize));
  grappes->addRow(QStringLiteral("Ecart-type :"), EdSdGrappes = Edit(this, "EdSdGrappes", b.EdSdGrappes));
  auto* notreGrappes = Button(this, "Notre exp\xC3\xA9rimentation grappes");
  grappes->addRow(notreGrappes);
  QFormLayout* strates = page("Strates - 26/04/01");
  strates->addRow(QStringLiteral("StdDev : "), EdSd4 = Edit(this, "EdSd4", b.EdSd4));
  strates->addRow(QStringLiteral("Effectifs :"), Examples4 = Spin(this, "Examples4", 1, 100000, b.Examples4));
  // Two is the lowest useful number of folds: one part is held out for testing and at least one
  // must remain for learning.
  strates->addRow(QStringLiteral("Folds :"), SpinFolds = Spin(this, "SpinFolds", 2, 100, b.SpinFolds));
  auto* experimentation = Button(this, "Exp\xC3\xA9rimentation");
  strates->addRow(experimentation);
  // This page has a run button and no fields, so its only trace in Store is the page index.
  QFormLayout* parole = page("Grappes Parole");
  auto* execution = Button(this, "Execution - 08/05/02");
  parole->addRow(execution);
  layout->addWidget(Pages);

  // This row lies below the tabs and stays visible whichever page is selected.
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(new QLabel(QString::fromUtf8("R\xC3\xA9petitions :"), this));
  bottom->addWidget(SpinRepetition = Spin(this, "SpinRepetition", 1, 100000, b.SpinRepetition));
  auto* standard = Button(this, "Standard cross-validation");
  auto* stratified = Button(this, "Stratified cross-validation");
  bottom->addWidget(standard);
  bottom->addWidget(stratified);
  layout->addLayout(bottom);
  Status = new QLabel(this);
  Status->setObjectName(QStringLiteral("Status"));
  layout->addWidget(Status);

  // Each button differs only in the bench method it passes. Launch does the rest, so a new
  // experiment needs just a button and a connection like these.
  connect(standard, &QPushButton::clicked, this, [this] { Launch(&TFrmTestStratCV::RunStandardCrossValidation); });
  connect(stratified, &QPushButton::clicked, this, [this] { Launch(&TFrmTestStratCV::RunStratifiedCrossValidation); });
  connect(notreExpe, &QPushButton::clicked, this, [this] { Launch(&TFrmTestStratCV::RunNotreExpe); });
  connect(notreGrappes, &QPushButton::clicked, this, [this] { Launch(&TFrmTestStratCV::RunNotreExpeGrappes); });
  connect(experimentation, &QPushButton::clicked, this, [this] { Launch(&TFrmTestStratCV::RunExperimentation); });
  connect(execution, &QPushButton::clicked, this, [this] { Launch(&TFrmTestStratCV::RunExecution); });
  // Installed last, when the Status label exists. The label stays empty until the bench first
  // calls this.
  Model->Changed = [this] { Status->setText(ToQ(Model->Status)); };
}

// The bench is shared and may live on after the window, for instance through the copy held in
// LaunchBench, so the callback into this object has to be removed.
TFrmTestStratCVForm::~TFrmTestStratCVForm() { Model->Changed = nullptr; }

// Stores the fields of all pages, not only those of the visible one, so edits made on another tab
// reach the bench as well.
void TFrmTestStratCVForm::Store() {
  TFrmTestStratCV& b = *Model;
  b.ActivePage = Pages->currentIndex();
  b.SpinRepetition = SpinRepetition->value();
  b.NbStrata = NbStrata->value();
  b.ExamplesPerStrata = ExamplesPerStrata->value();
  b.EdSigma = FromQ(EdSigma->text());
  b.EdShift = FromQ(EdShift->text());
  b.EdShift2 = FromQ(EdShift2->text());
  b.EdSd2 = FromQ(EdSd2->text());
  b.Examples2 = Examples2->value();
  b.Dimension = Dimension->value();
  b.Clusters = Clusters->value();
  b.ClusterSize = ClusterSize->value();
  b.EdSdGrappes = FromQ(EdSdGrappes->text());
  b.EdSd4 = FromQ(EdSd4->text());
  b.Examples4 = Examples4->value();
  b.SpinFolds = SpinFolds->value();
}

void TFrmTestStratCVForm::Launch(void (TFrmTestStratCV::*run)()) { LaunchBench(*this, Model, run); }

void TFrmTestStratCVForm::closeEvent(QCloseEvent* event) {
  // The window is deleted on close, so an accepted close during a run would destroy it while its
  // own click handler is still on the stack.
  if (Model->Running) event->ignore();
  else QWidget::closeEvent(event);
}

// ---- clustered cross-validation --------------------------------------------------------------------

TFrmTestBoiterieForm::TFrmTestBoiterieForm(std::shared_ptr<TFrmTestBoiterie> bench, QWidget* parent)
    : QWidget(parent), Model(std::move(bench)) {
  setObjectName(QStringLiteral("FrmTestBoiterie"));
  setWindowTitle(QString::fromUtf8(TFrmTestBoiterie::WindowCaption));
  TFrmTestBoiterie& b = *Model;
  auto* layout = new QVBoxLayout(this);
  auto* top = new QFormLayout;
  top->addRow(QStringLiteral("Number of repetition :"), SpinRepetition = Spin(this, "SpinRepetition", 1, 1000, b.SpinRepetition));
  layout->addLayout(top);
  auto* tabs = new QTabWidget(this);
  auto* standardPage = new QWidget(tabs);
  auto* standardForm = new QFormLayout(standardPage);
  standardForm->addRow(QStringLiteral("Number of folds :"), SpinFoldStd = Spin(standardPage, "SpinFoldStd", 2, 1000, b.SpinFoldStd));
  auto* runStandard = Button(standardPage, "Run standard");
  standardForm->addRow(runStandard);
  tabs->addTab(standardPage, QStringLiteral("Cross standard"));
  auto* clusterPage = new QWidget(tabs);
  auto* clusterForm = new QFormLayout(clusterPage);
  clusterForm->addRow(QStringLiteral("Number of folds :"),
                      SpinFoldGrappe = Spin(clusterPage, "SpinFoldGrappe", 2, 1000, b.SpinFoldGrappe));
  CmbAtt = new QComboBox(clusterPage);
  CmbAtt->setObjectName(QStringLiteral("CmbAtt"));
  // Items are added in the bench's order, so a combo index is also a position in the bench's list
  // of names.
  for (const auto& name : b.CmbAtt) CmbAtt->addItem(ToQ(name));
  // With no names the index is -1, meaning no selection, and Store passes that -1 on.
  CmbAtt->setCurrentIndex(b.CmbAtt.empty() ? -1 : 0);
  clusterForm->addRow(QStringLiteral("Cluster attribute : "), CmbAtt);
  auto* runCluster = Button(clusterPage, "Run cluster");
  clusterForm->addRow(runCluster);
  tabs->addTab(clusterPage, QStringLiteral("Cross cluster"));
  layout->addWidget(tabs);
  auto* runOverall = Button(this, "Run overral");
  layout->addWidget(runOverall);
  connect(runStandard, &QPushButton::clicked, this, [this] { Launch(&TFrmTestBoiterie::RunStandard); });
  connect(runCluster, &QPushButton::clicked, this, [this] { Launch(&TFrmTestBoiterie::RunCluster); });
  connect(runOverall, &QPushButton::clicked, this, [this] { Launch(&TFrmTestBoiterie::RunOverall); });
}

void TFrmTestBoiterieForm::Store() {
  Model->SpinRepetition = SpinRepetition->value();
  Model->SpinFoldStd = SpinFoldStd->value();
  Model->SpinFoldGrappe = SpinFoldGrappe->value();
  // Stores the position, not the name: picking the third attribute gives 2, and an empty list
  // gives -1.
  Model->ClusterAttribute = CmbAtt->currentIndex();
}

void TFrmTestBoiterieForm::Launch(void (TFrmTestBoiterie::*run)()) { LaunchBench(*this, Model, run); }

void TFrmTestBoiterieForm::closeEvent(QCloseEvent* event) {
  // Same rule as for the stratified window: no closing, and so no deletion, until the run has
  // ended.
  if (Model->Running) event->ignore();
  else QWidget::closeEvent(event);
}

// ---- memory monitor --------------------------------------------------------------------------------

TFrmMemoryStatus::TFrmMemoryStatus(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint) {
  setObjectName(QStringLiteral("FrmMemoryStatus"));
  setWindowTitle(QString::fromUtf8("Evaluation m\xC3\xA9moire"));
  auto* form = new QFormLayout(this);
  Allocated = new QLineEdit(this);
  // Read-only because Tick overwrites the text at each timeout.
  Allocated->setReadOnly(true);
  Free = new QLineEdit(this);
  Free->setReadOnly(true);
  form->addRow(QString::fromUtf8("Allou\xC3\xA9" "e :"), Allocated);
  form->addRow(QStringLiteral("Libre : "), Free);
  TimerMemoire = new QTimer(this);
  // Sets the period to one second but does not start the timer. Until other code starts it, both
  // fields stay empty.
  TimerMemoire->setInterval(1000);
  connect(TimerMemoire, &QTimer::timeout, this, &TFrmMemoryStatus::Tick);
  hide();
}

// Takes one reading and fills both fields from it, so the two numbers belong to the same moment.
void TFrmMemoryStatus::Tick() {
  const TMemoryStatus status = ReadMemoryStatus();
  Allocated->setText(QString::number(status.MemoryLoad));
  Free->setText(QString::number(status.AvailablePhysical));
  // Called last, once both texts are set, since other handlers may run while messages are
  // processed.
  platform::Port().ProcessMessages();
}

void RegisterResearchWindows() {
  platform::qt::RegisterForm<TFrmTestTreeSizeForm, TFrmTestTreeSize>("TFrmTestTreeSize");
  // These two handlers ignore the parent they are given, because ShowToolWindow looks up the owner
  // itself. They return null as the window has already been shown and nothing is left for the
  // caller to place. A result of another type fails the cast and opens no window.
  platform::qt::RegisterResultWindow("TFrmTestStratCV", [](QWidget*, std::shared_ptr<platform::ResultObject> result) -> QWidget* {
    if (auto bench = std::dynamic_pointer_cast<TFrmTestStratCV>(result)) ShowToolWindow(new TFrmTestStratCVForm(std::move(bench)));
    return nullptr;
  });
  platform::qt::RegisterResultWindow("TFrmTestBoiterie", [](QWidget*, std::shared_ptr<platform::ResultObject> result) -> QWidget* {
    if (auto bench = std::dynamic_pointer_cast<TFrmTestBoiterie>(result)) ShowToolWindow(new TFrmTestBoiterieForm(std::move(bench)));
    return nullptr;
  });
}

}  // namespace varnel::workbench
