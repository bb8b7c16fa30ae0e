// The wrapper searches: forward, backward and stepwise, on scripted subset
// errors (their order of moves, ties, tolerance, ends) and on real estimates
// through the resampling code (report lines, failures, the grid's list, the
// workbench's analysis object, the stop).
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <regex>
#include <set>

#include "core/methods/UAllMethods.h"
#include "core/selection/tests/ScriptedWrapper.h"
#include "core/selection/tests/SelectionFixtures.h"
#include "core/selection/UCalcBEWrapper.h"
#include "core/selection/UCalcStepwiseWrapper.h"
#include "core/workbench/testing/MajorityLearner.h"
#include "core/workbench/UCalcComiteLearning.h"
#include "core/workbench/UCalcParameters.h"
#include "platform/ScriptedPort.h"

using namespace varnel;
using namespace varnel::seltest;

namespace {

struct ABC : ::testing::Test {
  ABC() {
    for (const char* name : {"a", "b", "c"}) set.Discrete(name, 2, {1, 2});
    set.SetClass(set.Discrete("class", 2, {1, 2}, false));
  }
  std::vector<std::pair<std::string, double>> Recorded(const TFSWrapper& w) {
    std::vector<std::pair<std::string, double>> r;
    for (int32_t i = 0; i < w.Solutions.Count(); ++i)
      r.emplace_back(JoinNames(w.Solutions.Get(i).Attributes, ","), w.Solutions.Get(i).Error);
    return r;
  }
  platform::ScopedScriptedPort port;
  SelectionSet set;
  TListeIndividus examples;
};

using Pairs = std::vector<std::pair<std::string, double>>;

}  // namespace

TEST_F(ABC, ForwardAddsTheStrictlyBestCandidateTiesToTheEarlierAndRunsToTheFullSet) {
  Scripted<TFSWrapper> w({{"a", .3}, {"b", .2}, {"c", .2}, {"b,a", .1}, {"b,c", .1}, {"b,a,c", .1}}, &set.Grid,
                         set.Candidates(), set.Grid.GetClassAttribute(), TWrapperEstimation{});
  w.Run(&examples, false, false);
  EXPECT_EQ(Recorded(w), (Pairs{{"b", .2}, {"b,a", .1}, {"b,a,c", .1}}));
  EXPECT_EQ(w.Solutions.BestIndex, 1);  // the later equal error does not replace it
  EXPECT_EQ(w.EvaluationCount, 6);
  EXPECT_EQ(w.StopRequested, 1);
  ASSERT_NE(w.Selected, nullptr);
  EXPECT_EQ(JoinNames(*w.Selected, ","), "b,a");
  EXPECT_EQ(set.PredictiveNames(), (std::vector<std::string>{"a", "b", "c"}));  // not applied
}

TEST_F(ABC, BackwardRecordsTheFullSetThenOneRemovalPerStepDownToOneAttribute) {
  Scripted<TBEWrapper> w({{"a,b,c", .3}, {"b,c", .2}, {"a,c", .2}, {"c", .25}, {"b", .1}}, &set.Grid,
                         set.Candidates(), set.Grid.GetClassAttribute(), TWrapperEstimation{});
  w.Run(&examples, true, false);
  EXPECT_EQ(Recorded(w), (Pairs{{"a,b,c", .3}, {"b,c", .2}, {"b", .1}}));
  EXPECT_EQ(w.Solutions.BestIndex, 2);
  EXPECT_EQ(set.PredictiveNames(), (std::vector<std::string>{"b"}));  // applied at the end
}

