// The statistics dialogs' forms: the example-set buttons, the refusals of OK
// and the enabling of OK follow the request structs' rules.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>

#include "core/data/dialogs/UStatDialogs.h"
#include "core/data/model/UListeVariable.h"
#include "core/data/ui/UStatForms.h"
#include "platform/ScriptedPort.h"

using namespace varnel;
using namespace varnel::data;

namespace {

// Reads the buttons by their ids 0 to 3, not by their place on the form. The group must hold all
// four ids, because button() returns null for an unknown one.
std::vector<bool> EnabledButtons(QButtonGroup* group) {
  std::vector<bool> enabled;
  for (int k = 0; k < 4; ++k) enabled.push_back(group->button(k)->isEnabled());
  return enabled;
}

}  // namespace

TEST(StatForms, ExampleButtonsFollowTheListsAndTheCoveredList) {
  TFrmDescriptiveStatistic request;
  // With no active example and 5 idle ones, Active is disabled and the choice falls to Whole.
  // Covered is disabled as well, because the last argument says there is no covered list.
  request.Examples.Init(0, 5, false);  // no learning example
  TFrmDescriptiveStatisticForm form(request);
  EXPECT_EQ(EnabledButtons(form.Examples), (std::vector<bool>{true, false, true, false}));
  EXPECT_FALSE(form.Examples->button(TExampleSetChoice::Active)->isChecked());
  EXPECT_TRUE(form.Examples->button(TExampleSetChoice::Whole)->isChecked());
  // A click is written to the request at once, without waiting for OK.
  form.Examples->button(TExampleSetChoice::Idle)->click();
  EXPECT_EQ(request.Examples.Checked, TExampleSetChoice::Idle);

  TFrmSelectScatter covered;
  // With a covered list, Covered becomes the single possible choice, even though neither of the
  // two other counts is zero.
  covered.Examples.Init(3, 5, true);
  TFrmSelectScatterForm scatter(covered);
  EXPECT_EQ(EnabledButtons(scatter.Examples), (std::vector<bool>{false, false, false, true}));
  EXPECT_TRUE(scatter.Examples->button(TExampleSetChoice::Covered)->isChecked());
  EXPECT_EQ(scatter.Examples->button(TExampleSetChoice::Idle)->text(), QStringLiteral("Inactive examples"));
}

TEST(StatForms, OkWithoutAnAttributeOnTheActivePageIsRefused) {
  platform::ScopedScriptedPort port;
  TFrmDescriptiveStatistic request;
  request.LstBoxCont.Assign({"x", "y"});
  request.LstBoxCat.Assign({"c"});
  TFrmDescriptiveStatisticForm form(request);
  EXPECT_EQ(form.windowTitle(), QStringLiteral("Descriptive statistics options"));
  EXPECT_EQ(form.Pages->tabText(1), QStringLiteral("Discrete variables"));
  // The discrete attribute is selected while the continuous page is in front. OK looks at the page
  // in front alone, so this selection does not help and the form is refused.
  form.LstBoxCat->item(0)->setSelected(true);  // on the other page
  form.accept();
  EXPECT_EQ(form.result(), QDialog::Rejected);
  ASSERT_EQ(port.MessageTexts(), std::vector<std::string>{"Wrong variable selection"});
  EXPECT_EQ(port.Messages[0].Kind, platform::MessageKind::Error);

  // Bringing the discrete page forward makes the selection made earlier count, so nothing has to
  // be selected again.
  form.Pages->setCurrentIndex(TFrmDescriptiveStatistic::DiscretePage);
  form.Median->setChecked(true);
  form.accept();
  EXPECT_EQ(form.result(), QDialog::Accepted);
  // Accepting copies the page, the selected flags and the check box back into the request, which
  // the caller reads after the form closes.
  EXPECT_EQ(request.ActivePage, TFrmDescriptiveStatistic::DiscretePage);
  EXPECT_EQ(request.LstBoxCat.Selected, std::vector<bool>{true});
  EXPECT_TRUE(request.Median);

  // The conditional dialog also wants a categorical attribute.
  TFrmStatCond cond;
  cond.LstBoxCont.Assign({"x", "y"});
  cond.CmbCategoricalItems = {"c", "d"};
  TFrmStatCondForm condForm(cond);
  EXPECT_EQ(condForm.windowTitle(), QStringLiteral("Conditionnal descriptive statistics"));
  // One continuous attribute is chosen but no categorical one, so OK is still refused.
  condForm.LstBoxCont->item(1)->setSelected(true);
  condForm.accept();
  EXPECT_EQ(condForm.result(), QDialog::Rejected);
  // The port keeps its messages across both forms: one from the first refusal above and one from
  // this one.
  EXPECT_EQ(port.MessageTexts().size(), 2u);
  condForm.CmbCategorical->setCurrentIndex(1);
  condForm.accept();
  EXPECT_EQ(condForm.result(), QDialog::Accepted);
  EXPECT_EQ(cond.CmbCategorical, 1);
  EXPECT_EQ(cond.LstBoxCont.Selected, (std::vector<bool>{false, true}));
}

