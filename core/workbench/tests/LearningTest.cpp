// The learner base, the analysis object and single learning, with a stub
// learner that predicts the class from the first attribute it is given.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/data/counting/UListeIndividus.h"
#include "core/data/counting/UProposition.h"
#include "core/data/counting/UTableauCroise.h"
#include "core/data/counting/UVecteur.h"
#include "core/data/model/UListeVariable.h"
#include "core/data/testing/ErrorText.h"
#include "core/workbench/tests/PluginRegistry.h"
#include "core/workbench/UAnalysisGrid.h"
#include "core/workbench/UBaseClasseApprentissage.h"
#include "core/workbench/UCalcComiteLearning.h"
#include "core/workbench/UCalcParameters.h"
#include "core/workbench/UCalcSingleLearning.h"
#include "platform/ScriptedPort.h"

using namespace varnel;
using namespace varnel::platform;

namespace {

constexpr float M = MissingValue;

using test_support::ErrorText;

// What the stub learners saw.
struct StubLog {
  std::vector<int32_t> Learned;
  TComiteLearning* Context = nullptr;
  const TObjectList* Attributes = nullptr;
  TAnalysisGrid* Grid = nullptr;
  int Destroyed = 0;
};
StubLog gStub;

// Predicts the class category at the position that the example's value of the
// first attribute given has in that attribute's categories; the distribution
// gives 3 to it and 1 to every other class. Settings: "StubFail" 1 makes
// learning fail; "StubFailOn" n makes the classification of example n fail.
class TStubLearning : public TLearning {
 public:
  explicit TStubLearning(const TLearningArgs& args)
      : TLearning(args),
        FailLearning(args.Store->ReadInteger(args.Section, "StubFail", 0) == 1),
        FailOn(args.Store->ReadInteger(args.Section, "StubFailOn", 0)) {
    gStub.Context = args.Context;
    gStub.Attributes = args.Attributes;
  }
  ~TStubLearning() override { ++gStub.Destroyed; }
  std::string_view ClassName() const override { return "TStubLearning"; }

  void Learning(const TListeIndividus& examples, TAnalysisGrid* grid) override {
    gStub.Learned.assign(examples.begin(), examples.end());
    gStub.Grid = grid;
    if (FailLearning) throw EVarnelError("boom");
  }

  void Classify(const TObjectList& attributes, int32_t example, TModalite*& prediction, TVecteur& distribution,
                double& confidence) override {
    if (example == FailOn) throw EVarnelError("cannot classify");
    const TDataVar* first = attributes.GetAs<TDataVar>(0);
    const int32_t position = first->Categories->PositionOfCode(static_cast<int32_t>(first->GetValue(example)));
    const int32_t k = ClassAttribute->Categories->Count();
    prediction = position >= 1 && position <= k ? ClassAttribute->Categories->GetModalite(position - 1) : nullptr;
    distribution.SetSize(k);
    distribution.SetValue(0, 0);
    for (int32_t c = 1; c <= k; ++c) {
      distribution.SetValue(c, c == position ? 3.0f : 1.0f);
      distribution.SetValue(0, distribution.GetValue(0) + distribution.GetValue(c));
    }
    confidence = 1;
  }

 private:
  bool FailLearning;
  int32_t FailOn;
};

// An attribute construction that gives the learner the input attributes in
// reverse order, at learning and at classification alike.
class TReversedConstruction : public TBaseFeatureConstruction {
 public:
  using TBaseFeatureConstruction::TBaseFeatureConstruction;
  void Apply(const TListeIndividus& examples) override {
    TBaseFeatureConstruction::Apply(examples);
    Reverse();
  }
  void ApplyAttributes(const TObjectList& attributes) override {
    TBaseFeatureConstruction::ApplyAttributes(attributes);
    Reverse();
  }

