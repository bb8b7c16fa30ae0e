#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/data/counting/UListeIndividus.h"
#include "core/data/counting/UProposition.h"
#include "core/data/counting/UTableauCroise.h"
#include "core/data/counting/UVecteur.h"
#include "core/data/testing/ColumnFixtures.h"
#include "core/data/testing/ErrorText.h"

using namespace varnel;
using varnel::test::ContinuousColumn;
using varnel::test::DiscreteColumn;
using varnel::test_support::ErrorText;

namespace {

// An r x c table from its cells row by row, filled column by column from
// count vectors (so the margins are summed by FillFromVectors).
std::unique_ptr<TTableauCroise> Table(int32_t r, int32_t c, const std::vector<float>& cells) {
  std::vector<TVecteur> columns(static_cast<size_t>(c), TVecteur(r));
  for (int32_t i = 1; i <= r; ++i)
    for (int32_t j = 1; j <= c; ++j)
      columns[size_t(j - 1)].SetValue(i, cells[size_t((i - 1) * c + (j - 1))]);
  std::vector<const TVecteur*> vectors;
  for (const TVecteur& v : columns) vectors.push_back(&v);
  auto t = std::make_unique<TTableauCroise>(r, c);
  t->FillFromVectors(vectors);
  return t;
}

// Every cell of the table, margins included, row by row.
std::vector<float> AllCells(const TTableauCroise& t) { return t.Cells; }

double Chi2Statistic(const TTableauCroise& t) {
  double x, p;
  t.Chi2(x, p);
  return x;
}

double Chi2PValue(const TTableauCroise& t) {
  double x, p;
  t.Chi2(x, p);
  return p;
}

}  // namespace

// ---- fills ----------------------------------------------------------------------

TEST(TableauCroise, FillFromVariablesAndExamplesCountKnownPairsOnly) {
  // Rows: codes 10, 20 (positions 1, 2); columns: codes 1, 3, 7 (positions 1..3).
  const float m = -99999.0f;
  auto y = DiscreteColumn("y", {{10, "a"}, {20, "b"}}, {10, 10, 20, 20, m, 20, 10, 20, 15});
  auto x = DiscreteColumn("x", {{1, "p"}, {3, "q"}, {7, "r"}}, {1, 3, 7.5f, 7, 3, m, 1, 2, 1});
  // Example 5: missing class; 6: missing attribute; 8: code 2 is no category of
  // x; 9: code 15 is none of y. Example 3 is 7.5, whose integer part is code 7.
  TTableauCroise t(2, 3);
  t.FillFromVariables(9, *y, *x);
  const std::vector<float> expected = {5, 2, 1, 2,   // n, then the column margins
                                       3, 2, 1, 0,   // row a: n_10, then cells
                                       2, 0, 0, 2};  // row b
  EXPECT_EQ(AllCells(t), expected);

  TListeIndividus list(4);
  for (int32_t i = 1; i <= 4; ++i) list.Put(i, 10 - 2 * i);  // 8, 6, 4, 2
  t.FillFromExamples(list, *y, *x);
  EXPECT_EQ(AllCells(t), (std::vector<float>{2, 0, 1, 1, 1, 0, 1, 0, 1, 0, 0, 1}));

  // A second fill starts from an empty table.
  t.FillFromVariables(2, *y, *x);
  EXPECT_EQ(t.GetValue(0, 0), 2.0f);
  EXPECT_EQ(t.GetValue(1, 1), 1.0f);
  EXPECT_EQ(t.GetValue(2, 3), 0.0f);
}

