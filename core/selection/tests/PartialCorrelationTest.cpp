// Partial correlation, its bootstrap and MIFS: the measures on a hand-made
// table, the significance of a step, the partialling out, the rankings.
#include <gtest/gtest.h>

#include "core/data/counting/UTableauCroise.h"
#include "core/selection/UCalcBootstrapPartialCorrelation.h"
#include "core/selection/UCalcMIFS.h"
#include "core/selection/tests/SelectionFixtures.h"
#include "platform/Random.h"
#include "platform/ScriptedPort.h"

using namespace varnel;
using namespace varnel::seltest;

namespace {

// A 2 x 2 table with its margins.
std::unique_ptr<TTableauCroise> Table(std::vector<std::vector<float>> cells) {
  auto table = std::make_unique<TTableauCroise>(int32_t(cells.size()), int32_t(cells[0].size()));
  TTableauCroise& t = *table;
  for (int32_t i = 1; i <= t.R; ++i)
    for (int32_t j = 1; j <= t.C; ++j) {
      const float v = cells[size_t(i - 1)][size_t(j - 1)];
      t.SetValue(i, j, v);
      t.SetValue(i, 0, t.GetValue(i, 0) + v);
      t.SetValue(0, j, t.GetValue(0, j) + v);
      t.SetValue(0, 0, t.GetValue(0, 0) + v);
    }
  return table;
}

// n examples of two binary columns whose 2 x 2 table is given (class in rows).
void AddPair(SelectionSet& set, const std::string& name, float n11, float n12, float n21, float n22,
             std::vector<float>* classColumn) {
  std::vector<float> a, c;
  for (auto [count, row, col] : {std::tuple{n11, 1.f, 1.f}, std::tuple{n12, 1.f, 2.f}, std::tuple{n21, 2.f, 1.f},
                                 std::tuple{n22, 2.f, 2.f}})
    for (int32_t i = 0; i < int32_t(count); ++i) {
      c.push_back(row);
      a.push_back(col);
    }
  set.Discrete(name, 2, a);
  if (classColumn) *classColumn = c;
}

struct Pair {
  std::string Name;
  float n11, n12, n21, n22;
};

// The pairs' columns in order, then the class column of the first pair as the
// class attribute.
void AddPairsAndClass(SelectionSet& set, std::initializer_list<Pair> pairs) {
  std::vector<float> cls;
  bool first = true;
  for (const Pair& p : pairs) {
    AddPair(set, p.Name, p.n11, p.n12, p.n21, p.n22, first ? &cls : nullptr);
    first = false;
  }
  set.SetClass(set.Discrete("class", 2, cls, false));
}

}  // namespace

TEST(PartialCorrelation, MeasuresOfATable) {
  const auto table = Table({{30, 10}, {10, 50}});
  const TTableauCroise& t = *table;
  EXPECT_NEAR(AssociationMeasure(2, t), 1400.0 / 2400.0, 1e-12);    // Binary rho
  EXPECT_NEAR(AssociationMeasure(3, t), 0.35353535353535354, 1e-12);  // Kiff-Kendall
  EXPECT_NEAR(AssociationMeasure(4, t), 0.358974358974359, 1e-12);    // Corr-Pairs
  EXPECT_EQ(AssociationMeasure(0, t), t.TschuprowValue());
  EXPECT_EQ(AssociationMeasure(1, t), t.NormalizedMutualInformation());
  // Binary rho is no measure of a larger table, nor of a smaller one.
  EXPECT_EQ(AssociationMeasure(2, *Table({{30, 10}, {10, 50}, {5, 5}})), 0.0);
  EXPECT_EQ(AssociationMeasure(2, *Table({{30, 10}})), 0.0);
  EXPECT_EQ(AssociationMeasure(2, *Table({{30, 0}, {10, 0}})), 0.0);  // cannot be computed
  EXPECT_DOUBLE_EQ(SignificanceThreshold(2, 100), 0.2);
  EXPECT_DOUBLE_EQ(SignificanceThreshold(4, 100), 0.025);
  EXPECT_EQ(SignificanceThreshold(0, 100), 0.0);
}

TEST(PartialCorrelation, ABinaryRhoStepIsTakenOnlyWhenItsSquareExceedsTwoOverRootN) {
  platform::ScopedScriptedPort port;
  // 100 examples, threshold 0.2: rho 0.5 (0.25) is taken, rho 0.4 (0.16) is
  // not, and the search stops with nothing selected.
  struct Case {
    float n11, n12, n21, n22;
    double rho;
    bool taken;
  };
  for (const Case& c : {Case{8, 2, 12, 78, 0.5, true}, Case{35, 15, 15, 35, 0.4, false}}) {
    SelectionSet set;
    AddPairsAndClass(set, {{"a", c.n11, c.n12, c.n21, c.n22}});
    TPartialCorr selection(&set.Grid, set.Candidates(), set.Grid.GetClassAttribute(), 2);
    selection.Run(nullptr, true, false);
    EXPECT_EQ(selection.Current.size(), c.taken ? 1u : 0u) << c.rho;
    if (c.taken) EXPECT_DOUBLE_EQ(selection.Solutions.Get(0).Error, c.rho);
    if (c.taken) EXPECT_DOUBLE_EQ(selection.Explained, 0.25);
    EXPECT_EQ(selection.StopRequested, 1);
    // applied at the end: the grid holds what was selected
    EXPECT_EQ(set.PredictiveNames().size(), c.taken ? 1u : 0u);
  }
}

