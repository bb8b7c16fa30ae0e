// The binary oblivious tree: naive Bayes over a few binary tests chosen by a
// forward selection on partial correlations with the class.
//
// The candidate tests are all premises of all input attributes (the premises
// of naive Bayes: one per category, one per supervised interval), each used as
// a binary test (covered or not). The selection (TSelectProposition) measures
// every association by the phi coefficient of a 2 x 2 table, then repeatedly
// takes the candidate of the largest absolute partial correlation with the
// class while its gain in R^2, r^2 (1 - R^2), exceeds 3.5 / N, and replaces
// the whole matrix by the partial correlations given the one taken. Each
// selected premise gets a K x 2 table of Laplace-smoothed probabilities
// (covered, not covered); an example's class probabilities are the prior
// times the probabilities of its outcomes of the selected tests.
//
// TMVODTree (UCalcMVObliviousTree.h) derives from it with whole attributes
// as tests.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/methods/bayes/UCalcNaiveBayes.h"

namespace varnel {

inline constexpr const char* SObliviousTreeName = "Binary Oblivious Tree";
// What the dialog writes as "MethodName".
inline constexpr const char* SObliviousTreeMethodName = "Oblivious Tree";

inline constexpr const TMethodSetting* ObliviousTreeSettings[] = {&NaiveBayesPriors};

inline constexpr TMethodUnit ObliviousTreeMethod{SObliviousTreeName, "TFrmDlgObliviousTree", "TODTree", 62,
                                                 ObliviousTreeSettings};

// phi of a table with two rows and two columns (rows 1 and 2 of a larger
// table, with its column totals): (T11 T22 - T21 T12) / sqrt(T10 T20 T01 T02);
// 0 when a margin is 0 or the table has fewer than two rows or columns.
double PhiCoefficient(const TTableauCroise& table);

// Partial correlations given q: every cell (j, k), j <> k, of the square
// matrix (indices 0..P) := (c(j, k) - c(j, q) c(q, k)) / sqrt((1 - c(j, q)^2)
// (1 - c(q, k)^2)) from the matrix before the step, 0 when that cannot be
// computed (so row and column q become 0); diagonal cells 1. scratch is
// working storage.
void PartialOut(TTableauCroise& correlations, int32_t q, TTableauCroise& scratch);

// The binary selection over the candidates' coverage of the examples.
class TSelectProposition : public TObject {
 public:
  // classes: the class position (1..K, 0 unknown) of each example, covered:
  // for each candidate a bit per example (64 to a word, words per candidate).
  TSelectProposition(int32_t candidates, int32_t classCount);
  std::string_view ClassName() const override { return "TSelectProposition"; }

  // The correlations (cell (0, j) with the class, (i, j) between candidates)
  // over n examples, then the forward selection; Chosen holds the chosen
  // candidates' indices (from 1) in order of choice.
  void Run(int32_t n, const std::vector<int32_t>& classes, const std::vector<uint64_t>& covered, size_t words);
  // The forward selection alone, on Correlations as they are.
  void Select(int32_t n);

  int32_t P = 0, K = 0;
  std::vector<int32_t> Chosen;
  std::unique_ptr<TTableauCroise> Correlations;  // (P + 1) x (P + 1), index 0 the class
  TTableauCroise Temporary;
  float Threshold = 0;  // 3.5 / N
  double RSquare = 0, Remaining = 1;
};

class TODTree : public TNaiveBayes {
 public:
  explicit TODTree(const TLearningArgs& args);
  std::string_view ClassName() const override { return "TODTree"; }

  // The window "Binary Oblivious Tree".
  void CreateResultForm() override;
  // Priors and premises; the selection over every premise; one smoothed
  // K x 2 table per selected premise in Tables; the selected premises shown.
  void Learning(const TListeIndividus& examples, TAnalysisGrid* grid) override;
  // For each class: prior x, over the selected premises, the probability of
  // covered (column 1) or not covered (column 2). The first class of the
  // largest product is predicted; the distribution is the products
  // normalised, the confidence the predicted class's share.
  void Classify(const TObjectList& attributes, int32_t example, TModalite*& prediction, TVecteur& distribution,
                double& confidence) override;

  // The binary tests of the model, in order of choice: the chosen premise
  // and its K x 2 table of smoothed probabilities (column 1 covered, 2 not).
  // None in TMVODTree, whose tests are whole attributes with a TTableProba
  // each in Tables.
  int32_t TestCount() const { return TestTables.Count(); }
  const TPremisse& Test(int32_t t) const { return *Tests.at(size_t(t)); }
  const TTableauCroise& TestTable(int32_t t) const { return *TestTables.Item(t); }

  TObjectList Candidates;  // not owning: every premise of every input attribute
  TObjectList Selected;    // not owning: the chosen premises (attributes for TMVODTree)

 protected:
  // Classifies from the class products computed by Product (k, covering).
  template <class Product>
  void ClassifyByProducts(TModalite*& prediction, TVecteur& distribution, double& confidence, Product&& product);
  // The priors of the examples; the previous model's candidates, selection,
  // tables and premise lists gone.
  void StartModel(const TListeIndividus& examples);
  // The examples' class positions (1..K, 0 unknown).
  std::vector<int32_t> ClassPositions(const TListeIndividus& examples) const;

  TObjectList PremiseLists;       // owning: the input attributes' premise lists while the model lives
  std::vector<int32_t> Outcomes;  // classification scratch: each selected test's column

 private:
  std::vector<TPremisse*> Tests;             // the premises of Selected, typed
  TObjectListOf<TTableauCroise> TestTables;  // owning: one per test
  std::vector<double> Products;  // classification scratch
};

template <class Product>
void TODTree::ClassifyByProducts(TModalite*& prediction, TVecteur& distribution, double& confidence,
                                 Product&& product) {
  const TListeModalite& classes = *ClassAttribute->Categories;
  const int32_t k = classes.Count();
  if (distribution.K != k) distribution.SetSize(k);
  Products.assign(size_t(k) + 1, 0.0);
  double total = 0, best = -1;
  int32_t predicted = 0;
  for (int32_t c = 1; c <= k; ++c) {
    const double p = product(c);
    Products[size_t(c)] = p;
    total += p;
    if (p > best) {
      best = p;
      predicted = c;
    }
  }
  for (int32_t c = 1; c <= k; ++c)
    distribution.SetValue(c, float(total > 0 ? Products[size_t(c)] / total : Products[size_t(c)]));
  distribution.SetValue(0, 1.0f);
  prediction = predicted > 0 ? classes.GetModalite(predicted - 1) : nullptr;
  confidence = predicted > 0 ? distribution.GetValue(predicted) : 0.0;
}

}  // namespace varnel
