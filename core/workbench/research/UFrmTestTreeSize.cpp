/*
 * Measures how the leaf count and test error of the current method change with the number of
 * training examples, on random points split by a diagonal. The constructor lays out the columns of
 * both sets once, and Generate refills them in place. Run checks the fields and the method first,
 * draws one test set, then draws a new training set and builds a new analysis object for each
 * repetition.
 */
#include "core/workbench/research/UFrmTestTreeSize.h"

#include "core/data/counting/UTableauCroise.h"
#include "core/data/files/UNumberFormat.h"
#include "core/workbench/UCalcComiteLearning.h"
#include "core/workbench/UCalcParameters.h"
#include "core/workbench/research/UTreeLearners.h"
#include "platform/Random.h"
#include "platform/System.h"

namespace varnel {

namespace {

constexpr const char* Rule = "-------------------------------------";

// Keeps only the first failure: a later bad field leaves error as it is, so the message names the
// earliest one in reading order.
bool ReadWhole(const std::string& text, int32_t& value, std::string& error) {
  if (TryReadInteger(text, value)) return true;
  if (error.empty()) error = "'" + text + "' is not a valid integer value";
  return false;
}

struct TTreeSizeFields {
  int32_t Initial = 0, Max = 0, Step = 0, Test = 0, Repetitions = 0;
};

std::string ReadFields(const TFrmTestTreeSize& bench, TTreeSizeFields& f) {
  std::string error;
  ReadWhole(bench.EdInitial, f.Initial, error);
  ReadWhole(bench.EdMax, f.Max, error);
  ReadWhole(bench.EdPas, f.Step, error);
  ReadWhole(bench.EdTest, f.Test, error);
  ReadWhole(bench.EdRepetition, f.Repetitions, error);
  if (!error.empty()) return error;
  if (f.Step <= 0) return "The step must be a positive whole number";
  // Max is not checked here: a value not above Initial simply yields no training sizes.
  if (f.Initial < 0 || f.Test < 1 || f.Repetitions < 0) return "Sizes and repetitions cannot be negative";
  return "";
}

}  // namespace

TFrmTestTreeSize::TFrmTestTreeSize() {
  for (TSyntheticLearningSet* set : {&Training, &Testing}) {
    set->Reset(0);
    set->AddColumn("x");
    set->AddColumn("y");
    // Codes 1 and 2, which Generate writes as numbers; it also relies on the column order x, y,
    // class.
    TDataVar& cls = set->AddColumn("class", {"positive", "negative"}, 1);
    set->Define(&cls, {set->Column(0), set->Column(1)});
  }
}

std::string TFrmTestTreeSize::FieldError() const {
  TTreeSizeFields fields;
  return ReadFields(*this, fields);
}

// The bound is tested before the step is added, so the last size can pass max: 0, 25, 10 gives 10,
// 20, 30. The initial size itself is left out. The 64-bit sum lets the INT32_MAX check see a size
// that would overflow 32 bits.
std::vector<int32_t> TFrmTestTreeSize::TrainingSizes(int32_t initial, int32_t max, int32_t step) {
  std::vector<int32_t> sizes;
  for (int64_t size = initial; size < max && step > 0;) {
    size += step;
    if (size > INT32_MAX) break;
    sizes.push_back(static_cast<int32_t>(size));
  }
  return sizes;
}

void TFrmTestTreeSize::Generate(TSyntheticLearningSet& set, int32_t n) {
  // The columns stay; only their lengths and values change (the examples
  // have no labels).
  for (int32_t j = 0; j < set.Dataset.Count(); ++j) set.Dataset.GetVariable(j)->SetCount(n);
  set.Dataset.ExampleCount = n;
  TDataVar& x = *set.Column(0);
  TDataVar& y = *set.Column(1);
  TDataVar& cls = *set.Column(2);
  for (int32_t i = 1; i <= n; ++i) {
    const double a = platform::RandomUniform(), b = platform::RandomUniform();
    x.SetValue(i, static_cast<float>(a));
    y.SetValue(i, static_cast<float>(b));
    // 2 is negative, 1 positive: a = 0.3, b = 0.6 gives 0.3 <= 0.4, hence 2. The doubles are
    // compared, not the floats stored above.
    cls.SetValue(i, a <= 1 - b ? 2.0f : 1.0f);
  }
  set.LearnAll();
}

bool TFrmTestTreeSize::Run() {
  platform::UiPort& port = platform::Port();
  TTreeSizeFields f;
  if (const std::string error = ReadFields(*this, f); !error.empty()) {
    platform::ShowError(error);
    return false;
  }
  // Only a tree has leaves to count.
  const std::string method =
      AlgoParameters().Store.ReadString(SectionParameters, KeyMethodClassName, DefaultMethodClassName);
  if (!IsTreeLearner(method)) {
    platform::ShowInformation(SNotATreeMethod);
    return false;
  }
  platform::RandomizeFromClock();
  for (const char* line : {Rule, "----------- New analysis ------------", Rule}) port.AppendReport(line);

  Generate(Testing, f.Test);
  for (int32_t size : TrainingSizes(f.Initial, f.Max, f.Step)) {
    SizeCounter = size;
    for (int32_t r = 1; r <= f.Repetitions; ++r) {
      RepetitionCounter = r;
      if (Changed) Changed();
      port.ProcessMessages();
      Generate(Training, size);
      std::unique_ptr<TComiteLearning> analysis = BuildAnalysisObject(Training.Grid, false);
      if (!analysis) return false;  // the box has told why
      const uint32_t start = platform::TickCount();
      analysis->Learn(Training.Learning, &Training.Grid);
      port.SetStatusText(1, "Time : " + std::to_string(platform::TickCount() - start) + " ms");
      double error = 1;
      std::unique_ptr<TTableauCroise> confusion;
      analysis->Test(Testing.Learning, *Testing.Grid.GetClassAttribute(), nullptr, error, Testing.Count(), confusion,
                     Testing.Grid.GetPredictiveAttributes());
      // Only the first member is counted; -1 stands for an analysis without members as well as for
      // a class with no leaf counter.
      const int32_t leaves = analysis->Count() > 0 ? TreeLeafCount(*analysis->GetMember(0)) : -1;
      port.AppendReport(std::to_string(size) + "\t" + std::to_string(leaves) + "\t" + BenchNumber(error));
    }
  }
  return true;
}

void TreeSizeBenchCommand() {
  TFrmTestTreeSize bench;
  platform::Port().RunDialog(bench);
}

}  // namespace varnel
