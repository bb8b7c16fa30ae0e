// TSingleLearning: the default analysis object, with exactly one member, the
// learner of the chosen method.
#pragma once

#include <memory>
#include <string_view>

#include "core/data/counting/UVecteur.h"
#include "core/workbench/UCalcComiteLearning.h"

namespace varnel {

class TSingleLearning : public TComiteLearning {
 public:
  // Also creates Scores, one element per category of the class attribute.
  explicit TSingleLearning(const TComiteLearningArgs& args);
  std::string_view ClassName() const override { return "TSingleLearning"; }

  // Member 0's Classify, with Scores as the distribution. ELearningError when
  // nothing was learned.
  void ClassifyExample(const TObjectList& attributes, int32_t example, TModalite*& prediction,
                       double& confidence) override;
  // The member's.
  void PrepareClassification(const TObjectList& attributes, const TListeIndividus& examples) override;
  void EndClassification() override;
  // Applies the attribute construction, builds the member (a member built
  // before is freed) and lets it learn on the constructed examples. A failure
  // of the learning itself is written to the analysis report and the trace log
  // as "erreur apprentissage :: <message>" and raised again as ELearningError
  // "Error during the learning process", or ELearningMemory "Not enough
  // memory" when memory ran out (the member stays); a member that
  // cannot be built raises "Error on building learning object". The
  // constructed examples are freed in every case.
  void Learn(const TListeIndividus& examples, TAnalysisGrid* grid) override;
  // Raises the grid's attribute count by one and fills the new column, named
  // "S_" + class name + "_" + the dataset's column count (cut to 25
  // characters), over every row of the grid: with mode 1, discrete with the
  // categories 0 "Negative" and 1 "Positive", 1 where the predicted category is
  // the one at position classValue; otherwise the share of that category in
  // the member's class distribution. The attribute construction is applied to
  // the grid's predictive attributes first, as for any classification. A row
  // that cannot be classified keeps -99999. A classValue outside the class
  // attribute's categories raises ERangeError and adds nothing.
  void GenerateScores(TAnalysisGrid& grid, int32_t classValue, int32_t mode) override;
  const TVecteur* ClassDistribution() const override { return &Scores; }
  // With the plain attribute construction, what the learner class says
  // (TLearning::LearnsConcurrently of a member built and freed here, whatever
  // it tells the port then being dropped).
  bool LearnsConcurrently() override;

  TVecteur Scores;  // the member's class distribution for the last example classified
};

}  // namespace varnel
