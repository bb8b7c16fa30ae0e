// The tree dialogs' forms edit their settings, which OK writes into the
// store.
#include <gtest/gtest.h>

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <functional>

#include "core/methods/trees/UCalcDescriptionNode.h"
#include "core/methods/UAllMethods.h"
#include "core/methods/ui/tests/MethodFormFixtures.h"
#include "core/methods/ui/UAllMethodForms.h"
#include "core/methods/ui/UFrmDlgDecisionTreeForms.h"
#include "core/workbench/UCalcParameters.h"
#include "platform/WorkerPool.h"
#include "platform/qt/QtPort.h"

using namespace varnel;

namespace {

using formtest::Child;

// Opens decision-tree parameter dialogs by class name, checks the values they show, changes some
// controls and compares what OK left in the store. Run finds and drives the dialog, CheckRadio
// picks a radio button by position, and Key reads a stored value back as text. The untouched
// controls matter as much as the changed ones, since their defaults are often expected in the
// store too. Several tests also read AlgoParameters, where a dialog leaves whether priors or costs
// apply to its method. A question mark expected from Key marks a setting the dialog does not
// write.
class TreeForms : public formtest::MethodFormsTest {
 protected:
  // Runs the dialog of the class; `edit` changes the form before OK.
  void Run(const std::string& dialogClass, std::function<void(QDialog&)> edit) {
    EXPECT_TRUE(formtest::RunParameterDialog(dialogClass.c_str(), [&](QDialog& form) {
      edit(form);
      // This runs even when a fatal check in edit fails, since such a check returns from the
      // callback alone; the dialog is thus still closed.
      form.accept();
    }));
  }
  static std::string Key(const char* key) { return formtest::Stored(key); }
};

// Picks a button by its position among the group's children, which is also the number the tests
// expect in the store: item 2 of RadioSampling reads back as 2. A failed size check leaves this
// helper only, so the caller's callback goes on.
void CheckRadio(QWidget& form, const char* group, int item) {
  auto radios = Child<QWidget>(form, group)->findChildren<QRadioButton*>();
  ASSERT_GT(radios.size(), item);
  radios[item]->setChecked(true);
}

}  // namespace

TEST_F(TreeForms, TheLimitedSearchKeepsItsSpinsInTheirBounds) {
  Run("TFrmSimpleAlgo", [](QDialog& form) {
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Vennick's limited search"));
    // Both values lie above the range of their spin box. QSpinBox clamps in setValue, so 25
    // becomes 20 and 20000 becomes 10000 before OK reads them.
    Child<QSpinBox>(form, "SpinDepth")->setValue(25);
    Child<QSpinBox>(form, "SpinSize")->setValue(20000);
    CheckRadio(form, "RadioSampling", 2);
  });
  EXPECT_EQ(Key("Depth"), "20");
  EXPECT_EQ(Key("SamplingPart"), "10000");
  EXPECT_EQ(Key("Sampling"), "2");
  EXPECT_EQ(Key("MethodClassName"), "TArbreDecision");
}

TEST_F(TreeForms, ID3WritesTheConfidenceLevelOr0_001) {
  Run("TFrmDlgID3", [](QDialog& form) {
    EXPECT_EQ(Child<QLineEdit>(form, "EditConfidence")->text(), QStringLiteral("0.05"));
    Child<QLineEdit>(form, "EditConfidence")->setText(QStringLiteral("0.2"));
  });
  EXPECT_EQ(Key("p-value"), "0.2");
  // An empty field is not stored as such, nor does the 0.2 from the run before survive: OK writes
  // 0.001 instead.
  Run("TFrmDlgID3", [](QDialog& form) { Child<QLineEdit>(form, "EditConfidence")->setText(QString()); });
  EXPECT_EQ(Key("p-value"), "0.001");
}

TEST_F(TreeForms, ChAIDWritesAManualBonferroniValue) {
  Run("TFrmDlgChAID", [](QDialog& form) {
    EXPECT_EQ(form.windowTitle(), QStringLiteral("ChAID parameters"));
    CheckRadio(form, "RadioBonferroni", 1);
    Child<QSpinBox>(form, "SpinBonferroni")->setValue(3);
    Child<QLineEdit>(form, "EditMerge")->setText(QStringLiteral("0.1"));
  });
  EXPECT_EQ(Key("TypeBonferroni"), "1");
  EXPECT_EQ(Key("ValueBonferroni"), "3");
  EXPECT_EQ(Key("Merge"), "0.1");
  // Split was not edited; its default is written along with the rest.
  EXPECT_EQ(Key("Split"), "0.01");
}

