// The research benches of "Personnal tests": the text hash, the tree-size
// bench with a tree method reached through the method registry (and refused
// for another method or unsound fields), the synthetic generators, the
// stratified and clustered cross-validation benches, the k-means filtering
// bench and the memory monitor's figures.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "core/data/counting/UListeIndividus.h"
#include "core/data/model/UListeVariable.h"
#include "core/methods/UAllMethods.h"
#include "core/workbench/research/UFrmMemoryStatus.h"
#include "core/workbench/research/UFrmTestBoiterie.h"
#include "core/workbench/research/UFrmTestStratCV.h"
#include "core/workbench/research/UFrmTestTreeSize.h"
#include "core/workbench/research/UResearchTools.h"
#include "core/workbench/research/UTreeLearners.h"
#include "core/workbench/testing/MajorityLearner.h"
#include "core/workbench/tests/DatasetAccess.h"
#include "core/workbench/UAnalysisGrid.h"
#include "core/workbench/UCalcParameters.h"
#include "platform/Random.h"
#include "platform/ScriptedPort.h"

using namespace varnel;

// Checks the research tools on fixed inputs, then runs each bench as its window would: a test sets
// the public fields, calls the run method and reads the report lines, messages and status texts
// caught by the scripted port. The Benches fixture registers the methods, sets up the parameters
// and seeds the random generator before each test. Where data are drawn at random, the tests check
// line counts, prefixes and bounds; the generators are checked on exact values with their noise
// set to zero.
TEST(ResearchTools, HashValueOfTexts) {
  EXPECT_EQ(GenerateHashValue(""), 1u);
  EXPECT_EQ(GenerateHashValue("1"), 50u);
  EXPECT_EQ(GenerateHashValue("1111"), 623281u);  // 49 x (23^3 + 23^2 + 23 + 1) + 1
  // Only the first 255 characters count; the sum wraps in 32 bits.
  const std::string longText(300, 'z');
  EXPECT_EQ(GenerateHashValue(longText), GenerateHashValue(longText.substr(0, 255)));
  EXPECT_GE(GenerateHashValue(longText), 1u);
  EXPECT_LE(GenerateHashValue(longText), 9999999u);
}

TEST(ResearchTools, MemoryFiguresFromTheSystemsTable) {
  const TMemoryStatus status = ParseMemInfo("MemTotal:       16000000 kB\nMemFree:  1 kB\nMemAvailable:    4000000 kB\n");
  // The load is the share of memory not available, (16000000 - 4000000) / 16000000 = 75 %. It
  // rests on MemAvailable: the 1 kB of MemFree would give nearly 100.
  EXPECT_EQ(status.MemoryLoad, 75u);
  EXPECT_EQ(status.AvailablePhysical, 4000000ull * 1024);
  // Without a total there is nothing to divide by, and the load stays 0.
  EXPECT_EQ(ParseMemInfo("MemFree: 3 kB\n").MemoryLoad, 0u);
  // This reads the machine running the test, so only a positive figure can be expected.
  EXPECT_GT(ReadMemoryStatus().AvailablePhysical, 0u);
}

namespace {

class Benches : public ::testing::Test {
 protected:
  void SetUp() override {
    // Methods are chosen by class name in the tests below, so they have to be registered first.
    RegisterAllMethods();
    InitCalcParameters();
    RegisterLearningFramework();
    platform::RandomSeed(21);
  }
  void TearDown() override { FinalizeCalcParameters(); }
  platform::ScopedScriptedPort Port;
};

}  // namespace