TEST(StatForms, CrossTableListsStartOnTheFirstAttribute) {
  TFrmSelectVarChi2 request;
  request.Assign({"a", "b", "c"});
  TFrmSelectVarChi2Form form(request);
  EXPECT_EQ(form.windowTitle(), QStringLiteral("Select variables"));
  // Both lists start with their first attribute selected, so OK is possible straight away.
  EXPECT_TRUE(form.LstBox1->item(0)->isSelected());
  EXPECT_TRUE(form.LstBox2->item(0)->isSelected());
  EXPECT_EQ(form.LstBox1->selectionMode(), QAbstractItemView::ExtendedSelection);
  // Selecting an item from code adds to the selection and does not replace it, so the preselected
  // first item stays and the flags come out as true, false, true.
  form.LstBox2->item(2)->setSelected(true);
  form.accept();
  EXPECT_EQ(request.LstBox2.Selected, (std::vector<bool>{true, false, true}));
}

TEST(StatForms, ScatterOkWaitsForBothAxesAndTheMarkerAttribute) {
  TFrmSelectScatter plain;
  plain.LstBAttributes = {"x", "y"};
  TFrmSelectScatterForm form(plain);
  EXPECT_TRUE(form.Markers->isHidden());
  EXPECT_FALSE(form.BtnOK->isEnabled());
  // DropName returns whether the name was taken. A name absent from the request's attributes is
  // refused and the field stays empty.
  EXPECT_FALSE(form.EdX->DropName(QStringLiteral("class")));  // not a listed attribute
  EXPECT_TRUE(form.EdX->text().isEmpty());
  EXPECT_TRUE(form.EdX->DropName(QStringLiteral("x")));
  // One axis is not enough; the button waits for the second, and the name dropped there goes
  // straight into the request.
  EXPECT_FALSE(form.BtnOK->isEnabled());
  EXPECT_TRUE(form.EdY->DropName(QStringLiteral("y")));
  EXPECT_TRUE(form.BtnOK->isEnabled());
  EXPECT_EQ(plain.EdY, "y");

  TFrmSelectScatter marked;
  marked.LstBAttributes = {"x", "y"};
  marked.WithMarkers = true;
  marked.CmbMarkersItems = {"class"};
  TFrmSelectScatterForm markedForm(marked);
  EXPECT_FALSE(markedForm.Markers->isHidden());
  EXPECT_EQ(markedForm.Markers->title(), QStringLiteral(" Markers with ... "));
  markedForm.EdX->DropName(QStringLiteral("x"));
  // The same attribute may serve both axes, so what still holds OK back is the marker attribute,
  // which starts unchosen.
  markedForm.EdY->DropName(QStringLiteral("x"));
  EXPECT_FALSE(markedForm.BtnOK->isEnabled());
  markedForm.CmbMarkers->setCurrentIndex(0);
  EXPECT_TRUE(markedForm.BtnOK->isEnabled());
}

// The expected figures come from two columns of four examples: x = 1, 2, 3, 4 has mean 2.5 and
// maximum 4, and c = 1, 2, 2, 2 has mode 2.
TEST(StatForms, QuickStatisticsRecomputeOnEveryChangeOfAttribute) {
  InitDataModule();
  TListeVariable dataset;
  dataset.Init(4, 0);
  auto x = dataset.NewColumn("x", 4, 0);
  for (int i = 1; i <= 4; ++i) x->SetValue(i, float(i));
  // AddVariable takes over the column, so its values are filled in before the move and x is empty
  // afterwards.
  dataset.AddVariable(std::move(x));
  auto c = dataset.NewColumn("c", 4, 1);
  c->Categories->AddCategory(1, "a");
  c->Categories->AddCategory(2, "b");
  for (int i = 1; i <= 4; ++i) c->SetValue(i, i == 1 ? 1.0f : 2.0f);
  dataset.AddVariable(std::move(c));

  TFrmShowStat request(dataset);
  request.Attributes = {"x", "c"};
  request.Choose(0);
  // Installed after Choose and before the form, so the recorded cursors are those set while the
  // form is built and used.
  platform::ScopedScriptedPort port;
  TFrmShowStatForm form(request);
  EXPECT_EQ(form.windowTitle(), QStringLiteral("Consulter les statistiques..."));
  ASSERT_EQ(form.Fields.size(), 10u);
  EXPECT_EQ(form.Fields[TFrmShowStat::Moyenne]->text(), QStringLiteral("2.5000"));
  EXPECT_EQ(form.Fields[TFrmShowStat::Maximum]->text(), QStringLiteral("4.0000"));
  EXPECT_TRUE(form.Fields[0]->isReadOnly());
  // Changing the attribute recomputes every figure: the mode is filled for c, and the mean shows
  // -99999.0000 instead of keeping the 2.5000 of x.
  form.Attributes->setCurrentIndex(1);
  EXPECT_EQ(form.Fields[TFrmShowStat::Mode]->text(), QStringLiteral("2.0000"));
  EXPECT_EQ(form.Fields[TFrmShowStat::Moyenne]->text(), QStringLiteral("-99999.0000"));
  // The first cursor recorded is the busy one and the last is the default, so the form restores
  // the pointer when it has finished computing.
  EXPECT_EQ(port.Cursors.back(), platform::Cursor::Default);  // the hourglass while computing
  EXPECT_EQ(port.Cursors.front(), platform::Cursor::Busy);
}
