// The road a user takes through the started regression program, offscreen,
// inside the program's own event loop: start on cpu.fvm, open the help from
// "&Index", estimate a regression through the parameters dialog, come back to
// the help with F1 in the result window, and "&Quitter" with the help window
// still open: the program ends, and no window of it is left. With eight
// windows open, tiling and cascading keep them inside the main window, which
// keeps its size.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QWindow>

#include "apps/regression/ui/resultParamForm.h"
#include "apps/regression/ui/tests/DrovaskTestSupport.h"
#include "apps/regression/ui/UDrovaskStartup.h"
#include "apps/regression/ui/UFrmEditorDrovask.h"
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

// Eight windows open, as a user opens them after an estimation; then
// "&Mosaïque", "&Cascade" and "R&éinitialiser": the main window keeps its
// size and state, and every window is arranged inside the MDI area. F1 in the
// parameters dialog brings the help in front of the dialog.
TEST(DrovaskRoad, TilingAndCascadingEightWindowsKeepTheMainWindowAndTheHelpComesInFrontOfTheDialog) {
  TDrovaskStartup startup(*qApp, {QStringLiteral("Drovask32"), CpuFile});
  TFrmMainDrovask& main = startup.Main();
  bool walked = false;

  QTimer::singleShot(0, [&] {
    // F1 in "Paramètres de la régression": the help opens over the dialog.
    WhenModal([&](QWidget* modal) {
      auto* form = qobject_cast<TFrmParametresForm*>(modal);
      ASSERT_NE(form, nullptr);
      form->activateWindow();
      QApplication::processEvents();
      QTest::keyClick(form, Qt::Key_F1);
      QApplication::processEvents();
      TFrmHelpDrovask* help = DrovaskHelpWindow();
      ASSERT_NE(help, nullptr);
      EXPECT_TRUE(help->isVisible());
      EXPECT_EQ(QApplication::activeWindow(), help);
      // Not held behind the dialog: the help takes the keys the window system
      // gives it while the dialog is up (End goes to the help's end).
      EXPECT_EQ(QApplication::activeModalWidget(), form);
      help->Browser()->setFocus();
      QScrollBar* bar = help->Browser()->verticalScrollBar();
      ASSERT_LT(bar->value(), bar->maximum());
      QTest::keyClick(help->windowHandle(), Qt::Key_End);
      EXPECT_EQ(bar->value(), bar->maximum());
      help->close();
      EXPECT_TRUE(DragOnto(*form, EndogenousTarget(*form), {"class"}, "class"));
      EXPECT_TRUE(DragOnto(*form, ExogenousTarget(*form), {"MMAX", "CACH"}, "MMAX"));
      form->BtnOK()->click();
    });
    main.Trigger(D::MultipleRegression);
    for (D item : {D::HenryLine, D::AutocorrelationTest, D::DFBetas, D::InfluentialPoints, D::Charts})
      main.Trigger(item);
    QApplication::processEvents();
    QMdiArea& area = *main.MdiArea();
    ASSERT_EQ(area.subWindowList().size(), 8);
    const QSize size = main.size();
    const bool maximised = main.isMaximized();
    const QSize editor = main.Editor()->parentWidget()->size();

    auto arranged = [&](const char* step) {
      for (int i = 0; i < 4; ++i) QApplication::processEvents();
      EXPECT_EQ(main.size(), size) << step;
      EXPECT_EQ(main.isMaximized(), maximised) << step;
      const QRect inside = area.viewport()->rect();
      for (QMdiSubWindow* sub : area.subWindowList())
        if (sub->isVisible())
          EXPECT_TRUE(inside.contains(sub->geometry()))
              << step << ": " << sub->windowTitle().toStdString() << " at " << sub->x() << "," << sub->y() << " "
              << sub->width() << "x" << sub->height() << " in " << inside.width() << "x" << inside.height();
    };
    main.Trigger(D::Tile);
    arranged("tile");
    // Tiles share the area without covering one another.
    const QList<QMdiSubWindow*> tiles = area.subWindowList();
    for (int i = 0; i < tiles.size(); ++i)
      for (int j = i + 1; j < tiles.size(); ++j)
        EXPECT_FALSE(tiles[i]->geometry().intersects(tiles[j]->geometry()))
            << tiles[i]->windowTitle().toStdString() << " / " << tiles[j]->windowTitle().toStdString();
    main.Trigger(D::Cascade);
    arranged("cascade");
    // Cascading keeps each window's size: the editor is not shrunk.
    const QSize cascaded = main.Editor()->parentWidget()->size();
    EXPECT_GE(cascaded.width(), std::min(editor.width(), area.viewport()->width() / 2));
    EXPECT_GE(cascaded.height(), std::min(editor.height(), area.viewport()->height() / 2));
    main.Trigger(D::Reset);
    arranged("reset");
    walked = true;
    main.Trigger(D::Quit);
  });
  QTimer watchdog;
  watchdog.setSingleShot(true);
  QObject::connect(&watchdog, &QTimer::timeout, [&] {
    ADD_FAILURE() << "the program still runs, with " << VisibleWindows().join(", ").toStdString();
    QApplication::closeAllWindows();
    QCoreApplication::quit();
  });
  watchdog.start(20000);
  EXPECT_EQ(startup.Run(), 0);
  EXPECT_TRUE(walked);
}

}  // namespace
}  // namespace varnel::regression
