// The perceptrons' forms: the dialogs' node grid and their refusal of a text
// that is no number; the model window live while training runs (timer, LED,
// counter, chart), " Stop process", the network drawing and its zoom.
#include <gtest/gtest.h>

#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QGraphicsTextItem>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "core/data/ui/U_SaveCopyGridView.h"
#include "core/methods/perceptron/UCalcMLP_TERC.h"
#include "core/methods/perceptron/UCalcSingleLayerPerceptron.h"
#include "core/methods/tests/TreeFixtures.h"
#include "core/methods/UAllMethods.h"
#include "core/methods/ui/UAllMethodForms.h"
#include "core/methods/ui/UFrmSimpleMLPForms.h"
#include "core/methods/ui/tests/MethodFormFixtures.h"
#include "core/workbench/UCalcParameters.h"
#include "core/workbench/ui/ALed.h"
#include "core/workbench/ui/Counter.h"
#include "platform/qt/QtPort.h"
#include "platform/Random.h"

using namespace varnel;
using namespace varnel::treetest;

namespace {

// The form must own a button with this object name; the result of findChild is used without a null
// check.
void ClickOk(QWidget& form) { form.findChild<QPushButton*>(QStringLiteral("BitBtn1"))->click(); }

// Serves the dialog tests and the model window tests alike: the base brings the port, this class
// adds the area in which the learners' windows open.
class PerceptronForms : public formtest::MethodFormsTest {
 protected:
  void SetUp() override {
    formtest::MethodFormsTest::SetUp();
    Mdi.resize(900, 700);
    Mdi.show();
    Port.SetMainWindow(&Mdi, &Mdi, nullptr);
  }
  // Clicks OK once the dialog of that class is up, after `edit`.
  template <class Form>
  bool RunDialog(const char* dialogClass, std::function<void(Form&)> edit) {
    // The call returns once the dialog has closed, so capturing edit by reference is sound. A test
    // can press OK inside edit to provoke a refusal, correct the field and leave the final OK to
    // this wrapper.
    return formtest::RunParameterDialog<Form>(dialogClass, [&](Form& form) {
      edit(form);
      // edit may have closed the form itself; OK is clicked only while it is still open.
      if (form.isVisible()) ClickOk(form);
    });
  }
  std::string Stored(const char* key) { return formtest::Stored(key); }

  QMdiArea Mdi;
};

// XOR four times over: the single-layer perceptron never learns it.
std::unique_ptr<TreeCase> Xor() {
  // The pattern nyyn is XOR of a and b: (0,0) n, (0,1) y, (1,0) y, (1,1) n, repeated to 16
  // examples. No straight line separates the classes, so a single layer cannot bring the error to
  // 0.
  auto c = std::make_unique<TreeCase>("nyynnyynnyynnyyn");
  c->Add(Continuous("a", {0, 0, 1, 1, 0, 0, 1, 1, 0, 0, 1, 1, 0, 0, 1, 1}));
  c->Add(Continuous("b", {0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1}));
  return c;
}

}  // namespace

