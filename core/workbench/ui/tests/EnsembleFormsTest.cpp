// The strategy chooser's form: OK stays off until an item is clicked, the
// panel shows the chosen caption; the members' error-rate window shows its
// table.
#include <gtest/gtest.h>

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>

#include "core/workbench/UCalcParameters.h"
#include "core/workbench/ensembles/UCalcBaggingLearning.h"
#include "core/workbench/ensembles/UCalcNumericalNormalization.h"
#include "core/workbench/ui/UEnsembleForms.h"

namespace varnel::workbench {
namespace {

TEST(EnsembleForms, TheChooserEnablesOkOnceAStrategyIsClicked) {
  InitCalcParameters();
  TFrmSelectAggregation chooser;
  TStrategyChooserForm form(chooser, TFrmSelectAggregation::Caption);
  // The dialog takes its title from the static Caption of the chooser type, passed to it as an
  // argument.
  EXPECT_EQ(form.windowTitle(), "Aggregation strategy");
  QPushButton* ok = nullptr;
  // The buttons are told apart by their text. The null check that follows stops the test before a
  // missing OK button is dereferenced.
  for (auto* b : form.findChildren<QPushButton*>())
    if (b->text() == "OK") ok = b;
  ASSERT_NE(ok, nullptr);
  EXPECT_FALSE(ok->isEnabled());
  auto* list = form.findChild<QListWidget*>("Strategies");
  ASSERT_EQ(list->count(), 7);
  // Rows count from 0, so row 3 is the fourth strategy. Making it current sends its caption to the
  // chooser passed by reference and to the label, and the two must agree.
  list->setCurrentRow(3);
  EXPECT_TRUE(ok->isEnabled());
  EXPECT_EQ(chooser.Chosen, "Boosting [Adaboost, Arc-fs] (Ambery & Lowick, 1995)");
  EXPECT_EQ(form.findChild<QLabel*>("PnlSelected")->text().toStdString(), chooser.Chosen);
}

TEST(EnsembleForms, TheErrorRateWindowShowsEveryMember) {
  auto result = std::make_shared<TResultBagging>();
  result->SetRate(1, 0.25);
  result->SetRate(2, 0.125);
  TFrmResultBagging window(result);
  EXPECT_EQ(window.windowTitle(), "Classifiers error rate");
  auto* view = window.findChild<QTableView*>();
  ASSERT_NE(view, nullptr);
  // Members are numbered from 1 but table sections from 0: section 1 is member 2, whose rate 0.125
  // is printed with four decimals as 0.1250.
  EXPECT_EQ(view->model()->headerData(1, Qt::Vertical).toString().toStdString(), "Classifier 2");
  EXPECT_EQ(view->model()->headerData(0, Qt::Horizontal).toString().toStdString(), "Error rate");
  EXPECT_EQ(view->model()->data(view->model()->index(1, 0)).toString().toStdString(), "0.1250");
}

}  // namespace
}  // namespace varnel::workbench
