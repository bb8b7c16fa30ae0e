// The main window's and the learning-set editor's commands on the learning-set
// grid itself: test examples chosen with "&Select active examples...", and,
// while a learned model exists or a resampling runs, every command that would
// replace or reshape what the model or the folds refer to refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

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
#include "core/workbench/UResamplingCommands.h"
#include "core/workbench/UTestCommands.h"
#include "platform/AnalysisRun.h"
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

  // The commands that would replace or reshape the dataset or its definition,
  // each with the refusal it gets while the dataset is locked ("" for one
  // that leaves the dataset alone); the files they would read are written.
  struct Case {
    const char* Command;
    std::function<void()> Run;
    std::string Refusal;
  };
  std::vector<Case> ReplacingCommands() {
    // Files that would read well.
    SaveNativeFile(*SixExamples(), PathOf("other.fvm"));
    std::ofstream(PathOf("other.arff")) << "@relation r\n@attribute a REAL\n@data\n1\n2\n";
    std::ofstream(PathOf("other.arb")) << "@relation r\n@attribute a REAL\n@data\n1\n2\n";
    EditorHost.ArbFile = PathOf("other.arb");
    const std::string dataset = "v\tw\r\n1\t2\r\n3\t4\r\n5\t6\r\n7\t8\r\n9\t10\r\n11\t12\r\n13\t14\r\n";

    const std::string newDataset = SStopAnalysisBeforeNewDataset;
    const std::string edit = SEditDuringAnalysis;
    // The commands run after this returns: they keep copies of these texts.
    return {
        {"&New", [=, this] { Editor.Execute(E::NewFile); }, newDataset},
        {"&Open...",
         [=, this] {
           Port.Files.push_back(PathOf("other.fvm"));
           Editor.Execute(E::OpenFile);
         },
         newDataset},
        {"&Import...",
         [=, this] {
           Port.Files.push_back(PathOf("other.arff"));
           Port.FilterIndexes.push_back(3);
           Editor.Execute(E::Import);
         },
         newDataset},
        {"pop-up &New", [=, this] { Grid.FileMenuItems()[1].Command(Grid); }, newDataset},
        {"pop-up &Open...",
         [=, this] {
           Port.Files.push_back(PathOf("other.fvm"));
           Grid.FileMenuItems()[2].Command(Grid);
         },
         newDataset},
        {"pop-up &Import...",
         [=, this] {
           Port.Files.push_back(PathOf("other.arff"));
           Port.FilterIndexes.push_back(3);
           Grid.FileMenuItems()[6].Command(Grid);
         },
         newDataset},
        {"data file argument", [=, this] { Grid.ProcessCommandLine({PathOf("other.fvm")}); }, newDataset},
        {"clipboard hand-over",
         [=, this] {
           Port.SetClipboardText(dataset);
           Grid.ProcessCommandLine({"spreadsheet_speaking"});
         },
         newDataset},
        {"paste of a whole dataset",
         [=, this] {
           Port.SetClipboardText(dataset);
           Grid.SetSelection({1, 1, 1, 1});
           Grid.Paste();
         },
         edit},
        {"&Add examples...", [=, this] { Editor.Execute(E::AddExamples); }, edit},
        {"Add &variables", [=, this] { Editor.Execute(E::AddVariables); }, edit},
        {"D&elete variables",
         [=, this] {
           Grid.SetSelection({1, 0, 3, 0});
           Editor.Execute(E::DeleteVariables);
         },
         edit},
        {"&Delete examples",
         [=, this] {
           Grid.SetSelection({0, 1, 3, 3});
           Editor.Execute(E::DeleteExamples);
         },
         edit},
        {"&Transform / &Discrete attributes", [=, this] { Editor.Execute(E::TransformDiscrete); }, edit},
        {"&Missing data / &Delete examples", [=, this] { Editor.Execute(E::DeleteMissingExamples); }, edit},
        {"&Define class attribute...",
         [=, this] {
           Port.Dialogs.push_back([](DialogRequest& r) {
             auto& d = dynamic_cast<TFrmSelectVar&>(r);
             d.EdClass = "d";
             d.LstBoxAttributes = {"x"};
             return true;
           });
           Commands.Execute(I::DefineClassAttribute);
         },
         SStopAnalysisBeforeNewAttributes},
        {"&Standard algorithm...", [=, this] { Commands.Execute(I::StandardAlgorithm); }, SStopAnalysisBeforeNewMethod},
        {"Load ARFF...", [=, this] { Editor.Execute(E::LoadArff); }, ""},
    };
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
  const std::vector<Case> cases = ReplacingCommands();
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

// A cross-validation lets window messages run between its folds, and the user
// may give any command then: every command that would replace or reshape what
// the folds read (the dataset, its definition, the learning examples, the
// method) is refused as while a model exists, and the run ends as if nothing
// had been asked.
TEST_F(LearningSetCommands, WhileAResamplingRunsNothingItReadsIsReplaced) {
  for (const Case& c : ReplacingCommands()) {
    SCOPED_TRACE(c.Command);
    Load();
    Grid.SelectRange(1, 4);
    const TListeVariable* data = &Grid.GetDataset();
    Port.Messages.clear();
    Port.FileRequests.clear();
    Port.DialogClasses.clear();
    Port.Results.clear();
    test::gLearned.clear();
    bool given = false;
    // Given at the first window messages the run lets run.
    Port.PostToGuiThread([&] {
      given = true;
      EXPECT_TRUE(AnalysisRunning()) << c.Command;
      c.Run();
    });
    Port.Dialogs.push_back([](DialogRequest& r) {
      dynamic_cast<TFrmCVPrm&>(r).Folds = 2;
      return true;
    });
    ASSERT_TRUE(Commands.Execute(I::CrossValidation)) << c.Command;
    ASSERT_TRUE(given) << c.Command;

    if (c.Refusal.empty()) {
      EXPECT_TRUE(Port.MessageTexts().empty()) << c.Command;
    } else {
      EXPECT_EQ(Port.MessageTexts(), std::vector<std::string>{c.Refusal}) << c.Command;
      EXPECT_TRUE(Port.FileRequests.empty()) << c.Command;
      EXPECT_EQ(Port.DialogClasses, std::vector<std::string>{"TFrmCVPrm"}) << c.Command;
    }
    Port.Dialogs.clear();
    Port.Files.clear();
    Port.FilterIndexes.clear();
    // Both folds learned on the learning examples 1..4 and the result is shown.
    ASSERT_EQ(test::gLearned.size(), 2u) << c.Command;
    std::set<int32_t> learned;
    for (const auto& fold : test::gLearned) learned.insert(fold.begin(), fold.end());
    EXPECT_EQ(learned, (std::set<int32_t>{1, 2, 3, 4})) << c.Command;
    EXPECT_EQ(Port.Results.size(), 1u) << c.Command;
    // The dataset and its definition are the same, and may be edited again.
    EXPECT_EQ(&Grid.GetDataset(), data) << c.Command;
    EXPECT_EQ(Grid.GetExampleCount(), 6) << c.Command;
    EXPECT_EQ(Grid.GetVariableCount(), 3) << c.Command;
    EXPECT_EQ(Grid.GetFileName(), PathOf("six.fvm")) << c.Command;
    EXPECT_EQ(Grid.ClassAttribute, data->FindVariable("class")) << c.Command;
    EXPECT_EQ(Grid.PredictiveAttributes.Count(), 2) << c.Command;
    EXPECT_EQ(Grid.GetLearningExamples().Size(), 4) << c.Command;
    EXPECT_FALSE(AnalysisRunning()) << c.Command;
    EXPECT_FALSE(Grid.DatasetLocked()) << c.Command;
  }
}

namespace {

// The scripted port that runs a command of the user's when the status bar
// shows a given text and the run lets window messages run.
class TUserAtStep : public ScopedScriptedPort {
 public:
  void ProcessMessages() override {
    ScopedScriptedPort::ProcessMessages();
    if (Command && !StatusTexts[1].empty() && StatusTexts[1].back() == Step) std::exchange(Command, nullptr)();
  }
  std::string Step;
  std::function<void()> Command;
};

}  // namespace

// "Sto&p analysis" while a cross-validation runs ends it before its next fold,
// with no result and no box; the analysis is then stopped as usual (the grid
// editable), and the next run goes to its end.
TEST_F(LearningSetCommands, StopEndsARunningCrossValidationBeforeItsNextFold) {
  TUserAtStep user;
  user.Step = "Fold 3 / 5";
  user.Command = [&] { Commands.Execute(I::StopAnalysis); };
  auto fiveFolds = [](DialogRequest& r) {
    dynamic_cast<TFrmCVPrm&>(r).Folds = 5;
    return true;
  };
  test::gLearned.clear();
  user.Dialogs.push_back(fiveFolds);
  ASSERT_TRUE(Commands.Execute(I::CrossValidation));
  EXPECT_EQ(test::gLearned.size(), 2u);
  EXPECT_EQ(user.StatusTexts[1], (std::vector<std::string>{"Fold 1 / 5", "Fold 2 / 5", "Fold 3 / 5"}));
  EXPECT_TRUE(user.Results.empty());
  EXPECT_TRUE(user.Messages.empty());
  EXPECT_FALSE(AnalysisRunning());
  EXPECT_FALSE(Grid.DatasetLocked());
  EXPECT_FALSE(Commands.Menu.Enabled(I::StopAnalysis));

  test::gLearned.clear();
  user.StatusTexts[1].clear();
  user.Dialogs.push_back(fiveFolds);
  ASSERT_TRUE(Commands.Execute(I::CrossValidation));
  EXPECT_EQ(test::gLearned.size(), 5u);
  ASSERT_EQ(user.StatusTexts[1].size(), 6u);
  EXPECT_EQ(user.StatusTexts[1][4], "Fold 5 / 5");
  EXPECT_EQ(user.StatusTexts[1][5].rfind("Time : ", 0), 0u);
  EXPECT_EQ(user.Results.size(), 1u);
}

// Closing the main window while a cross-validation runs stops it as "Sto&p
// analysis" does: closing is allowed at once and the run ends before its next
// fold.
TEST_F(LearningSetCommands, ClosingTheWindowStopsARunningCrossValidation) {
  TUserAtStep user;
  user.Step = "Fold 2 / 5";
  bool closing = false;
  user.Command = [&] { closing = Commands.CloseQuery(); };
  user.Dialogs.push_back([](DialogRequest& r) {
    dynamic_cast<TFrmCVPrm&>(r).Folds = 5;
    return true;
  });
  test::gLearned.clear();
  ASSERT_TRUE(Commands.Execute(I::CrossValidation));
  EXPECT_TRUE(closing);
  EXPECT_EQ(test::gLearned.size(), 1u);
  EXPECT_TRUE(user.Results.empty());
  EXPECT_TRUE(user.Messages.empty());
  EXPECT_FALSE(Grid.DatasetLocked());
}
