#include "core/workbench/UCalcStructRegleClassifieur.h"

#include <cmath>

#include "core/data/counting/UListeIndividus.h"
#include "core/data/files/UNumberFormat.h"
#include "core/data/model/UCategoryPosition.h"
#include "core/data/model/UExceptions.h"
#include "platform/Random.h"
#include "platform/System.h"

namespace varnel {

namespace {

// Counts the class of each covered example into a distribution.
class TClassCounter {
 public:
  explicit TClassCounter(const TDataVar& classAttribute)
      : Column(classAttribute), Position(*classAttribute.Categories, Scratch) {}

  // The class position of the example (0 when unknown: not counted).
  int32_t PositionOf(int32_t example) const { return Position(Column.GetValue(example)); }

  static void Count(TVecteur& distribution, int32_t position) {
    if (position <= 0 || position > distribution.K) return;
    distribution.Data[size_t(position)] += 1;
    distribution.Data[0] += 1;
  }

 private:
  const TDataVar& Column;
  std::vector<int32_t> Scratch;
  TCategoryPositions Position;
};

}  // namespace

// ---- TRegle -------------------------------------------------------------------

TRegle::TRegle(TDataVar& classAttribute)
    : Conclusion(std::make_unique<TDiscreteProposition>(classAttribute, std::span<const float>(),
                                                        TProposition::opIn)),
      Distribution(classAttribute.Categories->Count()) {}

std::unique_ptr<TRegle> NewRegle(TDataVar& classAttribute) {
  return std::make_unique<TRegle>(classAttribute);
}

TModalite* TRegle::ConcludedCategory() const {
  return Conclusion->Values->Count() > 0 ? Conclusion->Values->GetModalite(0) : nullptr;
}

void TRegle::SetConclusion(int32_t code) {
  const float codes[] = {static_cast<float>(code)};
  Conclusion = std::make_unique<TDiscreteProposition>(ClassAttribute(), codes, TProposition::opIn);
}

std::string TRegle::GetConclusionText() const {
  std::string text = Conclusion->GetText() + AccuracyLabel + FormatFloatFixed(Accuracy, 4) + " on (";
  for (int32_t c = 1; c <= Distribution.K; ++c) {
    if (c > 1) text += ',';
    text += FormatFloatFixed(Distribution.GetValue(c), 0);
  }
  return text + ")";
}

std::string TRegle::GetText() const {
  return "IF " + GetPremiseText() + " THEN " + GetConclusionText();
}

void TRegle::UpdateConclusion(const TVecteur* reference) {
  int32_t best = 0;  // the position of the best class; 0: none
  if (Distribution.GetValue(0) > 0) {
    float bestCount = 0;
    for (int32_t c = 1; c <= Distribution.K; ++c) {
      const float count = Distribution.GetValue(c);
      if (count > bestCount) {
        bestCount = count;
        best = c;
      } else if (count == bestCount && best > 0 && platform::RandomUniform() < 0.5) {
        best = c;
      }
    }
  }
  Conclusion->Values->DeleteAll();
  TListeModalite& categories = *ClassAttribute().Categories;
  JMeasure = PoissonMeasure = LiftMeasure = -1.0;
  if (best == 0) {
    if (categories.Count() > 0)
      SetConclusion(categories.GetModalite(platform::RandomBelow(categories.Count()))->Code);
    Accuracy = 0;
    return;
  }
  SetConclusion(categories.GetModalite(best - 1)->Code);
  Accuracy = double(Distribution.GetValue(best)) / Distribution.GetValue(0);
  if (reference && reference->K == Distribution.K) {
    JMeasure = std::fabs(MeasureJMeasure(best, Distribution, *reference, 0));
    PoissonMeasure = std::fabs(MeasurePoisson(best, Distribution, *reference, 0));
    LiftMeasure = std::fabs(MeasureLift(best, Distribution, *reference, 0));
  }
}

void TRegle::UpdateAccuracy(const TDataVar& classAttribute) {
  const TModalite* concluded = ConcludedCategory();
  const int32_t position = concluded ? classAttribute.Categories->PositionOfCode(concluded->Code) : -1;
  const float total = Distribution.GetValue(0);
  Accuracy = (position >= 1 && position <= Distribution.K && total != 0)
                 ? double(Distribution.GetValue(position)) / total
                 : 0.0;
}

bool TRegle::Fire(const TObjectList& attributes, int32_t example, TModalite*& conclusion,
                  double& accuracy) {
  conclusion = nullptr;
  accuracy = NoFireAccuracy;
  if (!Active || !CoversIfResolvable(attributes, example)) return false;
  conclusion = ConcludedCategory();
  if (!conclusion) return false;
  accuracy = Accuracy;
  return true;
}

void TRegle::Evaluate(const TDataVar& classAttribute, const TObjectList& attributes,
                      const TVecteur* reference, bool chooseConclusion,
                      const TListeIndividus& examples) {
  if (classAttribute.Name != ClassAttribute().Name) return;
  Active = true;
  Distribution.Clear();
  ResolveAttributes(attributes);
  if (!Active) return;
  const TClassCounter counter(classAttribute);
  for (int32_t i = 1; i <= examples.Size(); ++i) {
    const int32_t example = examples.Get(i);
    if (Covers(attributes, example)) TClassCounter::Count(Distribution, counter.PositionOf(example));
  }
  if (chooseConclusion)
    UpdateConclusion(reference);
  else
    UpdateAccuracy(classAttribute);
}

void TRegle::Generalize(const TListeIndividus&, double) { throw EVarnelError("Abstract Error"); }

void TRegle::Assign(const TRegle& other) {
  if (&other == this) return;
  FreeAll();
  AddCopies(other);
  Conclusion->Values->DeleteAll();
  if (const TModalite* concluded = other.ConcludedCategory()) SetConclusion(concluded->Code);
  Distribution = other.Distribution;
  Accuracy = other.Accuracy;
  JMeasure = other.JMeasure;
  PoissonMeasure = other.PoissonMeasure;
  LiftMeasure = other.LiftMeasure;
}

// ---- TBaseRegle -----------------------------------------------------------------

TBaseRegle::TBaseRegle(TDataVar& classAttribute)
    : ClassAttribute(&classAttribute),
      ClassCounts(std::make_unique<TVecteur>(classAttribute.Categories->Count())),
      DefaultRule(std::make_unique<TRegle>(classAttribute)) {}

bool TBaseRegle::AcceptsItem(const TObject& item) const {
  return dynamic_cast<const TRegle*>(&item) != nullptr;
}

bool TBaseRegle::Classify(const TObjectList& attributes, int32_t example, TModalite*& conclusion,
                          double& confidence) {
  conclusion = nullptr;
  confidence = NoFireAccuracy;
  for (TObject* item : *this) {
    auto* rule = static_cast<TRegle*>(item);
    TModalite* fired;
    double accuracy;
    if (rule->Active && rule->Fire(attributes, example, fired, accuracy) && accuracy > confidence) {
      conclusion = fired;
      confidence = accuracy;
    }
  }
  return conclusion != nullptr;
}

void TBaseRegle::Evaluate(const TDataVar& classAttribute, const TObjectList& attributes,
                          const TVecteur* reference, bool chooseConclusions,
                          const TListeIndividus& examples) {
  for (TObject* item : *this) {
    auto* rule = static_cast<TRegle*>(item);
    rule->Active = true;
    rule->ResolveAttributes(attributes);
    rule->Distribution.Clear();
  }
  DefaultRule->Distribution.Clear();

  const TClassCounter counter(classAttribute);
  for (int32_t i = 1; i <= examples.Size(); ++i) {
    const int32_t example = examples.Get(i);
    const int32_t position = counter.PositionOf(example);
    bool covered = false;
    for (TObject* item : *this) {
      auto* rule = static_cast<TRegle*>(item);
      if (rule->Active && rule->Covers(attributes, example)) {
        covered = true;
        TClassCounter::Count(rule->Distribution, position);
      }
    }
    if (!covered) TClassCounter::Count(DefaultRule->Distribution, position);
  }

  for (TObject* item : *this) {
    auto* rule = static_cast<TRegle*>(item);
    if (chooseConclusions)
      rule->UpdateConclusion(reference);
    else
      rule->UpdateAccuracy(classAttribute);
  }
  DefaultRule->UpdateConclusion(reference);
}

void TBaseRegle::UpdateConclusions(const TVecteur* reference) {
  for (TObject* item : *this) static_cast<TRegle*>(item)->UpdateConclusion(reference);
}

void TBaseRegle::AddCopies(const TObjectList& rules, TRegleClass ruleClass) {
  for (TObject* item : rules) {
    auto copy = ruleClass(*ClassAttribute);
    copy->Assign(*static_cast<const TRegle*>(item));
    AddRegle(std::move(copy));
  }
}

// ---- free-standing operations -------------------------------------------------------

std::string RuleBaseText(const TBaseRegle& ruleBase) {
  std::string text;
  for (TObject* item : ruleBase) text += static_cast<TRegle*>(item)->GetText() + "\n";
  if (ruleBase.DefaultRule->Count() > 0) text += ruleBase.DefaultRule->GetText() + "\n";
  return text;
}

void SaveRuleBaseToText(const TBaseRegle& ruleBase, const std::string& fileName) {
  platform::WriteFileAtomic(fileName, RuleBaseText(ruleBase));
}

TRuleTreeNode RuleTreeNode(TRegle& rule) {
  return TRuleTreeNode{&rule, rule.GetConclusionText(), rule.GetStrings()};
}

std::vector<TRuleTreeNode> RuleTreeNodes(const TBaseRegle& ruleBase) {
  std::vector<TRuleTreeNode> nodes;
  nodes.reserve(size_t(ruleBase.Count()));
  for (TObject* item : ruleBase) nodes.push_back(RuleTreeNode(*static_cast<TRegle*>(item)));
  return nodes;
}

bool AnyRuleCovers(TBaseRegle& rules, const TObjectList& attributes, int32_t example) {
  return AnyPremisseCovers(rules, attributes, example);
}

}  // namespace varnel
