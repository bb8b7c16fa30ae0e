// The project explorer, the method catalogue and the about box on the
// offscreen platform, alone and in the started workbench.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QDockWidget>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>

#include "core/methods/UAllMethods.h"
#include "core/workbench/UCalcParameters.h"
#include "core/workbench/UFrmMainCommands.h"
#include "core/workbench/ui/UFrmAboutBox.h"
#include "core/workbench/ui/UFrmAfficheAnalysisParameters.h"
#include "core/workbench/ui/UFrmEditor.h"
#include "core/workbench/ui/UFrmMain.h"
#include "core/workbench/ui/UFrmSelectSingleInductionMethod.h"
#include "core/workbench/ui/UWorkbenchStartup.h"
#include "platform/qt/QtPort.h"
#include "platform/ScriptedPort.h"

using namespace varnel;
using namespace varnel::workbench;

namespace {

// Copies the texts of a list in row order, so that a whole list can be compared at once and a
// failure prints both sides.
QStringList Items(const QListWidget* list) {
  QStringList items;
  for (int i = 0; i < list->count(); ++i) items << list->item(i)->text();
  return items;
}

// Flattens a tree into one line per node, children under their root with two leading blanks. It
// goes two levels deep, which is as deep as these trees are built.
QStringList TreeLines(const QTreeWidget* tree) {
  QStringList lines;
  for (int i = 0; i < tree->topLevelItemCount(); ++i) {
    const QTreeWidgetItem* root = tree->topLevelItem(i);
    lines << root->text(0);
    for (int j = 0; j < root->childCount(); ++j) lines << QStringLiteral("  ") + root->child(j)->text(0);
  }
  return lines;
}

// Runs f on the modal dialog once it is shown.
template <class F>
void OnModal(F f) {
  // Must be called before the dialog is opened: opening blocks the caller, and the zero timer
  // fires inside the dialog's own event loop. f is copied, but whatever it captures by reference
  // must live until the dialog is closed. f has to close the dialog itself, or the blocked call
  // never returns.
  QTimer::singleShot(0, [f] {
    QWidget* modal = QApplication::activeModalWidget();
    ASSERT_NE(modal, nullptr);
    f(modal);
  });
}

}  // namespace

