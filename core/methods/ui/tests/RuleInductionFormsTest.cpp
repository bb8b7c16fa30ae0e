// The rule learners' forms write what their controls hold; the rule-base and
// decision-list windows show their object's rows and forward header clicks,
// menus and the pop-up menu to it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSpinBox>
#include <QTimer>
#include <QTreeWidget>

#include "core/methods/UAllMethods.h"
#include "core/methods/rules/UCalcDecisionListCN2.h"
#include "core/methods/rules/UCalcRuleInductionCN2.h"
#include "core/methods/rules/UFrmKBSInducted.h"
#include "core/methods/tests/TreeFixtures.h"
#include "core/methods/ui/UAllMethodForms.h"
#include "core/methods/ui/tests/MethodFormFixtures.h"
#include "core/workbench/UCalcParameters.h"
#include "platform/qt/QtPort.h"

using namespace varnel;
using namespace varnel::treetest;

namespace {

using formtest::Child;

// Drives the rule learners' parameter dialogs and their two result windows through real widgets.
// The dialog test opens each form with Run, which checks the caption, lets a callback change
// controls and accepts; Key and AlgoParameters then show what OK stored. The window tests call
// ShowMdi first, learn from the small data set of Case, fetch the opened sub-window with TheWindow
// and operate its header and menus. They end by destroying the learner, and the first one also
// checks that its window goes with it.
class RuleInductionForms : public formtest::MethodFormsTest {
 protected:
  // Runs the dialog of the class, `edit` working on its form before OK.
  void Run(const char* dialogClass, const char* title, const std::function<void(QDialog&)>& edit) {
    // The edits come before accept, since accepting is what closes the dialog with OK.
    EXPECT_TRUE(formtest::RunParameterDialog(dialogClass, [&](QDialog& form) {
      EXPECT_EQ(form.windowTitle(), QString::fromUtf8(title));
      edit(form);
      form.accept();
    }));
  }
  std::string Key(const char* key) { return formtest::Stored(key); }
  // An MDI area as the port's main window, for the learners' windows.
  void ShowMdi() {
    Mdi.resize(800, 500);
    Mdi.show();
    Port.SetMainWindow(&Mdi, &Mdi, nullptr);
  }
  // The one sub-window a learner opened: maximised, with its caption.
  QMdiSubWindow* TheWindow(const char* caption) {
    // The count is a soft check, so the test goes on with no window open: value(0) then gives null
    // instead of reading past the end, and the callers stop on that null.
    EXPECT_EQ(Mdi.subWindowList().size(), 1);
    QMdiSubWindow* sub = Mdi.subWindowList().value(0);
    if (!sub) return nullptr;
    EXPECT_EQ(sub->windowTitle(), QString::fromUtf8(caption));
    EXPECT_TRUE(sub->isMaximized());
    return sub;
  }

