// The regression program's windows on the offscreen platform, from its menu:
// the estimation through the parameters dialog, the result window and its
// report, the modes' menus, "R&éinitialiser" and "&Ouvrir..." closing the
// result windows, the window menu, the help and the about box.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <QFileDialog>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QTabWidget>
#include <QTextBrowser>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "apps/regression/ui/resultParamForm.h"
#include "apps/regression/ui/tests/DrovaskTestSupport.h"
#include "apps/regression/ui/UAboutBoxDrovask.h"
#include "apps/regression/ui/UDrovaskStartup.h"
#include "apps/regression/ui/UFrmEditorDrovask.h"
#include "apps/regression/ui/UFrmHelpDrovask.h"
#include "apps/regression/ui/SURForm.h"
#include "apps/regression/ui/UFrmMainDrovask.h"
#include "core/data/ui/U_SaveCopyGridView.h"
#include "core/data/ui/UGridView.h"
#include "platform/ScriptedPort.h"

namespace varnel::regression {
namespace {

using D = TDrovaskItem;
using test::DragOnto;
using test::EndogenousTarget;
using test::ExogenousTarget;
using test::CpuFile;
using test::WhenModal;


// Deferred deletions go first and by name, because processEvents on its own does not deliver a
// DeferredDelete posted at the current loop level. Without that line a window released with
// deleteLater would still be listed as a child when a test counts the windows.
void ProcessEvents() {
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QApplication::processEvents();
}

// Flushes pending deletions before it reads the list, so a window just released is not counted.
// Creation order makes the expected lists independent of which window was activated last; the data
// editor, opened first, is at the front.
QStringList ChildTitles(QMdiArea& area) {
  ProcessEvents();
  QStringList titles;
  for (QMdiSubWindow* sub : area.subWindowList(QMdiArea::CreationOrder)) titles << sub->windowTitle();
  return titles;
}

// Each test gets a newly built program with cpu.fvm loaded. No test enters the program's main
// event loop: commands are triggered directly, and events are delivered only by ProcessEvents, by
// QTest or by the loop of a modal dialog.
class DrovaskWindows : public ::testing::Test {
 protected:
  TFrmMainDrovask& Main() { return Startup.Main(); }
  bool Enabled(D item) { return Main().Action(item)->isEnabled(); }

  // "&Regression multiple linéaire..." with the names dragged in the dialog.
  void Estimate(const QString& endogenous, const QStringList& exogenous, const QString& level = "95") {
    // The handler must be armed before the command is triggered: the dialog runs its own event
    // loop inside Trigger, so nothing after that call executes until the dialog is closed. The
    // names are captured by value, as the handler runs later from a timer.
    WhenModal([=](QWidget* modal) {
      auto* form = qobject_cast<TFrmParametresForm*>(modal);
      ASSERT_NE(form, nullptr);
      EXPECT_TRUE(DragOnto(*form, EndogenousTarget(*form), {endogenous}, endogenous));
      // The list of exogenous names must not be empty, since its first name becomes the current
      // row. All the names are then dragged in one go.
      EXPECT_TRUE(DragOnto(*form, ExogenousTarget(*form), exogenous, exogenous.front()));
      form->EdNvConfiance()->setText(level);
      form->BtnOK()->click();
    });
    // Returns once the handler has pressed OK and the dialog has closed, so callers can look for
    // the result windows straight away.
    Main().Trigger(D::MultipleRegression);
  }
  // Finds the window by its type rather than its title, and gives null when no result window is
  // open. It delivers no events itself, so after a reset the deletions have to be flushed first,
  // as ChildTitles does.
  TFrmRsltParamForm* ResultForm() {
    for (QMdiSubWindow* sub : Main().MdiArea()->subWindowList())
      if (auto* form = qobject_cast<TFrmRsltParamForm*>(sub->widget())) return form;
    return nullptr;
  }