TEST(ProjectExplorerWindow, ShowsItsHeadingsAndFollowsItsContents) {
  RegisterAllMethods();
  InitCalcParameters();
  // The explorer reads the section "Parameters" while it is being constructed, so the methods, the
  // parameter store and the startup values have to be in place first.
  AlgoParameters().WriteStartupValues();
  TFrmAfficheAnalysisParameters explorer;
  EXPECT_EQ(explorer.windowTitle(), QStringLiteral("Project explorer"));
  EXPECT_EQ(explorer.size(), QSize(298, 491));
  EXPECT_EQ(explorer.findChild<QLabel*>(QStringLiteral("PanelAttributesHeading"))->text(),
            QStringLiteral(" Attribute selection"));
  EXPECT_EQ(explorer.findChild<QLabel*>(QStringLiteral("PanelMethodHeading"))->text(),
            QStringLiteral(" Learning method"));
  EXPECT_EQ(explorer.findChild<QGroupBox*>(QStringLiteral("GroupExamples"))->title(),
            QStringLiteral(" Examples selection "));
  // The lookup by object name and the accessor must lead to the same widget.
  ASSERT_EQ(explorer.findChild<QTreeWidget*>(QStringLiteral("TreeView")), explorer.TreeView());
  ASSERT_EQ(explorer.findChild<QListWidget*>(QStringLiteral("LstBoxExamples")), explorer.LstBoxExamples());

  // Created with the section "Parameters".
  const QStringList parameters = Items(explorer.LstBoxParameters());
  // Stops the test here if the list is empty, because first() needs at least one item.
  ASSERT_FALSE(parameters.isEmpty());
  EXPECT_EQ(parameters.first(), QStringLiteral("MethodName=Improved ChAID (Tschuprow Goodness of Split)"));
  EXPECT_TRUE(parameters.contains(QStringLiteral("MaxDepth=4")));
  EXPECT_EQ(explorer.TreeView()->topLevelItemCount(), 0);

  // The tree as the grid draws it: headings, attributes with their pictures, expanded.
  TAttributeTree& tree = explorer.Explorer().AttributeTree();
  // The changes are bracketed by BeginUpdate and EndUpdate, and the widget is read after the
  // closing call, when the whole tree has been handed over.
  tree.BeginUpdate();
  tree.Clear();
  // AddRoot returns the number of its node, which AddChild takes as parent. A child can therefore
  // go under the first heading after the second one has been added.
  const int32_t c = tree.AddRoot("Class attribute", kTreeImageRoot);
  const int32_t p = tree.AddRoot("Predictive attributes", kTreeImageRoot);
  tree.AddChild(c, "play", kTreeImageDiscrete);
  tree.AddChild(p, "humidity", kTreeImageContinuous);
  tree.AddChild(p, "outlook", kTreeImageDiscrete);
  tree.FullExpand();
  tree.EndUpdate();
  EXPECT_EQ(TreeLines(explorer.TreeView()),
            (QStringList{"Class attribute", "  play", "Predictive attributes", "  humidity", "  outlook"}));
  EXPECT_TRUE(explorer.TreeView()->topLevelItem(1)->isExpanded());
  // Each attribute with its kind's picture.
  EXPECT_EQ(explorer.TreeView()->topLevelItem(1)->child(0)->data(0, Qt::UserRole).toInt(), kTreeImageContinuous);
  // The picture number is also kept in the item's user data, since icons themselves cannot be
  // compared for equality. The next check makes sure that a real icon was set too.
  EXPECT_EQ(explorer.TreeView()->topLevelItem(1)->child(1)->data(0, Qt::UserRole).toInt(), kTreeImageDiscrete);
  EXPECT_FALSE(explorer.TreeView()->topLevelItem(1)->child(0)->icon(0).isNull());

  explorer.Explorer().SetLines({"3 examples selected", "1 examples idle"});
  EXPECT_EQ(Items(explorer.LstBoxExamples()), (QStringList{"3 examples selected", "1 examples idle"}));
  // Choosing another section replaces the parameter list; none of the lines of "Parameters"
  // remain.
  explorer.Explorer().ShowSection(SectionGlobal);
  EXPECT_EQ(Items(explorer.LstBoxParameters()), (QStringList{"Aggregating=TSingleLearning", "NbDemande=1"}));

  // Closing only hides it.
  QPointer<TFrmAfficheAnalysisParameters> alive(&explorer);
  explorer.show();
  explorer.close();
  QApplication::processEvents();
  // The guarded pointer would turn null if closing had destroyed the window.
  EXPECT_FALSE(alive.isNull());
  EXPECT_FALSE(explorer.isVisible());
  // Releases the parameter store set up at the start, so that the following tests do not inherit
  // it.
  FinalizeCalcParameters();
}

