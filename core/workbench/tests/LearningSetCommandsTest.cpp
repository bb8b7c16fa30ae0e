// The main window's and the learning-set editor's commands on the learning-set
// grid itself: test examples chosen with "&Select active examples...", and,
// while a learned model exists, every command that would replace or reshape
// what the model refers to refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <unistd.h>

#include "core/data/counting/UListeIndividus.h"
#include "core/data/counting/UTableauCroise.h"
#include "core/data/dialogs/UFrmSelectActiveSample.h"
#include "core/data/files/UCleanSecond.h"
#include "core/data/files/UNativeFile.h"
#include "core/data/grid/Apprentissage_SelectVar.h"
#include "core/data/grid/ApprentissageGrid.h"
#include "core/data/model/UListeVariable.h"
#include "core/workbench/testing/MajorityLearner.h"
#include "core/workbench/testing/NoWindowsHost.h"
#include "core/workbench/UCalcComiteLearning.h"
#include "core/workbench/UCalcParameters.h"
#include "core/workbench/UFrmEditorMenu.h"
#include "core/workbench/UFrmMainCommands.h"
#include "core/workbench/ULearningSetAccess.h"
#include "core/workbench/UTestCommands.h"
#include "platform/ScriptedPort.h"

using namespace varnel;
using namespace varnel::platform;
namespace fs = std::filesystem;

