// "Import text file options" as a Qt form: the preview follows the choices,
// which go into the request.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>

#include "QtPort.h"
#include "UFrmAskOptionsText.h"
#include "UFrmAskOptionsTextForm.h"

using namespace varnel;
using namespace varnel::data;

namespace {

// Gives an empty string for a cell that has no item, so a comparison fails with readable text
// instead of crashing on a null item.
QString Cell(QTableWidget* grid, int row, int col) {
  QTableWidgetItem* item = grid->item(row, col);
  return item ? item->text() : QString();
}

}  // namespace

// Follows one dialog through its choices: nothing chosen, "Other" with a comma, a semicolon, the
// names row, and back to tabs. The preview is rebuilt after each change, while the options are
// read from the request after OK.
TEST(ImportOptionsForm, PreviewSplitsAtTheChosenDelimiterAndEnablesOk) {
  TFrmAskOptionsText request;
  request.SetPreviewLines({"a;b;c", "1;x;2", "3;y;4"});
  TFrmAskOptionsTextForm form(request);
  EXPECT_EQ(form.windowTitle(), QStringLiteral("Import text file options"));
  EXPECT_FALSE(form.OkButton()->isEnabled());
  EXPECT_FALSE(form.LabelsBox()->isEnabled());
  EXPECT_TRUE(form.CategoricalBox()->isChecked());
  EXPECT_FALSE(form.CategoricalBox()->isEnabled());
  // One fixed column plus one for the unsplit line, which gets the wide 650-pixel column. With ";"
  // the three fields give 1 + 3 = 4 columns of 80 pixels.
  EXPECT_EQ(form.Preview()->columnCount(), 2);
  EXPECT_EQ(form.Preview()->columnWidth(1), 650);
  EXPECT_EQ(Cell(form.Preview(), 1, 1), QStringLiteral("a;b;c"));

  form.DelimiterButton(2)->click();  // "Other" with ","
  // Choosing a delimiter is enough to enable OK, even if it splits nothing in the preview.
  EXPECT_TRUE(form.OkButton()->isEnabled());
  EXPECT_EQ(Cell(form.Preview(), 1, 1), QStringLiteral("a;b;c"));  // no "," in the lines
  form.OtherBox()->setEditText(QStringLiteral(";"));
  EXPECT_EQ(form.Preview()->columnCount(), 4);
  EXPECT_EQ(form.Preview()->columnWidth(1), 80);
  EXPECT_EQ(Cell(form.Preview(), 1, 2), QStringLiteral("b"));
  form.NamesBox()->setChecked(true);  // the names line goes to the fixed row
  // With names on, "a;b;c" moves up to row 0, so column 3 there holds "c" and row 1 now starts
  // with the first data line, "1;x;2".
  EXPECT_EQ(Cell(form.Preview(), 0, 3), QStringLiteral("c"));
  EXPECT_EQ(Cell(form.Preview(), 1, 1), QStringLiteral("1"));

  // Emptying the box selects the tab button, and that is why the accepted separator below is a
  // tab.
  form.OtherBox()->setEditText(QString());  // back to tabs
  EXPECT_TRUE(form.DelimiterButton(0)->isChecked());
  form.OkButton()->click();
  EXPECT_EQ(form.result(), QDialog::Accepted);
  const TTextReadOptions options = request.Options();
  EXPECT_TRUE(options.NamesRow);
  EXPECT_EQ(options.Separator, '\t');
}

TEST(ImportOptionsForm, IsRegisteredUnderTheDialogsClassName) {
  // Registration comes first, because the lookup by class name finds a form only once it has been
  // entered.
  RegisterAskOptionsTextForm();
  EXPECT_TRUE(platform::qt::HasDialog("TFrmAskOptionsText"));
}
