// "LIFT -- ROC curve...": the curves' points, the sampling step, the report,
// the lists without positives or negatives, the dialog's rules, and the area
// under the ROC curve against scikit-learn's on committed score files.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "core/data/counting/UListeIndividus.h"
#include "core/data/files/UArffFile.h"
#include "core/data/model/UListeVariable.h"
#include "core/workbench/UAnalysisGrid.h"
#include "core/workbench/evaluation/ULiftRocCurve.h"
#include "core/workbench/tests/DatasetAccess.h"
#include "platform/ScriptedPort.h"

using namespace varnel;

namespace {

// A class attribute (codes 1 "pos", 2 "neg") and a score column.
struct TScored {
  explicit TScored(const std::vector<int>& classes, std::vector<float> scores = {}) {
    const int32_t n = int32_t(classes.size());
    auto cls = std::make_unique<TDataVar>("class", nullptr, n, 1);
    cls->Categories->AddCategory(1, "pos");
    cls->Categories->AddCategory(2, "neg");
    auto score = std::make_unique<TDataVar>("score", nullptr, n, 0);
    for (int32_t i = 1; i <= n; ++i) {
      cls->SetValue(i, float(classes[size_t(i - 1)]));
      // Without scores given, decreasing with the example number.
      score->SetValue(i, scores.empty() ? float(n - i) : scores[size_t(i - 1)]);
    }
    Class = Data.AddVariable(std::move(cls));
    Score = Data.AddVariable(std::move(score));
    Data.ExampleCount = n;
    All.SetSize(n);
    All.FillAll();
  }
  TLiftRocList Compute(bool perfect = true) const { return ComputeLiftRoc(*Score, *Class, All, 1.0f, perfect); }
  TListeVariable Data;
  TDataVar* Class;
  TDataVar* Score;
  TListeIndividus All;
};

std::vector<std::pair<double, double>> Points(const TChartSeries& s) {
  std::vector<std::pair<double, double>> points;
  for (const auto& p : s.Points) points.emplace_back(p.X, p.Y);
  return points;
}

}  // namespace

TEST(LiftRoc, TenExamplesPositivesFirst) {
  const TScored data({1, 1, 1, 1, 2, 2, 2, 2, 2, 2});
  const TLiftRocList list = data.Compute();
  EXPECT_EQ(list.Positives, 4);
  EXPECT_EQ(list.Negatives, 6);
  EXPECT_EQ(list.Step, 1);
  EXPECT_EQ(Points(list.Perfect), (std::vector<std::pair<double, double>>{{0, 0}, {0.4, 1}, {1, 1}}));
  // (0, 0), ten sampled points, (1, 1); the fourth sample is (0.4, 1.0).
  ASSERT_EQ(list.Lift.Points.size(), 12u);
  EXPECT_DOUBLE_EQ(list.Lift.Points[4].X, 0.4);
  EXPECT_DOUBLE_EQ(list.Lift.Points[4].Y, 1.0);
  EXPECT_EQ(list.Lift.PenWidth, 2);
  // The ROC curve climbs to (0, 1) and then runs right: a perfect ranking.
  EXPECT_DOUBLE_EQ(list.Roc.Points[4].X, 0);
  EXPECT_DOUBLE_EQ(list.Roc.Points[4].Y, 1);
  EXPECT_EQ(list.Roc.Points[4].Label, "6.000 (0.00,1.00)");
  EXPECT_DOUBLE_EQ(list.Negative.Points[10].Y, 1.0);
  EXPECT_DOUBLE_EQ(list.RocArea, 1.0);

  const std::vector<std::string> head(list.ReportLines.begin(), list.ReportLines.begin() + 4);
  EXPECT_EQ(head, (std::vector<std::string>{"begin >>> ******** LIFT and ROC Curve ********",
                                            "Ciblage sur 10 individus, infos tous les 1 individus",
                                            "    Target size  Positive size  Negative size",
                                            "           0.10           0.25           0.00"}));
  EXPECT_EQ(list.ReportLines[6], "           0.40           1.00           0.00");
  EXPECT_EQ(list.ReportLines.end()[-2], "Area under the ROC curve : 1.0000");
  EXPECT_EQ(list.ReportLines.back(), "end <<< LIFT and ROC Curve");
}