  // A member, so that the main window and its children live exactly as long as one test. The
  // application object must exist before the fixture is built.
  TDrovaskStartup Startup{*qApp, {QStringLiteral("Drovask32"), CpuFile}};
};

TEST_F(DrovaskWindows, AnEstimationOpensItsResultWindowAndResetClosesIt) {
  Main().show();
  EXPECT_TRUE(Enabled(D::MultipleRegression));
  EXPECT_FALSE(Enabled(D::Results));
  Estimate(QStringLiteral("class"), {"MYCT", "MMIN", "MMAX", "CACH", "CHMIN", "CHMAX"});

  // One estimation adds two children to the editor: the results and the normality tests.
  EXPECT_EQ(ChildTitles(*Main().MdiArea()), (QStringList{"Editeur de données", "Résultats de la régression",
                                                         "Normalité des résidus -- Tests asymptotiques"}));
  // The two commands exclude each other: with results open a new estimation is disabled, and the
  // reset below swaps the states back.
  EXPECT_FALSE(Enabled(D::MultipleRegression));
  EXPECT_TRUE(Enabled(D::Results));
  EXPECT_EQ(Main().MainStBar()->PanelText(0), QStringLiteral("Analyse"));
  EXPECT_EQ(Main().MainStBar()->PanelText(3), QStringLiteral("Examples : 209"));

  TFrmRsltParamForm* form = ResultForm();
  ASSERT_NE(form, nullptr);
  QStringList pages;
  for (int i = 0; i < form->PgResults()->count(); ++i) pages << form->PgResults()->tabText(i);
  EXPECT_EQ(pages, (QStringList{"Resultats", "(X'X)^(-1)", "Rapport"}));
  EXPECT_EQ(form->PnlEndo()->text(), QStringLiteral(" Variable endogène : class"));
  EXPECT_EQ(form->PnlR2()->text(), QStringLiteral(" Coefficient de détermination : 0.864891"));
  QAbstractItemModel& prm = *form->StgPrm()->model();
  EXPECT_EQ(prm.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Coefficients"));
  // The constant follows the variables: six exogenous names fill rows 0 to 5, so it stands in row
  // 6.
  EXPECT_EQ(prm.headerData(6, Qt::Vertical).toString(), QStringLiteral("Constante"));
  EXPECT_EQ(prm.data(prm.index(6, 0)).toString(), QStringLiteral("-55.8939"));
  EXPECT_EQ(form->StgAnova()->model()->headerData(2, Qt::Vertical).toString(), QStringLiteral("Total"));
  // The name is padded to 15 characters, here 9 letters and 6 spaces, before the value. The
  // leading line break ties the match to the start of a line.
  EXPECT_TRUE(form->ReportText()->toPlainText().contains(QStringLiteral("\nCONSTANTE      -55.8939")));

  // Closing the result window only minimises it; "&Graphiques" opens its
  // window, which "R&éinitialiser" releases with the others.
  QMdiSubWindow* sub = qobject_cast<QMdiSubWindow*>(form->parentWidget());
  ASSERT_NE(sub, nullptr);
  sub->close();
  ProcessEvents();
  EXPECT_TRUE(sub->isMinimized());
  Main().Trigger(D::Charts);
  EXPECT_TRUE(ChildTitles(*Main().MdiArea()).contains(QStringLiteral("Graphiques")));

  Main().Trigger(D::Reset);
  // ChildTitles delivers the deferred deletions before listing, so this also shows that the
  // minimised result window and the charts are gone, not merely hidden.
  EXPECT_EQ(ChildTitles(*Main().MdiArea()), QStringList{"Editeur de données"});
  EXPECT_TRUE(Enabled(D::MultipleRegression));
  EXPECT_FALSE(Enabled(D::Results));
  EXPECT_EQ(Main().MainStBar()->PanelText(0), QStringLiteral("Edition"));

  // The next estimation, with another level, opens a new window.
  Estimate(QStringLiteral("class"), {"MMAX"}, QStringLiteral("90"));
  ASSERT_NE(ResultForm(), nullptr);
  // One exogenous variable plus the constant gives two coefficient rows.
  EXPECT_EQ(ResultForm()->Result().Prm->Lignes(), 2);
}

// The hidden "Regression SUR...": the dialog shows its block panel; the
// result window has a tab per block and shows the selected block.
TEST_F(DrovaskWindows, TheSeeminglyUnrelatedRegressionsShowOneTabPerBlock) {
  // The action is invisible but can still be triggered, which is how the test reaches it.
  EXPECT_FALSE(Main().Action(D::RegressionSUR)->isVisible());
  WhenModal([](QWidget* modal) {
    auto* form = qobject_cast<TFrmParametresForm*>(modal);
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->PnlBloc()->isVisible());
    EXPECT_EQ(form->EdBloc()->text(), QStringLiteral("2"));
    EXPECT_TRUE(DragOnto(*form, EndogenousTarget(*form), {"class"}, "class"));
    EXPECT_TRUE(DragOnto(*form, ExogenousTarget(*form), {"MMAX", "CACH"}, "MMAX"));
    form->EdBloc()->setText(QStringLiteral("2"));
    // 209 examples in two blocks: the warning of the example left out follows.
    WhenModal([](QWidget* box) { qobject_cast<QDialog*>(box)->accept(); });
    // The click returns only after the warning is accepted, so its handler has to be armed
    // beforehand. No event loop turns between the two, so the first modal window that handler
    // meets is the warning and not this dialog. The numbers: 209 = 2 x 104 + 1.
    form->BtnOK()->click();
  });
  Main().Trigger(D::RegressionSUR);
  TFrmResultSURForm* sur = nullptr;
  ProcessEvents();
  for (QMdiSubWindow* w : Main().MdiArea()->subWindowList())
    if (auto* f = qobject_cast<TFrmResultSURForm*>(w->widget())) sur = f;
  ASSERT_NE(sur, nullptr);
  EXPECT_EQ(sur->windowTitle(), QStringLiteral("Résultats \"Seemingly Unrelated Regression\""));
  ASSERT_EQ(sur->TabSUR()->count(), 2);
  EXPECT_EQ(sur->TabSUR()->tabText(1), QStringLiteral("Bloc 2"));
  EXPECT_EQ(sur->StgResultSUR()->property("CornerText").toString(), QStringLiteral(" Variable endogène : class"));
  QAbstractItemModel& m = *sur->StgResultSUR()->model();
  EXPECT_EQ(m.headerData(3, Qt::Horizontal).toString(), QStringLiteral("R. Critique"));
  // Two exogenous variables fill rows 0 and 1, which puts the constant in row 2.
  EXPECT_EQ(m.headerData(2, Qt::Vertical).toString(), QStringLiteral("Constante"));
  const TResultCalculSURList& r = sur->Result().Results();
  // The table shows one block at a time, so the tab must be switched before the cell is read; the
  // model reference stays the same.
  sur->TabSUR()->setCurrentIndex(1);
  // Tabs and Blocks count from 0 while Get counts from 1, so cell (0, 0) of tab 1 is Get(1, 1) of
  // Blocks[1]. The value passes through float because the displayed text has single precision, and
  // a double could round differently in the fourth decimal.
  EXPECT_EQ(m.data(m.index(0, 0)).toString(), QString::number(double(float(r.Blocks[1].Results.Get(1, 1))), 'f', 4));
  EXPECT_TRUE(sur->PnlR2()->text().startsWith(QStringLiteral("R2 = 0.")));
  // Unlike the ordinary estimation, this one leaves the results menu disabled, although the status
  // bar reads the same.
  EXPECT_FALSE(Enabled(D::Results));
  EXPECT_EQ(Main().MainStBar()->PanelText(0), QStringLiteral("Analyse"));
  Main().Trigger(D::Reset);
  EXPECT_EQ(ChildTitles(*Main().MdiArea()), QStringList{"Editeur de données"});
}

TEST_F(DrovaskWindows, OpenClosesTheResultWindowsBeforeItsDialog) {
  Estimate(QStringLiteral("class"), {"MMAX"});
  ASSERT_EQ(ChildTitles(*Main().MdiArea()).size(), 3);  // the data, the results, the normality tests
  QStringList whileAsked;
  WhenModal([&](QWidget* dialog) {
    EXPECT_NE(qobject_cast<QFileDialog*>(dialog), nullptr);
    // Recorded while the file dialog is still up; a list taken after Trigger returns could not
    // tell whether the windows closed before or after the question.
    whileAsked = ChildTitles(*Main().MdiArea());
    qobject_cast<QDialog*>(dialog)->reject();
  });
  Main().Trigger(D::Open);
  EXPECT_EQ(whileAsked, QStringList{"Editeur de données"});
  // The dialog was cancelled, yet the program is back in editing mode: the results are given up as
  // soon as the command starts.
  EXPECT_TRUE(Enabled(D::MultipleRegression));
  EXPECT_EQ(Main().MainStBar()->PanelText(0), QStringLiteral("Edition"));
}

TEST_F(DrovaskWindows, TheReportIsSavedFromItsPage) {
  Estimate(QStringLiteral("class"), {"MMAX", "CACH"});
  TFrmRsltParamForm* form = ResultForm();
  ASSERT_NE(form, nullptr);
  platform::ScopedScriptedPort port;
  // The process number in the name keeps test runs in parallel from sharing a file.
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("drovask_saved_" + std::to_string(::getpid()) + ".txt");
  // The answer to the file question must be queued before the click that asks it.
  port.Files.push_back(path.string());
  form->SaveReportButton()->click();
  // Binary mode keeps the line ends as written, so the comparison with the report is byte for byte
  // and the "\r\n" below can be found on every platform.
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), form->Result().Report);
  EXPECT_NE(text.str().find("\r\nCACH           "), std::string::npos);
  std::filesystem::remove(path);
}

