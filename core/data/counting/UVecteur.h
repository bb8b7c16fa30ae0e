// TVecteur: the class-count vector. Element i (1..K) holds the count, or weight,
// of the category at position i of an attribute's category list; element 0 holds
// the total. It also carries priors, cumulative probabilities for weighted
// sampling and per-class results.
//
// Beside it: the rule-quality measures that the rule learners evaluate on a pair
// of vectors (lower is better), the Poisson tail and the C4.5 pessimistic-error
// estimate.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "core/data/model/UObject.h"

namespace varnel {

class TDataVar;
class TListeIndividus;
class TVecteur;

// A rule-quality measure: position k of the concluded class, the counts of the
// examples the rule covers, the counts of the reference (learning) set, and a
// parameter that only MeasurePessimisticError reads (its confidence level).
using TMeasure = double (*)(int32_t k, const TVecteur& covered, const TVecteur& reference,
                            double parameter);

class TVecteur : public TObject {
 public:
  static constexpr std::string_view StaticClassName = "TVecteur";
  // K + 1 elements, all 0.
  explicit TVecteur(int32_t k = 0);
  TVecteur(const TVecteur& other) : TObject(), K(other.K), Data(other.Data) {}
  TVecteur(TVecteur&& other) noexcept : TObject(), K(other.K), Data(std::move(other.Data)) {}
  TVecteur& operator=(const TVecteur& other) {
    K = other.K;
    Data = other.Data;
    return *this;
  }
  TVecteur& operator=(TVecteur&& other) noexcept {
    K = other.K;
    Data = std::move(other.Data);
    return *this;
  }
  std::string_view ClassName() const override { return StaticClassName; }

  int32_t K = 0;            // number of categories
  std::vector<float> Data;  // elements 0..K; 0 is the total

  // Elements 0..K := 0.
  void Clear();
  // K + 1 elements; the elements kept keep their values, new ones are 0.
  void SetSize(int32_t k);
  // Copies elements 0..K; "Dimension de tableaux incompatibles" when other's K differs.
  void CopyFrom(const TVecteur& other);

  // Element i, 0 <= i <= K; not checked.
  float GetValue(int32_t i) const { return Data[i]; }
  void SetValue(int32_t i, float x) { Data[i] = x; }

  // The distribution of the discrete column over the examples: element p counts
  // the examples whose value stands for the category at position p, element 0
  // their number. Missing values and values that stand for no category of the
  // column are not counted. "Wrong range of dynamic table" (the vector unchanged)
  // when the column's number of categories is not K or an example number is not
  // one of the column's.
  void CountExamples(const TListeIndividus& examples, const TDataVar& column);
  void CountExamples(std::span<const int32_t> examples, const TDataVar& column);
  // The same over examples 1..n.
  void CountAll(int32_t n, const TDataVar& column);

  // Entropy in bits of elements 1..K over the total; log2 K when the total is not
  // positive.
  float Entropy() const;
  double GetEntropy() const { return Entropy(); }
  // Element i / total; 0 when the total is 0.
  float Proportion(int32_t i) const;

  // p-value of the chi-square test of homogeneity of two distributions; 2 when no
  // test is possible (an empty vector, a single category). "Range error for Chi-2
  // distribution test" when the sizes differ.
  double Chi2Test(const TVecteur& other) const;
  // p-value of the G test of this distribution against the reference one.
  double GTest(const TVecteur& reference) const;
  // -(n / N) times the Kullback-Leibler divergence, in bits, of this distribution
  // from q's (n, N the totals); 0 when q's total is not positive.
  double Divergence(const TVecteur& q) const;
  // For ascending cumulative probabilities in elements 1..K: the first position
  // whose element is >= u (K when none is; 0 for an empty vector).
  int32_t Locate(double u) const;

  // measure (k, *this, other, parameter).
  double EvalMeasure(TMeasure measure, int32_t k, const TVecteur& other,
                     double parameter = 0) const {
    return measure(k, *this, other, parameter);
  }

 private:
  void CheckSameSize(const TVecteur& other, const char* message) const;
};

// Rule-quality measures (r the covered counts, a the reference counts).
// (r0 - r_k) / r0; 1 for an empty rule.
double MeasureErrorRate(int32_t k, const TVecteur& r, const TVecteur& a, double parameter);
// (r0 - r_k + 1) / (r0 + K).
double MeasureLaplace(int32_t k, const TVecteur& r, const TVecteur& a, double parameter);
// Minus the J-measure weighted by the rule's coverage; 1.7e308 for an empty rule
// or reference.
double MeasureJMeasure(int32_t k, const TVecteur& r, const TVecteur& a, double parameter);
// Minus the lift of the class in the rule.
double MeasureLift(int32_t k, const TVecteur& r, const TVecteur& a, double parameter);
// Minus the standardised difference between the covered and expected class counts.
double MeasureNormalizedDifference(int32_t k, const TVecteur& r, const TVecteur& a,
                                   double parameter);
// Standardised excess of the rule's errors over those expected at the reference rate.
double MeasureErrorDeviation(int32_t k, const TVecteur& r, const TVecteur& a, double parameter);
// Minus the intensity of implication: 1 - P(Poisson(expected errors) <= errors).
double MeasurePoisson(int32_t k, const TVecteur& r, const TVecteur& a, double parameter);
// C4.5's pessimistic error rate at confidence level `parameter` (a fraction).
double MeasurePessimisticError(int32_t k, const TVecteur& r, const TVecteur& a,
                               double parameter);

// 2 x 3 x ... x x in floating point; 1 for x < 2.
long double Factorial(int64_t x);
// P(X <= k) for X Poisson of mean lambda (normal approximation from lambda = 18).
double PoissonTail(double lambda, double k);
// The extra errors of C4.5's upper confidence bound for e errors among N examples at
// confidence level CF (0 < CF <= 1; a level outside is taken at the nearest bound).
double PessimisticErrors(double CF, double e, double N);

}  // namespace varnel
