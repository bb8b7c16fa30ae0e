// TTableauCroise: the contingency table of two discrete attributes over a set
// of examples. Rows stand for the categories of the first attribute (in the
// learners, the class attribute), columns for those of the second (a candidate
// split attribute, or a list of premises); row 0 and column 0 hold the
// margins: [i][0] = n_i0, [0][j] = n_0j, [0][0] = n. Rows and columns are the
// positions of the categories in their attribute's category list, from 1.
//
// The same class holds the cost matrix of the class attribute (actual class in
// rows, predicted class in columns) and the confusion matrices of the test
// procedures.
//
// Beside the fills, the measures that the tree learners score their candidate
// splits with: generalised entropies, gain and gain ratio, chi-square and
// Tschuprow's coefficient, mutual information, the rank-based concentration
// family and the cost-based gain. Every measure reads the table and local
// values only, so tables may be scored from several threads at once, each on
// its own table.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "core/data/model/UObject.h"

namespace varnel {

class TDataVar;
class TListeIndividus;
class TListePremisse;
class TObjectList;
class TVecteur;

// Sentinels of the entropy-like measures of an empty table.
inline constexpr double EmptyTableEntropy = 1e38;
inline constexpr double EmptyTableRankConcentration = 1e308;

// Order Beta and smoothing Lambda of the generalised entropies. Beta = 1 is
// Shannon's entropy in bits; another Beta is Daróczy's entropy of that order
// (Beta = 2 gives twice the Gini index). Each probability is smoothed as
// (count + Lambda) / (total + m x Lambda) over m categories.
struct TEntropyParameters {
  double Beta = 1;
  double Lambda = 0;
};

// The position of the class of every entry of the list (0 for a class that is
// missing or no category), for FillFromPremisses; empty when the class column
// is paged or has 255 categories or more.
std::vector<uint8_t> ClassPositionsOf(const TListeIndividus& examples, const TDataVar& classColumn);

class TTableauCroise : public TObject {
 public:
  static constexpr std::string_view StaticClassName = "TTableauCroise";
  // R rows and C columns, every cell and margin 0.
  TTableauCroise(int32_t r, int32_t c);
  std::string_view ClassName() const override { return StaticClassName; }

  int32_t R = 0;  // rows (categories of the row attribute)
  int32_t C = 0;  // columns
  // Cell [i][j] at Cells[i * (C + 1) + j], 0 <= i <= R, 0 <= j <= C.
  std::vector<float> Cells;

  // Cell [i][j]; not checked.
  float GetValue(int32_t i, int32_t j) const { return Cells[size_t(i) * size_t(C + 1) + j]; }
  void SetValue(int32_t i, int32_t j, float x) { Cells[size_t(i) * size_t(C + 1) + j] = x; }
  // Every cell, margins included, := 0.
  void Clear();

  // ---- fills -------------------------------------------------------------------
  // The fills check their arguments before changing the table: on an error it is
  // left as it was. An example counts only when both its values stand for a
  // category of their column; a missing value (-99999) never counts.

  // Counts examples 1..n of the two discrete columns: "Wrong range of dynamic
  // table" when their numbers of categories are not R and C, or n is above a
  // column's number of examples.
  void FillFromVariables(int32_t n, const TDataVar& rowColumn, const TDataVar& colColumn);
  // The same over the examples of the list ("Wrong range of dynamic table" also
  // for an example number that is not one of the columns').
  void FillFromExamples(const TListeIndividus& examples, const TDataVar& rowColumn,
                        const TDataVar& colColumn);
  // Column j := elements 1..R of vectors[j - 1], margins summed. "Paramètres de
  // tableaux-vecteurs incompatibles" unless there are C vectors of K = R.
  virtual void FillFromVectors(std::span<const TVecteur* const> vectors);
  // This table := the counts expected under independence from other's margins:
  // other's margins copied, cell [i][j] := n_i0 x n_0j / n. "Tableau vide..."
  // when other is not R x C or its total is 0.
  virtual void FillExpected(const TTableauCroise& other);
  // Row := position of the example's class, column := the first premise of the
  // list attached to premiseColumn that covers the example (evaluated on
  // `attributes`); examples covered by no premise, and examples whose class is
  // unknown, are not counted. "Wrong matrix range for premisse calculation"
  // unless the class column has R categories and premiseColumn a premise list
  // of C premises.
  // classPositions, when given, holds ClassPositionsOf(examples, classColumn):
  // counting several attributes against one class reads the class once.
  void FillFromPremisses(const TListeIndividus& examples, const TDataVar& classColumn,
                         const TObjectList& attributes, TDataVar& premiseColumn,
                         std::span<const uint8_t> classPositions = {});
  // The same with the premise list itself, attached to no column.
  void FillFromPremisses(const TListeIndividus& examples, const TDataVar& classColumn,
                         const TObjectList& attributes, TListePremisse& premiseList,
                         std::span<const uint8_t> classPositions = {});

