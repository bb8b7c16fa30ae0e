// The LIFT and ROC dialog and curve window (one window for every run, the
// charts copied and saved as pictures, the scoring click), the feature
// ranking window, the bias-variance dialog's bounds and result window, and
// the research benches' windows.
#include <gtest/gtest.h>

#include <QApplication>
#include <QChartView>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <filesystem>

#include "core/data/counting/UListeIndividus.h"
#include "core/data/model/UListeVariable.h"
#include "core/data/ui/U_SaveCopyGridView.h"
#include "core/workbench/evaluation/UCalcBVDecomposition.h"
#include "core/workbench/evaluation/UCalcFeatureRanking.h"
#include "core/workbench/evaluation/ULiftRocCurve.h"
#include "core/workbench/research/UFrmTestBoiterie.h"
#include "core/workbench/research/UFrmTestStratCV.h"
#include "core/workbench/research/UFrmTestTreeSize.h"
#include "core/workbench/ui/UFrmBVDecomposition.h"
#include "core/workbench/ui/UFrmFeatureRanking.h"
#include "core/workbench/ui/UFrmLiftAndRocCurve.h"
#include "core/workbench/ui/UResearchBenchForms.h"
#include "platform/ScriptedPort.h"
#include "platform/qt/QtPort.h"
#include "platform/qt/QtTestSupport.h"

using namespace varnel;
using namespace varnel::workbench;

namespace {

using TWindowPort = platform::qt::ScriptedWindowsPort;

// Compares the first eight bytes with the PNG signature. A file that is missing or shorter than
// that gives false.
bool IsPng(const std::string& path) {
  QFile file(QString::fromStdString(path));
  return file.open(QIODevice::ReadOnly) && file.read(8) == QByteArray("\x89PNG\r\n\x1a\n", 8);
}

// Curves of n examples alternating positive and negative, the first positive.
std::shared_ptr<TLiftRocCurveResult> Curves(int32_t n, bool test) {
  auto cls = std::make_unique<TDataVar>("class", nullptr, n, 1);
  cls->Categories->AddCategory(1, "pos");
  cls->Categories->AddCategory(2, "neg");
  TDataVar score("score", nullptr, n, 0);
  for (int32_t i = 1; i <= n; ++i) {
    // Odd i gives (i + 1) % 2 = 0 and so class 1, "pos"; even i gives class 2, "neg".
    cls->SetValue(i, float(1 + (i + 1) % 2));
    // Scores fall strictly from n - 1 to 0, so there are no ties and the rank of an example by
    // descending score is its own number.
    score.SetValue(i, float(n - i));
  }
  TListeIndividus all(n);
  all.FillAll();
  auto result = std::make_shared<TLiftRocCurveResult>();
  result->Training = ComputeLiftRoc(score, *cls, all, 1.0f, true);
  // The test curves come from the same examples as the training ones, so both series have equal
  // point counts. Without this call Test keeps its initial state, which the window draws as an
  // empty series.
  if (test) result->Test = ComputeLiftRoc(score, *cls, all, 1.0f, true);
  return result;
}

}  // namespace

TEST(LiftRocWindows, DialogEnablesOkOnceBothAreChosen) {
  TFrmPrmLiftRocCurve request;
  request.LstValuesClass = {"pos", "neg"};
  request.CmbRankingAtt = {"score", "other"};
  request.RankingAttribute = 1;
  TFrmPrmLiftRocCurveForm form(request);
  EXPECT_EQ(form.windowTitle(), QStringLiteral("LIFT and ROC parameters"));
  EXPECT_EQ(form.cmbRankingAtt->currentText(), QStringLiteral("other"));
  EXPECT_FALSE(form.btnOk->isEnabled());
  form.accept();  // refused: no class value
  // 0 is QDialog::Rejected, also the value before any answer, so the direct call to accept() did
  // not get round the disabled button.
  EXPECT_EQ(form.result(), 0);
  form.LstValuesClass->setCurrentRow(1);
  EXPECT_TRUE(form.btnOk->isEnabled());
  form.cmbRankingAtt->setCurrentIndex(0);
  form.accept();
  EXPECT_EQ(form.result(), QDialog::Accepted);
  // Both answers are positions counted from 0: "neg" is row 1 of the class values, and "score" is
  // item 0 of the ranking attributes, replacing the 1 set beforehand.
  EXPECT_EQ(request.ClassValue, 1);
  EXPECT_EQ(request.RankingAttribute, 0);
}

