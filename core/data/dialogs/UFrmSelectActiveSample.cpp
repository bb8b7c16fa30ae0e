/*
 * Holds the choices that split the examples into active and idle ones, and corrects or refuses
 * values that do not fit together. The constructor sets the range limits from the example count
 * and gathers the discrete attributes offered for stratifying. For sampling, CloseRefusal checks
 * the typed percentages and StrataSizes turns them into counts. For rules, an attribute, an
 * operator and a value become a proposition through Validate, and the tree shown is made of the
 * root texts and the propositions' own texts.
 */
#include "core/data/dialogs/UFrmSelectActiveSample.h"

#include <algorithm>
#include <cmath>

#include "core/data/files/UNumberFormat.h"

namespace varnel {

TFrmSelectActiveSample::TFrmSelectActiveSample(TListeVariable& dataset, TListePremisse& conditions)
    : Dataset(dataset), Conditions(conditions), N(dataset.ExampleCount) {
  // With 10 examples the first number goes up to 9 and the last up to 10. For an empty dataset max
  // keeps both limits at 1, because std::clamp needs an upper bound no lower than its lower one.
  SpinDebutMax = std::max(1, N - 1);
  SpinFinMax = std::max(1, N);
  SpinFin = std::max(1, N);
  for (int32_t j = 0; j < Dataset.Count(); ++j)
    if (Dataset.GetVariable(j)->IsDiscrete()) StratifyingAttributes.push_back(Dataset.GetVariable(j));
}

std::string TFrmSelectActiveSample::PanelFondCaption() const {
  return "All examples (" + std::to_string(N) + ") are selected";
}

void TFrmSelectActiveSample::ChooseMethod(int32_t method) {
  RgFMethod = method;
  if (method == RandomSampling) SpinPercent = 50;
}

void TFrmSelectActiveSample::SetFirst(int32_t value) {
  SpinDebut = std::clamp(value, 1, SpinDebutMax);
  // The number being set gives way, not the other end: with SpinFin at 5, a first number of 8
  // becomes 4.
  if (SpinDebut >= SpinFin) SpinDebut = SpinFin - 1;
}

void TFrmSelectActiveSample::SetLast(int32_t value) {
  SpinFin = std::clamp(value, 1, SpinFinMax);
  if (SpinDebut >= SpinFin) SpinFin = SpinDebut + 1;
}

bool TFrmSelectActiveSample::ChooseStratified(bool stratified) {
  if (stratified && StratifyingAttributes.empty()) {
    Stratified = false;
    return false;
  }
  Stratified = stratified;
  if (stratified) ChooseStratifyingAttribute(0);
  return true;
}

void TFrmSelectActiveSample::ChooseStratifyingAttribute(int32_t index) {
  if (index < 0 || index >= int32_t(StratifyingAttributes.size())) return;
  LstAttribute = index;
  const TListeModalite& categories = *StratifyingAttributes[size_t(index)]->Categories;
  StrataLabels.clear();
  for (int32_t c = 0; c < categories.Count(); ++c) StrataLabels.push_back(categories.GetModalite(c)->Label);
  // The percentages typed stay in their rows.
  StrataPercents.resize(StrataLabels.size());
}

std::string TFrmSelectActiveSample::CloseRefusal() const {
  if (RgFMethod != RandomSampling || !Stratified) return "";
  // 64 bits, so that large typed numbers cannot overflow the sum before it is compared with 100.
  int64_t sum = 0;
  for (const std::string& text : StrataPercents) {
    int32_t value = 0;
    if (!TryReadInteger(text, value)) return "'" + text + "' is not a valid integer value";
    sum += value;
  }
  return sum == 100 ? "" : "Sum of strates must be equal to 100";
}

std::vector<int32_t> TFrmSelectActiveSample::StrataSizes() const {
  std::vector<int32_t> sizes(StrataPercents.size() + 1, 0);
  // This step and the one per stratum both truncate, so the strata can add up to less than the
  // sample: 50% of 150 examples is 75, and strata of 33, 33 and 34% give 24, 24 and 25, which is
  // 73 in all.
  sizes[0] = static_cast<int32_t>(std::trunc(static_cast<double>(SpinPercent) * N / 100));
  for (size_t i = 0; i < StrataPercents.size(); ++i) {
    int32_t percent = 0;
    TryReadInteger(StrataPercents[i], percent);
    sizes[i + 1] = static_cast<int32_t>(std::trunc(static_cast<double>(percent) * sizes[0] / 100));
  }
  return sizes;
}

bool TFrmSelectActiveSample::ContinuousChosen() const {
  return LstBoxVar >= 0 && LstBoxVar < Dataset.Count() && Dataset.GetVariable(LstBoxVar)->IsContinuous();
}

bool TFrmSelectActiveSample::DiscreteChosen() const {
  return LstBoxVar >= 0 && LstBoxVar < Dataset.Count() && Dataset.GetVariable(LstBoxVar)->IsDiscrete();
}

void TFrmSelectActiveSample::ChooseRuleAttribute(int32_t index) {
  LstBoxVar = index;
  LstVarValues.clear();
  if (DiscreteChosen()) {
    const TListeModalite& categories = *Dataset.GetVariable(index)->Categories;
    for (int32_t c = 0; c < categories.Count(); ++c) LstVarValues.push_back(categories.GetModalite(c)->Label);
  }
  // One flag per label, all cleared, since flags left from another attribute would point at the
  // wrong categories.
  ValuesSelected.assign(LstVarValues.size(), false);
}

bool TFrmSelectActiveSample::ValidateEnabled() const {
  // Every proposition needs its operator: the lists always have one chosen.
  if (ContinuousChosen()) {
    double value = 0;
    return LstOpCont >= 0 && LstOpCont < 6 && TryReadNumber(EdValue, value);
  }
  if (DiscreteChosen())
    return LstOpDis >= 0 && LstOpDis < 2 && std::find(ValuesSelected.begin(), ValuesSelected.end(), true) != ValuesSelected.end();
  return false;
}

void TFrmSelectActiveSample::Validate() {
  if (!ValidateEnabled()) return;
  if (RbOr || RootTexts.empty() || Conditions.Count() == 0) {
    // A root text and a premise are added together because RemoveCondition and CountCovered use
    // one index for both lists.
    RootTexts.push_back("Condition ");
    Conditions.AddPremisse(std::make_unique<TPremisse>());
  }
  TPremisse& premise = *Conditions.GetPremisse(Conditions.Count() - 1);
  TDataVar& attribute = *Dataset.GetVariable(LstBoxVar);
  if (attribute.IsDiscrete()) {
    std::vector<float> codes;
    for (size_t c = 0; c < ValuesSelected.size(); ++c)
      if (ValuesSelected[c]) codes.push_back(float(attribute.Categories->GetModalite(int32_t(c))->Code));
    // The operator passed on starts at 1 while the list index starts at 0: "in" goes as 1 and "not
    // in" as 2.
    premise.AddProposition(std::make_unique<TDiscreteProposition>(attribute, codes, uint8_t(LstOpDis + 1)));
  } else {
    double value = 0;
    // ValidateEnabled has already read EdValue as a number, so the result needs no second check.
    TryReadNumber(EdValue, value);
    premise.AddProposition(
        std::make_unique<TContinuousProposition>(attribute, static_cast<float>(value), uint8_t(LstOpCont + 1)));
  }
  RbOr = false;
}

std::vector<std::vector<std::string>> TFrmSelectActiveSample::ChildTexts() const {
  std::vector<std::vector<std::string>> texts;
  for (int32_t p = 0; p < Conditions.Count(); ++p) {
    std::vector<std::string> children;
    const TPremisse& premise = *Conditions.GetPremisse(p);
    for (int32_t k = 0; k < premise.Count(); ++k) children.push_back(premise.GetProposition(k)->GetText());
    texts.push_back(std::move(children));
  }
  return texts;
}

void TFrmSelectActiveSample::RemoveCondition(int32_t index) {
  if (index < 0 || index >= Conditions.Count()) return;
  Conditions.FreeAt(index);
  RootTexts.erase(RootTexts.begin() + index);
}

void TFrmSelectActiveSample::RemoveProposition(int32_t condition, int32_t index) {
  if (condition < 0 || condition >= Conditions.Count()) return;
  TPremisse& premise = *Conditions.GetPremisse(condition);
  // The condition stays in the list even when its last proposition is removed.
  if (index >= 0 && index < premise.Count()) premise.FreeAt(index);
}

void TFrmSelectActiveSample::CountCovered() {
  Conditions.ResolveAttributes(Dataset);
  for (int32_t p = 0; p < Conditions.Count() && p < int32_t(RootTexts.size()); ++p) {
    int32_t count = 0;
    TPremisse& premise = *Conditions.GetPremisse(p);
    // Examples are numbered from 1 to N, not from 0.
    for (int32_t i = 1; i <= N; ++i) count += premise.Covers(Dataset, i) ? 1 : 0;
    RootTexts[size_t(p)] = "Condition (" + std::to_string(count) + " examples covered of " + std::to_string(N) + ")";
  }
}

}  // namespace varnel
