/*
 * Simplifies rules by dropping conditions and classifies with the firing rule that makes the
 * fewest errors. Generalize works on bit sets of covered examples, one bit per example, so trying
 * a removal costs a few word-wise ANDs and a class count. RuleErrors ranks the firing rules in
 * Classify, and the chosen distribution then goes through ConcludeFromCounts. RuleTheoryBits is a
 * separate calculation of a rule's coding length.
 */
#include "core/methods/rules/UCalcDescriptionRuleC45.h"

#include <cmath>
#include <vector>

#include "core/data/counting/UListeIndividus.h"

namespace varnel {

namespace {

double Log2OrZero(double x) { return x > 0 ? std::log2(x) : 0.0; }

// The errors of a rule: covered examples not of its concluded class.
double RuleErrors(const TRegle& rule) {
  const TModalite* concluded = rule.ConcludedCategory();
  const int32_t position = concluded ? rule.ClassAttribute().Categories->PositionOfCode(concluded->Code) : -1;
  const double total = rule.Distribution.GetValue(0);
  // A rule without a usable concluded class has its whole total counted as errors. With counts (7,
  // 3) and the first class concluded, the errors are 3.
  return position >= 1 && position <= rule.Distribution.K ? total - rule.Distribution.GetValue(position) : total;
}

}  // namespace

std::unique_ptr<TRegle> NewRegleC45(TDataVar& classAttribute) { return std::make_unique<TRegleC45>(classAttribute); }

// The two guards avoid dividing by zero when n is 0 or equals b. For n = 2 and b = 8 the length is
// 8 + 2 log2(4) + 6 log2(8 / 6), about 14.5 bits.
double RuleTheoryBits(int32_t n, double b) {
  double bits = 8;
  if (n > 0) bits += n * Log2OrZero(b / n);
  if (b - n != 0) bits += (b - n) * Log2OrZero(b / (b - n));
  return bits;
}

void TRegleC45::Generalize(const TListeIndividus& examples, double cf) {
  TCoverageBits coverage(examples, ClassAttribute());
  Generalize(coverage, cf);
}

// Distribution is only read, for the starting error; it keeps its counts when conditions are
// dropped.
void TRegleC45::Generalize(TCoverageBits& coverage, double cf) {
  const TModalite* concluded = ConcludedCategory();
  if (!concluded) return;
  const int32_t k = Distribution.K;
  const int32_t a = ClassAttribute().Categories->PositionOfCode(concluded->Code);
  if (a < 1 || a > k) return;
  double e0 = MeasurePessimisticError(a, Distribution, Distribution, cf);
  const size_t words = coverage.Words();
  const size_t n = coverage.ExampleCount();
  // prefix row j: conditions 0..j-1; suffix row j: conditions j..m-1.
  std::vector<uint64_t> prefix, suffix;
  TCoverageBits::TBits without(words), all(words);
  AllOnes(all, n);
  TVecteur d(k);
  // Both tables are rebuilt in each round because a removal shifts the indices of later
  // conditions. The loop can go on until no condition is left.
  while (Count() > 0) {
    const int32_t m = Count();
    prefix.resize((size_t(m) + 1) * words);
    suffix.resize((size_t(m) + 1) * words);
    auto row = [words](std::vector<uint64_t>& rows, int32_t j) { return rows.data() + size_t(j) * words; };
    std::copy(all.begin(), all.end(), row(prefix, 0));
    std::copy(all.begin(), all.end(), row(suffix, m));
    for (int32_t j = 0; j < m; ++j) {
      const TCoverageBits::TBits& c = coverage.Condition(*GetProposition(j));
      const uint64_t* before = row(prefix, j);
      uint64_t* next = row(prefix, j + 1);
      for (size_t w = 0; w < words; ++w) next[w] = before[w] & c[w];
    }
    for (int32_t j = m - 1; j >= 0; --j) {
      const TCoverageBits::TBits& c = coverage.Condition(*GetProposition(j));
      const uint64_t* after = row(suffix, j + 1);
      uint64_t* next = row(suffix, j);
      for (size_t w = 0; w < words; ++w) next[w] = after[w] & c[w];
    }
    double best = e0;
    int32_t drop = -1;
    for (int32_t j = 0; j < m; ++j) {
      const uint64_t* before = row(prefix, j);
      const uint64_t* after = row(suffix, j + 1);
      // With three conditions, leaving out j = 1 combines prefix row 1 (condition 0) with suffix
      // row 2 (condition 2). With a single condition both rows are all ones, so the error is that
      // of the whole example set.
      for (size_t w = 0; w < words; ++w) without[w] = before[w] & after[w];
      coverage.CountClasses(without, d);
      const double e = MeasurePessimisticError(a, d, d, cf);
      if (e < best) {
        best = e;
        drop = j;
      }
    }
    if (drop < 0) break;
    FreeAt(drop);
    e0 = best;
  }
}

bool TBaseRegleC45::Classify(const TObjectList& attributes, int32_t example, TModalite*& conclusion,
                             double& confidence) {
  const TRegle* chosen = nullptr;
  double fewest = 0;
  for (TObject* item : *this) {
    auto* rule = static_cast<TRegle*>(item);
    if (!rule->Active || !rule->CoversIfResolvable(attributes, example)) continue;
    const double errors = RuleErrors(*rule);
    // Errors are compared as counts, not rates: a rule with 1 error in 2 examples is preferred to
    // one with 2 in 100. The strict test keeps the earlier rule on a tie.
    if (!chosen || errors < fewest) {
      chosen = rule;
      fewest = errors;
    }
  }
  ClassCounts->CopyFrom(chosen ? chosen->Distribution : DefaultRule->Distribution);
  ConcludeFromCounts(*ClassCounts, *ClassAttribute, conclusion, confidence);
  return conclusion != nullptr;
}

}  // namespace varnel
