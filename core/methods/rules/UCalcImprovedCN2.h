// "CN2-Like (Other Measures)": the sequential covering of CN2 over the
// premises that the learner base builds for every attribute (one per category
// of a discrete attribute, one per supervised interval of a continuous one).
// A candidate is judged only when it covers at least "Min.Support" examples,
// by a standardised statistic ("Confidence Statistic" or "Misclassification
// Rate Statistic"); a finished rule is kept when its class is the strict
// majority of the examples it covers and the normal distribution function of
// its quality is below the significance level. As in CN2, the last class gets
// no rule of its own. The premise lists leave the attributes when learning
// ends (the rules hold copies of their conditions).
#pragma once

#include "core/methods/rules/UCalcRuleInductionCN2.h"

namespace varnel {

inline constexpr const char* SCN2LikeName = "CN2-Like (Other Measures)";

inline constexpr const char* KeyEvaluationFunction = "Evaluation Function";
inline constexpr const char* KeyMinSupport = "Min.Support";

// The choices of "Evaluation Function".
enum TCN2LikeEvaluation : int32_t { EvaluationConfidenceStatistic = 0, EvaluationMisclassificationStatistic = 1 };

inline constexpr TMethodSetting
    //                     key                    kind            dialog  start-up learner range
    CN2LikeSignificance  = CN2Significance.WithDialog("0.05"),
    CN2LikeEvaluation     {KeyEvaluationFunction, SettingInteger, "1",    nullptr, "0",    0, 1},
    CN2LikeMinSupport     {KeyMinSupport,         SettingText,    "10",   nullptr, "10"};

inline constexpr const TMethodSetting* CN2LikeSettings[] = {&CN2LikeSignificance, &CN2LikeEvaluation,
                                                            &CN2LikeMinSupport};

inline constexpr TMethodUnit CN2LikeMethod{SCN2LikeName, "TFrmDlgPrmCN2Improved", "TImprovedRuleInductionCN2", 32,
                                           CN2LikeSettings};

class TImprovedRuleInductionCN2 : public TRuleInductionCN2 {
 public:
  // The parent's reading of "Significance" (default "0.01"); "Min.Support"
  // (default "10"; 10 when it is not a whole number); "Evaluation Function"
  // (default 0): 0 MeasureNormalizedDifference, 1 MeasureErrorDeviation,
  // any other value the Laplace estimate.
  explicit TImprovedRuleInductionCN2(const TLearningArgs& args);
  std::string_view ClassName() const override { return "TImprovedRuleInductionCN2"; }

  // The premises of every input attribute first (freed again at the end);
  // then CN2's covering, a rule being kept when it has a condition, its
  // class is the strict majority and NormalDistribution (its quality) is
  // below Significance (0 compared for a Laplace estimate).
  void LearnRuleSet(const TListeIndividus& examples) override;
  // Among the premises of the input attributes the rule does not use yet (by
  // name), those covering at least MinSupport examples of `covered`: the one
  // of lowest quality below `quality` (the first of equal ones); its
  // conditions are copied into the rule.
  bool SpecializeRule(double& quality, TRegle& rule, const TVecteur& reference, int32_t k, TListeIndividus& covered,
                      int32_t classIndex) override;

  double Significance = 0;
  int32_t MinSupport = 10;
  int32_t EvaluationFunction = EvaluationConfidenceStatistic;

 private:
  void DetachPremises();
};

}  // namespace varnel