TEST(MethodCatalogueWindow, TabsAndListsAreThoseOfTheTable) {
  // The catalogue's pages as the user sees them, in order.
  const std::vector<std::pair<QString, QStringList>> expected = {
      {"Induction Graph",
       {"A limited search induction tree algorithm (Vennick - 1991)", "ID3-IV (Harrowby - 1986)",
        "GID3 (Dulmar, Ostrand, Druvelle & Wexley - 1988)", "ASSISTANT 86 (Brisko, Marlovic & Sedlan - 1986)",
        "ChAID (Fennick - 1980)", "C4.5 (Harrowby - 1993)", "Improved C4.5 (Quessander & Dunmere - 1999)",
        "Improved ChAID (Tschuprow Goodness of Split)", "Cost sensitive C4.5 (Quessander & Ferrovin - 2001)",
        "One-Vs-All Decision Tree", "Multithreaded ChAID (Tschuprow)"}},
      {"Rule Induction", {"CN2 (Ashgrove & Tilbury, 1991)", "CN2-Like (Other Measures)", "C4.5 Rules (Harrowby, 1993)"}},
      {"Neural network",
       {"Single-Layer Perceptron", "Multi-Layer Perceptron", "Multi-Layer Perceptron (Test Error rate control)"}},
      {"Discriminant analysis",
       {"Linear discriminant analysis", "Multithreaded Linear discriminant analysis (memory parsimonious)",
        "Multithreaded Linear discriminant analysis (load balanced)", "Quadratic discriminant analysis"}},
      {"Decision list", {"CN2 (Ashgrove & Merrow, 1989)", "IREP (Halvorsk & Wistrell, 1994)"}},
      {"Other", {"Naive Bayes", "Multi-valued Oblivious Tree"}},
  };
  // Object names in tab order: the same index selects the tab, its expected captions and its list.
  const QStringList listNames = {"LstBoxTree", "LstBoxRule", "LstBoxNN", "LstBoxDA", "LstBoxDL", "LstBoxOther"};
  TFrmSelectStandardAlgorithmForm form;
  EXPECT_EQ(form.windowTitle(), QStringLiteral("Select an induction method"));
  EXPECT_FALSE(form.windowFlags() & Qt::WindowCloseButtonHint);
  ASSERT_EQ(form.findChild<QTabWidget*>(QStringLiteral("PageMethod")), form.PageMethod());
  // Checked before the loop, which uses the page number as an index into tables of six entries.
  ASSERT_EQ(form.PageMethod()->count(), 6);
  for (int page = 0; page < 6; ++page) {
    // Adds the page number to the message of any check that fails inside the loop.
    SCOPED_TRACE(page);
    EXPECT_EQ(form.PageMethod()->tabText(page), expected[page].first);
    QListWidget* list = form.findChild<QListWidget*>(listNames[page]);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list, form.List(page));
    EXPECT_EQ(Items(list), expected[page].second);
  }
}

TEST(MethodCatalogueWindow, AClickShowsTheCaptionAndOkReturnsIt) {
  TFrmSelectStandardAlgorithmForm form;
  TFrmSelectStandardAlgorithm request;
  request.Selected = "Improved ChAID (Tschuprow Goodness of Split)";
  // Queued before Execute, which blocks until the dialog is answered. By the time this runs, the
  // request's selection is already in the panel.
  OnModal([&form](QWidget* modal) {
    EXPECT_EQ(modal, &form);
    EXPECT_EQ(form.PnlSelected()->text(), QStringLiteral("Improved ChAID (Tschuprow Goodness of Split)"));
    // The page is turned first so that the rules list is laid out and visible when the position of
    // its item is computed for the click.
    form.PageMethod()->setCurrentIndex(1);
    QListWidget* rules = form.List(1);
    // An item view receives its mouse events on the viewport, and visualItemRect is given in that
    // widget's coordinates.
    QTest::mouseClick(rules->viewport(), Qt::LeftButton, {}, rules->visualItemRect(rules->item(2)).center());
    EXPECT_EQ(form.PnlSelected()->text(), QStringLiteral("C4.5 Rules (Harrowby, 1993)"));
    form.accept();
  });
  // True means the dialog was accepted; the caption in the panel has then been written back to the
  // request.
  ASSERT_TRUE(form.Execute(request));
  EXPECT_EQ(request.Selected, "C4.5 Rules (Harrowby, 1993)");

  // Shown again: the request's selection; a click then Cancel returns nothing.
  OnModal([&form](QWidget*) {
    EXPECT_EQ(form.PnlSelected()->text(), QStringLiteral("C4.5 Rules (Harrowby, 1993)"));
    form.List(5)->setCurrentRow(0);  // the keyboard moving to an item
    EXPECT_EQ(form.PnlSelected()->text(), QStringLiteral("Naive Bayes"));
    form.reject();
  });
  // The panel had already moved on to "Naive Bayes", yet the request must keep its former method:
  // the choice is copied out on acceptance, not on each click.
  EXPECT_FALSE(form.Execute(request));
  EXPECT_EQ(request.Selected, "C4.5 Rules (Harrowby, 1993)");
}