 private:
  void Reverse() {
    const std::vector<TObject*> items(ConstructedAttributes.begin(), ConstructedAttributes.end());
    ConstructedAttributes.DeleteAll();
    for (auto it = items.rbegin(); it != items.rend(); ++it) ConstructedAttributes.Add(*it);
  }
};

// An attribute construction that cannot prepare a classification.
class TFailingConstruction : public TBaseFeatureConstruction {
 public:
  using TBaseFeatureConstruction::TBaseFeatureConstruction;
  void ApplyAttributes(const TObjectList&) override { throw EVarnelError("no such attribute"); }
};

std::unique_ptr<TDataVar> Discrete(const std::string& name, const std::vector<std::pair<int32_t, std::string>>& categories,
                                   const std::vector<float>& values) {
  auto column = std::make_unique<TDataVar>(name, nullptr, static_cast<int32_t>(values.size()), 1);
  for (const auto& [code, label] : categories) column->Categories->AddCategory(code, label);
  for (size_t i = 0; i < values.size(); ++i) column->SetValue(static_cast<int32_t>(i) + 1, values[i]);
  return column;
}

std::unique_ptr<TDataVar> Continuous(const std::string& name, const std::vector<float>& values) {
  auto column = std::make_unique<TDataVar>(name, nullptr, static_cast<int32_t>(values.size()), 0);
  for (size_t i = 0; i < values.size(); ++i) column->SetValue(static_cast<int32_t>(i) + 1, values[i]);
  return column;
}

TListeIndividus List(const std::vector<int32_t>& examples) {
  TListeIndividus list(static_cast<int32_t>(examples.size()));
  for (size_t i = 0; i < examples.size(); ++i) list.Put(static_cast<int32_t>(i) + 1, examples[i]);
  return list;
}

std::vector<float> Values(const TDataVar& column) {
  std::vector<float> values;
  for (int32_t i = 1; i <= column.Count(); ++i) values.push_back(column.GetValue(i));
  return values;
}

// Six examples: "outlook" (sunny, rain), "windy" (no, yes), "temp" and the
// class "play" (yes, no). The stub predicts play from outlook: yes, yes, no,
// no, no, yes; example 4 has no class and example 6 no outlook.
class Learning : public ::testing::Test {
 protected:
  void SetUp() override {
    InitCalcParameters();
    RegisterLearningFramework();
    RegisterLearningClass<TStubLearning>("TStubLearning");
    RegisterFeatureConstructionClass<TReversedConstruction>("TReversedConstruction");
    RegisterFeatureConstructionClass<TFailingConstruction>("TFailingConstruction");
    gStub = StubLog();

    Data.AddVariable(Discrete("outlook", {{1, "sunny"}, {2, "rain"}}, {1, 1, 2, 2, 2, M}));
    Data.AddVariable(Discrete("windy", {{0, "no"}, {1, "yes"}}, {1, 0, 1, 0, 1, 0}));
    Data.AddVariable(Continuous("temp", {20, 25, 12, 8, 15, 30}));
    Data.AddVariable(Discrete("play", {{1, "yes"}, {2, "no"}}, {1, 2, 2, M, 1, 1}));
    Data.ExampleCount = 6;
    Grid.SetClassAttribute(Data.FindVariable("play"));
    Grid.SetPredictiveAttributes({"outlook", "windy", "temp"});

    Store().WriteString(SectionParameters, KeyMethodClassName, "TStubLearning");
    Store().WriteString(SectionGlobal, KeyAggregating, "TSingleLearning");
  }
  void TearDown() override {
    FreeAnalysisObject();
    FinalizeCalcParameters();
  }

  static TMemIniFile& Store() { return AlgoParameters().Store; }
  TDataVar& Column(const std::string& name) { return *Data.FindVariable(name); }

  // An analysis object built as the workbench builds it, learned on `examples`.
  std::unique_ptr<TComiteLearning> Learned(const std::vector<int32_t>& examples, bool show = false) {
    auto analysis = BuildAnalysisObject(Grid, show);
    EXPECT_NE(analysis, nullptr);
    if (analysis) analysis->Learn(List(examples), &Grid);
    return analysis;
  }

  TListeVariable Data;
  TDatasetAnalysisGrid Grid{Data, "weather.fvm"};
  ScopedScriptedPort Port;
};

}  // namespace

