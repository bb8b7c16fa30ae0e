// The split of the examples into learning and idle ones: the selection
// operations of the statistics level and the "Filter active examples" dialog.
#include <gtest/gtest.h>

#include "core/data/dialogs/UFrmSelectActiveSample.h"
#include "core/data/grid/statgrid.h"
#include "core/data/testing/ColumnFixtures.h"
#include "platform/Random.h"
#include "platform/ScriptedPort.h"

namespace varnel {
namespace {

using test::ContinuousColumn;
using test::DiscreteColumn;
const float M = MissingValue;

std::vector<int32_t> Entries(const TListeIndividus& list) { return {list.begin(), list.end()}; }
// Both ends are included; an empty list results when last is below first.
std::vector<int32_t> Range(int32_t first, int32_t last) {
  std::vector<int32_t> v;
  for (int32_t i = first; i <= last; ++i) v.push_back(i);
  return v;
}

// Stands in for the box that shows the example counts and keeps only the last lines it was given.
struct CountLines : TExampleCountBox {
  std::vector<std::string> Lines;
  void SetLines(const std::vector<std::string>& lines) override { Lines = lines; }
};

class StatGridSelectionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitDataModule();
    // A fixed seed makes the random selections the same on each run.
    platform::RandomSeed(11);
  }
  // x = 1..n and a class c of codes 1 and 2 (the given values, else alternating).
  void Make(int32_t n, std::vector<float> c = {}) {
    std::vector<float> x;
    for (int32_t i = 1; i <= n; ++i) x.push_back(float(i));
    // Odd examples get code 2 and even ones code 1, so for an even n the two classes are of equal
    // size. The stratified test counts on this parity.
    if (c.empty())
      for (int32_t i = 1; i <= n; ++i) c.push_back(float(1 + i % 2));
    auto dataset = std::make_unique<TListeVariable>();
    dataset->Labels = dataset->LabelClass->Create(n);
    dataset->ExampleCount = n;
    dataset->AddVariable(ContinuousColumn("x", x));
    dataset->AddVariable(DiscreteColumn("c", {{1, "one"}, {2, "two"}}, c));
    // The grid takes over the dataset, so from here on it is reached through GetDataset().
    Grid.ReplaceDataset(std::move(dataset));
    Grid.ExampleCountBox = &Counts;
  }
  // Checks that learning and idle lists are each in ascending order and together hold every
  // example number exactly once. A number in both lists, or in neither, makes the merged list
  // differ from 1..n.
  void ExpectComplementary() {
    std::vector<int32_t> all = Entries(Grid.GetLearningExamples());
    std::vector<int32_t> idle = Entries(Grid.GetIdleExamples());
    EXPECT_TRUE(std::is_sorted(all.begin(), all.end()));
    EXPECT_TRUE(std::is_sorted(idle.begin(), idle.end()));
    all.insert(all.end(), idle.begin(), idle.end());
    std::sort(all.begin(), all.end());
    EXPECT_EQ(all, Range(1, Grid.GetDataset().ExampleCount));
  }

  // Declared before the grid, so the scripted port exists when the grid is built and outlives it.
  platform::ScopedScriptedPort Port;
  TStatGrid Grid;
  CountLines Counts;
};

TEST_F(StatGridSelectionTest, RangesAndAllExamples) {
  Make(10);
  // Both bounds belong to the range, and the rest becomes idle on both sides of it.
  Grid.SelectRange(3, 5);
  EXPECT_EQ(Entries(Grid.GetLearningExamples()), (std::vector<int32_t>{3, 4, 5}));
  EXPECT_EQ(Entries(Grid.GetIdleExamples()), (std::vector<int32_t>{1, 2, 6, 7, 8, 9, 10}));
  EXPECT_EQ(Counts.Lines, (std::vector<std::string>{"3 examples selected", "7 examples idle"}));
  Grid.SelectRange(1, 10);
  EXPECT_TRUE(Entries(Grid.GetIdleExamples()).empty());
  Grid.SelectAll();
  EXPECT_EQ(Entries(Grid.GetLearningExamples()), Range(1, 10));
  EXPECT_EQ(Counts.Lines, (std::vector<std::string>{"10 examples selected", "0 examples idle"}));
}