TEST(TableauCroise, FillErrorsLeaveTheTableAsItWas) {
  auto y = DiscreteColumn("y", {{1, "a"}, {2, "b"}}, {1, 2, 2});
  auto x = DiscreteColumn("x", {{1, "p"}, {2, "q"}}, {1, 1, 2});
  TTableauCroise t(2, 2);
  t.FillFromVariables(3, *y, *x);
  const std::vector<float> before = AllCells(t);

  TTableauCroise wide(2, 3);
  EXPECT_EQ(ErrorText([&] { wide.FillFromVariables(3, *y, *x); }), "Wrong range of dynamic table");
  EXPECT_EQ(ErrorText([&] { t.FillFromVariables(4, *y, *x); }), "Wrong range of dynamic table");
  TListeIndividus bad(3);
  bad.FillAll();
  bad.Put(2, 7);  // not an example of the columns
  EXPECT_EQ(ErrorText([&] { t.FillFromExamples(bad, *y, *x); }), "Wrong range of dynamic table");
  EXPECT_EQ(AllCells(t), before);

  TVecteur two(2), three(3);
  std::vector<const TVecteur*> wrongK = {&two, &three};
  std::vector<const TVecteur*> tooFew = {&two};
  EXPECT_EQ(ErrorText([&] { t.FillFromVectors(wrongK); }),
            "Paramètres de tableaux-vecteurs incompatibles");
  EXPECT_EQ(ErrorText([&] { t.FillFromVectors(tooFew); }),
            "Paramètres de tableaux-vecteurs incompatibles");
  EXPECT_EQ(AllCells(t), before);
}

TEST(TableauCroise, FillFromVectorsSumsTheMarginsAndFillExpectedUsesThem) {
  auto t = Table(2, 3, {8, 0, 3, 2, 0, 9});
  EXPECT_EQ(AllCells(*t), (std::vector<float>{22, 10, 0, 12, 11, 8, 0, 3, 11, 2, 0, 9}));

  TTableauCroise e(2, 3);
  e.FillExpected(*t);
  EXPECT_EQ(e.GetValue(0, 0), 22.0f);
  EXPECT_EQ(e.GetValue(1, 0), 11.0f);
  EXPECT_EQ(e.GetValue(0, 3), 12.0f);
  EXPECT_FLOAT_EQ(e.GetValue(1, 1), 5.0f);  // 11 x 10 / 22
  EXPECT_FLOAT_EQ(e.GetValue(2, 3), 6.0f);  // 11 x 12 / 22
  EXPECT_EQ(e.GetValue(1, 2), 0.0f);

  TTableauCroise empty(2, 3), other(3, 2);
  EXPECT_EQ(ErrorText([&] { e.FillExpected(empty); }), "Tableau vide...");
  EXPECT_EQ(ErrorText([&] { other.FillExpected(*t); }), "Tableau vide...");
}

TEST(TableauCroise, FillFromPremissesCountsTheFirstCoveringPremise) {
  auto cls = DiscreteColumn("class", {{1, "yes"}, {2, "no"}}, {1, 1, 2, 2, -99999.0f, 1});
  auto size = ContinuousColumn("size", {1, 5, 2, 8, 3, -99999.0f});
  TObjectList attributes;
  attributes.OwnsItems = false;
  attributes.Add(size.get());
  auto premises = std::make_unique<TListePremisse>();
  for (auto [threshold, op] : {std::pair{3.0f, TProposition::opLess},
                               std::pair{6.0f, TProposition::opLess}}) {
    auto p = std::make_unique<TPremisse>();
    p->AddProposition(std::make_unique<TContinuousProposition>(*size, threshold, op));
    premises->AddPremisse(std::move(p));
  }
  size->Premisses = std::move(premises);

  TListeIndividus all(6);
  all.FillAll();
  TTableauCroise t(2, 2);
  t.FillFromPremisses(all, *cls, attributes, *size);
  // Example 4 (8) is covered by none, 5 has no class, 6 no size: none counts.
  EXPECT_EQ(AllCells(t), (std::vector<float>{3, 2, 1, 2, 1, 1, 1, 1, 0}));

  TTableauCroise three(2, 3);
  EXPECT_EQ(ErrorText([&] { three.FillFromPremisses(all, *cls, attributes, *size); }),
            "Wrong matrix range for premisse calculation");
  EXPECT_EQ(ErrorText([&] { t.FillFromPremisses(all, *cls, attributes, *cls); }),
            "Wrong matrix range for premisse calculation");
  EXPECT_EQ(t.GetValue(0, 0), 3.0f);
}