TEST_F(Benches, TreeSizeBenchLearnsGrowingTrainingSets) {
  // The first size is the minimum plus one step, not the minimum itself.
  EXPECT_EQ(TFrmTestTreeSize::TrainingSizes(0, 20000, 10000), (std::vector<int32_t>{10000, 20000}));
  // Sizes grow until the maximum is reached, so a maximum between two steps is overshot: 25000
  // ends at 30000.
  EXPECT_EQ(TFrmTestTreeSize::TrainingSizes(0, 25000, 10000), (std::vector<int32_t>{10000, 20000, 30000}));
  EXPECT_TRUE(TFrmTestTreeSize::TrainingSizes(5, 5, 1).empty());

  ChooseMethodByClassName("TArbreDecisionC45");
  TFrmTestTreeSize bench;
  EXPECT_EQ(std::string(bench.Caption), "Tester les tailles d'arbres et tutti quanti");
  // Sizes 100 and 200 with two repetitions each give the four lines expected below.
  bench.EdMax = "200";
  bench.EdPas = "100";
  bench.EdTest = "400";
  bench.EdRepetition = "2";
  ASSERT_TRUE(bench.Run());
  ASSERT_GE(Port.ReportLines.size(), 3u);
  EXPECT_EQ(Port.ReportLines[1], "----------- New analysis ------------");
  // The bench's lines among those the learner writes itself.
  std::vector<std::string> lines;
  // The tab tells the bench's lines, made of size, leaves and error, from the learner's own text.
  for (const auto& l : Port.ReportLines)
    if (l.find('\t') != std::string::npos) lines.push_back(l);
  ASSERT_EQ(lines.size(), 4u);
  int line = 0;
  // The repetitions of one size come together before the next size starts.
  for (int size : {100, 100, 200, 200}) {
    const std::string& text = lines[size_t(line++)];
    ASSERT_EQ(text.rfind(std::to_string(size) + "\t", 0), 0u) << text;
    // The sizes here have three digits, so the first tab is at position 3 and a search from 4
    // finds the second.
    const size_t tab = text.find('\t', 4);
    // stoi stops at the tab that follows the leaf count.
    const int leaves = std::stoi(text.substr(text.find('\t') + 1));
    const double error = std::stod(text.substr(tab + 1));
    EXPECT_GE(leaves, 1) << text;
    // The diagonal boundary is learned far better than by chance.
    EXPECT_LT(error, 0.3) << text;
  }
  // The counters keep their last values once the run has ended.
  EXPECT_EQ(bench.SizeCounter, 200);
  EXPECT_EQ(bench.RepetitionCounter, 2);
  EXPECT_EQ(Port.StatusTexts[1].back().rfind("Time : ", 0), 0u);
}

// The leaves are counted on a tree: another method is refused before
// anything runs, and so is a field that is not a whole number.
TEST_F(Benches, TreeSizeBenchRefusesOtherMethodsAndUnsoundFields) {
  EXPECT_TRUE(IsTreeLearner("TArbreDecisionC45"));
  // The class name is matched without regard to case.
  EXPECT_TRUE(IsTreeLearner("tarbredecisionid3"));
  EXPECT_FALSE(IsTreeLearner("TNaiveBayes"));
  ChooseMethodByClassName("TNaiveBayes");
  TFrmTestTreeSize bench;
  bench.EdMax = "10";
  EXPECT_FALSE(bench.Run());
  EXPECT_EQ(Port.MessageTexts(), std::vector<std::string>{SNotATreeMethod});

  ChooseMethodByClassName("TArbreDecisionC45");
  // Each row spoils one field, through a pointer to member, on a new bench whose other fields keep
  // their defaults. The step of 0 is a valid integer but is refused all the same: sizes would
  // never grow.
  for (const auto& [field, text, message] :
       std::vector<std::tuple<std::string TFrmTestTreeSize::*, std::string, std::string>>{
           {&TFrmTestTreeSize::EdTest, "5e5", "'5e5' is not a valid integer value"},
           {&TFrmTestTreeSize::EdPas, "0", "The step must be a positive whole number"},
           {&TFrmTestTreeSize::EdRepetition, "ten", "'ten' is not a valid integer value"}}) {
    TFrmTestTreeSize refused;
    refused.*field = text;
    // FieldError gives the same text that Run shows before it refuses.
    EXPECT_EQ(refused.FieldError(), message);
    EXPECT_FALSE(refused.Run());
    EXPECT_EQ(Port.MessageTexts().back(), message);
  }
  // None of the refused runs, for the wrong method or for a bad field, got as far as writing to
  // the report.
  EXPECT_TRUE(Port.ReportLines.empty());
}

