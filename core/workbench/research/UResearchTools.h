// What the research benches of the "Personnal tests" menu share: the text
// hash that seeds the generator, the normal draw, the synthetic learning set
// the generators write into, and the "K-Means Filtering Examples" bench.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/data/counting/UListeIndividus.h"
#include "core/data/model/UListeVariable.h"
#include "core/workbench/UAnalysisGrid.h"

namespace varnel {

class TLearningSetAccess;
class TObjectList;

// h := code(c) + 23 h over the first 255 characters (32 bits, wrapping);
// |h| mod 9999999 + 1. The characters are those of the system code page.
uint32_t GenerateHashValue(std::string_view text);

// A standard normal draw: the normal quantile of a uniform draw.
double NormalDraw();

// The learning set a generator writes: its own dataset and analysis grid,
// the learning and test examples, the two stratification attributes.
class TSyntheticLearningSet {
 public:
  explicit TSyntheticLearningSet(std::string name);
  // A new empty dataset of n examples, nothing defined.
  void Reset(int32_t n);
  // A column of missing values: discrete with the categories (codes from
  // firstCode, in order), or continuous without labels.
  TDataVar& AddColumn(const std::string& name, const std::vector<std::string>& labels = {}, int32_t firstCode = 0);
  // The class attribute (new priors and costs) and the predictive ones.
  void Define(TDataVar* classAttribute, const std::vector<TDataVar*>& predictive);
  // Every example a learning one, none a test one.
  void LearnAll();
  // Examples 1..k learning ones, the others test ones.
  void SplitAt(int32_t k);
  int32_t Count() const { return Dataset.ExampleCount; }
  TDataVar* Column(int32_t index) const { return Dataset.Count() > index ? Dataset.GetVariable(index) : nullptr; }

  TListeVariable Dataset;
  TDatasetAnalysisGrid Grid;
  TListeIndividus Learning, Test;
  TDataVar* Stratification1 = nullptr;
  TDataVar* Stratification2 = nullptr;
};

// The error of a cross-validation run of the current method (global store)
// on the examples: kind 0 plain (random folds, or class-stratified with
// sampling 1), 1 stratified on both attributes, 2 clustered on the first.
// The mean and the standard deviation of the fold errors.
struct TCVError {
  double Mean = 1, Std = 0;
};
TCVError RunCrossValidation(int kind, int32_t folds, int32_t sampling, TAnalysisGrid& grid,
                            const TListeIndividus& examples, TDataVar* first, TDataVar* second);

// Runs a computation of a command: when a fold's learner cannot be built its
// box has been shown; any other failure is shown in an error box. False when
// it failed.
bool RunShowingFailure(const std::function<void()>& body);

// A number as the benches' report lines write it.
std::string BenchNumber(double value);

// "K-Means Filtering Examples": for SampleMethod 0, 1, NbGroups 2, 4, 8, 16,
// 32 and SampleSize 50, 100, 200, 400, the three keys in [Global] and a
// 20-fold cross-validation with random folds on the learning examples; one
// report line each (40 in all).
void KMeansFilteringBench(TLearningSetAccess& access);

}  // namespace varnel
