/*
 * Builds the Qt windows of the discriminant analyses: parameter dialogs that edit a request object
 * in place, and model windows that show result grids. A dialog loads its controls from the request
 * when constructed and writes them back in accept(); Cancel goes to reject() and writes nothing
 * here. The dialogs share a base that lays out the priors choice and the buttons, and a subclass
 * puts extra controls into Body between them. The model windows share their grids with the model,
 * so ModelChanged() has to be called to bring the screen up to date.
 */
#include "core/methods/ui/UFrmDiscriminantForms.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabBar>
#include <QVBoxLayout>

#include "core/data/ui/U_SaveCopyGridView.h"
#include "core/methods/ui/UFrmNaiveBayesForms.h"
#include "platform/qt/QtPort.h"

namespace varnel::methods {

using platform::qt::ToQ;

namespace {

// A result table under its header.
data::TSaveCopyGridView* AddTable(QWidget* parent, QBoxLayout* layout, const char* name, const char* header,
                                  std::shared_ptr<TSaveCopyGrid> grid) {
  auto* label = new QLabel(QString::fromUtf8(header), parent);
  // font() gives a const reference, so the weight is changed on a copy and set back, which keeps
  // the family and size.
  QFont bold = label->font();
  bold.setBold(true);
  label->setFont(bold);
  auto* view = new data::TSaveCopyGridView(parent, std::move(grid));
  view->setObjectName(QString::fromUtf8(name));
  layout->addWidget(label);
  // Stretch 1 against the label's 0 gives spare height to the tables; three tables in one layout
  // share it equally.
  layout->addWidget(view, 1);
  return view;
}

// Refreshes the model before asking for a redraw. The update goes to the viewport because a scroll
// area draws its cells there, not on the view itself.
void Repaint(data::TSaveCopyGridView* view) {
  if (auto* model = qobject_cast<data::TSaveCopyGridModel*>(view->model())) model->Refresh();
  view->viewport()->update();
}

}  // namespace

// ----------------------------------------------------------------------- dialogs

TDiscriminantPriorsForm::TDiscriminantPriorsForm(TFormParameters& request, int& priors, const char* caption,
                                                 QWidget* parent)
    : TFormParametersForm(request, parent), Priors(priors) {
  setWindowTitle(QString::fromUtf8(caption));
  auto* layout = new QVBoxLayout(this);
  RgPriors = AddPriorsGroup(this, layout, priors);
  // Body is still empty here. Subclass constructors run later and fill it, and their controls
  // still end up above the buttons.
  Body = new QVBoxLayout;
  layout->addLayout(Body);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("BitBtn1"));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
}

void TDiscriminantPriorsForm::accept() {
  // checkedId() is -1 if no button is checked. Priors refers to the request's own field, so the
  // request must outlive the dialog.
  Priors = RgPriors->checkedId();
  TFormParametersForm::accept();
}

TFrmDlgLinearDAForm::TFrmDlgLinearDAForm(TFrmDlgLinearDA& request, QWidget* parent)
    : TDiscriminantPriorsForm(request, request.Priors, "Parameters for linear Discriminant Analysis", parent) {}

TFrmDlgLinearDAThreadsForm::TFrmDlgLinearDAThreadsForm(TFrmDlgLinearDAThreads& request, QWidget* parent)
    : TDiscriminantPriorsForm(request, request.Priors, "LDA - Mutliple threads", parent) {}

TFrmDlgLinearDAThreadsBisForm::TFrmDlgLinearDAThreadsBisForm(TFrmDlgLinearDAThreadsBis& request, QWidget* parent)
    : TDiscriminantPriorsForm(request, request.Priors, "Linear Discriminant", parent),
      Request(request),
      SpinThreads(new QSpinBox(this)) {
  auto* box = new QGroupBox(QStringLiteral(" Threads "), this);
  auto* row = new QHBoxLayout(box);
  SpinThreads->setObjectName(QStringLiteral("spinThreads"));
  // The range comes first because setValue() clamps: a new spin box spans 0 to 99, so 120 set too
  // early would become 99.
  SpinThreads->setRange(DANbThreads.Min, DANbThreads.Max);
  SpinThreads->setValue(request.Threads);
  auto* cores = new QPushButton(QStringLiteral("<< Get number of cores"), box);
  cores->setObjectName(QStringLiteral("Button1"));
  // Fills the spin box only. The request gets the number in accept(), so Cancel still discards it.
  connect(cores, &QPushButton::clicked, this,
          [this] { SpinThreads->setValue(TFrmDlgLinearDAThreadsBis::CoresThreadCount()); });
  row->addWidget(SpinThreads);
  row->addWidget(cores);
  Body->addWidget(box);
}

