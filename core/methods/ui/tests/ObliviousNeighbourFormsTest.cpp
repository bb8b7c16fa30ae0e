// The dialogs' forms of the oblivious trees and the neighbour classifiers
// write what is chosen; their model windows show what the learners hold.
#include <gtest/gtest.h>

#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTimer>

#include "core/methods/UAllMethods.h"
#include "core/methods/neighbours/U1nn.h"
#include "core/methods/neighbours/UCalcClassifGeoRNG.h"
#include "core/methods/oblivious/UCalcMVObliviousTree.h"
#include "core/methods/tests/TreeFixtures.h"
#include "core/methods/ui/tests/MethodFormFixtures.h"
#include "core/methods/ui/UAllMethodForms.h"
#include "core/methods/ui/UFrmNeighbourForms.h"
#include "core/workbench/UCalcParameters.h"
#include "core/workbench/UFrmMainCommands.h"
#include "core/workbench/ui/UFrmMain.h"
#include "core/workbench/ui/UFrmSelectSingleInductionMethod.h"
#include "core/workbench/ui/UWorkbenchStartup.h"
#include "platform/qt/QtPort.h"

using namespace varnel;
using namespace varnel::treetest;

namespace {

using formtest::RunParameterDialog;
using formtest::Stored;

using ObliviousNeighbourForms = formtest::MethodFormsTest;

// The sub-window the learner opened, and the learner.
class ObliviousNeighbourWindows : public ::testing::Test {
 protected:
  // Registration and port go in before a learner exists, because Learn makes a learner that opens
  // its window at once. Without them the window would have no form to build from and would not
  // land in this area.
  void SetUp() override {
    methods::RegisterAllMethodForms();
    Mdi.resize(800, 500);
    Mdi.show();
    // The area stands in for the main window as well as the MDI area, so whatever the learner
    // opens shows up in Mdi.subWindowList(), which is where Learn looks.
    Port.SetMainWindow(&Mdi, &Mdi, nullptr);
    // SetPort hands back the port that was in force; it is kept so that TearDown can reinstall it.
    Previous = platform::SetPort(&Port);
  }
  void TearDown() override {
    // The learner goes first, while the port and the area are still usable. Its window disappears
    // through a deferred delete, and with no event loop running here those events have to be sent
    // by hand, or the sub-window would still be listed in the check that follows.
    Learner.reset();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(Mdi.subWindowList().isEmpty());
    // Port dies with this fixture, so the earlier one must be back before the next test asks for a
    // port.
    platform::SetPort(Previous);
  }
  // Trains an L on the case and returns the window it opened. No other sub-window may be open on
  // entry: a test that learns twice has to reset Learner and flush the deferred deletes between
  // the calls, or the count would be two.
  template <class L>
  QMdiSubWindow* Learn(TreeCase& c) {
    Learner = c.Learned<L>(true);
    EXPECT_EQ(Mdi.subWindowList().size(), 1);
    // value(0) gives a null pointer on an empty list, so the caller's ASSERT_NE reports a missing
    // window instead of the test crashing.
    return Mdi.subWindowList().value(0);
  }
  QMdiArea Mdi;
  platform::qt::QtPort Port;
  // Not owned; null until SetUp has run.
  platform::UiPort* Previous = nullptr;
  // Declared last and so destroyed first, ahead of the port and the area its window lives in.
  std::unique_ptr<TLearning> Learner;
};

}  // namespace

