// Decision lists: an ordered list of rules (if, else if, ..., else the
// default rule), classified by the first rule that fires.
//
// TDecisionListCN2 grows each rule greedily from the candidate premises that
// each input attribute carries (one per category of a discrete attribute,
// one per supervised interval of a continuous attribute, found by the MDLPC
// cut-point search over the learning examples; PreparePremises): the
// candidate whose covered examples have the lowest entropy ("Function" 0) or
// divergence from the learning set's class distribution ("Function" 1), under
// a likelihood-ratio test against that distribution below "Significance",
// until none improves the rule. A rule with a condition is appended and every
// example it covers leaves the working set; the first rule without one ends
// the list, the default rule taking the class counts of the examples left.
//
// The premise lists stay attached to the attributes after learning, and a
// discrete attribute's existing list is used as it is.
//
// Examples whose class is missing are left out of learning. When no example
// is left for the default rule, it concludes the majority class of the
// learning set (the first class for an empty learning set, which the analysis
// report then says) instead of a class drawn at random.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/data/counting/UVecteur.h"
#include "core/methods/rules/UCalcRuleCounting.h"
#include "core/workbench/UBaseClasseApprentissage.h"
#include "core/workbench/UCalcStructRegleClassifieur.h"
#include "core/workbench/UMethodSettings.h"

namespace varnel {

inline constexpr const char* SDecisionListCN2Name = "CN2 (Ashgrove & Merrow, 1989)";
inline constexpr const char* SDecisionListCaption = "Decision List";
// The analysis report's line when the learning set is empty.
inline constexpr const char* SEmptyDecisionList =
    "Decision list: no learning example, no rule; the default rule concludes the first class";

inline constexpr const char* KeyFunction = "Function";

// The choices of the CN2 list's "Function".
enum TDecisionListEvaluation : int32_t { EvaluationEntropy = 0, EvaluationDivergence = 1 };

inline constexpr TMethodSetting
    //                  key              kind            dialog  start-up learner range
    DecisionListSignificance{"Significance", SettingText, "0.01", nullptr, "0.01"},
    DecisionListFunction    {KeyFunction,    SettingInteger, "0", nullptr, "0",    0, 1};

inline constexpr const TMethodSetting* DecisionListCN2Settings[] = {&DecisionListSignificance, &DecisionListFunction};

inline constexpr TMethodUnit DecisionListCN2Method{SDecisionListCN2Name, "TFrmDlgDLCn2", "TDecisionListCN2", 51,
                                                   DecisionListCN2Settings};

// The rule list.
class TBaseDecisionListCN2 : public TBaseRegle {
 public:
  using TBaseRegle::TBaseRegle;
  std::string_view ClassName() const override { return "TBaseDecisionListCN2"; }

  // The first active rule whose premise covers the example, in list order,
  // gives its concluded category, its accuracy as the confidence and its
  // distribution as ClassCounts; the default rule when none fires.
  bool Classify(const TObjectList& attributes, int32_t example, TModalite*& conclusion, double& confidence) override;
};

// The lines of the list: "IF " premise " THEN " conclusion for the first
// rule, "ELSE " and the rule's text for each later one, then "ELSE (DEFAULT
// RULE) " and the default rule's conclusion text.
std::vector<std::string> DecisionListLines(const TBaseRegle& list);
// The text of the list as it is copied and saved: each line followed by CR LF.
std::string DecisionListText(const TBaseRegle& list);

// The default rule concludes the majority class of its distribution; when it
// holds no example, the first class of the largest count of `reference`
// (the learning set's counts), with accuracy 0.
void ConcludeDefaultRule(TRegle& rule, const TVecteur& reference);

class TDecisionListCN2 : public TLearning {
 public:
  // Reads "Significance" (default "0.01"; the conversion error when it is
  // not a number) into element 1 of MeasureParams and "Function" (default 0).
  explicit TDecisionListCN2(const TLearningArgs& args);
  ~TDecisionListCN2() override;
  std::string_view ClassName() const override { return "TDecisionListCN2"; }

