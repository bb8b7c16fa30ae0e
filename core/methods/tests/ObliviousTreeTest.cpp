// The oblivious trees on small cases worked out by hand: the association
// measures, the forward selection and its threshold, the tables and the
// classification, the depth limit, the report lines, an example with a
// missing value, and the model windows.
#include <gtest/gtest.h>

#include <cmath>

#include "core/data/files/UNumberFormat.h"
#include "core/methods/oblivious/UCalcMVObliviousTree.h"
#include "core/methods/oblivious/UFrmObliviousTree.h"
#include "core/methods/tests/TreeFixtures.h"
#include "platform/ScriptedPort.h"

using namespace varnel;
using namespace varnel::treetest;

namespace {

// A table of the given counts (rows of equal length), margins filled.
TTableauCroise& Table(const std::vector<std::vector<float>>& counts) {
  static std::vector<std::unique_ptr<TTableauCroise>> tables;
  TTableauCroise& t =
      *tables.emplace_back(std::make_unique<TTableauCroise>(int32_t(counts.size()), int32_t(counts[0].size())));
  for (size_t i = 0; i < counts.size(); ++i)
    for (size_t j = 0; j < counts[i].size(); ++j)
      for (int32_t r : {int32_t(i) + 1, 0})
        for (int32_t c : {int32_t(j) + 1, 0}) t.SetValue(r, c, t.GetValue(r, c) + counts[i][j]);
  return t;
}

// 40 examples, yes for 1..20 and no for 21..40; a follows the class but at
// 1-3 and 21-23, b but at 4-9 and 24-29.
std::unique_ptr<TreeCase> TwoAttributeCase() {
  std::string classes = std::string(20, 'y') + std::string(20, 'n');
  auto c = std::make_unique<TreeCase>(classes);
  std::vector<float> a, b;
  for (int e = 1; e <= 40; ++e) {
    const bool yes = e <= 20;
    const int k = (e - 1) % 20 + 1;
    a.push_back((k >= 1 && k <= 3) ? (yes ? 2 : 1) : (yes ? 1 : 2));
    b.push_back((k >= 4 && k <= 9) ? (yes ? 2 : 1) : (yes ? 1 : 2));
  }
  c->Add(Discrete("a", {"p", "q"}, a));
  c->Add(Discrete("b", {"r", "s"}, b));
  return c;
}

}  // namespace

TEST(ObliviousTree, PhiAndThePairedMeasuresOfWorkedTables) {
  // phi = (T11 T22 - T21 T12) / sqrt(T10 T20 T01 T02).
  EXPECT_DOUBLE_EQ(PhiCoefficient(Table({{30, 20}, {20, 30}})), 0.2);
  EXPECT_DOUBLE_EQ(PhiCoefficient(Table({{4, 0}, {0, 4}})), 1.0);
  EXPECT_DOUBLE_EQ(PhiCoefficient(Table({{4, 0}, {3, 0}})), 0.0);  // a zero margin
  // Of a class table only the first two classes' rows enter, with the column
  // totals over all classes: (5 x 1 - 1 x 1) / sqrt(6 x 2 x 8 x 4).
  EXPECT_NEAR(PhiCoefficient(Table({{5, 1}, {1, 1}, {2, 2}})), 4 / std::sqrt(384.0), 1e-7);

  // Pairs of examples: a in the same cell, b in another row and column, c
  // in the same row only, d in the same column only. Categories have no
  // order: a table and its columns swapped are as associated.
  for (int32_t measure : {MeasurePairedCorrelation, MeasurePairedKendall}) {
    EXPECT_DOUBLE_EQ(PairedMeasure(Table({{5, 0}, {0, 5}}), measure), 1.0) << measure;
    EXPECT_DOUBLE_EQ(PairedMeasure(Table({{0, 5}, {5, 0}}), measure), 1.0) << measure;
  }
  // Independence: a = b = c = d = 100 for the correlation; the Kendall-like
  // measure counts the pairs of a cell without the example itself (A = 80).
  EXPECT_DOUBLE_EQ(PairedMeasure(Table({{5, 5}, {5, 5}}), MeasurePairedCorrelation), 0.0);
  EXPECT_NEAR(PairedMeasure(Table({{5, 5}, {5, 5}}), MeasurePairedKendall),
              (std::log(81.0) - std::log(101.0)) / (std::log(81.0) + 3 * std::log(101.0)), 1e-12);
  // a = 596, b = 596, c = d = 204 (17 and 3 in each row and column of 20):
  // (596^2 - 204^2) / 800^2.
  EXPECT_NEAR(PairedMeasure(Table({{17, 3}, {3, 17}}), MeasurePairedCorrelation), 0.49, 1e-12);
  // One row: no pair differs in row, b = d = 0, and (0 - 0) / ... fails: 0.
  EXPECT_DOUBLE_EQ(PairedMeasure(Table({{3, 1}}), MeasurePairedCorrelation), 0.0);
}

