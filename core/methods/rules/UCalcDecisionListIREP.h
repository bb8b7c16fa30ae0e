// IREP: a decision list grown class by class.
//
// For each class in category order the learner grows rules from the
// attributes' candidate premises (as the CN2 list does) by a rule-quality
// measure of that class ("Function": 0 error rate, 1 Laplace error rate, 2
// J-measure, 3 intensity of implication), without a significance test. A
// grown rule is accepted when its class is the strict majority of the
// examples it covers or, with "EnablePruning", when its pruning on the held
// out pruning set keeps it; then its covered examples leave the working set
// and another rule is grown for the same class. The first rejected rule moves
// the learner to the next class; after the last class the default rule takes
// the counts of the examples left.
//
// With pruning, the learning examples are first split at random: a share of
// "PruningSetSize" percent (trunc) becomes the pruning set, the rest the
// growing set the list is learned on. A rule is pruned after the condition
// whose prefix has the lowest error on the pruning examples it covers, and
// rejected when that error is at least 0.5 (or its first condition covers no
// pruning example).
#pragma once

#include <memory>

#include "core/methods/rules/UCalcDecisionListCN2.h"

namespace varnel {

inline constexpr const char* SDecisionListIREPName = "IREP (Halvorsk & Wistrell, 1994)";

inline constexpr const char* KeyEnablePruning = "EnablePruning";
inline constexpr const char* KeyPruningSetSize = "PruningSetSize";

// The choices of IREP's "Function".
enum TIREPMeasure : int32_t { IREPErrorRate = 0, IREPLaplace = 1, IREPJMeasure = 2, IREPPoisson = 3 };

inline constexpr TMethodSetting
    //              key                kind            dialog start-up learner range
    IREPFunction   = DecisionListFunction.WithDialog("3").WithRange(0, 3),
    IREPPruning    {KeyEnablePruning,  SettingInteger, "0",   nullptr, "0",    0, 1},
    IREPPruningSize{KeyPruningSetSize, SettingInteger, "33",  nullptr, "33",   5, 75};

inline constexpr const TMethodSetting* IREPSettings[] = {&IREPFunction, &IREPPruning, &IREPPruningSize};

inline constexpr TMethodUnit DecisionListIREPMethod{SDecisionListIREPName, "TFrmDlgDLIREP", "TDecisionListIREP", 52,
                                                    IREPSettings};

// The measure parameters' indices of IREP.
inline constexpr int32_t ParamEnablePruning = 1;
inline constexpr int32_t ParamPruningSetSize = 2;

class TDecisionListIREP : public TDecisionListCN2 {
 public:
  // The parent's construction, then fresh MeasureParams: element 1
  // "EnablePruning" (default 0), element 2 "PruningSetSize" (default 33);
  // the quality measure from "Function" (default 0).
  explicit TDecisionListIREP(const TLearningArgs& args);
  std::string_view ClassName() const override { return "TDecisionListIREP"; }

  // With pruning, the random split of the examples whose class is known,
  // then the parent's learning on the growing set; otherwise on them all.
  void Learning(const TListeIndividus& examples, TAnalysisGrid* grid) override;
  bool GrowRule(double& quality, TRegle& rule, const TVecteur& counts, int32_t k, TListeIndividus& covered,
                int32_t classIndex) override;
  void LearnList(const TListeIndividus& examples) override;

  // ---- new virtual operations ------------------------------------------------
  // Whether class position classIndex has a strictly larger count in the
  // rule's distribution than every other class.
  virtual bool IsClassMajority(const TRegle& rule, int32_t classIndex) const;
  // The growing step: as the CN2 list's, judged by QualityMeasure of the
  // class with `counts` as reference (39.0 for a candidate covering nothing),
  // without a significance test.
  virtual bool GrowRuleForClass(double& quality, TRegle& rule, const TVecteur& counts, int32_t k,
                                TListeIndividus& covered, int32_t classIndex);
  // See the top of this file; true (the rule kept as it is) without pruning
  // examples.
  virtual bool PruneRule(TRegle& rule, int32_t classIndex, const TListeIndividus* pruningSet);

  uint8_t PruningEnabled = 0;
  std::unique_ptr<TListeIndividus> GrowingSet, PruningSet;
  TMeasure QualityMeasure = MeasureErrorRate;
};

}  // namespace varnel
