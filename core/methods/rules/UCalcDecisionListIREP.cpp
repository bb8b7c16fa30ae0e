/*
 * Builds a decision list one class at a time. Learning fills PruningSet and GrowingSet before it
 * calls the parent's Learning, which comes back into the LearnList defined here, so both sets must
 * be ready by then. LearnList has GrowNewRule extend a rule through the overridden GrowRule, then
 * lets PruneRule or IsClassMajority accept or reject it. An accepted rule shrinks the working set,
 * so the order in which rules are found is the order in which they must be tried.
 */
#include "core/methods/rules/UCalcDecisionListIREP.h"

#include "core/data/model/UCategoryPosition.h"
#include "core/data/model/UListeVariable.h"
#include "platform/UiPort.h"

namespace varnel {

TDecisionListIREP::TDecisionListIREP(const TLearningArgs& args) : TDecisionListCN2(args) {
  // The parent's constructor has put the significance level in element 1, the slot that holds the
  // pruning flag here, so the array is cleared before it is reused.
  MeasureParams.fill(0);
  int32_t function = IREPErrorRate;
  if (args.Store) {
    const TSettingsReader settings(*args.Store, args.Section);
    MeasureParams[ParamEnablePruning] = float(settings.Integer(IREPPruning));
    MeasureParams[ParamPruningSetSize] = float(settings.Integer(IREPPruningSize));
    function = settings.Integer(IREPFunction);
  } else {
    MeasureParams[ParamPruningSetSize] = float(IREPPruningSize.FallbackInteger());
  }
  switch (function) {
    case IREPLaplace: QualityMeasure = MeasureLaplace; break;
    case IREPJMeasure: QualityMeasure = MeasureJMeasure; break;
    case IREPPoisson: QualityMeasure = MeasurePoisson; break;
    default: QualityMeasure = MeasureErrorRate; break;
  }
  PruningEnabled = MeasureParams[ParamEnablePruning] == 1 ? 1 : 0;
}

void TDecisionListIREP::Learning(const TListeIndividus& examples, TAnalysisGrid* grid) {
  GrowingSet.reset();
  PruningSet.reset();
  if (!PruningEnabled) {
    TDecisionListCN2::Learning(examples, grid);
    return;
  }
  const TListeIndividus known = KnownClassExamples(examples, *ClassAttribute);
  known.SplitRandom(MeasureParams[ParamPruningSetSize], PruningSet, GrowingSet);
  // Either set may come back null from the split; an empty one stands in, because GrowingSet is
  // dereferenced below and PruneRule takes an empty pruning set as nothing to check.
  if (!GrowingSet) GrowingSet = std::make_unique<TListeIndividus>();
  if (!PruningSet) PruningSet = std::make_unique<TListeIndividus>();
  TDecisionListCN2::Learning(*GrowingSet, grid);
}

bool TDecisionListIREP::IsClassMajority(const TRegle& rule, int32_t classIndex) const {
  const TVecteur& d = rule.Distribution;
  if (classIndex < 1 || classIndex > d.K) return false;
  // A tie fails: counts of 5 and 5 give neither class the majority, while 6 and 5 give it to the
  // first.
  for (int32_t c = 1; c <= d.K; ++c)
    if (c != classIndex && !(d.GetValue(classIndex) > d.GetValue(c))) return false;
  return true;
}

bool TDecisionListIREP::GrowRule(double& quality, TRegle& rule, const TVecteur& counts, int32_t k,
                                 TListeIndividus& covered, int32_t classIndex) {
  return GrowRuleForClass(quality, rule, counts, k, covered, classIndex);
}

bool TDecisionListIREP::GrowRuleForClass(double& quality, TRegle& rule, const TVecteur& counts, int32_t,
                                         TListeIndividus& covered, int32_t classIndex) {
  return ChooseBestPremise(quality, rule, covered, [&](const TVecteur& d, double& score) {
    // A candidate that covers nothing gets a fixed score, so the measure is not evaluated on empty
    // counts.
    score = d.GetValue(0) > 0 ? d.EvalMeasure(QualityMeasure, classIndex, counts) : 39.0;
    return true;
  });
}

bool TDecisionListIREP::PruneRule(TRegle& rule, int32_t classIndex, const TListeIndividus* pruningSet) {
  if (!pruningSet || pruningSet->Size() == 0) return true;
  // The loop below reads values through each condition's Attribute pointer, so the conditions are
  // tied to the current attributes first.
  if (Attributes) rule.ResolveAttributes(*Attributes);
  // The pruning examples are not among the learning examples whose classes
  // Classes holds.
  std::vector<int32_t> scratch;
  const TCategoryPositions position(*ClassAttribute->Categories, scratch);
  TListeIndividus left;
  left.CopyFrom(*pruningSet);
  int32_t best = -1;
  double bestError = 1.0;
  // Each condition is tested on the survivors of the earlier ones, so step j measures the prefix
  // 0..j. With 8 errors in 20, then 2 in 10, then 1 in 5, the errors are 0.4, 0.2 and 0.2; the tie
  // does not replace best, and the third condition is dropped.
  for (int32_t j = 0; j < rule.Count(); ++j) {
    const TProposition& condition = *rule.GetProposition(j);
    TListeIndividus kept;
    int32_t ofClass = 0;
    for (int32_t e : left)
      if (condition.Evaluate(condition.Attribute->GetValue(e))) {
        kept.Add(e);
        if (position(ClassAttribute->GetValue(e)) == classIndex) ++ofClass;
      }
    kept.EndAdd();
    if (kept.Size() == 0) break;
    const double error = double(kept.Size() - ofClass) / kept.Size();
    if (error < bestError) {
      bestError = error;
      best = j;
    }
    left = std::move(kept);
  }
  // When no prefix improved on the initial 1.0, best is still -1 and the rule is rejected here;
  // past this point at least the first condition stays.
  if (bestError >= 0.5) return false;
  // Freed from the end so that the remaining indices stay valid.
  for (int32_t j = rule.Count() - 1; j > best; --j) rule.FreeAt(j);
  return true;
}

void TDecisionListIREP::LearnList(const TListeIndividus& examples) {
  const int32_t k = ClassCount();
  TListeIndividus working;
  StartList(examples, working);
  TVecteur counts(k);
  int32_t i = 1;
  while (k > 0) {
    CountClasses(working, Classes, counts);
    TListeIndividus covered;
    // The value to beat is the measure of the whole working set for class i, with its own counts
    // as reference.
    auto rule = GrowNewRule(working, counts, counts.EvalMeasure(QualityMeasure, i, counts), i, covered);
    // Requiring a covered example makes every accepted rule shrink the working set, so the loop
    // must end.
    bool accepted = rule->Count() > 0 && covered.Size() > 0;
    if (accepted)
      accepted = PruningEnabled ? PruneRule(*rule, i, PruningSet.get()) : IsClassMajority(*rule, i);
    if (accepted) {
      RemoveCovered(working, covered);
      RuleList->AddRegle(std::move(rule));
      continue;
    }
    if (i < k) {
      ++i;
      continue;
    }
    CloseList(working);
    break;
  }
  FinishList();
}

}  // namespace varnel
