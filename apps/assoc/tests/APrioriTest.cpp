// The in-memory A PRIORI engine and its rule list: items and their
// conditions, thresholds met exactly, the consequents tried once each, the
// itemset map keyed by item indices, the refusal of a 0 % support, and the
// rule list's sort, prune, save and dataset from rules.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "apps/assoc/miners/UAssocAPriori.h"
#include "apps/assoc/miners/UAssocRuleCollect.h"
#include "apps/assoc/tests/AssocFixtures.h"
#include "apps/assoc/UFrmShowAssocRuleCommands.h"
#include "core/data/files/UNumberFormat.h"
#include "core/data/model/UExceptions.h"
#include "platform/ScriptedPort.h"

using namespace varnel;
using namespace assoctest;

namespace {

struct Mined {
  std::unique_ptr<TListeVariable> Dataset;
  std::unique_ptr<TAssocAPriori> Engine;
};

Mined MineAPriori(const SourceTable& table, double support, double confidence) {
  Mined m;
  m.Dataset = MakeDataset(table);
  std::vector<TDataVar*> attributes;
  for (int32_t k = 0; k < m.Dataset->Count(); ++k) attributes.push_back(m.Dataset->GetVariable(k));
  m.Engine = std::make_unique<TAssocAPriori>(attributes, support, confidence);
  TListeIndividus examples(m.Dataset->ExampleCount);
  examples.FillAll();
  m.Engine->Run(examples);
  return m;
}

SourceAttribute Column(std::string name, std::vector<std::pair<int32_t, std::string>> categories,
                       std::vector<float> values) {
  return SourceAttribute{std::move(name), true, std::move(categories), std::move(values)};
}

// Three attributes over eight examples; the continuous one gives no item.
SourceTable Small() {
  return {{Column("A", {{0, "p"}, {1, "q"}, {2, "r"}}, {0, 0, 0, 0, 1, 1, 2, 2}),
           Column("B", {{0, "s"}, {1, "t"}}, {0, 0, 0, 1, 1, 1, 1, 1}),
           SourceAttribute{"x", false, {}, {0.5f, 1, 2, 3, 4, 5, 6, 7}},
           Column("C", {{5, "u"}, {7, "v"}}, {5, 5, 5, 5, 7, 7, 7, 5})}};
}

std::vector<std::string> Texts(const TAssocBase& engine) {
  std::vector<std::string> out;
  for (int32_t i = 0; i < engine.Rules.Count(); ++i) out.push_back(engine.Rules.Rule(i)->RuleText());
  return out;
}

}  // namespace

TEST(APriori, ItemsThresholdsAndTheRuleTexts) {
  platform::ScopedScriptedPort port;
  // A=p holds on 4 of 8 (50 %), B=s on 3; A=p & B=s on 3: confidence of
  // B=s -> A=p is 1, of A=p -> B=s 0.75; C=u on 5, A=p & C=u on 4.
  const Mined m = MineAPriori(Small(), 37.5, 75);
  ASSERT_EQ(m.Engine->Items.size(), 7u);  // 3 + 2 categories, none for x, 2
  EXPECT_EQ(m.Engine->Items[5].Condition->GetText(), "C in [u]");
  EXPECT_EQ(m.Engine->MaxLength, 7);
  const std::vector<std::string> texts = Texts(*m.Engine);
  const std::set<std::string> got(texts.begin(), texts.end());
  // 3/8 = 37.5 % exactly is frequent; 0.75 exactly is confident.
  EXPECT_TRUE(got.count("IF B in [s] THEN A in [p]"));
  EXPECT_TRUE(got.count("IF A in [p] THEN B in [s]"));
  EXPECT_TRUE(got.count("IF A in [p] THEN C in [u]"));
  EXPECT_EQ(texts.size(), got.size());  // each consequent once
  const TAssociationRule& rule = *m.Engine->Rules.Rule(
      static_cast<int32_t>(std::find(texts.begin(), texts.end(), "IF A in [p] THEN C in [u]") - texts.begin()));
  EXPECT_EQ(rule.GetText(), "IF A in [p] THEN C in [u]\t (Supp->0.50\tConf->1.00\tLift->1.60)");
  EXPECT_EQ(rule.Length, 2);
}

// For a frequent {A, B, C} each consequent is tried once: with every example
// holding the three items and no minimum confidence, the itemset gives 6
// rules and each pair 2, 12 in all.
TEST(APriori, EachConsequentOnceAndEveryItemsetAtZeroConfidence) {
  platform::ScopedScriptedPort port;
  SourceTable all{{Column("A", {{1, "y"}}, {1, 1, 1}), Column("B", {{1, "y"}}, {1, 1, 1}),
                   Column("C", {{1, "y"}}, {1, 1, 1})}};
  const Mined m = MineAPriori(all, 50, 0);
  EXPECT_EQ(m.Engine->RuleCount, 12);
  EXPECT_EQ(m.Engine->ItemsetCount, 7);  // 2^3 - 1
  const std::vector<std::string> texts = Texts(*m.Engine);
  EXPECT_EQ(std::set<std::string>(texts.begin(), texts.end()).size(), 12u);
}

