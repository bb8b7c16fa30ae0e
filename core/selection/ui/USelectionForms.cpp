/*
 * Builds the Qt dialogs that ask for the settings of the wrapper, ReliefF, partial correlation,
 * bootstrap and MIFS selections. Each constructor fills its widgets from a request object, and the
 * matching accept() writes them back before it closes the dialog. Cancel goes to reject() and
 * leaves the request as it was. Numbers typed into line edits travel as plain text and are not
 * checked here, while choices travel as positions counted from 0, so the order of captions and
 * pages is part of the contract with the commands.
 */
#include "core/selection/ui/USelectionForms.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "core/selection/UCalcPartialCorrelation.h"
#include "core/selection/USelectionCommands.h"
#include "platform/qt/QtPort.h"

namespace varnel::selection {

using platform::qt::FromQ;
using platform::qt::ToQ;

namespace {

// A group box of radio buttons numbered from 0, the one at `checked` on.
QButtonGroup* Choice(QWidget* parent, QVBoxLayout* layout, const QString& title,
                     std::initializer_list<const char*> captions, int checked) {
  auto* box = new QGroupBox(title, parent);
  layout->addWidget(box);
  auto* column = new QVBoxLayout(box);
  // The group is no widget and takes no place in the layout. It makes the buttons of the box
  // exclusive and maps them to ids; its parent deletes it.
  auto* group = new QButtonGroup(parent);
  int id = 0;
  for (const char* caption : captions) {
    auto* button = new QRadioButton(QString::fromLatin1(caption), box);
    column->addWidget(button);
    // Compared before id moves on, so the ids follow the captions: with checked at 2 the third
    // button is on. A value outside the captions leaves every button off, and checkedId() then
    // gives -1.
    button->setChecked(id == checked);
    group->addButton(button, id++);
  }
  return group;
}

// "Update attribute selection" and OK / Cancel at the bottom of a form.
QCheckBox* UpdateAndButtons(QDialog* dialog, QVBoxLayout* layout, bool checked) {
  auto* check = new QCheckBox(QStringLiteral("Update attribute selection"), dialog);
  check->setChecked(checked);
  layout->addWidget(check);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
  // accept is virtual, so this connection reaches the override of the form, which stores the
  // fields. Cancel has no such override here and stores nothing.
  QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
  layout->addWidget(buttons);
  return check;
}

QLineEdit* Field(QWidget* parent, QFormLayout* form, const QString& label, const std::string& text) {
  auto* edit = new QLineEdit(ToQ(text), parent);
  form->addRow(label, edit);
  return edit;
}

// Offers the first count captions of the shared list, so the index in the combo is also the number
// of the measure. The list must hold at least count entries. A current value outside the offered
// ones selects the first: with count 3, a current of 4 becomes 0.
QComboBox* Measures(QWidget* parent, int count, int current) {
  auto* combo = new QComboBox(parent);
  const auto& captions = CorrelationMeasureCaptions();
  for (int i = 0; i < count; ++i) combo->addItem(ToQ(captions[size_t(i)]));
  combo->setCurrentIndex(current >= 0 && current < count ? current : 0);
  return combo;
}

}  // namespace

// ---- wrapper ---------------------------------------------------------------------------------------

TFrmDlgWrapperPrmForm::TFrmDlgWrapperPrmForm(TFrmDlgWrapperPrm& request, QWidget* parent)
    : QDialog(parent), Request(request) {
  setWindowTitle(QString::fromLatin1(TFrmDlgWrapperPrm::Caption));
  auto* layout = new QVBoxLayout(this);
  RGError = Choice(this, layout, QStringLiteral(" Error estimation "),
                   {"Cross-validation", "Bootstrap", "Multiple cross-validation"}, request.ErrorEstimation);
  RgSearch = Choice(this, layout, QStringLiteral(" Search method "),
                    {"Forward selection", "Backward elimination", "Stepwise"}, request.Search);
  // One page for each search method, in the order of the radio buttons above, because the button
  // id is used directly as the page index. A new method needs its page at the same position.
  PgCtrlParameters = new QStackedWidget(this);
  PgCtrlParameters->addWidget(new QLabel(QStringLiteral("No parameters...."), PgCtrlParameters));
  PgCtrlParameters->addWidget(new QLabel(QStringLiteral("No parameters...."), PgCtrlParameters));
  auto* page = new QWidget(PgCtrlParameters);
  auto* form = new QFormLayout(page);
  EdNoiseTolerance = Field(page, form, QStringLiteral("Noise Tolerance :"), request.NoiseToleranceText);
  PgCtrlParameters->addWidget(page);
  // Needed besides the connection below, since idClicked is emitted for clicks and not when a
  // button is checked from code. Without it a request for Stepwise would open on the first page.
  PgCtrlParameters->setCurrentIndex(request.Search >= 0 && request.Search <= 2 ? request.Search : 0);
  layout->addWidget(PgCtrlParameters);
  connect(RgSearch, &QButtonGroup::idClicked, PgCtrlParameters, &QStackedWidget::setCurrentIndex);
  ChkMajLstVar = UpdateAndButtons(this, layout, request.UpdateSelection);
}

void TFrmDlgWrapperPrmForm::accept() {
  Request.ErrorEstimation = RGError->checkedId();
  Request.Search = RgSearch->checkedId();
  // The tolerance field exists even while its page is hidden, so its text is stored whichever
  // search is chosen.
  Request.NoiseToleranceText = FromQ(EdNoiseTolerance->text());
  Request.UpdateSelection = ChkMajLstVar->isChecked();
  // Called once all the fields are stored, so that it works on the new choices and not on those
  // the dialog opened with.
  Request.Accept();
  QDialog::accept();
}

// ---- ReliefF ---------------------------------------------------------------------------------------

TFrmPrmReliefForm::TFrmPrmReliefForm(TFrmPrmRelief& request, QWidget* parent) : QDialog(parent), Request(request) {
  setWindowTitle(QString::fromLatin1(TFrmPrmRelief::Caption));
  auto* layout = new QVBoxLayout(this);
  auto* sizeForm = new QFormLayout();
  EdSizeSample = Field(this, sizeForm, QStringLiteral("Size of sample :"), request.SizeSample);
  // sizeForm was created without a parent; adding it here hands it to the outer layout, which then
  // owns it.
  layout->addLayout(sizeForm);
  auto* box = new QGroupBox(QStringLiteral(" Cutting threshold "), this);
  auto* form = new QFormLayout(box);
  EdThreshold = Field(box, form, QStringLiteral("Threshold value :"), request.Threshold);
  layout->addWidget(box);
  ChkMajLstVar = UpdateAndButtons(this, layout, request.UpdateSelection);
}

void TFrmPrmReliefForm::accept() {
  // Stored as typed. Turning the text into a number, and the fallback for text that is none,
  // belongs to the command.
  Request.SizeSample = FromQ(EdSizeSample->text());
  Request.Threshold = FromQ(EdThreshold->text());
  Request.UpdateSelection = ChkMajLstVar->isChecked();
  QDialog::accept();
}

// ---- partial correlation ---------------------------------------------------------------------------

TFrmPrmPartialCorrForm::TFrmPrmPartialCorrForm(TFrmPrmPartialCorr& request, QWidget* parent)
    : QDialog(parent), Request(request) {
  setWindowTitle(QString::fromLatin1(TFrmPrmPartialCorr::Caption));
  auto* layout = new QVBoxLayout(this);
  auto* box = new QGroupBox(QStringLiteral(" Correlation measurements "), this);
  auto* boxLayout = new QVBoxLayout(box);
  // Offers five measures, where the bootstrap form below stops at the first three of the same
  // list.
  CmbCorrelation = Measures(box, 5, request.Measure);
  boxLayout->addWidget(CmbCorrelation);
  layout->addWidget(box);
  ChkMajLstVar = UpdateAndButtons(this, layout, request.UpdateSelection);
}

void TFrmPrmPartialCorrForm::accept() {
  Request.Measure = CmbCorrelation->currentIndex();
  Request.UpdateSelection = ChkMajLstVar->isChecked();
  QDialog::accept();
}

// ---- bootstrap partial correlation -----------------------------------------------------------------

TFrmPrmBootPartialForm::TFrmPrmBootPartialForm(TFrmPrmBootPartial& request, QWidget* parent)
    : QDialog(parent), Request(request) {
  setWindowTitle(QString::fromLatin1(TFrmPrmBootPartial::Caption));
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout();
  auto spin = [&](const QString& label, int low, int high, int value, const QString& suffix) {
    auto* s = new QSpinBox(this);
    // The range must be set before the value: a new spin box runs from 0 to 99 and setValue
    // clamps, so a sample size of 400 would silently become 99.
    s->setRange(low, high);
    s->setValue(value);
    s->setSuffix(suffix);
    form->addRow(label, s);
    return s;
  };
  // The lower limits of 1 rule out an empty sample and a run without repetitions. A request
  // outside the limits is clamped when shown, and OK then stores the clamped value.
  SpinSample = spin(QStringLiteral("Sample size :"), 1, 100000000, request.SampleSize, QString());
  SpinRepetition = spin(QStringLiteral("Repetition :"), 1, 100000, request.Repetitions, QString());
  // A whole percentage. The suffix is only displayed and is not part of value(), so 30 % is stored
  // as 30 and made a fraction later.
  SpinTolerance = spin(QStringLiteral("Tolerance :"), 0, 100, request.Tolerance, QStringLiteral(" %"));
  CmbCorrelation = Measures(this, 3, request.Measure);
  form->addRow(QStringLiteral("Correlation measurements"), CmbCorrelation);
  layout->addLayout(form);
  ChkMajLstVar = UpdateAndButtons(this, layout, request.UpdateSelection);
}

void TFrmPrmBootPartialForm::accept() {
  Request.SampleSize = SpinSample->value();
  Request.Repetitions = SpinRepetition->value();
  Request.Tolerance = SpinTolerance->value();
  Request.Measure = CmbCorrelation->currentIndex();
  Request.UpdateSelection = ChkMajLstVar->isChecked();
  QDialog::accept();
}

// ---- MIFS ------------------------------------------------------------------------------------------

TFrmPrmMIFSForm::TFrmPrmMIFSForm(TFrmPrmMIFS& request, QWidget* parent) : QDialog(parent), Request(request) {
  setWindowTitle(QString::fromLatin1(TFrmPrmMIFS::Caption));
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout();
  EdBeta = Field(this, form, QStringLiteral("Beta :"), request.Beta);
  layout->addLayout(form);
  ChkMajLstVar = UpdateAndButtons(this, layout, request.UpdateSelection);
}

void TFrmPrmMIFSForm::accept() {
  // Passed on as text like the other typed numbers; an unreadable Beta does not keep the dialog
  // open.
  Request.Beta = FromQ(EdBeta->text());
  Request.UpdateSelection = ChkMajLstVar->isChecked();
  QDialog::accept();
}

}  // namespace varnel::selection