TEST_F(TreeForms, ImprovedChAIDWritesThePriorsChosenOnItsPage) {
  Run("TFrmDlgImprovedChAID", [](QDialog& form) {
    EXPECT_EQ(Child<QSpinBox>(form, "SpinMaxDepth")->maximum(), 100);
    CheckRadio(form, "RadioPriors", 1);
    Child<QSpinBox>(form, "SpinMinSizeAS")->setValue(7);
  });
  EXPECT_EQ(Key("Priors"), "1");
  EXPECT_EQ(Key("MinSizeAS"), "7");
  EXPECT_EQ(Key("MaxDepth"), "4");
  // The dialog also marks its method as one that can use priors; the Assistant-86 dialog further
  // down leaves 0 in the same field.
  EXPECT_EQ(AlgoParameters().PriorsUsable, 1);
}

TEST_F(TreeForms, TheMultithreadedChAIDWritesPruningAndThreads) {
  // The thread box starts from the run's current count, so an uncommon 5 is set first to tell that
  // from a fixed default.
  platform::SetRunThreadCount(5);
  Run("TFrmDlgMultithreadChAID", [](QDialog& form) {
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Multithreaded CHAID"));
    EXPECT_EQ(Child<QSpinBox>(form, "SpinThreads")->value(), 5);
    EXPECT_EQ(Child<QSpinBox>(form, "SpinMaxDepth")->minimum(), 2);
    EXPECT_EQ(Child<QSpinBox>(form, "SpinMaxDepth")->value(), 6);
    Child<QPushButton>(form, "ButtonCores")->click();
    // The count depends on the machine, so it is compared with the form's own function rather than
    // with a number.
    EXPECT_EQ(Child<QSpinBox>(form, "SpinThreads")->value(), TFrmDlgMultithreadChAID::CoresThreadCount());
    Child<QSpinBox>(form, "SpinThreads")->setValue(3);
    Child<QCheckBox>(form, "CheckPostPruning")->setChecked(false);
    Child<QLineEdit>(form, "EditSigLevel")->setText(QStringLiteral("0.01"));
  });
  EXPECT_EQ(Key("Number threads"), "3");
  // OK changes the count for the running process as well as the stored setting.
  EXPECT_EQ(platform::RunThreadCount(), 3);
  EXPECT_EQ(Key("EnablePostPruning"), "0");
  EXPECT_EQ(Key("SigLevelPostPruning"), "0.01");
  EXPECT_EQ(Key("MethodClassName"), "TArbreDecisionMultithreadChAID");
  // The count lives outside the fixture; 1 is put back so that later tests in the process do not
  // inherit the 3.
  platform::SetRunThreadCount(1);
}

TEST_F(TreeForms, GID3WritesItsEditsAsTyped) {
  Run("TFrmDlgGID3", [](QDialog& form) {
    EXPECT_EQ(form.windowTitle(), QStringLiteral("GID3 parameters"));
    EXPECT_EQ(Child<QLineEdit>(form, "EditConfidence")->text(), QStringLiteral("0.001"));
    EXPECT_EQ(Child<QLineEdit>(form, "EditTolerance")->text(), QStringLiteral("1.2"));
    EXPECT_EQ(Child<QSpinBox>(form, "SpinSize")->value(), 5000);
    Child<QLineEdit>(form, "EditTolerance")->setText(QStringLiteral("1.5"));
    // Not a number, yet OK stores it as it stands: this form hands its text on unconverted, where
    // the ID3 form replaces an empty field.
    Child<QLineEdit>(form, "EditConfidence")->setText(QStringLiteral("x"));
    CheckRadio(form, "RadioSampling", 3);
  });
  EXPECT_EQ(Key("MethodClassName"), "TArbreDecisionGID3");
  EXPECT_EQ(Key("Hdl"), "2");
  EXPECT_EQ(Key("Tolerance"), "1.5");
  EXPECT_EQ(Key("p-value"), "x");
  EXPECT_EQ(Key("Sampling"), "3");
}

