#include "core/methods/rules/UCalcRuleInductionCN2.h"

#include <algorithm>

#include "core/data/counting/UListeIndividus.h"
#include "core/data/files/UNumberFormat.h"
#include "core/data/model/UListeVariable.h"
#include "core/methods/rules/UCalcRuleCoverage.h"
#include "core/methods/rules/UFrmKBSInducted.h"
#include "platform/UiPort.h"

namespace varnel {

double ReadSignificance(const platform::TMemIniFile& store, const std::string& section,
                        const TMethodSetting& setting) {
  const std::string text = TSettingsReader(store, section).Text(setting);
  double value = 0;
  if (!TryReadNumber(text, value)) throw EConvertError("'" + text + "' is not a valid floating point value");
  return value;
}

TRuleInductionCN2::TRuleInductionCN2(const TLearningArgs& args)
    : TLearning(args), ClassDistribution(args.ClassAttribute ? args.ClassAttribute->Categories->Count() : 0) {
  if (!ClassAttribute) throw ELearningError("The learner has no class attribute");
  RuleBase = std::make_unique<TBaseRegleCN2>(*ClassAttribute);
  MeasureParams.fill(0);
  if (args.Store)
    MeasureParams[ParamSignificance] = float(ReadSignificance(*args.Store, args.Section, CN2Significance));
  else
    MeasureParams[ParamSignificance] = float(TSettingsReader::FallbackNumber(CN2Significance));
}

TRuleInductionCN2::~TRuleInductionCN2() {
  // The window lets go of the rules before they go.
  if (ResultForm) ResultForm->Release();
}

void TRuleInductionCN2::CreateResultForm() { ResultForm = std::make_shared<TFrmKBSInducted>(); }

int32_t TRuleInductionCN2::ClassCount() const { return ClassAttribute->Categories->Count(); }

void TRuleInductionCN2::Learning(const TListeIndividus& examples, TAnalysisGrid* grid) {
  platform::BusyCursor cursor;
  const TListeIndividus known = KnownClassExamples(examples, *ClassAttribute);
  Classes = TClassPositions(known, *ClassAttribute);
  if (auto* window = dynamic_cast<TFrmKBSInducted*>(ResultForm.get())) window->ForgetRules();
  RuleBase->FreeAll();
  LearnRuleSet(known);
  ShowModel(grid);
}

void TRuleInductionCN2::ShowModel(TAnalysisGrid* grid) {
  if (ResultForm) {
    ResultForm->ShowModel(RuleBase.get(), ClassAttribute, grid, Attributes);
    ResultForm->Changed();
  }
  platform::Port().ProcessMessages();
}

void TRuleInductionCN2::CountDefaultRule(const TListeIndividus& examples) {
  TCoverageBits coverage(examples, *ClassAttribute);
  TCoverageBits::TBits uncovered;
  coverage.Uncovered(*RuleBase, uncovered);
  coverage.CountClasses(uncovered, RuleBase->DefaultRule->Distribution);
}

void TRuleInductionCN2::RemoveCovered(TListeIndividus& working, const TListeIndividus& covered, int32_t classIndex) {
  size_t last = 0;
  for (int32_t e : working) last = std::max(last, size_t(e));
  Marks.assign(last + 1, 0);
  for (int32_t e : covered)
    if (size_t(e) <= last && (classIndex == 0 || Classes[e] == classIndex)) Marks[size_t(e)] = 1;
  RemoveMarked(working, Marks);
}

void TRuleInductionCN2::LearnRuleSet(const TListeIndividus& examples) {
  const int32_t k = ClassCount();
  RuleBase->DefaultRule->Distribution.Clear();
  CountClasses(examples, Classes, ClassDistribution);
  if (Attributes) Counters.FromCategories(*Attributes, examples);
  TListeIndividus working;
  TVecteur counts(k);
  for (int32_t i = 1; i < k; ++i) {
    working.CopyFrom(examples);
    while (true) {
      CountClasses(working, Classes, counts);
      if (counts.GetValue(i) <= 1) break;
      auto rule = std::make_unique<TRegle>(*ClassAttribute);
      rule->Distribution = counts;
      double quality = counts.EvalMeasure(QualityMeasure, i, counts, MeasureParams[ParamSignificance]);
      TListeIndividus covered;
      covered.CopyFrom(working);
      while (SpecializeRule(quality, *rule, counts, k, covered, i)) {
      }
      bool majority = rule->Count() > 0;
      for (int32_t c = 1; c <= k && majority; ++c)
        if (c != i && !(rule->Distribution.GetValue(i) > rule->Distribution.GetValue(c))) majority = false;
      if (!majority) break;
      RuleBase->AddRegle(std::move(rule));
      RemoveCovered(working, covered, i);
    }
  }
  Counters.Clear();
  RuleBase->UpdateConclusions(&ClassDistribution);
  CountDefaultRule(examples);
}

bool TRuleInductionCN2::SpecializeRule(double& quality, TRegle& rule, const TVecteur& reference, int32_t k,
                                       TListeIndividus& covered, int32_t classIndex) {
  if (!Attributes) return false;
  const double level = MeasureParams[ParamSignificance];
  double best = quality;
  TDataVar* bestAttribute = nullptr;
  int32_t bestCategory = -1;
  const TPremiseCounter* bestCounter = nullptr;
  TVecteur d(k);
  if (Counters.Empty()) Counters.FromCategories(*Attributes, covered);
  for (int32_t a = 0; a < Attributes->Count(); ++a) {
    auto& attribute = *Attributes->GetAs<TDataVar>(a);
    const TPremiseCounter* counter = Counters.Get(a);
    if (!counter || PremiseUsesAttribute(rule, attribute.Name)) continue;
    counter->CountAll(covered, Classes, k, Counts);
    bool chosen = false;
    for (int32_t p = 0; p < counter->Count(); ++p) {
      TPremiseCounter::Row(Counts, p, d);
      const double q = d.EvalMeasure(QualityMeasure, classIndex, reference, level);
      if (!(q < best)) continue;
      if (!(d.GTest(ClassDistribution) < level)) continue;
      best = q;
      bestAttribute = &attribute;
      bestCategory = p;
      rule.Distribution = d;
      chosen = true;
    }
    if (chosen) bestCounter = counter;
  }
  if (!(best < quality) || !bestAttribute) return false;
  bestCounter->Select(covered, bestCategory, covered);
  const float code[] = {float(bestAttribute->Categories->GetModalite(bestCategory)->Code)};
  rule.AddProposition(std::make_unique<TDiscreteProposition>(*bestAttribute, code, TProposition::opIn));
  quality = best;
  return true;
}

void TRuleInductionCN2::Classify(const TObjectList& attributes, int32_t example, TModalite*& prediction,
                                 TVecteur& distribution, double& confidence) {
  RuleBase->Classify(attributes, example, prediction, confidence);
  if (distribution.K != RuleBase->ClassCounts->K) distribution.SetSize(RuleBase->ClassCounts->K);
  distribution.CopyFrom(*RuleBase->ClassCounts);
}

}  // namespace varnel
