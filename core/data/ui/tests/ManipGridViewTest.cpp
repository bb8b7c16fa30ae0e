// The editing level on screen: the data grid's pop-up menu, header selection
// and double clicks, and the forms of the editing dialogs.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>

#include "core/data/ui/IOGridForms.h"
#include "core/data/ui/UManipGridForms.h"
#include "core/data/ui/UManipGridView.h"
#include "platform/ScriptedPort.h"

using namespace varnel;
using namespace varnel::data;

namespace {

// Examples e1..e4 of the attributes A (continuous, 10 + i) and K (discrete,
// categories one (1) and two (2)).
std::unique_ptr<TListeVariable> Sample() {
  // With i from 1 to 4, A holds 11, 12, 13, 14. K holds 1 + i % 2, that is 2, 1, 2, 1, shown as
  // two, one, two, one, so neighbouring rows can be told apart in both columns.
  auto d = std::make_unique<TListeVariable>();
  d->Init(4, 0);
  auto a = std::make_unique<TDataVar>("A", nullptr, 4, 0);
  auto k = std::make_unique<TDataVar>("K", nullptr, 4, 1);
  k->Categories->AddCategory(1, "one");
  k->Categories->AddCategory(2, "two");
  for (int32_t i = 1; i <= 4; ++i) {
    a->SetValue(i, static_cast<float>(10 + i));
    k->SetValue(i, static_cast<float>(1 + i % 2));
    d->SetLabel(i, "e" + std::to_string(i));
  }
  d->AddVariable(std::move(a));
  d->AddVariable(std::move(k));
  return d;
}

// Keeps the grid as a plain member and releases the view in TearDown, before the grid it refers to
// is destroyed. The scripted port is declared first, so it is still in place when the grid goes.
class ManipGridView : public ::testing::Test {
 protected:
  void SetUp() override {
    InitDataModule();
    Grid.ReplaceDataset(Sample());
    View = std::make_unique<TManipGridView>(Grid);
    View->resize(500, 300);
    View->show();
    QApplication::processEvents();
  }
  void TearDown() override { View.reset(); }

  // Gives the middle of a header section in viewport coordinates. The section's position runs
  // along y for the row header and along x for the column header; the other coordinate is half the
  // header's thickness.
  QPoint SectionCenter(QHeaderView* header, int section) {
    const int at = header->sectionViewportPosition(section) + header->sectionSize(section) / 2;
    return header->orientation() == Qt::Vertical ? QPoint(header->width() / 2, at) : QPoint(at, header->height() / 2);
  }

  platform::ScopedScriptedPort Port;
  TManipGrid Grid;
  std::unique_ptr<TManipGridView> View;
};

QStringList Texts(QMenu* menu) {
  QStringList texts;
  // Leaves hidden actions out and writes separators as "-", so the list matches what a user would
  // see.
  for (QAction* a : menu->actions())
    if (a->isVisible()) texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
  return texts;
}

}  // namespace

TEST_F(ManipGridView, ThePopupMenuHoldsTheEditingCommands) {
  QMenu* popup = View->PopupMenu();
  EXPECT_EQ(Texts(popup), (QStringList{"-", "C&ut", "&Copy selection", "&Paste", "&Replace...", "-", "&Examples",
                                       "&Variables"}));
  // Position 6 counts the two separators and the four clipboard and replace commands that come
  // before "&Examples".
  QMenu* examples = popup->actions().at(6)->menu();
  ASSERT_NE(examples, nullptr);
  EXPECT_EQ(Texts(examples), (QStringList{"&Add...", "&Delete", "-", "&Define labels..."}));
  // The command has an action although the menu does not show it, so its lookup must not return
  // null.
  EXPECT_FALSE(View->CommandAction(TManipCommand::MoveExamples)->isVisible());
  EXPECT_EQ(View->CommandAction(TManipCommand::DefineLabels)->property("HelpContext").toInt(), 120);

  // The file level's menu goes first.
  View->AddMenuFirst(NewGridPopupMenu(Grid, View.get()));
  // The separator that opened the menu now stands between "&File" and "C&ut", so the number of
  // entries rises only from 8 to 9.
  EXPECT_EQ(Texts(popup).mid(0, 3), (QStringList{"&File", "-", "C&ut"}));
  EXPECT_EQ(Texts(popup).size(), 9);

  // Columns 1 to 2 and rows 2 to 3. Example 2 is 12 with code 1 and example 3 is 13 with code 2;
  // the labels are copied instead of the codes, with tabs between cells and a line end after each
  // row.
  Grid.SetSelection({1, 2, 2, 3});
  View->CommandAction(TManipCommand::CopySelection)->trigger();
  EXPECT_EQ(Port.Clipboard, "12\tone\r\n13\ttwo\r\n");
}

