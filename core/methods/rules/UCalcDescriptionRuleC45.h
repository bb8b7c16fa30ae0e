// The rules of C4.5 rules: a rule that can drop conditions by the pessimistic
// error, with its coding length, and the rule base that classifies by the
// firing rule with the fewest errors.
#pragma once

#include <memory>

#include "core/methods/rules/UCalcDescriptionRuleBaseCN2.h"
#include "core/methods/rules/UCalcRuleCoverage.h"

namespace varnel {

class TRegleC45 : public TRegle {
 public:
  using TRegle::TRegle;
  std::string_view ClassName() const override { return "TRegleC45"; }

  // Drops conditions while that lowers the pessimistic error (at the
  // confidence level cf, a fraction) of the concluded class: at each step
  // the condition whose removal gives the lowest error over the examples
  // (the first of equal ones), when that error is strictly below the
  // current one; the starting error is the one of Distribution. Conditions
  // are read on their own columns. Nothing for a rule without a concluded
  // category.
  void Generalize(const TListeIndividus& examples, double cf) override;
  // The same over the coverage of the examples that the learner keeps: the
  // examples the rule covers without condition j are the AND of the sets of
  // the conditions before j and of those after it.
  void Generalize(TCoverageBits& coverage, double cf);

  // The coding length of the rule.
  double TheoryBits = 0;
};

// A new TRegleC45 (the rule class AddCopies makes).
std::unique_ptr<TRegle> NewRegleC45(TDataVar& classAttribute);

// The coding length of a rule of n conditions over attributes whose
// categories (2.5 for a continuous attribute) add up to b:
// n log2(b / n) + 8 + (b - n) log2(b / (b - n)), log2(x) taken as 0 for x <= 0.
double RuleTheoryBits(int32_t n, double b);

class TBaseRegleC45 : public TBaseRegleCN2 {
 public:
  using TBaseRegleCN2::TBaseRegleCN2;
  std::string_view ClassName() const override { return "TBaseRegleC45"; }

  // ClassCounts := the distribution of the active firing rule with the fewest
  // errors (its total minus the count of its concluded class; the first of
  // equal ones), the default rule's when none fires. Then ConcludeFromCounts.
  bool Classify(const TObjectList& attributes, int32_t example, TModalite*& conclusion, double& confidence) override;
};

}  // namespace varnel