TEST_F(Benches, GeneratorsWriteTheirProblems) {
  TFrmTestStratCV bench;
  // Without noise the class centres sit on the circle of their stratum.
  bench.GeneratePremierTest(6, 20, 0.0, 0.5);
  // One reference serves the whole test, as each generator replaces the contents of the same set.
  TSyntheticLearningSet& data = bench.Data;
  // 6 strata x 2 classes x 20 examples.
  ASSERT_EQ(data.Count(), 240);
  EXPECT_EQ(data.Grid.GetClassAttribute(), data.Column(0));
  EXPECT_EQ(data.Column(0)->Categories->GetModalite(0)->Label, "non");
  // Positions in the category list start at 0, so position 5 is the sixth stratum.
  EXPECT_EQ(data.Column(1)->Categories->GetModalite(5)->Label, "Strata_6");
  // Column 0 is the class and column 1 the stratum; only the two coordinates after them are
  // predictive.
  EXPECT_EQ(data.Grid.GetPredictiveAttributes().Count(), 2);
  EXPECT_EQ(data.Learning.Size(), 240);
  // Example 21: stratum 1, class 1.
  EXPECT_EQ(data.Column(0)->GetValue(21), 1.0f);
  // The circle has radius 0.5 around (1, 1), and the first of six strata sits at 60 degrees: 1 +
  // 0.5 x 0.8660 = 1.4330 here and 1 + 0.5 x 0.5 = 1.25 in the next column.
  EXPECT_FLOAT_EQ(data.Column(2)->GetValue(21), float(1 + 0.5 * std::sin(2 * std::numbers::pi / 6)));
  EXPECT_FLOAT_EQ(data.Column(3)->GetValue(21), float(1 + 0.5 * std::cos(2 * std::numbers::pi / 6)));

  bench.GenerateSecond(0.2, 0.0, 20);
  ASSERT_EQ(data.Count(), 80);
  EXPECT_FLOAT_EQ(data.Column(2)->GetValue(1), -0.2f);  // stratum 1 shifted by -0.2
  EXPECT_FLOAT_EQ(data.Column(3)->GetValue(80), 1.2f);  // stratum 2, class 1

  bench.GenerateGrappes(3, 4, 20, 0.0);
  ASSERT_EQ(data.Count(), 160);
  // The class, the cluster and three coordinates.
  EXPECT_EQ(data.Dataset.Count(), 5);
  EXPECT_EQ(data.Column(1)->Categories->GetModalite(3)->Label, "Grappa_4");
  // A class 1 example without noise lies on its cluster's unit direction.
  double norm = 0;
  for (int32_t d = 2; d < 5; ++d) norm += double(data.Column(d)->GetValue(2)) * data.Column(d)->GetValue(2);
  EXPECT_NEAR(norm, 1.0, 1e-6);

  bench.GenerateStrates(0.0, 5);
  ASSERT_EQ(data.Count(), 40);
  EXPECT_FLOAT_EQ(data.Column(2)->GetValue(16), -1.0f);  // stratum 2, class 1 at (-1, 1)
  EXPECT_FLOAT_EQ(data.Column(3)->GetValue(16), 1.0f);
}

TEST_F(Benches, StratifiedBenchReportsOneErrorPerRepetition) {
  test::StartWithMajorityLearning();
  TFrmTestStratCV bench;
  bench.SpinRepetition = 3;
  bench.RunCrossValidations(true);
  // A title line, then one line per repetition.
  ASSERT_EQ(Port.ReportLines.size(), 4u);
  // The literal is split because "e" is a hex digit and would be read as part of the escape.
  EXPECT_EQ(Port.ReportLines[0], "Cross-validation stratifi\xC3\xA9" "e");
  EXPECT_EQ(bench.Status, TFrmTestStratCV::SFinished);
  EXPECT_FALSE(bench.Running);

  bench.ActivePage = TFrmTestStratCV::Strates;
  bench.SpinRepetition = 2;
  bench.RunExperimentation();
  // Report lines pile up across runs: the 4 from before, a title and 2 repetitions.
  ASSERT_EQ(Port.ReportLines.size(), 7u);
  EXPECT_EQ(Port.ReportLines[4],
            "Expr\xC3\xA9rimentation : CV standard et doublement stratifi\xC3\xA9 (10folds)");
  EXPECT_EQ(Port.ReportLines[5].rfind("0.2\t5\t", 0), 0u) << Port.ReportLines[5];

  bench.EdSigma = "1,5";
  bench.RunCrossValidations(false);
  // A decimal comma is refused with a message, and the report keeps its 7 lines.
  EXPECT_EQ(Port.MessageTexts(), std::vector<std::string>{"'1,5' is not a valid floating point value"});
  EXPECT_EQ(Port.ReportLines.size(), 7u);
}

