/*
 * Learns a rule set by CN2's covering, with other quality measures and a minimum support.
 * LearnRuleSet attaches premises to the attributes, builds Counters from them and runs
 * CoverClasses; SpecializeRule picks from these premises when a rule is extended. Premises and
 * counters are working state, released on success and on failure alike.
 */
#include "core/methods/rules/UCalcImprovedCN2.h"

#include "core/data/files/UNumberFormat.h"
#include "core/data/model/UListeVariable.h"
#include "core/data/stats/LOISTAT.h"

namespace varnel {

TImprovedRuleInductionCN2::TImprovedRuleInductionCN2(const TLearningArgs& args) : TRuleInductionCN2(args) {
  Significance = MeasureParams[ParamSignificance];
  if (args.Store) {
    const TSettingsReader settings(*args.Store, args.Section);
    int32_t support = 10;
    // The number is used only when the whole text converts; otherwise the support is 10.
    MinSupport = TryReadInteger(settings.Text(CN2LikeMinSupport), support) ? support : 10;
    EvaluationFunction = settings.Integer(CN2LikeEvaluation);
  }
  if (EvaluationFunction == EvaluationConfidenceStatistic)
    QualityMeasure = MeasureNormalizedDifference;
  else if (EvaluationFunction == EvaluationMisclassificationStatistic)
    QualityMeasure = MeasureErrorDeviation;
}

// Drops the list of every attribute, including one that was attached before learning began.
void TImprovedRuleInductionCN2::DetachPremises() {
  if (!Attributes) return;
  for (TObject* item : *Attributes) static_cast<TDataVar*>(item)->Premisses.reset();
}

void TImprovedRuleInductionCN2::LearnRuleSet(const TListeIndividus& examples) {
  RuleBase->DefaultRule->Distribution.Clear();
  CountClasses(examples, Classes, ClassDistribution);
  const bool statistic = EvaluationFunction == EvaluationConfidenceStatistic ||
                         EvaluationFunction == EvaluationMisclassificationStatistic;
  try {
    BuildAllPremises(examples);
    if (Attributes) Counters.FromPremises(*Attributes, examples);
    CoverClasses(examples, Significance, [&](double quality) {
      // Lower quality is better: a statistic of -1.96 gives about 0.025 and passes a level of
      // 0.05, while -1.0 gives about 0.159 and fails. Without a statistic, 0 is compared, which
      // passes at any positive level.
      return (statistic ? double(NormalDistribution(quality)) : 0.0) < Significance;
    });
  } catch (...) {
    // The attributes outlive this call, so the premises are removed before the exception travels
    // on.
    Counters.Clear();
    DetachPremises();
    throw;
  }
  Counters.Clear();
  DetachPremises();
  RuleBase->UpdateConclusions(&ClassDistribution);
  CountDefaultRule(examples);
}

bool TImprovedRuleInductionCN2::SpecializeRule(double& quality, TRegle& rule, const TVecteur& reference, int32_t,
                                               TListeIndividus& covered, int32_t classIndex) {
  if (!Attributes) return false;
  // Counters are normally ready from LearnRuleSet; a call outside it builds them from the covered
  // examples, and the premises must already be attached.
  if (Counters.Empty()) Counters.FromPremises(*Attributes, covered);
  const TPremiseChoice choice = ChooseBestPremise(
      *Attributes, Counters, rule, covered, Classes, quality, [&](const TVecteur& d, double& q) {
        q = d.EvalMeasure(QualityMeasure, classIndex, reference, Significance);
        // Returning false rules the candidate out, however good its quality.
        return d.GetValue(0) >= MinSupport;
      });
  if (choice.Attribute < 0) return false;
  const auto& premises = static_cast<const TListePremisse&>(*Attributes->GetAs<TDataVar>(choice.Attribute)->Premisses);
  // The rule needs its own copies because DetachPremises later drops the lists that hold the
  // originals.
  rule.AddCopies(*premises.GetPremisse(choice.Premise));
  return true;
}

}  // namespace varnel
