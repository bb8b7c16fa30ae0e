// Rules, rule bases and the knowledge-base text.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/data/counting/UListeIndividus.h"
#include "core/data/model/UListeVariable.h"
#include "core/data/testing/ColumnFixtures.h"
#include "core/workbench/UCalcStructRegleClassifieur.h"
#include "platform/Random.h"
#include "platform/System.h"

using namespace varnel;

namespace {

// Written into a cell of the class column to make that example's class unknown.
constexpr float M = MissingValue;

// Ten examples. outlook: sunny 1..6, rain 7..10; temp 10..100 by tens; play:
// yes on 1..4 and 7..10 but no on 5 and 6 (so "outlook in [sunny]" counts
// 4 yes and 2 no); example 10's class is missing in the variant with a gap.
struct Weather {
  // Holds the columns. The three pointers below are what AddVariable returned, so they are used
  // only while this list lives.
  TListeVariable Data;
  TDataVar* Outlook;
  TDataVar* Temp;
  TDataVar* Play;
  Weather() {
    Outlook = Data.AddVariable(test::DiscreteColumn("outlook", {{1, "sunny"}, {2, "rain"}},
                                                    {1, 1, 1, 1, 1, 1, 2, 2, 2, 2}));
    Temp = Data.AddVariable(test::ContinuousColumn("temp", {10, 20, 30, 40, 50, 60, 70, 80, 90, 100}));
    Play = Data.AddVariable(
        test::DiscreteColumn("play", {{1, "yes"}, {2, "no"}}, {1, 1, 1, 1, 2, 2, 1, 1, 1, 1}));
    // Adding columns is followed by setting the number of examples by hand; it has to match the
    // ten values in each column above.
    Data.ExampleCount = 10;
  }

