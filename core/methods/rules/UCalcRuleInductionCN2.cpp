/*
 * Rules are grown here one condition at a time and gathered into the rule base that classification
 * later sums over. Learning drops the examples of unknown class, gives the rest class positions,
 * then calls LearnRuleSet, which runs CoverClasses, and CoverClasses repeats SpecializeRule until
 * a rule stops improving. Classes, ClassDistribution and Counters are shared between these steps
 * and must be filled before the covering starts. The conclusions and the default rule's counts
 * come last, since they need the finished rules.
 */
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

// ClassDistribution is sized before the body runs, so the initialiser tests for a null class
// attribute itself; the exception then comes before anything else uses the attribute.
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
  // The window's rows keep plain pointers to the rules, so it must drop them before FreeAll
  // destroys the rules.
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

void TRuleInductionCN2::LearnRuleSet(const TListeIndividus& examples) {
  RuleBase->DefaultRule->Distribution.Clear();
  // The G test in SpecializeRule compares each candidate with these counts, so they are taken over
  // all the examples before any rule is grown.
  CountClasses(examples, Classes, ClassDistribution);
  if (Attributes) Counters.FromCategories(*Attributes, examples);
  CoverClasses(examples, MeasureParams[ParamSignificance], [](double) { return true; });
  Counters.Clear();
  RuleBase->UpdateConclusions(&ClassDistribution);
  CountDefaultRule(examples);
}

void TRuleInductionCN2::CoverClasses(const TListeIndividus& examples, double parameter,
                                     const std::function<bool(double quality)>& keep) {
  const int32_t k = ClassCount();
  TListeIndividus working;
  TVecteur counts(k);
  for (int32_t i = 1; i < k; ++i) {
    // Each class starts again from all the examples. Those removed for one class are therefore
    // available to the rules of the next, which keeps the rules independent of their order.
    working.CopyFrom(examples);
    while (true) {
      CountClasses(working, Classes, counts);
      // One remaining example of the class, or none, ends the covering for that class.
      if (counts.GetValue(i) <= 1) break;
      auto rule = std::make_unique<TRegle>(*ClassAttribute);
      rule->Distribution = counts;
      // The empty premise sets the quality to beat. With K = 2 and 10 examples, 6 of the class,
      // Laplace gives (10 - 6 + 1) / 12 = 0.417; a condition covering 5 examples, 4 of the class,
      // gives 2 / 7 = 0.286 and so improves the rule.
      double quality = counts.EvalMeasure(QualityMeasure, i, counts, parameter);
      TListeIndividus covered;
      covered.CopyFrom(working);
      // The body is empty because each call itself narrows covered and updates the rule and its
      // quality.
      while (SpecializeRule(quality, *rule, counts, k, covered, i)) {
      }
      bool kept = rule->Count() > 0;
      // The class must beat each other class separately, not reach half of the total: counts of 4,
      // 3 and 3 pass for the first class, while 4, 4 and 2 fail on the tie.
      for (int32_t c = 1; c <= k && kept; ++c)
        if (c != i && !(rule->Distribution.GetValue(i) > rule->Distribution.GetValue(c))) kept = false;
      // This leaves the class, not just the rule: the working set has not changed, so another
      // attempt would start from the same examples and counts.
      if (!kept || !keep(quality)) break;
      RuleBase->AddRegle(std::move(rule));
      // A kept rule covers at least one example of class i, so the working set shrinks on each
      // pass and the loop ends.
      RemoveCovered(working, covered, Classes, i, Marks);
    }
  }
}

bool TRuleInductionCN2::SpecializeRule(double& quality, TRegle& rule, const TVecteur& reference, int32_t,
                                       TListeIndividus& covered, int32_t classIndex) {
  if (!Attributes) return false;
  const double level = MeasureParams[ParamSignificance];
  if (Counters.Empty()) Counters.FromCategories(*Attributes, covered);
  const TPremiseChoice choice = ChooseBestPremise(
      *Attributes, Counters, rule, covered, Classes, quality, [&](const TVecteur& d, double& q) {
        // The quality goes back through q while the return value says whether the candidate passes
        // the significance test.
        q = d.EvalMeasure(QualityMeasure, classIndex, reference, level);
        return d.GTest(ClassDistribution) < level;
      });
  if (choice.Attribute < 0) return false;
  TDataVar& attribute = *Attributes->GetAs<TDataVar>(choice.Attribute);
  // The choice gives a position in the category list, but a proposition stores category codes,
  // hence the conversion into a set of one code.
  const float code[] = {float(attribute.Categories->GetModalite(choice.Premise)->Code)};
  rule.AddProposition(std::make_unique<TDiscreteProposition>(attribute, code, TProposition::opIn));
  return true;
}

void TRuleInductionCN2::Classify(const TObjectList& attributes, int32_t example, TModalite*& prediction,
                                 TVecteur& distribution, double& confidence) {
  RuleBase->Classify(attributes, example, prediction, confidence);
  // ClassCounts is read after RuleBase->Classify has filled it for this example, and the caller's
  // vector takes its size before the copy.
  if (distribution.K != RuleBase->ClassCounts->K) distribution.SetSize(RuleBase->ClassCounts->K);
  distribution.CopyFrom(*RuleBase->ClassCounts);
}

}  // namespace varnel