TEST_F(StatGridSelectionTest, RandomSelectionTakesPercentOfNDiv100) {
  Make(7);
  Grid.SelectRandom(50);
  // 7 * 50 / 100 is 3.5, cut down to 3.
  EXPECT_EQ(Grid.GetLearningExamples().Size(), 3);
  ExpectComplementary();
  // Every example is equally likely to be chosen.
  Make(20);
  // Slot 0 stays unused, since examples are numbered from 1.
  std::vector<int32_t> chosen(21, 0);
  for (int run = 0; run < 4000; ++run) {
    Grid.SelectRandom(25);
    ASSERT_EQ(Grid.GetLearningExamples().Size(), 5);
    for (int32_t i : Entries(Grid.GetLearningExamples())) ++chosen[size_t(i)];
  }
  // Each run takes 5 of 20, so 4000 runs should choose each example about 4000 * 5 / 20 = 1000
  // times. The sum compares the counts with that figure.
  double chi2 = 0;  // 19 degrees of freedom: the 0.999 quantile is 43.8
  for (int32_t i = 1; i <= 20; ++i) chi2 += (chosen[i] - 1000.0) * (chosen[i] - 1000.0) / 1000.0;
  EXPECT_LT(chi2, 43.8);
}

TEST_F(StatGridSelectionTest, StratifiedSelectionAsksEachCategoryItsShare) {
  Make(100);
  TListePremisse conditions;
  TFrmSelectActiveSample dialog(Grid.GetDataset(), conditions);
  dialog.ChooseMethod(TFrmSelectActiveSample::RandomSampling);
  dialog.SpinPercent = 60;
  ASSERT_TRUE(dialog.ChooseStratified(true));
  EXPECT_EQ(dialog.StrataLabels, (std::vector<std::string>{"one", "two"}));
  dialog.StrataPercents = {"70", "20"};
  // 70 + 20 is only 90. The dialog gives the reason for refusing to close, and an empty text means
  // it may.
  EXPECT_EQ(dialog.CloseRefusal(), "Sum of strates must be equal to 100");
  dialog.StrataPercents = {"70", "x"};
  EXPECT_EQ(dialog.CloseRefusal(), "'x' is not a valid integer value");
  dialog.StrataPercents = {"70", "30"};
  EXPECT_EQ(dialog.CloseRefusal(), "");
  // The first entry is the whole sample, 60% of 100, followed by one entry per category: 70% of 60
  // = 42 and 30% of 60 = 18. SelectStratified takes the list in this form.
  EXPECT_EQ(dialog.StrataSizes(), (std::vector<int32_t>{60, 42, 18}));

  std::vector<int32_t> sizes = dialog.StrataSizes();
  Grid.SelectStratified(Grid.GetDataset().GetVariable(1)[0], sizes);
  int32_t ones = 0;
  // Even examples carry code 1, "one". There are 50 of them, enough for the 42 asked.
  for (int32_t i : Entries(Grid.GetLearningExamples())) ones += i % 2 == 0 ? 1 : 0;
  EXPECT_EQ(Grid.GetLearningExamples().Size(), 60);
  EXPECT_EQ(ones, 42);
  ExpectComplementary();
}

TEST_F(StatGridSelectionTest, StrataOf50_30_20OfA60PercentSample) {
  Make(100);
  TListePremisse conditions;
  TFrmSelectActiveSample dialog(Grid.GetDataset(), conditions);
  dialog.SpinPercent = 60;
  // Three shares for a class of two categories: the sizes come from the percentages alone, 30 + 18
  // + 12 = 60.
  dialog.StrataPercents = {"50", "30", "20"};
  EXPECT_EQ(dialog.StrataSizes(), (std::vector<int32_t>{60, 30, 18, 12}));
}

TEST_F(StatGridSelectionTest, StratifiedSelectionSkipsMissingValues) {
  Make(6, {1, M, 2, 1, M, 2});
  // Asks for 4 in all, 2 from each category. Examples 1 and 4 have code 1, 3 and 6 code 2, so the
  // outcome is the same whatever the draw; 2 and 5 have no category and must stay idle.
  std::vector<int32_t> sizes = {4, 2, 2};
  Grid.SelectStratified(*Grid.GetDataset().GetVariable(1), sizes);
  EXPECT_EQ(Entries(Grid.GetLearningExamples()), (std::vector<int32_t>{1, 3, 4, 6}));
  EXPECT_EQ(Entries(Grid.GetIdleExamples()), (std::vector<int32_t>{2, 5}));
}

TEST_F(StatGridSelectionTest, StratifiedNeedsADiscreteAttribute) {
  auto dataset = std::make_unique<TListeVariable>();
  dataset->AddVariable(ContinuousColumn("x", {}));
  TListePremisse conditions;
  TFrmSelectActiveSample dialog(*dataset, conditions);
  // The only attribute is continuous, so the choice is refused and the option stays off.
  EXPECT_FALSE(dialog.ChooseStratified(true));
  EXPECT_FALSE(dialog.Stratified);
}

