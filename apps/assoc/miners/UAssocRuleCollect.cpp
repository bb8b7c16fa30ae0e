/*
 * Converts the rules of the extractors and of the A PRIORI engine to entries of a TZSRuleBase.
 * Both entry points reduce a rule to two lists of labels and three support counts, and AddRule
 * does the rest, so rules from different miners come out with the same text and measures.
 */
#include "apps/assoc/miners/UAssocRuleCollect.h"

#include <algorithm>
#include <vector>

namespace varnel {

namespace {

std::string JoinSorted(std::vector<std::string> labels) {
  // Sorting removes the miner's own item order: B=y, A=x and A=x, B=y both become "A=x & B=y".
  std::sort(labels.begin(), labels.end(), LabelLess);
  std::string text;
  for (size_t i = 0; i < labels.size(); ++i) {
    if (i > 0) text += " & ";
    text += labels[i];
  }
  return text;
}

void AddRule(TZSRuleBase& rules, std::vector<std::string> antecedent, std::vector<std::string> consequent,
             int32_t countXY, int32_t countX, int32_t countY, int32_t n) {
  TZSRule rule;
  // The lengths are taken first, because both vectors are moved away in the last statement.
  rule.AntecedentLength = static_cast<int32_t>(antecedent.size());
  rule.ConsequentLength = static_cast<int32_t>(consequent.size());
  rule.Length = rule.AntecedentLength + rule.ConsequentLength;
  const TRuleMeasures m = ComputeRuleMeasures(countXY, countX, countY, n);
  rule.Support = m.Support;
  rule.Confidence = m.Confidence;
  rule.Recall = m.Recall;
  rule.Lift = m.Lift;
  rule.Conviction = m.Conviction;
  rules.Add(rule, JoinSorted(std::move(antecedent)), JoinSorted(std::move(consequent)));
}

}  // namespace

// A condition that is not discrete or has no category gives the name and "=" with nothing after
// it.
std::string ConditionItemText(const TProposition& condition) {
  std::string text = condition.GetAttributeName() + "=";
  if (const auto* discrete = dynamic_cast<const TDiscreteProposition*>(&condition))
    if (discrete->Values->Count() > 0) text += discrete->Values->GetModalite(0)->Label;
  return text;
}

void AddFoundRule(TZSRuleBase& rules, const TMSFoundRule& found, int32_t exampleCount) {
  std::vector<std::string> antecedent, consequent;
  for (const TMSItem* item : found.Antecedent) antecedent.push_back(item->Label);
  for (const TMSItem* item : found.Consequent) consequent.push_back(item->Label);
  AddRule(rules, std::move(antecedent), std::move(consequent), found.CountXY, found.CountX, found.CountY,
          exampleCount);
}

std::unique_ptr<TZSRuleBase> RuleBaseOf(const TAssocBase& engine, int32_t exampleCount) {
  auto rules = std::make_unique<TZSRuleBase>(1.0);
  for (int32_t i = 0; i < engine.Rules.Count(); ++i) {
    // The rule's own conditions are its antecedent. Its stored measures are not copied but
    // computed again from the counts, so exampleCount must be the number of examples that were
    // mined.
    const TAssociationRule& r = *engine.Rules.Rule(i);
    std::vector<std::string> antecedent, consequent;
    for (int32_t c = 0; c < r.Count(); ++c) antecedent.push_back(ConditionItemText(*r.GetProposition(c)));
    for (int32_t c = 0; c < r.Consequent->Count(); ++c)
      consequent.push_back(ConditionItemText(*r.Consequent->GetProposition(c)));
    AddRule(*rules, std::move(antecedent), std::move(consequent), r.CountXY, r.CountX, r.CountY, exampleCount);
  }
  return rules;
}

}  // namespace varnel
