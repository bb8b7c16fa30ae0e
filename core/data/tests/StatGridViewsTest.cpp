// The statistics views of the grid: descriptive statistics, cross tables with
// their chi-square, conditional statistics and histograms, scatterplot series
// and quick statistics, run headless through the scripted port.
#include <gtest/gtest.h>

#include <cmath>

#include "core/data/dialogs/UStatDialogs.h"
#include "core/data/grid/statgrid.h"
#include "core/data/stats/UStatResults.h"
#include "core/data/testing/ColumnFixtures.h"
#include "platform/ScriptedPort.h"

namespace varnel {
namespace {

using test::ContinuousColumn;
using test::DiscreteColumn;
const float M = MissingValue;

// Builds a grid over given columns, queues dialog answers and reads back the results that the
// views hand to the port.
class StatGridViewsTest : public ::testing::Test {
 protected:
  void SetUp() override { InitDataModule(); }
  void Make(std::vector<std::unique_ptr<TDataVar>> columns) {
    auto dataset = std::make_unique<TListeVariable>();
    // The example count comes from the first column, so the columns of a test need equal lengths.
    // No columns give an empty dataset.
    const int32_t n = columns.empty() ? 0 : columns[0]->Count();
    dataset->Labels = dataset->LabelClass->Create(n);
    dataset->ExampleCount = n;
    for (auto& c : columns) dataset->AddVariable(std::move(c));
    Grid.ReplaceDataset(std::move(dataset));
    // The name is set because the reports quote it in their first line.
    Grid.SetFileName("/data/sample.fvm");
  }
  // Answers the next dialog of type D with `fill` and OK.
  template <class D, class F>
  void Answer(F fill) {
    // `fill` is captured by copy, since the dialog opens only after this call has returned.
    // Answers are used in the order queued, and a dialog of another type makes the cast throw.
    Port.Dialogs.push_back([fill](platform::DialogRequest& r) {
      fill(dynamic_cast<D&>(r));
      return true;
    });
  }
  template <class R>
  R& Result(size_t k = 0) {
    // Results are numbered in the order they were shown. If the k-th is absent, the check records
    // it and at() then throws, ending the test.
    EXPECT_GT(Port.Results.size(), k);
    return dynamic_cast<R&>(*Port.Results.at(k));
  }