TEST_F(ABC, StepwiseTakesAMoveBelowTheBestPlusTheToleranceAndEndsAfterThreeIdlePasses) {
  struct Case {
    double pair;
    Pairs recorded;
    size_t evaluations;
  };
  // Best 0.20, tolerance 0.01: {a,b} at 0.205 is taken, at 0.21 it is not.
  // Taken, the backward pass would go back to {a}, a subset already visited:
  // no move, and the search ends instead of going round.
  for (const Case& c : {Case{.205, {{"a", .2}, {"a,b", .205}}, 7}, Case{.21, {{"a", .2}}, 3}}) {
    Scripted<TStepwiseWrapper> w({{"a", .2}, {"b", .3}, {"a,b", c.pair}}, &set.Grid,
                                 TAttributeList{set.Candidates()[0], set.Candidates()[1]},
                                 set.Grid.GetClassAttribute(), TWrapperEstimation{}, 0.01);
    w.Run(&examples, false, false);
    EXPECT_EQ(Recorded(w), c.recorded) << c.pair;
    EXPECT_EQ(w.Evaluated.size(), c.evaluations) << c.pair;
  }
}

TEST_F(ABC, StepwiseRemovesAnAttributeThatNoLongerHelps) {
  Scripted<TStepwiseWrapper> w({{"a", .3}, {"b", .4}, {"c", .5}, {"a,b", .2}, {"a,c", .25}, {"a,b,c", .15},
                                {"b,c", .1}},
                               &set.Grid, set.Candidates(), set.Grid.GetClassAttribute(), TWrapperEstimation{},
                               0.0);
  w.Run(&examples, false, false);
  EXPECT_EQ(Recorded(w), (Pairs{{"a", .3}, {"a,b", .2}, {"a,b,c", .15}, {"b,c", .1}}));
  EXPECT_EQ(JoinNames(*w.Selected, ","), "b,c");
}

TEST_F(ABC, ErrorsThatDifferOnlyByTheRoundingOfTheirSumsAreEqual) {
  // 7 errors in 150 examples, the fold rates summed in two orders.
  const double high = 0.04666666666666667, low = std::nextafter(high, 0.0);
  ASSERT_LT(low, high);
  ASSERT_GT(low, 7.0 / 150 - 1e-16);
  // Forward: the first step's subset stays the best when the full set comes
  // back with the same errors; within a step the earlier candidate keeps an
  // equal error against a later one.
  Scripted<TFSWrapper> forward({{"a", high}, {"b", low}, {"c", .3}, {"a,b", .06}, {"a,c", .08}, {"a,b,c", low}},
                               &set.Grid, set.Candidates(), set.Grid.GetClassAttribute(), TWrapperEstimation{});
  forward.Run(&examples, false, false);
  EXPECT_EQ(Recorded(forward), (Pairs{{"a", high}, {"a,b", .06}, {"a,b,c", low}}));
  EXPECT_EQ(forward.Solutions.BestIndex, 0);
  ASSERT_NE(forward.Selected, nullptr);
  EXPECT_EQ(JoinNames(*forward.Selected, ","), "a");
  // Backward: the full set stays the best against a smaller subset of the
  // same errors; an earlier position wins an equal removal.
  Scripted<TBEWrapper> backward({{"a,b,c", high}, {"b,c", .2}, {"a,c", low}, {"a,b", low}, {"c", .3}, {"a", .4}},
                                &set.Grid, set.Candidates(), set.Grid.GetClassAttribute(), TWrapperEstimation{});
  backward.Run(&examples, false, false);
  EXPECT_EQ(Recorded(backward), (Pairs{{"a,b,c", high}, {"a,c", low}, {"c", .3}}));
  EXPECT_EQ(backward.Solutions.BestIndex, 0);
  // Real differences still count, however small against the errors.
  EXPECT_TRUE(ErrorBelow(7.0 / 150, 7.0 / 150 + 1e-9));
  EXPECT_TRUE(ErrorBelow(0, 1e-300));
  EXPECT_FALSE(ErrorBelow(high, low));
  EXPECT_FALSE(ErrorBelow(low, high));
  EXPECT_FALSE(ErrorBelow(1.0, 1.0));
}

