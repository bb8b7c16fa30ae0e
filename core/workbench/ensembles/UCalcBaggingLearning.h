// Committees of members of the chosen method: bagging (each member learns on a
// bootstrap sample, majority vote), arc-x4 (samples drawn with weights
// 1 + m^4, m the earlier members that missed the example) and boosting
// (AdaBoost.M1: members vote with weight log2(1/beta)). Their class
// distribution is the members' vote shares (weighted for boosting), so scores
// and LIFT/ROC curves work on them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/data/counting/UVecteur.h"
#include "core/data/grid/U_SaveCopyGrid.h"
#include "core/workbench/UCalcComiteLearning.h"
#include "core/workbench/UFicheParametreBase.h"

namespace varnel {

inline constexpr const char* SClassifiersErrorRate = "Classifiers error rate";

// "Classifiers error rate": row m, "Classifier m" and member m's error rate.
struct TResultBagging : platform::ResultObject {
  TResultBagging();
  std::string WindowClass() const override { return "TFrmResultBagging"; }
  std::string Caption() const override { return SClassifiersErrorRate; }
  void SetRate(int32_t member, double rate);
  std::shared_ptr<TSaveCopyGrid> SaveErrorRate = std::make_shared<TSaveCopyGrid>();
};

class TBaggingLearning : public TComiteLearning {
 public:
  explicit TBaggingLearning(const TComiteLearningArgs& args);
  std::string_view ClassName() const override { return "TBaggingLearning"; }

  // Every member votes for its prediction; the most votes win (the first
  // category on a tie). Votes then hold the vote shares' counts.
  void ClassifyExample(const TObjectList& attributes, int32_t example, TModalite*& prediction,
                       double& confidence) override;
  // NbDemande members, built before any learns, each without windows; member
  // m learns on DrawSample's sample (sorted) and is evaluated on the learning
  // examples. A member's failure frees the committee (no member is left) and
  // is raised as "Error during the learning process".
  void Learn(const TListeIndividus& examples, TAnalysisGrid* grid) override;
  // The share of the class value's votes (mode 1: 1 when it wins).
  void GenerateScores(TAnalysisGrid& grid, int32_t classValue, int32_t mode) override;
  const TVecteur* ClassDistribution() const override { return &Votes; }

  // The share of the examples whose class differs from member m's (1-based)
  // prediction.
  virtual double EvaluateMember(const TListeIndividus& examples, int32_t member);
  // member: 0-based. Bagging: n draws with replacement.
  virtual void DrawSample(TListeIndividus& sample, int32_t member);

  std::shared_ptr<TResultBagging> ResultWindow;  // when results are shown
  TVecteur Votes;

 protected:
  // Member m's (1-based) predicted category of an example of the constructed
  // examples; nullptr when it cannot tell.
  TModalite* MemberPrediction(int32_t member, int32_t example);
  // The members' votes for one example into Votes.
  virtual void CollectVotes(const TObjectList& attributes, int32_t example);
  // The category with the most votes (first on a tie), or nullptr.
  TModalite* Winner(double& confidence) const;
  // Whether member m misclassifies example (class value against prediction).
  bool Misses(int32_t member, int32_t example);

  const TListeIndividus* Constructed = nullptr;  // the constructed examples, during Learn
  TVecteur MemberDistribution;
};

// The three dialogs: " Repetition " (1..200, default 25) written as
// "NbDemande" with "Aggregating" in "Global".
struct TFrmAggDlgRepetition : TFormParameters {
  using TFormParameters::TFormParameters;
  void Confirm() override;
  virtual const char* Aggregating() const = 0;
  virtual const char* Caption() const = 0;
  int32_t Repetition = 25;
  static constexpr int32_t MinRepetition = 1;
  static constexpr int32_t MaxRepetition = 200;
};

struct TFrmAggDlgBagging : TFrmAggDlgRepetition {
  using TFrmAggDlgRepetition::TFrmAggDlgRepetition;
  std::string ClassName() const override { return "TFrmAggDlgBagging"; }
  const char* Aggregating() const override { return "TBaggingLearning"; }
  const char* Caption() const override { return "Bagging parameter"; }
};

}  // namespace varnel
