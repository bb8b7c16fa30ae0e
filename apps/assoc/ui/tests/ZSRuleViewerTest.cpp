// The rule viewer on its own: columns, sorting by a header click with the
// direction of each column, the beta of the F-measure, the information panel
// and the window freeing itself and its rule base when closed.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPointer>
#include <QTableView>
#include <QToolBar>

#include "apps/assoc/UDlgManageZSAssocRule.h"
#include "apps/assoc/ui/tests/PalvornTestPort.h"
#include "apps/assoc/ui/UFrmZSAssocRule.h"
#include "core/data/files/UNumberFormat.h"
#include "platform/qt/MdiChildren.h"

using namespace varnel;
using namespace varnel::assoc;
using palvorntest::TTestPort;

namespace {

// Rules numbered 1..n whose measures run in different directions.
std::unique_ptr<TZSRuleBase> Rules(int n) {
  // The base starts with beta 1.0, which the captions and the first beta prompt in the tests below
  // rely on.
  auto rules = std::make_unique<TZSRuleBase>(1.0);
  for (int i = 1; i <= n; ++i) {
    TZSRule r;
    r.Id = i;
    r.AntecedentLength = 1 + i % 2;
    r.ConsequentLength = 1;
    r.Length = r.AntecedentLength + 1;
    // With n = 11 the multipliers 5, 3, 2, 9 and 4 share no factor with n, so each of these five
    // measures takes 11 different values, in an order of its own. With n = 5 the support is the
    // same 0.01 for each rule, since i * 5 is a multiple of n; the test with five rules does not
    // read that column.
    r.Support = 0.01 * ((i * 5) % n + 1);
    r.Confidence = 0.5 + 0.01 * ((i * 3) % n);
    r.Recall = 0.02 * ((i * 2) % n + 1);
    r.Lift = 1.0 + 0.1 * ((i * 9) % n);
    r.Conviction = 1.0 + 0.05 * ((i * 4) % n);
    // The letters are picked modulo n, so they stay within the alphabet only up to n = 26. For n =
    // 11, rule 1 reads "h=t" and "D=t".
    rules->Add(r, std::string(1, static_cast<char>('a' + (i * 7) % n)) + "=t",
               std::string(1, static_cast<char>('A' + (i * 3) % n)) + "=t");
  }
  return rules;
}

// Reads the displayed text of one column in the model's current row order, so a call before and
// one after an action can be compared. Without rows the list is empty.
QStringList Column(const TfrmZSAssocRule& viewer, int column) {
  QStringList cells;
  for (int r = 0; r < viewer.Model().rowCount(); ++r) cells << viewer.Model().index(r, column).data().toString();
  return cells;
}

}  // namespace

// The cell checks come before the clicks because they address rows by position, and each click
// reorders the rows.
TEST(ZSRuleViewer, ColumnsCellsAndSortingByAHeaderClick) {
  // This viewer is on the stack, so the test must not close it: with WA_DeleteOnClose set, Qt
  // would try to delete an object that was not allocated with new.
  TfrmZSAssocRule viewer(Rules(11));
  EXPECT_EQ(viewer.windowTitle(), QStringLiteral("Association rule viewer (Beta = 1.00)"));
  EXPECT_EQ(viewer.PanelInfo().text(), QStringLiteral("Number of rules : 11"));
  EXPECT_TRUE(viewer.testAttribute(Qt::WA_DeleteOnClose));
  QStringList headers;
  for (int c = 0; c < viewer.Model().columnCount(); ++c)
    headers << viewer.Model().headerData(c, Qt::Horizontal).toString();
  // The extra parentheses keep the commas of the braced list from splitting the macro's arguments.
  EXPECT_EQ(headers, (QStringList{"Id", "Antecedent", "Consequent", "Length", "Support", "Confidence", "Recall",
                                  "F-measure", "Lift", "Conviction"}));
  QHeaderView* header = viewer.Tree().horizontalHeader();
  EXPECT_EQ(header->sectionSize(0), 30);
  EXPECT_EQ(header->sectionSize(1), 350);
  EXPECT_EQ(header->sectionSize(2), 150);
  EXPECT_EQ(viewer.Tree().selectionBehavior(), QAbstractItemView::SelectRows);
  // Row 0 is still rule 1 here: 0.01 * ((1 * 5) % 11 + 1) = 0.06, shown with four decimals.
  EXPECT_EQ(viewer.Model().index(0, 4).data().toString(), QStringLiteral("0.0600"));
  EXPECT_EQ(viewer.Model().index(0, 4).data(Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::black));
  QStringList menu;
  for (QAction* a : viewer.MenuBar().actions().first()->menu()->actions()) menu << (a->isSeparator() ? "-" : a->text());
  EXPECT_EQ(viewer.MenuBar().actions().first()->text(), QStringLiteral("Rule management"));
  EXPECT_EQ(menu, (QStringList{"Beta parameter for f-measure...", "-", "Copy rules to clibpoard", "Save ruleset..."}));
  EXPECT_EQ(viewer.CopyAction()->shortcut(), QKeySequence(QStringLiteral("Ctrl+C")));
  EXPECT_EQ(viewer.ToolBar().actions(), (QList<QAction*>{viewer.CopyAction(), viewer.SaveAction()}));

  // Each column sorts the rule base by its key: the first four ascending,
  // the measures descending, as the glyph shows.
  for (int c = 9; c >= 0; --c) {
    // The signal is emitted directly, without a mouse event, so only the slots connected to it
    // react. Going down from 9 ends on column 0, which the repeated click after the loop needs.
    emit header->sectionClicked(c);
    EXPECT_EQ(viewer.SortColumn(), c);
    EXPECT_TRUE(header->isSortIndicatorShown());
    EXPECT_EQ(header->sortIndicatorSection(), c);
    EXPECT_EQ(header->sortIndicatorOrder(), c <= 3 ? Qt::AscendingOrder : Qt::DescendingOrder) << c;
    if (c >= 4) {
      const QStringList cells = Column(viewer, c);
      // Equal neighbours are accepted because the comparison uses the displayed text, where
      // rounding can make two different values look the same.
      for (int r = 1; r < cells.size(); ++r) EXPECT_GE(cells[r - 1].toDouble(), cells[r].toDouble()) << c;
    }
  }
  // Clicking the same column again keeps its direction.
  emit header->sectionClicked(0);
  EXPECT_EQ(header->sortIndicatorOrder(), Qt::AscendingOrder);
  QStringList ids;
  for (int i = 1; i <= 11; ++i) ids << QString::number(i);
  // Eleven rules make this a check of numeric order: sorted as text, 10 and 11 would come before
  // 2.
  EXPECT_EQ(Column(viewer, 0), ids);
}

