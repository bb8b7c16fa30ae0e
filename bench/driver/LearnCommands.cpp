// learn: a learning method through the workbench's analysis object.
//   varnel-bench learn FILE --class NAME --method CLASSNAME [--set KEY=VALUE ...] [--test FILE2]
//                     [--threads N]
// The store's "Parameters" section gets the start-up values of the method's
// dialog (the dialog whose OK writes CLASSNAME as "MethodClassName"), then
// the given keys; every other column is a predictive attribute. --threads
// sets the process-wide split-search thread count (1..16) before the learner
// is built: the multithreaded ChAID keeps it, every other tree learner puts it
// back to 1. Prints
//   learn_ms T
//   threads N                      (with --threads: the count after learning)
//   nodes N, leaves L, root NAME   (tree learners; root "-" for a single leaf)
//   confusion <predicted labels>
//   <actual label> <counts>        (one line per class)
//   error E
// the confusion matrix and error on the learning examples, or on FILE2's
// examples with --test.
#include <charconv>
#include <chrono>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>

#include "Commands.h"
#include "DataFormats.h"
#include "UAnalysisGrid.h"
#include "UCalcArbreDecision.h"
#include "UCalcComiteLearning.h"
#include "UCalcNaiveBayes.h"
#include "UCalcParameters.h"
#include "UFrmDlgDecisionTree.h"
#include "UFrmDlgNaiveBayes.h"
#include "UListeIndividus.h"
#include "UTableauCroise.h"

namespace varnel::bench {

namespace {

std::string Number(double v) {
  char text[64];
  const auto r = std::to_chars(text, text + sizeof text, v);
  return std::string(text, r.ptr);
}

// The store's "Parameters" := what the dialog of the learner class writes on
// OK with its start-up values; only the class name when no dialog names it.
void ChooseMethod(const std::string& className) {
  platform::TMemIniFile& store = AlgoParameters().Store;
  const TCaptionRegistry& methods = MethodRegistry();
  for (size_t i = 0; i < methods.Count(); ++i) {
    auto dialog = ParameterDialogClasses().Create(methods[i].DialogClass, SectionParameters);
    if (!dialog) continue;
    dialog->Parameters = &AlgoParameters();
    dialog->Confirm();
    if (platform::SameText(store.ReadString(SectionParameters, KeyMethodClassName, ""), className)) return;
  }
  store.EraseSection(SectionParameters);
  store.WriteString(SectionParameters, KeyMethodClassName, className);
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

}  // namespace

int LearnCommand(const Args& args) {
  std::string className, method, testFile;
  std::vector<std::pair<std::string, std::string>> settings;
  int threads = 0;
  for (size_t i = 1; i < args.size(); ++i) {
    if (args[i] == "--class" && i + 1 < args.size()) {
      className = args[++i];
    } else if (args[i] == "--method" && i + 1 < args.size()) {
      method = args[++i];
    } else if (args[i] == "--test" && i + 1 < args.size()) {
      testFile = args[++i];
    } else if (args[i] == "--threads" && i + 1 < args.size()) {
      const std::string& text = args[++i];
      const auto r = std::from_chars(text.data(), text.data() + text.size(), threads);
      if (r.ec != std::errc() || r.ptr != text.data() + text.size() || threads < 1 || threads > 16)
        throw std::runtime_error("--threads needs a number from 1 to 16, not \"" + text + "\"");
    } else if (args[i] == "--set" && i + 1 < args.size()) {
      const std::string& setting = args[++i];
      const size_t eq = setting.find('=');
      if (eq == std::string::npos || eq == 0) throw std::runtime_error("--set needs KEY=VALUE, not \"" + setting + "\"");
      settings.emplace_back(setting.substr(0, eq), setting.substr(eq + 1));
    } else {
      throw std::runtime_error("unknown argument \"" + args[i] + "\"");
    }
  }
  if (className.empty() || method.empty()) throw std::runtime_error("--class NAME and --method CLASSNAME are required");

  InitCalcParameters(TProgramKind::Workbench);
  RegisterLearningFramework();
  RegisterTreeLearners();
  RegisterTreeDialogs();
  RegisterNaiveBayesLearners();
  RegisterNaiveBayesDialogs();
  if (!LearningClasses().Contains(method)) throw std::runtime_error("no learner class \"" + method + "\"");
  ChooseMethod(method);
  for (const auto& [key, value] : settings) AlgoParameters().Store.WriteString(SectionParameters, key, value);
  // After the dialogs, whose OK may set it too.
  if (threads > 0) SetSplitSearchThreadCount(threads);

  const std::unique_ptr<TListeVariable> dataset = LoadDatasetFile(args[0]);
  TDatasetAnalysisGrid grid(*dataset, args[0]);
  DefineAnalysis(grid, *dataset, className, args[0]);
  std::unique_ptr<TComiteLearning> analysis = BuildAnalysisObject(grid, false);
  if (!analysis) throw std::runtime_error(SBuildLearningError);

  const TListeIndividus learning = AllExamples(grid);
  const auto start = std::chrono::steady_clock::now();
  analysis->Learn(learning, &grid);
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  std::string out = "learn_ms " + Number(ms) + "\n";
  if (threads > 0) out += "threads " + std::to_string(SplitSearchThreadCount()) + "\n";
  if (const auto* tree = dynamic_cast<const TArbreDecision*>(analysis->GetMember(0))) {
    const TNode* root = tree->Nodes->Root();
    std::string rootName = "-";
    if (root && !root->IsLeaf()) rootName = root->GetChild(0)->SplitPremise->GetProposition(0)->Attribute->Name;
    out += "nodes " + std::to_string(tree->Nodes->Count()) + "\nleaves " + std::to_string(tree->Nodes->Leaves.Count()) +
           "\nroot " + rootName + "\n";
  }

  std::unique_ptr<TListeVariable> testDataset;
  std::unique_ptr<TDatasetAnalysisGrid> testGrid;
  TAnalysisGrid* tested = &grid;
  if (!testFile.empty()) {
    testDataset = LoadDatasetFile(testFile);
    testGrid = std::make_unique<TDatasetAnalysisGrid>(*testDataset, testFile);
    DefineAnalysis(*testGrid, *testDataset, className, testFile);
    if (testGrid->GetPredictiveAttributes().Count() != grid.GetPredictiveAttributes().Count())
      throw std::runtime_error(testFile + " has other attributes than " + args[0]);
    tested = testGrid.get();
  }
  const TListeIndividus examples = AllExamples(*tested);
  double error = 1;
  std::unique_ptr<TTableauCroise> confusion;
  analysis->Test(examples, *tested->GetClassAttribute(), nullptr, error, examples.Size(), confusion,
                 tested->GetPredictiveAttributes());

  const TListeModalite& classes = *tested->GetClassAttribute()->Categories;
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
  std::fputs(out.c_str(), stdout);
  return 0;
}

}  // namespace varnel::bench