TEST_F(ObliviousNeighbourForms, TheObliviousTreeDialogsWriteThePriorsTheDepthLimitAndTheMeasure) {
  EXPECT_TRUE(RunParameterDialog("TFrmDlgObliviousTree", [](QDialog& form) {
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Oblivious tree parameters"));
    // findChildren follows the order of creation, so the index of a radio button is also the
    // number stored: checking radios[1] gives "Priors" the value 1 below.
    auto radios = form.findChild<QWidget*>(QStringLiteral("RgPriors"))->findChildren<QRadioButton*>();
    // The count is checked before the indexing; a failed ASSERT leaves the lambda only, not the
    // whole test.
    ASSERT_EQ(radios.size(), 3);
    EXPECT_TRUE(radios[2]->isChecked());
    radios[1]->setChecked(true);
    form.accept();
  }));
  EXPECT_EQ(Stored("MethodName"), "Oblivious Tree");
  EXPECT_EQ(Stored("MethodClassName"), "TODTree");
  EXPECT_EQ(Stored("Hdl"), "62");
  EXPECT_EQ(Stored("Priors"), "1");
  EXPECT_EQ(AlgoParameters().KindMode, 3);
  EXPECT_EQ(AlgoParameters().PriorsUsable, 1);

  // This dialog opens over the parameters just written by the first one, yet must start from its
  // own defaults.
  EXPECT_TRUE(RunParameterDialog("TFrmDlgMVObliviousTree", [](QDialog& form) {
    EXPECT_EQ(form.windowTitle(), QStringLiteral("MV Oblivious Tree Parameters"));
    auto* depth = form.findChild<QCheckBox*>(QStringLiteral("chkUseDepthLimitation"));
    auto* spin = form.findChild<QSpinBox*>(QStringLiteral("SpinDepth"));
    auto measures = form.findChild<QWidget*>(QStringLiteral("rgMeasure"))->findChildren<QRadioButton*>();
    ASSERT_NE(depth, nullptr);
    ASSERT_NE(spin, nullptr);
    ASSERT_EQ(measures.size(), 2);
    EXPECT_EQ(depth->text(), QStringLiteral("Max. depth"));
    EXPECT_FALSE(depth->isChecked());
    EXPECT_EQ(spin->value(), 10);
    EXPECT_EQ(measures[1]->text(), QStringLiteral("Paired CKendall"));
    EXPECT_TRUE(measures[0]->isChecked());
    // The spin box holds 10 even while the limit is off, so the switch and the depth are two
    // separate settings: both are changed here and both are read back, as UseDepth 1 and MaxDepth
    // 3.
    depth->setChecked(true);
    spin->setValue(3);
    measures[1]->setChecked(true);
    form.accept();
  }));
  EXPECT_EQ(Stored("MethodName"), "Multi-valued Oblivious Tree");
  EXPECT_EQ(Stored("UseDepth"), "1");
  EXPECT_EQ(Stored("MaxDepth"), "3");
  EXPECT_EQ(Stored("Measure"), "1");
  // The priors were not touched in this dialog, so its default of 2 is stored, not the 1 chosen in
  // the dialog before.
  EXPECT_EQ(Stored("Priors"), "2");
}

// The steps build on each other: each dialog is checked against the store that the previous one
// left behind.
TEST_F(ObliviousNeighbourForms, TheNeighbourDialogsWriteKAndSayHowMissingValuesAreMeasured) {
  EXPECT_TRUE(RunParameterDialog("TFrmDlg1NN", [](QDialog& form) {
    EXPECT_EQ(form.windowTitle(), QStringLiteral("k-NN parameters"));
    EXPECT_TRUE(form.whatsThis().contains(QStringLiteral("scaled up to all attributes")));
    auto* spin = form.findChild<QSpinBox*>(QStringLiteral("SpinkNN"));
    ASSERT_NE(spin, nullptr);
    EXPECT_EQ(spin->value(), 1);
    EXPECT_EQ(spin->minimum(), 1);
    EXPECT_EQ(spin->maximum(), 10);
    // 7 lies inside the range 1 to 10 and is kept as given; a spin box would clamp a value such as
    // 12 to 10.
    spin->setValue(7);
    auto* ok = form.findChild<QPushButton*>(QStringLiteral("BtnOK"));
    ASSERT_NE(ok, nullptr);
    // The button is clicked rather than accept() called, so its connection to the form is
    // exercised too.
    ok->click();
  }));
  EXPECT_EQ(Stored("MethodName"), "Very simple k-NN");
  EXPECT_EQ(Stored("MethodClassName"), "T1NN");
  EXPECT_EQ(Stored("k"), "7");
  EXPECT_EQ(Stored("Hdl"), "42");
  EXPECT_EQ(AlgoParameters().KindMode, 0);
  EXPECT_EQ(AlgoParameters().PriorsUsable, 0);

  EXPECT_TRUE(RunParameterDialog("TFrmDlgCompGeoRNG", [](QDialog& form) {
    EXPECT_EQ(form.windowTitle(), QStringLiteral("FrmDlgCompGeoRNG"));
    EXPECT_TRUE(form.whatsThis().contains(QStringLiteral("known in both")));
    form.accept();
  }));
  EXPECT_EQ(Stored("MethodName"), "Relative neighbourhood graph (Gravien 1980)");
  EXPECT_EQ(Stored("MethodClassName"), "TClassifGeoRNG");
  // The 7 written by the k-NN dialog is gone: accepting a dialog replaces the parameters of the
  // method before it, it does not add to them.
  EXPECT_EQ(Stored("k"), "?");
  EXPECT_EQ(AlgoParameters().KindMode, 2);

  // Cancel writes nothing.
  EXPECT_FALSE(RunParameterDialog("TFrmDlg1NN", [](QDialog& form) { form.reject(); }));
  // Still the class of the last accepted dialog; T1NN here would mean that the cancelled one had
  // written.
  EXPECT_EQ(Stored("MethodClassName"), "TClassifGeoRNG");
}

