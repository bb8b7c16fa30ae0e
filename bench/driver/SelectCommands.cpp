// select: an attribute selection of the workbench's "&Feature selection" menu
// run without windows.
//   varnel-bench select FILE --class NAME --method METHOD [--set KEY=VALUE ...] [--seed S]
// METHOD and its settings (defaults in brackets):
//   wrapper-forward, wrapper-backward, stepwise
//       learner [TNaiveBayes] (a learner class; its start-up settings),
//       estimation [cv] (cv, bootstrap, multiple-cv), folds [10], sampling
//       [0] (1 stratified), replications [20], runs [5], tolerance [0.01]
//       (stepwise)
//   relieff            sample [100], threshold [0.1]
//   podbut             none
//   partial-corr       measure [2] (0 Tschuprow, 1 mutual information,
//                      2 binary rho, 3 Kiff-Kendall, 4 Corr-Pairs)
//   bootstrap-partial  sample [350], repetitions [20], tolerance [50] (percent),
//                      measure [2] (0..2)
//   mifs               beta [1]
// Every column but the class is a candidate; all the examples take part.
// Prints one line per step, then the attributes chosen, then the time:
//   step K VALUE NAMES   wrappers: every subset recorded, its error and its
//                        attributes (joined by ",")
//   step K VALUE NAME    filters: relieff and bootstrap-partial every
//                        attribute by decreasing weight or frequency;
//                        partial-corr and mifs every attribute picked, with
//                        its value at that step; podbut every attribute
//                        chosen, with the pairs the chosen ones separate up
//                        to it
//   chosen NAMES         the best subset; the weights above the threshold;
//                        the frequencies above the tolerance; the attributes
//                        picked or chosen
//   select_ms T
// The generator is seeded with S when --seed is given, from the clock otherwise.
#include <charconv>
#include <climits>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>

#include "bench/driver/Commands.h"
#include "bench/driver/DataFormats.h"
#include "bench/driver/Output.h"
#include "core/data/counting/UListeIndividus.h"
#include "core/data/model/UListeVariable.h"
#include "core/methods/UAllMethods.h"
#include "core/selection/UCalcBEWrapper.h"
#include "core/selection/UCalcBootstrapPartialCorrelation.h"
#include "core/selection/UCalcMIFS.h"
#include "core/selection/UCalcRelief.h"
#include "core/selection/UCalcStepwiseWrapper.h"
#include "core/selection/UCalcTentativePODBUT.h"
#include "core/workbench/UAnalysisGrid.h"
#include "core/workbench/UCalcComiteLearning.h"
#include "core/workbench/UCalcParameters.h"
#include "platform/Random.h"

namespace varnel::bench {

namespace {

// The settings given with --set, each read once, with its default.
class TSettings {
 public:
  TSettings(std::map<std::string, std::string> given, const std::string& method)
      : Given(std::move(given)), Method(method) {}
  // A number, or "KEY needs a number, not "TEXT"" as the options say it.
  double Number(const std::string& key, double fallback) {
    const std::string text = Text(key, "");
    return text.empty() ? fallback : ParseNumber(key, text);
  }
  int32_t Whole(const std::string& key, int32_t fallback) {
    const std::string text = Text(key, "");
    return text.empty() ? fallback : static_cast<int32_t>(ParseWhole(key, text, INT32_MIN, INT32_MAX));
  }
  std::string Text(const std::string& key, const std::string& fallback) {
    Used.insert(key);
    const auto it = Given.find(key);
    return it == Given.end() ? fallback : it->second;
  }
  // Every key given was read.
  void CheckAllUsed() const {
    for (const auto& [key, value] : Given)
      if (!Used.count(key)) throw std::runtime_error(Method + " has no setting \"" + key + "\"");
  }

