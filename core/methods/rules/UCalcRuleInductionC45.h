// C4.5 rules: the rules of a pruned C4.5 tree, generalised and selected.
//
// The learner grows and prunes a C4.5 tree (UCalcC45.h) on the learning
// examples and turns each leaf into a rule (the conditions from the root).
// Each rule then drops conditions while its pessimistic error decreases
// (TRegleC45::Generalize); a rule left without condition goes. The rules
// are grouped by concluded class and, class by class, the subset of smallest
// description length is kept: rules are removed one at a time, the removal
// that lowers the cost most first, while one lowers it strictly. The cost of
// a subset B of the rules of class a is
//   0.5 (sum of the rules' TheoryBits - log2(|B| + 1))
//     + log2 binom(Cov, FP) + log2 binom(N - Cov, FN)
// with Cov the examples some rule of B covers, FP those of them of another
// class and FN the examples of class a no rule of B covers.
//
// Counting: every distinct condition is evaluated once over the learning
// examples, as a bit set (TCoverageBits); a rule's counts, and those of the
// rule without one of its conditions, come from ANDs of these sets. In the
// selection each example keeps how many rules of the subset cover it (and
// which, when one does), so that the cost of the subset without a rule comes
// from the counts of the examples that rule alone covers, without going over
// the examples again.
//
// The rules, listed class by class in category order, go to a TBaseRegleC45
// and are shown in CN2's rule-base window.
#pragma once

#include <memory>

#include "core/methods/rules/UCalcDescriptionRuleC45.h"
#include "core/methods/rules/UCalcRuleCoverage.h"
#include "core/methods/rules/UCalcRuleInductionCN2.h"
#include "core/methods/trees/UCalcC45.h"

namespace varnel {

inline constexpr const char* SC45RulesName = "C4.5 Rules (Harrowby, 1993)";
// What the dialog writes as "MethodName" instead of the registry's caption.
inline constexpr const char* SC45RulesMethodName = "C4.5 Rules (Harrowby - 1993)";

inline constexpr const TMethodSetting* C45RulesSettings[] = {&C45Confidence};

inline constexpr TMethodUnit C45RulesMethod{SC45RulesName, "TFrmDlgC45Rules", "TC45Rules", 33, C45RulesSettings};

class TC45Rules : public TRuleInductionCN2 {
 public:
  // The parent's construction; no measure parameters; a TBaseRegleC45; the
  // internal C4.5 tree on the same section ("Confidence level", default 25,
  // "Leaf size", default 2), without a window.
  explicit TC45Rules(const TLearningArgs& args);
  ~TC45Rules() override;
  std::string_view ClassName() const override { return "TC45Rules"; }

  // The tree on the examples whose class is known; a rule per leaf, in node
  // order, evaluated with the root's counts as reference; the tree's nodes
  // cleared; SelectRules; the rules shown.
  void Learning(const TListeIndividus& examples, TAnalysisGrid* grid) override;

  // ---- new virtual operations ------------------------------------------------
  // Generalises every rule (see the top of this file), then evaluates the
  // rule base over the examples keeping the conclusions.
  virtual void GeneralizeRules(const TListeIndividus& examples);
  // ClassCounts, GeneralizeRules, TheoryBits, then the subset selection
  // class by class; the rules kept go back class by class and are evaluated
  // with ClassCounts as reference, keeping the conclusions.
  virtual void SelectRules(const TListeIndividus& examples);

  // The rule base, as the C4.5 rule base it is.
  TBaseRegleC45& Rules() const { return static_cast<TBaseRegleC45&>(*RuleBase); }

  std::unique_ptr<TArbreDecisionC45> Tree;
  std::unique_ptr<TVecteur> ClassCounts;  // during SelectRules
  // The coverage of the learning examples, during learning.
  std::unique_ptr<TCoverageBits> Coverage;

 private:
  // Coverage, made for the examples when it was not.
  TCoverageBits& CoverageOf(const TListeIndividus& examples);
  // The subset selection for class position a over its rules.
  void SelectClassRules(int32_t a, std::vector<std::unique_ptr<TRegleC45>>& bucket, const TListeIndividus& examples);
};

}  // namespace varnel