TEST(LiftRoc, SamplingStepIsTheCountDividedByTwenty) {
  const struct {
    int n, step, sampled;
  } cases[] = {{25, 1, 25}, {39, 1, 39}, {40, 2, 20}, {100, 5, 20}, {101, 5, 20}};
  for (const auto& c : cases) {
    std::vector<int> classes(size_t(c.n), 2);
    classes[0] = 1;
    const TLiftRocList list = TScored(classes).Compute();
    EXPECT_EQ(list.Step, c.step) << c.n;
    for (const TChartSeries* s : {&list.Lift, &list.Roc, &list.Positive, &list.Negative}) {
      ASSERT_EQ(s->Points.size(), size_t(c.sampled + 2)) << c.n;
      EXPECT_EQ(Points(*s).front(), std::make_pair(0.0, 0.0));
      EXPECT_EQ(Points(*s).back(), std::make_pair(1.0, 1.0));
    }
  }
}

// A list without positives or without negatives has no rate to draw: the
// report says so and no series gets a point (nor a not-a-number).
TEST(LiftRoc, ListWithoutPositivesOrNegativesIsReportedWithoutCurve) {
  for (const auto& [classes, missing] :
       std::vector<std::pair<std::vector<int>, std::string>>{{{2, 2, 2}, "No positive example"},
                                                             {{1, 1}, "No negative example"},
                                                             {{}, "No positive example"}}) {
    const TLiftRocList list = TScored(classes).Compute();
    EXPECT_FALSE(list.Drawn);
    for (const TChartSeries* s : {&list.Perfect, &list.Lift, &list.Roc, &list.Positive, &list.Negative})
      EXPECT_TRUE(s->Points.empty());
    ASSERT_EQ(list.ReportLines.size(), 4u);
    EXPECT_EQ(list.ReportLines[2], missing);
    EXPECT_EQ(list.ReportLines[3], "end <<< LIFT and ROC Curve");
  }
}

TEST(LiftRoc, AreaCountsTiesOneHalf) {
  // pos 0.9, neg 0.9 tie; pos 0.5 beats neg 0.1 and loses to neg 0.9.
  EXPECT_DOUBLE_EQ(RocArea({0.9, 0.9, 0.5, 0.1}, {true, false, true, false}), (0.5 + 1 + 0 + 1) / 4);
  EXPECT_TRUE(std::isnan(RocArea({0.3, 0.2}, {false, false})));
}

// The committed files and the areas scikit-learn's roc_auc_score gives them
// (testdata/roc/make_reference.py): scores without ties and with ties.
TEST(LiftRoc, AreaEqualsScikitLearnsOnCommittedScores) {
  std::ifstream reference(VARNEL_TEST_DATA "/roc/reference.txt");
  ASSERT_TRUE(reference.good());
  std::string name;
  double expected = 0;
  int files = 0;
  while (reference >> name >> expected) {
    ++files;
    TListeVariable data;
    ReadArff(VARNEL_TEST_DATA "/roc/" + name, data);
    TDataVar* cls = data.FindVariable("class");
    TDataVar* score = data.FindVariable("score");
    ASSERT_TRUE(cls && score) << name;
    TListeIndividus all(data.ExampleCount);
    all.FillAll();
    const float pos = float(cls->Categories->CodeOfLabel("pos"));
    EXPECT_NEAR(ComputeLiftRoc(*score, *cls, all, pos, false).RocArea, expected, 1e-15) << name;
  }
  EXPECT_EQ(files, 2);
}

