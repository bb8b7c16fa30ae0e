#include "core/methods/rules/UCalcDescriptionRuleC45.h"

#include <bit>
#include <cmath>
#include <vector>

#include "core/data/counting/UListeIndividus.h"
#include "core/data/model/UCategoryPosition.h"

namespace varnel {

namespace {

double Log2OrZero(double x) { return x > 0 ? std::log2(x) : 0.0; }

// The errors of a rule: covered examples not of its concluded class.
double RuleErrors(const TRegle& rule) {
  const TModalite* concluded = rule.ConcludedCategory();
  const int32_t position = concluded ? rule.ClassAttribute().Categories->PositionOfCode(concluded->Code) : -1;
  const double total = rule.Distribution.GetValue(0);
  return position >= 1 && position <= rule.Distribution.K ? total - rule.Distribution.GetValue(position) : total;
}

}  // namespace

std::unique_ptr<TRegle> NewRegleC45(TDataVar& classAttribute) { return std::make_unique<TRegleC45>(classAttribute); }

double RuleTheoryBits(int32_t n, double b) {
  double bits = 8;
  if (n > 0) bits += n * Log2OrZero(b / n);
  if (b - n != 0) bits += (b - n) * Log2OrZero(b / (b - n));
  return bits;
}

void TRegleC45::Generalize(const TListeIndividus& examples, double cf) {
  const TModalite* concluded = ConcludedCategory();
  if (!concluded) return;
  const TDataVar& classAttribute = ClassAttribute();
  const int32_t k = Distribution.K;
  const int32_t a = classAttribute.Categories->PositionOfCode(concluded->Code);
  if (a < 1 || a > k) return;
  double e0 = MeasurePessimisticError(a, Distribution, Distribution, cf);

  // The conditions each example fails, as bits (words per example).
  const int32_t n = Count();
  if (n == 0) return;
  const size_t words = (size_t(n) + 63) / 64;
  const size_t m = size_t(examples.Size());
  std::vector<uint64_t> fails(m * words, 0);
  std::vector<int32_t> classes(m, 0);
  {
    std::vector<int32_t> scratch;
    const TCategoryPositions position(*classAttribute.Categories, scratch);
    for (size_t i = 0; i < m; ++i) classes[i] = position(classAttribute.GetValue(examples.begin()[i]));
  }
  for (int32_t j = 0; j < n; ++j) {
    const TProposition& condition = *GetProposition(j);
    const TDataVar& column = *condition.Attribute;
    const uint64_t bit = uint64_t(1) << (j % 64);
    const size_t word = size_t(j) / 64;
    for (size_t i = 0; i < m; ++i)
      if (!condition.Evaluate(column.GetValue(examples.begin()[i]))) fails[i * words + word] |= bit;
  }

  std::vector<uint8_t> dropped(size_t(n), 0);
  std::vector<float> without(size_t(n) * size_t(k + 1));
  TVecteur d(k);
  while (true) {
    // The counts of the rule without each condition still there.
    std::fill(without.begin(), without.end(), 0.0f);
    std::vector<float> base(size_t(k) + 1, 0.0f);
    for (size_t i = 0; i < m; ++i) {
      const int32_t c = classes[i];
      if (c <= 0 || c > k) continue;
      int32_t failed = -1, count = 0;
      for (size_t w = 0; w < words && count < 2; ++w) {
        uint64_t bits = fails[i * words + w];
        while (bits && count < 2) {
          const int32_t j = int32_t(w * 64) + std::countr_zero(bits);
          bits &= bits - 1;
          if (dropped[size_t(j)]) continue;
          failed = j;
          ++count;
        }
      }
      if (count == 0) {
        base[size_t(c)] += 1;
        base[0] += 1;
      } else if (count == 1) {
        float* row = without.data() + size_t(failed) * size_t(k + 1);
        row[c] += 1;
        row[0] += 1;
      }
    }
    double best = e0;
    int32_t drop = -1;
    for (int32_t j = 0; j < n; ++j) {
      if (dropped[size_t(j)]) continue;
      const float* row = without.data() + size_t(j) * size_t(k + 1);
      for (int32_t c = 0; c <= k; ++c) d.Data[size_t(c)] = base[size_t(c)] + row[c];
      const double e = MeasurePessimisticError(a, d, d, cf);
      if (e < best) {
        best = e;
        drop = j;
      }
    }
    if (drop < 0) break;
    dropped[size_t(drop)] = 1;
    e0 = best;
  }
  // Free the dropped conditions, the last first so that positions hold.
  for (int32_t j = n - 1; j >= 0; --j)
    if (dropped[size_t(j)]) FreeAt(j);
}

bool TBaseRegleC45::Classify(const TObjectList& attributes, int32_t example, TModalite*& conclusion,
                             double& confidence) {
  const TRegle* chosen = nullptr;
  double fewest = 0;
  for (TObject* item : *this) {
    auto* rule = static_cast<TRegle*>(item);
    if (!rule->Active || !rule->CoversIfResolvable(attributes, example)) continue;
    const double errors = RuleErrors(*rule);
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
