// The forms that define the analysis: what they show, what they let through
// and what they hand back.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDropEvent>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

#include "core/data/counting/UTableauCroise.h"
#include "core/data/counting/UVecteur.h"
#include "core/data/grid/Apprentissage_SelectVar.h"
#include "core/data/testing/ColumnFixtures.h"
#include "core/workbench/UFrmFixerClassValue.h"
#include "core/workbench/UFrmFixerCouts.h"
#include "core/workbench/UFrmFixerPriors.h"
#include "core/workbench/ui/UAnalysisDefinitionForms.h"
#include "platform/qt/QtPort.h"
#include "platform/ScriptedPort.h"

using namespace varnel;
using namespace varnel::workbench;
using varnel::test::ContinuousColumn;
using varnel::test::DiscreteColumn;

namespace {

// The codes start at 1 while table rows and combo indexes start at 0, so c is code 3 but row 2.
std::unique_ptr<TDataVar> ThreeClasses() { return DiscreteColumn("class", {{1, "a"}, {2, "b"}, {3, "c"}}, {1, 2, 3}); }

// The form must already have put an item in the cell, since QTableWidget::item gives null for a
// cell without one.
void SetCell(QTableWidget* table, int row, int column, const char* text) {
  table->item(row, column)->setText(QString::fromLatin1(text));
}

}  // namespace

