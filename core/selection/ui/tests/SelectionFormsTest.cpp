// The parameter forms of the "&Feature selection" menu: defaults, choices and
// what OK writes into the dialog structs.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QStackedWidget>

#include "core/selection/USelectionCommands.h"
#include "core/selection/ui/USelectionForms.h"

using namespace varnel;
using namespace varnel::selection;

// The form is built on the request struct, so the test drives the widgets, calls accept() and then
// reads the struct. The choices made differ from the defaults (error estimation goes from 2 to 0,
// search from 0 to 2), so a form that wrote nothing back would fail.
TEST(SelectionForms, TheWrapperFormOffersTheStepwiseSearchWithItsTolerance) {
  TFrmDlgWrapperPrm request;
  TFrmDlgWrapperPrmForm form(request);
  EXPECT_EQ(form.windowTitle(), QStringLiteral("Wrapper parameters"));
  EXPECT_EQ(form.RGError->checkedId(), 2);
  EXPECT_EQ(form.RgSearch->checkedId(), 0);
  ASSERT_EQ(form.RgSearch->buttons().size(), 3);
  EXPECT_EQ(form.RgSearch->button(2)->text(), QStringLiteral("Stepwise"));
  EXPECT_EQ(form.PgCtrlParameters->currentIndex(), 0);
  // The button's id, the page it turns to and the number stored in Search agree: button 2 shows
  // page 2 and OK writes 2.
  form.RgSearch->button(2)->click();
  EXPECT_EQ(form.PgCtrlParameters->currentIndex(), 2);  // "Noise Tolerance :"
  EXPECT_EQ(form.EdNoiseTolerance->text(), QStringLiteral("0.01"));
  form.EdNoiseTolerance->setText(QStringLiteral("0.03"));
  form.RGError->button(0)->click();
  form.ChkMajLstVar->setChecked(true);
  form.accept();
  EXPECT_EQ(request.Search, 2);
  EXPECT_EQ(request.ErrorEstimation, 0);
  EXPECT_DOUBLE_EQ(request.NoiseTolerance, 0.03);
  EXPECT_TRUE(request.UpdateSelection);

  // Another search keeps the tolerance it had.
  TFrmDlgWrapperPrmForm again(request);
  // The second form reads the struct the first one filled, so it opens on the stepwise page
  // without a click.
  EXPECT_EQ(again.PgCtrlParameters->currentIndex(), 2);
  again.RgSearch->button(1)->click();
  // The field still takes text, but with search 1 chosen OK leaves it out: 0.5 is typed and 0.03
  // stays.
  again.EdNoiseTolerance->setText(QStringLiteral("0.5"));
  again.accept();
  EXPECT_EQ(request.Search, 1);
  EXPECT_DOUBLE_EQ(request.NoiseTolerance, 0.03);
}

// Each block has its own struct and form and takes the same steps: read the defaults, change some
// widgets, accept, read the struct.
TEST(SelectionForms, TheFiltersFormsWriteTheirFields) {
  TFrmPrmRelief relief;
  TFrmPrmReliefForm reliefForm(relief);
  EXPECT_EQ(reliefForm.windowTitle(), QStringLiteral("ReliefF Parameters"));
  EXPECT_EQ(reliefForm.EdSizeSample->text(), QStringLiteral("100"));
  EXPECT_EQ(reliefForm.EdThreshold->text(), QStringLiteral("0.1"));
  reliefForm.EdSizeSample->setText(QStringLiteral("250"));
  reliefForm.accept();
  // The sample size is kept as the text typed, hence the comparison with a string.
  EXPECT_EQ(relief.SizeSample, "250");

  TFrmPrmPartialCorr partial;
  TFrmPrmPartialCorrForm partialForm(partial);
  EXPECT_EQ(partialForm.windowTitle(), QStringLiteral("Disqual Parameters..."));
  EXPECT_EQ(partialForm.CmbCorrelation->count(), 5);
  EXPECT_EQ(partialForm.CmbCorrelation->currentText(), QStringLiteral("Binary rho"));
  partialForm.CmbCorrelation->setCurrentIndex(4);
  partialForm.accept();
  // Measure is the position in the combo box, from 0: the last of five entries gives 4.
  EXPECT_EQ(partial.Measure, 4);

  TFrmPrmBootPartial boot;
  TFrmPrmBootPartialForm bootForm(boot);
  EXPECT_EQ(bootForm.windowTitle(), QStringLiteral("Bootstrap partial FS"));
  EXPECT_EQ(bootForm.SpinSample->value(), 350);
  EXPECT_EQ(bootForm.SpinRepetition->value(), 20);
  EXPECT_EQ(bootForm.SpinTolerance->value(), 50);
  EXPECT_EQ(bootForm.CmbCorrelation->count(), 3);
  EXPECT_EQ(bootForm.CmbCorrelation->currentText(), QStringLiteral("Binary rho"));
  bootForm.SpinTolerance->setValue(70);
  bootForm.CmbCorrelation->setCurrentIndex(0);
  bootForm.accept();
  // The tolerance is stored as the spin box shows it, 70 and not 0.7.
  EXPECT_EQ(boot.Tolerance, 70);
  EXPECT_EQ(boot.Measure, 0);

  TFrmPrmMIFS mifs;
  TFrmPrmMIFSForm mifsForm(mifs);
  EXPECT_EQ(mifsForm.windowTitle(), QStringLiteral("MIFS parameters"));
  EXPECT_EQ(mifsForm.EdBeta->text(), QStringLiteral("1"));
  mifsForm.EdBeta->setText(QStringLiteral("0.25"));
  mifsForm.ChkMajLstVar->setChecked(true);
  mifsForm.accept();
  // BetaValue() gives the number for the text typed in the field.
  EXPECT_DOUBLE_EQ(mifs.BetaValue(), 0.25);
  EXPECT_TRUE(mifs.UpdateSelection);
}