void TFrmDlgLinearDAThreadsBisForm::accept() {
  Request.Threads = SpinThreads->value();
  TDiscriminantPriorsForm::accept();
}

TFrmDlgQuadraticDAForm::TFrmDlgQuadraticDAForm(TFrmDlgQuadraticDA& request, QWidget* parent)
    : TDiscriminantPriorsForm(request, request.Priors, "Parameters for Quadratic Discriminant Analysis", parent) {}

// ----------------------------------------------------------------- model windows

TFrmLinearDAForm::TFrmLinearDAForm(std::shared_ptr<TFrmLearning> window, QWidget* parent)
    : TPointerform(std::move(window), parent) {
  setObjectName(QStringLiteral("FrmLinearDA"));
  setWindowTitle(QString::fromUtf8(SLinearDACaption));
  auto* layout = new QVBoxLayout(this);
  // The member on the left is the Qt view; the field of the same name on the right is the model's
  // grid.
  SvGridScore = AddTable(this, layout, "SvGridScore", SDiscriminantFunctions,
                         WindowAs<TFrmLinearDA>().SvGridScore);
  ModelChanged();
}

void TFrmLinearDAForm::ModelChanged() {
  Repaint(SvGridScore);
  update();
}

TFrmQuadraticDAForm::TFrmQuadraticDAForm(std::shared_ptr<TFrmLearning> window, QWidget* parent)
    : TPointerform(std::move(window), parent) {
  setObjectName(QStringLiteral("FrmQuadraticDA"));
  setWindowTitle(QString::fromUtf8(SQuadraticDACaption));
  TFrmQuadraticDA& model = Model();
  auto* layout = new QVBoxLayout(this);
  SvGridCorrelation = AddTable(this, layout, "SvGridCorrelation", SCorrelationMatrix, model.SvGridCorrelation);
  SvGridAverage = AddTable(this, layout, "SvGridAverage", SConditionalAverage, model.SvGridAverage);
  SvGridCorrPerClass = AddTable(this, layout, "SvGridCorrPerClass", SPartialCorrelationMatrix, model.SvGridCorrPerClass);
  // The tabs at the bottom, under the class's table.
  TabControl = new QTabBar(this);
  TabControl->setObjectName(QStringLiteral("TabControl"));
  TabControl->setShape(QTabBar::RoundedSouth);
  layout->addWidget(TabControl);
  connect(TabControl, &QTabBar::currentChanged, this, &TFrmQuadraticDAForm::TabChanged);
  ModelChanged();
}

void TFrmQuadraticDAForm::ModelChanged() {
  const TFrmQuadraticDA& model = Model();
  {
    // Rebuilding the bar moves its current tab, and each move would reach the model through
    // TabChanged(). With three labels and TabIndex 2, the first addTab() would report tab 0.
    // Blocking the signals keeps these passing indexes away from the model.
    const QSignalBlocker block(TabControl);
    while (TabControl->count() > 0) TabControl->removeTab(0);
    for (const std::string& label : model.Tabs) TabControl->addTab(ToQ(label));
    // A negative TabIndex leaves the bar on the tab Qt picked, the first one if there are labels.
    if (model.TabIndex >= 0) TabControl->setCurrentIndex(model.TabIndex);
  }
  // The per-class table is included because the blocked signals kept TabChanged() from repainting
  // it.
  for (auto* view : {SvGridCorrelation, SvGridAverage, SvGridCorrPerClass}) Repaint(view);
  update();
}

void TFrmQuadraticDAForm::TabChanged(int index) {
  // The model gets the index before the repaint, so the redraw shows the grid as the model left
  // it.
  Model().TabControlChange(index);
  Repaint(SvGridCorrPerClass);
}

void TFrmQuadraticDAForm::showEvent(QShowEvent* event) {
  TPointerform::showEvent(event);
  // Applies only when the parent is an MDI subwindow. It runs at each show, so a frame the user
  // restored is maximised again when the window is next shown.
  if (Model().Maximised)
    if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget()); frame && !frame->isMaximized())
      frame->showMaximized();
}

void RegisterDiscriminantWindows() {
  // The factory returns a raw pointer: a parent widget deletes the window, and without a parent
  // the caller has to.
  workbench::RegisterModelWindow("TFrmLinearDA",
                                 [](std::shared_ptr<TFrmLearning> window, QWidget* parent) -> workbench::TPointerform* {
                                   return new TFrmLinearDAForm(std::move(window), parent);
                                 });
  workbench::RegisterModelWindow("TFrmQuadraticDA",
                                 [](std::shared_ptr<TFrmLearning> window, QWidget* parent) -> workbench::TPointerform* {
                                   return new TFrmQuadraticDAForm(std::move(window), parent);
                                 });
}

}  // namespace varnel::methods