namespace {

using E = TEditorItem;
using I = TMainItem;

// The editor's windows: "Load ARFF..." converts a cleaned ARFF file with a
// work grid of its own, as the converter window does.
class EditorWindows : public TEditorHost {
 public:
  void ShowArffConverter() override {
    TApprentissageGrid work;
    ConvertArbFile(ArbFile, work);
  }
  std::string ArbFile;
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
    test::StartWithMajorityLearning();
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
  test::NoWindowsHost Host;
  TMainCommands Commands{Host};
  EditorWindows EditorHost;
  TEditorCommands Editor{Grid, EditorHost};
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

// With a learned model, every command that would replace the dataset, reshape
// it or redefine the attributes the model refers to is refused; the model
// stays whole and tests as before. The ARFF batch works on a grid of its own.
TEST_F(LearningSetCommands, WhileAModelExistsNothingItRefersToIsReplaced) {
  // Files that would read well.
  SaveNativeFile(*SixExamples(), PathOf("other.fvm"));
  std::ofstream(PathOf("other.arff")) << "@relation r\n@attribute a REAL\n@data\n1\n2\n";
  std::ofstream(PathOf("other.arb")) << "@relation r\n@attribute a REAL\n@data\n1\n2\n";
  EditorHost.ArbFile = PathOf("other.arb");
  const std::string dataset = "v\tw\r\n1\t2\r\n3\t4\r\n5\t6\r\n7\t8\r\n9\t10\r\n11\t12\r\n13\t14\r\n";

  const std::string newDataset = SStopAnalysisBeforeNewDataset;
  const std::string edit = SEditDuringAnalysis;
  struct Case {
    const char* Command;
    std::function<void()> Run;
    std::string Refusal;  // "" for a command that leaves the model's data alone
  };
  const Case cases[] = {
      {"&New", [&] { Editor.Execute(E::NewFile); }, newDataset},
      {"&Open...",
       [&] {
         Port.Files.push_back(PathOf("other.fvm"));
         Editor.Execute(E::OpenFile);
       },
       newDataset},
      {"&Import...",
       [&] {
         Port.Files.push_back(PathOf("other.arff"));
         Port.FilterIndexes.push_back(3);
         Editor.Execute(E::Import);
       },
       newDataset},
      {"pop-up &New", [&] { Grid.FileMenuItems()[1].Command(Grid); }, newDataset},
      {"pop-up &Open...",
       [&] {
         Port.Files.push_back(PathOf("other.fvm"));
         Grid.FileMenuItems()[2].Command(Grid);
       },
       newDataset},
      {"pop-up &Import...",
       [&] {
         Port.Files.push_back(PathOf("other.arff"));
         Port.FilterIndexes.push_back(3);
         Grid.FileMenuItems()[6].Command(Grid);
       },
       newDataset},
      {"data file argument", [&] { Grid.ProcessCommandLine({PathOf("other.fvm")}); }, newDataset},
      {"clipboard hand-over",
       [&] {
         Port.SetClipboardText(dataset);
         Grid.ProcessCommandLine({"spreadsheet_speaking"});
       },
       newDataset},
      {"paste of a whole dataset",
       [&] {
         Port.SetClipboardText(dataset);
         Grid.SetSelection({1, 1, 1, 1});
         Grid.Paste();
       },
       edit},
      {"&Add examples...", [&] { Editor.Execute(E::AddExamples); }, edit},
      {"Add &variables", [&] { Editor.Execute(E::AddVariables); }, edit},
      {"D&elete variables",
       [&] {
         Grid.SetSelection({1, 0, 3, 0});
         Editor.Execute(E::DeleteVariables);
       },
       edit},
      {"&Delete examples",
       [&] {
         Grid.SetSelection({0, 1, 3, 3});
         Editor.Execute(E::DeleteExamples);
       },
       edit},
      {"&Transform / &Discrete attributes", [&] { Editor.Execute(E::TransformDiscrete); }, edit},
      {"&Missing data / &Delete examples", [&] { Editor.Execute(E::DeleteMissingExamples); }, edit},
      {"&Define class attribute...",
       [&] {
         Port.Dialogs.push_back([](DialogRequest& r) {
           auto& d = dynamic_cast<TFrmSelectVar&>(r);
           d.EdClass = "d";
           d.LstBoxAttributes = {"x"};
           return true;
         });
         Commands.Execute(I::DefineClassAttribute);
       },
       SStopAnalysisBeforeNewAttributes},
      {"&Standard algorithm...", [&] { Commands.Execute(I::StandardAlgorithm); }, SStopAnalysisBeforeNewMethod},
      {"Load ARFF...", [&] { Editor.Execute(E::LoadArff); }, ""},
  };

  for (const Case& c : cases) {
    // A model learned on examples 1..4, the others idle.
    Commands.StopAnalysis();
    Load();
    Grid.SelectRange(1, 4);
    ASSERT_TRUE(Commands.Execute(I::Learning)) << c.Command;
    ASSERT_TRUE(Commands.HasAnalysis()) << c.Command;
    const auto tested = TestOn(1);
    const TListeVariable* data = &Grid.GetDataset();
    const TComiteLearning& model = *AnalysisObject();
    Port.Messages.clear();
    Port.FileRequests.clear();
    Port.DialogClasses.clear();

    c.Run();

    // Refused before anything is asked.
    if (c.Refusal.empty()) {
      EXPECT_TRUE(Port.MessageTexts().empty()) << c.Command;
    } else {
      EXPECT_EQ(Port.MessageTexts(), std::vector<std::string>{c.Refusal}) << c.Command;
      EXPECT_TRUE(Port.FileRequests.empty()) << c.Command;
      EXPECT_TRUE(Port.DialogClasses.empty()) << c.Command;
    }
    Port.Dialogs.clear();
    Port.Files.clear();
    Port.FilterIndexes.clear();
    // The dataset, its definition and the model's references are the same.
    ASSERT_EQ(AnalysisObject(), &model) << c.Command;
    EXPECT_EQ(&Grid.GetDataset(), data) << c.Command;
    EXPECT_EQ(Grid.GetExampleCount(), 6) << c.Command;
    EXPECT_EQ(Grid.GetVariableCount(), 3) << c.Command;
    EXPECT_EQ(Grid.GetFileName(), PathOf("six.fvm")) << c.Command;
    EXPECT_EQ(model.ClassAttribute, Grid.ClassAttribute) << c.Command;
    EXPECT_EQ(Grid.ClassAttribute, data->FindVariable("class")) << c.Command;
    EXPECT_EQ(model.Attributes, &Grid.PredictiveAttributes) << c.Command;
    ASSERT_EQ(Grid.PredictiveAttributes.Count(), 2) << c.Command;
    EXPECT_EQ(Grid.PredictiveAttributes.Get(0), data->FindVariable("x")) << c.Command;
    EXPECT_EQ(model.Costs, Grid.Costs.get()) << c.Command;
    EXPECT_EQ(model.Priors, Grid.Priors.get()) << c.Command;
    EXPECT_EQ(Grid.GetLearningExamples().Size(), 4) << c.Command;
    EXPECT_EQ(TestOn(1), tested) << c.Command;
  }

  // What would replace the dataset while it is locked is an error, whatever
  // the way to it.
  EXPECT_THROW(Grid.New(1, 1), EVarnelError);
  EXPECT_THROW(Grid.ReplaceDataset(SixExamples()), EVarnelError);
  EXPECT_EQ(Grid.GetExampleCount(), 6);

  // Stopped: the same commands work again.
  Commands.StopAnalysis();
  Port.Files.push_back(PathOf("other.arff"));
  Port.FilterIndexes.push_back(3);
  Editor.Execute(E::Import);
  EXPECT_EQ(Grid.GetExampleCount(), 2);
  EXPECT_EQ(Grid.ClassAttribute, nullptr);
  Editor.Execute(E::NewFile);
  EXPECT_EQ(Grid.GetFileName(), "NEW.FVM");
  EXPECT_TRUE(Port.MessageTexts().empty());
}
