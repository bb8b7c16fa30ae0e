// The rule learners on small cases worked out by hand: CN2 and its
// classification by summed counts, the CN2-like minimum support, the
// generalisation of a C4.5 rule, the decision lists' premises, IREP's split
// and pruning, and the faults mended: examples whose class is missing, missing
// continuous values, the empty learning set.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/data/counting/UIntervalle.h"
#include "core/methods/rules/UCalcDecisionListIREP.h"
#include "core/methods/rules/UCalcImprovedCN2.h"
#include "core/methods/rules/UCalcRuleInductionC45.h"
#include "core/methods/tests/TreeFixtures.h"
#include "platform/Random.h"
#include "platform/ScriptedPort.h"

using namespace varnel;
using namespace varnel::treetest;

namespace {

// The rule texts of a rule base, in order.
std::vector<std::string> Texts(const TBaseRegle& rules) {
  std::vector<std::string> texts;
  for (TObject* item : rules) texts.push_back(static_cast<TRegle*>(item)->GetText());
  return texts;
}

std::vector<float> Counts(const TVecteur& v) { return std::vector<float>(v.Data.begin() + 1, v.Data.end()); }

// 10 examples: a = p for the 5 "yes", q or r for the "no"; x continuous.
std::unique_ptr<TreeCase> TwoClassCase(const std::string& classes = "yyyyynnnnn") {
  auto c = std::make_unique<TreeCase>(classes);
  c->Add(Discrete("a", {"p", "q", "r"}, {1, 1, 1, 1, 1, 2, 2, 2, 3, 3}));
  c->Add(Continuous("x", {1, 2, 3, 4, 5, 1, 2, 3, 4, 5}));
  return c;
}

struct Classified {
  std::string Label;
  double Confidence;
  std::vector<float> Distribution;
};

Classified Classify(TLearning& learner, TObjectList& attributes, int32_t example) {
  TModalite* prediction = nullptr;
  TVecteur distribution(2);
  double confidence = -1;
  learner.Classify(attributes, example, prediction, distribution, confidence);
  return {prediction ? prediction->Label : "-", confidence, std::vector<float>(distribution.Data.begin(), distribution.Data.end())};
}

// ---------------------------------------------------------------- CN2

TEST(CN2, ATwoClassProblemGetsRulesForTheFirstClassAndTheRestFromTheDefaultCounts) {
  auto c = TwoClassCase();
  auto cn2 = c->Learned<TRuleInductionCN2>();
  // a in [p]: Laplace (5 - 5 + 1) / (5 + 2), G test p = 0.0085 < 0.01; x,
  // continuous, gives no condition.
  EXPECT_EQ(Texts(*cn2->RuleBase),
            std::vector<std::string>{"IF a in [p] THEN class in [yes] with accuracy 1.0000 on (5,0)"});
  EXPECT_EQ(Counts(cn2->RuleBase->DefaultRule->Distribution), (std::vector<float>{0, 5}));
  const Classified covered = Classify(*cn2, c->Attributes, 1);
  EXPECT_EQ(covered.Label, "yes");
  EXPECT_EQ(covered.Distribution, (std::vector<float>{5, 5, 0}));
  const Classified uncovered = Classify(*cn2, c->Attributes, 9);
  EXPECT_EQ(uncovered.Label, "no");
  EXPECT_DOUBLE_EQ(uncovered.Confidence, 1.0);
}

TEST(CN2, NoRuleWhenTheClassHasOneExampleOrNoCandidateIsSignificant) {
  {
    auto c = TwoClassCase("ynnnnnnnnn");
    auto cn2 = c->Learned<TRuleInductionCN2>();
    EXPECT_EQ(cn2->RuleBase->Count(), 0);
    EXPECT_EQ(Counts(cn2->RuleBase->DefaultRule->Distribution), (std::vector<float>{1, 9}));
  }
  auto c = TwoClassCase();
  c->Set("Significance", "0.001");
  auto cn2 = c->Learned<TRuleInductionCN2>();
  EXPECT_EQ(cn2->RuleBase->Count(), 0);
  EXPECT_EQ(Counts(cn2->RuleBase->DefaultRule->Distribution), (std::vector<float>{5, 5}));
}

TEST(CN2, ExamplesWhoseClassIsMissingAreLeftOutOfEveryCount) {
  auto plain = TwoClassCase();
  auto cn2 = plain->Learned<TRuleInductionCN2>();
  // The same examples and three more of a = p whose class is unknown.
  auto c = std::make_unique<TreeCase>("yyyyynnnnn???");
  c->Add(Discrete("a", {"p", "q", "r"}, {1, 1, 1, 1, 1, 2, 2, 2, 3, 3, 1, 1, 1}));
  c->Add(Continuous("x", {1, 2, 3, 4, 5, 1, 2, 3, 4, 5, 1, 2, 3}));
  auto withMissing = c->Learned<TRuleInductionCN2>();
  EXPECT_EQ(Texts(*withMissing->RuleBase), Texts(*cn2->RuleBase));
  EXPECT_EQ(Counts(withMissing->ClassDistribution), (std::vector<float>{5, 5}));
  EXPECT_EQ(Counts(withMissing->RuleBase->DefaultRule->Distribution), (std::vector<float>{0, 5}));
}

TEST(CN2, ASignificanceThatIsNotANumberStopsTheConstruction) {
  auto c = TwoClassCase();
  c->Set("Significance", "0,01");
  try {
    c->Learner<TRuleInductionCN2>();
    FAIL() << "built";
  } catch (const EConvertError& e) {
    EXPECT_STREQ(e.what(), "'0,01' is not a valid floating point value");
  }
}

TEST(CN2, SummedCountsThatTieGiveTheFirstClassAndNoCountsGiveConfidenceZero) {
  TreeCase c("yn");
  TDataVar& a = c.Add(Discrete("a", {"p", "q"}, {1, 2}));
  TBaseRegleCN2 base(*c.Class);
  for (const std::vector<float>& counts : {std::vector<float>{1, 3}, std::vector<float>{3, 1}}) {
    auto rule = std::make_unique<TRegle>(*c.Class);
    const float code[] = {1};
    rule->AddProposition(std::make_unique<TDiscreteProposition>(a, code, TProposition::opIn));
    rule->Distribution.SetValue(1, counts[0]);
    rule->Distribution.SetValue(2, counts[1]);
    base.AddRegle(std::move(rule));
  }
  TModalite* conclusion = nullptr;
  double confidence = -1;
  ASSERT_TRUE(base.Classify(c.Attributes, 1, conclusion, confidence));
  EXPECT_EQ(conclusion->Label, "yes");
  EXPECT_DOUBLE_EQ(confidence, 0.5);
  EXPECT_EQ(base.ClassCounts->GetValue(0), 8);
  // Example 2 fires no rule; the default counts are all 0.
  ASSERT_TRUE(base.Classify(c.Attributes, 2, conclusion, confidence));
  EXPECT_EQ(conclusion->Label, "yes");
  EXPECT_EQ(confidence, 0);
}

// ---------------------------------------------------------------- CN2-like

TEST(CN2Like, AMinimumSupportAboveTheExamplesLeavesOnlyTheDefaultRule) {
  auto c = TwoClassCase();
  c->Set("Min.Support", "3");
  c->Set("Evaluation Function", "0");
  c->Set("Significance", "0.05");
  auto learner = c->Learned<TImprovedRuleInductionCN2>();
  ASSERT_EQ(learner->RuleBase->Count(), 1);
  EXPECT_EQ(learner->RuleBase->GetRegle(0)->GetPremiseText(), "a in [p]");
  // The premise lists leave the attributes with the learning.
  for (TObject* item : c->Attributes) EXPECT_EQ(static_cast<TDataVar*>(item)->Premisses, nullptr);

  c->Set("Min.Support", "11");
  auto none = c->Learned<TImprovedRuleInductionCN2>();
  EXPECT_EQ(none->RuleBase->Count(), 0);
  EXPECT_EQ(Classify(*none, c->Attributes, 1).Distribution, (std::vector<float>{10, 5, 5}));
  // A support that is not a whole number is 10.
  c->Set("Min.Support", "ten");
  EXPECT_EQ(c->Learner<TImprovedRuleInductionCN2>()->MinSupport, 10);
}

// ---------------------------------------------------------------- C4.5 rules

// 40 examples over a, b: (p, u) and (p, v) as `pv` says, q always "no".
std::unique_ptr<TreeCase> GeneralizeCase(char pv) {
  std::string classes;
  std::vector<float> a, b;
  for (int block = 0; block < 4; ++block)
    for (int i = 0; i < 10; ++i) {
      a.push_back(block < 2 ? 1 : 2);
      b.push_back(block % 2 == 0 ? 1 : 2);
      classes.push_back(block == 0 ? 'y' : block == 1 ? pv : 'n');
    }
  auto c = std::make_unique<TreeCase>(classes);
  c->Add(Discrete("a", {"p", "q"}, a));
  c->Add(Discrete("b", {"u", "v"}, b));
  return c;
}

std::unique_ptr<TRegleC45> RulePU(TreeCase& c) {
  auto rule = std::make_unique<TRegleC45>(*c.Class);
  const float p[] = {1}, u[] = {1};
  rule->AddProposition(std::make_unique<TDiscreteProposition>(*c.Data.FindVariable("a"), p, TProposition::opIn));
  rule->AddProposition(std::make_unique<TDiscreteProposition>(*c.Data.FindVariable("b"), u, TProposition::opIn));
  rule->Evaluate(*c.Class, c.Attributes, nullptr, true, c.All());
  return rule;
}

TEST(C45Rules, AConditionGoesOnlyWhenDroppingItLowersThePessimisticError) {
  // Both conditions needed: dropping either adds 10 errors.
  auto kept = GeneralizeCase('n');
  auto rule = RulePU(*kept);
  rule->Generalize(kept->All(), 0.25);
  EXPECT_EQ(rule->GetPremiseText(), "a in [p] and b in [u]");
  // b is not: a in [p] alone covers 20 "yes".
  auto loose = GeneralizeCase('y');
  rule = RulePU(*loose);
  rule->Generalize(loose->All(), 0.25);
  EXPECT_EQ(rule->GetPremiseText(), "a in [p]");
}

TEST(C45Rules, ATreeOfOneLeafGivesNoRuleAndTheDefaultCountsClassify) {
  auto c = std::make_unique<TreeCase>("yynnnyynnn");
  c->Add(Discrete("a", {"p", "q"}, {1, 2, 1, 2, 1, 2, 1, 2, 1, 2}));
  auto rules = c->Learned<TC45Rules>();
  EXPECT_EQ(rules->RuleBase->Count(), 0);
  const Classified answer = Classify(*rules, c->Attributes, 1);
  EXPECT_EQ(answer.Label, "no");
  EXPECT_EQ(answer.Distribution, (std::vector<float>{10, 4, 6}));
}

TEST(C45Rules, TheCodingLengthOfARule) {
  // b = 10, n = 2: 2 log2 5 + 8 + 8 log2 1.25.
  EXPECT_NEAR(RuleTheoryBits(2, 10), 2 * std::log2(5.0) + 8 + 8 * std::log2(1.25), 1e-12);
  // Every attribute value used: the last term is 0.
  EXPECT_NEAR(RuleTheoryBits(4, 4), 8, 1e-12);
}

// ---------------------------------------------------------------- decision lists

// x separates the classes at 4.5; four examples whose x is missing are "yes".
std::unique_ptr<TreeCase> MissingXCase() {
  auto c = std::make_unique<TreeCase>("yyyynnnnyyyy");
  c->Add(Continuous("x", {1, 2, 3, 4, 5, 6, 7, 8, M, M, M, M}));
  c->Add(Discrete("one", {"only"}, std::vector<float>(12, 1)));
  c->Add(Continuous("noise", {3, 1, 2, 3, 1, 2, 3, 1, 2, 3, 1, 2}));
  return c;
}

TEST(DecisionListCN2, MissingValuesStayOutOfTheCutSearchAndOfEveryIntervalPremise) {
  auto c = MissingXCase();
  auto list = c->Learner<TDecisionListCN2>();
  list->PreparePremises(c->All());
  TDataVar& x = *c->Data.FindVariable("x");
  auto* premises = dynamic_cast<TListePremisse*>(x.Premisses.get());
  ASSERT_NE(premises, nullptr);
  ASSERT_EQ(premises->Count(), 2);
  // The first interval starts at the smallest known value.
  EXPECT_EQ(static_cast<TContinuousProposition*>(premises->GetPremisse(0)->GetProposition(0))->Threshold, 1);
  for (int32_t e = 9; e <= 12; ++e) EXPECT_EQ(premises->FirstCovering(c->Attributes, e), -1) << e;
  // One category, or one interval: no candidate.
  EXPECT_EQ(c->Data.FindVariable("one")->Premisses, nullptr);
  EXPECT_EQ(c->Data.FindVariable("noise")->Premisses, nullptr);
  for (TObject* item : c->Attributes) static_cast<TDataVar*>(item)->Premisses.reset();
}

TEST(DecisionListCN2, ADiscreteAttributesOwnPremiseListIsUsedAsItIs) {
  auto c = TwoClassCase();
  TDataVar& a = *c->Data.FindVariable("a");
  auto own = std::make_unique<TListePremisse>();
  auto premise = std::make_unique<TPremisse>();
  const float pq[] = {1, 2};
  premise->AddProposition(std::make_unique<TDiscreteProposition>(a, pq, TProposition::opIn));
  own->AddPremisse(std::move(premise));
  const TObject* kept = own.get();
  a.Premisses = std::move(own);
  c->Set("Significance", "0.5");
  auto list = c->Learned<TDecisionListCN2>();
  EXPECT_EQ(a.Premisses.get(), kept);
  ASSERT_GE(list->RuleList->Count(), 1);
  EXPECT_EQ(list->RuleList->GetRegle(0)->GetPremiseText(), "a in [p,q]");
  a.Premisses.reset();
}

TEST(DecisionListCN2, AnEmptyLearningSetGivesNoRuleAndTheFirstClassWithoutADraw) {
  platform::ScopedScriptedPort port;
  for (uint64_t seed : {1u, 2u, 3u, 4u}) {
    platform::RandomSeed(seed);
    auto c = TwoClassCase();
    auto list = c->Learner<TDecisionListCN2>();
    list->Learning(TListeIndividus(), nullptr);
    EXPECT_EQ(list->RuleList->Count(), 0);
    ASSERT_NE(list->RuleList->DefaultRule->ConcludedCategory(), nullptr);
    EXPECT_EQ(list->RuleList->DefaultRule->ConcludedCategory()->Label, "yes");
    EXPECT_EQ(Classify(*list, c->Attributes, 1).Label, "yes");
  }
  EXPECT_EQ(port.ReportLines.back(), SEmptyDecisionList);
}

TEST(DecisionListIREP, PruningHoldsOutTheShareOfThePruningSet) {
  std::string classes;
  std::vector<float> a;
  for (int i = 0; i < 100; ++i) {
    classes.push_back(i % 2 ? 'y' : 'n');
    a.push_back(float(1 + i % 2));
  }
  TreeCase c(classes);
  c.Add(Discrete("a", {"p", "q"}, a));
  c.Set("EnablePruning", "1");
  c.Set("PruningSetSize", "33");
  auto irep = c.Learned<TDecisionListIREP>();
  EXPECT_EQ(irep->PruningSet->Size(), 33);
  EXPECT_EQ(irep->GrowingSet->Size(), 67);
  EXPECT_GE(irep->RuleList->Count(), 1);
}

TEST(DecisionListIREP, ARuleIsPrunedAfterItsBestPrefixAndRejectedAtHalfTheErrors) {
  // a = p: 3 yes, 1 no; a = q: 2 and 2; b = u among them: 2 yes 1 no, and
  // 1 and 1.
  TreeCase c("yyynyynn");
  TDataVar& a = c.Add(Discrete("a", {"p", "q"}, {1, 1, 1, 1, 2, 2, 2, 2}));
  TDataVar& b = c.Add(Discrete("b", {"u", "v"}, {1, 1, 2, 1, 1, 2, 1, 2}));
  auto irep = c.Learner<TDecisionListIREP>();
  auto rule = [&](float aCode, float bCode) {
    auto r = std::make_unique<TRegle>(*c.Class);
    const float ac[] = {aCode}, bc[] = {bCode};
    r->AddProposition(std::make_unique<TDiscreteProposition>(a, ac, TProposition::opIn));
    r->AddProposition(std::make_unique<TDiscreteProposition>(b, bc, TProposition::opIn));
    return r;
  };
  const TListeIndividus pruning = c.All();
  // a in [p]: 1 error in 4 (0.25); and b in [u]: 1 in 3 (0.33): cut after a.
  auto r = rule(1, 1);
  EXPECT_TRUE(irep->PruneRule(*r, 1, &pruning));
  EXPECT_EQ(r->GetPremiseText(), "a in [p]");
  // a in [q]: 2 errors in 4, exactly 0.5, and no better with b: rejected.
  r = rule(2, 1);
  EXPECT_FALSE(irep->PruneRule(*r, 1, &pruning));
  // The first condition covers no pruning example.
  const TListeIndividus qOnly = Range(5, 8);
  r = rule(1, 1);
  EXPECT_FALSE(irep->PruneRule(*r, 1, &qOnly));
  // No pruning examples: kept whole.
  r = rule(1, 2);
  EXPECT_TRUE(irep->PruneRule(*r, 1, nullptr));
  EXPECT_EQ(r->Count(), 2);
}

TEST(DecisionListIREP, EveryClassIsTriedWhereCN2LeavesTheLastToTheDefaultRule) {
  // a = r holds one example of each class.
  auto c = TwoClassCase("yyyyynnnny");
  auto irep = c->Learned<TDecisionListIREP>();
  // For "yes": a in [p]; then a in [r] (1, 1) is no majority. For "no": a in
  // [q]; then nothing improves (1, 1).
  EXPECT_EQ(Texts(*irep->RuleList),
            (std::vector<std::string>{"IF a in [p] THEN class in [yes] with accuracy 1.0000 on (5,0)",
                                      "IF a in [q] THEN class in [no] with accuracy 1.0000 on (0,3)"}));
  EXPECT_EQ(Counts(irep->RuleList->DefaultRule->Distribution), (std::vector<float>{1, 1}));
  c->Set("Significance", "0.5");
  auto cn2 = c->Learned<TRuleInductionCN2>();
  EXPECT_GE(cn2->RuleBase->Count(), 1);
  for (TObject* item : *cn2->RuleBase)
    EXPECT_EQ(static_cast<TRegle*>(item)->ConcludedCategory()->Label, "yes");
}

}  // namespace