TEST_F(ManipGridView, HeaderPressesSelectWholeRowsAndTheMenuDeletesThem) {
  QHeaderView* rows = View->verticalHeader();
  // Header section 1 is grid row 2. The shift-press on section 2 extends the selection to row 3,
  // and the rectangle starts at column 0 because whole rows include the label column.
  QTest::mousePress(rows->viewport(), Qt::LeftButton, Qt::NoModifier, SectionCenter(rows, 1));
  QTest::mouseRelease(rows->viewport(), Qt::LeftButton, Qt::NoModifier, SectionCenter(rows, 1));
  QTest::mousePress(rows->viewport(), Qt::LeftButton, Qt::ShiftModifier, SectionCenter(rows, 2));
  QTest::mouseRelease(rows->viewport(), Qt::LeftButton, Qt::ShiftModifier, SectionCenter(rows, 2));
  EXPECT_EQ(Grid.Selection(), (TGridRect{0, 2, 2, 3}));
  EXPECT_TRUE(View->selectionModel()->isRowSelected(1, {}));
  EXPECT_TRUE(View->selectionModel()->isRowSelected(2, {}));
  EXPECT_FALSE(View->selectionModel()->isRowSelected(0, {}));

  // Removes e2 and e3. The rows left are e1 and e4, so the second header must now read "e4".
  View->CommandAction(TManipCommand::DeleteExamples)->trigger();
  EXPECT_EQ(Grid.GetExampleCount(), 2);
  EXPECT_EQ(View->model()->rowCount(), 2);
  EXPECT_EQ(View->model()->headerData(1, Qt::Vertical).toString(), QStringLiteral("e4"));
}

TEST_F(ManipGridView, DoubleClicksOnHeadersOpenTheAttributeListOrTheLabels) {
  QHeaderView* cols = View->horizontalHeader();
  QTest::mousePress(cols->viewport(), Qt::LeftButton, Qt::NoModifier, SectionCenter(cols, 1));
  QTest::mouseRelease(cols->viewport(), Qt::LeftButton, Qt::NoModifier, SectionCenter(cols, 1));
  // A whole column includes the header row, so the rectangle runs from row 0 to row 4 in column 2.
  EXPECT_EQ(Grid.Selection(), (TGridRect{2, 0, 2, 4}));
  EXPECT_TRUE(View->selectionModel()->isColumnSelected(1, {}));
  QTest::mouseDClick(cols->viewport(), Qt::LeftButton, Qt::NoModifier, SectionCenter(cols, 1));

  QHeaderView* rows = View->verticalHeader();
  // Queued only after the attribute list has been opened by the first double click, so this answer
  // goes to the label dialog. The cast depends on that order, because the handler receives just
  // the base class.
  Port.Dialogs.push_back([](platform::DialogRequest& r) {
    static_cast<TFrmChangeNames&>(r).Width = "120";
    return true;
  });
  QTest::mousePress(rows->viewport(), Qt::LeftButton, Qt::NoModifier, SectionCenter(rows, 0));
  QTest::mouseDClick(rows->viewport(), Qt::LeftButton, Qt::NoModifier, SectionCenter(rows, 0));
  EXPECT_EQ(Port.DialogClasses, (std::vector<std::string>{"Tfrmlistevar", "TFrmChangeNames"}));
  // The width typed as text in the dialog must reach the row header in pixels.
  EXPECT_EQ(rows->width(), 120);
}

