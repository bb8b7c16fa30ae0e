// The recoding level of the grid: transforms, discretization, missing values,
// outliers, samples and subsets.
#include "core/data/grid/TransformGrid.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <set>

#include "core/data/counting/UListeIndividus.h"
#include "core/data/files/UNativeFile.h"
#include "core/data/testing/ColumnFixtures.h"
#include "core/data/testing/ErrorText.h"
#include "platform/Random.h"
#include "platform/ScriptedPort.h"

namespace varnel {
namespace {

using test::ContinuousColumn;
using test::DiscreteColumn;
using test_support::ErrorText;
// The tests compare whole vectors with EXPECT_EQ, which works because the missing marker is an
// ordinary number equal to itself; a NaN would make each such comparison fail.
const float M = MissingValue;

// Runs the grid's commands without a user: a test builds columns, hands them over with Use, queues
// its dialog answers, calls a command and then reads back values, names, messages and report
// lines. Answers must be queued before the command, since the dialogs open while it runs.
class TransformGridTest : public ::testing::Test {
 protected:
  void SetUp() override { InitDataModule(); }

  // Makes the grid's dataset from the columns given (all of one length).
  void Use(std::vector<std::unique_ptr<TDataVar>> columns) {
    auto dataset = std::make_unique<TListeVariable>();
    // The length comes from the first column while the vector still owns it; the loop below moves
    // the columns out. No columns gives a dataset of 0 examples.
    int32_t n = columns.empty() ? 0 : columns[0]->Count();
    dataset->Labels = dataset->LabelClass->Create(n);
    // An example's label starts as its own number, so after deletions or sampling the label still
    // tells which original example a row was.
    for (int32_t i = 1; i <= n; ++i) dataset->Labels->SetLabel(i, std::to_string(i));
    dataset->ExampleCount = n;
    for (auto& column : columns) dataset->AddVariable(std::move(column));
    Grid.ReplaceDataset(std::move(dataset));
  }
  // Attributes count from 0, unlike examples, which count from 1.
  TDataVar& Column(int32_t j) { return *Grid.GetDataset().GetVariable(j); }
  // The result is a copy indexed from 0, so Values(0)[2] is example 3 of the first attribute. It
  // does not follow later changes to the column.
  std::vector<float> Values(int32_t j) {
    std::vector<float> values;
    for (int32_t i = 1; i <= Column(j).Count(); ++i) values.push_back(Column(j).GetValue(i));
    return values;
  }
  std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (int32_t j = 0; j < Grid.GetDataset().Count(); ++j) names.push_back(Column(j).Name);
    return names;
  }
  std::vector<std::string> Labels() {
    std::vector<std::string> labels;
    for (int32_t i = 1; i <= Grid.GetDataset().ExampleCount; ++i) labels.push_back(Grid.GetDataset().GetLabel(i));
    return labels;
  }
  // Scripts the next dialog with a handler that edits its request.
  template <class Dialog, class F>
  void Answer(F&& edit, bool ok = true) {
    // The handler is copied into the queue, but what it captures by reference must live until the
    // command has run. The cast is to a reference: a dialog of another class throws std::bad_cast,
    // so answers must be queued in the order the dialogs open. The returned flag stands for OK or
    // Cancel.
    Port.Dialogs.push_back([edit, ok](platform::DialogRequest& r) {
      edit(dynamic_cast<Dialog&>(r));
      return ok;
    });
  }
  // Searching backwards from position 0 can match at the start of the line and nowhere else, so
  // whatever follows the prefix is free to vary.
  bool ReportHas(const std::string& prefix) {
    for (const auto& line : Port.ReportLines)
      if (line.rfind(prefix, 0) == 0) return true;
    return false;
  }