TEST(AboutBoxWindow, ShowsTheVersionTheAuthorAndNoWebAddress) {
  TFrmAboutBoxForm form;
  EXPECT_EQ(form.windowTitle(), QStringLiteral("About"));
  EXPECT_EQ(form.ProductName()->text(), QStringLiteral("Varnel for Windows - Research version"));
  EXPECT_TRUE(form.OKButton()->isDefault());
  TFrmAboutBox request;
  // The caption seen above is the one the form is built with; Execute replaces it with the product
  // text of the request.
  request.Product = VersionText;
  OnModal([&form](QWidget* modal) {
    EXPECT_EQ(modal, &form);
    EXPECT_EQ(form.ProductName()->text(), QStringLiteral("Varnel Research Version 3.13"));
    EXPECT_EQ(form.Author()->text(), QStringLiteral("Pello Quessander"));
    EXPECT_EQ(form.WebAddress()->text(), QString());
    // The dialog is on screen at this moment, so an invisible label has itself been hidden.
    EXPECT_FALSE(form.WebAddress()->isVisible());
    QTest::keyClick(&form, Qt::Key_Return);  // OK is the default button
  });
  EXPECT_TRUE(form.Execute(request));
}

TEST(WorkbenchExplorerAndCatalogue, TheStartedWorkbenchUsesTheRealWindows) {
  RegisterAllMethods();
  // The list has the layout of a command line: the program name, then the file to load at startup.
  TWorkbenchStartup startup(*qApp, {QStringLiteral("Varnel_Research"),
                                    QStringLiteral(VARNEL_TEST_DATA "/native/sample.FVM")});
  TFrmMain& main = startup.Main();
  // Forms are looked up by registered name, which for the catalogue and the about box lacks the
  // ending "Form" of the C++ class. The cast gives null for a window of another class, so the
  // checks below prove that the real ones are in use.
  auto* explorer = qobject_cast<TFrmAfficheAnalysisParameters*>(startup.Form("TFrmAfficheAnalysisParameters"));
  auto* catalogue = qobject_cast<TFrmSelectStandardAlgorithmForm*>(startup.Form("TFrmSelectStandardAlgorithm"));
  auto* about = qobject_cast<TFrmAboutBoxForm*>(startup.Form("TFrmAboutBox"));
  ASSERT_NE(explorer, nullptr);
  ASSERT_NE(catalogue, nullptr);
  ASSERT_NE(about, nullptr);
  main.show();
  QApplication::processEvents();
  EXPECT_EQ(main.PanelDock()->widget(), explorer);
  EXPECT_EQ(main.PanelDock()->windowTitle(), QStringLiteral("Project explorer"));
  EXPECT_FALSE(main.PanelDock()->features() & QDockWidget::DockWidgetClosable);

  // The editor's grid drew its (empty) analysis definition into the explorer.
  EXPECT_EQ(TreeLines(explorer->TreeView()), (QStringList{"Class attribute", "Predictive attributes"}));
  EXPECT_EQ(Items(explorer->LstBoxParameters()).first(),
            QStringLiteral("MethodName=Improved ChAID (Tschuprow Goodness of Split)"));

  // "&Standard algorithm..." shows the catalogue of the run on the method in
  // force; the chosen method's dialog opens, and cancelling it keeps the
  // method in force.
  QString shown;
  // Two dialogs follow one another inside a single trigger. The inner call is queued just before
  // the catalogue is accepted, so it runs once the method's own dialog is up. The captured string
  // stays valid because trigger returns after both are closed.
  OnModal([catalogue, &shown](QWidget* modal) {
    EXPECT_EQ(modal, catalogue);
    EXPECT_EQ(catalogue->PnlSelected()->text(), QStringLiteral("Improved ChAID (Tschuprow Goodness of Split)"));
    catalogue->List(3)->setCurrentRow(3);  // "Quadratic discriminant analysis"
    OnModal([&shown](QWidget* box) {
      shown = box->windowTitle();
      if (auto* dialog = qobject_cast<QDialog*>(box)) dialog->reject();
    });
    catalogue->accept();
  });
  main.Action(TMainItem::StandardAlgorithm)->trigger();
  // An empty title would mean that the second dialog never appeared and the inner function did not
  // run.
  EXPECT_FALSE(shown.isEmpty());
  EXPECT_EQ(shown.indexOf(QStringLiteral("not available")), -1);
  // The status bar and the explorer must both still name the former method, although another one
  // was accepted in the catalogue.
  EXPECT_EQ(main.StatusPanelText(0), QStringLiteral("Improved ChAID (Tschuprow Goodness of Split)"));
  EXPECT_EQ(Items(explorer->LstBoxParameters()).first(),
            QStringLiteral("MethodName=Improved ChAID (Tschuprow Goodness of Split)"));

  // "&About..." shows the about box of the run.
  OnModal([about](QWidget* modal) {
    EXPECT_EQ(modal, about);
    EXPECT_EQ(about->ProductName()->text(), QStringLiteral("Varnel Research Version 3.13"));
    about->accept();
  });
  main.Action(TMainItem::HelpAbout)->trigger();
  // The workbench's about box is hidden after its answer, not deleted, so the pointer can still be
  // asked.
  EXPECT_FALSE(about->isVisible());
  EXPECT_TRUE(main.close());
}