// ------------------------------------------------------------------- learning

TEST_F(Learning, BuildsTheAnalysisObjectFromTheStoreAndTheGrid) {
  Store().WriteInteger(SectionGlobal, KeyNbDemande, 7);
  auto analysis = BuildAnalysisObject(Grid, false);
  ASSERT_NE(analysis, nullptr);
  EXPECT_EQ(analysis->ClassName(), "TSingleLearning");
  EXPECT_EQ(analysis->Name, "weather.fvm");
  EXPECT_EQ(analysis->ClassAttribute, &Column("play"));
  EXPECT_EQ(analysis->Attributes, &Grid.GetPredictiveAttributes());
  EXPECT_EQ(analysis->Costs, Grid.GetCosts());
  EXPECT_EQ(analysis->Priors, Grid.GetPriors());
  EXPECT_EQ(analysis->FeatureConstructionClass, "TBaseFeatureConstruction");
  EXPECT_EQ(analysis->NbDemande, 7);
  EXPECT_EQ(analysis->ShowResults, 0);
  EXPECT_EQ(analysis->Count(), 0);
  EXPECT_EQ(analysis->FeatureConstruction, nullptr);
  EXPECT_EQ(dynamic_cast<TSingleLearning&>(*analysis).Scores.K, 2);
  EXPECT_TRUE(Port.Messages.empty());
}

TEST_F(Learning, LearnBuildsTheNamedLearnerOnTheConstructedAttributesAndExamples) {
  Store().WriteString(SectionParameters, KeyMethodClassName, "tstublearning");  // any letter case
  auto analysis = Learned({2, 4, 5}, true);
  ASSERT_EQ(analysis->Count(), 1);
  TLearning* member = analysis->GetMember(0);
  EXPECT_EQ(member->ClassName(), "TStubLearning");
  EXPECT_EQ(member->Name, "");
  EXPECT_EQ(gStub.Context, analysis.get());
  EXPECT_EQ(member->ClassAttribute, &Column("play"));
  EXPECT_EQ(gStub.Learned, (std::vector<int32_t>{2, 4, 5}));
  EXPECT_EQ(gStub.Grid, &Grid);

  // The member works on the construction's lists; the examples are gone after learning.
  ASSERT_NE(analysis->FeatureConstruction, nullptr);
  const TObjectList& constructed = analysis->FeatureConstruction->ConstructedAttributes;
  EXPECT_EQ(gStub.Attributes, &constructed);
  ASSERT_EQ(constructed.Count(), 3);
  EXPECT_EQ(constructed[2], &Column("temp"));
  EXPECT_EQ(analysis->FeatureConstruction->ConstructedExamples, nullptr);

  // With results shown the member opens its model window through the port.
  ASSERT_EQ(Port.Results.size(), 1u);
  EXPECT_EQ(Port.Results[0]->WindowClass(), "TFrmLearning");
  EXPECT_EQ(Port.Results[0]->Caption(), "Classification model");
  EXPECT_EQ(Port.Results[0], member->ResultForm);

  // Learning again replaces the member, whose window is released.
  analysis->Learn(List({1, 2}), nullptr);
  EXPECT_EQ(analysis->Count(), 1);
  EXPECT_EQ(gStub.Destroyed, 1);
  EXPECT_EQ(gStub.Learned, (std::vector<int32_t>{1, 2}));
  ASSERT_EQ(Port.Results.size(), 2u);
  EXPECT_TRUE(std::static_pointer_cast<TFrmLearning>(Port.Results[0])->IsReleased());

  // Freeing the analysis object releases the window of its member.
  auto window = std::static_pointer_cast<TFrmLearning>(Port.Results[1]);
  SetAnalysisObject(std::move(analysis));
  EXPECT_FALSE(window->IsReleased());
  FreeAnalysisObject();
  EXPECT_EQ(AnalysisObject(), nullptr);
  EXPECT_TRUE(window->IsReleased());
  EXPECT_EQ(gStub.Destroyed, 2);
}