  // The window "Decision List".
  void CreateResultForm() override;
  // PreparePremises and LearnList on the examples whose class is known; the
  // list shown.
  void Learning(const TListeIndividus& examples, TAnalysisGrid* grid) override;
  // The list's classification; distribution := the counts of the rule used.
  void Classify(const TObjectList& attributes, int32_t example, TModalite*& prediction, TVecteur& distribution,
                double& confidence) override;

  // ---- new virtual operations ------------------------------------------------
  // For each input attribute: a continuous one gets a premise per interval of
  // the MDLPC search when it finds more than one (none otherwise); a discrete
  // one without a list and with more than one category a premise per
  // category; an existing discrete list is kept.
  virtual void PreparePremises(const TListeIndividus& examples);
  // One step of growing: among the premises of the attributes the rule does
  // not use (by name), the one whose covered examples have the lowest
  // evaluation below `quality` (an empty one: 1e38) with a G test against
  // ClassDistribution below the significance level (the first of equal
  // ones); its conditions are copied into the rule, covered := its examples.
  virtual bool GrowRule(double& quality, TRegle& rule, const TVecteur& counts, int32_t k, TListeIndividus& covered,
                        int32_t classIndex);
  // The list (see the top of this file).
  virtual void LearnList(const TListeIndividus& examples);

  // The evaluation of covered counts (lower is better).
  double Evaluation(const TVecteur& counts) const;

  TVecteur ClassDistribution;
  std::unique_ptr<TBaseDecisionListCN2> RuleList;
  std::array<float, 16> MeasureParams{};
  int32_t EvaluationFunction = EvaluationEntropy;

 protected:
  void ShowModel(TAnalysisGrid* grid);
  int32_t ClassCount() const { return ClassAttribute->Categories->Count(); }
  // The default rule's counts := those of the examples left, its conclusion
  // by ConcludeDefaultRule; the report line for an empty learning set.
  void CloseList(const TListeIndividus& left);
  // The start of LearnList: working := the examples, the default rule's
  // counts cleared, ClassDistribution := the examples' class counts, the
  // candidates' counters and WorkingCounts made.
  void StartList(const TListeIndividus& examples, TListeIndividus& working);
  // A rule grown for class position classIndex (0: any class) over the
  // working set, whose class counts are `counts`: it starts with them as its
  // distribution and `quality` as the value to beat, and takes GrowRule's
  // steps until none is found; covered := the examples it covers.
  std::unique_ptr<TRegle> GrowNewRule(const TListeIndividus& working, const TVecteur& counts, double quality,
                                      int32_t classIndex, TListeIndividus& covered);
  // The end of LearnList: the counters go, the rules' conclusions are set.
  void FinishList();
  // Removes the examples of covered from working (and their counts from
  // WorkingCounts).
  void RemoveCovered(TListeIndividus& working, const TListeIndividus& covered);
  // WorkingCounts := the candidates' counts over the working set, which the
  // first step of growing a rule reads instead of counting (the rule has no
  // condition yet and covers the working set). Kept up to date as examples
  // leave the working set; an attribute whose premises have no index is
  // counted at each step.
  void StartWorkingCounts(const TListeIndividus& working);
  // The premise search of GrowRule and of IREP's growing: scoreOf returns the
  // score of a candidate's counts (it is not a candidate when it returns
  // false).
  bool ChooseBestPremise(double& quality, TRegle& rule, TListeIndividus& covered, const TCandidateScore& scoreOf);

  TClassPositions Classes;
  // The candidates' counters of the input attributes, while the list grows.
  TPremiseCounters Counters;
  std::vector<std::vector<float>> WorkingCounts;  // by attribute, while the list grows

 private:
  std::vector<uint8_t> Marks;
};

}  // namespace varnel
