// Node characterisation tables and their HTML pages.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/data/counting/UListeIndividus.h"
#include "core/data/model/UListeVariable.h"
#include "core/data/testing/ColumnFixtures.h"
#include "core/methods/trees/UCalcStatDesComp.h"

using namespace varnel;

namespace {

constexpr float M = MissingValue;

// Ten examples: temp 10..100 by tens; outlook sunny on 1..6, rain on 7..10,
// and a category "overcast" that no example has; play yes on 1..4 and 7..10,
// no on 5 and 6.
struct Sample {
  // Data owns the three columns and the pointers below only refer to them, so they are valid as
  // long as the sample is.
  TListeVariable Data;
  TDataVar* Temp;
  TDataVar* Outlook;
  TDataVar* Play;
  TObjectList Attributes;
  Sample() {
    Temp = Data.AddVariable(test::ContinuousColumn("temp", {10, 20, 30, 40, 50, 60, 70, 80, 90, 100}));
    Outlook = Data.AddVariable(test::DiscreteColumn("outlook", {{1, "sunny"}, {2, "rain"}, {3, "overcast"}},
                                                    {1, 1, 1, 1, 1, 1, 2, 2, 2, 2}));
    Play = Data.AddVariable(
        test::DiscreteColumn("play", {{1, "yes"}, {2, "no"}}, {1, 1, 1, 1, 2, 2, 1, 1, 1, 1}));
    Data.ExampleCount = 10;
    // Attributes borrows the columns that Data owns. The class, play, stays out of it because
    // BuildNodeCharacterisation takes the class as a separate argument.
    Attributes.OwnsItems = false;
    Attributes.Add(Temp);
    Attributes.Add(Outlook);
  }
};

// Example numbers start at 1: List({1, 2, 3, 4}) stands for temp 10 to 40.
TListeIndividus List(std::initializer_list<int32_t> examples) { return test::ExampleList(examples); }
TListeIndividus All(int32_t n) { return test::AllExamples(n); }

// Builds one table as a node's or, without a global table, as the root's. Init comes before
// SetGlobal because the strength compares the node's own figures with the root's. The node keeps a
// pointer to the root's table, so the root must outlive it.
template <class T>
std::unique_ptr<T> Table(TDataVar& attribute, const TListeIndividus& examples, const T* global = nullptr,
                         bool isClass = false) {
  auto table = std::make_unique<T>(attribute, isClass);
  table->Init(examples);
  if (global) table->SetGlobal(*global);
  return table;
}

}  // namespace

TEST(StatDes, ContinuousTestValueOfTheMeanWithoutReplacement) {
  Sample s;
  auto root = Table<TStatDesContinue>(*s.Temp, All(10));
  EXPECT_EQ(root->Count, 10);
  EXPECT_DOUBLE_EQ(root->Mean, 55);
  // The variance divides by the number of values, not by one less: the squared deviations from 55
  // add up to 8250, and 8250 / 10 = 825.
  EXPECT_NEAR(root->StdDev, std::sqrt(825.0), 1e-12);
  EXPECT_EQ(root->Strength, 0);

  // The variance of the node's mean has the factor (N - n) / (N - 1) for drawing n of N without
  // replacement, here 6 / 9. It falls to 0 when the node is the whole set, where the strength must
  // be 0 and not 0 / 0.
  auto node = Table<TStatDesContinue>(*s.Temp, List({1, 2, 3, 4}), root.get());
  EXPECT_EQ(node->Count, 4);
  EXPECT_DOUBLE_EQ(node->Mean, 25);
  EXPECT_NEAR(node->StdDev, std::sqrt(125.0), 1e-12);
  // (25 - 55) / sqrt((10 - 4) / 9 x 825 / 4)
  EXPECT_NEAR(node->Strength, -30 / std::sqrt(6.0 / 9 * 825 / 4), 1e-12);
  EXPECT_EQ(node->Global, root.get());
  // -30 / sqrt(137.5) is -2.558, shown with two decimals, while the averages get four.
  EXPECT_EQ(node->GetHTML(),
            "<td align=\"left\">temp</td><td align=\"right\">-2.56</td><td align=\"right\">25.0000</td>"
            "<td align=\"right\">55.0000</td>");
  // The root has nothing to compare with: its own average stands in the local column, and the
  // strength and the global average are dashes.
  EXPECT_EQ(root->GetHTML(),
            "<td align=\"left\">temp</td><td align=\"center\"> - </td><td align=\"right\">55.0000</td>"
            "<td align=\"center\"> - </td>");

  // The whole learning set as a node: no difference.
  EXPECT_EQ(Table<TStatDesContinue>(*s.Temp, All(10), root.get())->Strength, 0);
  // An empty node.
  auto empty = Table<TStatDesContinue>(*s.Temp, TListeIndividus(), root.get());
  // Without values the mean would be 0 / 0; an empty node reports zeros instead, so nothing
  // undefined reaches the pages or the sort.
  EXPECT_EQ(empty->Mean, 0);
  EXPECT_EQ(empty->StdDev, 0);
  EXPECT_EQ(empty->Strength, 0);
}