// A new beta rewrites the F-measure column and the caption; a text that is
// not a number leaves both, with no message.
TEST(ZSRuleViewer, ANewBetaRewritesTheFMeasureColumnAndTheCaption) {
  TTestPort port;
  platform::UiPort* previous = platform::SetPort(&port);
  {
    QMainWindow main;
    auto* mdi = new QMdiArea(&main);
    main.setCentralWidget(mdi);
    main.show();
    // Allocated with new because the viewer frees itself on closing, which the end of this test
    // checks.
    auto* viewer = new TfrmZSAssocRule(Rules(5));
    platform::qt::AddMdiChild(*mdi, viewer);
    // The confidence does not depend on beta, so this column is the control that must stay
    // unchanged.
    const QStringList others = Column(*viewer, 5);
    const QStringList before = Column(*viewer, 7);
    // One answer for each of the two triggers: the first is a valid beta, the second is the text
    // that must be ignored.
    port.Texts = {std::string("0.5"), std::string("half")};
    viewer->BetaAction()->trigger();
    EXPECT_EQ(port.InputInitials, std::vector<std::string>{"1"});
    // Exact comparison works because 0.5 has an exact binary representation.
    EXPECT_EQ(viewer->RuleBase().Beta, 0.5);
    EXPECT_EQ(viewer->windowTitle(), QStringLiteral("Association rule viewer (Beta = 0.50)"));
    EXPECT_EQ(qobject_cast<QMdiSubWindow*>(viewer->parentWidget())->windowTitle(), viewer->windowTitle());
    const QStringList after = Column(*viewer, 7);
    EXPECT_NE(after, before);
    // Row 0 is checked against the rule base's own rule 0, whose confidence is 0.53 and recall
    // 0.06. The two have to differ for this test, because an F-measure of equal values is the same
    // for any beta.
    EXPECT_EQ(after[0].toStdString(),
              FormatFloatFixed(FMeasureOf(viewer->RuleBase().Rule(0).Confidence, viewer->RuleBase().Rule(0).Recall, 0.5), 4));
    EXPECT_EQ(Column(*viewer, 5), others);
    viewer->BetaAction()->trigger();
    EXPECT_EQ(viewer->RuleBase().Beta, 0.5);
    EXPECT_EQ(Column(*viewer, 7), after);
    EXPECT_TRUE(port.Messages.empty());

    // Closed, the viewer frees itself.
    QPointer<TfrmZSAssocRule> alive(viewer);
    viewer->parentWidget()->close();
    // Deletion on close is only posted as a deferred event, and processEvents alone does not
    // deliver it outside a running event loop, so it is flushed explicitly before the pointer is
    // checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    EXPECT_TRUE(alive.isNull());
  }
  // Restored after the inner scope has destroyed the window, so the test port stays installed for
  // as long as the widgets exist.
  platform::SetPort(previous);
}

// A run without rules opens a viewer without rows; its table is the header
// alone. Through the port's result window, the run's information line
// replaces the rule count.
TEST(ZSRuleViewer, ARunWithNoRuleOpensAViewerWithNoRow) {
  TTestPort port;
  platform::UiPort* previous = platform::SetPort(&port);
  {
    QMainWindow main;
    auto* mdi = new QMdiArea(&main);
    main.setCentralWidget(mdi);
    port.SetMainWindow(&main, mdi, nullptr);
    RegisterZSAssocRuleViewer();
    // Beta 2.0 differs from the 1.0 of the other tests, so the caption below must come from this
    // rule base. The 12 reappears as the milliseconds of the information line.
    auto result = std::make_shared<TZSAssocRuleResult>(std::make_unique<TZSRuleBase>(2.0), RunInformation(0, 0, 12));
    port.ShowResult(result);
    ASSERT_EQ(mdi->subWindowList().size(), 1);
    auto* viewer = qobject_cast<TfrmZSAssocRule*>(mdi->subWindowList().first()->widget());
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(mdi->subWindowList().first()->windowTitle(), QStringLiteral("Association rule viewer (Beta = 2.00)"));
    EXPECT_EQ(viewer->Model().rowCount(), 0);
    EXPECT_EQ(viewer->PanelInfo().text(),
              QStringLiteral("Frequent itemsets = 0, Rules = 0, Calculation time = 12 ms."));
    viewer->CopyAction()->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(),
              QStringLiteral("Id\tAntecedent\tConsequent\tLength\tSupport\tConfidence\tRecall\tF-measure\tLift\tConviction\r\n"));
  }
  platform::SetPort(previous);
}
