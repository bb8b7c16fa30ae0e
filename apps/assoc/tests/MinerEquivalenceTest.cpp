// The four miners on the same discrete data: the ZS miner (with a consequent
// as long as the depth allows), the extractors MS.1 and MS.2 and the in-memory
// A PRIORI engine find the same rules with the same support, confidence and
// lift, and all of them the rules of the exhaustive enumeration.
#include <gtest/gtest.h>

#include <filesystem>
#include <tuple>

#include "apps/assoc/miners/UAssocAPriori.h"
#include "apps/assoc/miners/UAssocRuleCollect.h"
#include "apps/assoc/miners/UMSCalcAssocObject.h"
#include "apps/assoc/miners/UWSCalcAssocRule.h"
#include "apps/assoc/tests/AssocFixtures.h"
#include "core/data/testing/DataFiles.h"
#include "platform/ScriptedPort.h"

using namespace varnel;
using namespace assoctest;

namespace {

// A rule reduced to what the miners can be compared on. The order looks at the texts alone,
// consequent first, so a small difference in a measure cannot move a rule to another position.
struct Rule {
  std::string Antecedent, Consequent;
  double Support, Confidence, Lift;
  bool operator<(const Rule& o) const { return std::tie(Consequent, Antecedent) < std::tie(o.Consequent, o.Antecedent); }
};

// Each miner finds rules in its own order, so they are sorted before an index by index comparison.
// The texts are copied into std::string, which frees the result from the lifetime of the rule
// base.
std::vector<Rule> Sorted(const TZSRuleBase& rules, int32_t maxLength) {
  std::vector<Rule> out;
  for (int32_t i = 0; i < rules.Count(); ++i) {
    const TZSRule& r = rules.Rule(i);
    if (r.Length <= maxLength) out.push_back({std::string(r.Antecedent), std::string(r.Consequent), r.Support, r.Confidence, r.Lift});
  }
  std::sort(out.begin(), out.end());
  return out;
}

// The size check comes first because its failure leaves this function before want is indexed past
// its end. It leaves only this function, so the caller goes on to the next miner.
void ExpectSame(const std::vector<Rule>& got, const std::vector<Rule>& want, const char* miner) {
  SCOPED_TRACE(miner);
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < got.size(); ++i) {
    SCOPED_TRACE(want[i].Antecedent + " -> " + want[i].Consequent);
    ASSERT_EQ(got[i].Antecedent, want[i].Antecedent);
    ASSERT_EQ(got[i].Consequent, want[i].Consequent);
    EXPECT_DOUBLE_EQ(got[i].Support, want[i].Support);
    EXPECT_DOUBLE_EQ(got[i].Confidence, want[i].Confidence);
    EXPECT_DOUBLE_EQ(got[i].Lift, want[i].Lift);
  }
}

// The table is taken by value, so the caller's own keeps its continuous attributes.
SourceTable DiscreteOnly(SourceTable table) {
  std::erase_if(table.Attributes, [](const SourceAttribute& a) { return !a.Discrete; });
  return table;
}

