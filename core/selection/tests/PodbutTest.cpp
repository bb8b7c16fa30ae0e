// PODBUT: the separation counts by grouping against the scan of every pair,
// the choice of the attributes and the report.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/selection/UCalcTentativePODBUT.h"
#include "core/selection/tests/SelectionFixtures.h"
#include "platform/Random.h"
#include "platform/ScriptedPort.h"

using namespace varnel;
using namespace varnel::seltest;

namespace {

// The pairs a < b of different classes that some attribute of the set
// separates, counted pair by pair as the values are stored.
int64_t ScanPairs(const TAttributeList& set, const TDataVar& cls, int32_t n) {
  int64_t count = 0;
  for (int32_t a = 1; a <= n; ++a)
    for (int32_t b = a + 1; b <= n; ++b) {
      if (cls.GetValue(a) == cls.GetValue(b)) continue;
      if (std::any_of(set.begin(), set.end(), [&](const TDataVar* v) { return v->GetValue(a) != v->GetValue(b); }))
        ++count;
    }
  return count;
}

bool Contains(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

}  // namespace

TEST(Podbut, GroupingCountsEqualThePairScan) {
  platform::RandomSeed(17);
  SelectionSet set;
  const int32_t n = 120;
  std::vector<float> cls, d1, d2, c1;
  for (int32_t e = 0; e < n; ++e) {
    cls.push_back(float(platform::RandomBelow(3) + 1));
    d1.push_back(float(platform::RandomBelow(2) + 1));
    d2.push_back(float(platform::RandomBelow(4) + 1));
    // continuous values close to each other: equal only where stored equal
    c1.push_back(1.0f + float(platform::RandomBelow(5)) * 1e-7f);
  }
  TDataVar* a = set.Discrete("d1", 2, d1);
  TDataVar* b = set.Discrete("d2", 4, d2);
  TDataVar* c = set.Continuous("c1", c1);
  TDataVar* k = set.Discrete("class", 3, cls, false);
  TPairGrouping pairs(n, *k);
  EXPECT_EQ(pairs.SeparationCount({}), 0);
  for (const TAttributeList& s : {TAttributeList{a}, TAttributeList{b}, TAttributeList{c}, TAttributeList{a, b},
                                  TAttributeList{a, c}, TAttributeList{a, b, c}})
    EXPECT_EQ(pairs.SeparationCount(s), ScanPairs(s, *k, n)) << JoinNames(s, ",");
  EXPECT_EQ(pairs.DifferentClassPairs() - pairs.SeparationCount({a, b}), [&] {
    pairs.Group({a});
    return pairs.UnseparatedPairsWith(b);
  }());
}

TEST(Podbut, AnAttributeThatSeparatesEveryPairAloneIsChosenAndTheSearchStops) {
  platform::ScopedScriptedPort port;
  SelectionSet set;
  // x and y leave examples 1 and 4 together: key is essential, and enough.
  set.Discrete("x", 2, {1, 1, 2, 1, 1, 2});
  set.Discrete("key", 2, {1, 1, 1, 2, 2, 2});
  set.Discrete("y", 3, {1, 2, 1, 1, 2, 1});
  set.SetClass(set.Discrete("class", 2, {1, 1, 1, 2, 2, 2}, false));
  auto podbut = std::make_shared<TSelectingVariable>(&set.Grid, set.Candidates(), set.Grid.GetClassAttribute(), 6);
  podbut->Run(nullptr, false, true);
  EXPECT_EQ(JoinNames(podbut->Chosen, ","), "key");
  EXPECT_EQ(podbut->Done, 1);
  const auto& r = podbut->Report;
  EXPECT_EQ(r.front(), "Initialisation de l'ensemble des couples d'objets de classe distincte");
  EXPECT_TRUE(Contains(r, "PDBut(S)=9"));
  EXPECT_TRUE(Contains(r, "S' = {key}"));
  EXPECT_TRUE(Contains(r, "S = {x,y}"));
  EXPECT_TRUE(Contains(r, "0 éléments"));
  EXPECT_TRUE(Contains(r, "Le PDBut Total de (S')=9"));
  EXPECT_TRUE(Contains(r, "PDOBut(key,S'-{key})=9"));
  EXPECT_FALSE(Contains(r, "Selection des variables restantes"));  // nothing left to separate
  EXPECT_EQ(port.Results.at(0)->WindowClass(), "TFrmPDBut");
}

TEST(Podbut, RemainingAttributesAreAddedByTheirCouplesThenRedundantOnesRemoved) {
  platform::ScopedScriptedPort port;
  platform::RandomSeed(3);
  // No attribute is essential (a and b copy each other); a and b separate
  // class 1 from 2, c and d class 2 from 3 (d a copy of c).
  SelectionSet set;
  set.Discrete("a", 2, {1, 1, 2, 2, 2, 2});
  set.Discrete("b", 2, {1, 1, 2, 2, 2, 2});
  set.Discrete("c", 2, {1, 1, 1, 1, 2, 2});
  set.Discrete("d", 2, {1, 1, 1, 1, 2, 2});
  set.SetClass(set.Discrete("class", 3, {1, 1, 2, 2, 3, 3}, false));
  TSelectingVariable podbut(&set.Grid, set.Candidates(), set.Grid.GetClassAttribute(), 6);
  podbut.Run(nullptr, false, false);
  ASSERT_EQ(podbut.Chosen.size(), 2u);
  std::string names = podbut.Chosen[0]->Name + podbut.Chosen[1]->Name;
  std::sort(names.begin(), names.end());
  EXPECT_TRUE(names == "ac" || names == "ad" || names == "bc" || names == "bd") << names;
  const auto& r = podbut.Report;
  EXPECT_TRUE(Contains(r, "S' = {}"));
  EXPECT_TRUE(Contains(r, "PDBut(S)=12"));
  EXPECT_TRUE(Contains(r, "12 couple(s) d'objets à observer:"));
  // All four tie on couples (8 each), then on their own separations: drawn
  // at random; then the two of the other side tie on the 4 couples left.
  EXPECT_TRUE(Contains(r, "PDOBut max = 8"));
  EXPECT_TRUE(Contains(r, "Il y a 4 Variable(s) de S' dont le PDOBut est maximal"));
  EXPECT_TRUE(Contains(r, "PDOBut max = 4"));
  EXPECT_TRUE(Contains(r, "Il y a 2 Variable(s) de S' dont le PDOBut est maximal"));
  EXPECT_TRUE(Contains(r, "a(8),"));
  EXPECT_TRUE(Contains(r, "d(8)"));
  EXPECT_EQ(std::count_if(r.begin(), r.end(), [](const std::string& l) { return l.find("est choisie arbitrairement") != std::string::npos; }), 2);
  EXPECT_TRUE(Contains(r, "Le PDBut Total de (S')=12"));
}

TEST(Podbut, IdenticalExamplesOfDifferentClassesAreNeverSeparated) {
  platform::ScopedScriptedPort port;
  SelectionSet set;
  set.Discrete("a", 2, {1, 1, 2});
  set.SetClass(set.Discrete("class", 2, {1, 2, 2}, false));
  TSelectingVariable podbut(&set.Grid, set.Candidates(), set.Grid.GetClassAttribute(), 3);
  podbut.Run(nullptr, false, false);
  EXPECT_EQ(JoinNames(podbut.Chosen, ","), "a");  // it separates (1,3)
  EXPECT_TRUE(Contains(podbut.Report, "PDBut(S)=1"));
  EXPECT_TRUE(Contains(podbut.Report, "1 éléments"));  // (1,2) stays, and the loop ends with S empty

  // No candidate: empty sets, nothing chosen.
  TSelectingVariable none(&set.Grid, {}, set.Grid.GetClassAttribute(), 3);
  none.Run(nullptr, false, false);
  EXPECT_TRUE(none.Chosen.empty());
  EXPECT_TRUE(Contains(none.Report, "PDBut(S)=0"));
  EXPECT_EQ(none.Done, 1);
}