TEST_F(TreeForms, Assistant86KeepsItsPercentsWithin0And100) {
  Run("TFrmDlgAssistant86", [](QDialog& form) {
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Assistant-86 parameters"));
    EXPECT_EQ(Child<QLineEdit>(form, "EditSuitability")->text(), QStringLiteral("3"));
    EXPECT_EQ(Child<QSpinBox>(form, "SpinClassFrequency")->value(), 90);
    EXPECT_EQ(Child<QSpinBox>(form, "SpinNodeWeight")->value(), 5);
    // One value above and one below the range: the boxes clamp 150 to 100 and -3 to 0, and the
    // clamped values are stored.
    Child<QSpinBox>(form, "SpinClassFrequency")->setValue(150);
    Child<QSpinBox>(form, "SpinNodeWeight")->setValue(-3);
    Child<QLineEdit>(form, "EditSuitability")->setText(QStringLiteral("2.5"));
  });
  EXPECT_EQ(Key("MethodName"), "ASSISTANT 86 (Brisko, Marlovic & Sedlan - 1986)");
  EXPECT_EQ(Key("Class frequency"), "100");
  EXPECT_EQ(Key("Node weight"), "0");
  EXPECT_EQ(Key("Attribute suitability"), "2.5");
  EXPECT_EQ(AlgoParameters().PriorsUsable, 0);
}


TEST_F(TreeForms, C45WritesItsLevelAndLeafSize) {
  Run("TFrmDlgC45", [](QDialog& form) {
    EXPECT_EQ(form.windowTitle(), QStringLiteral("C4.5 parameters"));
    QSpinBox* confidence = Child<QSpinBox>(form, "SpinConfidence");
    EXPECT_EQ(confidence->value(), 25);
    EXPECT_EQ(confidence->minimum(), 1);
    EXPECT_EQ(confidence->maximum(), 100);
    EXPECT_EQ(Child<QSpinBox>(form, "SpinLeafSize")->value(), 2);
    // SpinSize feeds SamplingPart, not a leaf or node size; untouched, it is read back below as
    // 5000.
    EXPECT_EQ(Child<QSpinBox>(form, "SpinSize")->value(), 5000);
    confidence->setValue(10);
    Child<QSpinBox>(form, "SpinLeafSize")->setValue(7);
    CheckRadio(form, "RadioSampling", 1);
  });
  EXPECT_EQ(Key("MethodName"), "C4.5 (Harrowby - 1993)");
  EXPECT_EQ(Key("MethodClassName"), "TArbreDecisionC45");
  EXPECT_EQ(Key("Hdl"), "5");
  EXPECT_EQ(Key("Confidence level"), "10");
  EXPECT_EQ(Key("Leaf size"), "7");
  EXPECT_EQ(Key("Sampling"), "1");
  EXPECT_EQ(Key("SamplingPart"), "5000");
}

TEST_F(TreeForms, ImprovedC45WritesRhoAsTypedAndTheRatioChoice) {
  Run("TFrmDlgC45Improved", [](QDialog& form) {
    EXPECT_EQ(form.windowTitle(), QStringLiteral("C4.5 parameters"));
    EXPECT_EQ(Child<QSpinBox>(form, "SpinConfidence")->value(), 25);
    EXPECT_EQ(Child<QLineEdit>(form, "EditRho")->text(), QStringLiteral("2"));
    QCheckBox* ratio = Child<QCheckBox>(form, "CheckImprovedGainRatio");
    EXPECT_EQ(ratio->text(), QStringLiteral("Improved Gain ratio"));
    EXPECT_TRUE(ratio->isChecked());
    // The box opens checked, so clearing it shows that its state is really read; leaving it alone
    // could not tell that from a fixed default.
    ratio->setChecked(false);
    // The decimal comma must reach the store unchanged; a conversion to a number and back could
    // lose it.
    Child<QLineEdit>(form, "EditRho")->setText(QStringLiteral("0,5"));
    Child<QSpinBox>(form, "SpinConfidence")->setValue(100);
  });
  EXPECT_EQ(Key("MethodName"), "Improved C4.5 (Quessander & Dunmere - 1999)");
  EXPECT_EQ(Key("MethodClassName"), "TArbreDecisionC45Improved");
  EXPECT_EQ(Key("Hdl"), "6");
  EXPECT_EQ(Key("Rho"), "0,5");
  EXPECT_EQ(Key("Improved gain ratio"), "0");
  EXPECT_EQ(Key("Confidence level"), "100");
  // The plain C4.5 dialog stores a leaf size under this name, this one does not.
  EXPECT_EQ(Key("Leaf size"), "?");
}