TEST_F(ManipGridView, ClipboardKeysReachTheGrid) {
  // Sets one current cell, so the copy consists of a single value followed by a line end.
  Grid.FocusCell(1, 1);
  View->setFocus();
  QTest::keyClick(View.get(), Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(Port.Clipboard, "11\r\n");
  // Two lines pasted at (1, 1) run downwards: 7 goes into example 1 and 8 into example 2. The last
  // line has no line end and must be taken all the same.
  Port.SetClipboardText("7\r\n8");
  QTest::keyClick(View.get(), Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(Grid.GetDataset().GetVariable(0)->GetValue(2), 8.f);
  EXPECT_EQ(View->model()->index(1, 0).data().toString(), QStringLiteral("8.00"));
}

// ---- forms -------------------------------------------------------------------------------

TEST(ManipGridForms, ReplaceTakesOnlyDigitsAsReplacement) {
  TFrmAskReplace r;
  TFrmAskReplaceForm form(r);
  EXPECT_EQ(form.windowTitle(), QStringLiteral("Remplace"));
  QTest::keyClicks(form.SearchEdit(), "2.5");
  // The letters, the minus sign and the point are refused, so of "a3-b7." the field keeps "37".
  // The search field takes the point in "2.5".
  QTest::keyClicks(form.ReplaceEdit(), "a3-b7.");
  form.WholeWordBox()->setChecked(true);
  form.accept();
  EXPECT_EQ(r.Search, "2.5");
  EXPECT_EQ(r.Replace, "37");
  EXPECT_TRUE(r.WholeWord);
  EXPECT_NE(form.findChild<QLabel*>(), nullptr);
}

TEST(ManipGridForms, InsertFormsGiveCountTargetAndPlace) {
  TFrmAddVars vars;
  vars.Items = {"A", "B", "C"};
  vars.ItemIndex = 1;
  // One form class serves both kinds of request. The starting count, target and place come from
  // the request, and accept writes the choices back as the text "3", index 2 and true.
  TFrmInsertForm form(vars);
  EXPECT_EQ(form.windowTitle(), QStringLiteral("Add variables"));
  EXPECT_EQ(form.CountEdit()->text(), QStringLiteral("1"));
  EXPECT_EQ(form.TargetList()->currentText(), QStringLiteral("B"));
  EXPECT_FALSE(form.AfterButton()->isChecked());
  form.CountEdit()->setText(QStringLiteral("3"));
  form.TargetList()->setCurrentIndex(2);
  form.AfterButton()->setChecked(true);
  form.accept();
  EXPECT_EQ(vars.Count, "3");
  EXPECT_EQ(vars.ItemIndex, 2);
  EXPECT_TRUE(vars.After);

  TFrmDeplacer move;
  move.Label1 = SMoveExamplesTo;
  move.Items = {"e1", "e2"};
  TFrmInsertForm moveForm(move);
  EXPECT_EQ(moveForm.windowTitle(), QStringLiteral("Move..."));
  // A move has no number to ask for, so the count field is not created and callers must expect
  // null here.
  EXPECT_EQ(moveForm.CountEdit(), nullptr);
  // The label has no accessor, so the texts of the form's labels are collected and searched.
  QStringList labels;
  for (QLabel* l : moveForm.findChildren<QLabel*>()) labels << l->text();
  EXPECT_TRUE(labels.contains(QStringLiteral("Coller les observations à déplacer")));
  moveForm.TargetList()->setCurrentIndex(1);
  moveForm.accept();
  EXPECT_EQ(move.ItemIndex, 1);
}

TEST(ManipGridForms, LabelFormTypesIntoTheLabelsAndKeepsTheWidth) {
  InitDataModule();
  platform::ScopedScriptedPort port;
  // The request works on this dataset by reference, so the dataset is created first and outlives
  // both the request and the form.
  auto d = Sample();
  TFrmChangeNames r(*d);
  TFrmChangeNamesForm form(r);
  form.show();
  EXPECT_EQ(form.windowTitle(), QStringLiteral("Modify labels"));
  EXPECT_EQ(form.WidthEdit()->text(), QStringLiteral("100"));
  TLabelGridView* view = form.LabelView();
  EXPECT_EQ(view->model()->rowCount(), 4);
  // The row headers show numbers here, since the labels themselves are the cells being edited.
  EXPECT_EQ(view->model()->headerData(2, Qt::Vertical).toString(), QStringLiteral("3"));
  // Model row 1 is example 2, which is why the typed text is looked up with GetLabel(2) after
  // accept.
  view->setCurrentIndex(view->model()->index(1, 0));
  view->setFocus();
  QTest::keyClicks(view, "zz");
  EXPECT_EQ(view->model()->index(1, 0).data().toString(), QStringLiteral("zz"));
  QStringList menu;
  for (QAction* a : form.LabelMenu()->actions()) menu << a->text();
  EXPECT_EQ(menu, (QStringList{"Couper", "Copier", "Coller"}));
  form.WidthEdit()->setText(QStringLiteral("60"));
  form.accept();
  EXPECT_EQ(d->GetLabel(2), "zz");
  // The width is kept as text in the form and read back from the request as the number 60.
  EXPECT_EQ(r.LabelColumnWidth(), 60);
}

TEST(ManipGridForms, VariablesListShowsTheCategoriesEditorForDiscreteAttributes) {
  InitDataModule();
  platform::ScopedScriptedPort port;
  auto d = Sample();
  Tfrmlistevar r(*d);
  TfrmlistevarForm form(r);
  form.show();
  EXPECT_EQ(form.windowTitle(), QStringLiteral("Variables list"));
  EXPECT_EQ(form.CountLabel()->text(), QStringLiteral("There is 2 variables in this dataset"));
  QTableWidget* grid = form.AttributeGrid();
  EXPECT_EQ(grid->rowCount(), 2);
  EXPECT_EQ(grid->horizontalHeaderItem(3)->text(), QStringLiteral("Categories"));
  // Row 1 is K, whose two categories are counted in column 3.
  EXPECT_EQ(grid->item(1, 3)->text(), QStringLiteral("2"));
  EXPECT_FALSE(form.CategoriesEditor()->isVisible());
  EXPECT_EQ(form.width(), 531);

  // Selecting the discrete attribute shows the categories editor, and the form widens from 531 to
  // 740 to make room for it.
  grid->setCurrentCell(1, 1);
  EXPECT_TRUE(form.CategoriesEditor()->isVisible());
  EXPECT_EQ(form.width(), 740);
  QTableWidget* cats = form.CategoriesGrid();
  ASSERT_EQ(cats->rowCount(), 2);
  EXPECT_EQ(cats->item(1, 0)->text(), QStringLiteral("two"));
  cats->item(1, 0)->setText(QStringLiteral("deux"));
  // Leaving the editor passes the edited label on to the attribute. The code 2 stays the same, so
  // stored values keep their meaning under the new label.
  form.LeaveCategories();
  EXPECT_EQ(d->GetVariable(1)->Categories->LabelOfCode(2), "deux");

  // A space in a name is turned into an underscore before the name is stored.
  grid->item(0, 1)->setText(QStringLiteral("new name"));
  EXPECT_EQ(d->GetVariable(0)->Name, "new_name");
  // The combo boxes and spin boxes sit in the cells as widgets, so they are fetched by row and
  // column and cast to their type. A wrong column would give a null pointer.
  qobject_cast<QComboBox*>(grid->cellWidget(1, 4))->setCurrentText(QStringLiteral("Code"));
  EXPECT_EQ(d->GetVariable(1)->ShowLabels, 0);
  qobject_cast<QSpinBox*>(grid->cellWidget(0, 5))->setValue(5);
  EXPECT_EQ(d->GetVariable(0)->Decimals, 5);

  // Emitted by hand, because the menu's entries are enabled or disabled just before it opens and
  // the test does not open it.
  emit form.CategoriesMenu()->aboutToShow();
  EXPECT_TRUE(form.CategoriesMenu()->actions().at(0)->isEnabled());
  // The codes in use are 1 and 2, so the added category gets 3, and the count in the attribute
  // list follows from 2 to 3.
  form.CategoriesMenu()->actions().at(0)->trigger();  // Add
  EXPECT_EQ(cats->rowCount(), 3);
  EXPECT_EQ(cats->item(2, 1)->text(), QStringLiteral("3"));
  EXPECT_EQ(grid->item(1, 3)->text(), QStringLiteral("3"));

  // Turning K into a continuous attribute sets its kind to 0 and hides the editor while its row is
  // still the current one. The menu is then updated once more, and its third entry must be
  // disabled.
  qobject_cast<QComboBox*>(grid->cellWidget(1, 2))->setCurrentText(QStringLiteral("Continuous"));
  EXPECT_EQ(d->GetVariable(1)->Kind, 0);
  EXPECT_FALSE(form.CategoriesEditor()->isVisible());
  emit form.CategoriesMenu()->aboutToShow();
  EXPECT_FALSE(form.CategoriesMenu()->actions().at(2)->isEnabled());
}
