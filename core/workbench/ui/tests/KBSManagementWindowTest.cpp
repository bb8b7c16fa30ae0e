/*
 * Drives the rule base window through its own controls and checks the effect on the tree, the
 * model and the rules themselves. A fixture installs a Qt port over an MDI area, opens the window
 * on a base of two rules and keeps hold of the frame, the form and the model. Choices made in the
 * controls are turned by the Validate button into a condition of the selected rule or into a new
 * rule, and the tree shows the outcome. The window must be registered and the port installed
 * before the base is opened, and the former port is put back after each fixture test. The last
 * test fills a plain tree widget without the window.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include "core/data/counting/UListeIndividus.h"
#include "core/data/model/UListeVariable.h"
#include "core/workbench/tests/KBSFixture.h"
#include "core/workbench/ui/UFrmKBSManagement.h"
#include "platform/qt/QtPort.h"

using namespace varnel;
using workbench::TFrmGestionKBS;

namespace {

// Lists the rules with their conditions below them, indented by two blanks, so that the whole tree
// is compared in one check.
QStringList TreeTexts(QTreeWidget* tree) {
  QStringList texts;
  for (int i = 0; i < tree->topLevelItemCount(); ++i) {
    texts << tree->topLevelItem(i)->text(0);
    for (int c = 0; c < tree->topLevelItem(i)->childCount(); ++c)
      texts << "  " + tree->topLevelItem(i)->child(c)->text(0);
  }
  return texts;
}

// The order of the members matters. F comes first because Base is built from it, and Mdi comes
// after Base, so the windows inside it are destroyed before the rules they borrow.
class KBSWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    workbench::RegisterKBSManagementWindow();
    Mdi.resize(800, 600);
    Mdi.show();
    Port.SetMainWindow(&Mdi, &Mdi, nullptr);
    Previous = platform::SetPort(&Port);
    // Opens the window as a side effect and returns the model. The base is passed by reference, so
    // the fixture remains its owner.
    Model = ManageKnowledgeBase(F.Data, F.Learning, F.Test, *Base);
    // The first subwindow is taken next, which needs a list that is not empty.
    ASSERT_EQ(Mdi.subWindowList().size(), 1);
    Frame = Mdi.subWindowList().front();
    Form = qobject_cast<TFrmGestionKBS*>(Frame->widget());
    ASSERT_NE(Form, nullptr);
  }
  // Runs before the members are destroyed, so the global port never points to a dead Port.
  void TearDown() override { platform::SetPort(Previous); }

  test::TKBSFixture F;
  std::unique_ptr<TBaseRegle> Base = F.Base();
  QMdiArea Mdi;
  platform::qt::QtPort Port;
  platform::UiPort* Previous = nullptr;
  std::shared_ptr<TGestionKBS> Model;
  // Guarded because closing deletes the frame. Form is a plain pointer and must not be used after
  // that.
  QPointer<QMdiSubWindow> Frame;
  TFrmGestionKBS* Form = nullptr;
};

}  // namespace

TEST_F(KBSWindow, OpensWithItsCaptionControlsAndRules) {
  EXPECT_EQ(Frame->windowTitle(), QStringLiteral("Knowledge based system management"));
  EXPECT_EQ(Form->CbAttributes->count(), 3);
  EXPECT_EQ(Form->CbAttributes->itemText(2), QStringLiteral("play"));
  // No attribute is chosen at first, which is why the comparison, membership and value controls
  // below are disabled.
  EXPECT_EQ(Form->CbAttributes->currentIndex(), -1);
  EXPECT_EQ(Form->CbComparison->count(), 6);
  EXPECT_EQ(Form->CbMembership->itemText(1), QStringLiteral("not in"));
  EXPECT_EQ(Form->GbValues->title(), QStringLiteral(" Pick one or several values "));
  EXPECT_EQ(Form->GbNumeric->title(), QStringLiteral(" Introduce a numerical value "));
  EXPECT_EQ(Form->BtnValidate->text(), QStringLiteral("Validate..."));
  EXPECT_FALSE(Form->CbComparison->isEnabled());
  EXPECT_FALSE(Form->CbMembership->isEnabled());
  EXPECT_FALSE(Form->GbValues->isEnabled());
  EXPECT_FALSE(Form->GbNumeric->isEnabled());
  EXPECT_FALSE(Form->BtnValidate->isEnabled());
  EXPECT_EQ(TreeTexts(Form->TreeRules),
            (QStringList{"play in [yes] with accuracy 0.0000 on (0,0)", "  outlook in [sunny]",
                         "play in [no] with accuracy 0.0000 on (0,0)", "  temp >=30.00"}));
  QStringList captions;
  for (QAction* a : Form->PopupMenu->actions()) captions << (a->isSeparator() ? "-" : a->text());
  EXPECT_EQ(captions, (QStringList{"&Add rule", "&Remove rule", "-", "Remove pr&oposition", "-",
                                   "Evaluate on active &set", "Evaluate on &inactive set", "-",
                                   "Save to text file"}));
}

TEST_F(KBSWindow, AConditionTypedInTheControlsJoinsTheSelectedRule) {
  Form->CbAttributes->setCurrentIndex(1);
  // setCurrentIndex does not emit activated, which Qt keeps for choices made by the user, so the
  // test emits it by hand.
  emit Form->CbAttributes->activated(1);  // temp
  EXPECT_TRUE(Form->CbComparison->isEnabled());
  EXPECT_EQ(Form->CbComparison->currentText(), QStringLiteral("<"));
  EXPECT_TRUE(Form->GbNumeric->isEnabled());
  EXPECT_FALSE(Form->GbValues->isEnabled());

  Form->TreeRules->setCurrentItem(Form->TreeRules->topLevelItem(1));
  // The node names rule 1, with -1 in place of a condition number because the rule itself is
  // selected.
  EXPECT_EQ(Model->Selected, (TKBSNode{1, -1}));
  // "2x" is no number, so the button stays off. The field is then cleared, or "25" would be added
  // to the old text.
  QTest::keyClicks(Form->EdNumber, "2x");
  EXPECT_FALSE(Form->BtnValidate->isEnabled());
  Form->EdNumber->clear();
  QTest::keyClicks(Form->EdNumber, "25");
  EXPECT_TRUE(Form->BtnValidate->isEnabled());
  Form->CbComparison->setCurrentIndex(3);
  emit Form->CbComparison->activated(3);  // >=
  QTest::mouseClick(Form->BtnValidate, Qt::LeftButton);
  EXPECT_EQ(TreeTexts(Form->TreeRules),
            (QStringList{"play in [yes] with accuracy 0.0000 on (0,0)", "  outlook in [sunny]",
                         "play in [no] with accuracy 0.0000 on (0,0)", "  temp >=30.00",
                         "  temp >=25.00"}));
  // The new condition goes to the end of the premise and is not merged with the one already there
  // on the same attribute.
  EXPECT_EQ(Base->GetRegle(1)->GetPremiseText(), "temp >=30.00 and temp >=25.00");

  // A discrete attribute: several values of a multi-select list.
  Form->CbAttributes->setCurrentIndex(0);
  emit Form->CbAttributes->activated(0);
  EXPECT_EQ(Form->LstValues->selectionMode(), QAbstractItemView::MultiSelection);
  EXPECT_EQ(Form->LstValues->count(), 3);
  EXPECT_FALSE(Form->BtnValidate->isEnabled());
  // In multi-selection mode the second item joins the first; both values end up in one condition,
  // in list order.
  Form->LstValues->item(0)->setSelected(true);
  Form->LstValues->item(1)->setSelected(true);
  EXPECT_TRUE(Form->BtnValidate->isEnabled());
  QTest::mouseClick(Form->BtnValidate, Qt::LeftButton);
  EXPECT_EQ(Base->GetRegle(1)->GetPremiseText(), "temp >=30.00 and temp >=25.00 and outlook in [sunny,rain]");
}

TEST_F(KBSWindow, PopupAddsRulesAndEvaluates) {
  Form->TreeRules->setCurrentItem(Form->TreeRules->topLevelItem(0)->child(0));
  // Sets which menu items are enabled from the current selection. It is called directly because
  // the menu is not popped up here.
  Form->PreparePopup();
  EXPECT_FALSE(Form->PopupAction(TKBSPopupItem::AddRule)->isEnabled());
  EXPECT_FALSE(Form->PopupAction(TKBSPopupItem::RemoveRule)->isEnabled());
  EXPECT_TRUE(Form->PopupAction(TKBSPopupItem::RemoveProposition)->isEnabled());
  EXPECT_TRUE(Form->PopupAction(TKBSPopupItem::EvaluateOnActiveSet)->isEnabled());
  EXPECT_TRUE(Form->PopupAction(TKBSPopupItem::EvaluateOnInactiveSet)->isEnabled());

  Form->TreeRules->clearSelection();
  Form->PreparePopup();
  // Triggering a disabled action does nothing, so the test stops here if the item is off.
  ASSERT_TRUE(Form->PopupAction(TKBSPopupItem::AddRule)->isEnabled());
  Form->PopupAction(TKBSPopupItem::AddRule)->trigger();
  // While a rule is being added the attribute is fixed: the list offers the two values of the
  // class, and one of them becomes the conclusion.
  EXPECT_FALSE(Form->CbAttributes->isEnabled());
  EXPECT_EQ(Form->LstValues->selectionMode(), QAbstractItemView::SingleSelection);
  ASSERT_EQ(Form->LstValues->count(), 2);
  EXPECT_EQ(Form->LstValues->item(1)->text(), QStringLiteral("no"));
  Form->LstValues->item(1)->setSelected(true);
  QTest::mouseClick(Form->BtnValidate, Qt::LeftButton);
  EXPECT_TRUE(Form->CbAttributes->isEnabled());
  // The new rule has a conclusion and no conditions yet.
  EXPECT_EQ(Form->TreeRules->topLevelItemCount(), 3);

  Form->PopupAction(TKBSPopupItem::EvaluateOnActiveSet)->trigger();
  EXPECT_TRUE(Form->TreeRules->isVisibleTo(Form));
  EXPECT_EQ(Form->TreeRules->topLevelItem(0)->text(0),
            QStringLiteral("play in [yes] with accuracy 0.5000 on (1,1)"));
  EXPECT_EQ(Form->TreeRules->topLevelItem(1)->text(0),
            QStringLiteral("play in [no] with accuracy 1.0000 on (0,2)"));
  // A rule without conditions covers all four examples, 1 "yes" and 3 "no", so its accuracy is 3 /
  // 4 = 0.75. The first rule covers one of each, hence 0.5.
  EXPECT_EQ(Form->TreeRules->topLevelItem(2)->text(0),
            QStringLiteral("play in [no] with accuracy 0.7500 on (1,3)"));
}

TEST_F(KBSWindow, ClosingFreesTheWindowButNotABorrowedBase) {
  std::weak_ptr<TGestionKBS> weak = Model;
  // The test gives up its own share, so that the form's share is what keeps the model alive.
  Model.reset();
  EXPECT_FALSE(weak.expired());  // the form holds it
  Frame->close();
  // Closing posts the deletion, and without an event loop it has to be delivered by hand.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(Frame.isNull());
  EXPECT_TRUE(weak.expired());
  EXPECT_EQ(Base->Count(), 2);
}

TEST(KBSTreeView, ShowRulesInTreeViewReplacesTheTree) {
  test::TKBSFixture f;
  QTreeWidget tree;
  tree.addTopLevelItem(new QTreeWidgetItem(QStringList("old")));
  // The base is a temporary that dies at the end of this statement, so the tree is read afterwards
  // from its own copies of the texts.
  workbench::ShowRulesInTreeView(*f.Base(), tree);
  EXPECT_EQ(TreeTexts(&tree), (QStringList{"play in [yes] with accuracy 0.0000 on (0,0)", "  outlook in [sunny]",
                                           "play in [no] with accuracy 0.0000 on (0,0)", "  temp >=30.00"}));
}
