// learn: a learning method through the workbench's analysis object.
//   varnel-bench learn FILE --class NAME --method CLASSNAME [--set KEY=VALUE ...] [--test FILE2]
//                     [--pmml OUT] [--threads N] [--cv K [--stratified]] [--bootstrap B] [--seed S]
//                     [--bias-variance POOL,ITERATIONS] [--model] [--time-test]
//                     [--aggregate CLASSNAME [--set Global.KEY=VALUE ...]] [--construction CLASSNAME]
// The store's "Parameters" section gets the start-up values of the method's
// dialog (the dialog whose OK writes CLASSNAME as "MethodClassName"), then
// the given keys; a key that is none of the method's settings is refused with
// the list of its settings. Every other column is a predictive attribute. --threads
// sets the run's thread count (1..16, platform::RunThreadCount) before the
// learner is built: the multithreaded ChAID keeps it for its split search,
// every other tree learner puts it back to 1; the k-NN searches neighbours on
// at most that many threads, the per-class threaded discriminant analysis runs
// at most that many workers, and the load-balanced one takes it as its
// "NbThreads" unless --set gives that; the folds of --cv run on at most N threads (without
// --threads, on the resampling thread count: the machine's processors) when
// the learner learns concurrently. Prints
//   learn_ms T
//   threads N                      (with --threads: the count after learning)
//   nodes N, leaves L, root NAME   (tree learners; root "-" for a single leaf)
//   confusion <predicted labels>
//   <actual label> <counts>        (one line per class)
//   error E
//   model ... end model            (with --model: ModelText of the learned model)
//   test_ms T                      (with --time-test: the time of the test's
//                                  classification of its examples)
// the confusion matrix and error on the learning examples, or on FILE2's
// examples with --test. FILE2 is matched to FILE by attribute name (its
// other columns are ignored) and its categories take FILE's codes by label:
// the readers code categories in their order of appearance, which differs
// from file to file. A category of a predictive attribute that FILE lacks
// goes down the tree as far as a split on it, where its node answers; a class
// label that FILE lacks is refused (the model has neither a prediction nor a
// cost for it).
//
// --aggregate CLASSNAME learns through an aggregation strategy (TBaggingLearning,
// TArcingLearning, TBoostingLearning, TRobustLearning, TConsensusFilterLearning,
// TKMeanFilterLearning) with its dialog's start-up values ("Global"), then
// the "Global.KEY" settings given (NbDemande, NbGroups, MaxIter, Precision,
// SampleSize, SampleMethod); --construction TFCNumNormalization learns on
// normalised attributes. Cross-validation and bootstrap run through them.
//
// --pmml OUT writes the tree learned on FILE to OUT as the tree window's
// "Export decision tree" command writes it (PMML 4.2), so that another tool
// can score it; a learner that is not a tree is refused (nothing printed).
//
// The error estimates of the workbench's "&Error measurements" commands on
// all the examples of FILE follow:
//   cv_error E          --cv K: K-fold cross-validation (folds cut from a
//   cv_std S            shuffle, or stratified on the class with
//   cv_ms T             --stratified); the mean and standard deviation of
//                       the K fold errors, and the time of the K learnings
//                       and tests
//   bootstrap632_error E       --bootstrap B: B replicates drawn with
//   bootstrap632plus_error E   replacement, each tested on the examples it
//   bootstrap_std S            left out; the .632 and .632+ estimates from
//   bootstrap_ms T             the same replicates, the standard deviation of
//                              the replicate errors, and the time of the run
//                              (replicates and resubstitution learning)
//   bv_size_train N        --bias-variance POOL,ITERATIONS: the method learns
//   bv_iterations I        ITERATIONS times on POOL examples of FILE drawn
//   bv_error_rate E        without replacement and predicts the examples
//   bv_sigma S             tested (FILE2's with --test, else FILE's); the
//   bv_bias B              error rate and its noise, bias and variance as
//   bv_variance V          "Bias-Variance Decomposition..." computes them
//                          (17 significant digits). FILE needs at least
//                          2 x POOL examples; ITERATIONS lies in 2..1000000.
// Times in milliseconds. The generator is seeded with S before the learning
// and before each estimate when --seed is given (the same model and figures
// at every run), from the clock otherwise. K must lie in 2..(number of examples), B in 1..1000000
// (the option table checks every number's range).
#include <climits>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "bench/driver/Commands.h"
#include "bench/driver/DataFormats.h"
#include "bench/driver/ModelText.h"
#include "bench/driver/Output.h"
#include "core/data/counting/UListeIndividus.h"
#include "core/data/counting/UTableauCroise.h"
#include "core/methods/discriminant/UCalcLinearDA.h"
#include "core/methods/trees/UCalcArbreDecision.h"
#include "core/methods/trees/UCalcExportPMML.h"
#include "core/methods/UAllMethods.h"
#include "core/workbench/ensembles/UCalcNumericalNormalization.h"
#include "core/workbench/UAnalysisGrid.h"
#include "core/workbench/UCalcBootstrap.h"
#include "core/workbench/UCalcComiteLearning.h"
#include "core/workbench/UCalcParameters.h"
#include "platform/IniFile.h"
#include "platform/Random.h"
#include "platform/WorkerPool.h"