TEST_F(TreeForms, FTreeWritesItsTwoPages) {
  Run("TFrmDlgFTreeParameters", [](QDialog& form) {
    EXPECT_EQ(form.windowTitle(), QStringLiteral("FTree parameters"));
    auto* tabs = form.findChild<QTabWidget*>();
    ASSERT_NE(tabs, nullptr);
    ASSERT_EQ(tabs->count(), 2);
    EXPECT_EQ(tabs->tabText(0), QStringLiteral("Pruning parameters"));
    EXPECT_EQ(tabs->tabText(1), QStringLiteral("Measure parameter"));
    QSpinBox* depth = Child<QSpinBox>(form, "SpinMaxDepth");
    EXPECT_EQ(depth->value(), 10);
    EXPECT_EQ(depth->minimum(), 0);
    EXPECT_EQ(depth->maximum(), 100);
    EXPECT_EQ(Child<QSpinBox>(form, "SpinMinSizeBS")->value(), 20);
    EXPECT_EQ(Child<QSpinBox>(form, "SpinMinSizeAS")->value(), 10);
    EXPECT_EQ(Child<QLineEdit>(form, "EditThreshold")->text(), QStringLiteral("0.0001"));
    EXPECT_EQ(Child<QLineEdit>(form, "EditAlpha")->text(), QStringLiteral("1.75"));
    depth->setValue(3);
    Child<QSpinBox>(form, "SpinMinSizeBS")->setValue(40);
    Child<QSpinBox>(form, "SpinMinSizeAS")->setValue(15);
    Child<QLineEdit>(form, "EditThreshold")->setText(QStringLiteral("0.01"));
    Child<QLineEdit>(form, "EditAlpha")->setText(QStringLiteral("0.5"));
  });
  EXPECT_EQ(Key("MethodName"), "One-Vs-All Decision Tree");
  EXPECT_EQ(Key("MethodClassName"), "TArbreDecisionFTree");
  EXPECT_EQ(Key("Hdl"), "8");
  EXPECT_EQ(Key("MaxDepth"), "3");
  EXPECT_EQ(Key("MinSizeBS"), "40");
  EXPECT_EQ(Key("MinSizeAS"), "15");
  // The keys differ from the control names here: EditThreshold is stored as min_difference and
  // EditAlpha as alpha.
  EXPECT_EQ(Key("min_difference"), "0.01");
  EXPECT_EQ(Key("alpha"), "0.5");
  // No control edited above stands behind this key; the dialog writes 0 and flags below that a
  // positive value is needed.
  EXPECT_EQ(Key("pos_value"), "0");
  EXPECT_EQ(AlgoParameters().PositiveValueNeeded, 1);
}

TEST_F(TreeForms, TheCostTreeHidesItsPriorsAndWritesTheCostSwitch) {
  Run("TFrmDlgCostTree", [](QDialog& form) {
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Parameters Cost Sensitive Tree"));
    auto* tabs = form.findChild<QTabWidget*>();
    ASSERT_NE(tabs, nullptr);
    // A hidden page still counts in count() and keeps its title, so the loop meets it too: for a
    // page titled Priors the expected visibility is false, for the others true.
    for (int i = 0; i < tabs->count(); ++i)
      EXPECT_EQ(tabs->isTabVisible(i), tabs->tabText(i) != QStringLiteral("Priors")) << i;
    QCheckBox* costs = Child<QCheckBox>(form, "CheckCostActivate");
    EXPECT_EQ(costs->text(), QStringLiteral("User defined cost matrix"));
    EXPECT_FALSE(costs->isChecked());
    costs->setChecked(true);
    // This control is on the form and accepts a value, but the dialog does not store it: MinSizeAS
    // still reads back as a question mark below, while the depth of 6 is stored.
    Child<QSpinBox>(form, "SpinMinSizeAS")->setValue(7);
    Child<QSpinBox>(form, "SpinMaxDepth")->setValue(6);
  });
  EXPECT_EQ(Key("MethodClassName"), "TArbreDecisionCostSensitive");
  EXPECT_EQ(Key("Hdl"), "9");
  EXPECT_EQ(Key("CostActivate"), "1");
  EXPECT_EQ(Key("MaxDepth"), "6");
  EXPECT_EQ(Key("MinSizeAS"), "?");
  EXPECT_EQ(Key("Priors"), "?");
  EXPECT_EQ(AlgoParameters().CostsUsable, 1);
  EXPECT_EQ(AlgoParameters().PriorsUsable, 0);
}