// A second run reuses the window of the first: one window, the new curves.
TEST(LiftRocWindows, OneCurveWindowForEveryRun) {
  QMdiArea mdi;
  mdi.resize(900, 700);
  mdi.show();
  TWindowPort port;
  // The port needs the MDI area, and the window kind its registration, before the first
  // ShowResult; the curve window then opens as a subwindow of that area.
  port.Qt.SetMainWindow(&mdi, &mdi, nullptr);
  RegisterLiftRocWindows();
  port.ShowResult(Curves(10, false));
  ASSERT_EQ(mdi.subWindowList().size(), 1);
  auto* window = qobject_cast<TFrmLiftRocCurve*>(mdi.subWindowList()[0]->widget());
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(mdi.subWindowList()[0]->windowTitle(), QStringLiteral("LIFT and ROC Curve"));
  EXPECT_EQ(window->Series[2]->count(), 12);  // (0, 0), ten points, (1, 1)
  EXPECT_EQ(window->Series[3]->count(), 0);   // no test series
  EXPECT_EQ(window->Tabs->tabText(1), QStringLiteral("ROC"));
  // Positives at ranks 1, 3, 5, 7, 9 outrank 5 + 4 + 3 + 2 + 1 of the 25 pairs.
  EXPECT_EQ(window->RocArea->text(), QStringLiteral("AUC training : 0.6000"));

  // Minimised on purpose: the second run must bring the window back as well as fill it. The
  // pointer taken after the first run stays valid because the same widget is reused.
  mdi.subWindowList()[0]->showMinimized();
  port.ShowResult(Curves(40, true));
  ASSERT_EQ(mdi.subWindowList().size(), 1);
  EXPECT_FALSE(mdi.subWindowList()[0]->isMinimized());
  // 40 examples taken two at a time give 20 points, and the two end points make 22.
  EXPECT_EQ(window->Series[2]->count(), 22);  // step 2
  EXPECT_EQ(window->Series[3]->count(), 22);
  EXPECT_EQ(window->Series[1]->count(), 3);   // the perfect test curve
  EXPECT_TRUE(window->RocArea->text().contains(QStringLiteral("AUC test : ")));

  // The scoring click: the clicked x and the gap of the training rates.
  window->ScoringClick(2, 2);
  // Point 2 stands for 4 of the 40 examples, so x is 0.1. Those four hold 2 of the 20 positives
  // and 2 of the 20 negatives, so the gap is 0.1 - 0.1 = 0.
  EXPECT_EQ(window->windowTitle(), QStringLiteral("(0.1000,0.0000)"));

  // Closing only minimises it; stopping the analysis frees it, and the next
  // run opens a new one.
  mdi.subWindowList()[0]->close();
  EXPECT_EQ(mdi.subWindowList().size(), 1);
  // Deleting the subwindow deletes the curve window inside it, so the local pointer must not be
  // used from here on. Current() notices the deletion and reads null.
  delete mdi.subWindowList()[0];
  EXPECT_TRUE(TFrmLiftRocCurve::Current().isNull());
  port.ShowResult(Curves(10, false));
  EXPECT_EQ(mdi.subWindowList().size(), 1);
}