TEST_F(PerceptronForms, TheMLPDialogGivesOneNodeRowPerLayerAndRefusesATextThatIsNoNumber) {
  QString refusal;
  const bool ok = RunDialog<methods::TFrmDlgSimpleMLPForm>("TFrmDlgSimpleMLP", [&](auto& form) {
    EXPECT_EQ(form.windowTitle(), QStringLiteral("MLP parameters"));
    EXPECT_EQ(form.SpinIter->value(), 5000);
    EXPECT_EQ(form.SpinIter->maximum(), 100000);
    EXPECT_EQ(form.SpinLayer->maximum(), 10);
    EXPECT_EQ(form.EdLR->text(), QStringLiteral("0.5"));
    ASSERT_EQ(form.StgNodesLayer->rowCount(), 1);
    EXPECT_EQ(form.StgNodesLayer->item(0, 0)->text(), QStringLiteral("10"));
    EXPECT_EQ(form.StgNodesLayer->horizontalHeaderItem(0)->text(), QStringLiteral("Nodes per layer"));
    // Without hidden layers there is nothing to enter, so the grid is hidden; isVisibleTo asks
    // about the grid relative to the form. Going to 2 brings it back with two rows.
    form.SpinLayer->setValue(0);
    EXPECT_FALSE(form.StgNodesLayer->isVisibleTo(&form));
    form.SpinLayer->setValue(2);
    EXPECT_TRUE(form.StgNodesLayer->isVisibleTo(&form));
    ASSERT_EQ(form.StgNodesLayer->rowCount(), 2);
    // Rows count from 0 and the stored keys from 1: row 0 becomes Layer_1=6 and row 1 Layer_2=4.
    form.StgNodesLayer->item(0, 0)->setText(QStringLiteral("6"));
    form.StgNodesLayer->item(1, 0)->setText(QStringLiteral("4"));
    form.SpinIter->setValue(300);
    // The trailing x makes this invalid whichever decimal separator is in use.
    form.EdError->setText(QStringLiteral("0,1x"));
    // Must be queued before the click: the message box is modal, and ClickOk returns only after it
    // has been dismissed.
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(box, nullptr);
      refusal = box->text();
      box->accept();
    });
    ClickOk(form);
    // A refused text keeps the dialog open, which lets RunDialog press OK again after the
    // correction.
    EXPECT_TRUE(form.isVisible());
    form.EdError->setText(QStringLiteral("0.1"));
  });
  EXPECT_TRUE(ok);
  EXPECT_EQ(refusal, QStringLiteral("'0,1x' is not a valid floating point value"));
  // The whole section is compared, order included, so an extra key or a leftover of the refused
  // attempt would show. Max Error is the corrected 0.1.
  EXPECT_EQ(AlgoParameters().Store.ReadSectionValues(SectionParameters),
            (std::vector<std::string>{"MethodName=Multi-Layer Perceptron", "MethodClassName=TFastSimpleMLP", "Hdl=21",
                                      "Max Iter=300", "Max Error=0.1", "Layers=2", "Layer_1=6", "Layer_2=4",
                                      "Learning rate=0.5"}));
}

TEST_F(PerceptronForms, TheOtherDialogsWriteTheirKeys) {
  EXPECT_TRUE(RunDialog<methods::TFrmDlgSingleLayerPerceptronForm>("TFrmDlgSingleLayerPerceptron", [](auto& form) {
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Single-Layer Perceptron"));
    form.EdLR->setText(QStringLiteral("0.3"));
  }));
  EXPECT_EQ(Stored("MethodClassName"), "TSingleLayerPerceptron");
  EXPECT_EQ(Stored("Learning rate"), "0.3");
  // The single-layer dialog has no layers to write, so the key reads as "?".
  EXPECT_EQ(Stored("Layers"), "?");

  EXPECT_TRUE(RunDialog<methods::TFrmDlgMLP_TERCForm>("TFrmDlgMLP_TERC", [](auto& form) {
    EXPECT_EQ(form.SpinEdRatio->value(), 50);
    EXPECT_EQ(form.SpinEdRatio->minimum(), 10);
    EXPECT_EQ(form.SpinEdRatio->maximum(), 90);
    // Above the maximum, so the spin box clamps it: 90 is stored, not 95.
    form.SpinEdRatio->setValue(95);
    form.EdLR->setText(QStringLiteral("x"));
    // Dismisses the refusal of "x"; it is queued ahead of the click that raises it.
    QTimer::singleShot(0, [] { qobject_cast<QMessageBox*>(QApplication::activeModalWidget())->accept(); });
    ClickOk(form);
    EXPECT_TRUE(form.isVisible());
    form.EdLR->setText(QStringLiteral("0.2"));
  }));
  EXPECT_EQ(Stored("MethodClassName"), "TMLP_TERC");
  EXPECT_EQ(Stored("Learning sample ratio"), "90");
  EXPECT_EQ(Stored("Learning rate"), "0.2");
}