  platform::ScopedScriptedPort Port;
  TStatGrid Grid;
};

std::vector<std::string> Row(const TSaveCopyGrid& t, int32_t row) {
  std::vector<std::string> cells;
  // Starts at column 0 and includes the last column, so a row has Colonnes() + 1 texts, its label
  // first.
  for (int32_t c = 0; c <= t.Colonnes(); ++c) cells.push_back(t.GetCell(c, row));
  return cells;
}

TEST_F(StatGridViewsTest, ExampleSetChoicesFollowTheListsAndTheCoveredList) {
  TExampleSetChoice choice;
  // The arguments are the number of learning examples, the number of idle ones and whether a
  // covered list is given. An empty list disables its choice.
  choice.Init(0, 4, false);  // no learning example
  EXPECT_EQ(choice.Enabled, (std::array<bool, 4>{true, false, true, false}));
  EXPECT_EQ(choice.Checked, TExampleSetChoice::Whole);
  // A disabled choice returns false.
  EXPECT_FALSE(choice.Choose(TExampleSetChoice::Active));
  EXPECT_TRUE(choice.Choose(TExampleSetChoice::Idle));
  choice.Init(3, 4, true);  // a node's examples: only those
  EXPECT_EQ(choice.Enabled, (std::array<bool, 4>{false, false, false, true}));
  EXPECT_EQ(choice.Checked, TExampleSetChoice::Covered);
  EXPECT_FALSE(choice.Choose(TExampleSetChoice::Whole));

  // Every dialog of the grid gets the rule: without learning examples
  // "Active examples" is disabled and unchecked.
  std::vector<std::unique_ptr<TDataVar>> columns;
  columns.push_back(ContinuousColumn("x", {1, 2, 3}));
  columns.push_back(DiscreteColumn("c", {{1, "a"}, {2, "b"}}, {1, 2, 1}));
  Make(std::move(columns));
  std::vector<TExampleSetChoice> seen;
  // One entry for each of the five calls below. The pointer casts give null for the wrong type, so
  // just the matching line records its state; returning false cancels the dialog.
  for (int k = 0; k < 5; ++k)
    Port.Dialogs.push_back([&seen](platform::DialogRequest& r) {
      if (auto* d = dynamic_cast<TFrmDescriptiveStatistic*>(&r)) seen.push_back(d->Examples);
      if (auto* d = dynamic_cast<TFrmSelectVarChi2*>(&r)) seen.push_back(d->Examples);
      if (auto* d = dynamic_cast<TFrmStatCond*>(&r)) seen.push_back(d->Examples);
      if (auto* d = dynamic_cast<TFrmSelectScatter*>(&r)) seen.push_back(d->Examples);
      return false;
    });
  Grid.UnivariateStatistics();
  Grid.ContingencyTables();
  Grid.ConditionalStatistics();
  Grid.Scatterplot(nullptr, false);
  Grid.Scatterplot(nullptr, true);
  // Stops here unless all five dialogs opened and were recognised, as the loop would otherwise
  // check too few.
  ASSERT_EQ(seen.size(), 5u);
  for (const auto& s : seen) {
    EXPECT_FALSE(s.Enabled[TExampleSetChoice::Active]);
    EXPECT_EQ(s.Checked, TExampleSetChoice::Whole);
  }
  EXPECT_TRUE(Port.Results.empty());  // Cancel: no result
}

TEST_F(StatGridViewsTest, ContinuousDescriptionsWithAndWithoutTheMedian) {
  std::vector<std::unique_ptr<TDataVar>> columns;
  columns.push_back(ContinuousColumn("x", {1, 2, 3, M, 10}));
  columns.push_back(ContinuousColumn("y", {4, 4, 4, 4, 4}));
  Make(std::move(columns));
  // The active set is 1, 2, 3 and the missing value; example 5, the 10, is idle and counts only in
  // the second run.
  Grid.SelectRange(1, 4);
  Answer<TFrmDescriptiveStatistic>([](TFrmDescriptiveStatistic& d) {
    d.LstBoxCont.SelectAll();
    d.Examples.Choose(TExampleSetChoice::Active);
  });
  Answer<TFrmDescriptiveStatistic>([](TFrmDescriptiveStatistic& d) {
    // The second run describes x alone and leaves the example set at its default, the whole
    // dataset.
    d.LstBoxCont.Selected = {true, false};
    d.Median = true;
  });
  const int pumps = Port.MessagePumps;
  Grid.UnivariateStatistics();
  // Two attributes were described, hence two rows.
  EXPECT_EQ(Port.MessagePumps - pumps, 2);  // one repaint a row
  Grid.UnivariateStatistics();

  const auto& active = Result<TResultStatDes>(0);
  EXPECT_EQ(active.Caption(), "Descriptive statistics results on continuous variables");
  EXPECT_EQ(active.Memo, (std::vector<std::string>{"Descriptive statistics on /data/sample.fvm",
                                                   "Only selected examples"}));
  const TSaveCopyGrid& t = *active.Table;
  ASSERT_EQ(t.Colonnes(), 10);
  EXPECT_EQ(Row(t, 0), (std::vector<std::string>{"Label", "Examples", "Min", "Max", "Mean", "Std",
                                                 "Mean/Std", "Skewness", "Sig. Skw", "Kurtosis",
                                                 "Sig. Krt"}));
  // 1, 2, 3 and a missing value: k 3, mean 2, sd 1, skewness 0, kurtosis 2/3 - 3.
  const std::vector<std::string> x = Row(t, 1);
  // The slice stops before the skewness significance, which is not checked. Mean/Std is 2 / 1. For
  // the kurtosis checked next, the deviations -1, 0, 1 have fourth powers summing to 2, and 2 / 3
  // - 3 = -2.3333.
  EXPECT_EQ(std::vector<std::string>(x.begin(), x.begin() + 8),
            (std::vector<std::string>{"x", "3", "1.0000", "3.0000", "2.0000", "1.0000", "2.0000", "0.0000"}));
  EXPECT_EQ(x[9], "-2.3333");
  // A constant attribute has no standard deviation nor shape: empty cells.
  EXPECT_EQ(Row(t, 2)[5], "");
  EXPECT_EQ(Row(t, 2)[1], "4");

  const auto& whole = Result<TResultStatDes>(1);
  EXPECT_EQ(whole.Memo[1], "Whole dataset");
  // The median adds one column at the end, after the ten usual ones.
  ASSERT_EQ(whole.Table->Colonnes(), 11);
  EXPECT_EQ(whole.Table->GetCell(11, 0), "Median");
  // With an even number of values it is the mean of the two middle ones, (2 + 3) / 2.
  EXPECT_EQ(whole.Table->GetCell(11, 1), "2.5000");  // 1, 2, 3, 10
  const std::vector<std::string> report = whole.ReportLines();
  ASSERT_GE(report.size(), 3u);
  EXPECT_EQ(report[0], "Descriptive statistics on /data/sample.fvm");
  EXPECT_NE(report[2].find("Median"), std::string::npos);
}

TEST_F(StatGridViewsTest, DiscreteCountsAndFrequenciesEndWithTheirSum) {
  std::vector<std::unique_ptr<TDataVar>> columns;
  // Codes are given out of order, 3, 1, 2, to show that the result sorts them. The 13th value is
  // missing and is left out of the total.
  columns.push_back(DiscreteColumn("c", {{3, "low"}, {1, "mid"}, {2, "high"}},
                                   {3, 3, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, M}));
  Make(std::move(columns));
  Answer<TFrmDescriptiveStatistic>([](TFrmDescriptiveStatistic& d) {
    d.ActivePage = TFrmDescriptiveStatistic::DiscretePage;
    d.LstBoxCat.SelectAll();
  });
  Grid.UnivariateStatistics();
  const auto& result = Result<TResultStatDesNominal>();
  ASSERT_EQ(result.Tabs.size(), 1u);
  EXPECT_EQ(result.Tabs[0].Name, "c");
  TSaveCopyGrid t;
  result.FillTable(0, t);
  EXPECT_EQ(Row(t, 0), (std::vector<std::string>{"Label", "Count", "Frequency"}));
  // Categories in list (code) order.
  EXPECT_EQ(Row(t, 1), (std::vector<std::string>{"mid", "5", "0.4167"}));
  EXPECT_EQ(Row(t, 2), (std::vector<std::string>{"high", "5", "0.4167"}));
  EXPECT_EQ(Row(t, 3), (std::vector<std::string>{"low", "2", "0.1667"}));
  EXPECT_EQ(Row(t, 4), (std::vector<std::string>{"Sum", "12", ""}));

  // OK with nothing selected on the active page is refused.
  TFrmDescriptiveStatistic dialog;
  dialog.LstBoxCont.Assign({"x"});
  dialog.LstBoxCat.Assign({"c"});
  dialog.LstBoxCat.SelectAll();
  // The continuous page is active and has nothing selected; the selection on the other page does
  // not help.
  EXPECT_EQ(dialog.Refusal(), "Wrong variable selection");
  dialog.ActivePage = TFrmDescriptiveStatistic::DiscretePage;
  EXPECT_EQ(dialog.Refusal(), "");
}

// Two discrete attributes crossed as the 2 x 3 table
//   5 10 15
//  20 10  5
std::vector<std::unique_ptr<TDataVar>> CrossColumns() {
  std::vector<float> a, b;
  const int counts[2][3] = {{5, 10, 15}, {20, 10, 5}};
  // Examples are laid down one table row after the other, so the first 5 + 10 + 15 = 30 all have
  // a1. The test on a selected list relies on this order.
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 3; ++j)
      for (int k = 0; k < counts[i][j]; ++k) {
        a.push_back(float(i + 1));
        b.push_back(float(j + 1));
      }
  a.push_back(M);  // a missing value counts nowhere
  b.push_back(1);
  std::vector<std::unique_ptr<TDataVar>> columns;
  columns.push_back(DiscreteColumn("a", {{1, "a1"}, {2, "a2"}}, a));
  columns.push_back(DiscreteColumn("b", {{1, "b1"}, {2, "b2"}, {3, "b3"}}, b));
  // A single category leaves no degree of freedom against any other attribute. The continuous
  // column after it must not be offered for crossing.
  columns.push_back(DiscreteColumn("k", {{1, "only"}}, std::vector<float>(a.size(), 1)));
  columns.push_back(ContinuousColumn("x", std::vector<float>(a.size(), 0)));
  return columns;
}

TEST_F(StatGridViewsTest, CrossTablesOneTabPerPairWithTheirChiSquare) {
  Make(CrossColumns());
  Answer<TFrmSelectVarChi2>([](TFrmSelectVarChi2& d) {
    // Only discrete attributes are listed, so x is absent.
    EXPECT_EQ(d.LstBox1.Names, (std::vector<std::string>{"a", "b", "k"}));
    EXPECT_EQ(d.LstBox1.Selected, (std::vector<bool>{true, false, false}));  // the first selected
    // Two attributes against three give six tables, the second list running fastest. An attribute
    // crossed with itself is kept.
    d.LstBox1.Selected = {true, true, false};
    d.LstBox2.Selected = {true, true, true};
  });
  Grid.ContingencyTables();
  const auto& result = Result<TResultVarChi2>();
  EXPECT_EQ(result.Caption(), "Contingency table results");
  std::vector<std::string> names;
  for (const auto& t : result.Tables) names.push_back(t->Name);
  EXPECT_EQ(names, (std::vector<std::string>{"a vs a", "a vs b", "a vs k", "b vs a", "b vs b", "b vs k"}));
  // The cursor is back to normal once the tables are done.
  EXPECT_EQ(Port.Cursors.back(), platform::Cursor::Default);

  const TResultCroisement& ab = *result.Tables[1];
  // X2 = 13.6964 with 2 degrees of freedom: p = exp(-X2 / 2) = 0.00106.
  EXPECT_NEAR(ab.Statistic, 13.696428, 1e-4);
  EXPECT_EQ(ab.StatusLine(), " Chi-2 statistic = 13.70 with significance 0.0011");
  TSaveCopyGrid counts, shares;
  ab.FillCounts(counts);
  ab.FillContributions(shares);
  EXPECT_EQ(Row(counts, 0), (std::vector<std::string>{"Label", "b1", "b2", "b3", "Sum"}));
  EXPECT_EQ(Row(counts, 1), (std::vector<std::string>{"a1", "5", "10", "15", "30"}));
  // The 66th example has b1 but no a, so b1 sums to 25 and the total to 65.
  EXPECT_EQ(Row(counts, 3), (std::vector<std::string>{"Sum", "25", "20", "20", "65"}));
  // Shares of the statistic, negative where the count falls short of 12.5.
  EXPECT_EQ(Row(shares, 1)[1], "-0.27");
  EXPECT_EQ(Row(shares, 2)[1], "0.23");

  // One category: the statistic cannot be computed and says so.
  const TResultCroisement& ak = *result.Tables[2];
  EXPECT_FALSE(ak.Computable);
  EXPECT_EQ(ak.StatusLine(), " Chi-2 statistic = not computable");
  // A zero statistic would read as perfect independence, so no figure may appear at all.
  EXPECT_EQ(ak.StatusLine().find("0.00"), std::string::npos);
  // The grid still holds the three-column table; filling it again must replace the shape too,
  // leaving one category and the sum.
  ak.FillContributions(shares);
  EXPECT_EQ(Row(shares, 1), (std::vector<std::string>{"a1", "", ""}));
  ak.FillCounts(counts);
  EXPECT_EQ(Row(counts, 1), (std::vector<std::string>{"a1", "30", "30"}));
}

TEST_F(StatGridViewsTest, CrossTablesOnAListAndWithoutADiscreteAttribute) {
  Make(CrossColumns());
  Grid.SelectRange(1, 30);  // the first row of the table only: a1 x (b1, b2, b3)
  Answer<TFrmSelectVarChi2>([](TFrmSelectVarChi2& d) {
    EXPECT_TRUE(d.Examples.Choose(TExampleSetChoice::Active));
    // The first list keeps its default selection, a, so the only table is a against b.
    d.LstBox2.Selected = {false, true, false};
  });
  Grid.ContingencyTables();
  const TResultCroisement& ab = *Result<TResultVarChi2>().Tables.at(0);
  // Index 0 holds the margins: (0, 0) is the grand total and (2, 0) the sum of row a2, which no
  // selected example reaches.
  EXPECT_EQ(ab.Counts->GetValue(0, 0), 30);
  EXPECT_EQ(ab.Counts->GetValue(2, 0), 0);
  // One row counted leaves no degree of freedom: no test to give.
  EXPECT_FALSE(ab.Computable);
  EXPECT_EQ(ab.StatusLine(), " Chi-2 statistic = not computable");

  std::vector<std::unique_ptr<TDataVar>> columns;
  columns.push_back(ContinuousColumn("x", {1, 2}));
  Make(std::move(columns));
  // The warning takes the place of the dialog, and the number of results stays at the one from
  // before.
  Grid.ContingencyTables();
  EXPECT_EQ(Port.MessageTexts().back(), "No categorical attributes available");
  EXPECT_EQ(Port.Messages.back().Kind, platform::MessageKind::Warning);
  EXPECT_EQ(Port.Results.size(), 1u);
}

TEST_F(StatGridViewsTest, ConditionalViewSkipsMissingCategoriesAndCutsLog2Bins) {
  // These values fit 1 + floor(log2 n): log2 of 100 is about 6.6, giving 7, and log2 of 1 is 0,
  // giving 1. Zero examples give zero bins.
  EXPECT_EQ(HistogramBins(100), 7);
  EXPECT_EQ(HistogramBins(1), 1);
  EXPECT_EQ(HistogramBins(0), 0);
  // 100 examples: x = 1..100, c = a for the first 40, b for the next 50, the
  // last 10 missing (they join no group instead of stopping the view).
  std::vector<float> x, c;
  for (int i = 1; i <= 100; ++i) {
    x.push_back(float(i));
    c.push_back(i <= 40 ? 1 : i <= 90 ? 2 : M);
  }
  // Index 4 is example 5, so the value 5 disappears from group a.
  x[4] = M;  // a missing x in group a
  std::vector<std::unique_ptr<TDataVar>> columns;
  columns.push_back(ContinuousColumn("x", x));
  columns.push_back(DiscreteColumn("c", {{1, "a"}, {2, "b"}}, c));
  Make(std::move(columns));

  Answer<TFrmStatCond>([](TFrmStatCond& d) {
    // OK needs both a continuous and a categorical attribute; each step below supplies one of
    // them.
    EXPECT_EQ(d.Refusal(), "Wrong variable selection");
    d.LstBoxCont.SelectAll();
    EXPECT_EQ(d.Refusal(), "Wrong variable selection");  // no categorical attribute yet
    d.CmbCategorical = 0;
    EXPECT_EQ(d.Refusal(), "");
    d.Median = true;
  });
  // The ten examples without a category must not raise an error.
  ASSERT_NO_THROW(Grid.ConditionalStatistics());
  const auto& result = Result<TResultCondStatDes>();
  ASSERT_EQ(result.Views.size(), 1u);
  const TResultCondDesc& view = *result.Views[0];
  EXPECT_EQ(view.Name, "c vs x");
  TSaveCopyGrid t;
  view.FillStatistics(t);
  ASSERT_EQ(t.Colonnes(), 11);
  EXPECT_EQ(Row(t, 1)[0], "a");
  // One row per category, with the example count in column 1 and the same columns as the
  // descriptive statistics.
  EXPECT_EQ(Row(t, 1)[1], "39");          // 1..40 without 5
  EXPECT_EQ(Row(t, 2)[1], "50");          // 41..90
  EXPECT_EQ(Row(t, 2)[4], "65.5000");     // the mean of 41..90
  EXPECT_EQ(Row(t, 2)[11], "65.5000");    // and its median

  // 7 bins of width (90 - 1) / 7 from 1; the 89 known values all counted.
  ASSERT_EQ(view.Histogram->R, 7);
  ASSERT_EQ(view.Histogram->C, 2);
  float total = 0;
  // The loop starts at 1 to leave out index 0. The groups contribute 39 + 50 = 89.
  for (int i = 1; i <= 7; ++i) total += view.Histogram->GetValue(i, 1) + view.Histogram->GetValue(i, 2);
  EXPECT_EQ(total, 89);
  const std::vector<TBarSeries> series = view.HistogramSeries();
  ASSERT_EQ(series.size(), 2u);
  EXPECT_EQ(series[1].Title, "b");
  ASSERT_EQ(series[0].Bars.size(), 7u);
  // This 89 is the range 90 - 1, not the number of values, which happens to be the same. Examples
  // 91 to 100 have no category and do not stretch the range. Each bin is about 12.71 wide.
  const double w = 89.0 / 7;
  EXPECT_NEAR(series[0].Bars[0].first, 1 + w / 2, 1e-3);     // middle of bin 1
  // The seven bars do not follow one rule: the first stands at about 7.36, the middle of its bin,
  // the last at about 77.29, where its bin begins.
  EXPECT_NEAR(series[0].Bars[6].first, 1 + 6 * w, 1e-3);     // the last bin at its bound
  // Bin 1 runs from 1 to about 13.71, so it takes the 13 whole numbers up to 13, less the missing
  // 5.
  EXPECT_EQ(series[0].Bars[0].second, 12);                    // 1..13 without 5
  EXPECT_EQ(TResultCondHistogram(view).Title, "Conditional distribution of x given c");
}

TEST_F(StatGridViewsTest, ScatterSeriesByMarkerCategoryLeaveMissingValuesOut) {
  std::vector<std::unique_ptr<TDataVar>> columns;
  columns.push_back(ContinuousColumn("x", {1, 2, 3, M, 5, 6}));
  columns.push_back(ContinuousColumn("y", {6, 5, 4, 3, M, 1}));
  std::vector<std::pair<int32_t, std::string>> cats;
  // Twelve categories, more than the ten pointer styles, so that the styles have to start over.
  for (int k = 1; k <= 12; ++k) cats.emplace_back(k, "m" + std::to_string(k));
  columns.push_back(DiscreteColumn("m", cats, {12, 1, M, 1, 1, 12}));
  Make(std::move(columns));

  Answer<TFrmSelectScatter>([](TFrmSelectScatter& d) {
    EXPECT_FALSE(d.WithMarkers);
    // Dropping returns whether the attribute was accepted; a refused one leaves the axis unset.
    EXPECT_FALSE(d.DropX("m"));  // not a continuous attribute
    d.DropX("x");
    EXPECT_FALSE(d.OkEnabled());
    d.DropY("y");
    EXPECT_TRUE(d.OkEnabled());
  });
  Grid.Scatterplot(nullptr, false);
  const auto& plain = Result<TResultScatter>(0);
  EXPECT_EQ(plain.TitleLines, std::vector<std::string>{"x vs. y"});
  ASSERT_EQ(plain.Series.size(), 1u);
  EXPECT_FALSE(plain.LegendVisible);
  // Examples 4 and 5 lack x or y and are dropped. Example 3 lacks only its marker category, which
  // does not matter without markers.
  EXPECT_EQ(plain.Series[0].Points,
            (std::vector<std::pair<float, float>>{{1, 6}, {2, 5}, {3, 4}, {6, 1}}));

  Answer<TFrmSelectScatter>([](TFrmSelectScatter& d) {
    // The axes are swapped on purpose, so the points below read (y, x).
    d.DropX("y");
    d.DropY("x");
    EXPECT_FALSE(d.OkEnabled());  // a marker attribute is still to choose
    d.CmbMarkers = 0;
    EXPECT_TRUE(d.OkEnabled());
  });
  Grid.Scatterplot(nullptr, true);
  auto& marked = Result<TResultScatter>(1);
  EXPECT_EQ(marked.TitleLines, (std::vector<std::string>{"y vs. x", "Control variable : m"}));
  ASSERT_EQ(marked.Series.size(), 12u);
  EXPECT_TRUE(marked.LegendVisible);
  EXPECT_EQ(marked.Series[11].Title, "m12");
  EXPECT_EQ(marked.Series[11].PointerStyle, 1);  // 11 mod 10
  // Examples 1 and 6 have code 12. Example 3 is now dropped as well, for want of a category.
  EXPECT_EQ(marked.Series[11].Points, (std::vector<std::pair<float, float>>{{6, 1}, {1, 6}}));
  // Of the examples with code 1, numbers 4 and 5 miss a coordinate, leaving example 2.
  EXPECT_EQ(marked.Series[0].Points, (std::vector<std::pair<float, float>>{{5, 2}}));

  EXPECT_EQ(marked.MarkerSize, 3);
  // Text that is not a number is refused and the size stays as it was.
  EXPECT_FALSE(marked.SetMarkerSize("big"));
  EXPECT_EQ(marked.MarkerSize, 3);
  EXPECT_TRUE(marked.SetMarkerSize("7"));
  EXPECT_EQ(marked.MarkerSize, 7);
  EXPECT_EQ(TResultScatter::PositionText(1.234, -5), "Real position : (1.23,-5.00)");

  // Without a discrete attribute the scatterplot with markers does not open.
  std::vector<std::unique_ptr<TDataVar>> continuousOnly;
  continuousOnly.push_back(ContinuousColumn("x", {1, 2}));
  Make(std::move(continuousOnly));
  // The port logs the class of each dialog opened, so an unchanged count shows that none was.
  const size_t dialogs = Port.DialogClasses.size();
  Grid.Scatterplot(nullptr, true);
  EXPECT_EQ(Port.DialogClasses.size(), dialogs);
  Grid.Scatterplot(nullptr, false);
  EXPECT_EQ(Port.DialogClasses.back(), "TFrmSelectScatter");
}

TEST_F(StatGridViewsTest, QuickStatisticsStartOnTheSelectedColumn) {
  std::vector<std::unique_ptr<TDataVar>> columns;
  // Codes 4 and 9 both occur twice and 7 once, which sets up the tie for the mode.
  columns.push_back(DiscreteColumn("c", {{7, "a"}, {4, "b"}, {9, "c"}}, {7, 4, 4, 9, 9, M}));
  columns.push_back(ContinuousColumn("x", {1, 2, 3, M, M, M}));
  Make(std::move(columns));
  std::vector<std::array<double, 10>> fields;
  for (int k = 0; k < 2; ++k)
    Port.Dialogs.push_back([&fields](platform::DialogRequest& r) {
      auto& d = dynamic_cast<TFrmShowStat&>(r);
      // The fields are copied out because they are checked after the dialog has closed.
      fields.push_back(d.Fields);
      EXPECT_EQ(d.Attributes, (std::vector<std::string>{"c", "x"}));
      EXPECT_EQ(d.FieldText(TFrmShowStat::Mediane), "-99999.0000");
      return true;
    });
  // The rectangle is left, top, right, bottom. Row 0 is the header, and grid column 2 is the
  // attribute with index 1.
  Grid.SetSelection({2, 0, 2, 0});  // the header of column 2: x
  Grid.QuickStatistics();
  Grid.SetSelection({2, 3, 2, 3});  // a cell: the first attribute
  Grid.QuickStatistics();
  ASSERT_EQ(fields.size(), 2u);
  const auto& x = fields[0];
  EXPECT_EQ(x[TFrmShowStat::Minimum], 1);
  EXPECT_EQ(x[TFrmShowStat::Maximum], 3);
  EXPECT_EQ(x[TFrmShowStat::Moyenne], 2);
  // The squared deviations of 1, 2, 3 sum to 2, divided by n - 1 = 2.
  EXPECT_EQ(x[TFrmShowStat::Variance], 1);
  EXPECT_EQ(x[TFrmShowStat::EcartType], 1);
  // The mode is given for discrete attributes only, and as a code rather than its text; the
  // minimum and mean are given for continuous ones only.
  EXPECT_EQ(x[TFrmShowStat::Mode], MissingValue);
  const auto& c = fields[1];
  EXPECT_EQ(c[TFrmShowStat::Mode], 4);  // b and c tie: the first in list order
  EXPECT_EQ(c[TFrmShowStat::Minimum], MissingValue);
  EXPECT_EQ(c[TFrmShowStat::Moyenne], MissingValue);

  // An index outside the attributes leaves every field missing.
  TFrmShowStat empty(Grid.GetDataset());
  // Only two attributes exist, so 5 is out of range and the index falls back to -1.
  empty.Choose(5);
  EXPECT_EQ(empty.Index, -1);
}

TEST(StatPopupItems, QuickStatisticsAndContingencyTablesUnderTheStatisticsSubmenu) {
  // A separator comes first, setting the two entries apart. The captions are compared letter for
  // letter, including the & that marks the access key.
  EXPECT_STREQ(StatPopupItems[0].Caption, "-");
  EXPECT_STREQ(StatPopupItems[1].Caption, "S&tatistiques simples...");
  // Each command carries the name of the grid method that the tests above call directly, so
  // renaming one side means changing the other.
  EXPECT_STREQ(StatPopupItems[1].Command, "QuickStatistics");
  EXPECT_STREQ(StatPopupItems[2].Caption, "Tableau de contigence");
  EXPECT_STREQ(StatPopupItems[2].Command, "ContingencyTables");
  // The separator is checked too: it has to sit in the same submenu as the entries it precedes.
  for (const auto& item : StatPopupItems) {
    EXPECT_STREQ(item.Parent, StatisticsSubmenu);
    EXPECT_TRUE(item.Enabled);
  }
}

}  // namespace
}  // namespace varnel
