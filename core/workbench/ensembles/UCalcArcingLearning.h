// Arc-x4 and boosting: samples drawn with the examples' weights.
#pragma once

#include "core/workbench/ensembles/UCalcBaggingLearning.h"

namespace varnel {

class TArcingLearning : public TBaggingLearning {
 public:
  using TBaggingLearning::TBaggingLearning;
  std::string_view ClassName() const override { return "TArcingLearning"; }

  // Weights := n ones for the run, then bagging's learning.
  void Learn(const TListeIndividus& examples, TAnalysisGrid* grid) override;
  // Weights := 1 + m_i^4 (m_i the members 1..m that miss example i); returns
  // member m's error rate.
  double EvaluateMember(const TListeIndividus& examples, int32_t member) override;
  // NormalizeWeights, then n draws with those probabilities.
  void DrawSample(TListeIndividus& sample, int32_t member) override;
  // Weights to sum 1 and their cumulative sums (1/n each when they sum to 0).
  void NormalizeWeights();

  TVecteur Weights;     // n elements (1..n), during Learn
  TVecteur Cumulative;  // element 0 is 0, element n is 1

 protected:
  std::vector<int32_t> Missed;  // per example: the members so far that missed it
};

class TBoostingLearning : public TArcingLearning {
 public:
  explicit TBoostingLearning(const TComiteLearningArgs& args);
  std::string_view ClassName() const override { return "TBoostingLearning"; }

  // AdaBoost.M1: eps the weighted error; eps >= 0.5 resets the weights to 1
  // and gives the member beta 1 (a vote of 0); otherwise beta = eps / (1 -
  // eps) (1e-6 for eps 0) multiplies the weights of the examples it gets
  // right. Returns the plain error rate.
  double EvaluateMember(const TListeIndividus& examples, int32_t member) override;

  TVecteur Beta;  // element m: member m's beta

 protected:
  // Member m adds log2(1 / beta m) to its predicted category.
  void CollectVotes(const TObjectList& attributes, int32_t example) override;
};

struct TFrmAggDlgArcing : TFrmAggDlgRepetition {
  using TFrmAggDlgRepetition::TFrmAggDlgRepetition;
  std::string ClassName() const override { return "TFrmAggDlgArcing"; }
  const char* Aggregating() const override { return "TArcingLearning"; }
  const char* Caption() const override { return "Arc-x4 parameters"; }
};

struct TFrmAggDlgBoosting : TFrmAggDlgRepetition {
  using TFrmAggDlgRepetition::TFrmAggDlgRepetition;
  std::string ClassName() const override { return "TFrmAggDlgBoosting"; }
  const char* Aggregating() const override { return "TBoostingLearning"; }
  const char* Caption() const override { return "FrmAggDlgBoosting"; }
};

}  // namespace varnel
