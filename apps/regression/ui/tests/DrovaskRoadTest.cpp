// The road a user takes through the started regression program, offscreen,
// inside the program's own event loop: start on cpu.fvm, open the help from
// "&Index", estimate a regression through the parameters dialog, come back to
// the help with F1 in the result window, and "&Quitter" with the help window
// still open: the program ends, and no window of it is left.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>

#include "apps/regression/ui/resultParamForm.h"
#include "apps/regression/ui/tests/DrovaskTestSupport.h"
#include "apps/regression/ui/UDrovaskStartup.h"
#include "apps/regression/ui/UFrmHelpDrovask.h"
#include "apps/regression/ui/UFrmMainDrovask.h"
#include "core/data/ui/UGridView.h"

namespace varnel::regression {
namespace {

using D = TDrovaskItem;
using test::DragOnto;
using test::EndogenousTarget;
using test::ExogenousTarget;
using test::CpuFile;
using test::WhenModal;


QStringList VisibleWindows() {
  QStringList titles;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible()) titles << w->windowTitle();
  return titles;
}

TEST(DrovaskRoad, QuittingWithTheHelpOpenEndsTheProgramWithAllItsWindows) {
  TDrovaskStartup startup(*qApp, {QStringLiteral("Drovask32"), CpuFile});
  TFrmMainDrovask& main = startup.Main();
  bool walked = false;
  bool timedOut = false;

  QTimer::singleShot(0, [&] {
    // "&Index": the help, at the start of the program's section.
    main.Trigger(D::Index);
    TFrmHelpDrovask* help = DrovaskHelpWindow();
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    const QString text = help->Browser()->toPlainText();
    EXPECT_TRUE(text.startsWith(QStringLiteral("The regression program, Drovask32")));
    // The hidden SUR command is no menu row: the help says the menu does not
    // offer it, and nothing of the driver or the tests that reach it.
    EXPECT_FALSE(text.contains(QStringLiteral("Regression SUR... (hidden)")));
    EXPECT_TRUE(text.contains(QStringLiteral("The program's menu does not offer them")));
    EXPECT_FALSE(text.contains(QStringLiteral("varnel-bench")));

    // An estimation through the parameters dialog.
    WhenModal([](QWidget* modal) {
      auto* form = qobject_cast<TFrmParametresForm*>(modal);
      ASSERT_NE(form, nullptr);
      EXPECT_TRUE(DragOnto(*form, EndogenousTarget(*form), {"class"}, "class"));
      EXPECT_TRUE(DragOnto(*form, ExogenousTarget(*form), {"MMAX", "CACH"}, "MMAX"));
      form->BtnOK()->click();
    });
    main.Trigger(D::MultipleRegression);
    TFrmRsltParamForm* result = nullptr;
    for (QMdiSubWindow* sub : main.MdiArea()->subWindowList())
      if (auto* form = qobject_cast<TFrmRsltParamForm*>(sub->widget())) result = form;
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(main.MainStBar()->PanelText(0), QStringLiteral("Analyse"));

    // F1 in the result window: the help, at its topic.
    QApplication::setActiveWindow(&main);
    main.MdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(result->parentWidget()));
    result->setFocus();
    QTest::keyClick(result, Qt::Key_F1);
    ASSERT_EQ(DrovaskHelpWindow(), help);
    EXPECT_TRUE(help->isVisible());
    EXPECT_TRUE(help->Browser()->textCursor().selectedText().contains(QStringLiteral("The regression results")));

    // "&Quitter" with the help open.
    walked = true;
    main.Trigger(D::Quit);
  });
  // Should the program not end by itself, the test ends it.
  QTimer watchdog;
  watchdog.setSingleShot(true);
  QObject::connect(&watchdog, &QTimer::timeout, [&] {
    timedOut = true;
    ADD_FAILURE() << "the program still runs, with " << VisibleWindows().join(", ").toStdString();
    QApplication::closeAllWindows();
    QCoreApplication::quit();
  });
  watchdog.start(10000);

  EXPECT_EQ(startup.Run(), 0);
  EXPECT_TRUE(walked);
  EXPECT_FALSE(timedOut);
  EXPECT_EQ(VisibleWindows(), QStringList{});
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(DrovaskHelpWindow(), nullptr);  // released as it closed
}

}  // namespace
}  // namespace varnel::regression
