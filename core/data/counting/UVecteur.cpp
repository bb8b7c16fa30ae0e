/*
 * Fills category counts from a data column, then reads them back as entropy, significance tests
 * and rule scores. Counting goes through one template, which tallies in integers and writes the
 * vector once the whole list of examples has been accepted. The tests and scores rely on element 0
 * as the total, so code that sets elements directly must keep it in step with elements 1 to K. Two
 * of the rule measures rest on the Poisson and pessimistic-error functions at the end.
 */
#include "core/data/counting/UVecteur.h"

#include <algorithm>
#include <cmath>

#include "core/data/counting/UListeIndividus.h"
#include "core/data/model/UCategoryPosition.h"
#include "core/data/model/UExceptions.h"
#include "core/data/model/UListeVariable.h"
#include "core/data/stats/LOISTAT.h"

namespace varnel {

namespace {

constexpr const char* kIncompatible = "Dimension de tableaux incompatibles";
constexpr const char* kChi2Range = "Range error for Chi-2 distribution test";
constexpr const char* kWrongRange = "Wrong range of dynamic table";

[[noreturn]] void RangeError(const char* message) { throw ERangeError(message); }

// x / y, 0 when y is 0.
double Ratio(double x, double y) { return y != 0 ? x / y : 0.0; }

}  // namespace

// K is declared before Data and so initialised first: the size uses the clamped value, and a
// negative k still leaves element 0.
TVecteur::TVecteur(int32_t k) : K(std::max<int32_t>(k, 0)), Data(size_t(K) + 1, 0.0f) {}

void TVecteur::Clear() { std::fill(Data.begin(), Data.end(), 0.0f); }

void TVecteur::SetSize(int32_t k) {
  k = std::max<int32_t>(k, 0);
  // Element 0 is kept as it stands, so after shrinking, the total still includes the categories
  // dropped.
  if (k != K) Data.resize(size_t(k) + 1, 0.0f);
  K = k;
}

void TVecteur::CheckSameSize(const TVecteur& other, const char* message) const {
  if (other.K != K) RangeError(message);
}

void TVecteur::CopyFrom(const TVecteur& other) {
  CheckSameSize(other, kIncompatible);
  std::copy(other.Data.begin(), other.Data.end(), Data.begin());
}

// ---------------------------------------------------------------------------
// Counting

namespace {

// Counts per position into a per-thread scratch array of 32-bit integers (float
// elements stop counting at 2^24), element 0 collecting what is not counted;
// then writes the vector. Nothing is written when an example is out of range.
template <class ExampleAt>
void CountInto(TVecteur& vector, const TDataVar& column, int64_t n, ExampleAt exampleAt) {
  if (column.Categories->Count() != vector.K) RangeError(kWrongRange);
  static thread_local std::vector<uint32_t> counts;
  counts.assign(size_t(vector.K) + 1, 0);
  static thread_local std::vector<int32_t> positionTable;  // reused: no allocation per count
  const TCategoryPositions position(*column.Categories, positionTable);
  const uint32_t exampleCount = uint32_t(std::max(column.Count(), 0));
  uint32_t* c = counts.data();
  if (const float* values = column.Values()) {
    // Lists in any order (samples, shuffled folds) read the column at random:
    // ask for the value a few examples ahead.
    constexpr int64_t kAhead = 16;
    const int64_t direct = std::max<int64_t>(n - kAhead, 0);
    for (int64_t i = 0; i < n; ++i) {
      if (i < direct) {
        // Element 0 of the column is not an example, so number 0 wraps to 4294967295 here and
        // fails the bound like a number that is too large.
        const uint32_t ahead = uint32_t(exampleAt(i + kAhead)) - 1;
        if (ahead < exampleCount) __builtin_prefetch(values + ahead + 1);
      }
      const int32_t e = exampleAt(i);
      // One unsigned comparison rejects zero, negative and too large numbers. It must precede the
      // read of the column, and throwing here leaves only the scratch counts altered.
      if (uint32_t(e) - 1 >= exampleCount) RangeError(kWrongRange);
      ++c[position(values[e])];
    }
  } else {
    for (int64_t i = 0; i < n; ++i) {
      const int32_t e = exampleAt(i);
      if (uint32_t(e) - 1 >= exampleCount) RangeError(kWrongRange);
      ++c[position(column.GetValue(e))];
    }
  }
  // Element 0 of the scratch array is left out, so the total covers counted examples only. Summing
  // in integers means rounding happens once, on conversion to float.
  uint64_t total = 0;
  for (int32_t p = 1; p <= vector.K; ++p) {
    vector.Data[p] = float(c[p]);
    total += c[p];
  }
  vector.Data[0] = float(total);
}

}  // namespace

void TVecteur::CountExamples(const TListeIndividus& examples, const TDataVar& column) {
  CountExamples(std::span<const int32_t>(examples.begin(), size_t(examples.Size())), column);
}

void TVecteur::CountExamples(std::span<const int32_t> examples, const TDataVar& column) {
  const int32_t* items = examples.data();
  CountInto(*this, column, int64_t(examples.size()), [items](int64_t i) { return items[i]; });
}

void TVecteur::CountAll(int32_t n, const TDataVar& column) {
  // A negative n passes this test and is then raised to 0, which gives a vector of zeros.
  if (n > column.Count()) RangeError(kWrongRange);
  CountInto(*this, column, std::max(n, 0), [](int64_t i) { return int32_t(i + 1); });
}

// ---------------------------------------------------------------------------
// Measures of the distribution

float TVecteur::Entropy() const {
  const double t = Data[0];
  // An empty vector is treated as uniform, the most uncertain case: 2 bits for K = 4.
  if (t <= 0) return K > 0 ? float(std::log2(double(K))) : 0.0f;
  double h = 0;
  for (int32_t i = 1; i <= K; ++i) {
    if (Data[i] > 0) {
      const double p = Data[i] / t;
      // Zero counts are skipped because log2(0) is infinite, while p log2 p tends to 0. Counts 3
      // and 1 give 0.311 + 0.5 = 0.811 bits.
      h -= p * std::log2(p);
    }
  }
  return float(h);
}

float TVecteur::Proportion(int32_t i) const {
  return Data[0] != 0 ? Data[i] / Data[0] : 0.0f;
}

double TVecteur::Chi2Test(const TVecteur& other) const {
  CheckSameSize(other, kChi2Range);
  const double a0 = Data[0], b0 = other.Data[0];
  // With an empty side there is nothing to compare: no test, not a significant one.
  if (a0 == 0 || b0 == 0) return 2.0;
  double sum = 0;
  for (int32_t i = 1; i <= K; ++i) {
    const double ai = Data[i], bi = other.Data[i];
    if (ai + bi > 0) {
      const double d = ai / a0 - bi / b0;
      // Multiplied by both totals below, this is the usual chi-square statistic. Counts 8, 2
      // against 2, 8 give 0.036 twice, then 10 * 10 * 0.072 = 7.2.
      sum += d * d / (ai + bi);
    }
  }
  return double(1.0L - Chi2Distribution(K - 1, a0 * b0 * sum));
}

double TVecteur::GTest(const TVecteur& reference) const {
  CheckSameSize(reference, kIncompatible);
  const double a0 = Data[0], r0 = reference.Data[0];
  double g = 0;
  for (int32_t i = 1; i <= K; ++i) {
    const double ai = Data[i];
    // The reference is scaled to this vector's total: 30 of 60 there means 10 expected among 20
    // here.
    const double ei = r0 > 0 ? reference.Data[i] * a0 / r0 : 0.0;
    // The natural logarithm: G = 2 sum O ln(O / E) is what follows a chi-square law.
    if (ai > 0 && ei > 0) g += ai * std::log(ai / ei);
  }
  return double(1.0L - Chi2Distribution(K - 1, 2 * g));
}

double TVecteur::Divergence(const TVecteur& q) const {
  CheckSameSize(q, kIncompatible);
  const double n = Data[0], m = q.Data[0];
  if (!(m > 0)) return 0.0;
  double s = 0;
  if (n > 0) {
    for (int32_t i = 1; i <= K; ++i) {
      const double pi = Data[i] / n, qi = q.Data[i] / m;
      if (pi > 0 && qi > 0) s += pi * std::log2(pi / qi);
    }
  }
  // Counts 10, 0 against 20, 20 give s = 1 bit and a weight of 10 / 40, so the result is -0.25.
  return -(n / m) * s;
}

int32_t TVecteur::Locate(double u) const {
  if (K < 1) return 0;
  int32_t lo = 1, hi = K;
  while (lo < hi) {
    const int32_t mid = lo + (hi - lo) / 2;
    // Keeping mid on equality yields the first match: with 0.2, 0.5, 1 and u = 0.5 the search ends
    // at 2.
    if (Data[mid] >= u)
      hi = mid;
    else
      lo = mid + 1;
  }
  return lo;
}

// ---------------------------------------------------------------------------
// Rule-quality measures

double MeasureErrorRate(int32_t k, const TVecteur& r, const TVecteur& a, double) {
  const double r0 = r.Data[0];
  return r0 != 0 ? (r0 - r.Data[k]) / r0 : 1.0;
}

double MeasureLaplace(int32_t k, const TVecteur& r, const TVecteur& a, double) {
  const double r0 = r.Data[0];
  // The added terms pull small rules towards 1 / K: with two classes an empty rule scores 0.5, and
  // one right in 4 of 5 cases 2 / 7.
  return (r0 - r.Data[k] + 1) / (r0 + r.K);
}

double MeasureJMeasure(int32_t k, const TVecteur& r, const TVecteur& a, double) {
  const double r0 = r.Data[0], a0 = a.Data[0];
  if (r0 == 0 || a0 == 0) return 1.7e308;
  const double coverage = r0 / a0, p = a.Data[k] / a0, q = r.Data[k] / r0;
  double j = 0;
  if (p > 0 && q > 0) j += q * std::log2(q / p);
  if (p < 1 && q < 1) j += (1 - q) * std::log2((1 - q) / (1 - p));
  return -coverage * j;
}

double MeasureLift(int32_t k, const TVecteur& r, const TVecteur& a, double) {
  return -Ratio(Ratio(r.Data[k], r.Data[0]), Ratio(a.Data[k], a.Data[0]));
}

double MeasureNormalizedDifference(int32_t k, const TVecteur& r, const TVecteur& a, double) {
  const double a0 = a.Data[0], ak = a.Data[k], r0 = r.Data[0], rk = r.Data[k];
  if (!(a0 > 1)) return 0.0;
  const double d = rk - r0 * ak / a0;
  // The hypergeometric variance of the class count when r0 examples are drawn from a0 without
  // replacement. With a0 = 40, ak = 20, r0 = 10 and rk = 8, d is 3, v about 1.92 and the score
  // about -2.16.
  const double v = (r0 * (a0 - r0) / a0) * (ak * (a0 - ak) / a0) / (a0 - 1);
  const double s = std::sqrt(v);
  return s > 0 ? -d / s : 0.0;
}

double MeasureErrorDeviation(int32_t k, const TVecteur& r, const TVecteur& a, double) {
  const double a0 = a.Data[0], r0 = r.Data[0];
  if (!(a0 > 0)) return 0.0;
  const double expected = (a0 - a.Data[k]) * r0 / a0;
  // A Poisson count has a variance equal to its mean, hence the root of the expected errors as the
  // unit: 2 errors where 5 are expected score -1.34.
  const double s = std::sqrt(expected);
  return s > 0 ? (r0 - r.Data[k] - expected) / s : 0.0;
}

double MeasurePoisson(int32_t k, const TVecteur& r, const TVecteur& a, double) {
  const double r0 = r.Data[0], a0 = a.Data[0];
  if (r0 == 0 || !(a0 > 0)) return 0.0;
  const double lambda = r0 * (a0 - a.Data[k]) / a0;
  const double tail = PoissonTail(lambda, r0 - r.Data[k]);
  if (!std::isfinite(tail) || tail < 0) return 0.0;  // no value could be computed
  // Fewer errors than expected make the tail small and the score close to -1: 2 errors for a mean
  // of 5 give a tail of 0.125 and a score of -0.875.
  return -(1 - tail);
}

double MeasurePessimisticError(int32_t k, const TVecteur& r, const TVecteur& a,
                               double parameter) {
  const double r0 = r.Data[0];
  if (r0 == 0) return 1.0;
  const double e = r0 - r.Data[k];
  return (e + PessimisticErrors(parameter, e, r0)) / r0;
}

// ---------------------------------------------------------------------------

long double Factorial(int64_t x) {
  long double f = 1.0L;
  for (int64_t i = 2; i <= x; ++i) f *= i;
  return f;
}

double PoissonTail(double lambda, double k) {
  if (!(lambda >= 0)) return -1.0;  // no Poisson law (the caller's sentinel for a failure)
  if (lambda >= 18) return double(NormalDistribution((k - lambda) / std::sqrt(lambda)));
  // lambda^c e^-lambda / c!, each term from the one before, so that neither the
  // power nor the factorial overflows; past the mode the terms shrink geometrically
  // and the sum stops once they no longer change it.
  long double term = std::exp(-static_cast<long double>(lambda));
  long double sum = 0.0L;
  // A negative k skips the loop and gives 0; a fractional k sums up to its whole part.
  for (int64_t c = 0; c <= k; ++c) {
    if (c > 0) term *= lambda / c;
    const long double next = sum + term;
    if (next == sum && c > lambda) break;
    sum = next;
  }
  return double(sum);
}

double PessimisticErrors(double CF, double e, double N) {
  static constexpr double Val[9] = {0, 0.001, 0.005, 0.01, 0.05, 0.10, 0.20, 0.40, 1.00};
  static constexpr double Dev[9] = {100, 3.09, 2.58, 2.33, 1.65, 1.28, 0.84, 0.25, 0.00};
  if (!(N > 0)) return 0.0;
  // A level outside (0, 1] has no place in the table: take the nearest bound.
  if (!(CF > 0)) CF = 0;
  if (CF > 1) CF = 1;

  // Starting at 1 keeps Val[i - 1] valid, and the clamp to 1 above makes the last entry stop the
  // search.
  int i = 1;
  while (CF > Val[i]) ++i;
  // Linear interpolation in the table: CF = 0.25 lies a quarter of the way from 0.20 to 0.40, so z
  // = 0.84 - 0.59 / 4 = 0.6925.
  const double z = Dev[i - 1] + (Dev[i] - Dev[i - 1]) * (CF - Val[i - 1]) / (Val[i] - Val[i - 1]);
  const double c = z * z;

  // With no errors the bound p solves (1 - p)^N = CF exactly: N = 6 and CF = 0.25 give about 1.24
  // extra errors. CF = 0 gives N.
  if (e < 1e-6) return N * (1 - std::exp(std::log(CF) / N));
  if (e < 0.9999) {
    const double base = N * (1 - std::exp(std::log(CF) / N));
    // Between 0 and 1 errors the result is interpolated. The recursion goes one level deep, since
    // e = 1 passes both tests.
    return base + e * (PessimisticErrors(CF, 1, N) - base);
  }
  // Catches e near N before the formula below, where 1 - ep / N would reach zero or turn negative.
  if (e + 0.5 >= N) return 0.67 * (N - e);
  const double ep = e + 0.5;
  return N * (ep + c / 2 + std::sqrt(c * (ep * (1 - ep / N) + c / 4))) / (N + c) - e;
}

}  // namespace varnel