TEST(LiftRocWindows, ChartsGoToTheClipboardAndToPngFiles) {
  // The scripted port answers file requests from its queue, so no real dialog opens and blocks the
  // test.
  platform::ScopedScriptedPort port;
  TFrmLiftRocCurve window(Curves(20, true));
  window.resize(700, 500);
  window.show();
  // Emptied first, so that a picture found afterwards can come from CopyChart alone.
  QApplication::clipboard()->clear();
  window.CopyChart(1);
  EXPECT_FALSE(QApplication::clipboard()->pixmap().isNull());
  const std::string path = (std::filesystem::temp_directory_path() / "varnel-roc-chart.png").string();
  // A picture left by an earlier run would let the check below pass without anything being saved.
  std::filesystem::remove(path);
  port.Files.push_back(path);
  window.SaveChart(2);
  EXPECT_EQ(port.FileRequests.back().Title, "Save SCORING chart");
  EXPECT_TRUE(IsPng(path));
}

TEST(FeatureRankingWindow, FollowsTheRankingAndCopiesItsTable) {
  platform::ScopedScriptedPort port;
  auto result = std::make_shared<TFeatureRankingResult>();
  // Created with new because the window deletes itself when closed; an object on the stack would
  // then be destroyed twice.
  auto* window = new TfrmFeatureRanking(result);
  EXPECT_EQ(window->windowTitle(), QStringLiteral("frmFeatureRanking"));
  EXPECT_EQ(window->stgFeatures->rowCount(), 100);
  EXPECT_EQ(window->stgFeatures->horizontalHeaderItem(2)->text(), QStringLiteral("MERIT FR"));
  // Cell takes column then row, both from 1, while the table's item takes row then column from 0:
  // Cell(1, 1) is shown at item(0, 0).
  result->Cell(1, 1) = "outlook";
  result->Cell(2, 1) = "0.25";
  result->Series[0].push_back(0.25);
  // Changed is the callback through which the result tells its window to redraw. The cells and the
  // point are written first, then announced together.
  result->Changed();
  EXPECT_EQ(window->stgFeatures->item(0, 0)->text(), QStringLiteral("outlook"));
  EXPECT_EQ(window->Series[0]->count(), 1);
  window->CopyTable();
  // rfind with start 0 is a prefix test: the heading line and the first row are compared, not the
  // rest of the table. Empty cells still keep their tabs.
  EXPECT_EQ(port.Clipboard.rfind("Std FR\tErr rate\tMERIT FR\tErr rate\r\noutlook\t0.25\t\t\r\n", 0), 0u);
  // Freed on close; the ranking then draws into nothing.
  window->close();
  // The deletion is a posted event, and no event loop runs here to deliver it. After this line the
  // window pointer dangles, so the check looks at the result, whose callback must be empty.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(result->Changed);
}

TEST(BVDecompositionWindows, SpinBoxesKeepTheCountsSound) {
  TfrmDlgBVDecomposition request;
  TfrmDlgBVDecompositionForm form(request);
  EXPECT_EQ(form.windowTitle(), QStringLiteral("Bias-Variance Decomposition"));
  EXPECT_EQ(form.spinTPoolSize->value(), 100);
  EXPECT_EQ(form.spinIterations->value(), 50);
  // A spin box clamps what it is given: 0 becomes the minimum 1 here, and 1 becomes the minimum 2
  // for the iterations. The request thus receives the clamped counts.
  form.spinTPoolSize->setValue(0);
  form.spinIterations->setValue(1);
  form.accept();
  EXPECT_EQ(request.spinTPoolSize, 1);
  EXPECT_EQ(request.spinIterations, 2);

  auto result = std::make_shared<TBVDecomposeResult>();
  auto bv = std::make_unique<TBVDResult>();
  bv->TrainingSize = 100;
  bv->Bias = 0.125;
  // The list takes ownership of the decomposition, so its fields are filled in before the move.
  result->Results.AddNew(std::move(bv));
  TfrmBVDecomposeResult window(result);
  EXPECT_EQ(window.windowTitle(), QStringLiteral("Bias-Variance Decomposition Result"));
  // Cells are addressed by column, then row: column 0 holds the row captions and column 1 the
  // first decomposition.
  EXPECT_EQ(window.Table->Grid().GetCell(0, 5), "Bias");
  EXPECT_EQ(window.Table->Grid().GetCell(1, 5), "0.1250");
}

