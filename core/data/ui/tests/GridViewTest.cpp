// The data grid's view: cells read from the grid when painted, keys, moves and
// selection passed to the grid, the view following the grid's changes.
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QLabel>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "core/data/grid/CellsGrid.h"
#include "core/data/model/UListeVariable.h"
#include "core/data/ui/UGridView.h"
#include "platform/ScriptedPort.h"

using namespace varnel;
using namespace varnel::data;
namespace fs = std::filesystem;

namespace {

// Three examples "a", "b", "c" of
//   x      continuous, 2 decimals: 5.1, 123.456, missing
//   color  discrete shown as labels abc (1), xyz (3): 1, 3, missing
std::unique_ptr<TListeVariable> SmallDataset() {
  // Examples are numbered from one and the arrays from zero, hence xs[i - 1]; labels come from 'a'
  // + i - 1, so example 2 is "b". The category codes 1 and 3 leave a gap, so a code cannot be
  // mistaken for a position in the list.
  auto d = std::make_unique<TListeVariable>();
  d->Init(3, 0);
  for (int32_t i = 1; i <= 3; ++i) d->SetLabel(i, std::string(1, static_cast<char>('a' + i - 1)));
  auto x = std::make_unique<TDataVar>("x", nullptr, 3, 0);
  x->Decimals = 2;
  const float xs[] = {5.1f, 123.456f, MissingValue};
  for (int32_t i = 1; i <= 3; ++i) x->SetValue(i, xs[i - 1]);
  auto color = std::make_unique<TDataVar>("color", nullptr, 3, 1);
  color->Categories->AddCategory(1, "abc");
  color->Categories->AddCategory(3, "xyz");
  color->ShowLabels = 1;
  const float cs[] = {1, 3, MissingValue};
  for (int32_t i = 1; i <= 3; ++i) color->SetValue(i, cs[i - 1]);
  // The order of adding fixes the columns: x becomes grid column 1 and color column 2. Ownership
  // passes to the dataset, so the values are filled in before this.
  d->AddVariable(std::move(x));
  d->AddVariable(std::move(color));
  return d;
}

// Holds a shown view on a grid with the small dataset. The helpers take grid coordinates, in which
// row 0 and column 0 are the fixed cells, and convert them to the model's zero-based indexes.
class GridView : public ::testing::Test {
 protected:
  void SetUp() override {
    InitDataModule();
    Grid = std::make_unique<TCellsGrid>();
    Grid->ReplaceDataset(SmallDataset());
    View = std::make_unique<TGridView>(*Grid);
    View->resize(400, 300);
    View->show();
    // Lets the show and layout events run, since clicks are aimed at rectangles that depend on the
    // finished layout.
    QApplication::processEvents();
  }
  // The view refers to the grid, so it goes first. A test that has already reset one of them is no
  // problem, because resetting an empty pointer does nothing.
  void TearDown() override {
    View.reset();
    Grid.reset();
  }