// Training runs on the GUI thread: the window's timer ticks while it runs,
// and " Stop process" ends it after the epoch in progress.
TEST_F(PerceptronForms, TheWindowIsLiveWhileTrainingAndStopProcessEndsIt) {
  auto c = Xor();
  // Neither limit can end the training in practice: the error never gets to 0 on XOR and the epoch
  // limit is far out of reach. Only the stop button is left.
  c->Set("Max Iter", "100000000");
  c->Set("Max Error", "0");
  // This builds the learner and its window without training; the run starts with the Learning call
  // below, which leaves room to prepare the click.
  auto slp = c->Learner<TSingleLayerPerceptron>(true);
  ASSERT_EQ(Mdi.subWindowList().size(), 1);
  QMdiSubWindow* sub = Mdi.subWindowList().front();
  EXPECT_EQ(sub->windowTitle(), QStringLiteral("Multilayer perceptron"));
  EXPECT_TRUE(sub->isMaximized());
  auto* form = qobject_cast<methods::TFrmSimpleMLPForm*>(sub->widget());
  ASSERT_NE(form, nullptr);

  QString counterWhileTraining;
  bool ledWhileTraining = false;
  // Learning holds the GUI thread, so this fires only if training lets events through. The delay
  // gives the window's own timer time to tick first, otherwise the counter could still be at 0
  // when it is read.
  QTimer::singleShot(1200, [&] {
    counterWhileTraining = form->Compteur->Value();
    ledWhileTraining = form->TemoinApprentissage->Value();
    QTest::mouseClick(form->BtnStop, Qt::LeftButton);
  });
  EXPECT_EQ(form->BtnStop->text(), QStringLiteral(" Stop process"));
  slp->Learning(c->All(), nullptr);
  const double epochs = slp->Iterations.Value;
  // Some epochs ran, but fewer than the limit: the run was ended by the click.
  EXPECT_GT(epochs, 0);
  EXPECT_LT(epochs, 100000000);
  EXPECT_TRUE(ledWhileTraining);
  EXPECT_GT(counterWhileTraining.toLongLong(), 0);
  // The counter is refreshed on ticks, so the value caught in mid-training may lag behind the
  // final count but cannot exceed it.
  EXPECT_LE(counterWhileTraining.toLongLong(), epochs);

  // The next tick shows the last epoch, then stops the timer and the LED.
  EXPECT_TRUE(QTest::qWaitFor([&] { return !form->Timer->isActive(); }, 2000));
  EXPECT_FALSE(form->TemoinApprentissage->Value());
  EXPECT_EQ(form->Compteur->Value(), QString::number(qlonglong(epochs)));
  EXPECT_EQ(form->PnlError->text(), QStringLiteral("E.Rate: ") + QString::number(slp->ErrorRate.Value, 'f', 3));
  const QList<QAbstractSeries*> series = form->ChartError->chart()->series();
  ASSERT_EQ(series.size(), 1);
  auto* line = static_cast<QLineSeries*>(series[0]);
  // The number of points stays between 3 and 30 however many epochs were run.
  EXPECT_GE(line->count(), 3);
  EXPECT_LE(line->count(), 30);
  EXPECT_EQ(line->color(), QColor(255, 0, 0));
  EXPECT_EQ(form->SvGridMC->model()->rowCount(), 2);

  // Output unit 1 (inputs 2, outputs 2): column 4, row 1; its weights and bias.
  EXPECT_FALSE(form->SvGridCoef->isVisibleTo(form));
  // CellRect takes column, then row, and gives a rectangle in the widget's own coordinates, as
  // mouseClick expects.
  QTest::mouseClick(form->DrawGridNN, Qt::LeftButton, {}, form->DrawGridNN->CellRect(4, 1).center());
  EXPECT_TRUE(form->SvGridCoef->isVisibleTo(form));
  // Two input weights and the bias make three rows.
  EXPECT_EQ(form->SvGridCoef->model()->rowCount(), 3);
  // Eight columns of 64 pixels; one zoom step widens each to 80, so the drawing grows from 512 to
  // 640.
  EXPECT_EQ(form->DrawGridNN->width(), 8 * 64);
  form->SpeedButton1->click();
  EXPECT_EQ(form->DrawGridNN->width(), 8 * 80);
  // The rectangle is asked for again after the zoom, since the cells have moved. A click in column
  // 0 hides the coefficients.
  QTest::mouseClick(form->DrawGridNN, Qt::LeftButton, {}, form->DrawGridNN->CellRect(0, 1).center());
  EXPECT_FALSE(form->SvGridCoef->isVisibleTo(form));

  // Destroying the learner takes its window along, once the deferred deletes have been sent.
  slp.reset();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(Mdi.subWindowList().isEmpty());
}