TEST(StatDes, AConstantContinuousAttributeHasStrengthZeroEverywhere) {
  TListeVariable data;
  // 0.1 has no exact binary form, so sums of it may be rounded. The deviation must still be
  // exactly 0, since a tiny remainder as divisor would give a constant attribute an arbitrary
  // strength.
  TDataVar* c = data.AddVariable(test::ContinuousColumn("c", std::vector<float>(50, 0.1f)));
  auto root = Table<TStatDesContinue>(*c, All(50));
  EXPECT_EQ(root->StdDev, 0);
  // Nodes of one, three and seven examples, as rounding may depend on how many values are summed.
  for (auto examples : {std::vector<int32_t>{1}, {2, 3, 4}, {5, 6, 7, 8, 9, 10, 11}}) {
    TListeIndividus list(int32_t(examples.size()));
    // Positions in the list start at 1, the vector's at 0.
    for (size_t i = 0; i < examples.size(); ++i) list.Put(int32_t(i) + 1, examples[i]);
    auto node = Table<TStatDesContinue>(*c, list, root.get());
    EXPECT_EQ(node->Strength, 0);
    EXPECT_FALSE(std::isnan(node->Strength));
  }
}

TEST(StatDes, MissingContinuousValuesTakeNoPart) {
  TListeVariable data;
  TDataVar* c = data.AddVariable(test::ContinuousColumn("c", {1, M, 3, M, 5, 7}));
  auto root = Table<TStatDesContinue>(*c, All(6));
  EXPECT_EQ(root->Count, 6);
  // Count takes in all six examples, ValueCount only the four with a value: 1, 3, 5 and 7. Their
  // mean is 4 and their variance (9 + 1 + 1 + 9) / 4 = 5.
  EXPECT_EQ(root->ValueCount, 4);
  EXPECT_DOUBLE_EQ(root->Mean, 4);
  EXPECT_DOUBLE_EQ(root->StdDev, std::sqrt(5.0));
  auto node = Table<TStatDesContinue>(*c, List({1, 2, 3}), root.get());
  EXPECT_EQ(node->ValueCount, 2);
  EXPECT_DOUBLE_EQ(node->Mean, 2);
  // The formula runs on the numbers of values, N = 4 and n = 2, not on the 6 and 3 examples. That
  // gives (2 - 4) / sqrt(2 / 3 x 5 / 2), about -1.55.
  EXPECT_NEAR(node->Strength, -2 / std::sqrt(2.0 / 3 * 5 / 2), 1e-12);
  // Both examples lack a value, so the node has examples but behaves like an empty one.
  auto unknown = Table<TStatDesContinue>(*c, List({2, 4}), root.get());
  EXPECT_EQ(unknown->Mean, 0);
  EXPECT_EQ(unknown->Strength, 0);
}