TEST_F(Learning, WithoutResultsNoWindowIsOpened) {
  auto analysis = Learned({1, 2, 3});
  EXPECT_EQ(analysis->GetMember(0)->ResultForm, nullptr);
  EXPECT_TRUE(Port.Results.empty());
}

TEST_F(Learning, AFailedLearningIsReportedAndRaisedAgain) {
  Store().WriteInteger(SectionParameters, "StubFail", 1);
  auto analysis = BuildAnalysisObject(Grid, false);
  ASSERT_NE(analysis, nullptr);
  EXPECT_EQ(ErrorText([&] { analysis->Learn(List({1, 2, 3}), &Grid); }), "Error during the learning process");
  EXPECT_EQ(Port.ReportLines, std::vector<std::string>{"erreur apprentissage :: boom"});
  EXPECT_EQ(analysis->Count(), 1);  // the member stays
  EXPECT_EQ(analysis->FeatureConstruction->ConstructedExamples, nullptr);
}

// The default "MethodClassName" ("TCHAID") names no learner: the analysis
// object is refused when it is built instead of failing at its first use.
TEST_F(Learning, AnAnalysisObjectWhoseLearnerCannotBeBuiltIsRefused) {
  struct Case {
    const char* What;
    std::function<void()> Setup;
  };
  const std::vector<Case> cases = {
      {"default learner class", [] { Store().DeleteKey(SectionParameters, KeyMethodClassName); }},
      {"unknown learner class", [] { Store().WriteString(SectionParameters, KeyMethodClassName, "TNoSuchTree"); }},
      {"plug-in method never loaded", [] { Store().WriteInteger(SectionParameters, KeyHdl, PluginHdl); }},
      {"unknown aggregation", [] { Store().WriteString(SectionGlobal, KeyAggregating, "TNoSuchLearning"); }},
      {"unknown construction",
       [] { Store().WriteString(SectionFeatureConstruction, KeyMethodName, "TNoSuchConstruction"); }},
      {"no class attribute", [this] { Grid.SetClassAttribute(nullptr); }},
  };
  const auto saved = Store().GetStrings();
  for (const auto& c : cases) {
    Port.Messages.clear();
    c.Setup();
    EXPECT_EQ(BuildAnalysisObject(Grid, true), nullptr) << c.What;
    EXPECT_EQ(Port.MessageTexts(), std::vector<std::string>{"Error on building learning object"}) << c.What;
    EXPECT_EQ(Port.Messages[0].Kind, MessageKind::Error);
    EXPECT_TRUE(Port.Results.empty());
    EXPECT_EQ(gStub.Destroyed, 0);
    Store().SetStrings(saved);
    Grid.SetClassAttribute(&Column("play"));
  }
  EXPECT_NE(BuildAnalysisObject(Grid, true), nullptr);  // the restored store builds
}

TEST_F(Learning, LearnRaisesTheBuildErrorWhenTheStoreNamesNoLearner) {
  auto analysis = BuildAnalysisObject(Grid, false);
  ASSERT_NE(analysis, nullptr);
  Store().WriteString(SectionParameters, KeyMethodClassName, "TCHAID");
  EXPECT_EQ(ErrorText([&] { analysis->Learn(List({1, 2, 3}), &Grid); }), "Error on building learning object");
  EXPECT_EQ(analysis->Count(), 0);
  EXPECT_TRUE(Port.ReportLines.empty());  // not a learning failure
  EXPECT_EQ(analysis->FeatureConstruction->ConstructedExamples, nullptr);
  // Nothing learned: every example stays unclassified.
  auto predicted = analysis->Predict(List({1, 2}), Grid.GetPredictiveAttributes(), nullptr, 6);
  EXPECT_EQ(Values(*predicted), (std::vector<float>{M, M, M, M, M, M}));
}

// ------------------------------------------------------------- classification