 private:
  std::map<std::string, std::string> Given;
  std::string Method;
  std::set<std::string> Used;
};

std::string Value(double v) {
  char text[64];
  const auto r = std::to_chars(text, text + sizeof text, v);
  return std::string(text, r.ptr);
}

std::shared_ptr<TFSWrapper> MakeWrapper(const std::string& method, TSettings& settings, TAnalysisGrid& grid,
                                        const TAttributeList& candidates) {
  const std::string learner = settings.Text("learner", "TNaiveBayes");
  if (!LearningClasses().Contains(learner)) throw std::runtime_error("no learner class \"" + learner + "\"");
  ChooseMethodByClassName(learner);
  TWrapperEstimation estimation;
  const std::string kind = settings.Text("estimation", "cv");
  if (kind == "cv") estimation.Method = 0;
  else if (kind == "bootstrap") estimation.Method = 1;
  else if (kind == "multiple-cv") estimation.Method = 2;
  else throw std::runtime_error("estimation is cv, bootstrap or multiple-cv, not \"" + kind + "\"");
  estimation.Options.FoldCount = settings.Whole("folds", 10);
  estimation.Options.Sampling = settings.Whole("sampling", 0);
  estimation.Options.ReplicationCount = settings.Whole("replications", 20);
  estimation.Options.RunCount = settings.Whole("runs", 5);
  TDataVar* cls = grid.GetClassAttribute();
  if (method == "wrapper-backward") return std::make_shared<TBEWrapper>(&grid, candidates, cls, estimation);
  if (method == "stepwise")
    return std::make_shared<TStepwiseWrapper>(&grid, candidates, cls, estimation, settings.Number("tolerance", 0.01));
  return std::make_shared<TFSWrapper>(&grid, candidates, cls, estimation);
}

}  // namespace

int SelectCommand(const TOptions& options) {
  const std::string className = options.Text("--class");
  const std::string method = options.Text("--method");
  const bool seeded = options.Has("--seed");
  const auto seed = static_cast<uint64_t>(options.Whole("--seed", 0));
  std::map<std::string, std::string> given;
  for (auto& [key, value] : options.Pairs("--set")) given[key] = std::move(value);
  const std::string& file = options.Files[0];

  InitCalcParameters(TProgramKind::Workbench);
  RegisterLearningFramework();
  RegisterAllMethods();
  const std::unique_ptr<TListeVariable> dataset = LoadDatasetFile(file);
  TDatasetAnalysisGrid grid(*dataset, file);
  TDataVar* cls = dataset->FindVariable(className);
  if (!cls || !cls->IsDiscrete()) throw std::runtime_error("no discrete attribute \"" + className + "\" in " + file);
  grid.SetClassAttribute(cls);
  grid.GetPredictiveAttributes().OwnsItems = false;
  TAttributeList candidates;
  for (int32_t i = 0; i < dataset->Count(); ++i)
    if (dataset->GetVariable(i) != cls) {
      candidates.push_back(dataset->GetVariable(i));
      grid.GetPredictiveAttributes().Add(dataset->GetVariable(i));
    }
  TListeIndividus all(grid.GetExampleCount());
  all.FillAll();

  TSettings settings(given, method);
  std::shared_ptr<TBaseSelectVar> selection;
  const bool wrapper = method == "wrapper-forward" || method == "wrapper-backward" || method == "stepwise";
  if (wrapper) {
    selection = MakeWrapper(method, settings, grid, candidates);
  } else if (method == "relieff") {
    selection = std::make_shared<TReliefF>(&grid, candidates, cls, settings.Whole("sample", 100),
                                           settings.Number("threshold", 0.1));
  } else if (method == "podbut") {
    selection = std::make_shared<TSelectingVariable>(&grid, candidates, cls, grid.GetExampleCount());
  } else if (method == "partial-corr") {
    selection = std::make_shared<TPartialCorr>(&grid, candidates, cls, settings.Whole("measure", 2));
  } else if (method == "bootstrap-partial") {
    selection = std::make_shared<TBootstrapPartial>(&grid, candidates, cls, settings.Whole("measure", 2),
                                                    settings.Whole("sample", 350), settings.Whole("repetitions", 20),
                                                    settings.Number("tolerance", 50) / 100.0);
  } else if (method == "mifs") {
    selection = std::make_shared<TSelVarMIFS>(&grid, candidates, cls, settings.Number("beta", 1));
  } else {
    throw std::runtime_error("no selection method \"" + method +
                             "\" (wrapper-forward, wrapper-backward, stepwise, relieff, podbut, partial-corr, "
                             "bootstrap-partial, mifs)");
  }
  settings.CheckAllUsed();
  if (seeded)
    platform::RandomSeed(seed);
  else
    platform::RandomizeFromClock();

  const auto start = std::chrono::steady_clock::now();
  selection->Run(&all, false, false);
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();

  std::string out;
  auto step = [&](size_t k, double value, const std::string& names) {
    out += "step " + std::to_string(k) + " " + Value(value) + " " + names + "\n";
  };
  TAttributeList chosen;
  if (wrapper) {
    for (int32_t i = 0; i < selection->Solutions.Count(); ++i)
      step(size_t(i) + 1, selection->Solutions.Get(i).Error, JoinNames(selection->Solutions.Get(i).Attributes, ","));
    if (const TSolutionFS* best = selection->Solutions.BestSolution()) chosen = best->Attributes;
  } else if (auto* relief = dynamic_cast<TReliefF*>(selection.get())) {
    size_t k = 0;
    for (int32_t j : relief->WeightOrder()) step(++k, relief->Weights[size_t(j)], candidates[size_t(j)]->Name);
    chosen = relief->AboveThreshold();
  } else if (auto* podbut = dynamic_cast<TSelectingVariable*>(selection.get())) {
    TPairGrouping pairs(grid.GetExampleCount(), *cls);
    TAttributeList reached;
    for (size_t k = 0; k < podbut->Chosen.size(); ++k) {
      reached.push_back(podbut->Chosen[k]);
      step(k + 1, double(pairs.SeparationCount(reached)), podbut->Chosen[k]->Name);
    }
    chosen = podbut->Chosen;
  } else if (auto* boot = dynamic_cast<TBootstrapPartial*>(selection.get())) {
    size_t k = 0;
    for (int32_t j : boot->FrequencyOrder()) step(++k, boot->Frequencies[size_t(j)], candidates[size_t(j)]->Name);
    chosen = boot->AboveTolerance();
  } else {
    for (int32_t i = 0; i < selection->Solutions.Count(); ++i)
      step(size_t(i) + 1, selection->Solutions.Get(i).Error, selection->Solutions.Get(i).Attributes.back()->Name);
    chosen = selection->Current;
  }
  out += "chosen " + JoinNames(chosen, ",") + "\nselect_ms " + Value(ms) + "\n";
  Print(out);
  return 0;
}

}  // namespace varnel::bench
