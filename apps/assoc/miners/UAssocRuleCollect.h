// The rules of the extractors and of the A PRIORI engine as ZS rules: labels
// sorted and joined as the ZS miner joins them, the five measures computed
// from the three support counts. The bench driver prints every miner's rules
// through it in one format, and the tests compare the miners with it.
#pragma once

#include <cstdint>
#include <memory>

#include "apps/assoc/UCalcZSAssocRule.h"
#include "apps/assoc/miners/UAssocAPriori.h"
#include "apps/assoc/miners/UMSCalcAssocObject.h"

namespace varnel {

// "NAME=LABEL" of an item's condition (the label of its first category).
std::string ConditionItemText(const TProposition& condition);

// Adds the rule found by an extractor to the rule base.
void AddFoundRule(TZSRuleBase& rules, const TMSFoundRule& found, int32_t exampleCount);
// The engine's rules as a rule base (in the engine's order, not numbered).
std::unique_ptr<TZSRuleBase> RuleBaseOf(const TAssocBase& engine, int32_t exampleCount);

}  // namespace varnel