TEST_F(Benches, ClusterBenchOnTheLoadedDataset) {
  test::StartWithMajorityLearning();
  TListeVariable data;
  TDatasetAnalysisGrid grid(data, "loaded.fvm");
  auto cls = std::make_unique<TDataVar>("class", nullptr, 30, 1);
  auto group = std::make_unique<TDataVar>("group", nullptr, 30, 1);
  for (int32_t c = 1; c <= 3; ++c) group->Categories->AddCategory(c, "g" + std::to_string(c));
  cls->Categories->AddCategory(1, "a");
  cls->Categories->AddCategory(2, "b");
  for (int32_t i = 1; i <= 30; ++i) {
    // Classes alternate and groups cycle by three, so each of the six combinations holds 5
    // examples.
    cls->SetValue(i, float(1 + i % 2));
    group->SetValue(i, float(1 + i % 3));
  }
  data.AddVariable(std::move(group));
  data.AddVariable(std::move(cls));
  data.ExampleCount = 30;
  grid.SetClassAttribute(data.FindVariable("class"));
  grid.SetPredictiveAttributes({"group"});
  test::TDatasetAccess access(grid);

  TFrmTestBoiterie bench(&access);
  // The choice of attribute lists the columns in dataset order, the class included.
  EXPECT_EQ(bench.CmbAtt, (std::vector<std::string>{"group", "class"}));
  bench.SpinRepetition = 2;
  bench.SpinFoldGrappe = 3;
  bench.RunOverall();
  // Two experiments, each with a title and 2 repetitions.
  ASSERT_EQ(Port.ReportLines.size(), 6u);
  EXPECT_EQ(Port.ReportLines[0], "Expr\xC3\xA9rimentation : CV standard, folds : 5, r\xC3\xA9p\xC3\xA9tition : 2");
  EXPECT_EQ(Port.ReportLines[3], "Exp\xC3\xA9rimentation : CV en grappes, folds : 3, r\xC3\xA9p\xC3\xA9tition : 2");
  // The figures depend on random folds, so only the tab between them is checked.
  for (size_t i : {1u, 2u, 4u, 5u}) EXPECT_NE(Port.ReportLines[i].find('\t'), std::string::npos);
}

TEST_F(Benches, KMeansFilteringBenchWritesItsKeysAndFortyLines) {
  test::StartWithMajorityLearning();
  TListeVariable data;
  TDatasetAnalysisGrid grid(data, "loaded.fvm");
  auto cls = std::make_unique<TDataVar>("class", nullptr, 40, 1);
  cls->Categories->AddCategory(1, "a");
  cls->Categories->AddCategory(2, "b");
  for (int32_t i = 1; i <= 40; ++i) cls->SetValue(i, float(1 + i % 2));
  data.AddVariable(std::move(cls));
  data.ExampleCount = 40;
  grid.SetClassAttribute(data.FindVariable("class"));
  test::TDatasetAccess access(grid);
  KMeansFilteringBench(access);
  ASSERT_EQ(Port.ReportLines.size(), 40u);
  // The first and last lines pin both ends of the sweep. Its largest sample size, 400, exceeds the
  // 40 examples loaded here, so the bench has to get through that case too.
  EXPECT_EQ(Port.ReportLines[0].rfind("0\t2\t50\t\t", 0), 0u) << Port.ReportLines[0];
  EXPECT_EQ(Port.ReportLines[39].rfind("1\t32\t400\t\t", 0), 0u) << Port.ReportLines[39];
  // The bench passes its settings through the parameter store and leaves the last ones there. The
  // default of 0 makes a missing key fail the check.
  EXPECT_EQ(AlgoParameters().Store.ReadInteger(SectionGlobal, "NbGroups", 0), 32);
  EXPECT_EQ(AlgoParameters().Store.ReadInteger(SectionGlobal, "SampleSize", 0), 400);
}