namespace varnel::bench {

namespace {

std::string Number(double v) {
  char text[64];
  const auto r = std::to_chars(text, text + sizeof text, v);
  return std::string(text, r.ptr);
}

// The grid over the dataset: the class attribute, every other column predictive.
void DefineAnalysis(TDatasetAnalysisGrid& grid, TListeVariable& dataset, const std::string& className,
                    const std::string& file) {
  TDataVar* classAttribute = dataset.FindVariable(className);
  if (!classAttribute) throw std::runtime_error("no attribute \"" + className + "\" in " + file);
  if (!classAttribute->IsDiscrete()) throw std::runtime_error("the class attribute \"" + className + "\" is not discrete");
  grid.SetClassAttribute(classAttribute);
  grid.GetPredictiveAttributes().OwnsItems = false;
  for (int32_t i = 0; i < dataset.Count(); ++i)
    if (dataset.GetVariable(i) != classAttribute) grid.GetPredictiveAttributes().Add(dataset.GetVariable(i));
}

TListeIndividus AllExamples(const TAnalysisGrid& grid) {
  TListeIndividus examples(grid.GetClassAttribute()->Count());
  examples.FillAll();
  return examples;
}

// The grid over a test file: the learning grid's class and predictive
// attributes found by name, in the learning grid's order (the model reads
// them by position), their categories recoded to the learning file's by label.
void MatchAnalysis(TDatasetAnalysisGrid& testGrid, TListeVariable& testDataset, TAnalysisGrid& grid,
                   const std::string& file, const std::string& testFile) {
  auto match = [&](const TDataVar& reference) {
    TDataVar* found = testDataset.FindVariable(reference.Name);
    if (!found) throw std::runtime_error("no attribute \"" + reference.Name + "\" in " + testFile);
    if (found->IsDiscrete() != reference.IsDiscrete())
      throw std::runtime_error("the attribute \"" + reference.Name + "\" is " +
                               (reference.IsDiscrete() ? "discrete" : "continuous") + " in " + file + " but not in " +
                               testFile);
    RemapCategoriesByLabel(*found, reference);
    return found;
  };
  const TDataVar& classAttribute = *grid.GetClassAttribute();
  TDataVar* testClass = match(classAttribute);
  std::string unknown;
  for (int32_t c = classAttribute.Categories->Count(); c < testClass->Categories->Count(); ++c)
    unknown += (unknown.empty() ? "\"" : ", \"") + testClass->Categories->GetModalite(c)->Label + "\"";
  if (!unknown.empty())
    throw std::runtime_error("the class of " + testFile + " has values that " + file + " has not: " + unknown);
  testGrid.SetClassAttribute(testClass);
  testGrid.GetPredictiveAttributes().OwnsItems = false;
  const TObjectList& predictive = grid.GetPredictiveAttributes();
  for (int32_t i = 0; i < predictive.Count(); ++i)
    testGrid.GetPredictiveAttributes().Add(match(*predictive.GetAs<TDataVar>(i)));
}

double Milliseconds(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// One bootstrap run that gives both estimates: the replicates and the
// resubstitution learning are shared, the .632 error stays in the mean record.
class TBothBootstraps : public TBootstrap {
 public:
  using TBootstrap::TBootstrap;
  void CorrectError(const TListeIndividus& examples, int32_t rowCount, TAnalysisGrid& grid,
                    TObjectList& results) override {
    std::unique_ptr<TTableauCroise> matrix;
    const double e = Resubstitution(examples, rowCount, grid, matrix);
    auto* mean = results.GetAs<TResultTest>(0);
    Plus = matrix ? Estimate632Plus(mean->Error, e, *matrix) : Estimate632(mean->Error, e);
    mean->Error = Estimate632(mean->Error, e);
  }
  double Plus = 1.0;
};

// The standard deviation record of a resampling run.
double StdError(const TObjectList& records) {
  return records.Count() > 2 ? records.GetAs<TResultTest>(1)->Error : 0.0;
}

// Every key given is a setting of the method (letter case ignored, as the
// store reads keys), and a whole number or flag is one within its range:
// the learner would otherwise take its fallback, or the range's end, in
// silence. Numbers typed as text are the learner's to refuse, with the text.
void CheckSettings(const std::string& method, const std::vector<std::pair<std::string, std::string>>& settings) {
  const TMethodUnit* unit = FindMethodByLearnerClass(method);
  for (const auto& [key, value] : settings) {
    if (const TMethodSetting* row = unit ? unit->Find(key) : nullptr) {
      const bool flag = row->Kind == SettingFlag;
      if (!flag && row->Kind != SettingInteger) continue;
      const int min = flag ? 0 : row->Min, max = flag ? 1 : row->Max;
      int number = 0;
      if (platform::ParseInteger(value, number) && number >= min && number <= max) continue;
      const std::string range = flag ? "0 or 1"
                                : min == INT_MIN && max == INT_MAX ? "a whole number"
                                : max == INT_MAX ? "a whole number from " + std::to_string(min) + " on"
                                                 : "a whole number from " + std::to_string(min) + " to " + std::to_string(max);
      throw std::runtime_error(method + "'s setting \"" + row->Key + "\" needs " + range + ", not \"" + value + "\"");
    }
    std::string keys;
    for (const std::string& k : unit ? unit->Keys() : std::vector<std::string>()) keys += (keys.empty() ? "" : ", ") + k;
    throw std::runtime_error(method + " has no setting \"" + key + "\"; its settings: " +
                             (keys.empty() ? std::string("none") : keys));
  }
}

void Reseed(const std::optional<uint64_t>& seed) {
  if (seed)
    platform::RandomSeed(*seed);
  else
    platform::RandomizeFromClock();
}

// What a learn command line asks for, its values checked.
struct TLearnRun {
  std::string File, ClassName, Method, TestFile, PmmlFile, Aggregate, Construction;
  std::vector<std::pair<std::string, std::string>> Settings;  // the method's
  std::vector<std::pair<std::string, std::string>> Global;    // the strategy's ("Global.KEY")
  int Threads = 0;
  int64_t Folds = 0, Replicates = 0, BvPool = 0, BvIterations = 0;
  bool Stratified = false, Model = false, TimeTest = false;
  std::optional<uint64_t> Seed;
};

TLearnRun ReadRun(const TOptions& options) {
  TLearnRun run;
  run.File = options.Files[0];
  run.ClassName = options.Text("--class");
  run.Method = options.Text("--method");
  run.TestFile = options.Text("--test");
  run.PmmlFile = options.Text("--pmml");
  run.Aggregate = options.Text("--aggregate");
  run.Construction = options.Text("--construction");
  run.Model = options.Has("--model");
  run.TimeTest = options.Has("--time-test");
  run.Stratified = options.Has("--stratified");
  run.Folds = options.Whole("--cv", 0);
  run.Replicates = options.Whole("--bootstrap", 0);
  if (options.Has("--seed")) run.Seed = static_cast<uint64_t>(options.Whole("--seed", 0));
  if (options.Has("--bias-variance")) {
    const std::string text = options.Text("--bias-variance");
    const size_t comma = text.find(',');
    if (comma == std::string::npos) throw std::runtime_error("--bias-variance needs POOL,ITERATIONS, not \"" + text + "\"");
    run.BvPool = ParseWhole("--bias-variance", text.substr(0, comma));
    run.BvIterations = ParseWhole("--bias-variance", text.substr(comma + 1));
    if (run.BvPool < 1 || run.BvPool > INT32_MAX) throw std::runtime_error("--bias-variance needs a pool of at least 1 example");
    if (run.BvIterations < 2 || run.BvIterations > 1'000'000)
      throw std::runtime_error("--bias-variance needs 2 to 1000000 iterations");
  }
  run.Threads = static_cast<int>(options.Whole("--threads", 0));
  for (auto& [key, value] : options.Pairs("--set")) {
    if (key.rfind("Global.", 0) == 0)
      run.Global.emplace_back(key.substr(7), std::move(value));
    else
      run.Settings.emplace_back(std::move(key), std::move(value));
  }
  if (run.Stratified && run.Folds == 0) throw std::runtime_error("--stratified goes with --cv K");
  return run;
}

// The store's "Parameters" and "Global" sections as the method's, the
// strategy's and the construction's dialogs leave them, then the settings given.
void ChooseMethod(const TLearnRun& run) {
  InitCalcParameters(TProgramKind::Workbench);
  RegisterLearningFramework();
  RegisterAllMethods();
  if (!LearningClasses().Contains(run.Method)) throw std::runtime_error("no learner class \"" + run.Method + "\"");
  for (const auto& [key, value] : run.Global) {
    const auto& known = StrategyKeys();
    if (std::find(known.begin(), known.end(), key) == known.end())
      throw std::runtime_error("the strategies have no setting \"" + key + "\"; theirs: NbDemande, NbGroups, "
                               "MaxIter, Precision, SampleSize, SampleMethod");
  }
  CheckSettings(run.Method, run.Settings);
  ChooseMethodByClassName(run.Method);
  if (run.Threads > 0)
    if (const TMethodUnit* unit = FindMethodByLearnerClass(run.Method); unit && unit->Find(DANbThreads.Key))
      AlgoParameters().Store.WriteInteger(SectionParameters, DANbThreads.Key, run.Threads);
  for (const auto& [key, value] : run.Settings) AlgoParameters().Store.WriteString(SectionParameters, key, value);
  try {
    if (!run.Aggregate.empty()) ChooseStrategyByClassName(run.Aggregate);
    if (!run.Construction.empty()) ChooseConstructionByClassName(run.Construction);
  } catch (const std::invalid_argument& e) {
    throw std::runtime_error(e.what());
  }
  for (const auto& [key, value] : run.Global) AlgoParameters().Store.WriteString(SectionGlobal, key, value);
  // After the dialogs, whose OK may set it too.
  if (run.Threads > 0) platform::SetRunThreadCount(run.Threads);
}

// The model learned on every example of the grid, and its lines: the time,
// the thread count, the tree's size (the tree written as PMML with --pmml).
struct TLearned {
  std::unique_ptr<TComiteLearning> Analysis;
  std::string Lines;
};

TLearned Learn(const TLearnRun& run, TAnalysisGrid& grid) {
  std::unique_ptr<TComiteLearning> analysis = BuildAnalysisObject(grid, false);
  if (!analysis) throw std::runtime_error(SBuildLearningError);
  const TListeIndividus learning = AllExamples(grid);
  // A learner that draws (initial weights, a random split) learns the same
  // model at every run with --seed.
  if (run.Seed) platform::RandomSeed(*run.Seed);
  const auto start = std::chrono::steady_clock::now();
  analysis->Learn(learning, &grid);
  const double ms = Milliseconds(start);
  if (!run.PmmlFile.empty() && !dynamic_cast<const TArbreDecision*>(analysis->GetMember(0)))
    throw std::runtime_error("--pmml writes a tree; " + run.Method + " is not a tree learner");
  std::string out = "learn_ms " + Number(ms) + "\n";
  if (run.Threads > 0) out += "threads " + std::to_string(platform::RunThreadCount()) + "\n";
  if (const auto* tree = dynamic_cast<const TArbreDecision*>(analysis->GetMember(0))) {
    const TNode* root = tree->Nodes->Root();
    std::string rootName = "-";
    if (root && !root->IsLeaf()) rootName = root->GetChild(0)->SplitPremise->GetProposition(0)->Attribute->Name;
    out += "nodes " + std::to_string(tree->Nodes->Count()) + "\nleaves " + std::to_string(tree->Nodes->Leaves.Count()) +
           "\nroot " + rootName + "\n";
    if (!run.PmmlFile.empty()) WritePMMLFile(*tree->Nodes, run.PmmlFile);
  }
  return {std::move(analysis), out};
}

// The model's confusion matrix and error on the examples tested (and the
// model's text with --model).
std::string TestLines(const TLearnRun& run, TComiteLearning& analysis, TAnalysisGrid& grid, TAnalysisGrid& tested,
                      const TListeIndividus& examples) {
  std::string out;
  double error = 1;
  std::unique_ptr<TTableauCroise> confusion;
  const auto testStart = std::chrono::steady_clock::now();
  analysis.Test(examples, *tested.GetClassAttribute(), nullptr, error, examples.Size(), confusion,
                tested.GetPredictiveAttributes());
  const double testMs = Milliseconds(testStart);
  const TListeModalite& classes = *tested.GetClassAttribute()->Categories;
  const TListeModalite& predicted = *grid.GetClassAttribute()->Categories;
  out += "confusion";
  for (int32_t c = 0; c < predicted.Count(); ++c) out += " " + predicted.GetModalite(c)->Label;
  out += "\n";
  for (int32_t r = 1; r <= confusion->R; ++r) {
    out += classes.GetModalite(r - 1)->Label;
    for (int32_t c = 1; c <= confusion->C; ++c) out += " " + Number(confusion->GetValue(r, c));
    out += "\n";
  }
  out += "error " + Number(error) + "\n";
  if (run.Model) out += "model\n" + ModelText(*analysis.GetMember(0)) + "end model\n";
  if (run.TimeTest) out += "test_ms " + Number(testMs) + "\n";
  return out;
}

// The cross-validation, bootstrap and bias-variance lines asked for, each on
// fresh analysis objects built from the same store.
void PrintEstimates(const TLearnRun& run, TAnalysisGrid& grid, TAnalysisGrid& tested, const TListeIndividus& examples) {
  const TListeIndividus all = AllExamples(grid);
  if (run.Folds > 0) {
    TResamplingOptions options;
    options.FoldCount = static_cast<int32_t>(run.Folds);
    options.Sampling = run.Stratified ? 1 : 0;
    options.StratificationAttribute1 = grid.GetClassAttribute();
    options.ThreadCount = run.Threads;
    TCrossValidation cv(nullptr, options, grid);
    TObjectList records;
    Reseed(run.Seed);
    const auto cvStart = std::chrono::steady_clock::now();
    const double cvError = cv.Run(all, grid.GetExampleCount(), grid, records);
    const double cvMs = Milliseconds(cvStart);
    const std::string lines =
        "cv_error " + Number(cvError) + "\ncv_std " + Number(StdError(records)) + "\ncv_ms " + Number(cvMs) + "\n";
    Print(lines);
    FlushOutput();
  }
  if (run.Replicates > 0) {
    TResamplingOptions options;
    options.ReplicationCount = static_cast<int32_t>(run.Replicates);
    TBothBootstraps bootstrap(nullptr, options, grid);
    TObjectList records;
    Reseed(run.Seed);
    const auto bootStart = std::chrono::steady_clock::now();
    const double plain = bootstrap.Run(all, grid.GetExampleCount(), grid, records);
    const double bootMs = Milliseconds(bootStart);
    if (records.Count() <= 2)
      throw std::runtime_error("no bootstrap replicate left an example out to test on");
    const std::string lines = "bootstrap632_error " + Number(plain) + "\nbootstrap632plus_error " +
                              Number(bootstrap.Plus) + "\nbootstrap_std " + Number(StdError(records)) +
                              "\nbootstrap_ms " + Number(bootMs) + "\n";
    Print(lines);
  }
  if (run.BvPool > 0) {
    Reseed(run.Seed);
    PrintBiasVariance(grid, all, tested, examples, static_cast<int32_t>(run.BvPool),
                      static_cast<int32_t>(run.BvIterations));
  }
}

}  // namespace

int LearnCommand(const TOptions& options) {
  const TLearnRun run = ReadRun(options);
  ChooseMethod(run);

  const std::unique_ptr<TListeVariable> dataset = LoadDatasetFile(run.File);
  TDatasetAnalysisGrid grid(*dataset, run.File);
  DefineAnalysis(grid, *dataset, run.ClassName, run.File);
  const int32_t exampleCount = grid.GetClassAttribute()->Count();
  if (run.Folds > exampleCount)
    throw std::runtime_error("--cv " + std::to_string(run.Folds) + " asks for more folds than the " +
                             std::to_string(exampleCount) + " examples of " + run.File);
  TLearned learned = Learn(run, grid);

  std::unique_ptr<TListeVariable> testDataset;
  std::unique_ptr<TDatasetAnalysisGrid> testGrid;
  TAnalysisGrid* tested = &grid;
  if (!run.TestFile.empty()) {
    testDataset = LoadDatasetFile(run.TestFile);
    testGrid = std::make_unique<TDatasetAnalysisGrid>(*testDataset, run.TestFile);
    MatchAnalysis(*testGrid, *testDataset, grid, run.File, run.TestFile);
    tested = testGrid.get();
  }
  const TListeIndividus examples = AllExamples(*tested);
  const std::string out = learned.Lines + TestLines(run, *learned.Analysis, grid, *tested, examples);
  Print(out);
  FlushOutput();
  learned.Analysis.reset();
  PrintEstimates(run, grid, *tested, examples);
  return 0;
}

}  // namespace varnel::bench
