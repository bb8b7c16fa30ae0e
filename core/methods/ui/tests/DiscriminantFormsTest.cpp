// The discriminant analyses' dialog forms write the priors and thread count
// chosen; the model windows show the coefficient table, and the quadratic one,
// maximised, the correlations of the class whose tab is chosen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTimer>

#include "core/data/files/UNumberFormat.h"
#include "core/data/ui/U_SaveCopyGridView.h"
#include "core/methods/UAllMethods.h"
#include "core/methods/discriminant/UCalcLinearDA.h"
#include "core/methods/discriminant/UCalcQuadraticDA.h"
#include "core/methods/discriminant/UFrmDlgDiscriminant.h"
#include "core/methods/tests/TreeFixtures.h"
#include "core/methods/ui/UAllMethodForms.h"
#include "core/workbench/UCalcParameters.h"
#include "platform/qt/QtPort.h"

using namespace varnel;
using namespace varnel::treetest;

// Four parameter dialogs run in turn against the one parameter store set up here. Each pass
// creates the dialog by class name, answers its modal form from a queued callback, then reads back
// what accepting the form stored. The store is not reset between rows, so a row starts with what
// the row before it wrote.
TEST(DiscriminantForms, TheDialogsWriteThePriorsAndThreadsChosen) {
  InitCalcParameters();
  RegisterAllMethods();
  methods::RegisterAllMethodForms();
  platform::qt::QtPort port;
  platform::UiPort* previous = platform::SetPort(&port);
  struct Row {
    const char* Dialog;
    const char* Caption;
    const char* Learner;
  } rows[] = {{"TFrmDlgLinearDA", "Parameters for linear Discriminant Analysis", "TLinearDA"},
              {"TFrmDlgLinearDAThreads", "LDA - Mutliple threads", "TLinearDAThread"},
              {"TFrmDlgLinearDAThreadsBis", "Linear Discriminant", "TLinearDAThreadBis"},
              {"TFrmDlgQuadraticDA", "Parameters for Quadratic Discriminant Analysis", "TQuadraticDA"}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.Dialog);
    auto dialog = ParameterDialogClasses().Create(r.Dialog, SectionParameters);
    ASSERT_NE(dialog, nullptr);
    dialog->Parameters = &AlgoParameters();
    // The flag decides both whether spinThreads must exist and which NbThreads is expected.
    // TFrmDlgLinearDAThreads counts as having no spin box, in spite of its caption.
    const bool threads = std::string(r.Dialog) == "TFrmDlgLinearDAThreadsBis";
    // Execute blocks while the form is open, so the answer has to be queued first. The captured
    // references stay valid because Execute returns within the same pass.
    QTimer::singleShot(0, [&] {
      auto* form = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(form, nullptr);
      EXPECT_EQ(form->windowTitle(), QString::fromUtf8(r.Caption));
      auto radios = form->findChild<QWidget*>(QStringLiteral("RgPriors"))->findChildren<QRadioButton*>();
      ASSERT_EQ(radios.size(), 3);
      // This holds for the later rows too, although the row before stored 1: the form does not
      // start from the stored priors.
      EXPECT_TRUE(radios[2]->isChecked());
      radios[1]->setChecked(true);
      auto* spin = form->findChild<QSpinBox*>(QStringLiteral("spinThreads"));
      EXPECT_EQ(spin != nullptr, threads);
      if (spin) {
        EXPECT_EQ(spin->value(), 1);
        EXPECT_EQ(spin->maximum(), 16);
        form->findChild<QPushButton*>(QStringLiteral("Button1"))->click();
        // The number depends on the machine, so it is compared with the function's own result and
        // not with a constant.
        EXPECT_EQ(spin->value(), TFrmDlgLinearDAThreadsBis::CoresThreadCount());
        spin->setValue(6);
      }
      form->accept();
    });
    EXPECT_TRUE(dialog->Execute());
    const platform::TMemIniFile& store = AlgoParameters().Store;
    EXPECT_EQ(store.ReadInteger(SectionParameters, "Priors", -1), 1);
    EXPECT_EQ(store.ReadString(SectionParameters, KeyMethodClassName, ""), r.Learner);
    // The quadratic row comes after the one that stored 6 and still expects -1, the value read for
    // a missing key. A thread count left by an earlier dialog must be gone, and only this row
    // order checks it.
    EXPECT_EQ(store.ReadInteger(SectionParameters, "NbThreads", -1), threads ? 6 : -1);
  }
  // The port is a local object, so the previous one goes back before it is destroyed.
  platform::SetPort(previous);
  FinalizeCalcParameters();
}