TEST(StatDes, DiscreteDivergenceAndCategoryTestValues) {
  Sample s;
  auto root = Table<TStatDesDiscret>(*s.Play, All(10), nullptr, true);
  // Element 0 is the total and the categories follow in their order: 8 yes and 2 no.
  EXPECT_EQ(root->Counts.Data, (std::vector<float>{10, 8, 2}));
  // No example of the node has "no", so that category's term in the divergence has a share of 0
  // and must count as 0, though the logarithm of 0 is undefined.
  auto node = Table<TStatDesDiscret>(*s.Play, List({1, 2, 3, 4}), root.get(), true);
  EXPECT_EQ(node->Counts.Data, (std::vector<float>{4, 4, 0}));
  // (4/10) x (1 x log2(1/0.8))
  EXPECT_NEAR(node->Strength, 0.4 * std::log2(1 / 0.8), 1e-6);
  // yes: E = 3.2, V = 2/9 x 8 x 0.4 x 0.6; no: E = 0.8, V = 8/9 x 2 x 0.4 x 0.6
  const double v = 2.0 / 9 * 8 * 0.24;
  // The node has 4 yes where 3.2 are expected, hence 0.8 over the deviation. With two categories
  // the variances are equal, so "no" gets the same value with the opposite sign. The vectors hold
  // floats, which is why the tolerance is wider than for the means.
  EXPECT_NEAR(node->CategoryStrengths.GetValue(1), 0.8 / std::sqrt(v), 1e-5);
  EXPECT_NEAR(node->CategoryStrengths.GetValue(2), -0.8 / std::sqrt(v), 1e-5);
  // The heading shows 0.4 x log2(1.25) = 0.1288. In the row of yes, the local share is 4 of 4, the
  // global share 8 of 10, and the recall 4 of the root's 8, so 50%.
  EXPECT_EQ(node->GetHTML(),
            "<table align=\"center\" border=0 bgcolor=\"#FF9191\" cellspacing=1 cellpadding=2 align=\"100%\">"
            "<tr><th colspan=5>play ( 0.1288 )</th></tr>"
            "<tr><td width=\"100\" align=\"center\">Values</td><td width=\"50\" align=\"center\" "
            "bgcolor=\"#60CAB3\">Strength</td><td width=\"70\" align=\"center\">Local Dist.</td><td "
            "width=\"70\" align=\"center\">Global Dist.</td><td width=\"50\" align=\"center\">Recall</td></tr>"
            "<tr bgcolor=\"#EFEFEF\"><td align=\"left\">yes</td><td align=\"right\" bgcolor=\"#E0E0E0\">1.22</td>"
            "<td align=\"right\">4 (100%)</td><td align=\"right\">8 (80%)</td><td align=\"right\">50%</td></tr>"
            "<tr bgcolor=\"#EFEFEF\"><td align=\"left\">no</td><td align=\"right\" bgcolor=\"#E0E0E0\">-1.22</td>"
            "<td align=\"right\">0 (0%)</td><td align=\"right\">2 (20%)</td><td align=\"right\">0%</td></tr>"
            "</table>");
}

TEST(StatDes, ASameDistributionAsTheRootHasNoStrength) {
  Sample s;
  auto root = Table<TStatDesDiscret>(*s.Play, All(10));
  auto node = Table<TStatDesDiscret>(*s.Play, List({1, 2, 5, 7, 8}), root.get());  // 4 yes, 1 no
  // The shares agree only up to rounding, hence a tolerance; the cases without variance below must
  // be exactly 0.
  EXPECT_NEAR(node->Strength, 0, 1e-9);
  EXPECT_NEAR(node->CategoryStrengths.GetValue(1), 0, 1e-6);
  EXPECT_NEAR(node->CategoryStrengths.GetValue(2), 0, 1e-6);
  // The whole set, and a set of one example: no variance.
  auto whole = Table<TStatDesDiscret>(*s.Play, All(10), root.get());
  // With n = N the factor 1 - n / N makes each category's variance 0, and the division has to be
  // skipped.
  EXPECT_EQ(whole->CategoryStrengths.Data, (std::vector<float>{0, 0, 0}));
  // With a single example N - 1 is 0 as well, so the variance formula itself would divide by zero.
  // Category b, which no example has, must come out as 0 too.
  TListeVariable one;
  TDataVar* c = one.AddVariable(test::DiscreteColumn("c", {{1, "a"}, {2, "b"}}, {1}));
  auto single = Table<TStatDesDiscret>(*c, All(1));
  auto same = Table<TStatDesDiscret>(*c, All(1), single.get());
  EXPECT_EQ(same->Strength, 0);
  EXPECT_EQ(same->CategoryStrengths.Data, (std::vector<float>{0, 0, 0}));
}