TEST_F(ObliviousNeighbourWindows, TheObliviousTreeWindowsListTheSelectedTests) {
  // One letter per example gives its class. Attribute a takes value 1 (p) on the four y and value
  // 2 (q) on the four n, so it separates the classes alone and exactly one test or variable can be
  // expected in both windows.
  TreeCase c("yyyynnnn");
  c.Add(Discrete("a", {"p", "q"}, {1, 1, 1, 1, 2, 2, 2, 2}));
  QMdiSubWindow* sub = Learn<TODTree>(c);
  ASSERT_NE(sub, nullptr);
  EXPECT_EQ(sub->windowTitle(), QStringLiteral("Binary Oblivious Tree"));
  auto* list = sub->findChild<QListWidget*>(QStringLiteral("LstProposition"));
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->count(), 1);
  EXPECT_EQ(list->item(0)->text(), QStringLiteral("a in [p]"));
  EXPECT_EQ(sub->findChild<QLabel*>(QStringLiteral("Label1"))->text(), QStringLiteral("1 selected"));
  // Learn expects a single sub-window, so the first learner and its window must be gone before the
  // second learns. The old sub pointer is dead from here until it is assigned again.
  Learner.reset();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

  sub = Learn<TMVODTree>(c);
  ASSERT_NE(sub, nullptr);
  EXPECT_EQ(sub->windowTitle(), QStringLiteral("Multi-valued Oblivious Tree"));
  auto* variables = sub->findChild<QListWidget*>(QStringLiteral("LstVariables"));
  ASSERT_NE(variables, nullptr);
  ASSERT_EQ(variables->count(), 1);
  EXPECT_EQ(variables->item(0)->text(), QStringLiteral("a"));
  auto* grid = sub->findChild<QTableWidget*>(QStringLiteral("StgCorr"));
  ASSERT_NE(grid, nullptr);
  // Column 0 carries the row captions, so the figures start at column 1.
  EXPECT_EQ(grid->horizontalHeaderItem(1)->text(), QStringLiteral("Average"));
  EXPECT_EQ(grid->item(0, 0)->text(), QStringLiteral("Corr. pairwise"));
  EXPECT_EQ(grid->item(0, 1)->text(), QStringLiteral("1.0000"));
  EXPECT_EQ(grid->item(1, 0)->text(), QStringLiteral("Corr. Tschuprow"));
}

TEST_F(ObliviousNeighbourWindows, TheGeometricalGraphWindowShowsTheEdgeStatistics) {
  // The points lie on a line at 0, 1, 10 and 11. Only neighbours along it are joined: 0-1, 1-10
  // and 10-11, since for a pair such as 0 and 10 the point 1 is nearer to both than they are to
  // each other. That makes 3 edges; only 1-10 links a y to an n, so 1 is cut and the ratio is 1/3,
  // shown as 0.3333.
  TreeCase c("yynn");
  c.Add(Continuous("x", {0, 1, 10, 11}));
  c.Add(Continuous("y", {0, 0, 0, 0}));
  QMdiSubWindow* sub = Learn<TClassifGeoRNG>(c);
  ASSERT_NE(sub, nullptr);
  EXPECT_EQ(sub->windowTitle(), QStringLiteral("Geometrical graph"));
  EXPECT_EQ(sub->findChild<QLabel*>(QStringLiteral("PnlEdges"))->text(), QStringLiteral("Edges : 3"));
  EXPECT_EQ(sub->findChild<QLabel*>(QStringLiteral("PnlCut"))->text(), QStringLiteral("Cutted : 1"));
  EXPECT_EQ(sub->findChild<QLabel*>(QStringLiteral("PnlRatio"))->text(), QStringLiteral("Ratio : 0.3333"));
  // Both boxes offer the two attributes and both start on the first, so x is the current text in
  // each.
  for (const char* name : {"CmbAbcisse", "CmbOrdonnee"}) {
    auto* combo = sub->findChild<QComboBox*>(QString::fromUtf8(name));
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->count(), 2);
    EXPECT_EQ(combo->currentText(), QStringLiteral("x"));
  }
  auto* chart = sub->findChild<QChartView*>(QStringLiteral("Chart"));
  ASSERT_NE(chart, nullptr);
  EXPECT_EQ(chart->chart()->title(), QStringLiteral("TChart"));
  // Learning fills in the figures but leaves the chart without a series.
  EXPECT_TRUE(chart->chart()->series().isEmpty());
}