// Thresholds in percent, as the dialogs hold them.
void ExpectFourMinersAgree(const SourceTable& table, int32_t supportPercent, int32_t confidencePercent,
                           int32_t depth) {
  SCOPED_TRACE(::testing::Message() << "support " << supportPercent << " % confidence " << confidencePercent
                                    << " % depth " << depth);
  platform::ScopedScriptedPort port;  // the A PRIORI engine's report lines
  // The enumerator, the ZS miner and the extractors take fractions, so 35 becomes 0.35; the A
  // PRIORI engine below is given the whole percentages.
  const double support = supportPercent / 100.0, confidence = confidencePercent / 100.0;
  const auto dataset = MakeDataset(table);
  const int32_t n = dataset->ExampleCount;
  TListeIndividus examples(n);
  examples.FillAll();
  const std::vector<const TDataVar*> attributes = AllAttributes(*dataset);
  const std::string file = TestFile("equivalence.rules");

  // A consequent of depth - 1 items leaves one for the antecedent: at depth 4 the split may go as
  // far as one item against three.
  const std::vector<Rule> want =
      [&] {
        const Enumeration all = EnumerateAll(table, Params(support, confidence, depth, depth - 1));
        std::vector<Rule> out;
        for (const ExpectedRule& r : all.Rules) out.push_back({std::string(r.Antecedent), std::string(r.Consequent), r.Support, r.Confidence, r.Lift});
        std::sort(out.begin(), out.end());
        return out;
      }();
  ASSERT_FALSE(want.empty()) << "a case that finds no rule shows nothing";

  const MinedRun zs = Mine(*dataset, Params(support, confidence, depth, depth - 1));
  ExpectSame(Sorted(*zs.Rules, depth), want, "ZS");

  TZSRuleBase ms1Rules(1.0);
  TMSAssocLearning ms1(attributes, file, depth, confidence, support);
  // The hook is set before Run and gathers the rules in memory, so the comparison does not depend
  // on parsing the rule file or on its rounded figures.
  ms1.OnRule = [&](const TMSFoundRule& r) { AddFoundRule(ms1Rules, r, n); };
  ms1.Run(examples);
  ExpectSame(Sorted(ms1Rules, depth), want, "MS.1");
  // Sorted drops rules longer than depth, so a miner going too deep would pass the comparison
  // above; its own counter shows the surplus.
  EXPECT_EQ(ms1.RulesSoFar(), static_cast<int32_t>(want.size()));
  EXPECT_EQ(ms1.FrequentItemsetCount(), zs.FrequentItemsets);

  TZSRuleBase ms2Rules(1.0);
  TWSAssocLearning ms2(attributes, file, n, depth, confidence, support);
  ms2.OnRule = [&](const TMSFoundRule& r) { AddFoundRule(ms2Rules, r, n); };
  ms2.Run(examples);
  ExpectSame(Sorted(ms2Rules, depth), want, "MS.2");
  EXPECT_EQ(ms2.FrequentItemsetCount, zs.FrequentItemsets);

  // A PRIORI has no depth: its rules of more items are left out here.
  std::vector<TDataVar*> mutableAttributes;
  // AllAttributes gives pointers to const, which this engine's list cannot hold, so the same
  // columns are fetched again in dataset order.
  for (int32_t k = 0; k < dataset->Count(); ++k) mutableAttributes.push_back(dataset->GetVariable(k));
  TAssocAPriori apriori(mutableAttributes, supportPercent, confidencePercent);
  apriori.Run(examples);
  ExpectSame(Sorted(*RuleBaseOf(apriori, n), depth), want, "A PRIORI");
  // Both extractors were given this one path, so a single removal is enough.
  std::filesystem::remove(file);
}

std::unique_ptr<TListeVariable> Arff(const char* name) {
  return test_support::ReadArffFile(std::string(VARNEL_TEST_DATA) + "/" + name);
}

}  // namespace

// Each dataset is a temporary that lives until the end of its statement, long enough for the table
// made from it to be used.
TEST(MinerEquivalence, PublicDatasets) {
  ExpectFourMinersAgree(FromDataset(*Arff("weather.nominal.arff")), 10, 60, 4);
  ExpectFourMinersAgree(FromDataset(*Arff("weather.nominal.arff")), 20, 90, 5);
  ExpectFourMinersAgree(FromDataset(*Arff("contact-lenses.arff")), 5, 50, 5);
  ExpectFourMinersAgree(FromDataset(*Arff("vote.arff")), 35, 90, 3);
}

// Size, thresholds and depth all vary with the seed: seed 1 gives 190 rows, support 5 %,
// confidence 45 % and depth 3; seed 4 gives 310 rows, 8 %, 60 % and depth 2, where only one item
// fits on each side.
TEST(MinerEquivalence, RandomTables) {
  for (uint32_t seed = 1; seed <= 6; ++seed) {
    SCOPED_TRACE(::testing::Message() << "seed " << seed);
    const SourceTable table = DiscreteOnly(RandomTable(seed, 150 + 40 * static_cast<int32_t>(seed), 7));
    ExpectFourMinersAgree(table, 4 + static_cast<int32_t>(seed), 40 + 5 * static_cast<int32_t>(seed),
                          2 + static_cast<int32_t>(seed % 4));
  }
}
