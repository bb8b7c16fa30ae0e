/*
 * Supplies the benches with a text hash, normal draws, a synthetic learning set and
 * cross-validation runs. A set is built by Reset, then AddColumn for each column, then Define, and
 * last LearnAll or SplitAt, since the later steps use the example count and columns set before
 * them. RunCrossValidation turns its arguments into options and a validation object;
 * KMeansFilteringBench calls it for each setting of three stored parameters.
 */
#include "core/workbench/research/UResearchTools.h"

#include <algorithm>
#include <cstdlib>

#include "core/data/files/UNumberFormat.h"
#include "core/data/model/UMissingValue.h"
#include "core/data/stats/LOISTAT.h"
#include "core/workbench/UCalcCrossValidation.h"
#include "core/workbench/UCalcParameters.h"
#include "core/workbench/UFrmMainCommands.h"
#include "platform/CodePage.h"
#include "platform/Random.h"
#include "platform/UiPort.h"

namespace varnel {

// The result lies in 1..9999999; an empty text gives 1. For "AB" the sum goes 65, then 66 + 23 *
// 65 = 1561, and 1562 is returned. Bytes past the 255th do not count, so texts that differ only
// there share a value.
uint32_t GenerateHashValue(std::string_view text) {
  const std::string bytes = platform::Utf8ToCp1252(text);
  uint32_t h = 0;  // the 32-bit wrap of the signed sum
  const size_t n = std::min<size_t>(bytes.size(), 255);
  for (size_t i = 0; i < n; ++i) h = static_cast<uint32_t>(static_cast<unsigned char>(bytes[i])) + 23u * h;
  const int32_t signedH = static_cast<int32_t>(h);
  // |h| of the most negative value is itself, read as unsigned.
  const uint32_t magnitude = signedH < 0 ? 0u - h : h;
  return magnitude % 9999999u + 1u;
}

double NormalDraw() {
  double u = platform::RandomUniform();
  // The quantile of 0 is not a number: a draw of exactly 0 is taken as the
  // smallest positive double's neighbourhood.
  if (u <= 0) u = 1e-300;
  return static_cast<double>(NormalQuantile(static_cast<Extended>(u)));
}

std::string BenchNumber(double value) { return FormatFloatGeneral(value, 15); }

// The stopped-resampling handler stands first so that this failure gets no second box. Anything
// else that does not derive from std::exception passes through to the caller.
bool RunShowingFailure(const std::function<void()>& body) {
  try {
    body();
    return true;
  } catch (const EResamplingStopped&) {
    // The box has told why.
  } catch (const std::exception& e) {
    platform::ShowError(e.what());
  }
  return false;
}

// ---- synthetic learning set ---------------------------------------------------------------------

TSyntheticLearningSet::TSyntheticLearningSet(std::string name) : Grid(Dataset, std::move(name)) {}

// The grid and the stratification pointers refer to columns the dataset owns, so they are emptied
// before Clear removes those columns.
void TSyntheticLearningSet::Reset(int32_t n) {
  Grid.SetClassAttribute(nullptr);
  Grid.SetPredictiveAttributes({});
  Stratification1 = Stratification2 = nullptr;
  Learning.SetSize(0);
  Test.SetSize(0);
  Dataset.Clear();
  Dataset.ExampleCount = n;
}

// The column takes its length from the dataset's example count, so Reset must have set it. The
// dataset takes ownership; use the returned reference only until the next Reset.
TDataVar& TSyntheticLearningSet::AddColumn(const std::string& name, const std::vector<std::string>& labels,
                                           int32_t firstCode) {
  auto column = std::make_unique<TDataVar>(name, nullptr, Dataset.ExampleCount, labels.empty() ? 0 : 1);
  for (size_t c = 0; c < labels.size(); ++c) column->Categories->AddCategory(firstCode + int32_t(c), labels[c]);
  for (int32_t i = 1; i <= Dataset.ExampleCount; ++i) column->SetValue(i, MissingValue);
  return *Dataset.AddVariable(std::move(column));
}

void TSyntheticLearningSet::Define(TDataVar* classAttribute, const std::vector<TDataVar*>& predictive) {
  Grid.SetClassAttribute(classAttribute);
  TObjectList& list = Grid.GetPredictiveAttributes();
  list.Clear();
  for (TDataVar* column : predictive) list.Add(column);
}

void TSyntheticLearningSet::LearnAll() {
  Learning.SetSize(Dataset.ExampleCount);
  Learning.FillAll();
  Test.SetSize(0);
}

// k is clamped to the example count: of 10 examples, k = 7 learns 1..7 and tests 8..10, while k =
// 15 leaves no test example.
void TSyntheticLearningSet::SplitAt(int32_t k) {
  k = std::clamp(k, 0, Dataset.ExampleCount);
  Learning.SetSize(k);
  Learning.FillAll();
  Test.SetSize(Dataset.ExampleCount - k);
  for (int32_t i = 1; i <= Test.Size(); ++i) Test.Put(i, k + i);
}

// ---- cross-validation -------------------------------------------------------------------------------

TCVError RunCrossValidation(int kind, int32_t folds, int32_t sampling, TAnalysisGrid& grid,
                            const TListeIndividus& examples, TDataVar* first, TDataVar* second) {
  TResamplingOptions options;
  options.FoldCount = folds;
  options.Sampling = sampling;
  options.StratificationAttribute1 = first;
  options.StratificationAttribute2 = second;
  std::unique_ptr<TCrossValidation> validation;
  if (kind == 1)
    validation = std::make_unique<TStratifiedCrossValidation>(nullptr, options, grid);
  else if (kind == 2)
    validation = std::make_unique<TGrappesCrossValidation>(nullptr, options, grid);
  else
    validation = std::make_unique<TCrossValidation>(nullptr, options, grid);
  TObjectList records;
  TCVError error;
  error.Mean = validation->Run(examples, grid.GetExampleCount(), grid, records);
  // The second record carries the deviation in its Error field; with fewer than two records Std
  // stays 0.
  if (records.Count() > 1) error.Std = records.GetAs<TResultTest>(1)->Error;
  return error;
}

// ---- k-means filtering ----------------------------------------------------------------------------

void KMeansFilteringBench(TLearningSetAccess& access) {
  if (!access.ClassAttribute()) return;
  if (access.LearningExamples().Size() == 0) access.SelectAllExamples();
  platform::TMemIniFile& store = AlgoParameters().Store;
  TAnalysisGrid& grid = access.AnalysisGrid();
  // One guard surrounds the whole sweep: the first failure ends it, and the lines already reported
  // stay.
  RunShowingFailure([&] {
    for (int32_t method : {0, 1})
      for (int32_t groups : {2, 4, 8, 16, 32})
        for (int32_t size : {50, 100, 200, 400}) {
          // The settings go through the global store because RunCrossValidation has no argument
          // for them, so they must be written before each run.
          store.WriteInteger(SectionGlobal, "SampleMethod", method);
          store.WriteInteger(SectionGlobal, "NbGroups", groups);
          store.WriteInteger(SectionGlobal, "SampleSize", size);
          const TCVError e = RunCrossValidation(0, 20, 0, grid, access.LearningExamples(), grid.GetClassAttribute(),
                                                nullptr);
          platform::Port().AppendReport(std::to_string(method) + "\t" + std::to_string(groups) + "\t" +
                                        std::to_string(size) + "\t\t" + BenchNumber(e.Mean) + "\t" +
                                        BenchNumber(e.Std));
          platform::Port().ProcessMessages();
        }
  });
}

}  // namespace varnel