// Twenty epochs: the epoch axis is labelled on whole epochs, each label
// under the place of its epoch (a tick at 2.9 labelled "2" put epoch 3's
// point over the label "2").
TEST_F(PerceptronForms, TheRatioWindowDrawsTheLearningAndTestCurves) {
  auto c = Xor();
  c->Set("Max Iter", "20");
  c->Set("Max Error", "0");
  auto terc = c->Learner<TMLP_TERC>(true);
  ASSERT_EQ(Mdi.subWindowList().size(), 1);
  auto* form = qobject_cast<methods::TFrmSimpleMLPForm*>(Mdi.subWindowList().front()->widget());
  ASSERT_NE(form, nullptr);
  terc->Learning(c->All(), nullptr);
  // The curves are complete only after the tick that follows training, so they are read once the
  // timer has stopped.
  EXPECT_TRUE(QTest::qWaitFor([&] { return !form->Timer->isActive(); }, 2000));
  const QList<QAbstractSeries*> series = form->ChartError->chart()->series();
  ASSERT_EQ(series.size(), 2);
  EXPECT_EQ(static_cast<QLineSeries*>(series[0])->color(), QColor(0, 0, 255));
  EXPECT_EQ(static_cast<QLineSeries*>(series[1])->color(), QColor(0, 128, 0));
  // Compared without tolerance: the last point is the learner's final test error itself, not a
  // rounded copy.
  EXPECT_EQ(static_cast<QLineSeries*>(series[1])->points().back().y(), terc->TestErrorRate.Value);

  auto* line = static_cast<QLineSeries*>(series[0]);
  // One point per epoch here, and epochs count from 1, so index 2 is epoch 3.
  ASSERT_EQ(line->count(), 20);
  EXPECT_EQ(line->at(2).x(), 3);
  QChartView* view = form->ChartError;
  QChart* chart = view->chart();
  // Lets the chart lay itself out; the plot area and the label positions are read right after.
  QApplication::processEvents();
  const QRectF plot = chart->plotArea();
  std::vector<int> labels;
  // The axis labels are not reachable through the axis, so they are picked out of all the items in
  // the scene by being visible text that reads as a whole number.
  for (QGraphicsItem* item : view->scene()->items()) {
    auto* text = dynamic_cast<QGraphicsTextItem*>(item);
    if (!text || !text->isVisible()) continue;
    const QRectF box = text->sceneBoundingRect();
    bool number = false;
    const int epoch = text->toPlainText().toInt(&number);
    // Scene y grows downwards: a text whose top is above the bottom edge of the plot belongs to
    // the error axis or a title and is passed over.
    if (!number || box.top() < chart->mapToScene(plot.bottomLeft()).y()) continue;  // not under the plot
    labels.push_back(epoch);
    // Where the chart would draw a point of this epoch, converted to scene coordinates like the
    // label's box; the two may differ by 2 pixels.
    const double at = chart->mapToScene(chart->mapToPosition(QPointF(epoch, 0), line)).x();
    EXPECT_NEAR(box.center().x(), at, 2.0) << "label " << epoch;
  }
  // The scene returns its items in stacking order, not from left to right.
  std::sort(labels.begin(), labels.end());
  // Guards front(), back() and the index 1 used below.
  ASSERT_GE(labels.size(), 5u);
  EXPECT_LE(labels.size(), 11u);
  EXPECT_GE(labels.front(), 1);
  EXPECT_LE(labels.back(), 20);
  // The step between labels must be constant: 2, 4, 6 passes, while 1, 2, 4 fails at the last one.
  for (size_t i = 1; i < labels.size(); ++i) EXPECT_EQ(labels[i] - labels[i - 1], labels[1] - labels[0]);
}