TEST_F(DrovaskWindows, TileAndCascadeBringEveryChildToItsNormalSize) {
  Main().show();
  Estimate(QStringLiteral("class"), {"MMAX"});
  QMdiSubWindow* editor = Main().MdiArea()->subWindowList().front();
  // Maximised first, and minimised before the cascade, so that each command has a state to undo.
  editor->showMaximized();
  Main().Trigger(D::Tile);
  for (QMdiSubWindow* sub : Main().MdiArea()->subWindowList()) EXPECT_FALSE(sub->isMaximized());
  editor->showMinimized();
  Main().Trigger(D::Cascade);
  for (QMdiSubWindow* sub : Main().MdiArea()->subWindowList()) EXPECT_FALSE(sub->isMinimized());

  // The window menu lists the children.
  QMenu* windows = Main().Action(D::WindowMenu)->menu();
  // The menu is never popped up here, so the signal is emitted by hand to have the entries brought
  // up to date before they are read.
  emit windows->aboutToShow();
  QStringList items;
  for (const QAction* a : windows->actions()) items << a->text();
  // The empty text is the separator; the children after it are numbered from 1 in creation order.
  EXPECT_EQ(items, (QStringList{"&Mosaïque", "&Cascade", "", "&1 Editeur de données", "&2 Résultats de la régression",
                                "&3 Normalité des résidus -- Tests asymptotiques"}));
}

