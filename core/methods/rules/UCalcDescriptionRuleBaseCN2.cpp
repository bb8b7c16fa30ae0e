/*
 * Classifies by adding up the class counts of the rules that fire and concluding the largest sum.
 * Classify gathers the votes in the shared ClassCounts, and ConcludeFromCounts turns them into a
 * category and a confidence.
 */
#include "core/methods/rules/UCalcDescriptionRuleBaseCN2.h"

namespace varnel {

void ConcludeFromCounts(TVecteur& counts, const TDataVar& classAttribute, TModalite*& conclusion,
                        double& confidence) {
  double total = 0;
  // Starting below zero lets the first category win when the counts are all 0; the confidence is
  // then 0.
  int32_t best = -1;
  float bestCount = -1;
  for (int32_t c = 1; c <= counts.K; ++c) {
    total += counts.GetValue(c);
    if (counts.GetValue(c) > bestCount) {
      bestCount = counts.GetValue(c);
      best = c;
    }
  }
  counts.SetValue(0, float(total));
  const TListeModalite& categories = *classAttribute.Categories;
  conclusion = best >= 1 && best <= categories.Count() ? categories.GetModalite(best - 1) : nullptr;
  confidence = total > 0 && best >= 1 ? bestCount / total : 0.0;
}

bool TBaseRegleCN2::Classify(const TObjectList& attributes, int32_t example, TModalite*& conclusion,
                             double& confidence) {
  TVecteur& v = *ClassCounts;
  v.Clear();
  bool fired = false;
  for (TObject* item : *this) {
    auto* rule = static_cast<TRegle*>(item);
    if (!rule->Active || !rule->CoversIfResolvable(attributes, example)) continue;
    fired = true;
    // Entry 0 is left out because ConcludeFromCounts rewrites it. Firing rules with counts (3, 1)
    // and (0, 4) add up to (3, 5): the second category, with confidence 5 / 8 = 0.625.
    for (int32_t c = 1; c <= v.K && c <= rule->Distribution.K; ++c) v.Data[size_t(c)] += rule->Distribution.Data[size_t(c)];
  }
  if (!fired) v.CopyFrom(DefaultRule->Distribution);
  ConcludeFromCounts(v, *ClassAttribute, conclusion, confidence);
  return conclusion != nullptr;
}

}  // namespace varnel