TEST_F(StatGridSelectionTest, TheRangeKeepsItsFirstBelowItsLast) {
  Make(10);
  TListePremisse conditions;
  TFrmSelectActiveSample dialog(Grid.GetDataset(), conditions);
  EXPECT_EQ(dialog.SpinDebut, 1);
  EXPECT_EQ(dialog.SpinFin, 10);
  // The first can go no higher than one below the last, 10 - 1.
  EXPECT_EQ(dialog.SpinDebutMax, 9);
  EXPECT_EQ(dialog.LblCount(), "on 10 examples...");
  EXPECT_EQ(dialog.PanelFondCaption(), "All examples (10) are selected");
  dialog.SetLast(4);
  // With the last at 4, asking for 6 gives 3. In the other direction, asking for a last of 2 while
  // the first is 3 gives 4.
  dialog.SetFirst(6);
  EXPECT_EQ(dialog.SpinDebut, 3);
  dialog.SetLast(2);
  EXPECT_EQ(dialog.SpinFin, 4);
  dialog.ChooseMethod(TFrmSelectActiveSample::RandomSampling);
  // The percentage was not touched, so this is the sample size for its initial value.
  EXPECT_EQ(dialog.LblSelect(), 5);
}

TEST_F(StatGridSelectionTest, ConditionsAreAlternativesOfConjunctions) {
  Make(10);
  // Queued now, run when SelectActiveExamples opens the dialog. The cast to a reference throws if
  // a different dialog is opened.
  Port.Dialogs.push_back([](platform::DialogRequest& r) {
    auto& d = dynamic_cast<TFrmSelectActiveSample&>(r);
    d.ChooseMethod(TFrmSelectActiveSample::RuleSelection);
    d.ChooseRuleAttribute(0);  // x > 7
    d.LstOpCont = 4;
    // The value must be a number and an operator must be chosen before the condition can be added.
    d.EdValue = "seven";
    EXPECT_FALSE(d.ValidateEnabled());
    d.EdValue = "7";
    d.LstOpCont = -1;  // no operator chosen
    EXPECT_FALSE(d.ValidateEnabled());
    d.LstOpCont = 4;
    d.Validate();
    d.ChooseRuleAttribute(1);  // and c in [one]
    EXPECT_EQ(d.LstVarValues, (std::vector<std::string>{"one", "two"}));
    EXPECT_FALSE(d.ValidateEnabled());
    d.ValuesSelected[0] = true;
    d.Validate();
    // Starts a second alternative; without it the next condition would narrow the first one
    // further.
    d.RbOr = true;  // or x <= 2
    d.ChooseRuleAttribute(0);
    d.LstOpCont = 1;
    d.EdValue = "2";
    d.Validate();
    EXPECT_EQ(d.RootTexts.size(), 2u);
    EXPECT_EQ(d.ChildTexts()[0].size(), 2u);
    EXPECT_TRUE(d.CanCountCovered());
    d.CountCovered();
    // x > 7 covers 8, 9 and 10, of which 8 and 10 have class "one"; x <= 2 covers 1 and 2. The
    // selection is the union: 1, 2, 8, 10.
    EXPECT_EQ(d.RootTexts, (std::vector<std::string>{"Condition (2 examples covered of 10)",
                                                     "Condition (2 examples covered of 10)"}));
    return true;
  });
  Grid.SelectActiveExamples();
  EXPECT_EQ(Entries(Grid.GetLearningExamples()), (std::vector<int32_t>{1, 2, 8, 10}));
  ExpectComplementary();
  EXPECT_EQ(Grid.GetSelectionPremises().Count(), 2);
}

TEST_F(StatGridSelectionTest, ACancelledDialogKeepsTheListsAndTheTypedConditions) {
  Make(10);
  Grid.SelectRange(1, 4);
  Port.Dialogs.push_back([](platform::DialogRequest& r) {
    auto& d = dynamic_cast<TFrmSelectActiveSample&>(r);
    d.ChooseRuleAttribute(0);
    d.EdValue = "5";
    d.Validate();
    // Adds the same condition a second time to the same alternative, so that one can be removed by
    // position.
    d.Validate();
    d.RemoveProposition(0, 1);
    return false;
  });
  Grid.SelectActiveExamples();
  EXPECT_EQ(Entries(Grid.GetLearningExamples()), Range(1, 4));
  // The conditions outlive the cancel: one alternative with the one proposition left, while the
  // learning list is still 1 to 4.
  ASSERT_EQ(Grid.GetSelectionPremises().Count(), 1);
  EXPECT_EQ(Grid.GetSelectionPremises().GetPremisse(0)->Count(), 1);
}

}  // namespace
}  // namespace varnel
