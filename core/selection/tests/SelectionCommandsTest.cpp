// The "&Feature selection" menu through the main window's commands: the
// dialogs, the checks of the attributes, the windows opened and what reaches
// the grid.
#include <gtest/gtest.h>

#include "core/methods/UAllMethods.h"
#include "core/selection/tests/SelectionFixtures.h"
#include "core/selection/UCalcBootstrapPartialCorrelation.h"
#include "core/selection/UCalcMIFS.h"
#include "core/selection/UCalcRelief.h"
#include "core/selection/UCalcStepwiseWrapper.h"
#include "core/selection/UCalcTentativePODBUT.h"
#include "core/selection/USelectionCommands.h"
#include "core/workbench/testing/NoWindowsHost.h"
#include "core/workbench/UCalcComiteLearning.h"
#include "core/workbench/UCalcParameters.h"
#include "core/workbench/UResamplingCommands.h"
#include "platform/ScriptedPort.h"

using namespace varnel;
using namespace varnel::seltest;
using I = TMainItem;

namespace {

// Builds a scripted answer for one dialog of class D. The cast to a reference throws std::bad_cast
// if another dialog comes up, so answers must be queued in the order the dialogs open. The fill
// runs whatever ok says; ok is what the dialog returns.
template <class D>
std::function<bool(platform::DialogRequest&)> Answer(std::function<void(D&)> fill, bool ok = true) {
  return [fill, ok](platform::DialogRequest& request) {
    fill(dynamic_cast<D&>(request));
    return ok;
  };
}

struct SelectionCommands : ::testing::Test {
  void SetUp() override {
    InitCalcParameters();
    RegisterLearningFramework();
    RegisterAllMethods();
    ChooseMethodByClassName("TNaiveBayes");
    RegisterSelectionCommands();
    commands.SetLearningSet(&access);
    // The wrapper dialog is shared by the whole run, so it is reset here; otherwise the choices
    // one test leaves in it would be the starting values of the next.
    WrapperDialog() = TFrmDlgWrapperPrm();
  }
  void TearDown() override { FinalizeCalcParameters(); }
  // a and b binary, c with three categories; the class binary.
  void Binary() {
    // a repeats the class code for code, while b differs from it at examples 2 and 5. That makes a
    // the attribute the wrapper search is expected to put first.
    set.Discrete("a", 2, {1, 1, 1, 2, 2, 2, 1, 2});
    set.Discrete("b", 2, {1, 2, 1, 2, 1, 2, 1, 2});
    set.SetClass(set.Discrete("class", 2, {1, 1, 1, 2, 2, 2, 1, 2}, false));
  }
  // Gives null both when fewer than i + 1 windows were opened and when the window at i is of
  // another type, so a failed ASSERT_NE can mean either.
  template <class T>
  std::shared_ptr<T> Window(size_t i = 0) {
    return i < port.Results.size() ? std::dynamic_pointer_cast<T>(port.Results[i]) : nullptr;
  }

  // Declaration order matters: access binds to set and commands to host, so each must be built
  // after the object it refers to.
  platform::ScopedScriptedPort port;
  SelectionSet set;
  LearningSet access{set};
  test::NoWindowsHost host;
  TMainCommands commands{host};
};

}  // namespace

TEST_F(SelectionCommands, EveryItemOfTheMenuRunsItsCommand) {
  Binary();
  for (I item : {I::Wrapper, I::ReliefF, I::PodbutMethod, I::PartialCorrelation, I::BootstrapPartialCorrelation,
                 I::Mifs}) {
    // Cleared for each item, so that a message is charged to the command that showed it.
    port.Messages.clear();
    EXPECT_TRUE(commands.Execute(item));
    // The text after << is evaluated only when the expectation fails, so front() is not called on
    // an empty list.
    EXPECT_TRUE(port.Messages.empty()) << port.MessageTexts().front();  // no "... is not available"
  }
  // The dialogs were cancelled (the scripted default), but PODBUT has none.
  EXPECT_EQ(port.DialogClasses, (std::vector<std::string>{"TFrmDlgWrapperPrm", "TFrmPrmRelief",
                                                          "TFrmPrmPartialCorr", "TFrmPrmBootPartial", "TFrmPrmMIFS"}));
  // The five cancelled dialogs open no window; the single result is PODBUT's.
  ASSERT_EQ(port.Results.size(), 1u);
  EXPECT_EQ(Window<TSelectingVariable>()->Done, 1);
}

TEST_F(SelectionCommands, WrapperDialogsChooseTheSearchAndTheEstimateAndCancellingLeavesTheGrid) {
  Binary();
  // Cancel at the estimator's dialog: nothing runs, the grid stays.
  port.Dialogs.push_back(Answer<TFrmDlgWrapperPrm>([](auto& d) { d.ErrorEstimation = 0; }));
  // Only the first dialog has a queued answer. The cross-validation dialog that follows gets the
  // scripted default, which is to cancel.
  commands.Execute(I::Wrapper);
  EXPECT_EQ(port.DialogClasses, (std::vector<std::string>{"TFrmDlgWrapperPrm", "TFrmCVPrm"}));
  EXPECT_TRUE(port.Results.empty());
  EXPECT_EQ(access.AllSelected, 1);  // step 1 of the command happens before the dialogs

  // The stepwise search, its tolerance, cross-validation, applied at the end.
  port.Dialogs.push_back(Answer<TFrmDlgWrapperPrm>([](auto& d) {
    // The fields are set before Accept(), the same order the real form uses when OK is pressed.
    d.Search = 2;
    d.NoiseToleranceText = "0.05";
    d.UpdateSelection = true;
    d.Accept();
  }));
  port.Dialogs.push_back(Answer<TFrmCVPrm>([](auto& d) { d.Folds = 2; }));
  commands.Execute(I::Wrapper);
  auto wrapper = Window<TStepwiseWrapper>();
  ASSERT_NE(wrapper, nullptr);
  EXPECT_DOUBLE_EQ(wrapper->NoiseTolerance, 0.05);
  EXPECT_EQ(wrapper->Estimation.Method, 0);
  EXPECT_EQ(wrapper->Estimation.Options.FoldCount, 2);
  EXPECT_EQ(wrapper->StopRequested, 1);
  ASSERT_NE(wrapper->Selected, nullptr);
  // UpdateSelection was set, so the list of the grid is rewritten when the search ends; without it
  // the list would still have to read a, b.
  EXPECT_EQ(set.PredictiveNames().front(), "a");  // the best subset, applied
  // The dialog is one for the run: it comes back with the last choices.
  EXPECT_EQ(WrapperDialog().Search, 2);
}