TEST_F(DrovaskWindows, TheEditingKeysActOnTheDataGridAndLeaveAResultTableItsOwn) {
  Main().show();
  // Keyboard focus and shortcuts depend on the active window, which the test therefore sets
  // itself.
  QApplication::setActiveWindow(&Main());
  Estimate(QStringLiteral("class"), {"MMAX"});
  data::TManipGridView& view = Main().Editor()->GridView();
  view.setFocus();
  view.setCurrentIndex(view.model()->index(0, 0));
  // A marker text, so that a key press that copies nothing is noticed.
  QApplication::clipboard()->setText(QStringLiteral("before"));
  QTest::keyClick(&view, Qt::Key_C, Qt::ControlModifier);
  const QString copied = QApplication::clipboard()->text();
  EXPECT_NE(copied, QStringLiteral("before"));
  EXPECT_TRUE(copied.endsWith(QStringLiteral("\r\n"))) << copied.toStdString();

  // In a result table the key is the table's own (it copies its cell).
  QApplication::clipboard()->setText(QStringLiteral("before"));
  data::TSaveCopyGridView* table = ResultForm()->StgPrm();
  table->setFocus();
  table->setCurrentIndex(table->model()->index(0, 0));
  QTest::keyClick(table, Qt::Key_C, Qt::ControlModifier);
  // The grid still has its cell selected, so had the key reached the editor's copy command, the
  // clipboard would hold the same text again.
  EXPECT_NE(QApplication::clipboard()->text(), copied);
}