TEST_F(ABC, SearchesWithNothingToOfferEndKeepTheirSolutionsAndLeaveTheGridAlone) {
  // Every subset at 1.0: forward records nothing, backward only the full set.
  Scripted<TFSWrapper> forward({}, &set.Grid, set.Candidates(), set.Grid.GetClassAttribute(), TWrapperEstimation{});
  forward.Run(&examples, true, false);
  EXPECT_EQ(forward.Solutions.Count(), 0);
  EXPECT_EQ(forward.Evaluated.size(), 3u);
  EXPECT_EQ(forward.Selected, nullptr);

  Scripted<TBEWrapper> backward({{"a,b,c", .4}}, &set.Grid, set.Candidates(), set.Grid.GetClassAttribute(),
                                TWrapperEstimation{});
  backward.Run(&examples, false, false);
  EXPECT_EQ(Recorded(backward), (Pairs{{"a,b,c", .4}}));
  EXPECT_EQ(backward.Evaluated.size(), 4u);

  // No candidate at all: nothing evaluated, nothing recorded, the grid as it was.
  for (int kind = 0; kind < 3; ++kind) {
    std::unique_ptr<TFSWrapper> w;
    if (kind == 0) w = std::make_unique<Scripted<TFSWrapper>>(std::map<std::string, double>{}, &set.Grid,
                                                              TAttributeList{}, set.Grid.GetClassAttribute(),
                                                              TWrapperEstimation{});
    if (kind == 1) w = std::make_unique<Scripted<TBEWrapper>>(std::map<std::string, double>{}, &set.Grid,
                                                              TAttributeList{}, set.Grid.GetClassAttribute(),
                                                              TWrapperEstimation{});
    if (kind == 2) w = std::make_unique<Scripted<TStepwiseWrapper>>(std::map<std::string, double>{}, &set.Grid,
                                                                    TAttributeList{}, set.Grid.GetClassAttribute(),
                                                                    TWrapperEstimation{}, 0.01);
    w->Run(&examples, true, false);
    EXPECT_EQ(w->Solutions.Count(), 0) << kind;
    EXPECT_EQ(w->EvaluationCount, 0) << kind;
    EXPECT_EQ(set.PredictiveNames(), (std::vector<std::string>{"a", "b", "c"})) << kind;
  }
}

TEST_F(ABC, StopLetsTheSearchEndThroughTheWindowMessagesAndKeepsWhatItReached) {
  auto w = std::make_shared<Scripted<TFSWrapper>>(
      std::map<std::string, double>{{"a", .3}, {"a,b", .2}, {"a,b,c", .1}}, &set.Grid, set.Candidates(),
      set.Grid.GetClassAttribute(), TWrapperEstimation{});
  // As the window's " Stop process" does: its click reaches the search when
  // the search lets window messages run.
  w->OnChange = [&] {
    if (w->Solutions.Count() == 1 && !w->StopRequested) port.PostToGuiThread([&] { w->StopRequested = 1; });
  };
  w->Run(&examples, true, false);
  EXPECT_EQ(Recorded(*w), (Pairs{{"a", .3}}));
  EXPECT_EQ(set.PredictiveNames(), (std::vector<std::string>{"a"}));
}

// ------------------------------------------------------------ real estimates

namespace {

struct RealEstimates : ::testing::Test {
  void SetUp() override {
    test::StartWithMajorityLearning();
    RegisterAllMethods();
    ChooseMethodByClassName("TNaiveBayes");
    // a and b copy the class, c does not; 12 examples, two classes.
    const std::vector<float> cls = {1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2};
    set.Discrete("a", 2, cls);
    set.Discrete("b", 2, cls);
    set.Discrete("c", 2, {1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2});
    set.SetClass(set.Discrete("class", 2, cls, false));
    examples = set.All();
    estimation.Method = 0;
    estimation.Options.FoldCount = 3;
  }
  void TearDown() override {
    FreeAnalysisObject();
    FinalizeCalcParameters();
  }
  platform::ScopedScriptedPort port;
  SelectionSet set;
  TListeIndividus examples;
  TWrapperEstimation estimation;
};

}  // namespace

