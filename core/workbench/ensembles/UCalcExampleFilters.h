// Example filters: they choose the examples on which the chosen method finally
// learns, then behave as TSingleLearning. Robust learning relearns until no
// learning example is misclassified; the consensus filter removes the
// examples that C4.5, the single-layer perceptron and the nearest-neighbour
// classifier all misclassify in a 10-fold cross-validation; k-means filtering
// learns on a sample drawn at random, per k-means cluster or per cluster in
// class proportion.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/data/counting/UListeIndividus.h"
#include "core/data/counting/UVecteur.h"
#include "core/workbench/UCalcCrossValidation.h"
#include "core/workbench/UCalcSingleLearning.h"
#include "core/workbench/UFicheParametreBase.h"

namespace varnel {

class TRobustLearning : public TSingleLearning {
 public:
  using TSingleLearning::TSingleLearning;
  std::string_view ClassName() const override { return "TRobustLearning"; }
  // Passes of a private analysis object (same settings, no windows) that
  // learns and predicts the current examples, keeping those predicted right,
  // until a pass removes none. A pass that would remove every remaining
  // example ends the passes on the last non-empty list (said in the report).
  void Learn(const TListeIndividus& examples, TAnalysisGrid* grid) override;
  TListeIndividus Kept;
  int32_t Passes = 0;
};

// The cross-validation of the consensus filter: each example's out-of-fold
// prediction by the learner that Store's "Parameters" name.
class TConsensusCrossValidation : public TCrossValidation {
 public:
  TConsensusCrossValidation(platform::TMemIniFile* store, const TResamplingOptions& options, TAnalysisGrid& grid);
  // Predictions gets every test example's prediction. A fold whose learning
  // fails shows "Erreur n°" and its fold number; its test examples keep the
  // missing value (no vote). Returns 0.
  double Run(const TListeIndividus& examples, int32_t rowCount, TAnalysisGrid& grid,
             TObjectList& results) override;
  std::unique_ptr<TDataVar> Predictions;
};

class TConsensusFilterLearning : public TSingleLearning {
 public:
  using TSingleLearning::TSingleLearning;
  std::string_view ClassName() const override { return "TConsensusFilterLearning"; }
  // The learners of the filter, in order.
  static const std::vector<std::string>& FilterLearners();
  void Learn(const TListeIndividus& examples, TAnalysisGrid* grid) override;
  TListeIndividus Kept;
};

// One k-means group over P attributes.
struct TGroupeStructure {
  explicit TGroupeStructure(int32_t p) : Center(p), Sum(p) {}
  void Init(int32_t capacity, int32_t example, const TObjectList& attributes);
  void AddExample(int32_t example, const TObjectList& attributes);
  double Distance(int32_t example, const TObjectList& attributes) const;
  // Center := the mean of the members (the origin without member); true when
  // no coordinate moved more than epsilon.
  bool Update(double epsilon);
  TVecteur Center, Sum;  // element c (1..P): attribute c
  TListeIndividus Members;
};

class TKMeanStructure {
 public:
  TKMeanStructure(int32_t k, int32_t p);
  void Init(const TListeIndividus& examples, const TObjectList& attributes);
  void Assign(int32_t example, const TObjectList& attributes);
  void AssignAll(const TListeIndividus& examples, const TObjectList& attributes);
  bool Update(double epsilon);
  std::vector<TGroupeStructure> Groups;
};

class TFastKMeanLearning {
 public:
  TFastKMeanLearning(int32_t k, const TObjectList& attributes, double epsilon, int32_t maxIter);
  void Run(const TListeIndividus& examples);
  int32_t K, MaxIter;
  double Epsilon;
  const TObjectList& Attributes;
  TKMeanStructure Structure;
};

class TKMeanFilterLearning : public TSingleLearning {
 public:
  explicit TKMeanFilterLearning(const TComiteLearningArgs& args);
  std::string_view ClassName() const override { return "TKMeanFilterLearning"; }
  void Learn(const TListeIndividus& examples, TAnalysisGrid* grid) override;
  TListeIndividus Kept;
  int32_t NbGroups = 2, MaxIter = 10, Precision = 5, SampleSize = 300, SampleMethod = 0;
  double Epsilon = 1e-5;
};

// ">>> class distribution (a:b:c)" and ">>> examples {1,2,3}".
std::string ClassDistributionLine(const TListeIndividus& examples, const TDataVar& classAttribute);
std::string ExamplesLine(const TListeIndividus& examples);

// ---- dialogs ("Global") ---------------------------------------------------------------

struct TFrmAggDlgRobust : TFormParameters {
  using TFormParameters::TFormParameters;
  std::string ClassName() const override { return "TFrmAggDlgRobust"; }
  static constexpr const char* Caption = "Robust Learning parameters";
  void Confirm() override;
};

struct TFrmAggDlgConsensusFilter : TFormParameters {
  using TFormParameters::TFormParameters;
  std::string ClassName() const override { return "TFrmAggDlgConsensusFilter"; }
  static constexpr const char* Caption = "Consensus Filter parameters";
  void Confirm() override;
};

struct TFrmAggDlgKmeanFiltering : TFormParameters {
  using TFormParameters::TFormParameters;
  std::string ClassName() const override { return "TFrmAggDlgKmeanFiltering"; }
  static constexpr const char* Caption = "K-Mean filtering parameters";
  static constexpr const char* MethodCaptions[3] = {"Random", "Clustered", "Class proportional"};
  void Confirm() override;
  int32_t NbGroups = 3;     // " Group parameters ", "Groups : ", 2..200
  int32_t MaxIter = 10;     // " Iteration parameters ", "Max iteration :", 1..20
  std::string Precision = "5";   // "Precision : "
  std::string SampleSize = "300";  // " Sampling parameters ", "Size :"
  int32_t SampleMethod = 0;  // " Method "
  // The typed fields are whole numbers; otherwise the message to show.
  std::string Check() const;
};

}  // namespace varnel