  // ---- entropies and gains -----------------------------------------------------
  // Entropy of the row margin; for an empty table 1e38 when Beta is not 1 and
  // log2 R when it is.
  double ClassEntropy(const TEntropyParameters& parameters = {}) const;
  // Entropy of the column margin; for an empty table 1e38 or log2 C likewise.
  double AttributeEntropy(const TEntropyParameters& parameters = {}) const;
  // Sum over the non-empty columns of (n_0j / n) x the entropy of the column's
  // row distribution; for an empty table 1e38 or log2 R likewise.
  double ConditionalEntropy(const TEntropyParameters& parameters = {}) const;
  // ClassEntropy - ConditionalEntropy.
  double Gain(const TEntropyParameters& parameters = {}) const;
  // ConditionalEntropy - ClassEntropy.
  double NegativeGain(const TEntropyParameters& parameters = {}) const;
  // Shannon gain over Shannon attribute entropy when the gain is positive and
  // the attribute entropy not 0; otherwise 0.
  double GainRatio() const;

  // ---- chi-square --------------------------------------------------------------
  // Pearson's statistic against independence over the cells whose expected
  // count is not 0, with (R - 1 - empty rows) x (C - 1 - empty columns) degrees
  // of freedom; p-value 2 (no test) when they come to 0 or less. "Erreur
  // paramètres tableaux" below 2 x 2; "Tableau vide..." for an empty table.
  void Chi2(double& statistic, double& pValue) const;
  // Chi2's statistic alone, with its errors.
  double Chi2Statistic() const;
  // X / (n x sqrt((R - 1) x (C - 1))), the square of Tschuprow's coefficient,
  // with Chi2's p-value; 0 and 0 below 2 x 2. Errors as Chi2's.
  void Tschuprow(double& value, double& pValue) const;
  // Tschuprow's value; 0 when it cannot be computed.
  double TschuprowValue() const;
  // A new R x C table of the cells' shares of the statistic, signed + where the
  // count reaches its expected value and - where it falls short, with the
  // shares summed into the margins and 1 in [0][0] (all 0 when the statistic
  // is 0). Rows and columns whose share is 0 count as empty in the degrees of
  // freedom. "Wrong matrix range for contributions calculations" below 2 x 2;
  // "Tableau vide..." for an empty table.
  std::unique_ptr<TTableauCroise> Chi2Contributions(double& statistic, double& pValue) const;

  // ---- mutual information --------------------------------------------------------
  // Mutual information of rows and columns in bits; 0 for a 1 x 1 table.
  double MutualInformation() const;
  // 2 (H(X) + H(Y) - H(X,Y)) / (H(X) + H(Y)); 0 for an empty table or when
  // H(X) + H(Y) is not positive.
  double SymmetricalUncertainty() const;
  // Mutual information over sqrt(H(X) H(Y)); 0 for a 1 x 1 table or when that
  // product is not positive.
  double NormalizedMutualInformation() const;

  // ---- ranks and rank concentration ------------------------------------------------
  // A new vector of K = R: rank of each row by its count in column j (the row
  // margin for j = 0), 1 for the largest count; among equal counts the later
  // row ranks first. Element 0 is -99999.
  std::unique_ptr<TVecteur> RowRanks(int32_t j) const;
  // The same for the columns by their margins (K = C).
  std::unique_ptr<TVecteur> ColumnRanks() const;
  // Sum over rows of p_i x f(rank_i) on the row margin, where f(r) =
  // (1 - Rho^(r-1)) / (1 - Rho), r - 1 for Rho = 1, and [r > 1] for Rho = 0
  // (the majority row's error rate); 1e308 for an empty table.
  double RankConcentration(double rho = 1) const;
  // Sum over the non-empty columns of (n_0j / n) x the same within the column;
  // 1e38 for an empty table.
  double ConditionalRankConcentration(double rho = 1) const;
  // The same sum over the column margin; 1e38 for an empty table. A column
  // whose term overflows is left out.
  double AttributeRankConcentration(double rho = 1) const;
  // (RC - CRC) / RC of the two concentrations above; 0 when RC is 0 (all
  // examples in one row).
  double RankReduction(double rho = 1) const;
  // RankReduction over AttributeRankConcentration, both with Rho = 1; 0 when
  // the latter is 0.
  double RankReductionRatio() const;

  // ---- costs ---------------------------------------------------------------------
  // The expected cost of giving each example of column j (the row margin for
  // j = 0) a class drawn in proportion to the column's class distribution:
  // sum over k of q_k x sum over i of q_i x costs[i][k]; 0 for an empty column.
  // costs is R x R, actual class in rows, otherwise "Bad cost matrix in PRC
  // evaluation".
  double ColumnCost(int32_t j, const TTableauCroise& costs) const;
  // ColumnCost(0) minus the example-weighted ColumnCost of the non-empty
  // columns; 0 for an empty table. Errors as ColumnCost's.
  double CostGain(const TTableauCroise& costs) const;

 private:
  double Total() const { return Cells[0]; }
  // n_i0 x n_0j / n.
  double Expected(int32_t i, int32_t j) const;
  // Degrees of freedom left by the empty rows and columns of `margins` (a table
  // of this one's shape).
  static int32_t DegreesOfFreedom(const TTableauCroise& margins);
  // Sum of p x f(rank) over the m counts read at `stride` from `counts`, ranked
  // among themselves, p = count / total; `order` is working storage.
  static double RankSum(const float* counts, std::ptrdiff_t stride, int32_t m, double total,
                        double rho, std::vector<int32_t>& order, bool skipFailedTerms);
  // Fill of cells and margins from 32-bit counters laid out like Cells.
  void StoreCounts(const uint32_t* counts);
};

}  // namespace varnel