  // What the view shows in the grid's cell (col, row), fixed cells included.
  QString Shown(int32_t col, int32_t row) const {
    // Row 0 is the horizontal header and column 0 the vertical one; other cells shift by one in
    // both directions. Cell (2, 3), for example, is model row 2, column 1.
    if (row == 0) return View->model()->headerData(col - 1, Qt::Horizontal).toString();
    if (col == 0) return View->model()->headerData(row - 1, Qt::Vertical).toString();
    return View->model()->index(row - 1, col - 1).data().toString();
  }
  void Click(int32_t col, int32_t row) {
    // The rectangle is in viewport coordinates, which is why the click goes to the viewport and
    // not to the view.
    const QRect r = View->visualRect(View->GridModel()->IndexOfCell(col, row));
    QTest::mouseClick(View->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
  }
  // Only the column is shifted: variables count from zero but examples from one, so grid row 2 is
  // example 2.
  float Value(int32_t col, int32_t row) const { return Grid->GetDataset().GetVariable(col - 1)->GetValue(row); }

  platform::ScopedScriptedPort Port;
  std::unique_ptr<TCellsGrid> Grid;
  std::unique_ptr<TGridView> View;
};

}  // namespace

TEST_F(GridView, ShowsTheGridsCellsWithNamesAndLabelsInTheHeaders) {
  EXPECT_EQ(View->model()->rowCount(), 3);
  EXPECT_EQ(View->model()->columnCount(), 2);
  const std::vector<std::vector<QString>> expected = {
      {"", "x", "color"},
      {"a", "5.10", "abc"},
      {"b", "123.46", "xyz"},
      {"c", "", ""},  // missing values draw nothing
  };
  for (int32_t row = 0; row < 4; ++row) {
    for (int32_t col = 0; col < 3; ++col) {
      // Skips the corner, which belongs to neither header.
      if (row || col) {
        EXPECT_EQ(Shown(col, row), expected[row][col]) << col << "," << row;
      }
    }
  }
  EXPECT_EQ(View->editTriggers(), QAbstractItemView::NoEditTriggers);
  EXPECT_EQ(View->verticalHeader()->defaultSectionSize(), 16);
  EXPECT_EQ(View->verticalHeader()->sectionResizeMode(0), QHeaderView::Fixed);
  EXPECT_EQ(View->horizontalHeader()->sectionResizeMode(0), QHeaderView::Interactive);
}

TEST_F(GridView, TypedKeysGoToTheEditBufferAndMovingWritesIt) {
  Click(1, 2);
  EXPECT_EQ(Grid->GetCurrentCol(), 1);
  EXPECT_EQ(Grid->GetCurrentRow(), 2);
  EXPECT_EQ(Grid->GetEditBuffer(), "123.46");  // the new cell's text starts the buffer

  // The first key replaces the starting text "123.46" instead of adding to it. After that "-",
  // "2", "." and "5" are kept and "a" is dropped, which leaves "-2.5".
  QTest::keyClicks(View.get(), "-2a.5");  // the letter is refused
  EXPECT_EQ(Grid->GetEditBuffer(), "-2.5");
  EXPECT_EQ(Shown(1, 2), QStringLiteral("-2.5"));  // the cell shows what is typed
  EXPECT_FLOAT_EQ(Value(1, 2), 123.456f);          // not yet written
  QTest::keyClick(View.get(), Qt::Key_Backspace);
  EXPECT_EQ(Grid->GetEditBuffer(), "-2.");

  // Leaving the cell is what writes the buffer: "-2." is read as -2 and then shown with two
  // decimals as "-2.00".
  QTest::keyClick(View.get(), Qt::Key_Down);  // the table moves, the grid writes
  EXPECT_EQ(Grid->GetCurrentRow(), 3);
  EXPECT_EQ(View->currentIndex(), View->GridModel()->IndexOfCell(1, 3));
  EXPECT_FLOAT_EQ(Value(1, 2), -2.0f);
  EXPECT_EQ(Shown(1, 2), QStringLiteral("-2.00"));
  EXPECT_FALSE(Grid->IsEditPending());

  // A label is completed as it is typed.
  QTest::keyClick(View.get(), Qt::Key_Right);
  // The current cell is now (2, 3), a discrete one. Typing "x" matches the label "xyz", and moving
  // up stores its code, 3, in place of the missing value.
  QTest::keyClicks(View.get(), "x");
  EXPECT_EQ(Grid->GetEditBuffer(), "xyz");
  QTest::keyClick(View.get(), Qt::Key_Up);
  EXPECT_FLOAT_EQ(Value(2, 3), 3.0f);
}

TEST_F(GridView, DeleteEmptiesTheRectangleSelectedInTheView) {
  Click(1, 1);
  const QRect r = View->visualRect(View->GridModel()->IndexOfCell(2, 2));
  // With shift held, the click extends the selection from (1, 1) to (2, 2), giving the rectangle
  // left 1, top 1, right 2, bottom 2.
  QTest::mouseClick(View->viewport(), Qt::LeftButton, Qt::ShiftModifier, r.center());
  EXPECT_EQ(Grid->Selection(), (TGridRect{1, 1, 2, 2}));
  EXPECT_EQ(Grid->GetCurrentCol(), 2);  // a shift-click moves the current cell too
  QTest::keyClick(View.get(), Qt::Key_Delete);
  // The four cells cover both kinds of attribute, so continuous and discrete values must both
  // become missing.
  for (int32_t col = 1; col <= 2; ++col)
    for (int32_t row = 1; row <= 2; ++row) EXPECT_TRUE(IsMissing(Value(col, row))) << col << "," << row;
  EXPECT_EQ(Shown(1, 1), QString());
  EXPECT_EQ(Shown(2, 1), QString());
}

TEST_F(GridView, FollowsTheGridsNewShapesAndItsStatusBar) {
  // The bar is local while the view belongs to the fixture, so the view is released before the end
  // of the test, while the bar still exists.
  TGridStatusBar bar;
  View->SetStatusBar(&bar);
  EXPECT_EQ(Grid->StatusBar, &bar);
  EXPECT_EQ(bar.PanelText(1), QStringLiteral("NEW.FVM"));
  EXPECT_EQ(bar.PanelText(2), QStringLiteral("Attributes : 2"));
  EXPECT_EQ(bar.PanelText(3), QStringLiteral("Examples : 3"));
  EXPECT_EQ(bar.Panel(1)->width(), 300);

  // The cell lies outside the 2 by 3 dataset. Writing it adds columns up to 4 and examples up to
  // 6, and the new attribute gets a default name.
  Grid->PutCell(4, 6, "7.5");  // grows the grid
  EXPECT_EQ(View->model()->rowCount(), 6);
  EXPECT_EQ(View->model()->columnCount(), 4);
  EXPECT_EQ(Shown(4, 0), QStringLiteral("Var_4"));
  EXPECT_EQ(Shown(4, 6), QStringLiteral("7.50"));
  EXPECT_EQ(bar.PanelText(3), QStringLiteral("Examples : 6"));

  // The examples come first, then the attributes: 5 rows and 3 columns. The current cell returns
  // to (1, 1), because the old one may no longer exist.
  Grid->New(5, 3);
  EXPECT_EQ(View->model()->rowCount(), 5);
  EXPECT_EQ(View->model()->columnCount(), 3);
  // A view whose updates stayed switched off after a change of shape would stop painting, so this
  // is checked after a successful change and again after a failed load.
  EXPECT_TRUE(View->viewport()->updatesEnabled());
  EXPECT_EQ(Shown(0, 5), QStringLiteral("5"));
  EXPECT_EQ(View->currentIndex(), View->GridModel()->IndexOfCell(1, 1));

  // A load that fails leaves the view on the same dataset.
  const fs::path damaged = fs::temp_directory_path() / ("varnel_view_" + std::to_string(::getpid()) + ".fvm");
  { std::ofstream(damaged) << "not a data file"; }
  Grid->LoadFromFile(damaged.string());
  fs::remove(damaged);
  EXPECT_EQ(View->model()->rowCount(), 5);
  EXPECT_TRUE(View->viewport()->updatesEnabled());
  EXPECT_EQ(bar.PanelText(1), QStringLiteral("NEW.FVM"));

  View.reset();  // the view lets go of the bar it set
  EXPECT_EQ(Grid->StatusBar, nullptr);
}

TEST_F(GridView, ARefusedMoveKeepsTheViewOnTheGridsCell) {
  struct TLockedGrid : TCellsGrid {
    // The column is tested first, so for a refused cell the base method is not called and the
    // grid's position stays untouched.
    bool SelectCell(int32_t col, int32_t row) override { return col == 1 && TCellsGrid::SelectCell(col, row); }
  } locked;
  locked.ReplaceDataset(SmallDataset());
  TGridView view(locked);
  view.show();
  // The table would accept this index by itself. The grid refuses column 2, so the view has to go
  // back to (1, 1) instead of showing a current cell the grid does not have.
  view.setCurrentIndex(view.GridModel()->IndexOfCell(2, 3));
  EXPECT_EQ(locked.Col(), 1);
  EXPECT_EQ(locked.Row(), 1);
  EXPECT_EQ(view.currentIndex(), view.GridModel()->IndexOfCell(1, 1));
  // A move within column 1 still works, so the refusal above has not blocked the view.
  view.setCurrentIndex(view.GridModel()->IndexOfCell(1, 3));
  EXPECT_EQ(locked.Row(), 3);
}

TEST_F(GridView, AGridDestroyedFirstLeavesAnEmptyView) {
  // Reverses the usual order of destruction. The view must drop its pointer and report no rows,
  // and the typing and repainting below must get by without a grid.
  Grid.reset();
  EXPECT_EQ(View->Grid(), nullptr);
  EXPECT_EQ(View->model()->rowCount(), 0);
  QTest::keyClicks(View.get(), "12");
  View->repaint();
}
