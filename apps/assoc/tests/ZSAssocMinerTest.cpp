/*
 * Runs the ZS association miner on small tables and checks its items, itemset counts, rules and
 * measures. The main check is a comparison: one SourceTable goes to EnumerateAll as it is and to
 * Mine through MakeDataset, and ExpectSameRules compares the two results rule by rule. The
 * remaining tests use tables small enough to count by hand and pin down what a comparison could
 * miss, such as bit positions, equality at a threshold, refused parameters and sort orders. Some
 * of them build TZSAssocLearning directly, because they read its items, levels or parameters, or
 * expect its constructor or Run to throw.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "apps/assoc/tests/AssocFixtures.h"
#include "core/data/model/UExceptions.h"
#include "core/data/testing/DataFiles.h"

using namespace varnel;
using namespace assoctest;

namespace {

// Brings a mined rule into the enumeration's form so that both sides can be sorted and compared
// alike. Id and Length are not carried over, so ExpectSameRules checks them on the mined rule
// itself.
ExpectedRule AsExpected(const TZSRule& r) {
  return {std::string(r.Antecedent), std::string(r.Consequent), r.AntecedentLength, r.ConsequentLength,
          r.Support,    r.Confidence, r.Recall,           r.Lift,
          r.Conviction};
}

// Rules whose texts coincide (labels holding the joining text) are told apart
// by their lengths and counts.
bool FullKeyLess(const ExpectedRule& a, const ExpectedRule& b) {
  // Lift and conviction can stay out of the key: with the number of examples fixed and a support
  // above zero, support, confidence and recall already determine the three counts they are
  // computed from. The doubles are compared exactly here, while the later comparison allows a few
  // units of rounding.
  return std::tie(a.Consequent, a.AntecedentLength, a.Antecedent, a.ConsequentLength, a.Support, a.Confidence,
                  a.Recall) <
         std::tie(b.Consequent, b.AntecedentLength, b.Antecedent, b.ConsequentLength, b.Support, b.Confidence,
                  b.Recall);
}

// The miner's rule base against the exhaustive enumeration: the same rules
// with the same measures, in the default order (consequent text, antecedent
// length, antecedent text), numbered from 1.
void ExpectSameRules(const MinedRun& run, const Enumeration& expected) {
  // The lists are indexed together further down, so a different count has to end the function
  // here.
  ASSERT_EQ(run.Rules->Count(), static_cast<int32_t>(expected.Rules.size()));
  EXPECT_EQ(run.RuleCount, run.Rules->Count());
  EXPECT_EQ(run.FrequentItemsets, expected.FrequentItemsets);
  EXPECT_EQ(static_cast<int32_t>(run.ItemLabels.size()), expected.Items);
  std::vector<ExpectedRule> got;
  for (int32_t i = 0; i < run.Rules->Count(); ++i) {
    const TZSRule& r = run.Rules->Rule(i);
    // Numbering and order are checked before the sort below, which rearranges the copies and loses
    // the miner's sequence.
    EXPECT_EQ(r.Id, i + 1);
    EXPECT_EQ(r.Length, r.AntecedentLength + r.ConsequentLength);
    got.push_back(AsExpected(r));
    if (i > 0) {
      // The current rule has just been pushed, so the previous one is second from the end. Equal
      // keys are accepted, since two rules may have the same texts.
      const ExpectedRule& q = got[got.size() - 2];
      ASSERT_LE(std::tie(q.Consequent, q.AntecedentLength, q.Antecedent),
                std::tie(r.Consequent, r.AntecedentLength, r.Antecedent));
    }
  }
  std::vector<ExpectedRule> want = expected.Rules;
  // Both lists go through the same full key, so rules with equal texts end up facing their proper
  // counterpart whatever order each side produced them in.
  std::sort(got.begin(), got.end(), FullKeyLess);
  std::sort(want.begin(), want.end(), FullKeyLess);
  for (size_t i = 0; i < got.size(); ++i) {
    const ExpectedRule& g = got[i];
    const ExpectedRule& w = want[i];
    SCOPED_TRACE(w.Antecedent + " -> " + w.Consequent);
    // Differing texts mean the lists are out of step and every later pair would fail as well, so
    // this stops; the numbers below use EXPECT to show all wrong measures of a rule at once.
    ASSERT_EQ(g.Antecedent, w.Antecedent);
    ASSERT_EQ(g.Consequent, w.Consequent);
    EXPECT_EQ(g.AntecedentLength, w.AntecedentLength);
    EXPECT_EQ(g.ConsequentLength, w.ConsequentLength);
    EXPECT_DOUBLE_EQ(g.Support, w.Support);
    EXPECT_DOUBLE_EQ(g.Confidence, w.Confidence);
    EXPECT_DOUBLE_EQ(g.Recall, w.Recall);
    EXPECT_DOUBLE_EQ(g.Lift, w.Lift);
    EXPECT_DOUBLE_EQ(g.Conviction, w.Conviction);
  }
}

void ExpectMinerMatchesEnumeration(const SourceTable& table, const TZSAssocParameters& p) {
  SCOPED_TRACE(::testing::Message() << "support " << p.MinSupport << " confidence " << p.MinConfidence
                                    << " length " << p.MaxRuleLength << " consequent "
                                    << p.MaxConsequentLength);
  // Only the miner sees the built dataset. The enumeration reads the source table directly, so an
  // error in the miner's reading of the dataset shows up as a difference.
  const auto dataset = MakeDataset(table);
  ExpectSameRules(Mine(*dataset, p), EnumerateAll(table, p));
}

// The arguments are minimum support, minimum confidence, longest rule and longest consequent. The
// consequent limit runs from 1 up to one less than the rule length, where a single item is left
// for the antecedent; the row with confidence 0.0 drops no rule for its confidence.
const TZSAssocParameters kParameterGrid[] = {
    Params(0.05, 0.3, 2, 1), Params(0.1, 0.6, 3, 2), Params(0.1, 0.0, 4, 3),
    Params(0.2, 0.9, 4, 1),  Params(0.02, 0.5, 5, 4), Params(0.3, 0.5, 3, 1),
};

}  // namespace

// ---------------------------------------------------------------- against the enumeration

TEST(ZSMinerEnumeration, RandomTablesGiveEveryRuleAndMeasureOfTheExhaustiveEnumeration) {
  for (uint32_t seed = 1; seed <= 6; ++seed) {
    SCOPED_TRACE(::testing::Message() << "seed " << seed);
    // The seed alone fixes all three arguments, so the trace above identifies a failing table: the
    // second runs from 47 to 82 and the third takes 5, 6, 7, 4, 5, 6.
    const SourceTable table = RandomTable(seed, 40 + 7 * static_cast<int32_t>(seed), 4 + static_cast<int32_t>(seed % 4));
    for (const TZSAssocParameters& p : kParameterGrid) ExpectMinerMatchesEnumeration(table, p);
  }
}

TEST(ZSMinerEnumeration, PublicDatasetsGiveEveryRuleOfTheExhaustiveEnumeration) {
  for (const char* file : {"weather.nominal.arff", "contact-lenses.arff"}) {
    SCOPED_TRACE(file);
    const SourceTable table = FromDataset(*test_support::ReadArffFile(std::string(VARNEL_TEST_DATA) + "/" + file));
    // Both sides of the comparison come from this table, so a badly read file could still agree
    // with itself. The attribute count guards against that.
    ASSERT_EQ(table.Attributes.size(), 5u);
    for (const TZSAssocParameters& p : kParameterGrid) ExpectMinerMatchesEnumeration(table, p);
  }
}

TEST(ZSMinerEnumeration, WeatherAtTheDialogDefaultsFindsTheWellKnownRules) {
  const auto dataset = test_support::ReadArffFile(std::string(VARNEL_TEST_DATA) + "/weather.nominal.arff");
  const MinedRun run = Mine(*dataset, Params(0.1, 0.8, 4, 1));
  // outlook=overcast holds in 4 of the 14 days, all of them with play=yes
  const TZSRule* found = nullptr;
  for (int32_t i = 0; i < run.Rules->Count(); ++i)
    if (run.Rules->Rule(i).Antecedent == "outlook=overcast" && run.Rules->Rule(i).Consequent == "play=yes")
      found = &run.Rules->Rule(i);
  // The pointer is dereferenced below, so a missing rule must end the test here.
  ASSERT_NE(found, nullptr);
  EXPECT_DOUBLE_EQ(found->Support, 4.0 / 14);
  EXPECT_DOUBLE_EQ(found->Confidence, 1.0);
  EXPECT_DOUBLE_EQ(found->Recall, 4.0 / 9);
  // Confidence 1 divided by the share of play=yes, 9/14.
  EXPECT_DOUBLE_EQ(found->Lift, 14.0 / 9);
  // Conviction uses smoothed shares, (count + 1) / (total + 2): play=yes gives (9 + 1) / (14 + 2)
  // and the confidence gives (4 + 1) / (4 + 2), so the value is 0.375 / (1/6) = 2.25.
  EXPECT_DOUBLE_EQ(found->Conviction, (1 - 10.0 / 16) / (1 - 5.0 / 6));
}

// Labels may contain the text that joins labels: an item "a=x & b=y" must not
// share a support with the itemset {a=x, b=y}.
TEST(ZSMinerEnumeration, LabelsContainingTheJoiningTextKeepTheirOwnSupports) {
  SourceTable table;
  // Code 2 of this attribute yields the item text "a=x & b=y", the same text as the joined pair of
  // a=x and b=y.
  table.Attributes.push_back({"a", true, {{1, "x"}, {2, "x & b=y"}}, {}});
  table.Attributes.push_back({"b", true, {{1, "y"}, {2, "z"}}, {}});
  table.Attributes.push_back({"c", true, {{1, "u"}, {2, "v"}}, {}});
  // The two readings of that text have different counts: a is 2 in 7 of the 12 rows, while a and b
  // are both 1 in only 3 (the first, second and tenth). A support looked up by joined text would
  // give one of them the other's count.
  const int a[] = {1, 1, 1, 2, 2, 2, 2, 2, 2, 1, 1, 2};
  const int b[] = {1, 1, 2, 1, 2, 2, 2, 1, 1, 1, 2, 2};
  const int c[] = {1, 1, 1, 1, 2, 2, 1, 2, 2, 1, 1, 2};
  for (int r = 0; r < 12; ++r) {
    table.Attributes[0].Values.push_back(static_cast<float>(a[r]));
    table.Attributes[1].Values.push_back(static_cast<float>(b[r]));
    table.Attributes[2].Values.push_back(static_cast<float>(c[r]));
  }
  for (const TZSAssocParameters& p : {Params(0.05, 0.0, 4, 1), Params(0.05, 0.0, 4, 3)})
    ExpectMinerMatchesEnumeration(table, p);
}

// ---------------------------------------------------------------- items

TEST(ZSMinerItems, AContinuousAttributeHoldsWhereTheWholePartIsAboveZero) {
  SourceTable table;
  // Truncation decides: 0.99 becomes 0 and fails, 1.0 passes, and neither -3.0 nor the missing
  // value counts. One example in four gives support 0.25, exactly the minimum asked for below.
  table.Attributes.push_back({"amount", false, {}, {0.99f, 1.0f, -3.0f, MissingValue}});
  const auto dataset = MakeDataset(table);
  TListeIndividus examples(4);
  examples.FillAll();
  TZSAssocLearning miner(AllAttributes(*dataset), 4, std::make_unique<TZSAssocParameters>(Params(0.25, 0.5, 2, 1)));
  miner.Run(examples);
  ASSERT_EQ(miner.Items.Count(), 1);
  const TMSItem& item = *miner.Items.Items(0);
  EXPECT_EQ(item.Label, "amount");
  // A continuous attribute has no value to name, so its item carries the bare attribute name, code
  // 0 and position -1.
  EXPECT_EQ(item.Code, 0);
  EXPECT_EQ(item.Position, -1);
  EXPECT_DOUBLE_EQ(item.Support, 0.25);
  EXPECT_EQ(std::vector<bool>({item.Bits.Bit(0), item.Bits.Bit(1), item.Bits.Bit(2), item.Bits.Bit(3)}),
            std::vector<bool>({false, true, false, false}));
}

// Bit i stands for the example at position i of the list, not example number i;
// items are sorted by their count of examples, ascending.
TEST(ZSMinerItems, BitsFollowTheLearningListAndItemsAreSortedByCount) {
  SourceTable table;
  table.Attributes.push_back({"k", true, {{5, "five"}, {2, "two"}, {9, "nine"}}, {5, 2, 2, 2, 5, 2}});
  const auto dataset = MakeDataset(table);
  TListeIndividus examples(3);  // examples 5, 1, 2: values 5, 5, 2
  // Put counts positions from 1 while the bits count from 0, so example 5, put at position 1, is
  // read back as bit 0.
  examples.Put(1, 5);
  examples.Put(2, 1);
  examples.Put(3, 2);
  TZSAssocLearning miner(AllAttributes(*dataset), 3, std::make_unique<TZSAssocParameters>(Params(0.3, 0.5, 2, 1)));
  miner.Run(examples);
  // "nine" is declared as a label but no example has it, so it gives no item. "two" holds in 1 of
  // 3 examples, just above the minimum of 0.3.
  ASSERT_EQ(miner.Items.Count(), 2);
  const TMSItem& two = *miner.Items.Items(0);
  const TMSItem& five = *miner.Items.Items(1);
  EXPECT_EQ(two.Label, "k=two");
  EXPECT_EQ(two.Code, 2);
  EXPECT_EQ(std::vector<bool>({two.Bits.Bit(0), two.Bits.Bit(1), two.Bits.Bit(2)}),
            std::vector<bool>({false, false, true}));
  EXPECT_EQ(five.Label, "k=five");
  EXPECT_EQ(std::vector<bool>({five.Bits.Bit(0), five.Bits.Bit(1), five.Bits.Bit(2)}),
            std::vector<bool>({true, true, false}));
  EXPECT_DOUBLE_EQ(five.Support, 2.0 / 3);
}

// ---------------------------------------------------------------- thresholds and limits

namespace {

// Ten examples over three attributes: x=1 in 5, y=1 in 3 of those, z=1 in 3
// others.
SourceTable ThresholdTable() {
  SourceTable t;
  // Code 2 carries the label "0", so the item x=0 stands for the value 2 in the data.
  t.Attributes.push_back({"x", true, {{1, "1"}, {2, "0"}}, {1, 1, 1, 1, 1, 2, 2, 2, 2, 2}});
  t.Attributes.push_back({"y", true, {{1, "1"}, {2, "0"}}, {1, 1, 1, 2, 2, 2, 2, 2, 2, 2}});
  t.Attributes.push_back({"z", true, {{1, "1"}, {2, "0"}}, {2, 2, 2, 2, 2, 1, 1, 1, 2, 2}});
  return t;
}

// Compares the whole text of each side, so a side of several items must be given in the miner's
// label order, joined by " & ".
bool HasRule(const TZSRuleBase& rules, const std::string& antecedent, const std::string& consequent) {
  for (int32_t i = 0; i < rules.Count(); ++i)
    if (rules.Rule(i).Antecedent == antecedent && rules.Rule(i).Consequent == consequent) return true;
  return false;
}

}  // namespace

TEST(ZSMinerThresholds, SupportAndConfidenceEqualToTheMinimumAreKept) {
  const auto dataset = MakeDataset(ThresholdTable());
  // y=1 holds in 3 of 10 examples; x=1 -> y=1 has confidence 3/5.
  const MinedRun atMinimum = Mine(*dataset, Params(0.3, 0.6, 2, 1));
  EXPECT_THAT(atMinimum.ItemLabels, ::testing::Contains("y=1"));
  EXPECT_TRUE(HasRule(*atMinimum.Rules, "x=1", "y=1"));
  // The item y=1 still reaches its support here; only the rule falls, as 0.6 is below 0.61.
  const MinedRun above = Mine(*dataset, Params(0.3, 0.61, 2, 1));
  EXPECT_FALSE(HasRule(*above.Rules, "x=1", "y=1"));
  // With ten examples, 0.31 takes at least 4 of them, so y=1 with its 3 is already dropped as an
  // item.
  const MinedRun higherSupport = Mine(*dataset, Params(0.31, 0.6, 2, 1));
  EXPECT_THAT(higherSupport.ItemLabels, ::testing::Not(::testing::Contains("y=1")));
}

TEST(ZSMinerThresholds, NoItemReachingTheSupportGivesNoItemsetAndNoRule) {
  const auto dataset = MakeDataset(ThresholdTable());
  // The commonest items, y=0 and z=0, hold in 7 of 10 examples, well short of 0.95.
  const MinedRun run = Mine(*dataset, Params(0.95, 0.0, 4, 3));
  EXPECT_TRUE(run.ItemLabels.empty());
  EXPECT_EQ(run.FrequentItemsets, 0);
  EXPECT_EQ(run.Rules->Count(), 0);
}

TEST(ZSMinerThresholds, TheSmallestRuleLengthExploresPairsOnly) {
  const SourceTable table = RandomTable(11, 60, 6);
  const auto dataset = MakeDataset(table);
  const MinedRun run = Mine(*dataset, Params(0.05, 0.0, 2, 1));
  // Without a rule the loop below would pass having checked nothing.
  ASSERT_GT(run.Rules->Count(), 0);
  for (int32_t i = 0; i < run.Rules->Count(); ++i) {
    EXPECT_EQ(run.Rules->Rule(i).AntecedentLength, 1);
    EXPECT_EQ(run.Rules->Rule(i).ConsequentLength, 1);
  }
}

// Every example holds every item: each itemset of k items gives all its
// 2^k - 2 rules, or k of them with one item in the consequent.
TEST(ZSMinerThresholds, AnItemsetOfKItemsGivesAtMostTwoToTheKMinusTwoRules) {
  SourceTable table;
  for (const char* name : {"p", "q", "r", "s"}) table.Attributes.push_back({name, true, {{1, "t"}}, {1, 1, 1}});
  const auto dataset = MakeDataset(table);
  struct Case {
    int32_t Consequent;
    int32_t RulesOfFour;
  };
  // Four items give 4 rules with one item in the consequent, 6 with two and 4 with three: a limit
  // of 1 gives 4, of 2 gives 10, and of 3 gives 14 = 2^4 - 2.
  for (const Case c : {Case{3, 14}, Case{1, 4}, Case{2, 10}}) {
    const MinedRun run = Mine(*dataset, Params(0.5, 0.0, 4, c.Consequent));
    int32_t ofFour = 0;
    for (int32_t i = 0; i < run.Rules->Count(); ++i) ofFour += run.Rules->Rule(i).Length == 4;
    EXPECT_EQ(ofFour, c.RulesOfFour) << c.Consequent;
    // Six pairs, four triples and one set of four; single items are not counted as itemsets.
    EXPECT_EQ(run.FrequentItemsets, 6 + 4 + 1);
  }
}

TEST(ZSMinerThresholds, ParametersThatLeaveConfidenceUndefinedAreRefused) {
  const auto dataset = MakeDataset(ThresholdTable());
  struct Case {
    TZSAssocParameters P;
    int32_t Examples;
    const char* Message;
  };
  // Each row breaks one precondition. NaN needs its own row because every ordered comparison with
  // it is false, so a check written as "support <= 0" would let it through.
  const Case cases[] = {
      {Params(0.0, 0.5, 3, 1), 10, MsgSupportNotPositive},
      {Params(-0.1, 0.5, 3, 1), 10, MsgSupportNotPositive},
      {Params(std::nan(""), 0.5, 3, 1), 10, MsgSupportNotPositive},
      {Params(0.1, 0.5, 1, 1), 10, MsgRuleLengthTooSmall},
      {Params(0.1, 0.5, 3, 1), 0, MsgNoLearningExample},
  };
  for (const Case& c : cases) {
    try {
      // The refusal has to come from the constructor, since Run is not called in this loop.
      TZSAssocLearning miner(AllAttributes(*dataset), c.Examples, std::make_unique<TZSAssocParameters>(c.P));
      ADD_FAILURE() << "accepted: " << c.Message;
    } catch (const EInvalidArgument& e) {
      EXPECT_STREQ(e.what(), c.Message);
    }
  }
  // a learning list of another size than the count the miner was made for
  TZSAssocLearning miner(AllAttributes(*dataset), 10, std::make_unique<TZSAssocParameters>(Params(0.1, 0.5, 3, 1)));
  TListeIndividus shorter(9);
  shorter.FillAll();
  // The list arrives only with Run, so a mismatch with the count given to the constructor can be
  // noticed no earlier.
  EXPECT_THROW(miner.Run(shorter), EInvalidArgument);
}

TEST(ZSMinerThresholds, TheConstructorRaisesTheRuleLengthToTheNumberOfLevels) {
  const auto dataset = MakeDataset(ThresholdTable());
  TZSAssocLearning miner(AllAttributes(*dataset), 10, std::make_unique<TZSAssocParameters>(Params(0.1, 0.5, 3, 2)));
  // A rule length of 3 with consequents of up to 2 items becomes 4, matching the four levels.
  // Callers reading MaxRuleLength back may therefore find more than they set.
  EXPECT_EQ(miner.Parameters->MaxRuleLength, 4);
  EXPECT_EQ(miner.Levels.size(), 4u);
  // Level 0 already has the full example count before any Run.
  EXPECT_EQ(miner.Levels[0]->SupportCount(), 10);
  EXPECT_EQ(miner.RuleBase->Beta, 1.0);
}

// ---------------------------------------------------------------- rule texts and measures

TEST(ZSMinerRules, TextsListLabelsInCaseInsensitiveOrderWhateverTheItemOrder) {
  // "b" is the rarest item, so it comes first in the item list and in memo keys
  SourceTable t;
  // Code 0 has no label and gives no item. The counts are 2 for b, 3 for C and 4 for a, which sets
  // the item order; b reaches the minimum of 0.5 exactly.
  t.Attributes.push_back({"b", true, {{1, "1"}}, {1, 1, 0, 0}});
  t.Attributes.push_back({"C", true, {{1, "1"}}, {1, 1, 1, 0}});
  t.Attributes.push_back({"a", true, {{1, "1"}}, {1, 1, 1, 1}});
  const auto dataset = MakeDataset(t);
  const MinedRun run = Mine(*dataset, Params(0.5, 0.0, 3, 2));
  EXPECT_EQ(run.ItemLabels, (std::vector<std::string>{"b=1", "C=1", "a=1"}));
  // Item order would give "b=1 & a=1" here, and a case-sensitive sort would put C=1 before a=1 in
  // the next rule.
  EXPECT_TRUE(HasRule(*run.Rules, "a=1 & b=1", "C=1"));
  EXPECT_TRUE(HasRule(*run.Rules, "b=1", "a=1 & C=1"));
  EXPECT_TRUE(HasRule(*run.Rules, "a=1", "b=1 & C=1"));
}

TEST(ZSMinerRules, MeasuresOfAWorkedExample) {
  // n = 10, c(XY) = 3, c(X) = 4, c(Y) = 5
  const TRuleMeasures m = ComputeRuleMeasures(3, 4, 5, 10);
  EXPECT_DOUBLE_EQ(m.Support, 0.3);
  EXPECT_DOUBLE_EQ(m.Confidence, 0.75);
  EXPECT_DOUBLE_EQ(m.Recall, 0.6);
  EXPECT_DOUBLE_EQ(m.Lift, 1.5);
  EXPECT_DOUBLE_EQ(m.Conviction, (1 - 6.0 / 12) / (1 - 4.0 / 6));
  EXPECT_DOUBLE_EQ(FMeasureOf(0.75, 0.6, 1.0), 2 * 0.45 / 1.35);
  // The formula is (1 + beta^2) * P * R / (beta^2 * P + R). For beta 2 that is 5 * 0.45 / (4 *
  // 0.75 + 0.6) = 0.625, closer to the recall than the value for beta 1.
  EXPECT_DOUBLE_EQ(FMeasureOf(0.75, 0.6, 2.0), 5 * 0.45 / 3.6);
  EXPECT_DOUBLE_EQ(FMeasureOf(0.75, 0.6, 0.0), 0.75);  // beta 0: the confidence
}

TEST(ZSMinerRules, ConvictionStaysFiniteWhenTheConfidenceIsOne) {
  for (int32_t c : {1, 7, 1000}) {
    const TRuleMeasures m = ComputeRuleMeasures(c, c, c, c);
    EXPECT_DOUBLE_EQ(m.Confidence, 1.0);
    EXPECT_TRUE(std::isfinite(m.Conviction));
    // Unsmoothed, both 1 - share terms would be 0 and the quotient undefined. With the added
    // counts they are equal and above zero, for c = 7 both 1 - 8/9, so the conviction is 1.
    EXPECT_DOUBLE_EQ(m.Conviction, (1 - (c + 1.0) / (c + 2.0)) / (1 - (c + 1.0) / (c + 2.0)));
  }
}

TEST(ZSMinerRules, FMeasureFollowsTheBetaOfTheRuleBase) {
  const auto dataset = MakeDataset(ThresholdTable());
  const MinedRun run = Mine(*dataset, Params(0.1, 0.5, 3, 1, 2.0));
  ASSERT_GT(run.Rules->Count(), 0);
  const TZSRule& rule = run.Rules->Rule(0);
  EXPECT_DOUBLE_EQ(rule.FMeasure(), FMeasureOf(rule.Confidence, rule.Recall, 2.0));
  run.Rules->Beta = 0.5;
  // The same rule, not mined again, must answer with the new beta, so a value stored at mining
  // time would fail here.
  EXPECT_DOUBLE_EQ(rule.FMeasure(), FMeasureOf(rule.Confidence, rule.Recall, 0.5));
}

// Each viewer column orders the rules by its key; key 0 gives back the
// numbering after any other sort.
TEST(ZSMinerRules, EverySortKeyOrdersTheRuleBase) {
  const auto dataset = MakeDataset(RandomTable(3, 80, 7));
  const MinedRun run = Mine(*dataset, Params(0.05, 0.2, 4, 2));
  TZSRuleBase& rules = *run.Rules;
  ASSERT_GT(rules.Count(), 20);
  using R = TZSRule;
  // for each key: "a may come before b" (not strictly after)
  const std::function<bool(const R&, const R&)> inOrder[] = {
      [](const R& a, const R& b) { return a.Id < b.Id; },
      [](const R& a, const R& b) {
        return std::tie(a.AntecedentLength, a.Antecedent) <= std::tie(b.AntecedentLength, b.Antecedent);
      },
      [](const R& a, const R& b) {
        return std::tie(a.ConsequentLength, a.Consequent) <= std::tie(b.ConsequentLength, b.Consequent);
      },
      [](const R& a, const R& b) { return a.Length <= b.Length; },
      [](const R& a, const R& b) { return a.Support >= b.Support; },
      [](const R& a, const R& b) { return a.Confidence >= b.Confidence; },
      [](const R& a, const R& b) { return a.Recall >= b.Recall; },
      [](const R& a, const R& b) { return a.FMeasure() >= b.FMeasure(); },
      [](const R& a, const R& b) { return a.Lift >= b.Lift; },
      [](const R& a, const R& b) { return a.Conviction >= b.Conviction; },
  };
  // Counting down leaves key 0 for last, so the numbering has to be restored from an order that
  // nine other sorts have changed. The predicates are indexed by key, so a new key needs an entry
  // at its own index.
  for (int32_t key = 9; key >= 0; --key) {
    rules.Sort(key);
    for (int32_t i = 1; i < rules.Count(); ++i)
      ASSERT_TRUE(inOrder[key](rules.Rule(i - 1), rules.Rule(i))) << "key " << key << " at " << i;
  }
  for (int32_t i = 0; i < rules.Count(); ++i) EXPECT_EQ(rules.Rule(i).Id, i + 1);
  // Ordinal text order: upper-case letters sort before lower-case ones.
  rules.Sort(-1);
  // Key -1 gives the default order that ExpectSameRules requires of a fresh rule base: consequent,
  // then antecedent length, then antecedent.
  for (int32_t i = 1; i < rules.Count(); ++i) {
    const R& a = rules.Rule(i - 1);
    const R& b = rules.Rule(i);
    ASSERT_LE(std::tie(a.Consequent, a.AntecedentLength, a.Antecedent),
              std::tie(b.Consequent, b.AntecedentLength, b.Antecedent));
  }
}