TEST_F(Learning, PredictWritesThePredictedCodeOfEachExample) {
  Store().WriteInteger(SectionParameters, "StubFailOn", 5);
  auto analysis = Learned({1, 2, 3, 5});

  struct CountingProgress : ProgressSink {
    void Pump() override { ++Pumps; }
    std::vector<std::string> Texts;
    void SetText(const std::string& text) override { Texts.push_back(text); }
    int Pumps = 0;
  } progress;
  // Example 4 has no class, example 5 cannot be classified, example 6 has no
  // outlook, example 9 is not a row.
  auto predicted = analysis->Predict(List({4, 1, 5, 6, 3, 9}), Grid.GetPredictiveAttributes(), &progress, 6);
  EXPECT_EQ(predicted->Name, "C_play");
  EXPECT_EQ(predicted->Kind, 1);
  ASSERT_EQ(predicted->Categories->Count(), 2);
  EXPECT_EQ(predicted->Categories->GetModalite(1)->Label, "no");
  EXPECT_EQ(predicted->Count(), 6);
  EXPECT_EQ(Values(*predicted), (std::vector<float>{1, M, 2, 2, M, M}));
  EXPECT_EQ(progress.Texts, (std::vector<std::string>{"1", "2", "4", "5"}));
  EXPECT_EQ(progress.Pumps, 4);
  EXPECT_EQ(Data.Count(), 4);  // the column is not added to the dataset
}

TEST_F(Learning, PredictionColumnNameIsCutToTwentyFiveCharacters) {
  Column("play").Name = "a_very_long_class_name_xy";  // 25 characters
  auto analysis = Learned({1, 2});
  auto predicted = analysis->Predict(List({1}), Grid.GetPredictiveAttributes(), nullptr, 6);
  EXPECT_EQ(predicted->Name, "C_a_very_long_class_name_");
}

// ------------------------------------------------------------------------ test

TEST_F(Learning, TestCountsActualAgainstPredictedClassesAndTheError) {
  // Predictions for 1..6: yes, yes, no, no, no, (none); classes yes, no, no, -, yes, yes.
  // Counted: 1 (yes, yes), 2 (no, yes), 3 (no, no), 5 (yes, no).
  auto analysis = Learned({1, 2, 3, 4, 5, 6});
  struct Case {
    const char* What;
    std::vector<float> Costs;  // row-major 2 x 2, empty for none
    double Error;
  };
  const Case cases[] = {
      {"no cost matrix", {}, 0.5},
      {"default costs", {0, 1, 1, 0}, 0.5},
      {"costs of a missed no", {0, 1, 5, 0}, (1.0 + 5.0) / 4.0},
  };
  for (const auto& c : cases) {
    TTableauCroise costs(2, 2);
    if (!c.Costs.empty())
      for (int r = 1; r <= 2; ++r)
        for (int k = 1; k <= 2; ++k) costs.SetValue(r, k, c.Costs[(r - 1) * 2 + (k - 1)]);
    analysis->Costs = c.Costs.empty() ? nullptr : &costs;

    double error = -1;
    std::unique_ptr<TTableauCroise> confusion;
    analysis->Test(List({1, 2, 3, 4, 5, 6}), Column("play"), nullptr, error, 6, confusion, Grid.GetPredictiveAttributes());
    ASSERT_NE(confusion, nullptr);
    EXPECT_EQ(confusion->R, 2);
    EXPECT_EQ(confusion->C, 2);
    EXPECT_EQ(confusion->GetValue(0, 0), 4);
    EXPECT_EQ(confusion->GetValue(1, 1), 1);  // actual yes, predicted yes
    EXPECT_EQ(confusion->GetValue(1, 2), 1);
    EXPECT_EQ(confusion->GetValue(2, 1), 1);
    EXPECT_EQ(confusion->GetValue(2, 2), 1);
    EXPECT_DOUBLE_EQ(error, c.Error) << c.What;
  }
  EXPECT_EQ(Data.Count(), 4);  // the prediction column was only temporary
}

