/*
 * Checks the table view over a save/copy grid by driving it as a user would and reading back
 * either the model's text or the grid's values. The grid counts columns and rows from 1 and keeps
 * row 0 for column names, while the Qt model counts from 0 and takes row before column, so the
 * tests cross between the two numberings all the time. Where a command needs an answer or the
 * clipboard, a scripted port stands in for the desktop; it has to exist before the command is
 * triggered.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QHeaderView>
#include <QMenu>
#include <QTest>

#include "core/data/ui/U_SaveCopyGridView.h"
#include "platform/ScriptedPort.h"

using namespace varnel;
using namespace varnel::data;
using namespace varnel::platform;

namespace {

// Takes the model's zero-based row and column, so grid cell (column 2, row 1) is read as
// Shown(view, 0, 1).
QString Shown(TSaveCopyGridView& view, int row, int col) {
  return view.model()->index(row, col).data().toString();
}

// A 3 x 4 table of values c.r (column c, row r).
std::shared_ptr<TSaveCopyGrid> SampleGrid() {
  auto g = std::make_shared<TSaveCopyGrid>();
  // Init takes rows before columns, the reverse of PutValue. Column 4, row 2 then holds 4 + 2 / 10
  // = 4.2, so a value names its own cell.
  g->Init(3, 4);
  for (int c = 1; c <= 4; ++c)
    for (int r = 1; r <= 3; ++r) g->PutValue(c, r, static_cast<float>(c) + r / 10.0f);
  return g;
}

}  // namespace

TEST(SaveCopyGridView, ShowsTheTableWithItsNamesLabelsAndDecimals) {
  TSaveCopyGridView view;
  EXPECT_EQ(view.model()->rowCount(), 9);
  EXPECT_EQ(view.model()->columnCount(), 1);
  EXPECT_EQ(view.verticalHeader()->defaultSectionSize(), 18);
  EXPECT_EQ(view.editTriggers(), QAbstractItemView::NoEditTriggers);

  view.Grid().PutValue(1, 2, 0.123456f);
  // Grid column 1, row 2 is model row 1, column 0. The default display keeps four decimals, so
  // 0.123456 becomes 0.1235.
  EXPECT_EQ(Shown(view, 1, 0), QStringLiteral("0.1235"));
  EXPECT_EQ(Shown(view, 0, 0), QString());  // missing
  // Row 0 holds the column names, and writing to column 2 of a one-column grid adds that column.
  view.Grid().PutCell(2, 0, "Mean");        // the view follows the grid's growth
  EXPECT_EQ(view.model()->columnCount(), 2);
  EXPECT_EQ(view.model()->headerData(1, Qt::Horizontal), QStringLiteral("Mean"));
  EXPECT_EQ(view.model()->headerData(8, Qt::Vertical), QStringLiteral("9"));

  // A discrete column shows its categories' labels.
  TDataVar* col = view.Grid().Table().GetVariable(1);
  // GetVariable counts from 0, so this is grid column 2. Once it is discrete, the stored code 1 is
  // shown as "yes".
  col->Kind = 1;
  col->Categories->AddCategory(1, "yes");
  view.Grid().PutValue(2, 1, 1.f);
  EXPECT_EQ(Shown(view, 0, 1), QStringLiteral("yes"));
}

TEST(SaveCopyGridView, MenuCopiesTheSelectedBlockAndDeleteClearsIt) {
  ScopedScriptedPort port;
  TSaveCopyGridView view(nullptr, SampleGrid());
  view.show();
  QStringList items;
  for (QAction* a : view.TableMenu()->actions()) items << (a->isSeparator() ? QStringLiteral("-") : a->text());
  EXPECT_EQ(items, (QStringList{"&Copy", "&Save", "-", "&Decimals"}));

  // Model corners (row 0, column 1) and (row 1, column 3) become the grid rectangle left 2, top 1,
  // right 4, bottom 2.
  view.selectionModel()->select(QItemSelection(view.model()->index(0, 1), view.model()->index(1, 3)),
                                QItemSelectionModel::ClearAndSelect);
  const TGridRect r = view.SelectionRect();
  EXPECT_EQ((std::vector<int>{r.Left, r.Top, r.Right, r.Bottom}), (std::vector<int>{2, 1, 4, 2}));
  view.findChild<QAction*>(QStringLiteral("CopyItem"))->trigger();
  // Tabs separate the cells, and each row ends in CR LF, the last one included.
  EXPECT_EQ(port.Clipboard, "2.1\t3.1\t4.1\r\n2.2\t3.2\t4.2\r\n");

  view.setFocus();
  // Delete empties the cells to MissingValue but leaves the selection standing.
  QTest::keyClick(&view, Qt::Key_Delete);
  EXPECT_EQ(view.Grid().GetCellValue(3, 2), MissingValue);
  EXPECT_EQ(Shown(view, 1, 2), QString());
  EXPECT_EQ(view.Grid().GetCellValue(1, 2), 1.2f);  // outside the selection
  EXPECT_TRUE(view.selectionModel()->isSelected(view.model()->index(1, 3)));
}

TEST(SaveCopyGridView, HeadersSelectWholeRowsAndColumns) {
  TSaveCopyGridView view(nullptr, SampleGrid());
  view.show();
  QHeaderView* rows = view.verticalHeader();
  QTest::mouseClick(rows->viewport(), Qt::LeftButton, {},
                    QPoint(rows->width() / 2, rows->sectionViewportPosition(1) + 5));
  TGridRect r = view.SelectionRect();
  EXPECT_EQ((std::vector<int>{r.Left, r.Top, r.Right, r.Bottom}), (std::vector<int>{1, 2, 4, 2}));
  // Shift extends from the row clicked before, so rows 2 to 3 are selected across all four
  // columns.
  QTest::mouseClick(rows->viewport(), Qt::LeftButton, Qt::ShiftModifier,
                    QPoint(rows->width() / 2, rows->sectionViewportPosition(2) + 5));
  r = view.SelectionRect();
  EXPECT_EQ((std::vector<int>{r.Left, r.Top, r.Right, r.Bottom}), (std::vector<int>{1, 2, 4, 3}));

  QHeaderView* cols = view.horizontalHeader();
  QTest::mouseClick(cols->viewport(), Qt::LeftButton, {},
                    QPoint(cols->sectionViewportPosition(2) + 5, cols->height() / 2));
  r = view.SelectionRect();
  EXPECT_EQ((std::vector<int>{r.Left, r.Top, r.Right, r.Bottom}), (std::vector<int>{3, 1, 3, 3}));
  view.selectAll();
  r = view.SelectionRect();
  EXPECT_EQ((std::vector<int>{r.Left, r.Top, r.Right, r.Bottom}), (std::vector<int>{1, 1, 4, 3}));
}

TEST(SaveCopyGridView, DecimalsRedrawAndCellsAreHandedToTheDrawHandler) {
  ScopedScriptedPort port;
  TSaveCopyGridView view(nullptr, SampleGrid());
  std::vector<std::pair<int, int>> drawn;
  view.SetOnDrawCell([&](QPainter*, int col, int row, const QRect&, const QStyleOptionViewItem&) {
    drawn.emplace_back(col, row);
  });
  // The answer is queued before the command asks for it. With no decimals, 4.3 in column 4, row 3
  // is shown as 4.
  port.Texts = {std::string("0")};
  view.findChild<QAction*>(QStringLiteral("DecimalsItem"))->trigger();
  EXPECT_EQ(Shown(view, 2, 3), QStringLiteral("4"));
  view.resize(400, 200);
  view.show();
  // Lets the event loop deliver the show and layout events before the repaint is forced.
  QTest::qWait(50);
  view.viewport()->repaint();
  ASSERT_FALSE(drawn.empty());
  // The handler receives the grid's one-based numbers, so the top left cell is (1, 1).
  EXPECT_NE(std::find(drawn.begin(), drawn.end(), std::make_pair(1, 1)), drawn.end());
}