TEST(AnalysisDefinitionForms, AttributeSelectionTakesDropsByTheDialogsRules) {
  std::vector<std::unique_ptr<TDataVar>> columns;
  columns.push_back(ContinuousColumn("x", {1}));
  columns.push_back(DiscreteColumn("colour", {{1, "red"}}, {1}));
  columns.push_back(DiscreteColumn("play", {{1, "yes"}}, {1}));
  TFrmSelectVar request;
  // With 0 the first radio button is checked, and the drop further down then takes discrete
  // columns only.
  request.RgType = 0;
  for (auto& c : columns) {
    // The names and the column pointers are parallel lists. The pointers are borrowed from
    // columns, which therefore has to outlive the form.
    request.LstBoxVar.push_back(c->Name);
    request.LstBoxVarColumns.push_back(c.get());
  }
  TFrmSelectVarForm form(request);
  EXPECT_EQ(form.windowTitle(), QStringLiteral("Attribute selection"));
  ASSERT_EQ(form.LstBoxVar->count(), 3);
  EXPECT_FALSE(form.LstBoxVar->item(0)->icon().isNull());
  EXPECT_TRUE(form.RgType[0]->isChecked());
  EXPECT_EQ(form.RgType[2]->text(), QStringLiteral("Both"));
  EXPECT_FALSE(form.RgType[0]->isEnabled());  // set by the method, not by the user
  EXPECT_TRUE(form.EdClass->isReadOnly());
  EXPECT_FALSE(form.BtnOk->isEnabled());

  // The class: the current item of " Variables ", when it may be one.
  form.LstBoxVar->setCurrentRow(0);
  // Row 0 is x, a continuous column, so it is refused as the class; row 2, the discrete play, is
  // accepted.
  EXPECT_FALSE(form.ClassDragOver());
  form.LstBoxVar->setCurrentRow(2);
  ASSERT_TRUE(form.ClassDragOver());
  form.DropOnClass();
  EXPECT_EQ(form.EdClass->text(), QStringLiteral("play"));
  // A class alone is not enough: OK waits until there is an attribute as well.
  EXPECT_FALSE(form.BtnOk->isEnabled());

  // Everything selected and dropped on " Attributes ": only discrete, no class.
  form.LstBoxVar->selectAll();
  form.DropOnAttributes();
  // Of the three selected rows, x is refused as continuous and play because it is now the class,
  // which leaves colour alone.
  ASSERT_EQ(form.LstBoxAttributes->count(), 1);
  EXPECT_EQ(form.LstBoxAttributes->item(0)->text(), QStringLiteral("colour"));
  EXPECT_TRUE(form.BtnOk->isEnabled());
  // The request follows the drops at once, without accept() having been called.
  EXPECT_EQ(request.LstBoxAttributes, std::vector<std::string>{"colour"});
  EXPECT_EQ(request.EdClass, "play");

  // A drop that does not come from this dialog's " Variables " is not taken,
  // not even items of a list.
  std::unique_ptr<QMimeData> mime(form.LstBoxVar->model()->mimeData({form.LstBoxVar->model()->index(0, 0)}));
  ASSERT_TRUE(mime);
  // The events are built by hand and sent straight to the viewport, so they carry no source widget
  // even though the data comes from the right list.
  QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(form.LstBoxAttributes->viewport(), &enter);
  EXPECT_FALSE(enter.isAccepted());
  QDropEvent drop(QPointF(5, 5), Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(form.LstBoxAttributes->viewport(), &drop);
  EXPECT_EQ(form.LstBoxAttributes->count(), 1);
}

TEST(AnalysisDefinitionForms, TheCostFormStaysOpenUntilEveryCostIsAWholeNumber) {
  platform::ScopedScriptedPort port;
  auto cls = ThreeClasses();
  TTableauCroise costs(3, 3);
  // The table of costs counts from 1, actual class first: cell (1, 2) appears in the grid as
  // item(0, 1).
  costs.SetValue(1, 2, 4);
  TFrmFixerCouts request;
  request.FormShow(*cls, costs);
  TFrmFixerCoutsForm form(request);
  EXPECT_EQ(form.windowTitle(), QStringLiteral("Misclassification costs"));
  EXPECT_FALSE(form.windowFlags() & Qt::WindowCloseButtonHint);
  EXPECT_EQ(form.StgCouts->horizontalHeaderItem(2)->text(), QStringLiteral("c"));
  EXPECT_EQ(form.StgCouts->verticalHeaderItem(0)->text(), QStringLiteral("a"));
  EXPECT_EQ(form.StgCouts->item(0, 1)->text(), QStringLiteral("4"));  // actual a, predicted b

  // 1.5 is a number but not a whole one, so accept() reports it and leaves the dialog open.
  SetCell(form.StgCouts, 2, 0, "1.5");
  form.accept();
  EXPECT_NE(form.result(), QDialog::Accepted);
  EXPECT_EQ(port.MessageTexts(), std::vector<std::string>{"One (or several) costs values are wrong"});

  // Only wholeness is checked, not the sign: -1 passes.
  SetCell(form.StgCouts, 2, 0, "-1");
  form.accept();
  EXPECT_EQ(form.result(), QDialog::Accepted);
  ASSERT_TRUE(request.StoreCosts(costs));
  // Grid row 2, column 0 comes back as cost (3, 1), and the cost that was not edited keeps its 4.
  EXPECT_EQ(costs.GetValue(3, 1), -1);
  EXPECT_EQ(costs.GetValue(1, 2), 4);

  // This form works on the request that was just confirmed. Cancelling has to withdraw that
  // confirmation, otherwise StoreCosts would write the costs again.
  TFrmFixerCoutsForm cancelled(request);
  cancelled.reject();
  EXPECT_FALSE(request.Confirmed);
  EXPECT_FALSE(request.StoreCosts(costs));
}

TEST(AnalysisDefinitionForms, ThePriorsFormStaysOpenUntilThePriorsAndTheSizeAreRight) {
  platform::ScopedScriptedPort port;
  auto cls = ThreeClasses();
  TVecteur priors(3);
  TFrmFixerPriors request;
  request.FormShow(*cls, priors);
  TFrmFixerPriorsForm form(request);
  EXPECT_EQ(form.windowTitle(), QStringLiteral("Priors class distribution"));
  EXPECT_FALSE(form.windowFlags() & Qt::WindowCloseButtonHint);
  EXPECT_EQ(form.StgPriors->horizontalHeaderItem(0)->text(), QStringLiteral("Frequencies"));
  EXPECT_EQ(form.StgPriors->verticalHeaderItem(1)->text(), QStringLiteral("b"));
  // The priors passed in were never filled, and the size field then shows 100.
  EXPECT_EQ(form.EdSize->text(), QStringLiteral("100"));

  SetCell(form.StgPriors, 0, 0, "0.5");
  SetCell(form.StgPriors, 1, 0, "0.3");
  // 0.5 + 0.3 + 0.22 = 1.02, too far from 1 to be accepted.
  SetCell(form.StgPriors, 2, 0, "0.22");
  form.accept();
  EXPECT_NE(form.result(), QDialog::Accepted);
  // The sum is now 1.005, which is within the tolerance, so the next refusal can only come from
  // the size.
  SetCell(form.StgPriors, 2, 0, "0.205");
  form.EdSize->setText(QStringLiteral("abc"));
  form.accept();
  EXPECT_NE(form.result(), QDialog::Accepted);
  // Each refused accept() added one message: first the priors, then the size.
  EXPECT_EQ(port.MessageTexts(), (std::vector<std::string>{"One (or several) priors values are wrong",
                                                           "The size of population must be a positive number"}));
  form.EdSize->setText(QStringLiteral("60"));
  form.accept();
  EXPECT_EQ(form.result(), QDialog::Accepted);
  ASSERT_TRUE(request.StorePriors(priors));
  // Element 0 holds the population size and the priors follow from element 1, in the order of the
  // classes.
  EXPECT_EQ(priors.Data, (std::vector<float>{60, 0.5f, 0.3f, 0.205f}));
}

TEST(AnalysisDefinitionForms, ThePositiveClassFormOffersTheCategories) {
  auto cls = ThreeClasses();
  TFrmFixerClassePositive request;
  // The second argument is an index from 0, not a category code: 1 selects b.
  request.FormShow(*cls, 1);
  TFrmFixerClassePositiveForm form(request);
  EXPECT_EQ(form.windowTitle(), QStringLiteral("Positive class value"));
  EXPECT_EQ(form.GbClass->title(), QStringLiteral(" class "));
  ASSERT_EQ(form.CmbPositiveValue->count(), 3);
  EXPECT_EQ(form.CmbPositiveValue->currentText(), QStringLiteral("b"));
  form.CmbPositiveValue->setCurrentIndex(2);
  form.accept();
  // The chosen index reaches the request on accept(); 2 stands for c.
  EXPECT_EQ(request.ItemIndex, 2);
}

TEST(AnalysisDefinitionForms, TheFormsAreRegisteredUnderTheirDialogsNames) {
  RegisterAnalysisDefinitionForms();
  // No port object is created here, so the registrations do not depend on one.
  for (const char* name : {"TFrmSelectVar", "TFrmFixerCouts", "TFrmFixerPriors", "TFrmFixerClassePositive"})
    EXPECT_TRUE(platform::qt::HasDialog(name)) << name;
}