// Discrete premises on one column are counted through a table by category
// code: every value the table cannot hold (a missing value, a fraction, a
// code no category has, one beyond the last category) must still land where
// the premises themselves put it.
TEST(TableauCroise, FillFromDiscretePremissesCountsAsThePremisesCover) {
  const float m = -99999.0f;
  auto cls = DiscreteColumn("class", {{2, "yes"}, {5, "no"}}, {2, 5, 2, 5, 2, 5, m, 2, 5, 2, 3, 5, 2});
  auto colour = DiscreteColumn("colour", {{1, "red"}, {2, "green"}, {4, "blue"}},
                               {1, 2, 4, 3, m, 2.5f, 1, 7, 4, 0, 1, 2, -3});
  TObjectList attributes;
  attributes.OwnsItems = false;
  attributes.Add(colour.get());
  auto premises = std::make_unique<TListePremisse>();
  for (auto [codes, op] : {std::pair{std::vector<float>{1}, TProposition::opIn},
                           std::pair{std::vector<float>{1, 2}, TProposition::opNotIn},
                           std::pair{std::vector<float>{2}, TProposition::opIn}}) {
    auto p = std::make_unique<TPremisse>();
    p->AddProposition(std::make_unique<TDiscreteProposition>(*colour, codes, op));
    premises->AddPremisse(std::move(p));
  }
  colour->Premisses = std::move(premises);
  auto& list = static_cast<TListePremisse&>(*colour->Premisses);

  TListeIndividus all(13);
  all.FillAll();
  TTableauCroise t(2, 3);
  t.FillFromPremisses(all, *cls, attributes, *colour);
  // red: 1, 7, 11; not red nor green: 3 (blue), 4 (3), 8 (7), 9 (blue),
  // 10 (0), 13 (-3); green: 2, 6 (2.5), 12; 5 is missing, 7 and 11 have no
  // class of the list.
  const std::vector<int32_t> covering = {1, 3, 2, 2, -1, 3, 1, 2, 2, 2, 1, 3, 2};
  for (int32_t e = 1; e <= 13; ++e) EXPECT_EQ(list.FirstCovering(attributes, e), covering[size_t(e - 1)]) << e;
  EXPECT_EQ(AllCells(t), (std::vector<float>{10, 1, 6, 3, 5, 1, 4, 0, 5, 0, 2, 3}));
}

// ---- entropies and gains ----------------------------------------------------------

TEST(TableauCroise, EntropiesAndGainsOfThePerfectSplit) {
  auto t = Table(2, 2, {10, 0, 0, 10});
  EXPECT_DOUBLE_EQ(t->ClassEntropy(), 1.0);
  EXPECT_DOUBLE_EQ(t->ConditionalEntropy(), 0.0);
  EXPECT_DOUBLE_EQ(t->Gain(), 1.0);
  EXPECT_DOUBLE_EQ(t->NegativeGain(), -1.0);
  EXPECT_DOUBLE_EQ(t->GainRatio(), 1.0);

  const TEntropyParameters gini{2, 0};
  EXPECT_DOUBLE_EQ(t->ClassEntropy(gini), 1.0);  // 2 x (1 - 0.5)
  EXPECT_DOUBLE_EQ(t->ConditionalEntropy(gini), 0.0);
}

