// Committees (bagging, arc-x4, boosting), example filters (robust learning,
// consensus filter, k-means filtering), numerical normalization and the two
// strategy choosers.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>

#include "core/data/counting/UListeIndividus.h"
#include "core/data/files/UArffFile.h"
#include "core/data/model/UListeVariable.h"
#include "core/methods/UAllMethods.h"
#include "core/workbench/ensembles/UCalcArcingLearning.h"
#include "core/workbench/ensembles/UCalcExampleFilters.h"
#include "core/workbench/ensembles/UCalcNumericalNormalization.h"
#include "core/workbench/testing/MajorityLearner.h"
#include "core/workbench/UAnalysisGrid.h"
#include "core/workbench/UCalcComiteLearning.h"
#include "core/workbench/UCalcParameters.h"
#include "platform/Random.h"
#include "platform/ScriptedPort.h"

namespace varnel {
namespace {

using platform::DialogRequest;

// Predicts the class of the example itself (a perfect learner), or its
// opposite with "Wrong" 1 in the store.
class TOracleLearning : public TLearning {
 public:
  // The flag is read once, when the learner is made, so a test must write "Wrong" to the store
  // beforehand. Without the key the learner is a perfect one, and values other than 1 count as
  // perfect too.
  explicit TOracleLearning(const TLearningArgs& args)
      : TLearning(args), Wrong(args.Store->ReadInteger(args.Section, "Wrong", 0) == 1) {}
  std::string_view ClassName() const override { return "TOracleLearning"; }
  // Nothing is learned, because Classify reads the answer from the class column itself.
  void Learning(const TListeIndividus&, TAnalysisGrid*) override {}
  // PositionOfCode counts from 1 and GetModalite from 0, so position - 1 is the example's own
  // category and position % k the next one, wrapping round at the end. With three classes and
  // position 3 the wrong answer is index 0, the right one index 2. With a single category both are
  // the same, so a wrong learner needs at least two. The vector of votes is left untouched.
  void Classify(const TObjectList&, int32_t example, TModalite*& prediction, TVecteur&, double& confidence) override {
    const int32_t position = ClassAttribute->Categories->PositionOfCode(int32_t(ClassAttribute->GetValue(example)));
    const int32_t k = ClassAttribute->Categories->Count();
    prediction = ClassAttribute->Categories->GetModalite(Wrong ? position % k : position - 1);
    confidence = 1;
  }
  bool Wrong;
};

// n examples: x = 1..n and a class of `classes` categories (example i has
// category 1 + (i - 1) mod classes, or the pattern given).
struct Data {
  // classOf must return numbers from 1 up. The highest one seen becomes the number of categories,
  // so a pattern that yields just 1 and 3 still gets c1, c2 and c3, and each code equals its
  // position.
  explicit Data(int32_t n, std::function<int32_t(int32_t)> classOf) {
    dataset.Init(n, 0);
    auto x = dataset.NewColumn("x", n, 0);
    auto c = dataset.NewColumn("class", n, 1);
    int32_t k = 0;
    for (int32_t i = 1; i <= n; ++i) {
      x->SetValue(i, float(i));
      const int32_t cls = classOf(i);
      k = std::max(k, cls);
      c->SetValue(i, float(cls));
    }
    // Comes after the loop, since k is known only once all examples have been given a class.
    for (int32_t j = 1; j <= k; ++j) c->Categories->AddCategory(j, "c" + std::to_string(j));
    dataset.AddVariable(std::move(x));
    dataset.AddVariable(std::move(c));
    grid = std::make_unique<TDatasetAnalysisGrid>(dataset, "data");
    // The column is fetched from the dataset again because the local pointers are empty after the
    // moves above.
    grid->SetClassAttribute(dataset.GetVariable(1));
    grid->SetPredictiveAttributes({"x"});
    // The size is set first, so that the list can then be filled with the examples 1..n.
    all.SetSize(n);
    all.FillAll();
  }
  // The grid is built on the dataset and is declared after it, so it is destroyed before the data
  // it works on.
  TListeVariable dataset;
  std::unique_ptr<TDatasetAnalysisGrid> grid;
  TListeIndividus all;
};

class Strategies : public ::testing::Test {
 protected:
  // The fixed seed makes the samples drawn in each test the same from run to run, whichever tests
  // ran before.
  void SetUp() override {
    InitDataModule();
    test::StartWithMajorityLearning();
    RegisterLearningClass<TOracleLearning>("TOracleLearning");
    platform::RandomSeed(7);
  }
  // Fills the shared store with the strategy, the number of members and the base learner. It must
  // run before Build, which takes its settings from there, and values written by an earlier Use in
  // the same test are replaced.
  void Use(const std::string& aggregating, int32_t members, const std::string& method = "TMajorityLearning") {
    auto& s = AlgoParameters().Store;
    s.WriteString(SectionGlobal, KeyAggregating, aggregating);
    s.WriteInteger(SectionGlobal, KeyNbDemande, members);
    s.WriteString(SectionParameters, KeyMethodClassName, method);
  }
  // Returns the committee chosen by the store, not yet learned. Tests cast it to the class they
  // expect, and the cast of a reference throws if another class was built.
  std::unique_ptr<TComiteLearning> Build(Data& d, bool showResults = false) {
    return BuildAnalysisObject(*d.grid, showResults);
  }
  platform::ScopedScriptedPort Port;
};

// Arc-x4 weighs the examples its first member missed 2, the others 1.
class TArcingProbe : public TArcingLearning {
 public:
  using TArcingLearning::TArcingLearning;
  // The weights are copied after the inherited call, when the first member's errors have been
  // counted in, and only for member 1, as later members change them again. Element 0 is left out,
  // so FirstWeights[0] belongs to example 1.
  double EvaluateMember(const TListeIndividus& e, int32_t m) override {
    const double rate = TArcingLearning::EvaluateMember(e, m);
    if (m == 1) FirstWeights.assign(Weights.Data.begin() + 1, Weights.Data.end());
    return rate;
  }
  std::vector<float> FirstWeights;
};

TEST_F(Strategies, ArcX4WeighsTheMissedExamplesTwiceAfterTheFirstMember) {
  Data d(10, [](int32_t i) { return i <= 7 ? 1 : 2; });  // majority: class 1, misses 8..10
  Use("TArcingLearning", 3);
  // The arguments are put together by hand because Build would create the registered arc-x4 class
  // and not the probe.
  TComiteLearningArgs args;
  args.Store = &AlgoParameters().Store;
  args.Attributes = &d.grid->GetPredictiveAttributes();
  args.ClassAttribute = d.grid->GetClassAttribute();
  args.FeatureConstructionClass = DefaultFeatureConstruction;
  TArcingProbe arcing(args);
  arcing.Learn(d.all, d.grid.get());
  // the member predicts one class (the majority of its sample): the other
  // class's examples weigh 2, the rest 1
  ASSERT_EQ(arcing.FirstWeights.size(), 10u);
  // Example 10 belongs to class 2. Its weight tells which class the first member predicted, and
  // that depends on the sample drawn.
  const float weightOfClass2 = arcing.FirstWeights[9];
  for (int32_t i = 1; i <= 10; ++i) {
    // 3 minus the weight swaps 1 and 2: if class 2 was missed and weighs 2, the seven examples of
    // class 1 must weigh 1, and the other way round.
    const float expected = i <= 7 ? 3 - weightOfClass2 : weightOfClass2;
    EXPECT_EQ(arcing.FirstWeights[size_t(i - 1)], expected) << i;
  }
  // Needed besides the loop, which would also accept other pairs that add up to 3, such as 1.5 and
  // 1.5.
  EXPECT_TRUE(weightOfClass2 == 1 || weightOfClass2 == 2);
  EXPECT_EQ(arcing.Count(), 3);
}

TEST_F(Strategies, BoostingVotesOfAPerfectAndOfAPoorMember) {
  // The classes run 1, 2, 3, 1, ..., so each has three of the nine examples.
  Data d(9, [](int32_t i) { return 1 + (i - 1) % 3; });
  // a perfect member: beta 1e-6, a vote of log2(1e6), about 19.93
  Use("TBoostingLearning", 2, "TOracleLearning");
  auto perfect = Build(d);
  ASSERT_NE(perfect, nullptr);
  perfect->Learn(d.all, d.grid.get());
  auto& boosting = dynamic_cast<TBoostingLearning&>(*perfect);
  // The error rate is 0 here. Beta stays at 1e-6 and not 0, which keeps log2(1 / beta) finite.
  EXPECT_FLOAT_EQ(boosting.Beta.GetValue(1), 1e-6f);
  TModalite* p = nullptr;
  double confidence = 0;
  // Example 2 has class 2, so both perfect members vote for category 2.
  perfect->ClassifyExample(d.grid->GetPredictiveAttributes(), 2, p, confidence);
  EXPECT_EQ(p->Code, 2);
  // Two members with about 19.93 each give about 39.86 for the class. The tolerance is needed
  // because the values are held in single precision.
  EXPECT_NEAR(boosting.Votes.GetValue(2), 2 * std::log2(1e6), 1e-3);
  EXPECT_NEAR(std::log2(1 / boosting.Beta.GetValue(1)), 19.93, 0.01);

  // a member wrong on two thirds (eps >= 0.5): weights back to 1, beta 1, vote 0
  Use("TBoostingLearning", 1);
  auto poor = Build(d);
  poor->Learn(d.all, d.grid.get());
  auto& b = dynamic_cast<TBoostingLearning&>(*poor);
  // The majority learner names one class out of three equal ones and so misses 6 of 9, a rate of
  // about 0.67. With beta 1 its vote is log2(1) = 0.
  EXPECT_EQ(b.Beta.GetValue(1), 1.0f);
  poor->ClassifyExample(d.grid->GetPredictiveAttributes(), 1, p, confidence);
  // Element 0 holds the sum of the votes, so 0 means that no class received any.
  EXPECT_EQ(b.Votes.GetValue(0), 0.0f);
}

TEST_F(Strategies, BaggingVotesAreTheClassDistributionAndGiveScores) {
  // Twelve examples of class 1 and eight of class 2, so that the members' samples have a clear but
  // not a certain majority.
  Data d(20, [](int32_t i) { return i <= 12 ? 1 : 2; });
  Use("TBaggingLearning", 5);
  auto bagging = Build(d, true);
  ASSERT_NE(bagging, nullptr);
  bagging->Learn(d.all, d.grid.get());
  // the member window lists every member's error rate
  ASSERT_EQ(Port.Results.size(), 1u);
  // The results window exists because Build was asked to show results. Cells are addressed by
  // column and then row: row 0 is the heading and row 5 the last of the five members.
  auto& window = dynamic_cast<TResultBagging&>(*Port.Results[0]);
  EXPECT_EQ(window.Caption(), "Classifiers error rate");
  EXPECT_EQ(window.SaveErrorRate->GetCell(1, 0), "Error rate");
  EXPECT_EQ(window.SaveErrorRate->GetCell(0, 5), "Classifier 5");
  EXPECT_FALSE(window.SaveErrorRate->GetCell(1, 5).empty());

  TModalite* p = nullptr;
  double confidence = 0;
  bagging->ClassifyExample(d.grid->GetPredictiveAttributes(), 1, p, confidence);
  // The distribution belongs to the example classified last, so it is read after ClassifyExample.
  const TVecteur* shares = bagging->ClassDistribution();
  ASSERT_NE(shares, nullptr);
  // Element 0 is the total and the elements from 1 on are the classes: five members cast five
  // votes between the two.
  EXPECT_EQ(shares->GetValue(0), 5);
  EXPECT_EQ(shares->GetValue(1) + shares->GetValue(2), 5);
  // The category's code serves as the index of its share, which works because the codes in Data
  // equal the positions.
  EXPECT_DOUBLE_EQ(confidence, shares->Proportion(p->Code));

  bagging->GenerateScores(*d.grid, 1, 0);
  // The scores are appended to the dataset as a new column, hence the last index.
  const TDataVar* scores = d.dataset.GetVariable(d.dataset.Count() - 1);
  // The score of example 3 can be compared with the share found for example 1, because a majority
  // member predicts the same class for each example and the votes don't differ between them.
  EXPECT_FLOAT_EQ(scores->GetValue(3), shares->Proportion(1));
}

TEST_F(Strategies, AMemberThatFailsLeavesNoHalfBuiltCommittee) {
  Data d(10, [](int32_t i) { return 1 + i % 2; });
  Use("TBaggingLearning", 4);
  // Makes the base learner fail while it learns, so the error comes up in the middle of building
  // the committee.
  AlgoParameters().Store.WriteInteger(SectionParameters, "MajorityFail", 1);
  auto bagging = Build(d);
  EXPECT_THROW(bagging->Learn(d.all, d.grid.get()), ELearningError);
  // The error is passed on and the members made so far are dropped. Classifying then throws as
  // well, where a committee with part of its members would have voted.
  EXPECT_EQ(bagging->Count(), 0);
  TModalite* p = nullptr;
  double confidence = 0;
  EXPECT_THROW(bagging->ClassifyExample(d.grid->GetPredictiveAttributes(), 1, p, confidence), ELearningError);
}

TEST_F(Strategies, RobustLearningStopsWhenNothingIsRemovedOrEverythingWouldBe) {
  Data d(10, [](int32_t i) { return 1 + i % 2; });
  Use("TRobustLearning", 1, "TOracleLearning");
  auto perfect = Build(d);
  perfect->Learn(d.all, d.grid.get());
  auto& r = dynamic_cast<TRobustLearning&>(*perfect);
  // The first pass finds no misclassified example, so there is nothing to remove and no second
  // pass.
  EXPECT_EQ(r.Passes, 1);
  EXPECT_EQ(r.Kept.Size(), 10);

  // a learner wrong on every example: the list never becomes empty
  AlgoParameters().Store.WriteInteger(SectionParameters, "Wrong", 1);
  auto wrong = Build(d);
  wrong->Learn(d.all, d.grid.get());
  // Removing the missed examples would leave none, so the filter stops and keeps the ten it had
  // before that pass.
  EXPECT_EQ(dynamic_cast<TRobustLearning&>(*wrong).Kept.Size(), 10);
  EXPECT_NE(Port.ReportLines.back().find("would remove every remaining example"), std::string::npos);

  // majority: the minority goes, then nothing more
  AlgoParameters().Store.WriteString(SectionParameters, KeyMethodClassName, "TMajorityLearning");
  Data m(10, [](int32_t i) { return i <= 7 ? 1 : 2; });
  auto majority = Build(m);
  majority->Learn(m.all, m.grid.get());
  // The first pass removes the three examples of class 2, and the second finds the remaining seven
  // all right and ends the learning.
  EXPECT_EQ(dynamic_cast<TRobustLearning&>(*majority).Kept.Size(), 7);
  EXPECT_EQ(dynamic_cast<TRobustLearning&>(*majority).Passes, 2);
}

TEST_F(Strategies, KMeansFilteringSamplesAndReportsItsGroups) {
  // two groups far apart: 3 examples near 0, 20 near 100
  Data d(23, [](int32_t i) { return i <= 3 ? 1 : 2; });
  // Replaces the values 1..23 set by Data: examples 1..3 keep 1, 2 and 3, the others get 104..123,
  // so the gap is far wider than either group.
  for (int32_t i = 1; i <= 23; ++i) d.dataset.GetVariable(0)->SetValue(i, i <= 3 ? float(i) : 100.0f + i);
  Use("TKMeanFilterLearning", 1);
  auto& s = AlgoParameters().Store;
  s.WriteInteger(SectionGlobal, "NbGroups", 2);
  s.WriteInteger(SectionGlobal, "SampleMethod", 1);
  s.WriteInteger(SectionGlobal, "SampleSize", 5);  // ratio 5/23: 3 x 0.217 -> 0
  auto kmeans = Build(d);
  auto& f = dynamic_cast<TKMeanFilterLearning&>(*kmeans);
  EXPECT_DOUBLE_EQ(f.Epsilon, 1e-5);
  // both starting centres in one group is possible; try seeds until the groups split
  bool found = false;
  // The same object learns again with each seed. The report is emptied every time and the loop
  // ends at the first split, so the checks below see the report and the kept examples of that run
  // alone.
  for (uint64_t seed = 1; seed < 20 && !found; ++seed) {
    platform::RandomSeed(seed);
    Port.ReportLines.clear();
    kmeans->Learn(d.all, d.grid.get());
    for (const std::string& l : Port.ReportLines)
      if (l.find(" : 0 extraits parmi 3 individus") != std::string::npos) found = true;
  }
  EXPECT_TRUE(found);
  EXPECT_EQ(Port.ReportLines.front(), "**** Echantillonnage ****");
  // Each group's share is cut down to a whole number, so the sample has 0 + 4 examples and not the
  // five asked for.
  EXPECT_EQ(f.Kept.Size(), 4);  // trunc(20 x 5/23) = 4 of the large group

  // random sampling larger than the dataset learns on every example
  s.WriteInteger(SectionGlobal, "SampleMethod", 0);
  s.WriteInteger(SectionGlobal, "SampleSize", 500);
  // Built anew, as the sampling settings in the store have changed.
  auto random = Build(d);
  random->Learn(d.all, d.grid.get());
  EXPECT_EQ(dynamic_cast<TKMeanFilterLearning&>(*random).Kept.Size(), 23);
  // The 16 characters compared reach just past the first example's number, so the list must start
  // with example 1.
  EXPECT_EQ(Port.ReportLines.back().substr(0, 16), ">>> examples {1,");
}

TEST_F(Strategies, NormalizationStandardisesOnTheLearningExamples) {
  Data d(4, [](int32_t i) { return 1 + i % 2; });
  TDataVar& x = *d.dataset.GetVariable(0);
  // Leaves x as 1, 2, 3 and a missing value, while the list "three" below covers the known values
  // only.
  x.SetValue(4, MissingValue);
  TListeIndividus three;
  three.SetSize(3);
  three.FillAll();
  TCenteredDataVar view("x", &x);
  // Mode 0 divides by the number of examples: the squared deviations 1, 0 and 1 give the square
  // root of 2 / 3, about 0.8165. Mode 1 divides by one less, and the square root of 2 / 2 is 1.
  view.ComputeParameters(three, 0);
  EXPECT_DOUBLE_EQ(view.Mean, 2);
  EXPECT_NEAR(view.StdDev, 0.8165, 1e-4);
  view.ComputeParameters(d.all, 1);  // the missing value is left out
  EXPECT_DOUBLE_EQ(view.StdDev, 1);
  // The view returns (x - mean) / deviation, here (1 - 2) / 1. A missing value is passed through
  // unchanged and not turned into a number.
  EXPECT_EQ(view.GetValue(1), -1.0f);
  EXPECT_EQ(view.GetValue(2), 0.0f);
  EXPECT_EQ(view.GetValue(3), 1.0f);
  EXPECT_EQ(view.GetValue(4), MissingValue);
  TListeIndividus none, one;
  one.SetSize(1);
  one.FillAll();
  // Without examples there is no mean, and in mode 1 a single example would make the divisor 0, so
  // both are refused with an error.
  EXPECT_THROW(view.ComputeParameters(none, 0), ELearningError);
  EXPECT_THROW(view.ComputeParameters(one, 1), ELearningError);

  // through the analysis object: learned and classified on the view
  AlgoParameters().Store.WriteString(SectionFeatureConstruction, KeyMethodName, "TFCNumNormalization");
  Use("TSingleLearning", 1, "TOracleLearning");
  auto analysis = Build(d);
  analysis->Learn(three, d.grid.get());
  // Checked with ASSERT because the next line goes through the pointer.
  ASSERT_NE(analysis->FeatureConstruction, nullptr);
  EXPECT_EQ(analysis->FeatureConstruction->ClassName(), "TFCNumNormalization");
}

TEST_F(Strategies, ChoosersWriteTheStoreOrSayWhatIsNotAvailable) {
  auto& store = AlgoParameters().Store;
  // The answers are used in the order they are queued: first the chooser, then the parameter
  // dialog of the strategy clicked. Both must be in place before the call, which runs the two in
  // one go.
  Port.Dialogs.push_back([](DialogRequest& r) {
    auto& c = dynamic_cast<TFrmSelectAggregation&>(r);
    EXPECT_EQ(c.Items.size(), 7u);
    EXPECT_EQ(c.Items[0], "Single learning");
    c.Click(1);
    return true;
  });
  Port.Dialogs.push_back([](DialogRequest& r) {
    dynamic_cast<TFrmAggDlgBagging&>(r).Repetition = 12;
    return true;
  });
  const std::vector<std::string> lines = ChooseAggregationStrategy();
  EXPECT_EQ(store.ReadString(SectionGlobal, KeyAggregating, ""), "TBaggingLearning");
  EXPECT_EQ(store.ReadInteger(SectionGlobal, KeyNbDemande, 0), 12);
  // The returned lines are the stored settings as "key=value", so a caller can show them without
  // reading the store.
  EXPECT_NE(std::find(lines.begin(), lines.end(), "NbDemande=12"), lines.end());

  // One answer is enough, as single learning has no parameter dialog. The number of members has to
  // fall from 12 back to 1, or the old committee size would remain in the store.
  Port.Dialogs.push_back([](DialogRequest& r) {
    dynamic_cast<TStrategyChooser&>(r).Click(0);
    return true;
  });
  ChooseAggregationStrategy();
  EXPECT_EQ(store.ReadString(SectionGlobal, KeyAggregating, ""), "TSingleLearning");
  EXPECT_EQ(store.ReadInteger(SectionGlobal, KeyNbDemande, 0), 1);

  // normalization, then the construction whose dialog the system lacks
  Port.Dialogs.push_back([](DialogRequest& r) {
    dynamic_cast<TStrategyChooser&>(r).Click(1);
    return true;
  });
  Port.Dialogs.push_back([](DialogRequest& r) {
    dynamic_cast<TFrmDlgFCNumNormalized&>(r).Estimation = 1;
    return true;
  });
  ChooseFeatureConstruction();
  EXPECT_EQ(store.ReadString(SectionFeatureConstruction, KeyMethodName, ""), "TFCNumNormalization");
  EXPECT_EQ(store.ReadInteger(SectionFeatureConstruction, "StdDevEvaluation", -1), 1);
  Port.Dialogs.push_back([](DialogRequest& r) {
    dynamic_cast<TStrategyChooser&>(r).Click(2);
    return true;
  });
  // The earlier choice stays in the store when a construction can't be offered; the user gets a
  // message and the analysis keeps a method that exists.
  ChooseFeatureConstruction();
  EXPECT_EQ(store.ReadString(SectionFeatureConstruction, KeyMethodName, ""), "TFCNumNormalization");
  EXPECT_NE(Port.MessageTexts().back().find("is not available in this version"), std::string::npos);
}

// A fold whose learner fails gives its test examples no prediction (no vote),
// not category 0.
TEST_F(Strategies, AConsensusFoldThatFailsGivesNoVote) {
  Data d(20, [](int32_t i) { return 1 + i % 2; });
  // A store of its own carries the failing learner, so the settings shared by the other tests
  // aren't touched.
  platform::TMemIniFile store("private.ini");
  store.WriteString(SectionParameters, KeyMethodClassName, "TMajorityLearning");
  store.WriteInteger(SectionParameters, "MajorityFail", 1);
  TResamplingOptions options;
  options.FoldCount = 4;
  TConsensusCrossValidation cv(&store, options, *d.grid);
  TObjectList none;
  // The failures don't come out of Run as exceptions: each fold reports a message and the next one
  // goes on.
  cv.Run(d.all, 20, *d.grid, none);
  // Each example is a test example in one of the four folds, and since all four fail none of the
  // 20 gets a prediction.
  for (int32_t i = 1; i <= 20; ++i) EXPECT_EQ(cv.Predictions->GetValue(i), MissingValue) << i;
  // One message per fold; the last one carries the number 4.
  EXPECT_EQ(Port.MessageTexts().size(), 4u);
  EXPECT_EQ(Port.MessageTexts().back(), "Erreur n°4");
}

// Label noise on a copy of vote: 10 % of the classes flipped (fixed seed).
// The filter of C4.5, the single-layer perceptron and 1-NN removes most of
// the flipped examples and few of the others.
TEST_F(Strategies, TheConsensusFilterRemovesMostFlippedLabels) {
  RegisterAllMethods();
  TListeVariable vote;
  ReadArff(std::string(VARNEL_TEST_DATA) + "/vote.arff", vote);
  TDatasetAnalysisGrid grid(vote, "vote");
  TDataVar* cls = vote.FindVariable("Class");
  ASSERT_NE(cls, nullptr);
  grid.SetClassAttribute(cls);
  // The columns belong to the vote dataset. If this list owned them too, they would be deleted
  // twice.
  grid.GetPredictiveAttributes().OwnsItems = false;
  for (int32_t i = 0; i < vote.Count(); ++i)
    if (vote.GetVariable(i) != cls) grid.GetPredictiveAttributes().Add(vote.GetVariable(i));
  const int32_t n = vote.ExampleCount;
  platform::RandomSeed(10);
  // One element more than there are examples, as they count from 1 and element 0 stays unused.
  std::vector<bool> flipped(size_t(n) + 1, false);
  int32_t flips = 0;
  for (int32_t i = 1; i <= n; ++i)
    if (platform::RandomUniform() < 0.10) {
      const TModalite* a = cls->Categories->GetModalite(0);
      const TModalite* b = cls->Categories->GetModalite(1);
      // Swaps the two categories: the first one's code becomes the second's, and a value other
      // than the first's becomes the first's. The flip is noted so that the removals can be told
      // apart later.
      cls->SetValue(i, cls->GetValue(i) == float(a->Code) ? float(b->Code) : float(a->Code));
      flipped[size_t(i)] = true;
      ++flips;
    }
  // The base method and then the strategy go into the settings, and both must be there before the
  // analysis object is built from them.
  ChooseMethodByClassName("TArbreDecisionC45");
  ChooseStrategyByClassName("TConsensusFilterLearning");
  auto filter = BuildAnalysisObject(grid, false);
  ASSERT_NE(filter, nullptr);
  TListeIndividus all;
  all.SetSize(n);
  all.FillAll();
  filter->Learn(all, &grid);
  // A reference into the filter object, which therefore has to stay alive until the counting is
  // done.
  const TListeIndividus& kept = dynamic_cast<TConsensusFilterLearning&>(*filter).Kept;
  std::vector<bool> isKept(size_t(n) + 1, false);
  // Turns the list of kept examples into flags, so the loop below can look each example up
  // directly.
  for (int32_t e : kept) isKept[size_t(e)] = true;
  int32_t flippedRemoved = 0, othersRemoved = 0;
  for (int32_t i = 1; i <= n; ++i)
    if (!isKept[size_t(i)]) (flipped[size_t(i)] ? flippedRemoved : othersRemoved) += 1;
  RecordProperty("flipped", flips);
  RecordProperty("flipped_removed", flippedRemoved);
  RecordProperty("others_removed", othersRemoved);
  std::printf("vote: %d flipped, %d of them removed, %d of %d others removed\n", flips, flippedRemoved,
              othersRemoved, n - flips);
  // At least half of the flipped examples must go, written as a product to stay with whole
  // numbers.
  EXPECT_GE(2 * flippedRemoved, flips);
  // Fewer than one in twenty of the others may go: with 400 untouched examples 19 removals pass
  // and 20 fail.
  EXPECT_LT(othersRemoved * 20, n - flips);
}

}  // namespace
}  // namespace varnel
