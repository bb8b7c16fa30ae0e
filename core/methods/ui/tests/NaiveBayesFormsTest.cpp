// The naive Bayes dialog's form writes the priors choice; the model window
// shows the priors, the attribute tree and the table of the attribute chosen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QButtonGroup>
#include <QHeaderView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include "core/data/ui/U_SaveCopyGridView.h"
#include "core/methods/bayes/UCalcNaiveBayes.h"
#include "core/methods/tests/TreeFixtures.h"
#include "core/methods/UAllMethods.h"
#include "core/methods/ui/UAllMethodForms.h"
#include "core/methods/ui/UFrmNaiveBayesForms.h"
#include "core/workbench/UCalcParameters.h"
#include "platform/qt/QtPort.h"

using namespace varnel;
using namespace varnel::treetest;

// The dialog is run twice on one store, with the first and then the second choice. Both differ
// from the preselected third, so the number read back has to come from the button checked here.
TEST(NaiveBayesForms, TheDialogWritesThePriorsChosen) {
  InitCalcParameters();
  RegisterAllMethods();
  methods::RegisterAllMethodForms();
  platform::qt::QtPort port;
  platform::UiPort* previous = platform::SetPort(&port);
  for (int choice : {0, 1}) {
    auto dialog = ParameterDialogClasses().Create("TFrmDlgNaiveBayes", SectionParameters);
    ASSERT_NE(dialog, nullptr);
    dialog->Parameters = &AlgoParameters();
    // Queued before Execute, which blocks until the form closes; the callback runs inside that
    // wait and ends it with accept.
    QTimer::singleShot(0, [&] {
      auto* form = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(form, nullptr);
      EXPECT_EQ(form->windowTitle(), QStringLiteral("Naive Bayes Parameters"));
      auto radios = form->findChild<QWidget*>(QStringLiteral("RgPriors"))->findChildren<QRadioButton*>();
      ASSERT_EQ(radios.size(), 3);
      EXPECT_EQ(radios[2]->text(), QStringLiteral("Unconditional &Class Distribtion"));
      // On the second pass the store already holds 0, and the third button must still be the one
      // checked.
      EXPECT_TRUE(radios[2]->isChecked());
      radios[choice]->setChecked(true);
      form->accept();
    });
    EXPECT_TRUE(dialog->Execute());
    EXPECT_EQ(AlgoParameters().Store.ReadInteger(SectionParameters, "Priors", -1), choice);
    EXPECT_EQ(AlgoParameters().Store.ReadString(SectionParameters, KeyMethodClassName, ""), "TNaiveBayes");
  }
  platform::SetPort(previous);
  FinalizeCalcParameters();
}

