// The text formats' dialogs as Qt forms: the import options with the preview
// and the export options, each writing its answers into its request.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>

#include "core/data/dialogs/askex.h"
#include "core/data/dialogs/askex2.h"
#include "core/data/dialogs/AskExVrn.h"
#include "core/data/dialogs/UFrmAskOptionsText.h"
#include "core/data/ui/UTextFormatForms.h"

using namespace varnel;
using namespace varnel::data;

namespace {

// An empty cell may have no item in a QTableWidget, so a null item reads as an empty text and a
// wrong cell fails the comparison instead of crashing the test.
QString Cell(QTableWidget* grid, int row, int col) {
  QTableWidgetItem* item = grid->item(row, col);
  return item ? item->text() : QString();
}

}  // namespace

// Row 0 is the fixed row and column 0 a leading column, so the first field of the first data line
// sits in cell (1, 1). Each change of the controls must refresh the grid at once, since the test
// reads it straight after.
TEST(ImportOptionsForm, PreviewSplitsAtTheChosenDelimiterAndEnablesOk) {
  TFrmAskOptionsText request;
  request.SetPreviewLines({"a;b;c", "1;x;2", "3;y;4"});
  TFrmAskOptionsTextForm form(request);
  EXPECT_EQ(form.windowTitle(), QStringLiteral("Import text file options"));
  // Nothing is chosen yet, so the dialog cannot be accepted and each line stays whole in one 650
  // wide column.
  EXPECT_FALSE(form.OkButton()->isEnabled());
  EXPECT_FALSE(form.LabelsBox()->isEnabled());
  EXPECT_TRUE(form.CategoricalBox()->isChecked());
  EXPECT_FALSE(form.CategoricalBox()->isEnabled());
  EXPECT_EQ(form.Preview()->columnCount(), 2);
  EXPECT_EQ(form.Preview()->columnWidth(1), 650);
  EXPECT_EQ(Cell(form.Preview(), 1, 1), QStringLiteral("a;b;c"));

  form.DelimiterButton(2)->click();  // "Other" with ","
  EXPECT_TRUE(form.OkButton()->isEnabled());
  EXPECT_EQ(Cell(form.Preview(), 1, 1), QStringLiteral("a;b;c"));  // no "," in the lines
  // Typing a delimiter splits the lines again: "a;b;c" gives three fields, plus the leading column
  // makes four, and the width drops from 650 to 80.
  form.OtherBox()->setEditText(QStringLiteral(";"));
  EXPECT_EQ(form.Preview()->columnCount(), 4);
  EXPECT_EQ(form.Preview()->columnWidth(1), 80);
  EXPECT_EQ(Cell(form.Preview(), 1, 2), QStringLiteral("b"));
  form.NamesBox()->setChecked(true);  // the names line goes to the fixed row
  EXPECT_EQ(Cell(form.Preview(), 0, 3), QStringLiteral("c"));
  EXPECT_EQ(Cell(form.Preview(), 1, 1), QStringLiteral("1"));

  // An emptied "Other" box moves the choice to button 0, and the options read after OK then carry
  // the tab character.
  form.OtherBox()->setEditText(QString());  // back to tabs
  EXPECT_TRUE(form.DelimiterButton(0)->isChecked());
  form.OkButton()->click();
  EXPECT_EQ(form.result(), QDialog::Accepted);
  const TTextReadOptions options = request.Options();
  EXPECT_TRUE(options.NamesRow);
  EXPECT_EQ(options.Separator, '\t');
}

// Each form is given its request by reference, and the test reads the answers back from the
// request after accept().
TEST(ExportOptionsForms, AnswersGoIntoTheRequests) {
  TListeVariable dataset;
  dataset.Init(1, 3);
  TFrmAskEx request;
  request.Attributes.Fill(dataset);
  TFrmAskExForm form(request);
  // Three attributes give four rows: row 0 stands for all of them and rows 1 to 3 for one each.
  // Deselecting row 0 and selecting rows 2 and 3 gives "011", one character per attribute.
  EXPECT_EQ(form.Attributes()->count(), 4);
  EXPECT_TRUE(form.Attributes()->item(0)->isSelected());
  EXPECT_TRUE(form.DelimiterButton(0)->isChecked());
  form.Attributes()->item(0)->setSelected(false);
  form.Attributes()->item(2)->setSelected(true);
  form.Attributes()->item(3)->setSelected(true);
  form.NamesBox()->setChecked(true);
  QTest::mouseClick(form.OtherEdit(), Qt::LeftButton);  // clicking the box chooses "Other"
  EXPECT_TRUE(form.DelimiterButton(2)->isChecked());
  form.OtherEdit()->setText(QStringLiteral(";"));
  form.accept();
  EXPECT_EQ(request.Attributes.Chosen(), "011");
  EXPECT_TRUE(request.VariablesNames);
  EXPECT_FALSE(request.ExamplesLabels);
  EXPECT_EQ(request.Separator(), ';');

  TFrmAskEx2 variables;
  variables.Attributes.Fill(dataset);
  variables.LabelBoxVisible = false;
  TFrmAskEx2Form form2(variables);
  EXPECT_TRUE(form2.LabelBox()->isHidden());
  // A hidden label box must not count, even when it is checked: LabelIsFirstColumn() stays false.
  // The untouched list keeps row 0 selected, hence "111".
  form2.LabelBox()->setChecked(true);
  form2.accept();
  EXPECT_FALSE(variables.LabelIsFirstColumn());
  EXPECT_EQ(variables.Attributes.Chosen(), "111");

  TFrmAskExVrn vrn;
  vrn.ClassChoices = {"k", "m"};
  TFrmAskExVrnForm form3(vrn);
  EXPECT_EQ(form3.ClassBox()->currentIndex(), 0);
  form3.TitleEdit()->setText(QStringLiteral("Titre"));
  form3.ClassBox()->setCurrentIndex(1);
  form3.accept();
  EXPECT_EQ(vrn.Title, "Titre");
  EXPECT_EQ(vrn.ChosenClass(), "m");
}
