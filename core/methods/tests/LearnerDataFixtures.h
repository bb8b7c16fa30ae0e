// Public datasets for the learner tests: an ARFF file of /work/shared/data
// (or $VARNEL_DATA) as a grid whose last column is the class attribute, and a
// fixture that learns and tests through the analysis object as the workbench
// does.
#pragma once

#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/data/counting/UTableauCroise.h"
#include "core/data/grid/statgrid.h"
#include "core/data/testing/DataFiles.h"
#include "core/methods/bayes/UCalcNaiveBayes.h"
#include "core/methods/bayes/UFrmDlgNaiveBayes.h"
#include "core/methods/trees/UCalcArbreDecision.h"
#include "core/methods/trees/UCalcChAID.h"
#include "core/methods/trees/UFrmDecisionGraph.h"
#include "core/methods/trees/UFrmDlgDecisionTree.h"
#include "core/methods/UAllMethods.h"
#include "core/workbench/UAnalysisGrid.h"
#include "core/workbench/UCalcComiteLearning.h"
#include "core/workbench/UCalcParameters.h"
#include "platform/ScriptedPort.h"

namespace varnel::datatest {

inline std::string DataFile(const std::string& name) {
  const char* folder = std::getenv("VARNEL_DATA");
  return std::string(folder ? folder : "/work/shared/data") + "/" + name;
}

// The dataset, its last column the class attribute and every other the
// predictive attributes.
struct Dataset {
  explicit Dataset(const std::string& name) : Dataset(DataFile(name), name) {}
  // The file at `path`, the grid named `name`.
  Dataset(const std::string& path, const std::string& name) : Data(test_support::ReadArffFile(path)), Grid(*Data, name) {
    const int32_t p = Data->Count();
    Grid.SetClassAttribute(Data->GetVariable(p - 1));
    for (int32_t i = 0; i < p - 1; ++i) Grid.GetPredictiveAttributes().Add(Data->GetVariable(i));
    Grid.GetPredictiveAttributes().OwnsItems = false;
  }
  TDataVar& Class() const { return *Grid.GetClassAttribute(); }
  int32_t Count() const { return Class().Count(); }
  // The examples whose number is odd (learning) or even (test).
  TListeIndividus Half(int32_t parity) const {
    TListeIndividus list;
    for (int32_t e = 1; e <= Count(); ++e)
      if (e % 2 == parity) list.Add(e);
    list.EndAdd();
    return list;
  }
  TListeIndividus All() const {
    TListeIndividus list(Count());
    list.FillAll();
    return list;
  }
  double MajorityError(const TListeIndividus& examples) const {
    TVecteur counts(Class().Categories->Count());
    counts.CountExamples(examples, Class());
    float best = 0;
    for (int32_t c = 1; c <= counts.K; ++c) best = std::max(best, counts.GetValue(c));
    return 1.0 - best / counts.GetValue(0);
  }

  std::unique_ptr<TListeVariable> Data;
  TDatasetAnalysisGrid Grid;
};

// The learning framework and the methods registered, the parameters' store
// in place and the scripted port standing for the user.
class MethodsOnData : public ::testing::Test {
 protected:
  void SetUp() override {
    InitCalcParameters();
    RegisterLearningFramework();
    RegisterAllMethods();
  }
  void TearDown() override { FinalizeCalcParameters(); }

  // The store filled by the method's dialog with its defaults, then the keys.
  static void ChooseMethod(const std::string& dialogClass,
                           const std::vector<std::pair<std::string, std::string>>& keys = {}) {
    auto dialog = ParameterDialogClasses().Create(dialogClass, SectionParameters);
    ASSERT_NE(dialog, nullptr);
    dialog->Parameters = &AlgoParameters();
    dialog->Confirm();
    for (const auto& [key, value] : keys) AlgoParameters().Store.WriteString(SectionParameters, key, value);
  }