TEST(PartialCorrelation, ASelectedAttributeIsPartialledOutOfEveryCell) {
  platform::ScopedScriptedPort port;
  SelectionSet set;
  std::vector<float> cls;
  AddPair(set, "a", 40, 10, 10, 40, &cls);
  std::vector<float> copy;
  for (int32_t e = 1; e <= 100; ++e) copy.push_back(set.Data.GetVariable(0)->GetValue(e));
  set.Discrete("copy", 2, copy);
  std::vector<float> other;
  for (int32_t e = 0; e < 100; ++e) other.push_back(float(e % 2 + 1));
  set.Discrete("other", 2, other);
  set.SetClass(set.Discrete("class", 2, cls, false));
  auto selection = std::make_shared<TPartialCorr>(&set.Grid, set.Candidates(), set.Grid.GetClassAttribute(), 0);
  selection->Run(nullptr, false, true);
  ASSERT_GE(selection->Current.size(), 1u);
  EXPECT_EQ(selection->Current[0]->Name, "a");
  // a and its copy: every cell of theirs 0 after the first step, so neither comes back.
  for (int32_t i = 0; i < 4; ++i) {
    if (i != 1) EXPECT_EQ(selection->Correlation(1, i), 0.0) << i;
    if (i != 2) EXPECT_EQ(selection->Correlation(2, i), 0.0) << i;
  }
  EXPECT_EQ(std::count(selection->Current.begin(), selection->Current.end(), set.Data.GetVariable(1)), 0);
  // The step's record: the scores of every candidate and the chosen one.
  const auto& step = dynamic_cast<const TResultPartialCorr&>(selection->Solutions.Get(0));
  EXPECT_EQ(step.ChosenIndex, 0);
  EXPECT_EQ(step.Scores.size(), 3u);
  EXPECT_EQ(step.Scores[0], step.Scores[1]);
  EXPECT_EQ(selection->FinalRanking().front(), 0);
  EXPECT_EQ(port.Results.at(0)->WindowClass(), "TFrmShowPartialCorr");
}

TEST(Mifs, BetaZeroRanksByInformationWithTheClassAndSelectsEveryInformativeAttribute) {
  platform::ScopedScriptedPort port;
  SelectionSet set;
  AddPairsAndClass(set, {{"weak", 30, 20, 20, 30}, {"none", 25, 25, 25, 25}, {"strong", 45, 5, 5, 45}});
  TSelVarMIFS mifs(&set.Grid, set.Candidates(), set.Grid.GetClassAttribute(), 0.0);
  mifs.Run(nullptr, true, false);
  EXPECT_EQ(JoinNames(mifs.Current, ","), "strong,weak");
  EXPECT_EQ(set.PredictiveNames(), (std::vector<std::string>{"strong", "weak"}));
  EXPECT_EQ(mifs.FinalRanking(), (std::vector<int32_t>{2, 0, 1}));
  // With Beta 1 the redundant copy of the strong attribute loses its information.
  SelectionSet twice;
  AddPairsAndClass(twice, {{"strong", 45, 5, 5, 45}, {"copy", 45, 5, 5, 45}});
  TSelVarMIFS redundant(&twice.Grid, twice.Candidates(), twice.Grid.GetClassAttribute(), 1.0);
  redundant.Run(nullptr, false, false);
  EXPECT_EQ(JoinNames(redundant.Current, ","), "strong");
}

TEST(BootstrapPartial, ChecksTheAttributesPickedInMoreThanTheToleratedShareOfSamples) {
  platform::ScopedScriptedPort port;
  platform::RandomSeed(11);
  SelectionSet set;
  std::vector<float> cls;
  AddPair(set, "strong", 90, 10, 10, 90, &cls);
  std::vector<float> noise;
  for (int32_t e = 0; e < 200; ++e) noise.push_back(float(platform::RandomBelow(2) + 1));
  set.Discrete("noise", 2, noise);
  set.SetClass(set.Discrete("class", 2, cls, false));
  auto boot = std::make_shared<TBootstrapPartial>(&set.Grid, set.Candidates(), set.Grid.GetClassAttribute(), 2, 350,
                                                  20, 0.5);
  boot->Run(nullptr, false, true);
  EXPECT_EQ(boot->SampleSize, 200);  // no more than the examples
  EXPECT_EQ(boot->EvaluationCount, 20);
  EXPECT_EQ(boot->Frequencies[0], 20);
  EXPECT_EQ(boot->AboveTolerance(), (TAttributeList{set.Data.GetVariable(0)}));
  // 20 repetitions at 50 %: more than 10 samples.
  boot->Frequencies = {11, 10};
  EXPECT_EQ(boot->AboveTolerance(), (TAttributeList{set.Data.GetVariable(0)}));
  EXPECT_EQ(port.Results.at(0)->WindowClass(), "TFrmShowBootstrapPartial");
}

TEST(PartialCorrelation, StopEndsPartialCorrelationAndMifsAfterTheStepInProgress) {
  platform::ScopedScriptedPort port;
  SelectionSet set;
  AddPairsAndClass(set, {{"strong", 45, 5, 5, 45}, {"weak", 30, 20, 20, 30}, {"mid", 40, 10, 10, 40}});
  std::vector<std::unique_ptr<TPartialCorr>> selections;
  selections.push_back(std::make_unique<TPartialCorr>(&set.Grid, set.Candidates(), set.Grid.GetClassAttribute(), 0));
  selections.push_back(std::make_unique<TSelVarMIFS>(&set.Grid, set.Candidates(), set.Grid.GetClassAttribute(), 0.0));
  for (auto& s : selections) {
    TPartialCorr& selection = *s;
    selection.OnChange = [&] {
      if (selection.Current.size() == 1) port.PostToGuiThread([&] { selection.StopRequested = 1; });
    };
    selection.Run(nullptr, false, false);
    EXPECT_EQ(JoinNames(selection.Current, ","), "strong");
    EXPECT_EQ(selection.Solutions.Count(), 1);
  }
}
