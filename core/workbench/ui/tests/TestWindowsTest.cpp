// The windows and dialogs of testing, classification and scores.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "core/data/ui/U_SaveCopyGridView.h"
#include "core/data/ui/UGridView.h"
#include "core/workbench/ui/UTestWindows.h"
#include "core/workbench/UTestCommands.h"

using namespace varnel;
using namespace varnel::workbench;

TEST(TestWindows, ScoresNeedAClassValueAndMayBePureOnly) {
  TFrmPrmScores request;
  request.LstValuesClass = {"a", "b"};
  // Turning this off must disable button 1 of the group, which leaves RgPrm at 0 when the form is
  // accepted.
  request.AffectationEnabled = false;
  TFrmPrmScoresForm form(request);
  // No row is selected when the form opens, so OK stays disabled until a class value is picked.
  EXPECT_FALSE(form.BtnOK->isEnabled());
  EXPECT_FALSE(form.RgPrm->button(1)->isEnabled());
  form.LstValuesClass->setCurrentRow(1);
  EXPECT_TRUE(form.BtnOK->isEnabled());
  form.accept();
  // Selected is the row counted from 0, so 1 stands for "b".
  EXPECT_EQ(request.Selected, 1);
  EXPECT_EQ(request.RgPrm, 0);
}

TEST(TestWindows, TheConfusionMatrixWindowShowsItsTableAndCost) {
  auto result = std::make_shared<TConfusionMatrixResult>();
  result->Title = "Confusion matrix : Test set on iris.fvm";
  result->GroupCaption = " class ";
  result->StatusText = "Cost : 0.2500";
  result->Table->Init(2, 2);
  result->Table->SetPrecision(0);
  result->Table->PutCell(1, 0, "a");
  // Index 0 is the table's heading, so cell (1, 1) appears as the model's (0, 0). Precision 0
  // makes the value print as "3", not with decimals.
  result->Table->PutValue(1, 1, 3);
  TFrmConfusionMatrix window(result);
  EXPECT_EQ(window.windowTitle(), QStringLiteral("Confusion matrix : Test set on iris.fvm"));
  EXPECT_EQ(window.Grp->title(), QStringLiteral(" class "));
  EXPECT_EQ(window.StBar->text(), QStringLiteral("Cost : 0.2500"));
  EXPECT_EQ(window.SvConfusionMatrix->model()->index(0, 0).data().toString(), QStringLiteral("3"));
}

TEST(TestWindows, AnotherDatasetShowsItsGrid) {
  InitDataModule();
  auto dataset = std::make_shared<TAnotherDataset>();
  dataset->Grid.New(3, 2);
  // PutCell takes the column, then the row, both from 1: (2, 3) is the model's row 2, column 1.
  // The text "7.5" comes back as "7.50" because the grid formats it as a number.
  dataset->Grid.PutCell(2, 3, "7.5");
  {
    TFrmAnotherDataset window(dataset);
    EXPECT_EQ(window.View->model()->rowCount(), 3);
    EXPECT_EQ(window.View->model()->index(2, 1).data().toString(), QStringLiteral("7.50"));
  }
  // The inner block destroys the window first; a count of 1 then proves that it gave up its share
  // of the dataset.
  EXPECT_EQ(dataset.use_count(), 1);
}
