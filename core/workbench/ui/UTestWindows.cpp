/*
 * Provides the dialogs and result windows for applying a classifier: two dialogs that edit a
 * request object, a confusion matrix view and a grid view of another dataset. The dialogs are
 * filled from their request and write the radio choices back when OK is pressed. The result
 * windows share ownership of what they show and are deleted on close. RegisterTestWindows links
 * each class to the name under which it is requested.
 */
#include "core/workbench/ui/UTestWindows.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QToolBar>
#include <QVBoxLayout>

#include "core/data/ui/U_SaveCopyGridView.h"
#include "core/data/ui/UGridView.h"
#include "core/workbench/UTestCommands.h"
#include "platform/qt/QtPort.h"

namespace varnel::workbench {

using platform::qt::ToQ;

namespace {

// Each button's id is its position in items, so checkedId() gives back the same kind of index that
// the caller passes as checked. With "Pure scores" and "Values affectation", choosing the second
// yields 1.
QButtonGroup* Radios(QWidget* parent, QVBoxLayout* layout, const QString& title, const QStringList& items, int checked) {
  auto* box = new QGroupBox(title, parent);
  auto* boxLayout = new QVBoxLayout(box);
  auto* group = new QButtonGroup(parent);
  for (int i = 0; i < items.size(); ++i) {
    auto* button = new QRadioButton(items[i], box);
    group->addButton(button, i);
    boxLayout->addWidget(button);
  }
  // The value of checked must be a valid position in items, because button() returns null for an
  // id it does not know.
  group->button(checked)->setChecked(true);
  layout->addWidget(box);
  return group;
}

// The signals are connected through QDialog, but accept is virtual, so OK runs the override of the
// dialog in question. The box is returned for callers that need one of its buttons.
QDialogButtonBox* OkCancel(QDialog* dialog, QVBoxLayout* layout) {
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
  QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
  layout->addWidget(buttons);
  return buttons;
}

}  // namespace

TFrmChooseTestForm::TFrmChooseTestForm(TFrmChooseTest& request, QWidget* parent) : QDialog(parent), Request(request) {
  setWindowTitle(QString::fromLatin1(TFrmChooseTest::Caption));
  auto* layout = new QVBoxLayout(this);
  RgGrpDataset = Radios(this, layout, QStringLiteral("Apply on "),
                        {QStringLiteral("Learning set"), QStringLiteral("Inactive examples of Databases")},
                        Request.RgGrpDataset);
  OkCancel(this, layout);
}

// The choice is copied only here, so Cancel leaves the request as it was.
void TFrmChooseTestForm::accept() {
  Request.RgGrpDataset = RgGrpDataset->checkedId();
  QDialog::accept();
}

TFrmPrmScoresForm::TFrmPrmScoresForm(TFrmPrmScores& request, QWidget* parent) : QDialog(parent), Request(request) {
  setWindowTitle(QString::fromLatin1(TFrmPrmScores::Caption));
  auto* layout = new QVBoxLayout(this);
  auto* box = new QGroupBox(QStringLiteral(" Choose class value "), this);
  auto* boxLayout = new QVBoxLayout(box);
  LstValuesClass = new QListWidget(box);
  for (const auto& label : Request.LstValuesClass) LstValuesClass->addItem(ToQ(label));
  boxLayout->addWidget(LstValuesClass);
  layout->addWidget(box);
  RgPrm = Radios(this, layout, QStringLiteral(" Affectation "),
                 {QStringLiteral("Pure scores"), QStringLiteral("Values affectation")}, Request.RgPrm);
  // The second choice stays visible but cannot be picked when the request does not allow it.
  RgPrm->button(1)->setEnabled(Request.AffectationEnabled);
  BtnOK = OkCancel(this, layout)->button(QDialogButtonBox::Ok);
  // OK stays disabled until a row change makes the request report that it can proceed.
  BtnOK->setEnabled(false);
  connect(LstValuesClass, &QListWidget::currentRowChanged, this, [this](int row) {
    // Selected must be stored before OkEnabled() is asked, so that the answer can take the new row
    // into account. It is written at once, so it keeps the last row even after Cancel. Row is -1
    // when the list has no current item.
    Request.Selected = row;
    BtnOK->setEnabled(Request.OkEnabled());
  });
}

// Only the radio choice is left to copy, since the row handler has already stored the class value.
void TFrmPrmScoresForm::accept() {
  Request.RgPrm = RgPrm->checkedId();
  QDialog::accept();
}

TFrmConfusionMatrix::TFrmConfusionMatrix(std::shared_ptr<TConfusionMatrixResult> result, QWidget* parent)
    : QWidget(parent), Result(std::move(result)) {
  setObjectName(QStringLiteral("FrmConfusionMatrix"));
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(ToQ(Result->Caption()));
  auto* layout = new QVBoxLayout(this);
  auto* tools = new QToolBar(this);
  tools->setVisible(false);
  layout->addWidget(tools);
  Grp = new QGroupBox(ToQ(Result->GroupCaption), this);
  auto* groupLayout = new QVBoxLayout(Grp);
  SvConfusionMatrix = new data::TSaveCopyGridView(Grp, Result->Table);
  SvConfusionMatrix->horizontalHeader()->setDefaultSectionSize(100);
  groupLayout->addWidget(SvConfusionMatrix);
  layout->addWidget(Grp);
  StBar = new QLabel(ToQ(Result->StatusText), this);
  layout->addWidget(StBar);
}

TFrmAnotherDataset::TFrmAnotherDataset(std::shared_ptr<TAnotherDataset> dataset, QWidget* parent)
    : QWidget(parent), Dataset(std::move(dataset)) {
  setObjectName(QStringLiteral("FrmAnotherDataset"));
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(ToQ(Dataset->Caption()));
  auto* layout = new QVBoxLayout(this);
  auto* tools = new QToolBar(this);
  tools->addAction(QStringLiteral("Save as..."), this, &TFrmAnotherDataset::SaveAs);
  layout->addWidget(tools);
  View = new data::TGridView(Dataset->Grid, this);
  layout->addWidget(View);
}

// Deletes the view while Dataset is still held. Left to the QWidget destructor, the view would go
// only after the members, when the grid it was built on might already be destroyed.
TFrmAnotherDataset::~TFrmAnotherDataset() { delete View; }

void TFrmAnotherDataset::SaveAs() {
  platform::FileRequest request;
  request.Filter = "Vormask file|*.fvm";
  request.DefaultExt = "fvm";
  request.FileName = Dataset->Grid.GetFileName();
  auto path = platform::Port().SaveFile(request);
  // No path means the user cancelled, and the dataset and its file name stay unchanged.
  if (!path) return;
  try {
    Dataset->Grid.SaveToFile(*path);
    // The name is changed only after the write has returned, so a failed save keeps the old one.
    // The exception is shown in a box and does not escape into Qt's signal handling.
    Dataset->Grid.SetFileName(*path);
  } catch (const std::exception& e) {
    platform::ShowError(e.what());
  }
}

void RegisterTestWindows() {
  platform::qt::RegisterForm<TFrmChooseTestForm, TFrmChooseTest>("TFrmChooseTest");
  platform::qt::RegisterForm<TFrmPrmScoresForm, TFrmPrmScores>("TFrmPrmScores");
  platform::qt::RegisterResultWindow(
      "TFrmConfusionMatrix", [](QWidget* parent, std::shared_ptr<platform::ResultObject> result) -> QWidget* {
        auto matrix = std::dynamic_pointer_cast<TConfusionMatrixResult>(result);
        // A result of another type gives a null cast and therefore no window. Otherwise the new
        // window takes over this reference to the result.
        return matrix ? new TFrmConfusionMatrix(std::move(matrix), parent) : nullptr;
      });
  platform::qt::RegisterResultWindow(
      "TFrmAnotherDataset", [](QWidget* parent, std::shared_ptr<platform::ResultObject> result) -> QWidget* {
        auto dataset = std::dynamic_pointer_cast<TAnotherDataset>(result);
        return dataset ? new TFrmAnotherDataset(std::move(dataset), parent) : nullptr;
      });
}

}  // namespace varnel::workbench
