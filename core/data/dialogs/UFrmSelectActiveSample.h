// "Filter active examples": the fields of the dialog that splits the examples
// into learning (active) and idle ones, and the rules its controls follow.
// The rule filter's conditions are built straight into the grid's premise
// list, which outlives the dialog.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/data/counting/UProposition.h"
#include "core/data/dialogs/TransformDialogs.h"

namespace varnel {

struct TFrmSelectActiveSample : platform::DialogRequest {
  enum Method { All, List, RandomSampling, RuleSelection };
  static constexpr const char* Caption = "Filter active examples";
  static constexpr const char* MethodCaptions[4] = {"All", "List", "Random sampling", "Rule selection"};
  static constexpr const char* ContinuousOperators[6] = {"<", "<=", "=", ">=", ">", "<>"};
  static constexpr const char* DiscreteOperators[2] = {"in", "not in"};
  std::string ClassName() const override { return "TFrmSelectActiveSample"; }

  // The dataset's attributes (not owned) and the grid's condition list.
  TFrmSelectActiveSample(TListeVariable& dataset, TListePremisse& conditions);

  TListeVariable& Dataset;
  TListePremisse& Conditions;
  int32_t N = 0;

  // ---- method and pages ----
  int32_t RgFMethod = All;
  bool PageControlVisible() const { return RgFMethod != All; }
  // The page shown: 0 "List of examples", 1 "Random sampling", 2 "Rule filter".
  int32_t ActivePage() const { return RgFMethod - 1; }
  std::string PanelFondCaption() const;
  void ChooseMethod(int32_t method);
  void ChoosePage(int32_t page) { RgFMethod = page + 1; }

  // ---- "List of examples" ----
  int32_t SpinDebut = 1, SpinFin = 1, SpinDebutMax = 1, SpinFinMax = 1;
  std::string LblCount() const { return "on " + std::to_string(N) + " examples..."; }
  // Keep the first number below the last.
  void SetFirst(int32_t value);
  void SetLast(int32_t value);

  // ---- "Random sampling" ----
  int32_t SpinPercent = 50;
  int32_t LblSelect() const { return SpinPercent * N / 100; }
  bool Stratified = false;
  // The discrete attributes ("Stratifying Attribute") and the one chosen.
  std::vector<TDataVar*> StratifyingAttributes;
  int32_t LstAttribute = -1;
  // "Values distribution": the category labels and the percentages typed.
  std::vector<std::string> StrataLabels;
  std::vector<std::string> StrataPercents;
  bool GBParametersVisible() const { return Stratified; }
  // Chooses "Stratified": false (and "Random" again) without a discrete
  // attribute, for the caller's "No categorical attribute available".
  bool ChooseStratified(bool stratified);
  void ChooseStratifyingAttribute(int32_t index);
  // "" when the dialog may close, else the warning or conversion error that
  // keeps it open.
  std::string CloseRefusal() const;
  // Element 0 the sample size, element i the examples asked of category i.
  std::vector<int32_t> StrataSizes() const;

  // ---- "Rule filter" ----
  int32_t LstBoxVar = -1;             // the attribute chosen
  int32_t LstOpCont = 0, LstOpDis = 0;  // the operator chosen (an operator is always chosen)
  std::string EdValue;
  std::vector<std::string> LstVarValues;  // the chosen discrete attribute's labels
  std::vector<bool> ValuesSelected;
  bool RbOr = false;
  bool ContinuousChosen() const;
  bool DiscreteChosen() const;
  void ChooseRuleAttribute(int32_t index);
  bool ValidateEnabled() const;
  // Adds the proposition described to the last condition, or to a new one
  // under "Or" or when there is none; "And" is checked again.
  void Validate();
  // The tree: one root per condition, one child per proposition.
  std::vector<std::string> RootTexts;
  std::vector<std::vector<std::string>> ChildTexts() const;
  void RemoveCondition(int32_t index);
  void RemoveProposition(int32_t condition, int32_t index);
  bool CanCountCovered() const { return Conditions.Count() > 0; }
  // Each root becomes "Condition (<count> examples covered of <N>)".
  void CountCovered();
};

}  // namespace varnel