  QMdiArea Mdi;
};

TEST_F(RuleInductionForms, EachDialogShowsItsDefaultsAndWritesItsControls) {
  Run("TFrmDlgPrmCN2", "Parameters for CN2", [](QDialog& f) {
    auto* signif = Child<QLineEdit>(&f, "EdSignif");
    EXPECT_EQ(signif->text(), QStringLiteral("0.01"));
    signif->setText(QStringLiteral("0.05"));
  });
  EXPECT_EQ(Key("MethodClassName"), "TRuleInductionCN2");
  EXPECT_EQ(Key("Significance"), "0.05");
  EXPECT_EQ(AlgoParameters().KindMode, 1);

  Run("TFrmDlgPrmCN2Improved", "Parameters for Improved CN2", [](QDialog& f) {
    // The 0.05 typed into the previous dialog comes back here: the dialogs of this test share one
    // store, so their order matters.
    EXPECT_EQ(Child<QLineEdit>(&f, "EdSignif")->text(), QStringLiteral("0.05"));
    auto* support = Child<QLineEdit>(&f, "edSupport");
    EXPECT_EQ(support->text(), QStringLiteral("10"));
    support->setText(QStringLiteral("4"));
    auto* evaluation = Child<QComboBox>(&f, "CmbRuleEvaluation");
    EXPECT_EQ(evaluation->currentText(), QStringLiteral("Misclassification Rate Statistic"));
    evaluation->setCurrentIndex(0);
  });
  EXPECT_EQ(Key("Min.Support"), "4");
  // The combo box is stored by index, not by text: index 0 chosen above reads back as 0.
  EXPECT_EQ(Key("Evaluation Function"), "0");
  EXPECT_EQ(AlgoParameters().KindMode, 3);

  Run("TFrmDlgC45Rules", "C4.5 parameters", [](QDialog& f) {
    auto* cf = Child<QSpinBox>(&f, "SpinCF");
    EXPECT_EQ(cf->value(), 25);
    EXPECT_EQ(cf->maximum(), 100);
    cf->setValue(10);
  });
  EXPECT_EQ(Key("MethodName"), "C4.5 Rules (Harrowby - 1993)");
  EXPECT_EQ(Key("Confidence level"), "10");

  Run("TFrmDlgDLCn2", "Parameters for CN2", [](QDialog& f) {
    auto* function = Child<QComboBox>(&f, "CmbFunction");
    EXPECT_EQ(function->currentText(), QStringLiteral("Shannon"));
    function->setCurrentIndex(1);
  });
  EXPECT_EQ(Key("MethodClassName"), "TDecisionListCN2");
  EXPECT_EQ(Key("Function"), "1");

  Run("TFrmDlgDLIREP", "Parameters for IREP", [](QDialog& f) {
    auto* function = Child<QComboBox>(&f, "CmbFunction");
    // The CN2 dialog has just stored 1 under Function, yet this list opens on its own default. It
    // is left untouched, so the 3 read back below is what that default entry writes.
    EXPECT_EQ(function->currentText(), QStringLiteral("Intensity of Implication"));
    auto* pruning = Child<QCheckBox>(&f, "ChkPruning");
    EXPECT_FALSE(pruning->isChecked());
    pruning->setChecked(true);
    auto* size = Child<QSpinBox>(&f, "SpinPruningSet");
    EXPECT_EQ(size->value(), 33);
    EXPECT_EQ(size->minimum(), 5);
    EXPECT_EQ(size->maximum(), 75);
    size->setValue(40);
  });
  EXPECT_EQ(Key("MethodClassName"), "TDecisionListIREP");
  EXPECT_EQ(Key("Function"), "3");
  EXPECT_EQ(Key("EnablePruning"), "1");
  EXPECT_EQ(Key("PruningSetSize"), "40");
}

// 10 examples: a = p for the 5 "yes".
std::unique_ptr<TreeCase> Case() {
  // The codes count from 1: the p rows are the first five y, the q rows are three n, and the two r
  // rows hold one n and one y. So p and q are pure while r is mixed.
  auto c = std::make_unique<TreeCase>("yyyyynnnny");
  c->Add(Discrete("a", {"p", "q", "r"}, {1, 1, 1, 1, 1, 2, 2, 2, 3, 3}));
  c->Set("Significance", "0.5");
  return c;
}

TEST_F(RuleInductionForms, TheRuleBaseWindowListsTheRulesAndSortsOnAHeaderClick) {
  ShowMdi();
  auto c = Case();
  // The port must know the MDI area before this call, because learning with true also opens the
  // result window there.
  auto cn2 = c->Learned<TRuleInductionCN2>(true);
  QMdiSubWindow* sub = TheWindow("Rule base");
  ASSERT_NE(sub, nullptr);
  auto* list = Child<QTreeWidget>(sub, "LstRules");
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->headerItem()->text(0), QStringLiteral("N°"));
  EXPECT_EQ(list->headerItem()->text(7), QStringLiteral("Lift"));
  ASSERT_EQ(list->topLevelItemCount(), cn2->RuleBase->Count());
  ASSERT_GE(list->topLevelItemCount(), 1);
  EXPECT_EQ(list->topLevelItem(0)->text(2), QStringLiteral("a in [p]"));
  EXPECT_EQ(Child<QLabel>(sub, "PnlTop")->text(),
            QStringLiteral(" Number of rules : ") + QString::number(cn2->RuleBase->Count()));
  EXPECT_TRUE(Child<QLabel>(sub, "PnlBottom")->text().startsWith(QStringLiteral(" Default rule : [yes:")));
  // Two clicks on "Support": ascending, then descending.
  auto& window = static_cast<TFrmKBSInducted&>(*cn2->ResultForm);
  emit list->header()->sectionClicked(TFrmKBSInducted::ColSupport);
  EXPECT_EQ(window.SupportDirection, 1);
  emit list->header()->sectionClicked(TFrmKBSInducted::ColSupport);
  EXPECT_EQ(window.SupportDirection, 0);
  // The first line shown must be the first sorted row of the window object, so the list has to be
  // filled again after a sort.
  EXPECT_EQ(list->topLevelItem(0)->text(0), QString::fromStdString(window.Rows[0].Cells[0]));
  // The reference window leads into the learner's form and must not be used from here on. The
  // sub-window is removed by a deferred delete, which outside a running event loop has to be sent
  // by hand before the area is looked at.
  cn2.reset();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(Mdi.subWindowList().isEmpty());
}

TEST_F(RuleInductionForms, TheDecisionListWindowShowsOneNodeARuleAndCopiesItsText) {
  ShowMdi();
  auto c = Case();
  auto list = c->Learned<TDecisionListCN2>(true);
  QMdiSubWindow* sub = TheWindow("Decision List");
  ASSERT_NE(sub, nullptr);
  auto* tree = Child<QTreeWidget>(sub, "DecisionList");
  ASSERT_NE(tree, nullptr);
  ASSERT_EQ(tree->topLevelItemCount(), list->RuleList->Count() + 1);
  EXPECT_TRUE(tree->topLevelItem(0)->text(0).startsWith(QStringLiteral("IF ")));
  EXPECT_TRUE(tree->topLevelItem(tree->topLevelItemCount() - 1)->text(0).startsWith(QStringLiteral("ELSE (DEFAULT RULE) ")));
  // "&Copy to clipboard" from the menu.
  QAction* copy = nullptr;
  for (QAction* a : sub->findChild<QMenuBar*>()->actions().front()->menu()->actions())
    if (a->text() == QStringLiteral("&Copy to clipboard")) copy = a;
  ASSERT_NE(copy, nullptr);
  copy->trigger();
  EXPECT_EQ(Port.ClipboardText(), DecisionListText(*list->RuleList));
  // "Prune rules here" on the first node leaves the default rule alone.
  tree->setCurrentItem(tree->topLevelItem(0));
  // The pop-up menu is reached as a child of the window and its action triggered without opening
  // it; the command works on the current item set above.
  for (QMenu* menu : sub->findChildren<QMenu*>())
    for (QAction* a : menu->actions())
      if (a->text() == QStringLiteral("Prune rules here")) a->trigger();
  // Pruning at the first node drops each learned rule: with two rules, three nodes become one.
  EXPECT_EQ(tree->topLevelItemCount(), 1);
  list.reset();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace
