// "Filter active examples": the form's enabling and validation rules.
#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>

#include "core/data/dialogs/UFrmSelectActiveSample.h"
#include "core/data/ui/UFrmSelectActiveSampleForm.h"
#include "platform/ScriptedPort.h"

using namespace varnel;
using namespace varnel::data;

namespace {

// 10 examples: x = 1..10 and c alternating a / b.
struct Fixture {
  // The data module is set up before any variable is built. Since 1 + i % 2 gives 2 for odd i,
  // example 1 is "b", example 2 is "a", and each category gets five examples.
  Fixture() {
    InitDataModule();
    auto* x = Data.AddVariable(std::make_unique<TDataVar>("x", nullptr, 10, 0));
    auto* c = Data.AddVariable(std::make_unique<TDataVar>("c", nullptr, 10, 1));
    c->Categories->AddCategory(1, "a");
    c->Categories->AddCategory(2, "b");
    for (int32_t i = 1; i <= 10; ++i) {
      x->SetValue(i, float(i));
      c->SetValue(i, float(1 + i % 2));
    }
    Data.ExampleCount = 10;
  }
  // The requests work on these two objects directly, so a test declares its Fixture first and it
  // outlives the request and the form.
  TListeVariable Data;
  TListePremisse Conditions;
};

}  // namespace

TEST(SelectActiveSampleForm, PagesFollowTheMethod) {
  Fixture f;
  TFrmSelectActiveSample request(f.Data, f.Conditions);
  TFrmSelectActiveSampleForm form(request);
  form.show();
  EXPECT_FALSE(form.PgControl->isVisible());
  EXPECT_EQ(form.PanelFond->text(), QStringLiteral("All examples (10) are selected"));
  // Choosing a method brings up its page. The percentage starts at 50, and 50 % of the 10 examples
  // gives the 5 in the label.
  form.RgFMethod->button(TFrmSelectActiveSample::RandomSampling)->click();
  EXPECT_TRUE(form.PgControl->isVisible());
  EXPECT_EQ(form.PgControl->currentIndex(), 1);
  EXPECT_EQ(form.SpinPercent->value(), 50);
  EXPECT_EQ(form.LblSelect->text(), QStringLiteral("5"));
  // The link also runs the other way: turning to page 0 sets the request's method to List.
  form.PgControl->setCurrentIndex(0);
  EXPECT_EQ(request.RgFMethod, TFrmSelectActiveSample::List);
  form.SpinFin->setValue(4);
  // The start has to stay below the end. With the end at 4, asking for 7 leaves the start at 3.
  form.SpinDebut->setValue(7);
  EXPECT_EQ(form.SpinDebut->value(), 3);
}

TEST(SelectActiveSampleForm, StrataMustSumTo100BeforeClosing) {
  Fixture f;
  platform::ScopedScriptedPort port;
  TFrmSelectActiveSample request(f.Data, f.Conditions);
  TFrmSelectActiveSampleForm form(request);
  form.show();
  form.RgFMethod->button(TFrmSelectActiveSample::RandomSampling)->click();
  form.RbStratified->click();
  EXPECT_TRUE(form.GBParameters->isVisible());
  // The table has one row per category of c, with the name in column 0 and the editable percentage
  // in column 1.
  ASSERT_EQ(form.StgValues->rowCount(), 2);
  EXPECT_EQ(form.StgValues->item(1, 0)->text(), QStringLiteral("b"));
  form.StgValues->item(0, 1)->setText(QStringLiteral("60"));
  form.StgValues->item(1, 1)->setText(QStringLiteral("30"));
  // 60 + 30 = 90, so the form reports the error and stays open with its result still 0. Raising
  // the second share to 40 makes 100, and the same call then closes it.
  form.accept();
  EXPECT_EQ(port.MessageTexts(), std::vector<std::string>{"Sum of strates must be equal to 100"});
  EXPECT_EQ(form.result(), 0);
  form.StgValues->item(1, 1)->setText(QStringLiteral("40"));
  form.accept();
  EXPECT_EQ(form.result(), QDialog::Accepted);
}

TEST(SelectActiveSampleForm, ValidateNeedsAValueAndAddsToTheTree) {
  Fixture f;
  TFrmSelectActiveSample request(f.Data, f.Conditions);
  TFrmSelectActiveSampleForm form(request);
  form.RgFMethod->button(TFrmSelectActiveSample::RuleSelection)->click();
  // Row 0 is the continuous x, which enables only the continuous operators and wants a number:
  // "abc" keeps the button disabled, "4.5" enables it.
  form.LstBoxVar->setCurrentRow(0);
  EXPECT_TRUE(form.LstOpCont->isEnabled());
  EXPECT_FALSE(form.LstOpDis->isEnabled());
  form.EdValue->setText(QStringLiteral("abc"));
  EXPECT_FALSE(form.BtnValidate->isEnabled());
  form.EdValue->setText(QStringLiteral("4.5"));
  EXPECT_TRUE(form.BtnValidate->isEnabled());
  form.BtnValidate->click();
  form.LstBoxVar->setCurrentRow(1);
  // The value typed for x does not count for c; a category must be picked before the button is
  // enabled again.
  EXPECT_FALSE(form.BtnValidate->isEnabled());
  form.LstVarValues->item(1)->setSelected(true);
  form.RbOr->setChecked(true);
  form.BtnValidate->click();
  // Joined with Or, the second condition opens a new top-level item instead of becoming another
  // child of the first. Validating also puts the choice back to And, and both conditions are
  // already in the fixture's list without the form being accepted.
  ASSERT_EQ(form.LView->topLevelItemCount(), 2);
  EXPECT_EQ(form.LView->topLevelItem(0)->childCount(), 1);
  EXPECT_TRUE(form.RbAnd->isChecked());
  EXPECT_EQ(f.Conditions.Count(), 2);
}