TEST(ObliviousTree, TheSelectionTakesACandidateOnlyWhileItsGainInRSquareExceeds3Point5OverN) {
  struct Row {
    float First, Second, Between;
    int32_t N;
    std::vector<int32_t> Chosen;
  } rows[] = {
      // 0.5^2 = 0.25, then (0.3 / sqrt(0.75))^2 x 0.75 = 0.09 > 0.035.
      {0.5f, 0.3f, 0.0f, 100, {1, 2}},
      // The second's partial r^2 is 0.0432 but its gain 0.0324 <= 0.035.
      {0.5f, 0.18f, 0.0f, 100, {1}},
      // With 1000 examples the threshold is 0.0035.
      {0.5f, 0.18f, 0.0f, 1000, {1, 2}},
      // Negative correlations count by their size: the second is taken first.
      {0.3f, -0.5f, 0.0f, 100, {2, 1}},
      // Two candidates telling the same: the second is left nothing.
      {0.5f, 0.5f, 1.0f, 100, {1}},
      // No association with the class: never taken, however many examples.
      {0.0f, 0.0f, 0.3f, 1000000000, {}},
  };
  for (const Row& r : rows) {
    TSelectProposition selection(2, 2);
    TTableauCroise& c = *selection.Correlations;
    c.SetValue(0, 1, r.First);
    c.SetValue(1, 0, r.First);
    c.SetValue(0, 2, r.Second);
    c.SetValue(2, 0, r.Second);
    c.SetValue(1, 2, r.Between);
    c.SetValue(2, 1, r.Between);
    selection.Select(r.N);
    EXPECT_EQ(selection.Chosen, r.Chosen) << r.First << " " << r.Second << " " << r.N;
    EXPECT_FLOAT_EQ(selection.Threshold, 3.5f / float(r.N));
  }
}

TEST(ObliviousTree, With100ExamplesAPremiseOfPhi0Point2IsChosenAndOf0Point16NotAnd) {
  platform::ScopedScriptedPort port;
  // 50 yes and 50 no; "a in [p]" covers n11 yes and 50 - n11 no: phi =
  // (n11^2 - (50 - n11)^2) / 2500.
  for (int n11 : {30, 29}) {
    TreeCase c(std::string(50, 'y') + std::string(50, 'n'));
    std::vector<float> a;
    for (int e = 0; e < 100; ++e) a.push_back((e < 50 ? e < n11 : e - 50 < 50 - n11) ? 1 : 2);
    c.Add(Discrete("a", {"p", "q"}, a));
    auto tree = c.Learned<TODTree>();
    // "a in [q]" is the complement of "a in [p]": nothing is left to it.
    EXPECT_EQ(tree->Selected.Count(), n11 == 30 ? 1 : 0) << n11;
    EXPECT_EQ(tree->Candidates.Count(), 2);
  }
}

TEST(ObliviousTree, TheBinaryTreeClassifiesWithTheSmoothedTablesOfItsPremises) {
  platform::ScopedScriptedPort port;
  // a tells the class exactly, b nothing (phi 0 with the class and with a).
  TreeCase c("yyyynnnnyn");
  c.Add(Discrete("a", {"p", "q"}, {1, 1, 1, 1, 2, 2, 2, 2, 1, M}));
  c.Add(Discrete("b", {"r", "s"}, {1, 1, 2, 2, 1, 1, 2, 2, 2, 1}));
  auto tree = c.Learner<TODTree>(true);
  tree->Learning(Range(1, 8), nullptr);
  ASSERT_EQ(tree->Selected.Count(), 1);
  ASSERT_EQ(tree->TestCount(), 1);
  EXPECT_EQ(tree->Test(0).GetText(), "a in [p]");
  EXPECT_EQ(tree->Tables.Count(), 0);  // the attribute tables of naive Bayes are not its tests'
  // (count + 1) / (row total + 2): yes 5/6 covered, no 1/6.
  const TTableauCroise& t = tree->TestTable(0);
  EXPECT_FLOAT_EQ(t.GetValue(1, 1), 5.0f / 6);
  EXPECT_FLOAT_EQ(t.GetValue(1, 2), 1.0f / 6);
  EXPECT_FLOAT_EQ(t.GetValue(2, 1), 1.0f / 6);
  EXPECT_FLOAT_EQ(t.GetValue(0, 1), 5.0f / 10);

  // Priors 0.5 each: p gives 5/6 against 1/6; a missing a is "not covered".
  for (int32_t example : {9, 10}) {
    TModalite* prediction = nullptr;
    TVecteur distribution(2);
    double confidence = 0;
    tree->Classify(c.Attributes, example, prediction, distribution, confidence);
    ASSERT_NE(prediction, nullptr);
    EXPECT_EQ(prediction->Label, example == 9 ? "yes" : "no");
    EXPECT_FLOAT_EQ(distribution.GetValue(example == 9 ? 1 : 2), 5.0f / 6);
    EXPECT_FLOAT_EQ(float(confidence), 5.0f / 6);
    EXPECT_EQ(distribution.GetValue(0), 1.0f);
  }

  auto* window = dynamic_cast<TFrmObliviousTree*>(tree->ResultForm.get());
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->LstProposition, (std::vector<std::string>{"a in [p]"}));
  EXPECT_EQ(window->Label1, "1 selected");
  // The premise lists left the columns.
  for (TObject* a : c.Attributes) EXPECT_EQ(static_cast<TDataVar*>(a)->Premisses, nullptr);
}

