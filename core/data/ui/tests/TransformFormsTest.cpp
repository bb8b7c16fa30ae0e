// The recoding dialogs' forms: their controls follow the rules of the request
// structs they edit.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>
#include <QTest>

#include "core/data/dialogs/TransformDialogs.h"
#include "core/data/ui/UTransformForms.h"
#include "platform/ScriptedPort.h"

using namespace varnel;
using namespace varnel::data;

// Choosing the formula operation enables its edit and moves the destination to a new column. While
// the formula is chosen, a click on the other destination has no lasting effect.
TEST(TransformForms, TheFormulaEditFollowsTheOperationAndForcesANewColumn) {
  TFrmQuanti request;
  request.ChoixVar.Assign({"A", "B"});
  // The flags run parallel to the names: index 1, "B", starts selected. Selecting item 0 as well
  // gives {true, true} after accept().
  request.ChoixVar.Selected = {false, true};
  TFrmQuantiForm form(request);
  EXPECT_EQ(form.windowTitle(), QStringLiteral("Transform continuous variable"));
  EXPECT_FALSE(form.FormulaEdit->isEnabled());
  EXPECT_TRUE(form.ChoixVar->item(1)->isSelected());
  form.ChooseModif->button(TFrmQuanti::Formula)->click();
  EXPECT_TRUE(form.FormulaEdit->isEnabled());
  EXPECT_TRUE(form.ChoixVarDest->button(TFrmQuanti::CreateVariable)->isChecked());
  form.ChoixVarDest->button(TFrmQuanti::ModifyVariable)->click();
  EXPECT_TRUE(form.ChoixVarDest->button(TFrmQuanti::CreateVariable)->isChecked());
  form.FormulaEdit->setText(QStringLiteral("A+1"));
  form.ChoixVar->item(0)->setSelected(true);
  form.accept();
  EXPECT_EQ(request.FormulaText, "A+1");
  EXPECT_EQ(request.ChoixVar.Selected, (std::vector<bool>{true, true}));
}

// The supervised method needs a class attribute. Without one the form shows a message and goes
// back to the manual method, so the request cannot keep a choice it has no data for.
TEST(TransformForms, SupervisedDiscretizationWithoutADiscreteAttributeIsRefused) {
  // Declared before the form, so that the message raised by the click is recorded here and can be
  // compared below.
  platform::ScopedScriptedPort port;
  TFrmDiscretize request;
  TFrmDiscretizeForm form(request);
  EXPECT_EQ(form.GrpPrm->title(), QStringLiteral(" Cut points "));
  EXPECT_EQ(form.EdPrm->text(), QStringLiteral("0"));
  // The method sets both the caption of the parameter group and its starting value, here from "0"
  // to "2".
  form.RGMethod->button(TFrmDiscretize::EqualWidth)->click();
  EXPECT_EQ(form.GrpPrm->title(), QStringLiteral(" Number of intervals"));
  EXPECT_EQ(form.EdPrm->text(), QStringLiteral("2"));
  form.RGMethod->button(TFrmDiscretize::Supervised)->click();
  EXPECT_EQ(port.MessageTexts(), std::vector<std::string>{"No categorical variable available"});
  EXPECT_TRUE(form.RGMethod->button(TFrmDiscretize::Manual)->isChecked());

  TFrmDiscretize withClass;
  // With class attributes at hand the same click is accepted, and the first of them, "Y", is
  // preselected.
  withClass.ClassAttributes = {"Y", "Z"};
  TFrmDiscretizeForm second(withClass);
  second.RGMethod->button(TFrmDiscretize::Supervised)->click();
  EXPECT_EQ(second.GrpPrm->title(), QStringLiteral("Class attribute"));
  EXPECT_EQ(second.ChooseVar->currentText(), QStringLiteral("Y"));
}

TEST(TransformForms, TheOtherValueIsEditableOnlyWhenChosen) {
  TFrmMisData request;
  request.AttributeName = "X";
  request.EdMean = "2.5";
  TFrmMisDataForm form(request);
  form.show();
  EXPECT_FALSE(form.EdOther->isEnabled());
  form.RGQuanti->button(TFrmMisData::Other)->click();
  EXPECT_TRUE(form.EdOther->isEnabled());
  // A click in the mean's edit selects its radio button, which in turn disables the edit of the
  // other value.
  QTest::mouseClick(form.EdMean, Qt::LeftButton);
  EXPECT_TRUE(form.RGQuanti->button(TFrmMisData::Mean)->isChecked());
  EXPECT_FALSE(form.EdOther->isEnabled());
}

TEST(TransformForms, SampleSpinEditsAreCoupled) {
  TFrmSamples request(10);
  TFrmSamplesForm form(request);
  // The two values are kept complementary to 100: setting 30 in the first puts 100 - 30 = 70 in
  // the second.
  form.SpinEdEch1->setValue(30);
  EXPECT_EQ(form.SpinEdEch2->value(), 70);
  // The request was built with 10, and a size of 4 limits the number to 2: two lots of 4 fit in
  // 10, a third would need 12. The edit also selects the Samples method.
  form.SpinEdTaille->setValue(4);
  EXPECT_EQ(form.SpinEdNb2->maximum(), 2);
  EXPECT_TRUE(form.RGMethod->button(TFrmSamples::Samples)->isChecked());
  // Editing this box switches the method to Subsamples, and both values reach the request at once,
  // without accept().
  form.SpinEdNb1->setValue(3);
  EXPECT_EQ(request.RGMethod, TFrmSamples::Subsamples);
  EXPECT_EQ(request.SpinEdNb1, 3);
}