  // Builds a rule whose class attribute is Play and moves the conditions into it in the given
  // order, which is also the order in which GetText prints them. The rule comes back unevaluated:
  // no counts and no conclusion until Evaluate or SetConclusion is called.
  std::unique_ptr<TRegle> Rule(std::vector<std::unique_ptr<TProposition>> conditions) const {
    auto rule = std::make_unique<TRegle>(*Play);
    for (auto& c : conditions) rule->AddProposition(std::move(c));
    return rule;
  }
  std::unique_ptr<TProposition> Sunny() const {
    // Code 1 is "sunny" in the outlook column, so the condition holds for examples 1 to 6.
    const float codes[] = {1};
    return std::make_unique<TDiscreteProposition>(*Outlook, codes, TProposition::opIn);
  }
  std::unique_ptr<TProposition> TempAtMost(float t) const {
    return std::make_unique<TContinuousProposition>(*Temp, t, TProposition::opLessOrEqual);
  }
  template <class... C>
  std::unique_ptr<TRegle> RuleOf(C... conditions) const {
    // The conditions are move-only, so they cannot go through an initializer list, which copies
    // its elements. The fold pushes them from left to right and so keeps their order. With no
    // arguments the list stays empty and the rule covers every example.
    std::vector<std::unique_ptr<TProposition>> list;
    (list.push_back(std::move(conditions)), ...);
    return Rule(std::move(list));
  }
};

TListeIndividus List(std::initializer_list<int32_t> examples) { return test::ExampleList(examples); }
TListeIndividus All(int32_t n) { return test::AllExamples(n); }

// Gives the label of the conclusion, so that the tests can compare text; a rule without a
// conclusion gives "(none)" instead of dereferencing a null category.
std::string Concluded(const TRegle& rule) {
  const TModalite* c = rule.ConcludedCategory();
  return c ? c->Label : "(none)";
}

// Reads in binary mode so that line ends are compared byte for byte. A file that cannot be opened
// gives an empty string too.
std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace

TEST(Rule, IsCreatedEmptyActiveAndConcludingNothing) {
  Weather w;
  TRegle rule(*w.Play);
  EXPECT_TRUE(rule.Active);
  EXPECT_EQ(rule.Count(), 0);
  EXPECT_EQ(rule.ConcludedCategory(), nullptr);
  EXPECT_EQ(rule.Distribution.K, 2);
  // Slot 0 is the total of the counted examples and slots 1 to K are the counts of the classes by
  // code, so two classes take three values.
  EXPECT_EQ(rule.Distribution.Data, (std::vector<float>{0, 0, 0}));
  EXPECT_EQ(rule.AccuracyLabel, " with accuracy ");
  EXPECT_EQ(rule.Accuracy, 0);
  // For the three measures -1 means "not computed", which keeps them apart from a measure that
  // came out as 0.
  EXPECT_EQ(rule.JMeasure, -1.0);
  EXPECT_EQ(rule.PoissonMeasure, -1.0);
  EXPECT_EQ(rule.LiftMeasure, -1.0);
  // An empty premise leaves two spaces between IF and THEN, and a missing conclusion leaves the
  // brackets empty. The pair at the end is the count of the concluded class, then the count of the
  // others.
  EXPECT_EQ(rule.GetText(), "IF  THEN play in [] with accuracy 0.0000 on (0,0)");
  // There is no condition to drop, so generalizing raises an exception instead of returning
  // quietly.
  EXPECT_THROW(rule.Generalize(All(10), 0.25), EVarnelError);
}

TEST(Rule, EightToTwoShowsAccuracyPointEightAndItsCounts) {
  Weather w;
  // Examples 1..10 but the class of 5 and 6 set so that outlook = sunny and
  // temp <= 100 covers 8 of one class and 2 of the other: use all examples
  // with "temp <= 100", the classes are 8 yes and 2 no.
  auto rule = w.RuleOf(w.TempAtMost(100));
  // The fourth argument asks Evaluate to choose the conclusion from the counts. With 8 yes and 2
  // no it takes "yes", and the accuracy is 8 / 10.
  rule->Evaluate(*w.Play, w.Data, nullptr, true, All(10));
  EXPECT_EQ(Concluded(*rule), "yes");
  EXPECT_DOUBLE_EQ(rule->Accuracy, 0.8);
  // Limits of continuous conditions are printed with two decimals and the accuracy with four.
  EXPECT_EQ(rule->GetText(), "IF temp <=100.00 THEN play in [yes] with accuracy 0.8000 on (8,2)");
  EXPECT_EQ(rule->GetConclusionText(), "play in [yes] with accuracy 0.8000 on (8,2)");
  EXPECT_EQ(rule->GetPremiseText(), "temp <=100.00");

  // Conditions are joined by "and": outlook allows 1..6 and temp 1..5, so 1..5 remain, 4 yes and 1
  // no, again an accuracy of 0.8.
  auto two = w.RuleOf(w.Sunny(), w.TempAtMost(50));
  two->Evaluate(*w.Play, w.Data, nullptr, true, All(10));
  EXPECT_EQ(two->GetText(),
            "IF outlook in [sunny] and temp <=50.00 THEN play in [yes] with accuracy 0.8000 on (4,1)");
}

TEST(Rule, EvaluateCountsOnlyCoveredExamplesWithAKnownClass) {
  Weather w;
  w.Play->SetValue(3, M);   // missing class: not counted
  w.Play->SetValue(4, 7);   // no category has code 7: not counted
  auto rule = w.RuleOf(w.Sunny());
  rule->Evaluate(*w.Play, w.Data, nullptr, true, All(10));
  // Of the sunny examples 1..6, examples 3 and 4 drop out. That leaves 1 and 2 as yes and 5 and 6
  // as no. The total in slot 0 leaves out the two dropped ones as well, so it stays the sum of the
  // class counts.
  EXPECT_EQ(rule->Distribution.Data, (std::vector<float>{4, 2, 2}));
  // A subset of the examples counts only its own.
  rule->Evaluate(*w.Play, w.Data, nullptr, false, List({1, 2, 5, 7}));
  // Example 7 is rain and not covered, so 1, 2 and 5 count. The new counts replace those of the
  // previous call; they are not added to them.
  EXPECT_EQ(rule->Distribution.Data, (std::vector<float>{3, 2, 1}));
}

TEST(Rule, EvaluateKeepsOrChoosesTheConclusion) {
  Weather w;
  auto rule = w.RuleOf(w.Sunny());
  rule->SetConclusion(2);  // "no"
  // With false the conclusion set by hand stays, even though "yes" is more frequent. Only the
  // accuracy follows the counts: 2 of the 6 sunny examples are "no".
  rule->Evaluate(*w.Play, w.Data, nullptr, false, All(10));
  EXPECT_EQ(Concluded(*rule), "no");
  EXPECT_DOUBLE_EQ(rule->Accuracy, 2.0 / 6);
  // With true the same counts, 4 yes and 2 no, now overrule the earlier "no".
  rule->Evaluate(*w.Play, w.Data, nullptr, true, All(10));
  EXPECT_EQ(Concluded(*rule), "yes");
  EXPECT_DOUBLE_EQ(rule->Accuracy, 4.0 / 6);
  // No covered example: the kept conclusion has accuracy 0.
  rule->Evaluate(*w.Play, w.Data, nullptr, false, List({7, 8}));
  EXPECT_EQ(Concluded(*rule), "yes");
  EXPECT_EQ(rule->Accuracy, 0);
}

TEST(Rule, EvaluateOnAnotherClassAttributeDoesNothing) {
  Weather w;
  auto rule = w.RuleOf(w.Sunny());
  rule->Evaluate(*w.Play, w.Data, nullptr, true, All(10));
  const auto before = rule->Distribution.Data;
  // The rule was built for Play, so a call with another class attribute has to return before it
  // touches the counts. Evaluating only three examples would otherwise change the total from 6.
  rule->Evaluate(*w.Outlook, w.Data, nullptr, true, All(3));
  EXPECT_EQ(rule->Distribution.Data, before);
  EXPECT_EQ(Concluded(*rule), "yes");
}

TEST(Rule, AMissingAttributeMakesTheRuleInactiveUntilItIsThereAgain) {
  Weather w;
  auto rule = w.RuleOf(w.Sunny());
  rule->Evaluate(*w.Play, w.Data, nullptr, true, All(10));
  TObjectList withoutOutlook;
  // The columns belong to the fixture's Data; a list that owned them would free them a second
  // time.
  withoutOutlook.OwnsItems = false;
  withoutOutlook.Add(w.Temp);
  withoutOutlook.Add(w.Play);
  // The rule looks its attributes up in the list it is given. Outlook is not in this one, so the
  // condition cannot be tested and the rule switches itself off with all its counts at 0.
  rule->Evaluate(*w.Play, withoutOutlook, nullptr, false, All(10));
  EXPECT_FALSE(rule->Active);
  EXPECT_EQ(rule->Distribution.GetValue(0), 0);
  TModalite* conclusion = nullptr;
  double accuracy = 0;
  EXPECT_FALSE(rule->Fire(withoutOutlook, 1, conclusion, accuracy));
  EXPECT_EQ(conclusion, nullptr);
  // The accuracy given when a rule does not fire. It lies far below any real accuracy, so a search
  // for the highest one cannot pick it.
  EXPECT_EQ(accuracy, -1e38);
  // Active is worked out anew by each evaluation, so nobody has to switch the rule on again: with
  // outlook back, all 6 sunny examples count.
  rule->Evaluate(*w.Play, w.Data, nullptr, false, All(10));
  EXPECT_TRUE(rule->Active);
  EXPECT_EQ(rule->Distribution.GetValue(0), 6);
}

TEST(Rule, ARuleCoveringNothingConcludesARandomClassWithAccuracyZero) {
  Weather w;
  // The lowest temp is 10, so this condition covers no example and both classes tie at a count of
  // 0.
  auto rule = w.RuleOf(w.TempAtMost(0));
  std::map<std::string, int> seen;
  for (uint64_t seed = 1; seed <= 200; ++seed) {
    // Seeding in each round makes the draws repeatable while still trying 200 different starts.
    // About 100 conclusions per class are expected, so the bound of 60 below leaves wide room.
    platform::RandomSeed(seed);
    rule->Evaluate(*w.Play, w.Data, nullptr, true, All(10));
    ++seen[Concluded(*rule)];
    EXPECT_EQ(rule->Accuracy, 0);
    // Evaluate got no reference distribution, so the measure stays at "not computed".
    EXPECT_EQ(rule->JMeasure, -1.0);
  }
  EXPECT_EQ(seen.size(), 2u);
  EXPECT_GT(seen["yes"], 60);
  EXPECT_GT(seen["no"], 60);
}

TEST(Rule, EqualCountsConcludeTheLaterClassHalfTheTime) {
  Weather w;
  TRegle rule(*w.Play);
  // Set directly, without Evaluate, to get an exact tie of 5 to 5 that only a random draw can
  // settle.
  rule.Distribution.Data = {10, 5, 5};
  int later = 0;
  platform::RandomSeed(7);
  for (int i = 0; i < 2000; ++i) {
    rule.UpdateConclusion(nullptr);
    later += Concluded(rule) == "no";
    EXPECT_DOUBLE_EQ(rule.Accuracy, 0.5);
  }
  // The share of 2000 fair draws has a standard deviation of about 0.011, so a tolerance of 0.05
  // is more than four of them.
  EXPECT_NEAR(later / 2000.0, 0.5, 0.05);
  // A strictly larger count always wins.
  rule.Distribution.Data = {10, 4, 6};
  // Repeated because one pass could succeed by luck: if 4 against 6 were still drawn at random,
  // twenty "no" in a row would have a chance of about one in a million.
  for (int i = 0; i < 20; ++i) {
    rule.UpdateConclusion(nullptr);
    EXPECT_EQ(Concluded(rule), "no");
  }
}

TEST(Rule, QualityMeasuresAreTheAbsoluteMeasuresAgainstTheReference) {
  Weather w;
  TRegle rule(*w.Play);
  // The rule covers 1 yes and 5 no, while the reference below has 8 yes and 2 no in 10. "no" is
  // rare in the reference and frequent here, so the measures come out well away from zero.
  rule.Distribution.Data = {6, 1, 5};
  TVecteur reference(2);
  reference.Data = {10, 8, 2};
  rule.UpdateConclusion(&reference);
  EXPECT_EQ(Concluded(rule), "no");
  // The rule stores the absolute value of the measure, hence fabs on the expected side.
  EXPECT_DOUBLE_EQ(rule.JMeasure, std::fabs(MeasureJMeasure(2, rule.Distribution, reference, 0)));
  EXPECT_DOUBLE_EQ(rule.PoissonMeasure, std::fabs(MeasurePoisson(2, rule.Distribution, reference, 0)));
  // Lift is the share of the concluded class in the rule over its share in the reference: 0.8333 /
  // 0.2, about 4.17.
  EXPECT_DOUBLE_EQ(rule.LiftMeasure, (5.0 / 6) / (2.0 / 10));
  EXPECT_GT(rule.JMeasure, 0);
  // Without a reference they are not computed.
  rule.UpdateConclusion(nullptr);
  // The values of the previous call are reset, so measures taken against an older reference do not
  // linger.
  EXPECT_EQ(rule.JMeasure, -1.0);
  EXPECT_EQ(rule.PoissonMeasure, -1.0);
  EXPECT_EQ(rule.LiftMeasure, -1.0);
}

TEST(Rule, FiresWithItsConclusionOnlyOnCoveredExamples) {
  Weather w;
  auto rule = w.RuleOf(w.Sunny());
  rule->Evaluate(*w.Play, w.Data, nullptr, true, All(10));
  TModalite* conclusion = nullptr;
  double accuracy = 0;
  EXPECT_TRUE(rule->Fire(w.Data, 2, conclusion, accuracy));
  ASSERT_NE(conclusion, nullptr);
  EXPECT_EQ(conclusion->Label, "yes");
  EXPECT_DOUBLE_EQ(accuracy, 4.0 / 6);
  // Both outputs still hold the result for example 2. Fire overwrites them when it does not cover
  // the example, so a caller never goes on with an old conclusion.
  EXPECT_FALSE(rule->Fire(w.Data, 8, conclusion, accuracy));
  EXPECT_EQ(conclusion, nullptr);
  EXPECT_EQ(accuracy, -1e38);
}

TEST(Rule, AssignCopiesConditionsConclusionAndDistribution) {
  Weather w;
  auto original = w.RuleOf(w.Sunny(), w.TempAtMost(50));
  original->Evaluate(*w.Play, w.Data, nullptr, true, All(10));
  TRegle copy(*w.Play);
  // The copy starts with a condition of its own, which shows that Assign replaces the list instead
  // of appending to it.
  copy.AddProposition(w.TempAtMost(5));
  copy.Assign(*original);
  EXPECT_EQ(copy.GetText(), original->GetText());
  // Independent: changing the copy leaves the original as it was.
  copy.FreeAt(1);
  copy.Distribution.SetValue(1, 0);
  copy.SetConclusion(2);
  EXPECT_EQ(original->Count(), 2);
  // Still the 4 yes among examples 1..5, although the copy's slot was set to 0.
  EXPECT_EQ(original->Distribution.GetValue(1), 4);
  EXPECT_EQ(Concluded(*original), "yes");
}

// ---- the rule base ----------------------------------------------------------------

TEST(RuleBase, EvaluateCountsOverlapsForEachRuleAndTheRestForTheDefaultRule) {
  Weather w;
  TBaseRegle base(*w.Play);
  EXPECT_EQ(base.ClassCounts->K, 2);
  EXPECT_EQ(base.DefaultRule->Count(), 0);
  base.AddRegle(w.RuleOf(w.Sunny()));           // 1..6: 4 yes, 2 no
  base.AddRegle(w.RuleOf(w.TempAtMost(50)));    // 1..5: 4 yes, 1 no
  w.Play->SetValue(9, 2);                       // the rest, 7..10: 3 yes, 1 no
  base.Evaluate(*w.Play, w.Data, nullptr, true, All(10));
  EXPECT_EQ(base.GetRegle(0)->Distribution.Data, (std::vector<float>{6, 4, 2}));
  EXPECT_EQ(base.GetRegle(1)->Distribution.Data, (std::vector<float>{5, 4, 1}));
  // The totals 6, 5 and 4 add up to 15 for ten examples: 1..5 count once for each of the two
  // rules, while the default rule gets only the examples no rule covers.
  EXPECT_EQ(base.DefaultRule->Distribution.Data, (std::vector<float>{4, 3, 1}));
  EXPECT_EQ(Concluded(*base.DefaultRule), "yes");
  EXPECT_DOUBLE_EQ(base.DefaultRule->Accuracy, 0.75);
  EXPECT_EQ(Concluded(*base.GetRegle(1)), "yes");
  EXPECT_DOUBLE_EQ(base.GetRegle(1)->Accuracy, 0.8);
}

TEST(RuleBase, EvaluateWithoutChoosingKeepsConclusionsButNotTheDefaultRules) {
  Weather w;
  TBaseRegle base(*w.Play);
  base.AddRegle(w.RuleOf(w.Sunny()))->SetConclusion(2);
  base.DefaultRule->SetConclusion(2);
  // The false protects the conclusions of the ordinary rules only. The default rule's conclusion
  // is chosen again from its own counts: 7..10 are all yes, so the "no" set above gives way with
  // accuracy 4 / 4.
  base.Evaluate(*w.Play, w.Data, nullptr, false, All(10));
  EXPECT_EQ(Concluded(*base.GetRegle(0)), "no");
  EXPECT_DOUBLE_EQ(base.GetRegle(0)->Accuracy, 2.0 / 6);
  EXPECT_EQ(Concluded(*base.DefaultRule), "yes");
  EXPECT_DOUBLE_EQ(base.DefaultRule->Accuracy, 1.0);
}

TEST(RuleBase, InactiveRulesNeitherCountNorFire) {
  Weather w;
  TBaseRegle base(*w.Play);
  base.AddRegle(w.RuleOf(w.Sunny()));
  base.AddRegle(w.RuleOf(w.TempAtMost(50)));
  TObjectList noOutlook;
  noOutlook.OwnsItems = false;
  noOutlook.Add(w.Temp);
  noOutlook.Add(w.Play);
  base.Evaluate(*w.Play, noOutlook, nullptr, true, All(10));
  EXPECT_FALSE(base.GetRegle(0)->Active);
  EXPECT_TRUE(base.GetRegle(1)->Active);
  EXPECT_EQ(base.GetRegle(0)->Distribution.GetValue(0), 0);
  // Example 6 is sunny, but the rule that would cover it is inactive, so it falls to the default
  // rule together with 7..10.
  EXPECT_EQ(base.DefaultRule->Distribution.GetValue(0), 5);  // 6..10
  TModalite* conclusion = nullptr;
  double confidence = 0;
  EXPECT_FALSE(base.Classify(noOutlook, 6, conclusion, confidence));
  EXPECT_FALSE(AnyRuleCovers(base, noOutlook, 6));
  EXPECT_TRUE(AnyRuleCovers(base, noOutlook, 5));
}

TEST(RuleBase, ClassifyTakesTheMostAccurateFiringRuleAndTheFirstOfEqualOnes) {
  Weather w;
  TBaseRegle base(*w.Play);
  auto* a = base.AddRegle(w.RuleOf(w.Sunny()));
  auto* b = base.AddRegle(w.RuleOf(w.TempAtMost(30)));
  auto* c = base.AddRegle(w.RuleOf(w.TempAtMost(40)));
  // Conclusions and accuracies are set by hand, without Evaluate, to control the ranking. The
  // rules cover 1..6, 1..3 and 1..4.
  a->SetConclusion(2);
  a->Accuracy = 0.6;
  b->SetConclusion(1);
  b->Accuracy = 0.9;
  c->SetConclusion(2);
  c->Accuracy = 0.9;
  TModalite* conclusion = nullptr;
  double confidence = 0;
  // The second and third rules tie at 0.9 with different conclusions. "yes" comes from the one
  // added first, so a later rule must be strictly more accurate to take over.
  ASSERT_TRUE(base.Classify(w.Data, 2, conclusion, confidence));  // all three fire
  EXPECT_EQ(conclusion->Label, "yes");
  EXPECT_DOUBLE_EQ(confidence, 0.9);
  ASSERT_TRUE(base.Classify(w.Data, 4, conclusion, confidence));  // a and c
  EXPECT_EQ(conclusion->Label, "no");
  ASSERT_TRUE(base.Classify(w.Data, 6, conclusion, confidence));  // a alone
  EXPECT_DOUBLE_EQ(confidence, 0.6);
  // No rule fires: nothing, whatever the default rule concludes.
  base.DefaultRule->SetConclusion(1);
  EXPECT_FALSE(base.Classify(w.Data, 8, conclusion, confidence));
  EXPECT_EQ(conclusion, nullptr);
  EXPECT_EQ(confidence, -1e38);
  EXPECT_FALSE(AnyRuleCovers(base, w.Data, 8));
  EXPECT_TRUE(AnyRuleCovers(base, w.Data, 6));
}

TEST(RuleBase, AddCopiesMakesIndependentRulesOfTheGivenClass) {
  Weather w;
  TBaseRegle source(*w.Play);
  source.AddRegle(w.RuleOf(w.Sunny()));
  source.AddRegle(w.RuleOf(w.TempAtMost(30), w.Sunny()));
  source.Evaluate(*w.Play, w.Data, nullptr, true, All(10));

  // A class that differs from TRegle only in its name, so that the test can see which class a copy
  // was made with.
  struct TTaggedRule : TRegle {
    using TRegle::TRegle;
    std::string_view ClassName() const override { return "TTaggedRule"; }
  };
  TBaseRegle target(*w.Play);
  // The factory gets the class attribute and returns an empty rule of the wanted class; AddCopies
  // then fills in the conditions, conclusion and counts, as the equal texts below show.
  target.AddCopies(source, [](TDataVar& c) -> std::unique_ptr<TRegle> { return std::make_unique<TTaggedRule>(c); });
  ASSERT_EQ(target.Count(), 2);
  for (int32_t i = 0; i < 2; ++i) {
    EXPECT_EQ(target.GetRegle(i)->ClassName(), "TTaggedRule");
    EXPECT_EQ(target.GetRegle(i)->GetText(), source.GetRegle(i)->GetText());
    // The conditions are separate objects, not shared pointers to those of the source.
    EXPECT_NE(target.GetRegle(i)->GetProposition(0), source.GetRegle(i)->GetProposition(0));
  }
  // Without a factory the copies are plain TRegle. They are appended, so they get indexes 2 and 3
  // behind the first two.
  target.AddCopies(source);
  EXPECT_EQ(target.GetRegle(3)->ClassName(), "TRegle");
  // With the source rules freed, the text below can only come from conditions the copies own
  // themselves.
  source.FreeAll();
  EXPECT_EQ(target.GetRegle(1)->GetPremiseText(), "temp <=30.00 and outlook in [sunny]");
}

TEST(RuleBase, UpdateConclusionsLeavesTheDefaultRuleAlone) {
  Weather w;
  TBaseRegle base(*w.Play);
  base.AddRegle(w.RuleOf(w.Sunny()))->Distribution.Data = {3, 0, 3};
  base.DefaultRule->Distribution.Data = {3, 3, 0};
  // Works from the stored counts, without looking at examples. The default rule has a clear
  // majority of 3 to 0 and still gets no conclusion, unlike with Evaluate, which chooses one for
  // it.
  base.UpdateConclusions(nullptr);
  EXPECT_EQ(Concluded(*base.GetRegle(0)), "no");
  EXPECT_EQ(base.DefaultRule->ConcludedCategory(), nullptr);
}

TEST(RuleBase, TreeNodesShowConclusionsWithTheirConditions) {
  Weather w;
  TBaseRegle base(*w.Play);
  base.AddRegle(w.RuleOf(w.Sunny(), w.TempAtMost(50)));
  // A rule without conditions covers all ten examples, hence (8,2) below and an empty list of
  // conditions.
  base.AddRegle(w.RuleOf());
  base.Evaluate(*w.Play, w.Data, nullptr, true, All(10));
  auto nodes = RuleTreeNodes(base);
  // One node for each ordinary rule; the default rule gets none.
  ASSERT_EQ(nodes.size(), 2u);
  EXPECT_EQ(nodes[0].Rule, base.GetRegle(0));
  EXPECT_EQ(nodes[0].Text, "play in [yes] with accuracy 0.8000 on (4,1)");
  EXPECT_EQ(nodes[0].Conditions, (std::vector<std::string>{"outlook in [sunny]", "temp <=50.00"}));
  EXPECT_EQ(nodes[1].Text, "play in [yes] with accuracy 0.8000 on (8,2)");
  EXPECT_TRUE(nodes[1].Conditions.empty());
}

// ---- the knowledge-base text file ----------------------------------------------------

class KnowledgeBaseFile : public ::testing::Test {
 protected:
  // The folder carries the test's name, so tests of this fixture do not share files. Removing it
  // first clears what an interrupted run may have left there.
  void SetUp() override {
    Folder = std::filesystem::temp_directory_path() /
             ("kbs_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(Folder);
    std::filesystem::create_directories(Folder);
  }
  void TearDown() override { std::filesystem::remove_all(Folder); }
  std::string Path(const std::string& name) const { return (Folder / name).string(); }
  std::filesystem::path Folder;
};

TEST_F(KnowledgeBaseFile, HoldsOneRuleALineThenTheDefaultRuleWhenItHasConditions) {
  Weather w;
  TBaseRegle base(*w.Play);
  base.AddRegle(w.RuleOf(w.Sunny(), w.TempAtMost(50)));
  base.AddRegle(w.RuleOf(w.TempAtMost(100)));
  base.Evaluate(*w.Play, w.Data, nullptr, true, All(10));
  const std::string rules =
      "IF outlook in [sunny] and temp <=50.00 THEN play in [yes] with accuracy 0.8000 on (4,1)\n"
      "IF temp <=100.00 THEN play in [yes] with accuracy 0.8000 on (8,2)\n";
  // The default rule has no condition yet, so it gets no line.
  SaveRuleBaseToText(base, Path("kb.txt"));
  EXPECT_EQ(ReadText(Path("kb.txt")), rules);

  // A default rule with a condition closes the file; it replaces the old one.
  base.DefaultRule->AddProposition(w.Sunny());
  // "temp <= 100" takes all ten examples, so the default rule has only zero counts to choose from.
  // Setting the conclusion by hand gives a predictable text; accuracy and counts stay at 0.
  base.DefaultRule->SetConclusion(2);
  SaveRuleBaseToText(base, Path("kb.txt"));
  EXPECT_EQ(ReadText(Path("kb.txt")),
            rules + "IF outlook in [sunny] THEN play in [no] with accuracy 0.0000 on (0,0)\n");

  TBaseRegle empty(*w.Play);
  SaveRuleBaseToText(empty, Path("empty.txt"));
  // No rules and a default rule without conditions: not even a line end is written.
  EXPECT_EQ(ReadText(Path("empty.txt")), "");
}

TEST_F(KnowledgeBaseFile, AFileThatCannotBeWrittenRaisesAndKeepsTheOldOne) {
  Weather w;
  TBaseRegle base(*w.Play);
  base.AddRegle(w.RuleOf(w.Sunny()));
  // Saving does not create missing folders.
  EXPECT_THROW(SaveRuleBaseToText(base, Path("missing/folder/kb.txt")), std::runtime_error);
  std::ofstream(Path("kb.txt")) << "old";
  // Takes away the right to write in the folder. On POSIX systems that blocks creating and
  // renaming files there, but not writing into the existing kb.txt, so the expected failure relies
  // on the save making a new file in the folder first.
  std::filesystem::permissions(Folder, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  if (::access(Folder.c_str(), W_OK) != 0) {  // not when running as root
    EXPECT_THROW(SaveRuleBaseToText(base, Path("kb.txt")), std::runtime_error);
    EXPECT_EQ(ReadText(Path("kb.txt")), "old");
  }
  // Has to be undone before TearDown, which cannot delete kb.txt from a folder it may not write
  // to. The checks above are EXPECT and not ASSERT, so this line is reached even when one fails.
  std::filesystem::permissions(Folder, std::filesystem::perms::owner_all);
}