TEST(ResearchWindows, BenchWindowsEditTheirBenches) {
  platform::ScopedScriptedPort port;
  TFrmTestTreeSize tree;
  {
    TFrmTestTreeSizeForm form(tree);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Tester les tailles d'arbres et tutti quanti"));
    EXPECT_EQ(form.EdMax->text(), QStringLiteral("200000"));
    // A field that is no whole number is refused with its box; nothing runs.
    form.EdPas->setText(QStringLiteral("1e4"));
    form.Run();
    EXPECT_EQ(port.MessageTexts(), std::vector<std::string>{"'1e4' is not a valid integer value"});
    // An empty report shows that the bench stopped at the field. 1e4 would pass as a floating
    // point number, but this field wants an integer.
    EXPECT_TRUE(port.ReportLines.empty());
  }

  auto strat = std::make_shared<TFrmTestStratCV>();
  {
    // The inner scope destroys the form while the bench lives on, so the check after it can tell
    // that the form took its callback away.
    TFrmTestStratCVForm form(strat);
    EXPECT_EQ(form.Pages->count(), 5);
    EXPECT_EQ(form.Pages->tabText(3), QStringLiteral("Strates - 26/04/01"));
    EXPECT_EQ(form.SpinFolds->minimum(), 2);
    EXPECT_EQ(form.SpinFolds->maximum(), 100);
    form.Pages->setCurrentIndex(2);
    form.EdSdGrappes->setText(QStringLiteral("0.5"));
    form.SpinRepetition->setValue(7);
    // Store copies the controls into the bench: the current page, index 2, as Grappes, the edit
    // field as text and the spin box as a number.
    form.Store();
    EXPECT_EQ(strat->ActivePage, TFrmTestStratCV::Grappes);
    EXPECT_EQ(strat->EdSdGrappes, "0.5");
    EXPECT_EQ(strat->SpinRepetition, 7);
    form.EdSigma->setText(QStringLiteral("x"));
    // The text "x" is not caught while typing; it is converted when the run is asked for, and the
    // error is then reported in a message box.
    form.findChild<QPushButton*>(QStringLiteral("Standard cross-validation"))->click();
    EXPECT_EQ(port.MessageTexts().back(), "'x' is not a valid floating point value");
  }
  EXPECT_FALSE(strat->Changed);

  auto boiterie = std::make_shared<TFrmTestBoiterie>(nullptr);
  boiterie->CmbAtt = {"site", "year"};
  TFrmTestBoiterieForm form(boiterie);
  // The literal is split after \xA9 because a hexadecimal escape takes in every hex digit that
  // follows, and the letter e is one.
  EXPECT_EQ(form.windowTitle(), QString::fromUtf8("Test bo\xC3\xAEterie avec validation crois\xC3\xA9" "e en grappes"));
  EXPECT_EQ(form.SpinRepetition->value(), 20);
  EXPECT_EQ(form.SpinRepetition->maximum(), 1000);
  EXPECT_EQ(form.CmbAtt->currentText(), QStringLiteral("site"));
  form.CmbAtt->setCurrentIndex(1);
  form.SpinFoldGrappe->setValue(12);
  form.Store();
  EXPECT_EQ(boiterie->ClusterAttribute, 1);
  EXPECT_EQ(boiterie->SpinFoldGrappe, 12);
}

TEST(ResearchWindows, MemoryMonitorStartsHiddenAndShowsTheFigures) {
  TFrmMemoryStatus monitor;
  EXPECT_EQ(monitor.windowTitle(), QString::fromUtf8("Evaluation m\xC3\xA9moire"));
  EXPECT_FALSE(monitor.isVisible());
  EXPECT_FALSE(monitor.TimerMemoire->isActive());
  // The timer is idle, so the test calls its handler directly to fill in the figures.
  monitor.Tick();
  // toULongLong gives 0 for text that is no number, so this also proves that the label holds one.
  EXPECT_GT(monitor.Free->text().toULongLong(), 0u);
  EXPECT_LE(monitor.Allocated->text().toInt(), 100);
}
