// The error measurement dialogs and the "Resampling result" window.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabBar>

#include "core/data/counting/UTableauCroise.h"
#include "core/data/ui/U_SaveCopyGridView.h"
#include "core/workbench/UCalcParameters.h"
#include "core/workbench/ui/UResamplingForms.h"
#include "core/workbench/UResamplingCommands.h"

using namespace varnel;
using namespace varnel::workbench;

// Each form takes its starting values from the parameter object it is built on. Here cv alone goes
// through accept(), so write-back is checked on it and the others are checked for defaults and
// bounds.
TEST(ResamplingForms, DialogsOpenOnTheirDefaultsAndBounds) {
  TFrmCVPrm cv;
  TFrmCVPrmForm cvForm(cv);
  EXPECT_EQ(cvForm.windowTitle(), QStringLiteral("Cross-validation parameters"));
  EXPECT_EQ(cvForm.SpinFolds->value(), 10);
  EXPECT_EQ(cvForm.SpinFolds->maximum(), 20);
  EXPECT_TRUE(cvForm.RbSimple->isChecked());
  cvForm.SpinFolds->setValue(5);
  cvForm.RbStratified->setChecked(true);
  cvForm.accept();
  EXPECT_EQ(cv.Folds, 5);
  // Sampling stores the chosen radio button as a number: the stratified button gives 1.
  EXPECT_EQ(cv.Sampling, 1);

  TFrmMultipleCVPrm multiple;
  TFrmCVPrmForm multipleForm(multiple);
  EXPECT_EQ(multipleForm.SpinFolds->value(), 2);
  EXPECT_EQ(multipleForm.SpinRuns->value(), 5);
  EXPECT_EQ(multipleForm.SpinRuns->maximum(), 20);

  TFrmBootstrapParameter bootstrap;
  TFrmBootstrapParameterForm bootstrapForm(bootstrap);
  EXPECT_EQ(bootstrapForm.windowTitle(), QStringLiteral(".632 bootstrap parameter"));
  EXPECT_EQ(bootstrapForm.SpinReplication->minimum(), 20);
  EXPECT_EQ(bootstrapForm.SpinReplication->maximum(), 100);

  TFrmGrappedCVPrm grapped;
  // The names must be set before the form is built, because its constructor fills Attribute1 from
  // them.
  grapped.Attributes = {"site", "year"};
  TFrmCVStratPrmForm grappedForm(grapped);
  EXPECT_EQ(grappedForm.SpinFolds->maximum(), 1000);
  EXPECT_EQ(grappedForm.SpinFolds->value(), 2);
  EXPECT_EQ(grappedForm.Attribute1->currentText(), QStringLiteral("site"));
  // With this parameter type the second attribute box is not created, so code sharing the form
  // must test the pointer before using it.
  EXPECT_EQ(grappedForm.Attribute2, nullptr);
}

TEST(ResamplingForms, TheResultWindowShowsOneMatrixPerTab) {
  auto result = std::make_shared<TResamplingResult>();
  result->Title = "2-fold cross validation :iris.fvm";
  result->ClassName = "class";
  result->Labels = {"a", "b"};
  // The window reads records by position: 0 holds the cost, 1 the standard deviation, and trials
  // start at 2, so tab 2 is trial 1. The errors given are 0, 0.125, 0.25 and 0.375.
  for (int32_t t = 0; t < 4; ++t) {
    auto m = std::make_unique<TTableauCroise>(2, 2);
    m->SetValue(1, 1, float(t + 1) + 0.25f);
    result->Records.AddNew(std::make_unique<TResultTest>(std::move(m), 0.125 * t));
  }
  TFrmResamplingResult window(result);
  EXPECT_EQ(window.windowTitle(), QStringLiteral("2-fold cross validation :iris.fvm"));
  ASSERT_EQ(window.Tabs->count(), 4);
  // The literal is split after \xB0 because a hex escape would otherwise take the following 1 as
  // another digit.
  EXPECT_EQ(window.Tabs->tabText(2), QString::fromUtf8("Trial n\xC2\xB0" "1"));
  EXPECT_EQ(window.Status->text(), QStringLiteral("Cost : 0.0000"));
  EXPECT_EQ(window.Table()->model()->index(0, 0).data().toString(), QStringLiteral("1.25"));
  // Changing tab must refresh both the status line and what Table() returns.
  window.Tabs->setCurrentIndex(1);
  EXPECT_EQ(window.Status->text(), QStringLiteral("Standard deviation : 0.1250"));
  window.Tabs->setCurrentIndex(3);
  // Record 3 holds 3 + 1 + 0.25 = 4.25, and a trial's matrix is shown without decimals, hence "4",
  // while the first tab keeps two.
  EXPECT_EQ(window.Table()->model()->index(0, 0).data().toString(), QStringLiteral("4"));
  EXPECT_EQ(window.Table()->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("b"));
}
