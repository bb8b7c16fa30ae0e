// "Feature ranking": both rankings with their report lines worked out by
// hand, the window's table, chart and clipboard text, the limit of 100
// attributes, and the grid's predictive attributes given back.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/data/counting/UListeIndividus.h"
#include "core/data/files/UNumberFormat.h"
#include "core/data/model/UListeVariable.h"
#include "core/workbench/evaluation/UCalcFeatureRanking.h"
#include "core/workbench/testing/MajorityLearner.h"
#include "core/workbench/tests/DatasetAccess.h"
#include "core/workbench/UAnalysisGrid.h"
#include "core/workbench/UCalcParameters.h"
#include "platform/Random.h"
#include "platform/ScriptedPort.h"

using namespace varnel;

namespace {

class FeatureRanking : public ::testing::Test {
 protected:
  void SetUp() override {
    test::StartWithMajorityLearning();
    AlgoParameters().Store.WriteString(SectionGlobal, KeyAggregating, "TSingleLearning");
    platform::RandomSeed(9);
  }
  void TearDown() override { FinalizeCalcParameters(); }

  TDataVar* Discrete(const std::string& name, const std::vector<float>& values) {
    auto column = std::make_unique<TDataVar>(name, nullptr, int32_t(values.size()), 1);
    column->Categories->AddCategory(1, "one");
    column->Categories->AddCategory(2, "two");
    for (size_t i = 0; i < values.size(); ++i) column->SetValue(int32_t(i) + 1, values[i]);
    Data.ExampleCount = int32_t(values.size());
    return Data.AddVariable(std::move(column));
  }
  TFeatureRankingResult& Window() { return *dynamic_cast<TFeatureRankingResult*>(Port.Results.at(0).get()); }

  platform::ScopedScriptedPort Port;
  TListeVariable Data;
  TDatasetAnalysisGrid Grid{Data, "ranking.fvm"};
  test::TDatasetAccess Access{Grid};
};

}  // namespace

// "noise" is independent of the class (symmetrical uncertainty 0) and of
// "copy", which is the class itself (1): "copy" comes first in both rankings;
// the merit of "noise" after it is (1 + 0) / sqrt(1 + 1 + 2 x 0).
TEST_F(FeatureRanking, AttributeIdenticalToTheClassComesFirst) {
  const std::vector<float> cls = {1, 1, 2, 2, 1, 1, 2, 2};
  TDataVar* noise = Discrete("noise", {1, 2, 1, 2, 1, 2, 1, 2});
  TDataVar* copy = Discrete("copy", cls);
  Grid.SetClassAttribute(Discrete("class", cls));
  Grid.SetPredictiveAttributes({"noise", "copy"});
  FeatureRankingCommand(Access);

  ASSERT_EQ(Port.ReportLines.size(), 4u);
  EXPECT_EQ(Port.ReportLines[0], "copy --> 1");
  EXPECT_EQ(Port.ReportLines[1], "noise --> 0");
  EXPECT_EQ(Port.ReportLines[2], "MERIT :: copy --> 1");
  // 1 / sqrt(2), to the last digit or so of the entropies' sums.
  EXPECT_EQ(Port.ReportLines[3].rfind("MERIT :: noise --> 0.70710678118654", 0), 0u) << Port.ReportLines[3];
  ASSERT_EQ(Port.Results.size(), 1u);
  TFeatureRankingResult& window = Window();
  EXPECT_EQ(window.Caption(), "frmFeatureRanking");
  EXPECT_EQ(window.Cell(1, 1), "copy");
  EXPECT_EQ(window.Cell(1, 2), "noise");
  EXPECT_EQ(window.Cell(3, 1), "copy");
  EXPECT_EQ(window.Cell(3, 2), "noise");
  EXPECT_EQ(window.Series[0].size(), 2u);
  EXPECT_EQ(window.Series[1].size(), 2u);
  // The errors beside the names, as the chart's points.
  EXPECT_EQ(window.Cell(2, 1), FormatFloatGeneral(window.Series[0][0], 15));
  EXPECT_EQ(window.Cell(4, 2), FormatFloatGeneral(window.Series[1][1], 15));
  // The table as text: 101 rows of 4 tab-separated cells.
  const std::string text = window.ClipboardText();
  EXPECT_EQ(text.rfind("Std FR\tErr rate\tMERIT FR\tErr rate\r\ncopy\t", 0), 0u);
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 101);
  // The predictive attributes are given back in their order.
  ASSERT_EQ(Grid.GetPredictiveAttributes().Count(), 2);
  EXPECT_EQ(Grid.GetPredictiveAttributes().Get(0), noise);
  EXPECT_EQ(Grid.GetPredictiveAttributes().Get(1), copy);
}

TEST_F(FeatureRanking, AtMostAHundredAttributesAreRankedAndEvaluated) {
  const std::vector<float> cls = {1, 2, 1, 2, 2, 1, 1, 2, 2, 1, 2, 1};
  Grid.SetClassAttribute(Discrete("class", cls));
  std::vector<std::string> names;
  for (int f = 0; f < 103; ++f) {
    std::vector<float> values(cls.size());
    for (size_t i = 0; i < values.size(); ++i) values[i] = float(1 + (i * (f + 3) / 5) % 2);
    names.push_back("f" + std::to_string(f));
    Grid.GetPredictiveAttributes().Add(Discrete(names.back(), values));
  }
  FeatureRankingCommand(Access);
  EXPECT_EQ(Port.ReportLines.size(), 200u);
  EXPECT_EQ(Window().Series[0].size(), 100u);
  EXPECT_EQ(Window().Series[1].size(), 100u);
  EXPECT_FALSE(Window().Cell(1, 100).empty());
  ASSERT_EQ(Grid.GetPredictiveAttributes().Count(), 103);
  for (int32_t i = 0; i < 103; ++i)
    EXPECT_EQ(Grid.GetPredictiveAttributes().GetAs<TDataVar>(i)->Name, names[size_t(i)]);
}