TEST_F(RealEstimates, EachSubsetIsEstimatedWithTheGridsListInItsPlaceAndReported) {
  TFSWrapper w(&set.Grid, set.Candidates(), set.Grid.GetClassAttribute(), estimation);
  w.Run(&examples, false, false);
  EXPECT_EQ(w.Solutions.Count(), 3);
  EXPECT_EQ(w.EvaluationCount, 6);
  EXPECT_EQ(JoinNames(w.Solutions.Get(0).Attributes, ","), "a");
  EXPECT_EQ(w.Solutions.BestIndex, 0);
  ASSERT_EQ(port.ReportLines.size(), 6u);
  EXPECT_TRUE(std::regex_match(port.ReportLines[0], std::regex(R"(test \(a\) ::: [ 0-9]\.[0-9]{4})")))
      << port.ReportLines[0];
  EXPECT_EQ(port.ReportLines[3].substr(0, 13), "test (a,b) ::");
  EXPECT_EQ(set.PredictiveNames(), (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(RealEstimates, AFailingEstimateIsReportedWithItsMessageAndScoresOne) {
  AlgoParameters().Store.WriteString(SectionParameters, KeyMethodClassName, "TMajorityLearning");
  AlgoParameters().Store.WriteInteger(SectionParameters, "MajorityFail", 1);
  TFSWrapper w(&set.Grid, set.Candidates(), set.Grid.GetClassAttribute(), estimation);
  w.Run(&examples, true, false);
  EXPECT_EQ(w.EvaluationCount, 3);  // the search went on through the candidates
  EXPECT_EQ(w.Solutions.Count(), 0);
  std::vector<std::string> failed;
  const std::string head = "test (b) ::: evaluation failed (error taken as 1.0) : ";
  for (const std::string& line : port.ReportLines)
    if (line.rfind(head, 0) == 0) failed.push_back(line.substr(head.size()));
  ASSERT_EQ(failed.size(), 1u);
  EXPECT_FALSE(failed[0].empty());  // the estimate's own message
  EXPECT_EQ(set.PredictiveNames(), (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(RealEstimates, TheAnalysisObjectLearnedBeforeTheSearchIsKeptAndItsAttributesToo) {
  SetAnalysisObject(BuildAnalysisObject(set.Grid, false));
  TComiteLearning* learned = AnalysisObject();
  ASSERT_NE(learned, nullptr);
  learned->Learn(examples, &set.Grid);
  // The estimates never show the model another list of attributes: what it
  // sees is read at every fold (each fold sets the progress cursor).
  struct Watching : platform::ScriptedPort {
    void SetCursor(platform::Cursor cursor) override {
      if (Watch) Seen.insert((*Watch)->Count());
      ScriptedPort::SetCursor(cursor);
    }
    TObjectList* const* Watch = nullptr;
    std::set<int32_t> Seen;
  } watching;
  watching.Watch = &learned->Attributes;
  platform::UiPort* previous = platform::SetPort(&watching);
  TBEWrapper w(&set.Grid, set.Candidates(), set.Grid.GetClassAttribute(), estimation);
  w.Run(&examples, true, false);
  platform::SetPort(previous);
  EXPECT_GT(w.EvaluationCount, 0);
  EXPECT_EQ(AnalysisObject(), learned);
  EXPECT_EQ(watching.Seen, std::set<int32_t>{3});
  // Writing the best subset back waits for the analysis to be stopped.
  EXPECT_EQ(watching.MessageTexts(), (std::vector<std::string>{"Stop analysis before definition of new attributes"}));
  EXPECT_EQ(set.PredictiveNames(), (std::vector<std::string>{"a", "b", "c"}));
  FreeAnalysisObject();
  w.ApplySelection();
  EXPECT_EQ(set.PredictiveNames().size(), w.Selected->size());
}