TEST(LiftRoc, ScoringClickShowsTheGapBetweenTrainingRates) {
  TLiftRocCurveResult result;
  result.Training = TScored({1, 2, 1, 2}).Compute();
  // Point 1 of "Positive training": share 0.25, TP/P 0.5, FP/N 0.
  EXPECT_EQ(result.ScoringClickCaption(0, 1), "(0.2500,0.5000)");
  // A test series clicked: its own x, the training gap.
  result.Test = TScored({1, 1, 2, 2, 2, 2, 2, 2}).Compute();
  EXPECT_EQ(result.ScoringClickCaption(3, 1), "(0.1250,0.5000)");
  // Beyond the training series' points there is no gap to show.
  EXPECT_EQ(result.ScoringClickCaption(1, 8), std::nullopt);
}

TEST(LiftRoc, DialogOffersClassValuesAndContinuousAttributes) {
  TScored data({1, 2});
  auto other = std::make_unique<TDataVar>("other", nullptr, 2, 0);
  data.Data.AddVariable(std::move(other));
  TFrmPrmLiftRocCurve dialog;
  dialog.FormShow(data.Class, data.Data);
  EXPECT_EQ(dialog.LstValuesClass, (std::vector<std::string>{"pos", "neg"}));
  EXPECT_EQ(dialog.CmbRankingAtt, (std::vector<std::string>{"score", "other"}));
  EXPECT_EQ(dialog.RankingAttribute, 1);  // the last one
  EXPECT_FALSE(dialog.BtnOkEnabled);
  dialog.LstValuesClassClick();
  EXPECT_FALSE(dialog.BtnOkEnabled);  // no class value yet
  dialog.ClassValue = 0;
  dialog.LstValuesClassClick();
  EXPECT_TRUE(dialog.BtnOkEnabled);
  dialog.ClassValue = -1;
  dialog.LstValuesClassClick();
  EXPECT_TRUE(dialog.BtnOkEnabled);  // never disabled again

  TFrmPrmLiftRocCurve noClass;
  noClass.FormShow(nullptr, data.Data);
  EXPECT_TRUE(noClass.LstValuesClass.empty());
  noClass.LstValuesClassClick();
  EXPECT_FALSE(noClass.BtnOkEnabled);
}

// The command draws the learning examples and, only when there are some,
// the test examples; the report gets both lists.
TEST(LiftRoc, CommandDrawsTestSeriesOnlyWithTestExamples) {
  TScored data({1, 2, 1, 2, 2, 1});
  TDatasetAnalysisGrid grid(data.Data, "scored.fvm");
  grid.SetClassAttribute(data.Class);
  test::TDatasetAccess access(grid);
  access.SelectAllExamples();
  platform::ScopedScriptedPort port;
  auto choose = [](platform::DialogRequest& request) {
    auto& d = dynamic_cast<TFrmPrmLiftRocCurve&>(request);
    d.ClassValue = 1;  // "neg"
    d.RankingAttribute = 0;
    return true;
  };
  port.Dialogs.push_back(choose);
  LiftRocCommand(access);
  ASSERT_EQ(port.Results.size(), 1u);
  auto* shown = dynamic_cast<TLiftRocCurveResult*>(port.Results[0].get());
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->Caption(), "LIFT and ROC Curve");
  EXPECT_EQ(shown->Training.Positives, 3);  // the "neg" examples
  EXPECT_FALSE(shown->Test.has_value());
  const size_t trainingLines = port.ReportLines.size();
  EXPECT_EQ(trainingLines, shown->Training.ReportLines.size());

  access.Learning.SetSize(4);
  access.Idle.SetSize(2);
  access.Idle.Put(1, 5);
  access.Idle.Put(2, 6);
  port.Dialogs.push_back(choose);
  LiftRocCommand(access);
  ASSERT_EQ(port.Results.size(), 2u);
  shown = dynamic_cast<TLiftRocCurveResult*>(port.Results[1].get());
  ASSERT_TRUE(shown->Test.has_value());
  EXPECT_EQ(shown->Test->Count, 2);
  EXPECT_EQ(port.ReportLines.size(),
            trainingLines + shown->Training.ReportLines.size() + shown->Test->ReportLines.size());
  // Cancel draws nothing.
  LiftRocCommand(access);
  EXPECT_EQ(port.Results.size(), 2u);
}
