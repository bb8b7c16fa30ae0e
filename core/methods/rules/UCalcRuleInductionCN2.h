// CN2: an unordered set of classification rules learned by sequential
// covering on discrete attributes.
//
// For each class in category order but the last, the learner grows one rule
// at a time from the empty premise: it adds the condition "attribute in
// [category]" that lowers the rule's quality measure most (the Laplace error
// estimate (n - n_k + 1) / (n + K); lower is better) among the candidates
// whose likelihood-ratio test against the class distribution of the learning
// set is significant, until no candidate improves it. A rule with at least
// one condition whose class is the strict majority of the examples it
// covers is kept, the covered examples of its class leave the working set and
// a new rule is grown for the same class; otherwise the learner moves on to
// the next class. The last category gets no rule of its own: the default
// rule, the class counts of the examples no rule covers, answers for it.
//
// The rules go to a TBaseRegleCN2, which classifies by summing the class
// counts of every rule that fires. The model window TFrmKBSInducted lists
// them.
//
// Examples whose class is missing are left out of learning: they have no
// place in a rule's class counts.
//
// TImprovedRuleInductionCN2 and TC45Rules derive from this learner, override
// LearnRuleSet and SpecializeRule (or Learning) and reuse its rule base,
// classification and window.
#pragma once

#include <array>
#include <functional>
#include <memory>

#include "core/data/counting/UVecteur.h"
#include "core/methods/rules/UCalcDescriptionRuleBaseCN2.h"
#include "core/methods/rules/UCalcRuleCounting.h"
#include "core/workbench/UBaseClasseApprentissage.h"
#include "core/workbench/UMethodSettings.h"

namespace varnel {

inline constexpr const char* SCN2Name = "CN2 (Ashgrove & Tilbury, 1991)";
inline constexpr const char* SRuleBaseCaption = "Rule base";

// Keys of the section "Parameters".
inline constexpr const char* KeySignificance = "Significance";

// The settings (UMethodSettings.h): "Significance" goes to element 1 of the
// measure parameters.
inline constexpr TMethodSetting
    //             key              kind         dialog  start-up learner
    CN2Significance{KeySignificance, SettingText, "0.01", nullptr, "0.01"};

inline constexpr const TMethodSetting* CN2Settings[] = {&CN2Significance};

inline constexpr TMethodUnit CN2Method{SCN2Name, "TFrmDlgPrmCN2", "TRuleInductionCN2", 31, CN2Settings};

// The significance level's index in the measure parameters.
inline constexpr int32_t ParamSignificance = 1;

// Reads a significance text; the conversion error "'<text>' is not a valid
// floating point value" when it is not a number.
double ReadSignificance(const platform::TMemIniFile& store, const std::string& section,
                        const TMethodSetting& setting);

class TRuleInductionCN2 : public TLearning {
 public:
  // Reads "Significance" (default "0.01") into element 1 of MeasureParams;
  // the quality measure is the Laplace error estimate.
  explicit TRuleInductionCN2(const TLearningArgs& args);
  ~TRuleInductionCN2() override;
  std::string_view ClassName() const override { return "TRuleInductionCN2"; }

  // The rule-base window "Rule base".
  void CreateResultForm() override;
  // LearnRuleSet on the examples whose class is known, then the rules are
  // shown in the window, if any.
  void Learning(const TListeIndividus& examples, TAnalysisGrid* grid) override;
  // The rule base's classification; distribution := its summed class counts
  // (counts, entry 0 their total).
  void Classify(const TObjectList& attributes, int32_t example, TModalite*& prediction, TVecteur& distribution,
                double& confidence) override;

  // ---- new virtual operations ------------------------------------------------
  // The sequential covering over the examples (see the top of this file),
  // then every rule's conclusion against the class distribution, and the
  // default rule's counts over the examples no active rule covers.
  virtual void LearnRuleSet(const TListeIndividus& examples);
  // One specialisation step of the rule for class position classIndex:
  // among the categories of the input attributes the rule does not use yet
  // (by name), in attribute and code order, the one whose covered examples
  // have the lowest quality, below `quality`, and a G test against
  // ClassDistribution below the significance level (the first of equal
  // ones). When there is one: covered := its examples, the rule gets the
  // condition and their class counts, quality := its quality, true.
  virtual bool SpecializeRule(double& quality, TRegle& rule, const TVecteur& reference, int32_t k,
                              TListeIndividus& covered, int32_t classIndex);

  TMeasure QualityMeasure = MeasureLaplace;
  std::array<float, 16> MeasureParams{};
  TVecteur ClassDistribution;
  std::unique_ptr<TBaseRegleCN2> RuleBase;

 protected:
  // Shows the rule base in the window, if any.
  void ShowModel(TAnalysisGrid* grid);
  // The class positions of the learning examples, by example number, for the
  // counting loops; set by Learning.
  TClassPositions Classes;
  // The candidates' counters of the input attributes, during LearnRuleSet.
  TPremiseCounters Counters;
  // The class count K.
  int32_t ClassCount() const;
  // The default rule's counts := the classes of the examples that no active
  // rule covers.
  void CountDefaultRule(const TListeIndividus& examples);
  // The covering, class by class for the categories 1..K-1: a rule grown by
  // SpecializeRule from the measure of the working set (with `parameter`) is
  // kept when it has a condition, its class is the strict majority of its
  // counts and keep (its quality) says so; its covered examples of that
  // class then leave the working set.
  void CoverClasses(const TListeIndividus& examples, double parameter,
                    const std::function<bool(double quality)>& keep);

 private:
  std::vector<uint8_t> Marks;  // RemoveCovered's scratch
};

}  // namespace varnel