TEST(TableauCroise, GeneralisedEntropiesWithSmoothing) {
  // Rows (2, 1) and (0, 1): row margin 3, 1; columns (2, 0) and (1, 1).
  auto t = Table(2, 2, {2, 1, 0, 1});
  const auto h2 = [](double p) { return -p * std::log2(p) - (1 - p) * std::log2(1 - p); };
  EXPECT_NEAR(t->ClassEntropy(), h2(0.75), 1e-12);
  EXPECT_NEAR(t->AttributeEntropy(), 1.0, 1e-12);
  EXPECT_NEAR(t->ConditionalEntropy(), 0.5 * 0 + 0.5 * 1, 1e-12);
  EXPECT_NEAR(t->GainRatio(), h2(0.75) - 0.5, 1e-12);

  // Lambda 1: p = (3 + 1) / (4 + 2) on the row margin; column 1 becomes
  // (3/4, 1/4), column 2 stays (1/2, 1/2).
  const TEntropyParameters laplace{1, 1};
  EXPECT_NEAR(t->ClassEntropy(laplace), h2(4.0 / 6), 1e-12);
  EXPECT_NEAR(t->ConditionalEntropy(laplace), 0.5 * h2(0.75) + 0.5, 1e-12);
  EXPECT_NEAR(t->Gain(laplace), h2(4.0 / 6) - 0.5 * h2(0.75) - 0.5, 1e-12);

  // Order 3: (4/3) x sum of p (1 - p^2).
  EXPECT_NEAR(t->ClassEntropy({3, 0}), 4.0 / 3 * (0.75 * (1 - 0.5625) + 0.25 * (1 - 0.0625)),
              1e-12);
  // A smoothing that leaves no positive denominator gives the column nothing.
  EXPECT_EQ(t->ConditionalEntropy({2, -1}), 0.0);
}

TEST(TableauCroise, EntropiesOfAnEmptyTable) {
  TTableauCroise t(4, 8);
  EXPECT_DOUBLE_EQ(t.ClassEntropy(), 2.0);  // log2 R
  EXPECT_DOUBLE_EQ(t.AttributeEntropy(), 3.0);  // log2 C
  EXPECT_DOUBLE_EQ(t.ConditionalEntropy(), 2.0);
  EXPECT_EQ(t.ClassEntropy({2, 0}), 1e38);
  EXPECT_EQ(t.AttributeEntropy({2, 0.5}), 1e38);
  EXPECT_EQ(t.ConditionalEntropy({0.5, 0}), 1e38);
  EXPECT_EQ(t.Gain(), 0.0);
  EXPECT_EQ(t.GainRatio(), 0.0);
}

// ---- chi-square -------------------------------------------------------------------

TEST(TableauCroise, Chi2AgreesWithR) {
  // testdata/crosstab/chi2.tsv, written by make_chi2.R beside it.
  std::ifstream in(std::string(VARNEL_TEST_DATA) + "/crosstab/chi2.tsv");
  ASSERT_TRUE(in) << "chi2.tsv not found";
  std::string line;
  std::getline(in, line);  // header
  int tables = 0;
  while (std::getline(in, line)) {
    std::istringstream s(line);
    s.imbue(std::locale::classic());
    std::string name, cellText;
    int32_t r, c, df;
    double statistic, p;
    s >> name >> r >> c >> cellText >> statistic >> df >> p;
    ASSERT_TRUE(s) << line;
    std::vector<float> cells;
    std::istringstream cs(cellText);
    for (std::string x; std::getline(cs, x, ',');) cells.push_back(std::stof(x));
    auto t = Table(r, c, cells);
    double x, pValue;
    t->Chi2(x, pValue);
    EXPECT_NEAR(x, statistic, 1e-9 * std::max(1.0, statistic)) << name;
    EXPECT_NEAR(pValue, p, 1e-7) << name;
    ++tables;
  }
  EXPECT_EQ(tables, 7);
}

TEST(TableauCroise, Chi2DegreesOfFreedomAndErrors) {
  // A 3 x 2 table with an empty row has one degree of freedom: its p-value is
  // the one-degree tail of its statistic.
  auto t = Table(3, 2, {5, 3, 0, 0, 2, 7});
  double x, p;
  t->Chi2(x, p);
  EXPECT_NEAR(p, std::erfc(std::sqrt(x / 2)), 1e-7);

  // Every example in one row: no degree of freedom left, no test (p-value 2).
  t = Table(2, 2, {4, 6, 0, 0});
  t->Chi2(x, p);
  EXPECT_EQ(x, 0.0);
  EXPECT_EQ(p, 2.0);

  EXPECT_EQ(ErrorText([] { Chi2Statistic(*Table(1, 3, {1, 2, 3})); }), "Erreur paramètres tableaux");
  EXPECT_EQ(ErrorText([] { Chi2PValue(TTableauCroise(2, 2)); }), "Tableau vide...");
}