// In TwoAttributeCase the class's association with a is 0.49, with b 0.16,
// and a's with b 0.01: b's partial association given a is 0.1551 / sqrt((1 -
// 0.49^2)(1 - 0.01^2)) = 0.178, above the threshold 1 / sqrt(40 - 3) = 0.164
// of the second step.
TEST(ObliviousTree, TheMultiValuedTreeStopsAtTheMaximumDepthAndReportsEveryCandidateAtEveryStep) {
  platform::ScopedScriptedPort port;
  auto c = TwoAttributeCase();
  auto free = c->Learned<TMVODTree>();
  ASSERT_EQ(free->Selected.Count(), 2);
  EXPECT_EQ(free->Selected.GetAs<TDataVar>(0)->Name, "a");
  EXPECT_EQ(free->Selected.GetAs<TDataVar>(1)->Name, "b");
  // Step 2 and step 3, one line per candidate; a, chosen, reads 0 at step 3.
  ASSERT_EQ(port.ReportLines.size(), 4u);
  EXPECT_EQ(port.ReportLines[0], "att 1, r = 0.4900");
  EXPECT_EQ(port.ReportLines[1], "att 2, r = 0.1600");
  EXPECT_EQ(port.ReportLines[2], "att 1, r = 0.0000");
  EXPECT_EQ(port.ReportLines[3], "att 2, r = 0.1779");

  c->Set("UseDepth", "1");
  c->Set("MaxDepth", "1");
  port.ReportLines.clear();
  auto limited = c->Learned<TMVODTree>(true);
  ASSERT_EQ(limited->Selected.Count(), 1);
  EXPECT_EQ(limited->Selected.GetAs<TDataVar>(0)->Name, "a");
  EXPECT_EQ(port.ReportLines.size(), 2u);
  auto* window = dynamic_cast<TFrmMVObliviousTree*>(limited->ResultForm.get());
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->LstVariables, (std::vector<std::string>{"a"}));
  EXPECT_EQ(window->Label1, "1 selected");
  EXPECT_EQ(window->CorrCellText(0, 1), "Corr. pairwise");
  EXPECT_EQ(window->CorrCellText(0, 2), "Corr. Tschuprow");
  EXPECT_GT(limited->PairwiseAverage, 0);
  EXPECT_EQ(window->CorrCellText(1, 1), FormatFloatFixed(limited->PairwiseAverage, 4));
  EXPECT_EQ(window->CorrCellText(0, 0), "Correlation");
  EXPECT_EQ(window->CorrCellText(1, 0), "Average");
  // The premises of b, left out, are freed; a's passed to its table.
  for (TObject* a : c->Attributes) EXPECT_EQ(static_cast<TDataVar*>(a)->Premisses, nullptr);
}

TEST(ObliviousTree, AMissingValueOfASelectedAttributeLeavesTheOtherAttributesToDecide) {
  platform::ScopedScriptedPort port;
  auto c = TwoAttributeCase();
  auto tree = c->Learned<TMVODTree>();
  ASSERT_EQ(tree->Tables.Count(), 2);
  // Example 1 with a unknown: prior x b's probabilities alone.
  c->Attributes.GetAs<TDataVar>(0)->SetValue(1, M);
  TModalite* prediction = nullptr;
  TVecteur distribution(2);
  double confidence = 0;
  tree->Classify(c->Attributes, 1, prediction, distribution, confidence);
  const TTableauCroise& b = *tree->GetTable(1)->Probabilities;
  const double yes = tree->Priors.GetValue(1) * b.GetValue(1, 1), no = tree->Priors.GetValue(2) * b.GetValue(2, 1);
  ASSERT_NE(prediction, nullptr);
  EXPECT_EQ(prediction->Label, "yes");
  EXPECT_NEAR(distribution.GetValue(1), yes / (yes + no), 1e-6);
  EXPECT_NEAR(confidence, yes / (yes + no), 1e-6);
}