TEST_F(ObliviousNeighbourWindows, TheNearestNeighbourWindowWritesTheNumberOfExamplesOnItsCanvas) {
  TreeCase c("yyn");
  c.Add(Continuous("x", {0, 1, 2}));
  QMdiSubWindow* sub = Learn<T1NN>(c);
  ASSERT_NE(sub, nullptr);
  EXPECT_EQ(sub->windowTitle(), QStringLiteral("Classification model"));
  auto* form = sub->findChild<methods::TFrmCanvasNoteForm*>();
  ASSERT_NE(form, nullptr);
  // A fixed size keeps the pixel ranges scanned below inside the image. It has to be set before
  // the images are made from form->size().
  form->resize(300, 200);
  QImage blank(form->size(), QImage::Format_ARGB32);
  // A new QImage holds undefined pixels; the fill gives the rendering a known ground.
  blank.fill(Qt::white);
  QImage drawn = blank;
  form->render(&drawn);
  // Some ink near (50, 50), none in the top-left corner.
  bool ink = false, corner = false;
  // Text is recognised as any pixel that differs from the one at (5, 5), so the form's background
  // may have any colour as long as it is uniform. The scan covers one line of text in the form's
  // own font.
  for (int y = 50; y < 50 + form->fontMetrics().height(); ++y)
    for (int x = 50; x < 250; ++x) ink = ink || drawn.pixel(x, y) != drawn.pixel(5, 5);
  // This square contains the reference pixel itself. If (5, 5) were the odd one out, its
  // neighbours would differ and corner would turn true, so the ink test cannot pass by accident.
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x) corner = corner || drawn.pixel(x, y) != drawn.pixel(5, 5);
  EXPECT_TRUE(ink);
  EXPECT_FALSE(corner);
}

// The catalogue's multi-valued oblivious tree opens its dialog in the started
// workbench and becomes the method in force; the neighbour classifiers, not in
// the catalogue, are reached by their captions in the method registry.
TEST(ObliviousNeighbourCatalogue, TheMultiValuedTreeAndTheRegistryOnlyMethodsOpenTheirDialogs) {
  workbench::TWorkbenchStartup startup(*qApp);
  RegisterAllMethods();
  methods::RegisterAllMethodForms();
  workbench::TFrmMain& main = startup.Main();
  auto* catalogue =
      qobject_cast<workbench::TFrmSelectStandardAlgorithmForm*>(startup.Form("TFrmSelectStandardAlgorithm"));
  ASSERT_NE(catalogue, nullptr);
  QString dialogTitle;
  // Set before the action is triggered, because trigger() returns only after the modal catalogue
  // has closed; the timer fires inside the catalogue's event loop.
  QTimer::singleShot(0, [&] {
    ASSERT_EQ(QApplication::activeModalWidget(), catalogue);
    // Both indices count from 0: the second entry of the sixth list, which must lead to TMVODTree.
    catalogue->List(5)->setCurrentRow(1);
    // Queued before accept() for the same reason: the parameter dialog that follows is modal as
    // well and would otherwise wait for a user.
    QTimer::singleShot(0, [&] {
      auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      dialogTitle = dialog->windowTitle();
      dialog->accept();
    });
    catalogue->accept();
  });
  main.Action(TMainItem::StandardAlgorithm)->trigger();
  EXPECT_EQ(dialogTitle, QStringLiteral("MV Oblivious Tree Parameters"));
  EXPECT_EQ(main.StatusPanelText(0), QStringLiteral("Multi-valued Oblivious Tree"));
  EXPECT_EQ(Stored("MethodClassName"), "TMVODTree");

  for (const auto& [caption, title, learner] :
       {std::tuple{"Very simple k-NN", "k-NN parameters", "T1NN"},
        std::tuple{"Relative neighbourhood graph (Gravien 1980)", "FrmDlgCompGeoRNG", "TClassifGeoRNG"},
        std::tuple{"Binary Oblivious Tree", "Oblivious tree parameters", "TODTree"}}) {
    // Cleared on each round, so a dialog that fails to open shows as an empty title and not as the
    // title of the round before.
    dialogTitle.clear();
    QTimer::singleShot(0, [&] {
      auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      dialogTitle = dialog->windowTitle();
      dialog->accept();
    });
    // Blocks until the timer above has accepted the dialog.
    main.Commands().ApplyMethodDialog(caption);
    EXPECT_EQ(dialogTitle, QString::fromUtf8(title)) << caption;
    EXPECT_EQ(Stored("MethodClassName"), learner) << caption;
  }
  // The last round asked for the caption "Binary Oblivious Tree", but the status panel shows the
  // MethodName that its dialog stores.
  EXPECT_EQ(main.StatusPanelText(0), QStringLiteral("Oblivious Tree"));
  EXPECT_TRUE(main.close());
}