// Cancelling "&Open..." changes nothing: from the tool button or the editor's
// menu, the explorer keeps the attribute tree and the example counts of the
// dataset still loaded (they were emptied before the dialog was shown).
TEST(WorkbenchExplorerAndCatalogue, ACancelledOpenKeepsTheExplorersAnalysis) {
  TWorkbenchStartup startup(*qApp, {QStringLiteral("Varnel_Research"),
                                    QStringLiteral(VARNEL_TEST_DATA "/native/sample.FVM")});
  TFrmMain& main = startup.Main();
  auto* explorer = qobject_cast<TFrmAfficheAnalysisParameters*>(startup.Form("TFrmAfficheAnalysisParameters"));
  auto* editor = qobject_cast<TFrmLSEditor*>(startup.Form("TFrmLSEditor"));
  ASSERT_NE(explorer, nullptr);
  ASSERT_NE(editor, nullptr);
  TApprentissageGrid& grid = editor->Grid();
  // Fills the grid directly, without dialogs: "Size" as class, "Colour" as predictor, and examples
  // 1 to 2 for learning. ShowAttributeTree then draws the attributes into the explorer.
  grid.SetClassAttribute(grid.GetDataset().FindVariable("Size"));
  grid.PredictiveAttributes.Add(grid.GetDataset().FindVariable("Colour"));
  grid.ShowAttributeTree(grid.ClassAttribute, grid.PredictiveAttributes);
  grid.SelectRange(1, 2);
  const QStringList tree = TreeLines(explorer->TreeView());
  const QStringList counts = Items(explorer->LstBoxExamples());
  // The starting state is checked as well, because comparing two empty trees after the cancelled
  // command would prove nothing.
  ASSERT_EQ(tree, (QStringList{"Class attribute", "  Size", "Predictive attributes", "  Colour"}));
  ASSERT_EQ(counts.size(), 2);

  QAction* button = main.ToolBar()->findChild<QAction*>(QStringLiteral("TBtnOpen"));
  ASSERT_NE(button, nullptr);
  // The tool button and the menu item are separate actions, so each is tried. A new scripted port
  // per pass keeps the request count at exactly one.
  for (QAction* open : {button, editor->ItemAction(TEditorItem::OpenFile)}) {
    platform::ScriptedPort scripted;
    scripted.Files.push_back(std::nullopt);  // the Open dialog is cancelled
    // SetPort returns the port it replaces. That one is put back right after the trigger, before
    // the local scripted port goes out of scope and leaves a dangling pointer behind.
    platform::UiPort* previous = platform::SetPort(&scripted);
    open->trigger();
    platform::SetPort(previous);
    EXPECT_EQ(scripted.FileRequests.size(), 1u);
    EXPECT_EQ(TreeLines(explorer->TreeView()), tree);
    EXPECT_EQ(Items(explorer->LstBoxExamples()), counts);
    // The grid's own data is checked besides the display: one predictor and the two learning
    // examples must survive.
    EXPECT_EQ(grid.PredictiveAttributes.Count(), 1);
    EXPECT_EQ(grid.GetLearningExamples().Size(), 2);
  }
  EXPECT_TRUE(main.close());
}