TEST_F(DrovaskWindows, IndexAndTheHelpKeyShowTheReadmesSection) {
  Main().Trigger(D::Index);
  TFrmHelpDrovask* help = ShowDrovaskHelp(0);
  ASSERT_NE(help, nullptr);
  EXPECT_TRUE(help->isVisible());
  const QString text = help->Browser()->toPlainText();
  EXPECT_TRUE(text.startsWith(QStringLiteral("The regression program, Drovask32"))) << text.left(80).toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("The regression parameters")));
  EXPECT_FALSE(text.contains(QStringLiteral("Bench driver and fuzzing")));
  // The menus and commands named as the user sees them, without the
  // accelerator marks the README quotes them with; nothing of the build, the
  // tests or the bench driver.
  for (const char* caption : {"\"Fichier\"", "\"Edition\"", "\"Analyse\"", "\"Fenêtre\"", "\"Aide\"",
                              "\"Regression multiple linéaire...\"", "\"Réinitialiser\"", "\"Mosaïque\"",
                              "\"Test de Nomalité des résidus\"", "\"A propos...\""})
    EXPECT_TRUE(text.contains(QString::fromUtf8(caption))) << caption;
  // The Unicode option makes \w match accented letters too; without it the mark in
  // "R&éinitialiser" would go unnoticed.
  const QRegularExpression mark(QStringLiteral("&\\w"), QRegularExpression::UseUnicodePropertiesOption);
  EXPECT_FALSE(text.contains(mark)) << text.mid(text.indexOf(mark) - 20, 40).toStdString();
  for (const char* note : {"./run", "build/", "varnel-bench", "the tests", "developer"})
    EXPECT_FALSE(text.contains(QString::fromUtf8(note))) << note;
  // Showing a topic selects its heading in the browser, so the selected text tells where the help
  // stands.
  help->ShowTopic(107);
  EXPECT_TRUE(help->Browser()->textCursor().selectedText().contains(QStringLiteral("The regression parameters")));
  help->close();
  // Closing releases the help window; once this deletion is delivered the old pointer is dead, and
  // the window F1 opens has to be fetched anew.
  ProcessEvents();

  // F1 in the data editor: its topic.
  Main().show();
  QApplication::setActiveWindow(&Main());
  Main().Editor()->GridView().setFocus();
  QTest::keyClick(&Main().Editor()->GridView(), Qt::Key_F1);
  help = DrovaskHelpWindow();
  ASSERT_NE(help, nullptr);
  EXPECT_TRUE(help->Browser()->textCursor().selectedText().contains(QStringLiteral("The data editor")));
  help->close();
}

TEST_F(DrovaskWindows, TheAboutBoxNamesTheProgramAndItsAuthors) {
  QStringList lines;
  WhenModal([&](QWidget* box) {
    EXPECT_EQ(box->windowTitle(), QStringLiteral("A propos"));
    // Labels without text are skipped, so only the wording counts, in the order of the box's
    // children.
    for (const QLabel* label : box->findChildren<QLabel*>())
      if (!label->text().isEmpty()) lines << label->text();
    qobject_cast<TAboutBoxForm*>(box)->OKButton()->click();
  });
  Main().Trigger(D::About);
  EXPECT_EQ(lines, (QStringList{"Drovask pour Windows 95", "P. Quessander, V. Lindre", "Sous les conseils techniques de",
                                "M. Okkerveld"}));
}

}  // namespace
}  // namespace varnel::regression
