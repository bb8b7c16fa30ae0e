/*
 * Estimates how the error of the current method splits into noise, bias and variance by learning
 * repeatedly on random pools and counting what each run predicts for the test examples.
 * BiasVarianceCommand checks the samples, asks for the sizes and calls Run. Run fills a table of
 * votes per test example and class, and Decompose turns it into the figures. The result goes into
 * the list owned by the result window, whose Table lays it out.
 */
#include "core/workbench/evaluation/UCalcBVDecomposition.h"

#include <stdexcept>
#include <vector>

#include "core/data/counting/UListeIndividus.h"
#include "core/data/model/UCategoryCode.h"
#include "core/data/model/UListeVariable.h"
#include "core/workbench/UAnalysisGrid.h"
#include "core/workbench/UFrmMainCommands.h"
#include "core/workbench/research/UResearchTools.h"
#include "platform/System.h"

namespace varnel {

namespace {

// 1-based position of the category a value stands for; 0 none.
int32_t PositionOf(const TDataVar& classAttribute, float value) {
  // A value without a category code, or a code whose position comes back negative, ends as 0,
  // which callers treat as no class.
  int32_t code = 0;
  if (!CategoryCodeOf(value, code)) return 0;
  return std::max(classAttribute.Categories->PositionOfCode(code), 0);
}

}  // namespace

void TBVDResult::Show(TSaveCopyGrid& table) const {
  table.Init(6, 1);
  table.SetPrecision(4);
  table.PutCell(1, 0, "Value");
  const std::pair<const char*, double> rows[] = {{"Size train", TrainingSize}, {"Iterations", Iterations},
                                                 {"Error rate", ErrorRate},    {"Sigma", Noise},
                                                 {"Bias", Bias},               {"Variance", Variance}};
  for (int32_t r = 1; r <= 6; ++r) {
    table.PutCell(0, r, rows[r - 1].first);
    table.PutValue(1, r, static_cast<float>(rows[r - 1].second));
  }
}

TBVDecomposition::TBVDecomposition(platform::TMemIniFile* store, int32_t trainingSize, int32_t iterations,
                                   TAnalysisGrid& grid, const TBVDTestSet& test)
    : TBaseResampling(store, TResamplingOptions{}, grid), TrainingSize(trainingSize), Iterations(iterations),
      Test(test) {
  if (trainingSize < TfrmDlgBVDecomposition::MinPoolSize)
    throw std::invalid_argument("The training pool needs at least 1 example");
  if (iterations < TfrmDlgBVDecomposition::MinIterations)
    throw std::invalid_argument("The decomposition needs at least 2 iterations");
}

// Take one test example of class 1, two classes and four runs voting 3 to 1, so p is 0.75 and
// 0.25. ErrorRate is 1/4 and Variance (1 - 0.625)/2 = 0.1875. Uncorrected, Bias is 0.125/2 =
// 0.0625, and the two add up to the error rate; the correction subtracts 0.1875/3 = 0.0625 for
// each class and brings Bias to 0.
void TBVDecomposition::Decompose(std::span<const uint32_t> tally, std::span<const int32_t> actual,
                                 int32_t classCount, int32_t iterations, uint64_t errors, TBVDResult& result,
                                 bool correction) {
  const size_t m = actual.size();
  const double runs = iterations;
  result.Iterations = iterations;
  result.ErrorRate = m == 0 ? 0.0 : static_cast<double>(errors) / (runs * static_cast<double>(m));
  double bias = 0, variance = 0, noise = 0;
  for (size_t j = 0; j < m; ++j) {
    double biasTerms = 0, squaredP = 0, squaredT = 0;
    for (int32_t k = 1; k <= classCount; ++k) {
      const double t = k == actual[j] ? 1.0 : 0.0;
      const double p = tally[j * size_t(classCount) + size_t(k - 1)] / runs;
      biasTerms += (t - p) * (t - p) - (correction ? p * (1 - p) / (runs - 1) : 0.0);
      squaredP += p * p;
      squaredT += t * t;
    }
    bias += biasTerms;
    variance += 1 - squaredP;
    // An unknown actual class matches no k, so squaredT stays 0 and the example adds 1; a known
    // class adds 0.
    noise += 1 - squaredT;
  }
  const double twice = 2.0 * static_cast<double>(m);
  // Without test examples twice is 0, so the figures are set to 0 instead of being divided.
  result.Bias = m == 0 ? 0.0 : bias / twice;
  result.Variance = m == 0 ? 0.0 : variance / twice;
  result.Noise = m == 0 ? 0.0 : noise / twice;
}

double TBVDecomposition::Run(const TListeIndividus& examples, int32_t, TAnalysisGrid& grid, TObjectList& results) {
  const TListeIndividus& test = *Test.Examples;
  const size_t m = static_cast<size_t>(test.Size());
  if (m == 0) throw EVarnelError(SIdleSampleNotInitialized);
  const TDataVar& classAttribute = *grid.GetClassAttribute();
  const int32_t k = classAttribute.Categories->Count();
  // One row of k counts per test example.
  std::vector<uint32_t> tally(m * static_cast<size_t>(k), 0);
  std::vector<int32_t> actual(m);
  // Example lists count from 1 while tally and actual count from 0, hence the j + 1. The class is
  // read from the test set's own column but placed among the learning attribute's categories.
  for (size_t j = 0; j < m; ++j) actual[j] = PositionOf(classAttribute, Test.ClassAttribute->GetValue(test.Get(int32_t(j) + 1)));
  uint64_t errors = 0;
  for (int32_t run = 0; run < Iterations; ++run) {
    CheckAnalysisStop();
    // Every run draws its own pool and builds a new learner, so the votes differ through the pool
    // and any randomness of the method, not through state left by the previous run.
    const std::unique_ptr<TListeIndividus> pool = examples.RandomSample(TrainingSize);
    if (!BuildLearner()) throw EResamplingStopped(SBuildLearningError);
    Learner->Learn(*pool, &grid);
    const std::unique_ptr<TDataVar> predictions = Learner->Predict(test, *Test.Attributes, nullptr, Test.RowCount);
    for (size_t j = 0; j < m; ++j) {
      const int32_t example = test.Get(int32_t(j) + 1);
      const int32_t predicted = PositionOf(classAttribute, predictions->GetValue(example));
      // With 3 classes, a vote for class 2 on test example j = 2 goes to index 2 * 3 + 1 = 7.
      if (predicted > 0) ++tally[j * size_t(k) + size_t(predicted - 1)];
      // A missing prediction counts as an error but casts no vote, so the shares of that example
      // then sum to less than 1. An example of unknown class counts as an error in every run.
      if (predicted == 0 || predicted != actual[j]) ++errors;
    }
    FreeLearner();
  }
  auto result = std::make_unique<TBVDResult>();
  result->TrainingSize = TrainingSize;
  Decompose(tally, actual, k, Iterations, errors, *result);
  // Read before the move below, after which result is empty.
  const double error = result->ErrorRate;
  results.AddNew(std::move(result));
  return error;
}

std::unique_ptr<TSaveCopyGrid> TBVDecomposeResult::Table() const {
  auto table = std::make_unique<TSaveCopyGrid>();
  if (Results.Count() > 0)
    Results.GetAs<TBVDResult>(0)->Show(*table);
  else
    TBVDResult().Show(*table);
  return table;
}

void BiasVarianceCommand(TLearningSetAccess& access) {
  platform::UiPort& port = platform::Port();
  if (access.IdleExamples().Size() == 0) {
    platform::ShowInformation(SIdleSampleNotInitialized);
    return;
  }
  TfrmDlgBVDecomposition dialog;
  if (!port.RunDialog(dialog)) return;
  // The form's spin boxes keep to these bounds.
  if (dialog.spinTPoolSize < TfrmDlgBVDecomposition::MinPoolSize ||
      dialog.spinIterations < TfrmDlgBVDecomposition::MinIterations)
    return;
  // With the start-up pool size of 100, 199 learning examples are refused and 200 are accepted.
  // The product is formed in 64 bits so that it cannot overflow.
  if (access.LearningExamples().Size() < 2 * int64_t(dialog.spinTPoolSize)) {
    platform::ShowInformation(SLearningSampleTooSmall);
    return;
  }
  TAnalysisGrid& grid = access.AnalysisGrid();
  if (!grid.GetClassAttribute()) return;
  const uint32_t start = platform::TickCount();
  // Created before the run because Run appends to its Results. If the run fails, the function
  // returns and the window is dropped without being shown.
  auto window = std::make_shared<TBVDecomposeResult>();
  {
    platform::BusyCursor busy;
    // Both samples are read from the same grid, so class codes and attribute order agree between
    // learning and prediction. The struct holds pointers only; the grid and the idle list must
    // outlive the run.
    TBVDTestSet test{&access.IdleExamples(), grid.GetClassAttribute(), &grid.GetPredictiveAttributes(),
                     grid.GetExampleCount()};
    TBVDecomposition decomposition(nullptr, dialog.spinTPoolSize, dialog.spinIterations, grid, test);
    if (!RunShowingFailure(
            [&] { decomposition.Run(access.LearningExamples(), grid.GetExampleCount(), grid, window->Results); }))
      return;
    port.ShowResult(window);
    port.ProcessMessages();
  }
  port.SetStatusText(1, "Time : " + std::to_string(platform::TickCount() - start) + " ms.");
}

}  // namespace varnel