TEST(NaiveBayesForms, TheWindowShowsTheTableOfTheAttributeChosen) {
  methods::RegisterAllMethodForms();
  QMdiArea mdi;
  mdi.resize(800, 500);
  mdi.show();
  platform::qt::QtPort port;
  port.SetMainWindow(&mdi, &mdi, nullptr);
  platform::UiPort* previous = platform::SetPort(&port);

  // Five examples of the first class, then three of the second; the probabilities expected below
  // follow from these counts.
  TreeCase c("yyyyynnn");
  c.Add(Discrete("a", {"p", "q"}, {1, 1, 1, 2, 2, 2, 2, 1}));
  c.Add(Discrete("b", {"r", "s", "t"}, {1, 1, 2, 2, 1, 3, 2, 3}));
  auto bayes = c.Learned<TNaiveBayes>(true);
  ASSERT_EQ(mdi.subWindowList().size(), 1);
  QMdiSubWindow* sub = mdi.subWindowList().front();
  EXPECT_EQ(sub->windowTitle(), QStringLiteral("Naive Bayes"));

  auto* priors = sub->findChild<data::TSaveCopyGridView*>(QStringLiteral("SvPriors"));
  ASSERT_NE(priors, nullptr);
  EXPECT_EQ(priors->model()->rowCount(), 2);
  EXPECT_EQ(priors->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("class"));
  // The prior is smoothed by one example per class: (5 + 1) / (8 + 2) = 0.6, where the plain share
  // would be 5 / 8 = 0.625.
  EXPECT_EQ(priors->model()->index(0, 0).data().toString(), QStringLiteral("0.6000"));
  EXPECT_EQ(priors->columnWidth(0), 100);

  auto* tree = sub->findChild<QTreeWidget*>(QStringLiteral("TreeNaive"));
  auto* probas = sub->findChild<QTableView*>(QStringLiteral("Probas"));
  ASSERT_NE(tree, nullptr);
  ASSERT_NE(probas, nullptr);
  ASSERT_EQ(tree->topLevelItemCount(), 1);
  QTreeWidgetItem* root = tree->topLevelItem(0);
  EXPECT_EQ(root->text(0), QStringLiteral("Predictive attributes"));
  ASSERT_EQ(root->childCount(), 2);
  // The tree has three levels: the title, the attributes, and under an attribute one premise per
  // value. This is the second attribute, b, and its third value, t.
  EXPECT_EQ(root->child(1)->child(2)->text(0), QStringLiteral("b in [t]"));
  // isVisibleTo asks whether the table would show if the sub-window did, so the answer does not
  // depend on the window being on screen.
  EXPECT_FALSE(probas->isVisibleTo(sub));

  // An attribute shows its table; a premise cannot be chosen.
  tree->setCurrentItem(root->child(1));
  EXPECT_TRUE(probas->isVisibleTo(sub));
  // One row per class under the titles: the class attribute, then each
  // premise.
  EXPECT_EQ(probas->model()->rowCount(), 2);
  // The class column and the three values of b.
  EXPECT_EQ(probas->model()->columnCount(), 4);
  EXPECT_FALSE(probas->horizontalHeader()->isHidden());
  EXPECT_EQ(probas->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("class"));
  EXPECT_EQ(probas->model()->headerData(3, Qt::Horizontal).toString(), QStringLiteral("b in [t]"));
  // No example of the first class has b = t, yet the cell is not zero: one is added per value, so
  // (0 + 1) / (5 + 3) = 0.125.
  EXPECT_EQ(probas->model()->index(0, 3).data().toString(), QStringLiteral("0.1250"));
  EXPECT_EQ(probas->model()->index(1, 0).data().toString(), QStringLiteral("no"));
  tree->setCurrentItem(root->child(1)->child(0));
  // Choosing the premise r leaves its attribute b as the current item.
  EXPECT_EQ(tree->currentItem(), root->child(1));

  // The tool buttons expand and collapse the whole tree.
  sub->findChild<QToolButton*>(QStringLiteral("ToolButton1"))->click();
  EXPECT_TRUE(root->child(0)->isExpanded());
  sub->findChild<QToolButton*>(QStringLiteral("ToolButton2"))->click();
  EXPECT_FALSE(root->isExpanded());

  // Learning again rebuilds the window and forgets the table shown.
  bayes->Learning(c.All(), nullptr);
  // The root is fetched again because the rebuild may have replaced the item that the earlier
  // pointer refers to.
  EXPECT_EQ(tree->topLevelItem(0)->childCount(), 2);
  // A cell without data reads as an empty string, so this holds whether the cell was emptied or is
  // no longer there.
  EXPECT_EQ(probas->model()->index(0, 3).data().toString(), QString());
  EXPECT_EQ(probas->model()->headerData(3, Qt::Horizontal).toString(), QString());

  // Freeing the learner closes its window, but the deletion is deferred and has to be delivered by
  // hand before the list is checked. The port is put back last, while the objects using it are
  // already gone.
  bayes.reset();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(mdi.subWindowList().isEmpty());
  platform::SetPort(previous);
}