TEST_F(TreeForms, TheCostSensitiveC45WritesLambdaAsTypedAndItsCostChoices) {
  Run("TFrmDlgCostSensitiveC45", [](QDialog& form) {
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Cost sensitive C4.5"));
    // isVisibleTo asks whether the box would show with the form, so the answer does not depend on
    // the form being on screen yet. Although the box is hidden, a confidence level of 25 is stored
    // all the same.
    EXPECT_FALSE(Child<QSpinBox>(form, "SpinConfidence")->isVisibleTo(&form));
    EXPECT_EQ(Child<QLineEdit>(form, "EditLambda")->text(), QStringLiteral("3"));
    QCheckBox* growing = Child<QCheckBox>(form, "CheckGrowing");
    QCheckBox* pruning = Child<QCheckBox>(form, "CheckPruning");
    EXPECT_FALSE(growing->isChecked());
    EXPECT_TRUE(pruning->isChecked());
    // The two boxes start in opposite states and both are flipped, so swapped keys or unread boxes
    // would show up as wrong values below.
    growing->setChecked(true);
    pruning->setChecked(false);
    Child<QLineEdit>(form, "EditLambda")->setText(QStringLiteral("1.5"));
    Child<QSpinBox>(form, "SpinLeafSize")->setValue(5);
    CheckRadio(form, "RadioSampling", 1);
  });
  EXPECT_EQ(Key("MethodName"), "Cost sensitive C4.5 (Quessander & Ferrovin - 2001)");
  EXPECT_EQ(Key("MethodClassName"), "TArbreCostSensitiveC45");
  EXPECT_EQ(Key("Hdl"), "10");
  EXPECT_EQ(Key("Confidence level"), "25");
  EXPECT_EQ(Key("Leaf size"), "5");
  EXPECT_EQ(Key("Lambda"), "1.5");
  EXPECT_EQ(Key("Growing"), "1");
  EXPECT_EQ(Key("Pruning"), "0");
  EXPECT_EQ(Key("Sampling"), "1");
  EXPECT_EQ(AlgoParameters().CostsUsable, 1);
}

TEST_F(TreeForms, VarnelWritesLambdaAsTypedAndItsSizes) {
  Run("TFrmDlgVARNEL", [](QDialog& form) {
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Varnel parameters"));
    EXPECT_EQ(Child<QLineEdit>(form, "EditLambda")->text(), QStringLiteral("1"));
    EXPECT_EQ(Child<QSpinBox>(form, "SpinNodeSize")->value(), 5);
    EXPECT_EQ(Child<QSpinBox>(form, "SpinSize")->value(), 2500);
    Child<QLineEdit>(form, "EditLambda")->setText(QStringLiteral("0.25"));
    // Two sizes with similar names: SpinNodeSize goes to Size, here 8, and SpinSize goes to
    // SamplingPart, here its default 2500.
    Child<QSpinBox>(form, "SpinNodeSize")->setValue(8);
    CheckRadio(form, "RadioSampling", 2);
  });
  EXPECT_EQ(Key("MethodName"), "VARNEL (Morvath & Quessander - 1996)");
  EXPECT_EQ(Key("MethodClassName"), "TGrapheVARNEL");
  EXPECT_EQ(Key("Hdl"), "7");
  EXPECT_EQ(Key("Lambda"), "0.25");
  EXPECT_EQ(Key("Size"), "8");
  EXPECT_EQ(Key("Sampling"), "2");
  EXPECT_EQ(Key("SamplingPart"), "2500");
}

TEST_F(TreeForms, FastC45WritesItsLevelAndLeafSize) {
  Run("TFrmDlgFastC45", [](QDialog& form) {
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Fast C4.5 parameters"));
    QSpinBox* confidence = Child<QSpinBox>(form, "SpinConfidence");
    EXPECT_EQ(confidence->value(), 25);
    EXPECT_EQ(confidence->minimum(), 1);
    EXPECT_EQ(confidence->maximum(), 100);
    EXPECT_EQ(Child<QSpinBox>(form, "SpinLeafSize")->value(), 2);
    // Looked up with findChild directly, since null is the expected answer: this dialog has no
    // sample size box, and Sampling is not in the store at the end either.
    EXPECT_EQ(form.findChild<QSpinBox*>(QStringLiteral("SpinSize")), nullptr);
    confidence->setValue(150);
    Child<QSpinBox>(form, "SpinLeafSize")->setValue(6);
  });
  EXPECT_EQ(Key("MethodName"), "Very fast C4.5 (Naive Bayes assumption)");
  EXPECT_EQ(Key("MethodClassName"), "TArbreDecisionFastC45");
  EXPECT_EQ(Key("Hdl"), "11");
  EXPECT_EQ(Key("Confidence level"), "100");
  EXPECT_EQ(Key("Leaf size"), "6");
  EXPECT_EQ(Key("Sampling"), "?");
}
