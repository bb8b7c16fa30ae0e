/*
 * Builds the parameter dialogs and result windows of the two oblivious tree methods. The dialogs
 * fill their controls from the request and copy them back on OK before calling the base accept.
 * Both result windows share two helpers: one creates a list and its count label, the other fills
 * them from the window object. The constructors create all widgets first and then call
 * ModelChanged, which can run again later because it replaces the old contents.
 */
#include "core/methods/ui/UFrmObliviousTreeForms.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/methods/ui/UFrmNaiveBayesForms.h"
#include "platform/qt/ContentSize.h"
#include "platform/qt/QtPort.h"

namespace varnel::methods {

using platform::qt::ToQ;

namespace {

// The list of a window's selected tests over the count label.
void ListAndLabel(QWidget* form, QVBoxLayout* layout, const char* listName, QListWidget*& list, QLabel*& label) {
  // list and label are references to the caller's pointers, so the form's members are set here.
  // They have to be set before ModelChanged uses them.
  label = new QLabel(form);
  label->setObjectName(QStringLiteral("Label1"));
  list = new QListWidget(form);
  list->setObjectName(QString::fromUtf8(listName));
  // The label is added first and so sits above the list; the stretch of 1 gives the spare height
  // to the list.
  layout->addWidget(label);
  layout->addWidget(list, 1);
}

// The count arrives as finished text from the window object; it is not derived from the number of
// texts.
void ShowTexts(QListWidget* list, QLabel* label, const std::vector<std::string>& texts, const std::string& count) {
  list->clear();
  for (const std::string& text : texts) list->addItem(ToQ(text));
  label->setText(ToQ(count));
}

}  // namespace

// ----------------------------------------------------------------------- dialogs

TFrmDlgObliviousTreeForm::TFrmDlgObliviousTreeForm(TFrmDlgObliviousTree& request, QWidget* parent)
    : TFormParametersForm(request, parent), Request(request) {
  setWindowTitle(QString::fromUtf8(SObliviousTreeDialogCaption));
  auto* layout = new QVBoxLayout(this);
  RgPriors = AddPriorsGroup(this, layout, request.Priors);
  AddOkCancel(this, layout, "BitBtn1");
}

void TFrmDlgObliviousTreeForm::accept() {
  // The checked id is the position of the radio button, the same number that AddPriorsGroup was
  // given to check at the start.
  Request.Priors = RgPriors->checkedId();
  TFormParametersForm::accept();
}

TFrmDlgMVObliviousTreeForm::TFrmDlgMVObliviousTreeForm(TFrmDlgMVObliviousTree& request, QWidget* parent)
    : TFormParametersForm(request, parent), Request(request) {
  setWindowTitle(QString::fromUtf8(SMVObliviousTreeDialogCaption));
  auto* layout = new QVBoxLayout(this);
  RgPriors = AddPriorsGroup(this, layout, request.Priors);

  auto* depth = new QGroupBox(QStringLiteral(" Depth limitation "), this);
  auto* depthLayout = new QHBoxLayout(depth);
  UseDepth = new QCheckBox(QStringLiteral("Max. depth"), depth);
  UseDepth->setObjectName(QStringLiteral("chkUseDepthLimitation"));
  UseDepth->setChecked(request.UseDepth);
  SpinDepth = new QSpinBox(depth);
  SpinDepth->setObjectName(QStringLiteral("SpinDepth"));
  // The range comes before the value, or the spin box would clamp the stored depth to its default
  // range of 0 to 99.
  SpinDepth->setRange(MVObliviousMaxDepth.Min, MVObliviousMaxDepth.Max);
  SpinDepth->setValue(request.MaxDepth);
  depthLayout->addWidget(UseDepth);
  depthLayout->addWidget(SpinDepth);
  layout->addWidget(depth);

  // The ids follow the order of the texts, so Measure is 0 for the paired correlation and 1 for
  // the other choice.
  RgMeasure =
      AddRadioGroup(this, layout, " Measure ", "rgMeasure", {"Paired Correlation", "Paired CKendall"}, request.Measure);
  AddOkCancel(this, layout, "BitBtn1");
}

void TFrmDlgMVObliviousTreeForm::accept() {
  Request.Priors = RgPriors->checkedId();
  Request.UseDepth = UseDepth->isChecked();
  // The depth is copied whether or not the box is checked, so the number is kept while the limit
  // is switched off.
  Request.MaxDepth = SpinDepth->value();
  Request.Measure = RgMeasure->checkedId();
  TFormParametersForm::accept();
}

// ------------------------------------------------------------------ model windows

TFrmObliviousTreeForm::TFrmObliviousTreeForm(std::shared_ptr<TFrmLearning> window, QWidget* parent)
    : TPointerform(std::move(window), parent) {
  setObjectName(QStringLiteral("FrmObliviousTree"));
  setWindowTitle(QString::fromUtf8(SObliviousTreeCaption));
  // The layout is created with the form as its parent, which installs and owns it, so no pointer
  // to it is kept.
  ListAndLabel(this, new QVBoxLayout(this), "LstProposition", LstProposition, Label1);
  ModelChanged();
}

void TFrmObliviousTreeForm::ModelChanged() {
  const auto& model = WindowAs<const TFrmObliviousTree>();
  ShowTexts(LstProposition, Label1, model.LstProposition, model.Label1);
  update();
}

TFrmMVObliviousTreeForm::TFrmMVObliviousTreeForm(std::shared_ptr<TFrmLearning> window, QWidget* parent)
    : TPointerform(std::move(window), parent) {
  setObjectName(QStringLiteral("FrmMVObliviousTree"));
  setWindowTitle(QString::fromUtf8(SMVObliviousTreeCaption));
  auto* layout = new QVBoxLayout(this);
  ListAndLabel(this, layout, "LstVariables", LstVariables, Label1);
  // The window object's row 0 titles the columns.
  StgCorr = new QTableWidget(2, 2, this);
  StgCorr->setObjectName(QStringLiteral("StgCorr"));
  StgCorr->verticalHeader()->hide();
  StgCorr->setEditTriggers(QAbstractItemView::NoEditTriggers);
  StgCorr->setColumnWidth(0, 120);
  platform::qt::FitColumnsToContents(*StgCorr);
  // The fixed height policy holds the table at its hinted height, so extra height in the window
  // goes to the list above.
  StgCorr->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  layout->addWidget(StgCorr);
  ModelChanged();
}

// Refills the list, the column titles and the four cells, so nothing of the former model stays on
// show.
void TFrmMVObliviousTreeForm::ModelChanged() {
  const auto& model = WindowAs<const TFrmMVObliviousTree>();
  ShowTexts(LstVariables, Label1, model.LstVariables, model.Label1);
  StgCorr->setHorizontalHeaderLabels({ToQ(model.CorrCellText(0, 0)), ToQ(model.CorrCellText(1, 0))});
  // Rows 1 and 2 of the window object become table rows 0 and 1. The argument order differs:
  // CorrCellText takes column then row, setItem row then column, so the text at (1, 2) lands in
  // the item at (1, 1). setItem takes ownership and deletes the item it replaces, so repeated
  // calls don't leak.
  for (int row = 1; row < 3; ++row)
    for (int col = 0; col < 2; ++col)
      StgCorr->setItem(row - 1, col, new QTableWidgetItem(ToQ(model.CorrCellText(col, row))));
  update();
}

// Ties each window name to the factory of its form; the shared pointer is moved on, so the form
// holds its own share of the window object.
void RegisterObliviousTreeWindows() {
  workbench::RegisterModelWindow("TFrmObliviousTree",
                                 [](std::shared_ptr<TFrmLearning> window, QWidget* parent) -> workbench::TPointerform* {
                                   return new TFrmObliviousTreeForm(std::move(window), parent);
                                 });
  workbench::RegisterModelWindow("TFrmMVObliviousTree",
                                 [](std::shared_ptr<TFrmLearning> window, QWidget* parent) -> workbench::TPointerform* {
                                   return new TFrmMVObliviousTreeForm(std::move(window), parent);
                                 });
}

}  // namespace varnel::methods