  platform::ScopedScriptedPort Port;
};

class LearnersOnData : public MethodsOnData {
 protected:
  void SetUp() override {
    if (!std::filesystem::exists(DataFile("vote.arff"))) GTEST_SKIP() << "no public datasets at " << DataFile("");
    MethodsOnData::SetUp();
  }
  void TearDown() override {
    FreeAnalysisObject();
    MethodsOnData::TearDown();
  }

  // Learns on `learn`, tests on `test`: the error of the confusion matrix.
  // The learner stays reachable until the next call.
  template <class L = TLearning>
  static double LearnAndTest(Dataset& d, const TListeIndividus& learn, const TListeIndividus& test,
                             L** learner = nullptr) {
    auto analysis = BuildAnalysisObject(d.Grid, false);
    EXPECT_NE(analysis, nullptr);
    if (!analysis) return 1;
    analysis->Learn(learn, &d.Grid);
    double error = 1;
    std::unique_ptr<TTableauCroise> confusion;
    analysis->Test(test, d.Class(), nullptr, error, d.Count(), confusion, d.Grid.GetPredictiveAttributes());
    EXPECT_EQ(confusion->GetValue(0, 0), test.Size());
    if (learner) *learner = dynamic_cast<L*>(analysis->GetMember(0));
    SetAnalysisObject(std::move(analysis));
    return error;
  }

  // The error of a k-fold cross-validation, fold f holding the examples
  // whose number is f modulo k: the errors of the folds weighted by their
  // sizes.
  static double CrossValidated(Dataset& d, int32_t folds) {
    double errors = 0;
    for (int32_t f = 0; f < folds; ++f) {
      TListeIndividus learn, test;
      for (int32_t e = 1; e <= d.Count(); ++e) (e % folds == f ? test : learn).Add(e);
      learn.EndAdd();
      test.EndAdd();
      errors += LearnAndTest(d, learn, test) * test.Size();
    }
    return errors / d.Count();
  }
};

// The tree learners' tests share the fixture under their own name.
class TreeLearnersOnData : public LearnersOnData {};

// The tree window of ID3 learned on vote.arff as the learning-set grid holds
// it (its file vote.fvm in a folder of its own), with its grid.
class TreeWindowOnGrid : public TreeLearnersOnData {
 protected:
  void SetUp() override {
    TreeLearnersOnData::SetUp();
    if (IsSkipped()) return;
    InitDataModule();
    Folder = std::filesystem::temp_directory_path() / ("treegrid_" + std::to_string(::getpid()));
    std::filesystem::create_directories(Folder);
    Grid.ReplaceDataset(test_support::ReadArffFile(DataFile("vote.arff")));
    Grid.SetFileName((Folder / "vote.fvm").string());
    Analysis = std::make_unique<TDatasetAnalysisGrid>(Grid.GetDataset(), "vote.fvm");
    const int32_t p = Grid.GetDataset().Count();
    Analysis->SetClassAttribute(Grid.GetDataset().GetVariable(p - 1));
    for (int32_t i = 0; i < p - 1; ++i) Analysis->GetPredictiveAttributes().Add(Grid.GetDataset().GetVariable(i));
    Analysis->StatGrid = &Grid;
    ChooseMethod("TFrmDlgID3");
    auto analysis = BuildAnalysisObject(*Analysis, true);
    TListeIndividus all(Grid.GetDataset().ExampleCount);
    all.FillAll();
    analysis->Learn(all, Analysis.get());
    SetAnalysisObject(std::move(analysis));
    for (auto& r : Port.Results)
      if (auto w = std::dynamic_pointer_cast<TFrmShowDecisionGraph>(r)) Window = w;
    ASSERT_NE(Window, nullptr);
    ASSERT_NE(Window->Nodes, nullptr);
  }
  void TearDown() override {
    TreeLearnersOnData::TearDown();
    std::filesystem::remove_all(Folder);
  }
  std::filesystem::path Folder;
  TStatGrid Grid;
  std::unique_ptr<TDatasetAnalysisGrid> Analysis;
  std::shared_ptr<TFrmShowDecisionGraph> Window;
};

}  // namespace varnel::datatest
