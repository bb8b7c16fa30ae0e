// The main window's commands on the learning-set grid itself: test examples
// chosen with "&Select active examples...".
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <unistd.h>

#include "ApprentissageGrid.h"
#include "MajorityLearner.h"
#include "ScriptedPort.h"
#include "UCalcComiteLearning.h"
#include "UCalcParameters.h"
#include "UFrmMainCommands.h"
#include "UFrmSelectActiveSample.h"
#include "ULearningSetAccess.h"
#include "UListeIndividus.h"
#include "UListeVariable.h"
#include "UTestCommands.h"

using namespace varnel;
using namespace varnel::platform;
namespace fs = std::filesystem;

namespace {

using I = TMainItem;

class NoWindows : public TMainWindowHost {
 public:
  void ReleaseChildWindows(const std::vector<std::string>&) override {}
  void ShowExplorerParameters(const std::vector<std::string>&) override {}
  void EnableEditorDataMenu() override {}
};

// x = 1..6, d = u v u v u v, class = a a a b b b.
std::unique_ptr<TListeVariable> SixExamples() {
  auto data = std::make_unique<TListeVariable>();
  data->Labels = data->LabelClass->Create(6);
  data->ExampleCount = 6;
  auto x = std::make_unique<TDataVar>("x", nullptr, 6, 0);
  auto d = std::make_unique<TDataVar>("d", nullptr, 6, 1);
  auto cls = std::make_unique<TDataVar>("class", nullptr, 6, 1);
  d->Categories->AddCategory(1, "u");
  d->Categories->AddCategory(2, "v");
  cls->Categories->AddCategory(1, "a");
  cls->Categories->AddCategory(2, "b");
  for (int32_t i = 1; i <= 6; ++i) {
    x->SetValue(i, float(i));
    d->SetValue(i, float(1 + (i + 1) % 2));
    cls->SetValue(i, i <= 3 ? 1.0f : 2.0f);
  }
  data->AddVariable(std::move(x));
  data->AddVariable(std::move(d));
  data->AddVariable(std::move(cls));
  return data;
}

class LearningSetCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    InitDataModule();
    InitCalcParameters();
    RegisterLearningFramework();
    RegisterLearningClass<test::TMajorityLearning>("TMajorityLearning");
    AlgoParameters().Store.WriteString(SectionParameters, KeyMethodClassName, "TMajorityLearning");
    AlgoParameters().Store.WriteInteger(SectionParameters, KeyHdl, 0);
    Dir = fs::temp_directory_path() / ("varnel_lscommands_" + std::to_string(::getpid()));
    fs::create_directories(Dir);
    Grid.Wait = [](int32_t) {};
    Commands.SetLearningSet(&Access);
    Load();
  }
  void TearDown() override {
    FreeAnalysisObject();
    LearningClasses().Clear();
    FinalizeCalcParameters();
    fs::remove_all(Dir);
  }
  std::string PathOf(const std::string& name) const { return (Dir / name).string(); }

  // The six examples in the grid, class "class", predictive x and d.
  void Load() {
    Grid.ReplaceDataset(SixExamples());
    Grid.SetFileName(PathOf("six.fvm"));
    Grid.SetClassAttribute(Grid.GetDataset().FindVariable("class"));
    Grid.PredictiveAttributes.Add(Grid.GetDataset().FindVariable("x"));
    Grid.PredictiveAttributes.Add(Grid.GetDataset().FindVariable("d"));
  }
  // "Filter active examples" answered with the list first..last.
  void AnswerExampleList(int32_t first, int32_t last) {
    Port.Dialogs.push_back([first, last](DialogRequest& r) {
      auto& d = dynamic_cast<TFrmSelectActiveSample&>(r);
      d.ChooseMethod(TFrmSelectActiveSample::List);
      d.SpinDebut = first;
      d.SpinFin = last;
      return true;
    });
  }
  // "&Test..." on the learning (0) or idle (1) examples: the confusion matrix
  // shown, row by row.
  std::vector<std::vector<std::string>> TestOn(int32_t set) {
    Port.Dialogs.push_back([set](DialogRequest& r) {
      dynamic_cast<TFrmChooseTest&>(r).RgGrpDataset = set;
      return true;
    });
    const size_t shown = Port.Results.size();
    EXPECT_TRUE(Commands.Execute(I::Test));
    if (Port.Results.size() != shown + 1) return {};
    auto& result = dynamic_cast<TConfusionMatrixResult&>(*Port.Results.back());
    std::vector<std::vector<std::string>> rows;
    for (int32_t r = 0; r <= 2; ++r) {
      rows.emplace_back();
      for (int32_t c = 0; c <= 2; ++c) rows.back().push_back(result.Table->GetCell(c, r));
    }
    rows.push_back({result.Title, result.StatusText});
    return rows;
  }

  fs::path Dir;
  ScopedScriptedPort Port;
  TApprentissageGrid Grid;
  TLearningSetGrid Access{Grid};
  NoWindows Host;
  TMainCommands Commands{Host};
};

}  // namespace

// "&Select active examples..." splits the examples; learning then uses the
// active ones and "&Test..." the idle ones.
TEST_F(LearningSetCommands, ActiveExamplesChosenInTheDialogAreLearnedAndTheIdleOnesTested) {
  // Cancelled: the lists stay as they are.
  ASSERT_TRUE(Commands.Execute(I::SelectActiveExamples));
  EXPECT_EQ(Port.DialogClasses, std::vector<std::string>{"TFrmSelectActiveSample"});
  EXPECT_EQ(Grid.GetLearningExamples().Size(), 0);

  // Examples 2 to 5 active, 1 and 6 idle.
  AnswerExampleList(2, 5);
  ASSERT_TRUE(Commands.Execute(I::SelectActiveExamples));
  EXPECT_EQ(std::vector<int32_t>(Grid.GetLearningExamples().begin(), Grid.GetLearningExamples().end()),
            (std::vector<int32_t>{2, 3, 4, 5}));
  EXPECT_EQ(std::vector<int32_t>(Grid.GetIdleExamples().begin(), Grid.GetIdleExamples().end()),
            (std::vector<int32_t>{1, 6}));

  test::gLearned.clear();
  ASSERT_TRUE(Commands.Execute(I::Learning));
  ASSERT_TRUE(Commands.HasAnalysis());
  EXPECT_EQ(test::gLearned, (std::vector<std::vector<int32_t>>{{2, 3, 4, 5}}));
  // Two a and two b learned: the model says a; example 1 is a, example 6 b.
  EXPECT_EQ(TestOn(1), (std::vector<std::vector<std::string>>{{"Label", "a", "b"},
                                                              {"a", "1", "0"},
                                                              {"b", "1", "0"},
                                                              {"Confusion matrix : Test set on " + PathOf("six.fvm"),
                                                               "Cost : 0.5000"}}));
  // The selection may change while the model exists: it refers to no list.
  AnswerExampleList(1, 3);
  ASSERT_TRUE(Commands.Execute(I::SelectActiveExamples));
  EXPECT_EQ(Grid.GetIdleExamples().Size(), 3);
  EXPECT_EQ(TestOn(1)[2], (std::vector<std::string>{"b", "3", "0"}));
  EXPECT_TRUE(Port.MessageTexts().empty());
}