TEST(DiscriminantForms, TheWindowsShowTheModelAndTheQuadraticOneTheChosenClass) {
  methods::RegisterAllMethodForms();
  QMdiArea mdi;
  mdi.resize(900, 600);
  mdi.show();
  platform::qt::QtPort port;
  port.SetMainWindow(&mdi, &mdi, nullptr);
  platform::UiPort* previous = platform::SetPort(&port);

  TreeCase c("yyyynnnn");
  c.Add(Continuous("x", {1, 2, 3, 4, 5, 7, 6, 9}));
  c.Add(Continuous("z", {1, 3, 2, 5, 1, 1, 2, 3}));
  {
    auto lda = c.Learned<TLinearDA>(true);
    ASSERT_EQ(mdi.subWindowList().size(), 1);
    QMdiSubWindow* sub = mdi.subWindowList().front();
    EXPECT_EQ(sub->windowTitle(), QStringLiteral("Linear discriminant analysis results"));
    auto* table = sub->findChild<data::TSaveCopyGridView*>(QStringLiteral("SvGridScore"));
    ASSERT_NE(table, nullptr);
    // One row for x, one for z, and the constant last.
    EXPECT_EQ(table->model()->rowCount(), 3);
    EXPECT_EQ(table->model()->headerData(2, Qt::Vertical).toString(), QStringLiteral("Constant"));
    EXPECT_EQ(table->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("no"));
    lda.reset();
    // No event loop is running here, so the window's deferred deletion is delivered by hand. The
    // list must be empty before the quadratic window opens, since that one is also looked up as
    // the front of the list.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(mdi.subWindowList().isEmpty());
  }

  auto qda = c.Learned<TQuadraticDA>(true);
  ASSERT_EQ(mdi.subWindowList().size(), 1);
  QMdiSubWindow* sub = mdi.subWindowList().front();
  QApplication::processEvents();
  EXPECT_TRUE(sub->isMaximized());
  auto* tabs = sub->findChild<QTabBar*>(QStringLiteral("TabControl"));
  auto* perClass = sub->findChild<data::TSaveCopyGridView*>(QStringLiteral("SvGridCorrPerClass"));
  ASSERT_NE(tabs, nullptr);
  ASSERT_NE(perClass, nullptr);
  ASSERT_EQ(tabs->count(), 2);
  EXPECT_EQ(tabs->tabText(1), QStringLiteral("no"));
  EXPECT_EQ(tabs->currentIndex(), 0);
  // Reads the cell afresh at each call, so the same expression serves before and after the tab
  // changes.
  const auto cell = [&] { return perClass->model()->index(0, 1).data().toString(); };
  const QString first = cell();
  // The model counts from 0 and the matrix from 1: cell (0, 1) is GetValue(1, 2), x against z.
  EXPECT_EQ(first, QString::fromStdString(FormatFloatFixed(qda->ClassCorrelations.GetAs<TMatrice>(0)->GetValue(1, 2), 4)));
  tabs->setCurrentIndex(1);
  EXPECT_EQ(cell(), QString::fromStdString(FormatFloatFixed(qda->ClassCorrelations.GetAs<TMatrice>(1)->GetValue(1, 2), 4)));
  // The data keep the two classes apart: x and z correlate at about 0.83 in the first and 0.76 in
  // the second. With equal values a tab that changed nothing would pass.
  EXPECT_NE(cell(), first);
  // The mean of x in the first class: (1 + 2 + 3 + 4) / 4 = 2.5.
  EXPECT_EQ(sub->findChild<data::TSaveCopyGridView*>(QStringLiteral("SvGridAverage"))->model()->index(0, 0).data(),
            QStringLiteral("2.5000"));
  qda.reset();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  platform::SetPort(previous);
}