TEST(StatDes, TheRootShowsDashesAndAnAbsentCategoryHasNoRecall) {
  Sample s;
  auto root = Table<TStatDesDiscret>(*s.Outlook, All(10));
  EXPECT_EQ(root->Strength, 0);
  // The root's categories show a strength of 0.00 rather than a dash; only the global share and
  // the recall are dashes. A category without examples still has its row.
  const std::string rows =
      "<tr bgcolor=\"#EFEFEF\"><td align=\"left\">sunny</td><td align=\"right\" bgcolor=\"#E0E0E0\">0.00</td>"
      "<td align=\"right\">6 (60%)</td><td align=\"center\">-</td><td align=\"center\">-</td></tr>"
      "<tr bgcolor=\"#EFEFEF\"><td align=\"left\">rain</td><td align=\"right\" bgcolor=\"#E0E0E0\">0.00</td>"
      "<td align=\"right\">4 (40%)</td><td align=\"center\">-</td><td align=\"center\">-</td></tr>"
      "<tr bgcolor=\"#EFEFEF\"><td align=\"left\">overcast</td><td align=\"right\" bgcolor=\"#E0E0E0\">0.00</td>"
      "<td align=\"right\">0 (0%)</td><td align=\"center\">-</td><td align=\"center\">-</td></tr>";
  const std::string html = root->GetHTML();
  // A table that is not the class's has this background, while the class table of play above has
  // another.
  EXPECT_NE(html.find("bgcolor=\"#9FDFD1\""), std::string::npos);
  EXPECT_NE(html.find("<tr><th colspan=5>outlook ( - )</th></tr>"), std::string::npos);
  EXPECT_NE(html.find(rows), std::string::npos) << html;

  // The node has one sunny and one rain. For overcast the root's count is known, so the global
  // share is 0 (0%) and no dash, but the recall would be 0 / 0 and stays a dash.
  auto node = Table<TStatDesDiscret>(*s.Outlook, List({6, 7}), root.get());
  EXPECT_NE(node->GetHTML().find(
                "<td align=\"left\">overcast</td><td align=\"right\" bgcolor=\"#E0E0E0\">0.00</td>"
                "<td align=\"right\">0 (0%)</td><td align=\"right\">0 (0%)</td><td align=\"center\">-</td></tr>"),
            std::string::npos);
  EXPECT_NE(node->GetHTML().find("<td align=\"left\">sunny</td><td align=\"right\" bgcolor=\"#E0E0E0\">"),
            std::string::npos);
  // An empty node shows zero shares, never "nan".
  auto empty = Table<TStatDesDiscret>(*s.Outlook, TListeIndividus(), root.get());
  // The local shares would be 0 / 0 here. Both spellings are looked for, as a formatted number may
  // use either case.
  EXPECT_EQ(empty->GetHTML().find("nan"), std::string::npos);
  EXPECT_EQ(empty->GetHTML().find("NAN"), std::string::npos);
}

TEST(StatDes, NamesAndLabelsAreEscapedInTheHTML) {
  TListeVariable data;
  // The name holds both an ampersand and angle brackets: if the ampersand were replaced last, the
  // "&lt;" already written would turn into "&amp;lt;".
  TDataVar* d = data.AddVariable(test::DiscreteColumn("R&D <x>", {{1, "a<b"}, {2, "\"q\""}}, {1, 2}));
  TDataVar* c = data.AddVariable(test::ContinuousColumn("x>1 & y", {1, 2}));
  auto discrete = Table<TStatDesDiscret>(*d, All(2));
  auto continuous = Table<TStatDesContinue>(*c, All(2));
  const std::string dh = discrete->GetHTML();
  EXPECT_NE(dh.find("<th colspan=5>R&amp;D &lt;x&gt; ( - )</th>"), std::string::npos) << dh;
  EXPECT_NE(dh.find("<td align=\"left\">a&lt;b</td>"), std::string::npos);
  EXPECT_NE(dh.find("<td align=\"left\">&quot;q&quot;</td>"), std::string::npos);
  // The two kinds of table write their names separately, one in a heading and one in a cell, so
  // each is checked.
  EXPECT_NE(continuous->GetHTML().find("<td align=\"left\">x&gt;1 &amp; y</td>"), std::string::npos);
}