TEST(TableauCroise, Tschuprow) {
  auto t = Table(3, 4, {12, 5, 7, 3, 4, 9, 2, 8, 6, 6, 10, 1});
  double value, p;
  t->Tschuprow(value, p);
  EXPECT_NEAR(value, Chi2Statistic(*t) / (73 * std::sqrt(6.0)), 1e-12);
  EXPECT_EQ(p, Chi2PValue(*t));
  EXPECT_EQ(t->TschuprowValue(), value);

  Table(1, 2, {3, 4})->Tschuprow(value, p);
  EXPECT_EQ(value, 0.0);
  EXPECT_EQ(p, 0.0);
  // An empty table raises in Tschuprow, and gives 0 through TschuprowValue.
  TTableauCroise empty(2, 2);
  EXPECT_EQ(ErrorText([&] { empty.Tschuprow(value, p); }), "Tableau vide...");
  EXPECT_EQ(empty.TschuprowValue(), 0.0);
  EXPECT_DOUBLE_EQ(Table(2, 2, {10, 0, 0, 10})->TschuprowValue(), 1.0);
}

TEST(TableauCroise, Chi2ContributionsShareTheStatisticWithSigns) {
  auto t = Table(2, 3, {8, 0, 3, 2, 0, 9});
  double x, p;
  auto c = t->Chi2Contributions(x, p);
  EXPECT_NEAR(x, 6.6, 1e-9);
  EXPECT_NEAR(p, Chi2PValue(*t), 1e-12);
  // Expected counts: row 1 (5, 0, 6), row 2 (5, 0, 6); each cell adds 9/5 or 9/6.
  const double a = 1.8 / 6.6, b = 1.5 / 6.6;
  EXPECT_NEAR(c->GetValue(1, 1), a, 1e-6);
  EXPECT_NEAR(c->GetValue(2, 1), -a, 1e-6);
  EXPECT_NEAR(c->GetValue(1, 3), -b, 1e-6);
  EXPECT_NEAR(c->GetValue(2, 3), b, 1e-6);
  EXPECT_EQ(c->GetValue(1, 2), 0.0f);  // no expected count
  // Margins hold the unsigned shares; the total is 1.
  EXPECT_NEAR(c->GetValue(1, 0), a + b, 1e-6);
  EXPECT_NEAR(c->GetValue(0, 1), 2 * a, 1e-6);
  EXPECT_EQ(c->GetValue(0, 2), 0.0f);
  EXPECT_FLOAT_EQ(c->GetValue(0, 0), 1.0f);

  // Independence: every share is 0; the rows and columns all count as empty,
  // which leaves (-1) x (-1) degrees of freedom and a p-value of 1.
  c = Table(2, 2, {2, 4, 3, 6})->Chi2Contributions(x, p);
  EXPECT_EQ(x, 0.0);
  EXPECT_NEAR(p, 1.0, 1e-12);
  for (float cell : c->Cells) EXPECT_EQ(cell, 0.0f);

  EXPECT_EQ(ErrorText([] {
              double x2, p2;
              Table(2, 1, {1, 2})->Chi2Contributions(x2, p2);
            }),
            "Wrong matrix range for contributions calculations");
}

// ---- mutual information --------------------------------------------------------------

