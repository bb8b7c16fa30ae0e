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
    MinSupport = TryReadInteger(settings.Text(CN2LikeMinSupport), support) ? support : 10;
    EvaluationFunction = settings.Integer(CN2LikeEvaluation);
  }
  if (EvaluationFunction == EvaluationConfidenceStatistic)
    QualityMeasure = MeasureNormalizedDifference;
  else if (EvaluationFunction == EvaluationMisclassificationStatistic)
    QualityMeasure = MeasureErrorDeviation;
}

void TImprovedRuleInductionCN2::DetachPremises() {
  if (!Attributes) return;
  for (TObject* item : *Attributes) static_cast<TDataVar*>(item)->Premisses.reset();
}

void TImprovedRuleInductionCN2::LearnRuleSet(const TListeIndividus& examples) {
  const int32_t k = ClassCount();
  RuleBase->DefaultRule->Distribution.Clear();
  CountClasses(examples, Classes, ClassDistribution);
  try {
    BuildAllPremises(examples);
    if (Attributes) Counters.FromPremises(*Attributes, examples);
    TListeIndividus working;
    TVecteur counts(k);
    const bool statistic = EvaluationFunction == EvaluationConfidenceStatistic ||
                           EvaluationFunction == EvaluationMisclassificationStatistic;
    for (int32_t i = 1; i < k; ++i) {
      working.CopyFrom(examples);
      while (true) {
        CountClasses(working, Classes, counts);
        if (counts.GetValue(i) <= 1) break;
        auto rule = std::make_unique<TRegle>(*ClassAttribute);
        rule->Distribution = counts;
        double quality = counts.EvalMeasure(QualityMeasure, i, counts, Significance);
        TListeIndividus covered;
        covered.CopyFrom(working);
        while (SpecializeRule(quality, *rule, counts, k, covered, i)) {
        }
        bool kept = rule->Count() > 0;
        for (int32_t c = 1; c <= k && kept; ++c)
          if (c != i && !(rule->Distribution.GetValue(i) > rule->Distribution.GetValue(c))) kept = false;
        if (kept) kept = (statistic ? double(NormalDistribution(quality)) : 0.0) < Significance;
        if (!kept) break;
        RuleBase->AddRegle(std::move(rule));
        RemoveCovered(working, covered, i);
      }
    }
  } catch (...) {
    Counters.Clear();
    DetachPremises();
    throw;
  }
  Counters.Clear();
  DetachPremises();
  RuleBase->UpdateConclusions(&ClassDistribution);
  CountDefaultRule(examples);
}

bool TImprovedRuleInductionCN2::SpecializeRule(double& quality, TRegle& rule, const TVecteur& reference, int32_t k,
                                               TListeIndividus& covered, int32_t classIndex) {
  if (!Attributes) return false;
  double best = quality;
  const TPremisse* bestPremise = nullptr;
  int32_t bestIndex = -1;
  const TPremiseCounter* bestCounter = nullptr;
  TVecteur d(k);
  if (Counters.Empty()) Counters.FromPremises(*Attributes, covered);
  for (int32_t a = 0; a < Attributes->Count(); ++a) {
    auto& attribute = *Attributes->GetAs<TDataVar>(a);
    auto* premises = dynamic_cast<TListePremisse*>(attribute.Premisses.get());
    const TPremiseCounter* counter = Counters.Get(a);
    if (!premises || !counter || PremiseUsesAttribute(rule, attribute.Name)) continue;
    counter->CountAll(covered, Classes, k, Counts);
    bool chosen = false;
    for (int32_t p = 0; p < counter->Count(); ++p) {
      TPremiseCounter::Row(Counts, p, d);
      if (!(d.GetValue(0) >= MinSupport)) continue;
      const double q = d.EvalMeasure(QualityMeasure, classIndex, reference, Significance);
      if (!(q < best)) continue;
      best = q;
      bestPremise = premises->GetPremisse(p);
      bestIndex = p;
      rule.Distribution = d;
      chosen = true;
    }
    if (chosen) bestCounter = counter;
  }
  if (!(best < quality) || !bestPremise) return false;
  bestCounter->Select(covered, bestIndex, covered);
  rule.AddCopies(*bestPremise);
  quality = best;
  return true;
}

}  // namespace varnel