TEST_F(SelectionCommands, TheDiscreteAndBinaryCommandsSayWhichAttributeDoesNotFit) {
  // The checks name the first attribute that does not fit, in list order. MIFS accepts the three
  // categories of c and stops at x; the two binary commands pass a and stop at c before they reach
  // x.
  set.Discrete("a", 2, {1, 2, 1});
  set.Discrete("c", 3, {1, 2, 3});
  set.Continuous("x", {0.5, 1.5, 2.5});
  set.SetClass(set.Discrete("class", 3, {1, 2, 3}, false));
  commands.Execute(I::Mifs);
  commands.Execute(I::PartialCorrelation);
  commands.Execute(I::BootstrapPartialCorrelation);
  EXPECT_EQ(port.MessageTexts(), (std::vector<std::string>{"Discrete attributes only !!!\n\"x\" is continuous",
                                                           "Binary attributes only !!!\n\"c\" has 3 categories",
                                                           "Binary attributes only !!!\n\"c\" has 3 categories"}));
  // These checks come before the dialog, so the user is not asked for settings that could not be
  // used.
  EXPECT_TRUE(port.DialogClasses.empty());
  EXPECT_TRUE(port.Results.empty());
}

TEST_F(SelectionCommands, BinaryRhoAsksForABinaryClassToo) {
  set.Discrete("a", 2, {1, 2, 1});
  set.SetClass(set.Discrete("class", 3, {1, 2, 3}, false));
  // The need for a binary class depends on the measure chosen, so this check can only follow the
  // dialog. On the same data, measure 2 is refused and opens no window, while measure 0 runs.
  port.Dialogs.push_back(Answer<TFrmPrmPartialCorr>([](auto& d) { d.Measure = 2; }));
  port.Dialogs.push_back(Answer<TFrmPrmPartialCorr>([](auto& d) { d.Measure = 0; }));
  commands.Execute(I::PartialCorrelation);
  commands.Execute(I::PartialCorrelation);
  EXPECT_EQ(port.MessageTexts(), (std::vector<std::string>{"Binary attributes only !!!\n\"class\" has 3 categories"}));
  ASSERT_EQ(port.Results.size(), 1u);
  EXPECT_EQ(Window<TPartialCorr>()->Measure, 0);
}

TEST_F(SelectionCommands, FilterDialogsTurnTheirTextsIntoTheSelectionsSettings) {
  Binary();
  port.Dialogs.push_back(Answer<TFrmPrmRelief>([](auto& d) {
    // 12.9 tells truncation from rounding: the sample size must become 12, not 13.
    d.SizeSample = "12.9";
    d.Threshold = "0.25";
  }));
  port.Dialogs.push_back(Answer<TFrmPrmRelief>([](auto& d) { d.Threshold = "high"; }));
  port.Dialogs.push_back(Answer<TFrmPrmMIFS>([](auto& d) { d.Beta = "0.5"; }));
  port.Dialogs.push_back(Answer<TFrmPrmMIFS>([](auto& d) { d.Beta = "x"; }));
  port.Dialogs.push_back(Answer<TFrmPrmBootPartial>([](auto& d) {
    d.Tolerance = 30;
    d.Repetitions = 3;
    d.Measure = 1;
  }));
  commands.Execute(I::ReliefF);
  commands.Execute(I::ReliefF);
  commands.Execute(I::Mifs);
  commands.Execute(I::Mifs);
  commands.Execute(I::BootstrapPartialCorrelation);
  // Windows are kept in the order of the commands, so index 2 below is the first MIFS run and
  // index 4 the bootstrap. The assertion guards those lookups.
  ASSERT_EQ(port.Results.size(), 5u);
  EXPECT_EQ(Window<TReliefF>(0)->SampleSize, 12);
  EXPECT_DOUBLE_EQ(Window<TReliefF>(0)->Threshold, 0.25);
  EXPECT_EQ(Window<TReliefF>(1)->SampleSize, 100);  // a text that is no number: 100 and 0
  EXPECT_DOUBLE_EQ(Window<TReliefF>(1)->Threshold, 0.0);
  EXPECT_DOUBLE_EQ(Window<TSelVarMIFS>(2)->Beta, 0.5);
  // The text "x" is no number, so Beta falls back to 1.0.
  EXPECT_DOUBLE_EQ(Window<TSelVarMIFS>(3)->Beta, 1.0);
  auto boot = Window<TBootstrapPartial>(4);
  // The dialog holds a whole percentage and the selection a fraction: 30 becomes 0.3.
  EXPECT_DOUBLE_EQ(boot->Tolerance, 0.3);
  EXPECT_EQ(boot->EvaluationCount, 3);
  EXPECT_EQ(boot->Inner->Measure, 1);
  EXPECT_EQ(set.PredictiveNames(), (std::vector<std::string>{"a", "b"}));  // nothing applied by itself
}