TEST(StatDes, ANodesCharacterisationComparesWithTheRootAndIsSortedByStrength) {
  Sample s;
  // A null root makes this list the root's own, with one table for the class and one for each
  // attribute.
  auto root = BuildNodeCharacterisation(*s.Play, s.Attributes, All(10), nullptr);
  ASSERT_EQ(root->Count(), 3);
  // The root keeps the creation order: class, then the attributes.
  EXPECT_EQ(root->Get(0)->Attribute, s.Play);
  EXPECT_TRUE(root->Get(0)->IsClassAttribute);
  EXPECT_EQ(root->Get(1)->Attribute, s.Temp);
  EXPECT_EQ(root->Get(1)->ClassName(), "TStatDesContinue");
  EXPECT_EQ(root->Get(2)->Attribute, s.Outlook);
  EXPECT_FALSE(root->Get(2)->IsClassAttribute);
  // Without a root each table keeps a strength of 0, so there is nothing to sort by.
  for (TObject* t : *root) {
    EXPECT_EQ(static_cast<TStatDes*>(t)->Global, nullptr);
    EXPECT_EQ(static_cast<TStatDes*>(t)->Strength, 0);
  }

  // Examples 7..10: rain and yes only, temp high.
  auto node = BuildNodeCharacterisation(*s.Play, s.Attributes, List({7, 8, 9, 10}), root.get());
  ASSERT_EQ(node->Count(), 3);
  for (int32_t i = 1; i < node->Count(); ++i)
    EXPECT_GE(node->Get(i - 1)->Strength, node->Get(i)->Strength);
  for (TObject* t : *node) {
    auto* table = static_cast<TStatDes*>(t);
    ASSERT_NE(table->Global, nullptr);
    // Sorting moves the node's tables to other positions than the root's, so the pairing has to
    // hold by attribute and not by index.
    EXPECT_EQ(table->Global->Attribute, table->Attribute);
    EXPECT_EQ(table->Count, 4);
  }
  // outlook: (4/10) log2(1/0.4) = 0.529; temp: (85 - 55) / sqrt(6/9 x 825/4) = 2.56;
  // play: (4/10) log2(1/0.8) = 0.129.
  EXPECT_EQ(node->Get(0)->Attribute, s.Temp);
  EXPECT_EQ(node->Get(1)->Attribute, s.Outlook);
  EXPECT_EQ(node->Get(2)->Attribute, s.Play);
  EXPECT_NEAR(node->Get(1)->Strength, 0.4 * std::log2(1 / 0.4), 1e-6);
}

TEST(StatDes, ThePagesListTheirKindOfTablesInListOrder) {
  Sample s;
  auto root = BuildNodeCharacterisation(*s.Play, s.Attributes, All(10), nullptr);
  // Only temp is continuous, so the page has a heading row and one row. The discrete page has no
  // heading row of its own, since each of its tables brings one.
  EXPECT_EQ(root->ContinuousHTML(),
            "<html><body><table align=\"center\" border=0 bgcolor=\"#ACCAF0\" cellspacing=2 cellpadding=2>"
            "<tr><th width=100>Attribute</th><th width=80>Strength</th><th width=80>Local Avg</th>"
            "<th width=80>Global Avg</th></tr>"
            "<tr><td align=\"left\">temp</td><td align=\"center\"> - </td><td align=\"right\">55.0000</td>"
            "<td align=\"center\"> - </td></tr>"
            "</table></body></html>");
  const std::string discrete = root->DiscreteHTML();
  const std::string opening =
      "<html><body><table align=\"center\" border=0 bgcolor=\"#ACCAF0\" cellspacing=2 cellpadding=2>";
  // Tables 0 and 2 are play and outlook; temp at position 1 is left out, and the others keep their
  // order. Each table is nested whole in one cell.
  EXPECT_EQ(discrete, opening + "<tr><td align=\"left\">" + root->Get(0)->GetHTML() + "</td></tr>" +
                          "<tr><td align=\"left\">" + root->Get(2)->GetHTML() + "</td></tr>" +
                          "</table></body></html>");
  // A list without tables still gives a complete page, only with no rows.
  TLstStatDesComp none;
  EXPECT_EQ(none.DiscreteHTML(), opening + "</table></body></html>");
}

TEST(StatDes, SortByStrengthIsDecreasingAndKeepsTiesInOrder) {
  Sample s;
  TLstStatDesComp list;
  // The two values of 0.5, at positions 0 and 3, are the tie, and -1 shows that the sort goes by
  // the signed value and not by its size.
  const double strengths[] = {0.5, -1, 2, 0.5, 0};
  for (double v : strengths) {
    auto t = std::make_unique<TStatDesContinue>(*s.Temp);
    // The strength is set by hand, so neither Init nor a root is needed.
    t->Strength = v;
    list.Add(std::move(t));
  }
  // The tables are told apart by address, because the tied ones have the same strength and
  // attribute. Sorting must move the tables themselves and not copy them.
  std::vector<TStatDes*> before;
  for (int32_t i = 0; i < list.Count(); ++i) before.push_back(list.Get(i));
  list.SortByStrength();
  std::vector<TStatDes*> after;
  for (int32_t i = 0; i < list.Count(); ++i) after.push_back(list.Get(i));
  // In strengths this is 2, 0.5, 0.5, 0, -1, with position 0 still before position 3.
  EXPECT_EQ(after, (std::vector<TStatDes*>{before[2], before[0], before[3], before[4], before[1]}));
}