TEST(TableauCroise, MutualInformationAndItsNormalisations) {
  auto perfect = Table(2, 2, {10, 0, 0, 10});
  EXPECT_DOUBLE_EQ(perfect->MutualInformation(), 1.0);
  EXPECT_DOUBLE_EQ(perfect->SymmetricalUncertainty(), 1.0);
  EXPECT_DOUBLE_EQ(perfect->NormalizedMutualInformation(), 1.0);

  auto independent = Table(2, 3, {1, 2, 3, 2, 4, 6});
  EXPECT_NEAR(independent->MutualInformation(), 0.0, 1e-12);
  EXPECT_NEAR(independent->SymmetricalUncertainty(), 0.0, 1e-12);
  EXPECT_NEAR(independent->NormalizedMutualInformation(), 0.0, 1e-12);

  // Rows (2, 1) and (0, 1): H(X) = h(0.75), H(Y) = 1, H(X,Y) = 1.5.
  auto t = Table(2, 2, {2, 1, 0, 1});
  const double h = -0.75 * std::log2(0.75) - 0.25 * std::log2(0.25);
  const double mi = h + 1 - 1.5;
  EXPECT_NEAR(t->MutualInformation(), mi, 1e-12);
  EXPECT_NEAR(t->SymmetricalUncertainty(), 2 * mi / (h + 1), 1e-12);
  EXPECT_NEAR(t->NormalizedMutualInformation(), mi / std::sqrt(h), 1e-12);
  // Mutual information equals the gain with Shannon entropies.
  EXPECT_NEAR(t->MutualInformation(), t->Gain(), 1e-12);

  // One row only: no entropy of X, so both normalisations are 0.
  auto oneRow = Table(1, 2, {3, 5});
  EXPECT_EQ(oneRow->SymmetricalUncertainty(), 0.0);  // H(X) + H(Y) > 0, but MI = 0
  EXPECT_EQ(oneRow->NormalizedMutualInformation(), 0.0);
  EXPECT_EQ(TTableauCroise(1, 1).MutualInformation(), 0.0);
  EXPECT_EQ(TTableauCroise(3, 3).SymmetricalUncertainty(), 0.0);
}

// ---- ranks ----------------------------------------------------------------------------

TEST(TableauCroise, RanksPutTheLargestCountFirstAndTheLaterOfEqualsFirst) {
  auto t = Table(3, 2, {5, 1, 5, 0, 2, 4});
  auto ranks = t->RowRanks(1);
  ASSERT_EQ(ranks->K, 3);
  EXPECT_EQ(ranks->GetValue(0), -99999.0f);
  EXPECT_EQ(ranks->GetValue(1), 2.0f);
  EXPECT_EQ(ranks->GetValue(2), 1.0f);
  EXPECT_EQ(ranks->GetValue(3), 3.0f);
  // Row margin 6, 5, 6.
  ranks = t->RowRanks(0);
  EXPECT_EQ(ranks->Data, (std::vector<float>{-99999.0f, 2, 3, 1}));
  // Column margins 12, 5.
  ranks = t->ColumnRanks();
  EXPECT_EQ(ranks->Data, (std::vector<float>{-99999.0f, 1, 2}));
}

TEST(TableauCroise, RankConcentrations) {
  // Row margin 6, 3, 1.
  auto t = Table(3, 2, {6, 0, 1, 2, 0, 1});
  EXPECT_NEAR(t->RankConcentration(0), 0.4, 1e-12);  // the majority row's error rate
  EXPECT_NEAR(t->RankConcentration(1), 0.3 * 1 + 0.1 * 2, 1e-12);
  EXPECT_NEAR(t->RankConcentration(0.5), 0.3 * 1 + 0.1 * 1.5, 1e-12);
  EXPECT_NEAR(t->RankConcentration(), 0.5, 1e-12);  // Rho 1 by default

  // Column 1 (6, 1, 0) of 7 and column 2 (0, 2, 1) of 3: Rho 1 gives
  // 0.7 x (1/7 x 1 + 0) + 0.3 x (1/3 x 1 + 0).
  EXPECT_NEAR(t->ConditionalRankConcentration(1), 0.1 + 0.1, 1e-12);
  EXPECT_NEAR(t->ConditionalRankConcentration(0), 0.7 / 7 + 0.3 / 3, 1e-12);
  EXPECT_NEAR(t->RankReduction(1), (0.5 - 0.2) / 0.5, 1e-12);
  // Column margin 7, 3: 0.3 x f(2).
  EXPECT_NEAR(t->AttributeRankConcentration(1), 0.3, 1e-12);
  EXPECT_NEAR(t->AttributeRankConcentration(0.5), 0.3, 1e-12);
  EXPECT_NEAR(t->RankReductionRatio(), 0.6 / 0.3, 1e-12);
  // A Rho so large that a term overflows leaves that column out: of three
  // equal columns, ranked 3, 2, 1, only rank 2's term (1/3 x 1) remains.
  EXPECT_NEAR(Table(1, 3, {1, 1, 1})->AttributeRankConcentration(1e300), 1.0 / 3, 1e-12);

  TTableauCroise empty(3, 2);
  EXPECT_EQ(empty.RankConcentration(), 1e308);
  EXPECT_EQ(empty.ConditionalRankConcentration(), 1e38);
  EXPECT_EQ(empty.AttributeRankConcentration(), 1e38);
}