// An empty confusion matrix has no examples to share a cost between: its
// error is 1.0, with a cost matrix as without one.
TEST_F(Learning, AnEmptyConfusionMatrixGivesAnErrorOfOne) {
  auto analysis = Learned({1, 2, 3});
  for (TTableauCroise* costs : {Grid.GetCosts(), static_cast<TTableauCroise*>(nullptr)}) {
    analysis->Costs = costs;
    for (const auto& examples : {std::vector<int32_t>{}, std::vector<int32_t>{4, 6}}) {
      double error = -1;
      std::unique_ptr<TTableauCroise> confusion;
      analysis->Test(List(examples), Column("play"), nullptr, error, 6, confusion, Grid.GetPredictiveAttributes());
      EXPECT_EQ(confusion->GetValue(0, 0), 0);
      EXPECT_EQ(error, 1.0) << (costs ? "with costs" : "without costs");
    }
  }
  TTableauCroise wrongSize(3, 3), empty(2, 2);
  EXPECT_EQ(ConfusionError(empty, &wrongSize), 1.0);
  empty.SetValue(0, 0, 1);
  EXPECT_EQ(ErrorText([&] { ConfusionError(empty, &wrongSize); }), "Wrong range of dynamic table");
}

TEST_F(Learning, AFailedClassificationBecomesErreurClassification) {
  Store().WriteString(SectionFeatureConstruction, KeyMethodName, "TFailingConstruction");
  auto analysis = Learned({1, 2, 3});
  double error = -1;
  std::unique_ptr<TTableauCroise> confusion;
  EXPECT_EQ(ErrorText([&] {
              analysis->Test(List({1, 2}), Column("play"), nullptr, error, 6, confusion, Grid.GetPredictiveAttributes());
            }),
            "erreur classification");
  EXPECT_EQ(confusion, nullptr);
}

// ---------------------------------------------------------------------- scores

TEST_F(Learning, ScoresOfValuesAffectationAreZeroOrOneOverEveryRow) {
  Store().WriteInteger(SectionParameters, "StubFailOn", 3);
  auto analysis = Learned({1, 2});
  analysis->GenerateScores(Grid, 2, 1);  // "no" is the positive value
  ASSERT_EQ(Data.Count(), 5);
  const TDataVar& scores = *Data.GetVariable(4);
  EXPECT_EQ(scores.Name, "S_play_5");
  EXPECT_EQ(scores.Kind, 1);
  ASSERT_EQ(scores.Categories->Count(), 2);
  EXPECT_EQ(scores.Categories->LabelOfCode(0), "Negative");
  EXPECT_EQ(scores.Categories->LabelOfCode(1), "Positive");
  // Predictions yes, yes, (fails), no, no, (none).
  EXPECT_EQ(Values(scores), (std::vector<float>{0, 0, M, 1, 1, M}));
}

TEST_F(Learning, PureScoresAreTheClassShareOfTheDistribution) {
  auto analysis = Learned({1, 2});
  analysis->GenerateScores(Grid, 1, 0);
  const TDataVar& scores = *Data.GetVariable(4);
  EXPECT_EQ(scores.Kind, 0);
  EXPECT_TRUE(scores.Categories->Count() == 0);
  EXPECT_EQ(Values(scores), (std::vector<float>{0.75f, 0.75f, 0.25f, 0.25f, 0.25f, 0.5f}));

  EXPECT_EQ(ErrorText([&] { analysis->GenerateScores(Grid, 3, 0); }), "Wrong range of dynamic table");
  EXPECT_EQ(Data.Count(), 5);  // nothing added
}

// The scores are the classification of the learned model: the attribute
// construction applies to the grid's attributes first, as it does for
// Predict and Test.
TEST_F(Learning, ScoresApplyTheAttributeConstructionFirst) {
  Store().WriteString(SectionFeatureConstruction, KeyMethodName, "TReversedConstruction");
  Grid.SetPredictiveAttributes({"outlook", "windy"});
  auto analysis = Learned({1, 2});
  // Reversed, the stub reads "windy": no (position 1) gives yes, yes (2) gives no.
  analysis->GenerateScores(Grid, 2, 1);
  EXPECT_EQ(Values(*Data.GetVariable(4)), (std::vector<float>{1, 0, 1, 0, 1, 0}));
  auto predicted = analysis->Predict(List({1, 2}), Grid.GetPredictiveAttributes(), nullptr, 6);
  EXPECT_EQ(Values(*predicted), (std::vector<float>{2, 1, M, M, M, M}));
  // The grid's own list is left as it was.
  EXPECT_EQ(Grid.GetPredictiveAttributes()[0], &Column("outlook"));
}