  // Declared before the grid so that it is constructed first and destroyed last: the grid then
  // never outlives the port.
  platform::ScopedScriptedPort Port;
  TTransformGrid Grid;
};

// ---- continuous transforms ---------------------------------------------------------------------

TEST_F(TransformGridTest, CentringScalingAndStandardisingLeaveMissingValuesMissing) {
  std::vector<std::unique_ptr<TDataVar>> columns;
  columns.push_back(ContinuousColumn("X", {1, 2, M, 3}));
  Use(std::move(columns));
  // Source and destination are the same column, so the mean has to be complete before the first
  // value is overwritten. It is taken over the three present values: (1 + 2 + 3) / 3 = 2.
  Grid.RemoveMean(Column(0), Column(0));
  EXPECT_EQ(Values(0), (std::vector<float>{-1, 0, M, 1}));
  Grid.Normalize(Column(0), Column(0), false);  // sd of -1, 0, 1 is 1
  EXPECT_EQ(Values(0), (std::vector<float>{-1, 0, M, 1}));
  Column(0).SetValue(1, 5);  // 5, 0, 1: mean 2, sd sqrt(7)
  // With true the mean is removed as well. The squared distances 9 + 4 + 1 = 14 are divided by n -
  // 1 = 2, which gives the variance 7, and example 1 becomes (5 - 2) / sqrt(7).
  Grid.Normalize(Column(0), Column(0), true);
  EXPECT_NEAR(Values(0)[0], 3 / std::sqrt(7.0), 1e-6);
  EXPECT_EQ(Values(0)[2], M);
}

TEST_F(TransformGridTest, RemoveMeanOfACentredAttributeIntoANewColumnCopiesIt) {
  std::vector<std::unique_ptr<TDataVar>> columns;
  // The mean is already 0, so there is nothing to subtract, yet the new column must still be
  // filled with the source's values.
  columns.push_back(ContinuousColumn("X", {-2, 0, 2}));
  Use(std::move(columns));
  Answer<TFrmQuanti>([](TFrmQuanti& d) {
    EXPECT_EQ(d.ChoixVar.Names, std::vector<std::string>{"X"});
    EXPECT_TRUE(d.ChoixVar.Selected[0]);  // the first attribute is preselected
    d.ChooseDestination(TFrmQuanti::CreateVariable);
  });
  Grid.TransformContinuous();
  EXPECT_EQ(Names(), (std::vector<std::string>{"X", "T_X"}));
  EXPECT_EQ(Values(1), Values(0));
  // The grid's own count has to follow the appended column, not just the dataset's.
  EXPECT_EQ(Grid.GetVariableCount(), 2);
  EXPECT_TRUE(ReportHas("TRANSFORMATION :: CALC STATS -->> "));
  EXPECT_TRUE(ReportHas("TRANSFORMATION :: CODING NEW ATT -->> "));
}

TEST_F(TransformGridTest, NormalisingAConstantAttributeGivesMissingValues) {
  std::vector<std::unique_ptr<TDataVar>> columns;
  columns.push_back(ContinuousColumn("X", {4, 4, 4}));
  Use(std::move(columns));
  Answer<TFrmQuanti>([](TFrmQuanti& d) { d.ChooseOperation(TFrmQuanti::RemoveMeanNormalize); });
  Grid.TransformContinuous();
  // The deviation is 0, and dividing by it has no usable result, so each value becomes missing.
  // The source column itself is changed because the dialog's destination was left at its default.
  EXPECT_EQ(Values(0), (std::vector<float>{M, M, M}));
}

TEST_F(TransformGridTest, TransformsNeedAnAttributeOfTheirKind) {
  std::vector<std::unique_ptr<TDataVar>> columns;
  columns.push_back(DiscreteColumn("C", {{1, "a"}}, {1}));
  Use(std::move(columns));
  Grid.TransformContinuous();
  std::vector<std::unique_ptr<TDataVar>> continuous;
  continuous.push_back(ContinuousColumn("X", {1}));
  Use(std::move(continuous));
  Grid.TransformDiscrete();
  // Each command stops at its message before it opens a dialog, which the empty list of dialog
  // classes confirms.
  EXPECT_EQ(Port.MessageTexts(), (std::vector<std::string>{"No quantitative variables!", "No qualitative variables!"}));
  EXPECT_TRUE(Port.DialogClasses.empty());
}

TEST_F(TransformGridTest, AHeaderSelectionPreselectsTheAttributesInIt) {
  std::vector<std::unique_ptr<TDataVar>> columns;
  columns.push_back(ContinuousColumn("A", {1}));
  columns.push_back(DiscreteColumn("C", {{1, "a"}}, {1}));
  columns.push_back(ContinuousColumn("B", {1}));
  columns.push_back(ContinuousColumn("D", {1}));
  Use(std::move(columns));
  // The four numbers are left, top, right and bottom in grid cells. Grid column 0 is not an
  // attribute, so grid columns 2 and 3 are dataset attributes 1 and 2.
  Grid.SetSelection({2, 0, 3, 1});  // header cells of C and B
  std::vector<bool> selected;
  // The dialog lists the continuous attributes A, B and D, so B is entry 1 there although it is
  // attribute 2 of the dataset. The false cancels the dialog, as the test needs nothing but its
  // preselection.
  Answer<TFrmQuanti>([&](TFrmQuanti& d) { selected = d.ChoixVar.Selected; }, false);
  Grid.TransformContinuous();
  EXPECT_EQ(selected, (std::vector<bool>{false, true, false}));
}

TEST_F(TransformGridTest, FormulasBindWholeNamesAndKeepMissingInputsMissing) {
  std::vector<std::unique_ptr<TDataVar>> columns;
  // The longer name comes first and contains the other, so binding X by plain text search would
  // also hit the inside of XY. The formulas write names in both cases and must find the same
  // attributes.
  columns.push_back(ContinuousColumn("XY", {10, 20, 30, 40}));
  columns.push_back(ContinuousColumn("X", {-3, 0.1f, M, 0.0000001f}));
  Use(std::move(columns));
  struct Case {
    const char* Formula;
    std::vector<float> Expected;
  };
  // Example 1 has X = -3 and XY = 10, so X*X + xy gives 9 + 10 = 19. For X^2, pasting the value in
  // as bare text would read -3^2, which can mean -9; the value has to be squared as a whole to
  // give 9.
  for (const Case& c : std::vector<Case>{
           {"x + 1", {-2, 1.1f, M, 1.0000001f}},           // X, not the X inside XY
           {"X*X + xy", {19, 20.01f, M, 40}},               // a name used twice
           {"X^2", {9, 0.01f, M, 0}},                       // a negative value keeps its sign
           {"SQRT(XY)", {std::sqrt(10.0f), std::sqrt(20.0f), std::sqrt(30.0f), std::sqrt(40.0f)}},
       }) {
    TDataVar& destination = Grid.AppendColumn("F", 0);
    // The result is the number of invalid values. It is 0 even where X is missing: a missing input
    // gives a missing output but does not count as invalid.
    EXPECT_EQ(Grid.ApplyFormula(c.Formula, destination), 0) << c.Formula;
    for (int32_t i = 0; i < 4; ++i) EXPECT_NEAR(destination.GetValue(i + 1), c.Expected[i], 1e-5) << c.Formula;
  }
}

TEST_F(TransformGridTest, InvalidFormulaValuesAreMissingAndCountedOnce) {
  std::vector<std::unique_ptr<TDataVar>> columns;
  columns.push_back(ContinuousColumn("X", {0, 1, -1, M}));
  Use(std::move(columns));
  Grid.SetSelection({0, 0, 1, 1});  // from column 0: the first attribute
  Answer<TFrmQuanti>([](TFrmQuanti& d) {
    d.ChooseOperation(TFrmQuanti::Formula);
    EXPECT_EQ(d.ChoixVarDest, TFrmQuanti::CreateVariable);
    d.ChooseDestination(TFrmQuanti::ModifyVariable);  // a formula always makes a new column
    EXPECT_EQ(d.ChoixVarDest, TFrmQuanti::CreateVariable);
    d.FormulaText = "LN(X)";
  });
  Grid.TransformContinuous();
  EXPECT_EQ(Names(), (std::vector<std::string>{"X", "T_X"}));
  // LN(0) and LN(-1) have no finite real value, so they become missing and are counted. Example 4
  // was missing from the start and is not counted, hence 2 in the message and not 3. LN(1) is 0, a
  // valid result.
  EXPECT_EQ(Values(1), (std::vector<float>{M, 0, M, M}));
  EXPECT_EQ(Port.MessageTexts(), std::vector<std::string>{"2 invalid values"});
}

TEST_F(TransformGridTest, EqualValuesTakeConsecutiveRanksInExampleOrder) {
  std::vector<std::unique_ptr<TDataVar>> columns;
  columns.push_back(ContinuousColumn("X", {3, 1, M, 3}));
  Use(std::move(columns));
  // The value 1 takes rank 1, then the two 3s take 2 and 3 in the order of their examples rather
  // than a shared 2.5. The missing value takes no rank. The ranks overwrite their own source, so
  // the order must be settled before writing.
  Grid.Ranks(Column(0), Column(0));
  EXPECT_EQ(Values(0), (std::vector<float>{2, 1, M, 3}));
}

// ---- discretization --------------------------------------------------------------------------

TEST_F(TransformGridTest, ManualCutPointsRecodeIntoLabelledIntervals) {
  std::vector<std::unique_ptr<TDataVar>> columns;
  columns.push_back(ContinuousColumn("X", {0.5f, 1, 4.9f, 5, 7, M}));
  Use(std::move(columns));
  // An interval includes its lower bound and excludes its upper one: 4.9 gets code 1 and 5 itself
  // gets code 2. The first label starts at the smallest value present, 0.50, and the last is open
  // upwards. The column changes from continuous to discrete in place.
  ASSERT_TRUE(Grid.DiscretizeAttribute(Column(0), Column(0), "5", TFrmDiscretize::Manual));
  EXPECT_TRUE(Column(0).IsDiscrete());
  EXPECT_EQ(Values(0), (std::vector<float>{1, 1, 1, 2, 2, M}));
  ASSERT_EQ(Column(0).Categories->Count(), 2);
  EXPECT_EQ(Column(0).Categories->LabelOfCode(1), "[0.50;5.00[");
  EXPECT_EQ(Column(0).Categories->LabelOfCode(2), "[5.00;+oo[");
  EXPECT_TRUE(ReportHas("[DISC] 2 cut-points de X en "));
  EXPECT_TRUE(ReportHas("[DISC] Recodage de X en "));
}

TEST_F(TransformGridTest, DiscretizationThroughTheDialogs) {
  std::vector<std::unique_ptr<TDataVar>> columns;
  columns.push_back(ContinuousColumn("X", {1, 2, 3, 4, 10, 11, 12, 13}));
  columns.push_back(DiscreteColumn("Y", {{1, "lo"}, {2, "hi"}}, {1, 1, 1, 1, 2, 2, 2, 2}));
  Use(std::move(columns));
  // The command opens the transform dialog first and the discretization dialog second, so the two
  // answers are queued in that order.
  Answer<TFrmQuanti>([](TFrmQuanti& d) {
    d.ChooseOperation(TFrmQuanti::Discretization);
    d.ChooseDestination(TFrmQuanti::CreateVariable);
  });
  Answer<TFrmDiscretize>([](TFrmDiscretize& d) {
    EXPECT_EQ(d.ParameterCaption(), " Cut points ");
    EXPECT_EQ(d.EdPrm, "0");
    ASSERT_TRUE(d.ChooseMethod(TFrmDiscretize::Supervised));
    EXPECT_EQ(d.ParameterCaption(), "Class attribute");
    EXPECT_EQ(d.ClassAttributes[d.ChooseVar], "Y");
  });
  Grid.TransformContinuous();
  ASSERT_EQ(Names(), (std::vector<std::string>{"X", "Y", "T_X"}));
  // The class changes between X = 4 and X = 10, so a single cut there gives codes 1 and 2, which
  // happen to be the codes of Y.
  EXPECT_EQ(Values(2), Values(1));  // the class is cut where it changes
  EXPECT_TRUE(ReportHas("[ALL DISCRETIZATION] Recherche des cut points et recodage  : "));

  Answer<TFrmQuanti>([](TFrmQuanti& d) { d.ChooseOperation(TFrmQuanti::Discretization); });
  Answer<TFrmDiscretize>([](TFrmDiscretize& d) {
    d.ChooseMethod(TFrmDiscretize::EqualWidth);
    EXPECT_EQ(d.ParameterCaption(), " Number of intervals");
    d.EdPrm = "two";
  });
  // The parameter stays plain text in the dialog and is converted when the command uses it, so the
  // error leaves the command and reaches its caller.
  EXPECT_EQ(ErrorText([&] { Grid.TransformContinuous(); }), "'two' is not a valid integer value");
}

TEST_F(TransformGridTest, TheSupervisedMethodNeedsADiscreteAttribute) {
  TFrmDiscretize dialog;
  dialog.ChooseMethod(TFrmDiscretize::EqualFrequency);
  EXPECT_EQ(dialog.EdPrm, "2");
  // A dialog built on its own has no class attributes to offer. The refused choice does not keep
  // the previous method: it falls back to Manual, and the parameter goes from 2 to Manual's
  // default 0.
  EXPECT_FALSE(dialog.ChooseMethod(TFrmDiscretize::Supervised));
  EXPECT_EQ(dialog.RGMethod, TFrmDiscretize::Manual);
  EXPECT_EQ(dialog.EdPrm, "0");
}

// ---- discrete transforms ---------------------------------------------------------------------

TEST_F(TransformGridTest, DecompositionPutsIndicatorColumnsInTheAttributesPlace) {
  std::vector<std::unique_ptr<TDataVar>> columns;
  columns.push_back(ContinuousColumn("X", {1, 2, 3}));
  columns.push_back(DiscreteColumn("C", {{1, "a"}, {2, "b"}}, {2, 1, M}));
  columns.push_back(ContinuousColumn("Z", {1, 2, 3}));
  Use(std::move(columns));
  // Grid column 2 is C, which is entry 0 in the dialog because X and Z are not discrete.
  Grid.SetSelection({2, 0, 2, 0});
  Answer<TFrmQuali>([](TFrmQuali& d) {
    EXPECT_EQ(d.ChooseModif2, TFrmQuali::Combination);
    EXPECT_TRUE(d.ChoixVar2.Selected[0]);
    d.ChooseModif2 = TFrmQuali::Decomposition;
  });
  Grid.TransformDiscrete();
  EXPECT_EQ(Names(), (std::vector<std::string>{"X", "a_C", "b_C", "Z"}));
  EXPECT_TRUE(Column(1).IsContinuous());
  // The codes of C are 2, 1 and missing, so a_C holds 0, 1 and missing. A missing category stays
  // missing in both indicators; writing 0 would claim that the example belongs to neither.
  EXPECT_EQ(Values(1), (std::vector<float>{0, 1, M}));
  EXPECT_EQ(Values(2), (std::vector<float>{1, 0, M}));
  // One attribute leaves and two arrive: 3 - 1 + 2 = 4. Attributes behind it move up, so their old
  // indexes no longer hold.
  EXPECT_EQ(Grid.GetVariableCount(), 4);
}

TEST_F(TransformGridTest, CombinationCodesEveryPairOfCategories) {
  std::vector<std::unique_ptr<TDataVar>> columns;
  // The codes 1 and 5 have a gap on purpose: the combination must use a category's position, not
  // its code.
  columns.push_back(DiscreteColumn("A", {{1, "a1"}, {5, "a2"}}, {5, 1, 1, M}));
  columns.push_back(DiscreteColumn("B", {{1, "b1"}, {2, "b2"}, {3, "b3"}}, {1, 3, 2, 1}));
  Use(std::move(columns));
  Answer<TFrmQuali>([](TFrmQuali& d) { d.ChoixVar2.SelectAll(); });
  Grid.TransformDiscrete();
  ASSERT_EQ(Names(), (std::vector<std::string>{"A", "B", "T_A_B"}));
  const TListeModalite& categories = *Column(2).Categories;
  ASSERT_EQ(categories.Count(), 6);
  EXPECT_EQ(categories.LabelOfCode(4), "a2_b1");
  // The code is position in A times 3, plus position in B, plus 1, with positions from 0. Example
  // 1 is a2 and b1, so 1 * 3 + 0 + 1 = 4; example 2 is a1 and b3, so 0 * 3 + 2 + 1 = 3. Pairs that
  // no example has still get a category, and one missing part makes the pair missing.
  EXPECT_EQ(Values(2), (std::vector<float>{4, 3, 2, M}));
}

// ---- missing values and outliers ---------------------------------------------------------------

TEST_F(TransformGridTest, DeletingExamplesWithMissingValuesReportsTheirCurrentNumbers) {
  std::vector<std::unique_ptr<TDataVar>> columns;
  columns.push_back(ContinuousColumn("X", {1, M, 3, 4, 5}));
  columns.push_back(ContinuousColumn("Y", {1, 2, M, 4, 5}));
  Use(std::move(columns));
  Grid.DeleteMissingExamples();
  // Both lines say 2: once example 2 is deleted, the former example 3 moves into its place and is
  // reported under that number. The labels checked next still show the original numbers.
  EXPECT_EQ(Port.ReportLines, (std::vector<std::string>{"missing : example -> 2 attribute -> X",
                                                        "missing : example -> 2 attribute -> Y"}));
  EXPECT_EQ(Labels(), (std::vector<std::string>{"1", "4", "5"}));
  EXPECT_EQ(Values(1), (std::vector<float>{1, 4, 5}));
  EXPECT_EQ(Grid.GetExampleCount(), 3);
}

TEST_F(TransformGridTest, DeletingEveryExampleLeavesAnEmptyDataset) {
  std::vector<std::unique_ptr<TDataVar>> columns;
  columns.push_back(ContinuousColumn("X", {M, M, M}));
  Use(std::move(columns));
  Grid.DeleteMissingExamples();
  // The attribute itself survives with no values, and one report line is written for each example
  // removed.
  EXPECT_EQ(Grid.GetDataset().ExampleCount, 0);
  EXPECT_EQ(Column(0).Count(), 0);
  EXPECT_EQ(Grid.GetExampleCount(), 0);
  EXPECT_EQ(Port.ReportLines.size(), 3u);
}

TEST_F(TransformGridTest, MissingValuesAreReplacedByTheChoiceOfEachAttribute) {
  std::vector<std::unique_ptr<TDataVar>> columns;
  columns.push_back(ContinuousColumn("X", {1, M, 3}));
  columns.push_back(DiscreteColumn("C", {{1, "a"}, {4, "b"}}, {4, 4, M}));
  columns.push_back(DiscreteColumn("D", {{1, "a"}, {4, "b"}}, {M, 1, 4}));
  columns.push_back(ContinuousColumn("Full", {1, 2, 3}));
  Use(std::move(columns));
  Answer<TFrmMisDataVars>([](TFrmMisDataVars& d) {
    // Full has no missing value and is not offered. The selection dialog comes first, then one
    // dialog per chosen attribute in list order, so the next three answers belong to X, C and D.
    EXPECT_EQ(d.LstVars.Names, (std::vector<std::string>{"X", "C", "D"}));
    EXPECT_EQ(d.LstVars.Selected, (std::vector<bool>{true, false, false}));
    d.LstVars.SelectAll();
  });
  Answer<TFrmMisData>([](TFrmMisData& d) {
    EXPECT_EQ(d.GroupCaption(), " X ");
    // The mean of the present values 1 and 3. This handler changes nothing, so the default choice
    // puts 2 in the gap.
    EXPECT_EQ(d.EdMean, "2");
    EXPECT_FALSE(d.EdOtherEnabled());
  });
  Answer<TFrmMisData>([](TFrmMisData& d) {
    EXPECT_EQ(d.EdMode, "4");
    d.RGQuali = TFrmMisData::MissingValue;
  });
  Answer<TFrmMisData>([](TFrmMisData& d) {
    EXPECT_EQ(d.Codes, (std::vector<std::string>{"1", "4"}));
    d.RGQuali = TFrmMisData::ChooseValue;
    // An index into Codes, not a code: entry 0 is the code 1, which fills the gap in D.
    d.ChooseCode = 0;
  });
  Grid.ReplaceMissingValues();
  EXPECT_EQ(Values(0), (std::vector<float>{1, 2, 3}));
  // The new category's code is one above the highest in use, 4 + 1 = 5. The number of categories
  // plus one would be 3, below an existing code.
  EXPECT_EQ(Values(1), (std::vector<float>{4, 4, 5}));
  EXPECT_EQ(Column(1).Categories->LabelOfCode(5), "_missing_");
  EXPECT_EQ(Values(2), (std::vector<float>{1, 1, 4}));
}

TEST_F(TransformGridTest, MissingValueReplacementFailures) {
  std::vector<std::unique_ptr<TDataVar>> columns;
  columns.push_back(ContinuousColumn("X", {1, 2}));
  Use(std::move(columns));
  Grid.ReplaceMissingValues();
  EXPECT_EQ(Port.MessageTexts(), std::vector<std::string>{"No variable with missing data"});

  Column(0).SetValue(2, M);
  // An empty handler accepts the dialog as it opens, with the first attribute already selected.
  Answer<TFrmMisDataVars>([](TFrmMisDataVars&) {});
  Answer<TFrmMisData>([](TFrmMisData& d) {
    d.RGQuanti = TFrmMisData::Other;
    d.EdOther = "1,5";
  });
  EXPECT_EQ(ErrorText([&] { Grid.ReplaceMissingValues(); }), "'1,5' is not a valid floating point value");
  // The text is converted before the column is touched, so a failed replacement leaves the gap as
  // it was.
  EXPECT_EQ(Values(0), (std::vector<float>{1, M}));
}

TEST_F(TransformGridTest, OutliersAreFlaggedOnceInTheirLabels) {
  // The mean is 14.5 and the deviation about 20. The 100 lies more than 4 deviations away, while 9
  // and 11 differ from the rest but lie well within one and must not be flagged.
  std::vector<float> values(20, 10.0f);
  values[0] = 9;
  values[1] = 11;
  values[7] = 100;
  std::vector<std::unique_ptr<TDataVar>> columns;
  columns.push_back(ContinuousColumn("X", values));
  Use(std::move(columns));
  std::vector<std::string> shown;
  auto run = [&] {
    Answer<TFrmMisDataVars>([](TFrmMisDataVars& d) {
      EXPECT_EQ(d.Caption, "Detect outliers");
      EXPECT_EQ(d.Label, "Search for ... ");
      EXPECT_EQ(d.LstVars.SelectedCount(), 1);
    });
    // The list of labels is copied out while the dialog is open, since the request is not at hand
    // once the command returns.
    Answer<TFrmOutliers>([&](TFrmOutliers& d) { shown = d.Labels; });
    Grid.FlagOutliers();
  };
  run();
  EXPECT_EQ(shown, std::vector<std::string>{"8"});
  EXPECT_EQ(Grid.GetDataset().GetLabel(8), "*8");
  run();
  // The value is still extreme, but its label already bears the star, so it is not listed again.
  // An empty list also shows that the dialog did open: otherwise the 8 of the first run would
  // still be here.
  EXPECT_TRUE(shown.empty());
}

// ---- a public dataset -------------------------------------------------------------------------

TEST_F(TransformGridTest, IrisThroughEveryKindOfTransform) {
  const test::TIrisData iris = test::ReadIris(std::string(VARNEL_TEST_DATA) + "/intervals/iris.arff");
  ASSERT_EQ(iris.Classes.size(), 150u);
  std::vector<std::unique_ptr<TDataVar>> columns;
  // The size is read before the column is added, so it runs from 0 to 3 and picks the matching
  // values for each name.
  for (const char* name : {"sepallength", "sepalwidth", "petallength", "petalwidth"})
    columns.push_back(ContinuousColumn(name, iris.Values[columns.size()]));
  columns.push_back(DiscreteColumn("class", {{1, "setosa"}, {2, "versicolor"}, {3, "virginica"}}, iris.Classes));
  Use(std::move(columns));

  // Standardised copies have mean 0 and deviation 1.
  Answer<TFrmQuanti>([](TFrmQuanti& d) {
    d.ChoixVar.SelectAll();
    d.ChooseOperation(TFrmQuanti::RemoveMeanNormalize);
    d.ChooseDestination(TFrmQuanti::CreateVariable);
  });
  Grid.TransformContinuous();
  ASSERT_EQ(Grid.GetDataset().Count(), 9);
  // The five original attributes keep indexes 0 to 4, and the four standardised copies follow at 5
  // to 8.
  for (int32_t j = 5; j < 9; ++j) {
    double sum = 0, squares = 0;
    for (float v : Values(j)) sum += v, squares += double(v) * v;
    EXPECT_NEAR(sum / 150, 0, 1e-6) << Column(j).Name;
    EXPECT_NEAR(std::sqrt((squares - sum * sum / 150) / 149), 1, 1e-5) << Column(j).Name;
  }

  // Supervised cut points of petal length recode it into its three intervals.
  TDataVar& cut = Grid.AppendColumn("cut", 0);
  // The text parameter depends on the method: here it names the class attribute, where Manual
  // takes the cut points.
  Grid.DiscretizeAttribute(Column(2), cut, "class", TFrmDiscretize::Supervised);
  ASSERT_EQ(cut.Categories->Count(), 3);
  EXPECT_EQ(cut.Categories->LabelOfCode(1), "[1.00;2.45[");
  EXPECT_EQ(cut.Categories->LabelOfCode(2), "[2.45;4.75[");
  EXPECT_EQ(cut.Categories->LabelOfCode(3), "[4.75;+oo[");
  // Recomputes each code from the bounds in the labels, with the lower bound included, to check
  // values and labels against each other.
  for (int32_t i = 1; i <= 150; ++i) {
    float v = Column(2).GetValue(i);
    EXPECT_EQ(cut.GetValue(i), v < 2.45f ? 1 : v < 4.75f ? 2 : 3) << i;
  }

  // The class as three indicator columns, one of which holds 1 per example.
  Grid.Decompose(4);
  EXPECT_EQ(Column(4).Name, "setosa_class");
  EXPECT_EQ(Column(6).Name, "virginica_class");
  for (int32_t i = 1; i <= 150; ++i) {
    EXPECT_EQ(Column(4).GetValue(i) + Column(5).GetValue(i) + Column(6).GetValue(i), 1);
    // The indicators stand at 4, 5 and 6 and the class codes run from 1 to 3, so 3 + code is the
    // column that must hold the 1. Together with the sum above, this leaves 0 for the other two.
    EXPECT_EQ(Column(3 + int32_t(iris.Classes[i - 1])).GetValue(i), 1);
  }
}

// ---- samples and subsets -----------------------------------------------------------------------

class SamplesTest : public TransformGridTest {
 protected:
  void SetUp() override {
    TransformGridTest::SetUp();
    Folder = std::filesystem::temp_directory_path() / ("varnel.samples." + std::to_string(::getpid()));
    std::filesystem::create_directories(Folder);
    // A fixed seed makes the random draws repeat from run to run.
    platform::RandomSeed(7);
  }
  void TearDown() override { std::filesystem::remove_all(Folder); }
  // A dataset of n examples: X = 1..n, C alternating a/b, saved as iris.fvm.
  void MakeDataset(int32_t n) {
    std::vector<float> x, c;
    for (int32_t i = 1; i <= n; ++i) {
      x.push_back(float(i));
      // Odd examples get code 2 and even ones code 1, so the right C can be worked out from X
      // after sampling.
      c.push_back(float(1 + i % 2));
    }
    std::vector<std::unique_ptr<TDataVar>> columns;
    columns.push_back(ContinuousColumn("X", x));
    columns.push_back(DiscreteColumn("C", {{1, "a"}, {2, "b"}}, c));
    Use(std::move(columns));
    // Set so that a test can see whether a written file keeps the attribute's settings along with
    // its values.
    Column(0).Decimals = 3;
    // Subset and sample files take their folder and stem from this path.
    Grid.SetFileName((Folder / "iris.fvm").string());
  }
  // Loads into a new dataset, so the checks see what the file holds and not what the grid has in
  // memory.
  static std::unique_ptr<TListeVariable> Read(const std::string& path) {
    auto dataset = std::make_unique<TListeVariable>();
    dataset->LoadFromFile(path);
    return dataset;
  }
  std::filesystem::path Folder;
};

TEST_F(SamplesTest, SubsetsAreWrittenBesideTheDatasetWithItsStructure) {
  MakeDataset(6);
  TListeIndividus examples;
  // Added in falling order to show that the file keeps the list's order: example 5 comes first and
  // example 2 second.
  for (int32_t i : {5, 2}) examples.Add(i);
  examples.EndAdd();
  std::string path = Grid.WriteSubset(examples, "actives");
  EXPECT_EQ(path, (Folder / "iris_actives.fvm").string());
  auto subset = Read(path);
  ASSERT_EQ(subset->ExampleCount, 2);
  EXPECT_EQ(subset->GetLabel(1), "5");
  EXPECT_EQ(subset->GetVariable(0)->GetValue(2), 2);
  EXPECT_EQ(subset->GetVariable(0)->Decimals, 3);
  EXPECT_EQ(subset->GetVariable(1)->Categories->LabelOfCode(2), "b");
  EXPECT_EQ(subset->GetVariable(1)->GetValue(1), 2);

  auto empty = Read(Grid.WriteSubset(TListeIndividus(), "inactives"));
  EXPECT_EQ(empty->ExampleCount, 0);
  EXPECT_EQ(empty->Count(), 2);
  EXPECT_EQ(Grid.GetDataset().ExampleCount, 6);  // the dataset in memory is not changed
}

// A subset or samples whose names or labels the native file cannot hold ask
// first, as a save does: No writes nothing. A subset is asked about its own
// examples; the samples once, about the dataset. (They were written with "?"
// without a word.)
TEST_F(SamplesTest, SubsetsAndSamplesAskBeforeLosingCharacters) {
  MakeDataset(4);
  Grid.GetDataset().SetLabel(3, "\xCE\xB1\xCE\xB2");
  TListeIndividus plain, greek;
  plain.Add(1);
  plain.EndAdd();
  greek.Add(3);
  greek.Add(4);
  greek.EndAdd();
  // The label that cannot be held belongs to example 3, which is not in this subset, so no
  // question is asked.
  EXPECT_EQ(Read(Grid.WriteSubset(plain, "p"))->GetLabel(1), "1");
  EXPECT_TRUE(Port.Messages.empty());

  Port.Answers = {platform::Answer::No};
  EXPECT_EQ(Grid.WriteSubset(greek, "g"), "");
  EXPECT_FALSE(std::filesystem::exists(Folder / "iris_g.fvm"));
  ASSERT_EQ(Port.Messages.size(), 1u);
  // The warning counts within the subset: dataset example 3 is example 1 there.
  EXPECT_EQ(Port.Messages[0].Text, CodePageWarning((Folder / "iris_g.fvm").string(),
                                                   {"label \"\xCE\xB1\xCE\xB2\" of example 1"}) +
                                       "\n\nSave anyway?");
  Port.Answers = {platform::Answer::Yes};
  // One question mark stands for each lost character, not for each byte: the label has four bytes
  // but two characters.
  EXPECT_EQ(Read(Grid.WriteSubset(greek, "g"))->GetLabel(1), "??");

  Port.Messages.clear();
  Port.Answers = {platform::Answer::No};
  TFrmSamples dialog(4);
  dialog.SetSubsampleCount(2);
  EXPECT_TRUE(Grid.WriteSamples(dialog).empty());
  EXPECT_FALSE(std::filesystem::exists(Folder / "iris_Ech1.FVM"));
  Port.Answers = {platform::Answer::Yes};
  EXPECT_EQ(Grid.WriteSamples(dialog).size(), 2u);
  // One question came from the refused run and one from the accepted run, although the latter
  // wrote two files.
  EXPECT_EQ(Port.Messages.size(), 2u);  // once per run
  EXPECT_EQ(Grid.GetDataset().GetLabel(3), "\xCE\xB1\xCE\xB2");
}

TEST_F(SamplesTest, FileNamesComeFromTheStemEvenInAFolderWithADot) {
  // Cutting the name at its first dot would end it inside the folder name.
  Grid.SetFileName("/data/v1.2/iris.fvm");
  EXPECT_EQ(Grid.SubsetFileName("Node_2_3"), "/data/v1.2/iris_Node_2_3.fvm");
  EXPECT_EQ(Grid.SampleFileName(2), "/data/v1.2/iris_Ech2.FVM");
}

TEST_F(SamplesTest, SampleSizesFollowTheMethod) {
  struct Case {
    int32_t N;
    std::function<void(TFrmSamples&)> Set;
    std::vector<int32_t> Sizes;
  };
  // Ten examples in three parts give 10 div 3 = 3 each, and the last part takes the remainder: 3,
  // 3, 4. Half of 5 is rounded down to 2, and the other part gets 3. In the last case 9 samples of
  // 4 are reduced to 10 div 4 = 2, which leaves two examples unused.
  for (const Case& c : std::vector<Case>{
           {10, [](TFrmSamples& d) { d.SetSubsampleCount(3); }, {3, 3, 4}},
           {5, [](TFrmSamples& d) { d.SetSample1(50); }, {2, 3}},  // every example in one of the two
           {10, [](TFrmSamples& d) { d.SetSample2(30); }, {7, 3}},
           {10, [](TFrmSamples& d) { d.SetSampleSize(4); d.SetSampleCount(9); }, {4, 4}},
       }) {
    MakeDataset(c.N);
    TFrmSamples dialog(c.N);
    c.Set(dialog);
    std::vector<std::string> paths = Grid.WriteSamples(dialog);
    ASSERT_EQ(paths.size(), c.Sizes.size());
    std::set<float> seen;
    for (size_t s = 0; s < paths.size(); ++s) {
      EXPECT_EQ(paths[s], (Folder / ("iris_Ech" + std::to_string(s + 1) + ".FVM")).string());
      auto sample = Read(paths[s]);
      EXPECT_EQ(sample->ExampleCount, c.Sizes[s]);
      for (int32_t i = 1; i <= sample->ExampleCount; ++i) {
        float x = sample->GetVariable(0)->GetValue(i);
        // X is unique per example, so a failed insert means that an example was drawn twice,
        // within one sample or across two.
        EXPECT_TRUE(seen.insert(x).second) << "example in two samples";
        EXPECT_EQ(sample->GetLabel(i), std::to_string(int(x)));
        // Label, X and C must still come from the same example, so both are derived again from X.
        EXPECT_EQ(sample->GetVariable(1)->GetValue(i), float(1 + int(x) % 2));
      }
    }
  }
}

TEST_F(SamplesTest, TheSampleDialogCouplesItsControls) {
  TFrmSamples dialog(10);
  // The two percentages add up to 100, so 70 sets the first to 30, and the call also selects the
  // method it belongs to.
  dialog.SetSample2(70);
  EXPECT_EQ(dialog.SpinEdEch1, 30);
  EXPECT_EQ(dialog.RGMethod, TFrmSamples::TwoSubsamples);
  dialog.SetSampleCount(5);
  EXPECT_EQ(dialog.RGMethod, TFrmSamples::Samples);
  dialog.SetSampleSize(4);  // at most 10 div 4 = 2 samples of 4
  EXPECT_EQ(dialog.SpinEdNb2Max, 2);
  EXPECT_LE(dialog.SpinEdNb2, 2);
  // Samples of 1 raise the limit to 10, so a count of 10 is accepted; the next size, 3, lowers the
  // limit to 10 div 3 = 3 and pulls the count down with it.
  dialog.SetSampleSize(1);
  dialog.SetSampleCount(10);
  EXPECT_EQ(dialog.SpinEdNb2, 10);
  dialog.SetSampleSize(3);
  EXPECT_EQ(dialog.SpinEdNb2, 3);
  // There cannot be more parts than examples, so 50 is cut to 10.
  dialog.SetSubsampleCount(50);
  EXPECT_EQ(dialog.SpinEdNb1, 10);
  EXPECT_EQ(dialog.RGMethod, TFrmSamples::Subsamples);
}

}  // namespace
}  // namespace varnel
