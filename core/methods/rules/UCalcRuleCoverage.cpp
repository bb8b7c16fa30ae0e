/*
 * Works out which examples rules cover by combining cached bit sets, and derives the rules' class
 * counts from them. Bit i of a set stands for position i of the list, not for an example number.
 * Cover obtains each condition's set from Condition, which calls Fill on the first request, and
 * CountClasses intersects the result with the class sets made by the constructor. The sets keep
 * what the columns held at first use, so the data must not change during the object's life.
 */
#include "core/methods/rules/UCalcRuleCoverage.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "core/data/model/UCategoryPosition.h"
#include "core/workbench/UCalcStructRegleClassifieur.h"

namespace varnel {

namespace {

void Set(TCoverageBits::TBits& bits, size_t i) { bits[i / 64] |= uint64_t(1) << (i % 64); }

}  // namespace

// The last word is trimmed so that the bits past n stay clear: for n = 70 the second word becomes
// 2^6 - 1 = 63. When n is a multiple of 64 the last word is full and stays as filled. The caller
// must have sized the set for n.
void AllOnes(TCoverageBits::TBits& bits, size_t n) {
  std::fill(bits.begin(), bits.end(), ~uint64_t(0));
  if (n % 64 && !bits.empty()) bits.back() = (uint64_t(1) << (n % 64)) - 1;
}

// The list and the class attribute are held by reference and must outlive this object. K and
// WordCount are declared before Classes in the header, and its initialisation relies on that
// order.
TCoverageBits::TCoverageBits(const TListeIndividus& examples, const TDataVar& classAttribute)
    : Examples(examples),
      ClassAttribute(classAttribute),
      K(classAttribute.Categories->Count()),
      WordCount((size_t(examples.Size()) + 63) / 64),
      Classes(size_t(K) + 1, TBits(WordCount, 0)) {
  std::vector<int32_t> scratch;
  const TCategoryPositions position(*classAttribute.Categories, scratch);
  const int32_t* e = examples.begin();
  for (size_t i = 0; i < size_t(examples.Size()); ++i) {
    const int32_t c = position(classAttribute.GetValue(e[i]));
    if (c > 0) Set(Classes[size_t(c)], i);
  }
}

void TCoverageBits::Fill(const TProposition& condition, TBits& bits) const {
  const TDataVar& column = *condition.Attribute;
  const int32_t* e = Examples.begin();
  const size_t n = size_t(Examples.Size());
  if (const auto* c = dynamic_cast<const TContinuousProposition*>(&condition)) {
    const float t = c->Threshold;
    // Word by word, without branches: a missing value, or not a number,
    // satisfies no condition.
    auto loop = [&](auto holds) {
      for (size_t w = 0, base = 0; base < n; ++w, base += 64) {
        const size_t end = std::min(n, base + 64);
        uint64_t word = 0;
        for (size_t i = base; i < end; ++i) {
          const float v = column.GetValue(e[i]);
          // The test v == v is false only for a value that is not a number; without it such a
          // value would satisfy opNotEqual.
          word |= uint64_t(holds(v) & (v == v) & (v != MissingValue)) << (i - base);
        }
        bits[w] = word;
      }
    };
    switch (c->Operator) {
      case TProposition::opLess: loop([t](float v) { return v < t; }); return;
      case TProposition::opLessOrEqual: loop([t](float v) { return v <= t; }); return;
      case TProposition::opEqual: loop([t](float v) { return v == t; }); return;
      case TProposition::opGreaterOrEqual: loop([t](float v) { return v >= t; }); return;
      case TProposition::opGreater: loop([t](float v) { return v > t; }); return;
      case TProposition::opNotEqual: loop([t](float v) { return v != t; }); return;
      default: return;
    }
  }
  if (const auto* d = dynamic_cast<const TDiscreteProposition*>(&condition); d && column.IsDiscrete()) {
    // Whether the condition holds, by category position; values that stand
    // for no category go through the condition itself.
    const TListeModalite& categories = *column.Categories;
    std::vector<uint8_t> holds(size_t(categories.Count()) + 1, 0);
    for (int32_t p = 1; p <= categories.Count(); ++p)
      holds[size_t(p)] = d->Evaluate(float(categories.GetModalite(p - 1)->Code)) ? 1 : 0;
    std::vector<int32_t> scratch;
    const TCategoryPositions position(categories, scratch);
    for (size_t i = 0; i < n; ++i) {
      const float v = column.GetValue(e[i]);
      const int32_t p = position(v);
      // Set only adds bits, so this path and the general one below count on receiving a cleared
      // set.
      if (p > 0 ? holds[size_t(p)] != 0 : d->Evaluate(v)) Set(bits, i);
    }
    return;
  }
  for (size_t i = 0; i < n; ++i)
    if (condition.Evaluate(column.GetValue(e[i]))) Set(bits, i);
}

const TCoverageBits::TBits& TCoverageBits::Condition(const TProposition& condition) {
  TKey key{condition.Attribute, condition.Operator, 0, {}};
  if (const auto* c = dynamic_cast<const TContinuousProposition*>(&condition)) {
    // The threshold enters the key as its bit pattern, which gives the map a strict order even for
    // a value that is not a number, and lets only identical patterns share a set.
    std::get<2>(key) = std::bit_cast<uint32_t>(c->Threshold);
  } else if (const auto* d = dynamic_cast<const TDiscreteProposition*>(&condition)) {
    // The codes are taken in list order, so the same categories listed differently get a set of
    // their own.
    for (int32_t i = 0; i < d->Values->Count(); ++i) std::get<3>(key).push_back(d->Values->GetModalite(i)->Code);
  } else {
    // A condition of another kind is its own key.
    std::get<3>(key).push_back(int32_t(reinterpret_cast<uintptr_t>(&condition) & 0x7fffffff));
    std::get<2>(key) = uint32_t(reinterpret_cast<uintptr_t>(&condition) >> 31);
  }
  auto [it, added] = Conditions.try_emplace(std::move(key));
  if (added) {
    it->second.assign(WordCount, 0);
    Fill(condition, it->second);
  }
  // The reference stays valid while later conditions are added, since a std::map does not move its
  // elements.
  return it->second;
}

void TCoverageBits::CoverWithout(const TPremisse& premise, int32_t skip, TBits& bits) {
  bits.assign(WordCount, 0);
  AllOnes(bits, size_t(Examples.Size()));
  for (int32_t j = 0; j < premise.Count(); ++j) {
    // A skip of -1 matches no condition, which is how Cover asks for the whole premise.
    if (j == skip) continue;
    const TBits& condition = Condition(*premise.GetProposition(j));
    for (size_t w = 0; w < WordCount; ++w) bits[w] &= condition[w];
  }
}

void TCoverageBits::Cover(const TPremisse& premise, TBits& bits) { CoverWithout(premise, -1, bits); }

// An example is in one class set at most, so the sum of the class counts is the total. Covered
// examples of unknown class are left out of it, as are classes beyond counts.K.
void TCoverageBits::CountClasses(const TBits& bits, TVecteur& counts) const {
  counts.Clear();
  float total = 0;
  for (int32_t c = 1; c <= K && c <= counts.K; ++c) {
    const TBits& cls = Classes[size_t(c)];
    uint64_t n = 0;
    for (size_t w = 0; w < WordCount; ++w) n += uint64_t(std::popcount(bits[w] & cls[w]));
    counts.Data[size_t(c)] = float(n);
    total += float(n);
  }
  counts.Data[0] = total;
}

void TCoverageBits::Uncovered(const TBaseRegle& rules, TBits& bits) {
  TBits covered(WordCount, 0), rule;
  for (TObject* item : rules) {
    if (!static_cast<TRegle*>(item)->Active) continue;
    Cover(*static_cast<TRegle*>(item), rule);
    for (size_t w = 0; w < WordCount; ++w) covered[w] |= rule[w];
  }
  bits.assign(WordCount, 0);
  AllOnes(bits, size_t(Examples.Size()));
  // The complement also turns on the unused bits of the last word; the AND with the trimmed set of
  // ones clears them again.
  for (size_t w = 0; w < WordCount; ++w) bits[w] &= ~covered[w];
}

void TCoverageBits::Evaluate(TBaseRegle& rules, const TVecteur* reference, bool chooseConclusions) {
  TBits bits;
  for (TObject* item : rules) {
    auto* rule = static_cast<TRegle*>(item);
    // Activated before the call to Uncovered below, which passes over inactive rules; otherwise
    // examples of such a rule would fall to the default rule.
    rule->Active = true;
    Cover(*rule, bits);
    CountClasses(bits, rule->Distribution);
    if (chooseConclusions)
      rule->UpdateConclusion(reference);
    else
      rule->UpdateAccuracy(ClassAttribute);
  }
  Uncovered(rules, bits);
  CountClasses(bits, rules.DefaultRule->Distribution);
  rules.DefaultRule->UpdateConclusion(reference);
}

}  // namespace varnel