// ---------------------------------------------------------------- premises

TEST_F(Learning, DiscretePremisesHoldOneCategoryEach) {
  auto analysis = Learned({1, 2});
  TLearning& learner = *analysis->GetMember(0);
  TDataVar& windy = Column("windy");
  learner.BuildDiscretePremises(windy);
  auto* premises = dynamic_cast<TListePremisse*>(windy.Premisses.get());
  ASSERT_NE(premises, nullptr);
  ASSERT_EQ(premises->Count(), 2);
  EXPECT_EQ(premises->GetPremisse(0)->GetText(), "windy in [no]");
  EXPECT_EQ(premises->GetPremisse(1)->GetText(), "windy in [yes]");
  // Resolved against the learner's attributes, where windy is second.
  EXPECT_EQ(premises->GetPremisse(1)->GetProposition(0)->AttributeIndex, 1);
  EXPECT_EQ(premises->FirstCovering(*learner.Attributes, 1), 2);
}

TEST_F(Learning, ContinuousPremisesCoverTheIntervalsOfTheLowerBounds) {
  auto analysis = Learned({1, 2});
  TLearning& learner = *analysis->GetMember(0);
  TDataVar& temp = Column("temp");
  const float bounds[] = {8, 14, 22.5f};
  learner.BuildContinuousPremises(temp, bounds);
  auto* premises = dynamic_cast<TListePremisse*>(temp.Premisses.get());
  ASSERT_NE(premises, nullptr);
  ASSERT_EQ(premises->Count(), 3);
  EXPECT_EQ(premises->GetPremisse(0)->GetText(), "temp >=8.00 and temp < 14.00");
  EXPECT_EQ(premises->GetPremisse(2)->GetText(), "temp >=22.50");
  EXPECT_EQ(premises->GetPremisse(0)->GetProposition(0)->AttributeIndex, 2);
  // temp: 20, 25, 12, 8, 15, 30
  std::vector<int32_t> covering;
  for (int32_t e = 1; e <= 6; ++e) covering.push_back(premises->FirstCovering(*learner.Attributes, e));
  EXPECT_EQ(covering, (std::vector<int32_t>{2, 3, 1, 1, 2, 3}));

  learner.BuildContinuousPremises(temp, {});  // no interval: an empty list replaces the old one
  EXPECT_EQ(static_cast<TListePremisse*>(temp.Premisses.get())->Count(), 0);
}

// Twenty examples: x = 1..20, the class yes up to 10 and no above; the
// description-length test accepts the cut at 10.5 and nothing more.
TEST(Premises, AllPremisesAreRebuiltWithTheSupervisedCutPointsOfContinuousAttributes) {
  std::vector<float> x, cls, colour;
  for (int i = 1; i <= 20; ++i) {
    x.push_back(static_cast<float>(i));
    cls.push_back(i <= 10 ? 1.0f : 2.0f);
    colour.push_back(static_cast<float>(1 + i % 3));
  }
  auto xs = Continuous("x", x);
  auto colours = Discrete("colour", {{1, "red"}, {2, "green"}, {3, "blue"}}, colour);
  auto classes = Discrete("class", {{1, "yes"}, {2, "no"}}, cls);
  xs->Premisses = std::make_unique<TListePremisse>();  // replaced, not added to
  TObjectList attributes;
  attributes.OwnsItems = false;
  attributes.Add(colours.get());
  attributes.Add(xs.get());
  TMemIniFile store;
  TLearningArgs args;
  args.Section = SectionParameters;
  args.Store = &store;
  args.Attributes = &attributes;
  args.ClassAttribute = classes.get();
  auto learner = NewLearning<TStubLearning>(args);

  TListeIndividus all(20);
  all.FillAll();
  learner->BuildAllPremises(all);
  auto& xPremises = static_cast<TListePremisse&>(*xs->Premisses);
  ASSERT_EQ(xPremises.Count(), 2);
  EXPECT_EQ(xPremises.GetPremisse(0)->GetText(), "x >=1.00 and x < 10.50");
  EXPECT_EQ(xPremises.GetPremisse(1)->GetText(), "x >=10.50");
  EXPECT_EQ(xPremises.GetPremisse(1)->GetProposition(0)->AttributeIndex, 1);
  auto& colourPremises = static_cast<TListePremisse&>(*colours->Premisses);
  ASSERT_EQ(colourPremises.Count(), 3);
  EXPECT_EQ(colourPremises.GetPremisse(2)->GetText(), "colour in [blue]");

  // Over the first five examples alone there is one class: one interval.
  learner->BuildAllPremises(*TListeIndividus::CopyRange(all, 1, 5));
  ASSERT_EQ(static_cast<TListePremisse&>(*xs->Premisses).Count(), 1);
  EXPECT_EQ(static_cast<TListePremisse&>(*xs->Premisses).GetPremisse(0)->GetText(), "x >=1.00");
}