// Two labels joined with "," could read alike ("1,2" + "3" and "1" + "2,3");
// the map's keys are item indices, so such items stay apart.
TEST(APriori, ItemsetKeysAreItemIndicesNotLabels) {
  platform::ScopedScriptedPort port;
  SourceTable table{{Column("a", {{0, "1,2"}, {1, "1"}}, {0, 0, 0, 1, 1, 1, 1, 1}),
                     Column("b", {{0, "3"}, {1, "2,3"}}, {0, 0, 0, 0, 1, 1, 1, 1})}};
  const Mined m = MineAPriori(table, 10, 10);
  const std::unique_ptr<TZSRuleBase> base = RuleBaseOf(*m.Engine, 8);
  const TZSRuleBase& rules = *base;
  const SourceTable copy = table;
  const Enumeration all = EnumerateAll(copy, Params(0.1, 0.1, 2, 1));
  EXPECT_EQ(rules.Count(), static_cast<int32_t>(all.Rules.size()));
  for (int32_t i = 0; i < rules.Count(); ++i) {
    const TZSRule& r = rules.Rule(i);
    const auto same = std::find_if(all.Rules.begin(), all.Rules.end(), [&](const ExpectedRule& e) {
      return e.Antecedent == r.Antecedent && e.Consequent == r.Consequent;
    });
    ASSERT_NE(same, all.Rules.end()) << r.Antecedent << " -> " << r.Consequent;
    EXPECT_DOUBLE_EQ(r.Confidence, same->Confidence);
  }
}

TEST(APriori, ASupportOfZeroIsRefused) {
  EXPECT_THROW(TAssocAPriori({}, 0, 75), EInvalidArgument);
}

TEST(APrioriRuleList, SortPruneSaveAndZoom) {
  platform::ScopedScriptedPort port;
  const Mined m = MineAPriori(Small(), 25, 50);
  TAssocRuleList list(*m.Engine);
  const int32_t n = m.Engine->Rules.Count();
  ASSERT_GT(n, 3);
  EXPECT_EQ(list.CountText(), std::to_string(n) + " rules");
  EXPECT_EQ(list.CellText(0, 0), "1");
  EXPECT_EQ(list.CellText(0, 1), m.Engine->Rules.Rule(0)->RuleText());
  EXPECT_EQ(list.CellText(0, 3), FormatFloatFixed(m.Engine->Rules.Rule(0)->Support, 3));

  // "Support" twice: descending, then ascending.
  EXPECT_FALSE(list.ColumnClick(1));
  ASSERT_TRUE(list.ColumnClick(3));
  for (int32_t r = 1; r < n; ++r) EXPECT_GE(list.RuleAt(r - 1).Support, list.RuleAt(r).Support);
  ASSERT_TRUE(list.ColumnClick(3));
  for (int32_t r = 1; r < n; ++r) EXPECT_LE(list.RuleAt(r - 1).Support, list.RuleAt(r).Support);

  // The saved file: each rule's full text, in the engine's order.
  const std::string path = TestFile("apriori-rules.txt");
  port.Files.push_back(path);
  ASSERT_TRUE(list.Save());
  std::string want;
  for (int32_t i = 0; i < n; ++i) want += m.Engine->Rules.Rule(i)->GetText() + "\r\n";
  EXPECT_EQ(ReadBytes(path), want);
  std::filesystem::remove(path);

  // Pruning from the third displayed row keeps the two rules above it.
  const std::string first = list.RuleAt(0).RuleText(), second = list.RuleAt(1).RuleText();
  EXPECT_FALSE(list.Prune(-1));
  EXPECT_EQ(port.MessageTexts(), std::vector<std::string>{SSelectItemBefore});
  ASSERT_TRUE(list.Prune(2));
  ASSERT_EQ(m.Engine->Rules.Count(), 2);
  const std::vector<std::string> left = Texts(*m.Engine);
  EXPECT_EQ(std::set<std::string>(left.begin(), left.end()), (std::set<std::string>{first, second}));
  EXPECT_EQ(list.Order, (std::vector<int32_t>{1, 2}));
  // Pruning at the first row deletes every rule.
  ASSERT_TRUE(list.Prune(0));
  EXPECT_EQ(m.Engine->Rules.Count(), 0);
  EXPECT_EQ(list.RowCount(), 0);

  EXPECT_EQ(ZoomIn(14), 15);
  EXPECT_EQ(ZoomIn(15), 15);
  EXPECT_EQ(ZoomOut(7), 6);
  EXPECT_EQ(ZoomOut(6), 6);
}

TEST(APrioriRuleList, TheDatasetFromRules) {
  platform::ScopedScriptedPort port;
  const Mined m = MineAPriori(Small(), 37.5, 75);
  const auto data = DatasetFromRules(*m.Engine);
  ASSERT_EQ(data->Count(), 7);
  EXPECT_EQ(data->GetVariable(0)->Name, "A_p");
  EXPECT_EQ(data->GetVariable(0)->Categories->LabelOfCode(2), "consequent");
  ASSERT_EQ(data->ExampleCount, m.Engine->Rules.Count());
  for (int32_t r = 0; r < m.Engine->Rules.Count(); ++r) {
    const TAssociationRule& rule = *m.Engine->Rules.Rule(r);
    int32_t ones = 0, twos = 0;
    for (int32_t c = 0; c < data->Count(); ++c) {
      const float v = data->GetVariable(c)->GetValue(r + 1);
      ones += v == 1.0f;
      twos += v == 2.0f;
    }
    EXPECT_EQ(ones, rule.Count());
    EXPECT_EQ(twos, rule.Consequent->Count());
  }
  // A rule whose condition matches no item.
  m.Engine->Items.pop_back();
  EXPECT_THROW(
      try { DatasetFromRules(*m.Engine); } catch (const EInvalidArgument& e) {
        EXPECT_EQ(std::string(e.what()), SUnknownItemColumn);
        throw;
      },
      EInvalidArgument);
}
