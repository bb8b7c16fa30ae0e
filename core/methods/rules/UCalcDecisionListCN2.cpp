/*
 * Learns an ordered list of rules and classifies with the first one that applies. Learning keeps
 * the examples whose class is known, prepares the attributes' premises, then repeatedly grows a
 * rule on the working examples, removes those it covers and appends it; what remains goes to the
 * default rule. ClassDistribution is set once per run and is the reference for scoring, testing
 * and concluding. Counters and WorkingCounts live only during a run and must follow the working
 * list, which is why removal updates both together.
 */
#include "core/methods/rules/UCalcDecisionListCN2.h"

#include <algorithm>

#include "core/data/counting/UIntervalle.h"
#include "core/data/model/UListeVariable.h"
#include "core/methods/rules/UCalcRuleInductionCN2.h"
#include "core/methods/rules/UFrmDecisionList.h"
#include "platform/UiPort.h"

namespace varnel {

// ---------------------------------------------------------------- the rule list

bool TBaseDecisionListCN2::Classify(const TObjectList& attributes, int32_t example, TModalite*& conclusion,
                                    double& confidence) {
  // The default rule answers unless an earlier one does. A rule is passed over when it is
  // inactive, does not cover the example or has no conclusion, and the first that passes wins,
  // even if a later one is more accurate.
  const TRegle* used = DefaultRule.get();
  for (TObject* item : *this) {
    auto* rule = static_cast<TRegle*>(item);
    if (rule->Active && rule->CoversIfResolvable(attributes, example) && rule->ConcludedCategory()) {
      used = rule;
      break;
    }
  }
  conclusion = used->ConcludedCategory();
  confidence = used->Accuracy;
  // ClassCounts keeps the distribution of the rule used, for the caller to read after the call. It
  // is resized first because its number of classes may differ.
  if (ClassCounts->K != used->Distribution.K) ClassCounts->SetSize(used->Distribution.K);
  ClassCounts->CopyFrom(used->Distribution);
  return conclusion != nullptr;
}

// An empty list still yields one line, that of the default rule.
std::vector<std::string> DecisionListLines(const TBaseRegle& list) {
  std::vector<std::string> lines;
  for (int32_t r = 0; r < list.Count(); ++r) lines.push_back((r > 0 ? "ELSE " : "") + list.GetRegle(r)->GetText());
  lines.push_back("ELSE (DEFAULT RULE) " + list.DefaultRule->GetConclusionText());
  return lines;
}

std::string DecisionListText(const TBaseRegle& list) {
  std::string text;
  for (const std::string& line : DecisionListLines(list)) text += line + "\r\n";
  return text;
}

// Gives a default rule without examples the most frequent class of the reference. Index 0 of a
// distribution is its total and the classes start at 1. The strict comparison leaves a tie to the
// earlier class: counts 3, 5, 5 conclude the second.
void ConcludeDefaultRule(TRegle& rule, const TVecteur& reference) {
  if (rule.Distribution.GetValue(0) > 0) {
    rule.UpdateConclusion(&reference);
    return;
  }
  int32_t best = 1;
  for (int32_t c = 2; c <= reference.K; ++c)
    if (reference.GetValue(c) > reference.GetValue(best)) best = c;
  const TListeModalite& categories = *rule.ClassAttribute().Categories;
  rule.Conclusion->Values->DeleteAll();
  if (best <= categories.Count()) rule.SetConclusion(categories.GetModalite(best - 1)->Code);
  // No example backs this conclusion, so its accuracy is set to 0 and not computed.
  rule.Accuracy = 0;
  rule.JMeasure = rule.PoissonMeasure = rule.LiftMeasure = -1.0;
}

// ---------------------------------------------------------------- the learner

TDecisionListCN2::TDecisionListCN2(const TLearningArgs& args)
    : TLearning(args), ClassDistribution(args.ClassAttribute ? args.ClassAttribute->Categories->Count() : 0) {
  if (!ClassAttribute) throw ELearningError("The learner has no class attribute");
  RuleList = std::make_unique<TBaseDecisionListCN2>(*ClassAttribute);
  MeasureParams.fill(0);
  if (args.Store) {
    MeasureParams[ParamSignificance] = float(ReadSignificance(*args.Store, args.Section, DecisionListSignificance));
    EvaluationFunction = TSettingsReader(*args.Store, args.Section).Integer(DecisionListFunction);
  } else {
    MeasureParams[ParamSignificance] = float(TSettingsReader::FallbackNumber(DecisionListSignificance));
  }
}

TDecisionListCN2::~TDecisionListCN2() {
  // The window was given a plain pointer to the rule list. The destructor's body runs before the
  // members are destroyed, so the window is released while the list still exists.
  if (ResultForm) ResultForm->Release();
}

void TDecisionListCN2::CreateResultForm() { ResultForm = std::make_shared<TFrmDecisionList>(); }

double TDecisionListCN2::Evaluation(const TVecteur& counts) const {
  return EvaluationFunction == EvaluationDivergence ? counts.Divergence(ClassDistribution) : counts.GetEntropy();
}

void TDecisionListCN2::Learning(const TListeIndividus& examples, TAnalysisGrid* grid) {
  platform::BusyCursor cursor;
  const TListeIndividus known = KnownClassExamples(examples, *ClassAttribute);
  Classes = TClassPositions(known, *ClassAttribute);
  // The window must let go of the old rules before FreeAll deletes them, or it would keep pointers
  // to freed rules while the new list is learned.
  if (auto* window = dynamic_cast<TFrmDecisionList*>(ResultForm.get())) window->ForgetRules();
  RuleList->FreeAll();
  PreparePremises(known);
  LearnList(known);
  ShowModel(grid);
}

void TDecisionListCN2::ShowModel(TAnalysisGrid* grid) {
  if (ResultForm) {
    ResultForm->ShowModel(RuleList.get(), ClassAttribute, grid, Attributes);
    ResultForm->Changed();
  }
  platform::Port().ProcessMessages();
}

// Premises of a discrete attribute depend on its categories alone, so they are built once and
// kept. Those of a continuous attribute come from cut points found in these examples, so they are
// discarded and rebuilt on every run. One that gets fewer than two bounds is left without
// premises.
void TDecisionListCN2::PreparePremises(const TListeIndividus& examples) {
  if (!Attributes) return;
  std::vector<float> bounds;
  std::string text;
  for (TObject* item : *Attributes) {
    auto& attribute = *static_cast<TDataVar*>(item);
    if (attribute.IsDiscrete()) {
      if (!attribute.Premisses && attribute.Categories->Count() > 1) BuildDiscretePremises(attribute);
      continue;
    }
    attribute.Premisses.reset();
    SupervisedCutPoints(examples, attribute, *ClassAttribute, CutMdlpc, bounds, text);
    if (bounds.size() > 1) BuildContinuousPremises(attribute, bounds);
  }
}

// Builds one flat table per attribute: premise p takes ClassCount() + 1 consecutive values, its
// total first and then its classes. An attribute without an indexed counter keeps an empty table,
// which RemoveCovered skips.
void TDecisionListCN2::StartWorkingCounts(const TListeIndividus& working) {
  WorkingCounts.clear();
  if (!Attributes) return;
  const int32_t k = ClassCount();
  WorkingCounts.resize(size_t(Attributes->Count()));
  for (int32_t a = 0; a < Attributes->Count(); ++a)
    if (const TPremiseCounter* counter = Counters.Get(a); counter && counter->Indexed())
      counter->CountAll(working, Classes, k, WorkingCounts[size_t(a)]);
}

// Subtracts the covered examples from the tables, which saves counting the whole working list
// again after a rule. With 3 classes the width is 4, so an example of class 2 under premise 1
// lowers positions 6 and 4.
void TDecisionListCN2::RemoveCovered(TListeIndividus& working, const TListeIndividus& covered) {
  const size_t width = size_t(ClassCount()) + 1;
  for (size_t a = 0; a < WorkingCounts.size(); ++a) {
    std::vector<float>& counts = WorkingCounts[a];
    if (counts.empty()) continue;
    const TPremiseCounter& counter = *Counters.Get(int32_t(a));
    for (int32_t e : covered) {
      const int32_t p = counter.PremiseOfExample(e), c = Classes[e];
      // An example with no premise for this attribute, or with no valid class, has no place in the
      // table.
      if (p < 0 || c <= 0 || size_t(c) >= width) continue;
      counts[size_t(p) * width + size_t(c)] -= 1;
      counts[size_t(p) * width] -= 1;
    }
  }
  // The qualified name is needed: inside the class, the member of the same name hides the free
  // function.
  varnel::RemoveCovered(working, covered, Classes, 0, Marks);
}

// The default rule counts the examples that no rule took. When none are left, its conclusion falls
// back on the class distribution of the whole run; the report line appears only if the run had no
// examples at all.
void TDecisionListCN2::CloseList(const TListeIndividus& left) {
  CountClasses(left, Classes, RuleList->DefaultRule->Distribution);
  ConcludeDefaultRule(*RuleList->DefaultRule, ClassDistribution);
  if (ClassDistribution.GetValue(0) == 0) platform::Port().AppendReport(SEmptyDecisionList);
}

void TDecisionListCN2::StartList(const TListeIndividus& examples, TListeIndividus& working) {
  working.CopyFrom(examples);
  RuleList->DefaultRule->Distribution.Clear();
  CountClasses(examples, Classes, ClassDistribution);
  // The counters must be built before StartWorkingCounts, which reads them.
  if (Attributes) Counters.FromPremises(*Attributes, examples);
  StartWorkingCounts(working);
}

// Starts from a rule without conditions, which covers the whole working list, and lets GrowRule
// add to it until it returns false. Quality and covered are carried from one step to the next, so
// a new condition has to improve on the rule as it stands. The caller recognises failure by a rule
// that is still empty.
std::unique_ptr<TRegle> TDecisionListCN2::GrowNewRule(const TListeIndividus& working, const TVecteur& counts,
                                                      double quality, int32_t classIndex, TListeIndividus& covered) {
  auto rule = std::make_unique<TRegle>(*ClassAttribute);
  rule->Distribution = counts;
  covered.CopyFrom(working);
  while (GrowRule(quality, *rule, counts, ClassCount(), covered, classIndex)) {
  }
  return rule;
}

void TDecisionListCN2::FinishList() {
  Counters.Clear();
  WorkingCounts.clear();
  // Conclusions are drawn once the list is complete, against the classes of all the run's examples
  // and not of those left when a rule was grown.
  RuleList->UpdateConclusions(&ClassDistribution);
}

void TDecisionListCN2::LearnList(const TListeIndividus& examples) {
  TListeIndividus working;
  StartList(examples, working);
  TVecteur counts(ClassCount());
  while (true) {
    // Counted anew for each rule: if the first takes 30 of 100 examples, the second starts from
    // the counts of the other 70.
    CountClasses(working, Classes, counts);
    TListeIndividus covered;
    auto rule = GrowNewRule(working, counts, Evaluation(counts), 0, covered);
    // Also ends the loop when the working list has run out, since covered starts as a copy of it.
    // The rule just grown is dropped.
    if (rule->Count() == 0 || covered.Size() == 0) {
      CloseList(working);
      break;
    }
    RemoveCovered(working, covered);
    RuleList->AddRegle(std::move(rule));
  }
  FinishList();
}

// Adds at most one condition to the rule. It returns false, with the rule unchanged, when there
// are no attributes or no premise is chosen.
bool TDecisionListCN2::ChooseBestPremise(double& quality, TRegle& rule, TListeIndividus& covered,
                                         const TCandidateScore& scoreOf) {
  if (!Attributes) return false;
  // Normally StartList has filled the counters; they are built here only when found empty.
  if (Counters.Empty()) Counters.FromPremises(*Attributes, covered);
  // A rule without condition covers the working set, whose counts are kept.
  const TPremiseChoice choice = varnel::ChooseBestPremise(*Attributes, Counters, rule, covered, Classes, quality,
                                                          scoreOf, rule.Count() == 0 ? &WorkingCounts : nullptr);
  if (choice.Attribute < 0) return false;
  const auto& premises = static_cast<const TListePremisse&>(*Attributes->GetAs<TDataVar>(choice.Attribute)->Premisses);
  rule.AddCopies(*premises.GetPremisse(choice.Premise));
  return true;
}

bool TDecisionListCN2::GrowRule(double& quality, TRegle& rule, const TVecteur&, int32_t, TListeIndividus& covered,
                                int32_t) {
  const double level = MeasureParams[ParamSignificance];
  return ChooseBestPremise(quality, rule, covered, [&](const TVecteur& d, double& score) {
    // A candidate that covers nothing gets a fixed extreme score, so Evaluation is not asked about
    // an empty distribution.
    score = d.GetValue(0) > 0 ? Evaluation(d) : 1e38;
    return d.GTest(ClassDistribution) < level;
  });
}

void TDecisionListCN2::Classify(const TObjectList& attributes, int32_t example, TModalite*& prediction,
                                TVecteur& distribution, double& confidence) {
  // This call also fills ClassCounts, so it must come before the copy below; the next
  // classification overwrites them.
  RuleList->Classify(attributes, example, prediction, confidence);
  if (distribution.K != RuleList->ClassCounts->K) distribution.SetSize(RuleList->ClassCounts->K);
  distribution.CopyFrom(*RuleList->ClassCounts);
}

}  // namespace varnel