// ------------------------------------------------------------------- plug-in

TEST_F(Learning, APlugInLearnerLearnsAndTestsThroughTheAnalysisObject) {
  test_support::ScopedPluginRegistry registry;
  registry.Write(test_support::ScopedPluginRegistry::Header(1) +
                 test_support::ScopedPluginRegistry::Entry(1, "Majority rule", VARNEL_TEST_PLUGIN, 3));
  std::string name;
  ASSERT_TRUE(AlgoParameters().LoadDllMethod(1, name));

  auto analysis = Learned({1, 2, 3, 5, 6}, true);  // yes 3, no 2
  ASSERT_EQ(analysis->Count(), 1);
  TLearning* member = analysis->GetMember(0);
  EXPECT_EQ(member->ClassName(), "TMajorityLearning");
  EXPECT_EQ(member->Context, nullptr);  // a plug-in learner gets no context
  EXPECT_EQ(member->Attributes, &analysis->FeatureConstruction->ConstructedAttributes);
  EXPECT_EQ(Store().ReadString(SectionParameters, "PluginCalledWith", ""), "name=;context=nil;show=1");
  ASSERT_EQ(Port.Results.size(), 1u);  // its construction opened the model window
  EXPECT_EQ(gStub.Destroyed, 0);

  double error = -1;
  std::unique_ptr<TTableauCroise> confusion;
  analysis->Test(List({1, 2, 3, 4, 5, 6}), Column("play"), nullptr, error, 6, confusion, Grid.GetPredictiveAttributes());
  EXPECT_EQ(confusion->GetValue(0, 1), 5);  // every counted example predicted yes
  EXPECT_EQ(confusion->GetValue(0, 2), 0);
  EXPECT_DOUBLE_EQ(error, 2.0 / 5.0);

  analysis->GenerateScores(Grid, 1, 0);
  EXPECT_FLOAT_EQ(Data.GetVariable(4)->GetValue(4), 0.6f);
  analysis.reset();  // the analysis object frees the plug-in's learner
  EXPECT_TRUE(std::static_pointer_cast<TFrmLearning>(Port.Results[0])->IsReleased());
}

// ------------------------------------------------------------- model window

TEST(ModelWindow, TellsItsViewOfChangesAndOfItsReleaseOnce) {
  struct View : TFrmLearning::TView {
    void ModelChanged() override { ++Changes; }
    void Released() override { ++Releases; }
    int Changes = 0, Releases = 0;
  } view, late;
  TFrmLearning window;
  window.AttachView(&view);
  window.ShowModel(nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ(view.Changes, 1);
  window.Release();
  window.Release();
  window.Changed();
  EXPECT_EQ(view.Releases, 1);
  EXPECT_EQ(view.Changes, 1);  // nothing is drawn after the release
  window.AttachView(&late);   // a view that opens after the release closes at once
  EXPECT_EQ(late.Releases, 1);
}