TEST(TableauCroise, RankReductionOfASingleNonEmptyRowIsZero) {
  // All the examples in row 2: the rank concentration is 0, and the reduction
  // is 0 rather than a division by zero.
  auto t = Table(3, 2, {0, 0, 4, 5, 0, 0});
  EXPECT_EQ(t->RankConcentration(1), 0.0);
  for (double rho : {0.0, 0.5, 1.0, 2.0}) {
    EXPECT_EQ(t->RankReduction(rho), 0.0) << rho;
  }
  EXPECT_EQ(t->RankReductionRatio(), 0.0);
}

// ---- costs -------------------------------------------------------------------------------

TEST(TableauCroise, CostsOfColumnsAndTheCostGain) {
  // Columns (3, 1) and (0, 4).
  auto t = Table(2, 2, {3, 0, 1, 4});
  // Unit costs off the diagonal: the expected cost is the Gini index.
  auto unit = Table(2, 2, {0, 1, 1, 0});
  EXPECT_NEAR(t->ColumnCost(1, *unit), 1 - (0.75 * 0.75 + 0.25 * 0.25), 1e-12);
  EXPECT_NEAR(t->ColumnCost(2, *unit), 0.0, 1e-12);
  EXPECT_NEAR(t->ColumnCost(0, *unit), 1 - (0.375 * 0.375 + 0.625 * 0.625), 1e-12);
  EXPECT_NEAR(t->CostGain(*unit), t->Gain({2, 0}) / 2, 1e-12);

  // Asymmetric costs, actual class in rows: predicting class 1 for class 2
  // costs 5, class 2 for class 1 costs 1. Row margin q = (3/8, 5/8):
  // sum over k q_k sum over i q_i costs[i][k] = q1 (q2 x 5) + q2 (q1 x 1).
  auto costs = Table(2, 2, {0, 1, 5, 0});
  const double q1 = 0.375, q2 = 0.625;
  EXPECT_NEAR(t->ColumnCost(0, *costs), q1 * q2 * 5 + q2 * q1 * 1, 1e-12);
  EXPECT_NEAR(t->ColumnCost(1, *costs), 0.75 * 0.25 * 5 + 0.25 * 0.75, 1e-12);
  EXPECT_NEAR(t->CostGain(*costs),
              q1 * q2 * 6 - 0.5 * (0.75 * 0.25 * 6), 1e-12);

  EXPECT_EQ(TTableauCroise(2, 3).ColumnCost(1, *costs), 0.0);  // empty column
  EXPECT_EQ(TTableauCroise(2, 3).CostGain(*costs), 0.0);
  TTableauCroise wrong(2, 3);
  EXPECT_EQ(ErrorText([&] { t->CostGain(wrong); }), "Bad cost matrix in PRC evaluation");
  EXPECT_EQ(ErrorText([&] { Table(3, 2, {1, 2, 3, 4, 5, 6})->CostGain(*costs); }),
            "Bad cost matrix in PRC evaluation");
}
