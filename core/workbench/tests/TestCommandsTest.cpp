// "&Test...", "&Classification" and "&generate scores" with a learned
// majority-class model.
#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "core/data/files/UNativeFile.h"
#include "core/workbench/testing/MajorityLearner.h"
#include "core/workbench/tests/DatasetAccess.h"
#include "core/workbench/UAnalysisGrid.h"
#include "core/workbench/UCalcComiteLearning.h"
#include "core/workbench/UCalcParameters.h"
#include "core/workbench/UFrmMainCommands.h"
#include "core/workbench/UTestCommands.h"
#include "platform/ScriptedPort.h"

using namespace varnel;
using namespace varnel::platform;

namespace {

using Access = test::TDatasetAccess;

// Stands for the unknown class of example 6.
constexpr float M = MissingValue;

// Gives each test a six-row dataset and a learned model installed as the current analysis object.
// The commands reach them through access. Port plays the user: a test queues its dialog handlers
// and file choices before calling a command and afterwards reads the results, messages and status
// texts it recorded.
class TestCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    InitDataModule();
    test::StartWithMajorityLearning();
    // x, and the class: a a a b b ? (a is the majority)
    auto x = std::make_unique<TDataVar>("x", nullptr, 6, 0);
    auto cls = std::make_unique<TDataVar>("class", nullptr, 6, 1);
    cls->Categories->AddCategory(1, "a");
    cls->Categories->AddCategory(2, "b");
    const float classes[] = {1, 1, 1, 2, 2, M};
    // Examples are numbered from 1, the array from 0.
    for (int32_t i = 1; i <= 6; ++i) {
      x->SetValue(i, float(i));
      cls->SetValue(i, classes[i - 1]);
    }
    // The list takes the columns over, leaving x and cls empty, so the class is looked up by name
    // below.
    Data.AddVariable(std::move(x));
    Data.AddVariable(std::move(cls));
    Data.ExampleCount = 6;
    Grid.SetClassAttribute(Data.FindVariable("class"));
    Grid.SetPredictiveAttributes({"x"});
    // Example 6 has no class and is left out. Nothing goes into the idle list, which the test of
    // the refused selection relies on.
    for (int32_t i : {1, 2, 3, 4, 5}) access.Learning.Add(i);
    access.Learning.EndAdd();
    auto analysis = BuildAnalysisObject(Grid, false);
    // A fatal failure here ends SetUp, and the test body is then not run without a model.
    ASSERT_NE(analysis, nullptr);
    // Learning comes before the handover, because the pointer is moved away in the next step.
    analysis->Learn(access.Learning, &Grid);
    SetAnalysisObject(std::move(analysis));
  }
  void TearDown() override {
    // The analysis object outlives a single test unless it is freed. TearDown runs before the
    // fixture's members are destroyed, so Data and Grid still exist when the model goes.
    FreeAnalysisObject();
    FinalizeCalcParameters();
    if (!OtherFile.empty()) std::filesystem::remove(OtherFile);
    for (const auto& path : Temps) std::filesystem::remove(path);
  }
  std::vector<std::string> Names(const TListeVariable& dataset) {
    std::vector<std::string> names;
    for (int32_t j = 0; j < dataset.Count(); ++j) names.push_back(dataset.GetVariable(j)->Name);
    return names;
  }
  // Writes a copy of the dataset, without the columns named, as a native file.
  std::string WriteOther(std::initializer_list<const char*> without) {
    // The process number keeps test programs running side by side from using the same file. The
    // path must be set before WriteTemp is called, which builds its own path from it. A second
    // call in the same test overwrites the file.
    OtherFile = (std::filesystem::temp_directory_path() / ("varnel.other." + std::to_string(::getpid()) + ".fvm")).string();
    TListeVariable copy;
    // Saving and loading gives an independent copy, so the columns can be freed from it while Data
    // keeps them.
    LoadNativeFile(copy, WriteTemp());
    for (const char* name : without) copy.FreeObject(copy.FindVariable(name));
    SaveNativeFile(copy, OtherFile);
    return OtherFile;
  }
  std::string WriteTemp() {
    const std::string path = OtherFile + ".full.fvm";
    SaveNativeFile(Data, path);
    Temps.push_back(path);
    return path;
  }

  // The order of these members matters: Grid is built on Data and access on Grid, and they are
  // destroyed in reverse.
  TListeVariable Data;
  TDatasetAnalysisGrid Grid{Data, "data.fvm"};
  Access access{Grid};
  ScopedScriptedPort Port;
  std::string OtherFile;
  std::vector<std::string> Temps;
};

}  // namespace

TEST_F(TestCommands, TheConfusionMatrixOfTheLearningSet) {
  // The handler confirms only if the dialog opens with the first choice, the learning set, already
  // selected; otherwise it cancels and no result appears.
  Port.Dialogs.push_back([](DialogRequest& r) { return dynamic_cast<TFrmChooseTest&>(r).RgGrpDataset == 0; });
  TestCommand(access);
  ASSERT_EQ(Port.Results.size(), 1u);
  auto& result = dynamic_cast<TConfusionMatrixResult&>(*Port.Results[0]);
  EXPECT_EQ(result.Caption(), "Confusion matrix : Learning set on data.fvm");
  EXPECT_EQ(result.GroupCaption, " class ");
  // The first index is the column and the second the row. Columns are predicted classes and rows
  // true ones, with the labels in row 0 and column 0.
  EXPECT_EQ(result.Table->GetCell(1, 0), "a");
  EXPECT_EQ(result.Table->GetCell(0, 2), "b");
  EXPECT_EQ(result.Table->GetCell(1, 1), "3");  // a predicted a
  EXPECT_EQ(result.Table->GetCell(1, 2), "2");  // b predicted a
  EXPECT_EQ(result.Table->GetCell(2, 2), "0");
  // The model predicts "a" for everything, so the 2 examples of class b out of 5 are wrong: 2 / 5.
  EXPECT_EQ(result.StatusText, "Cost : 0.4000");
  // Only the beginning is compared, since the measured time differs from run to run.
  EXPECT_EQ(Port.StatusTexts[1].back().rfind("Exec.Time : ", 0), 0u);
}

TEST_F(TestCommands, TestingOnAnEmptyIdleListIsRefused) {
  Port.Dialogs.push_back([](DialogRequest& r) {
    // The second choice is the idle examples, and SetUp put none there.
    dynamic_cast<TFrmChooseTest&>(r).RgGrpDataset = 1;
    return true;
  });
  TestCommand(access);
  EXPECT_EQ(Port.MessageTexts(), std::vector<std::string>{"Wrong dataset selection"});
  EXPECT_TRUE(Port.Results.empty());
}

TEST_F(TestCommands, ClassifyingTwiceAddsColumnsUnderNewNames) {
  ClassifySameDataset(access);
  ClassifySameDataset(access);
  EXPECT_EQ(Names(Data), (std::vector<std::string>{"x", "class", "C_class", "MisClassif", "C_class_2", "MisClassif_2"}));
  // The columns of the first run; the second run added its own under names ending in _2.
  const TDataVar& flag = *Data.FindVariable("MisClassif");
  EXPECT_EQ(flag.Categories->LabelOfCode(2), "Misclassified");
  std::vector<float> flags;
  for (int32_t i = 1; i <= 6; ++i) flags.push_back(flag.GetValue(i));
  // Everything is predicted a; the missing class counts as misclassified.
  EXPECT_EQ(flags, (std::vector<float>{1, 1, 1, 2, 2, 2}));
}

TEST_F(TestCommands, AnotherDatasetIsClassifiedAndShown) {
  Port.Files.push_back(WriteOther({"class"}));
  auto other = ClassifyOtherDataset(access);
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(other->Caption(), "Another dataset : " + OtherFile);
  // The file has no class column, so there is nothing to compare with and no MisClassif column is
  // added.
  EXPECT_EQ(Names(other->Grid.GetDataset()), (std::vector<std::string>{"x", "C_class"}));
  EXPECT_EQ(other->Grid.GetVariableCount(), 2);
  // Index 1 is C_class; example 6 gets code 1, "a", like the others.
  EXPECT_EQ(other->Grid.GetDataset().GetVariable(1)->GetValue(6), 1);
  ASSERT_EQ(Port.Results.size(), 1u);
  EXPECT_EQ(Port.FileRequests.back().Filter, "Vormask file|*.fvm");

  // Without the predictive attribute: nothing is classified.
  Port.Files.push_back(WriteOther({"x"}));
  // The model was learned with x, which this file lacks, so the result is null and a message is
  // shown.
  EXPECT_EQ(ClassifyOtherDataset(access), nullptr);
  EXPECT_EQ(Port.MessageTexts(), std::vector<std::string>{"Some attributes are missing"});
  // A cancelled choice closes without a message.
  EXPECT_EQ(ClassifyOtherDataset(access), nullptr);
  EXPECT_EQ(Port.Messages.size(), 1u);
}

TEST_F(TestCommands, ScoresOnAnotherDatasetWithoutTheClassArePureScores) {
  Port.Files.push_back(WriteOther({"class"}));
  // Starts as true, so the check for false below also proves that the handler ran.
  bool affectation = true;
  Port.Dialogs.push_back([&](DialogRequest& r) {
    auto& d = dynamic_cast<TFrmPrmScores&>(r);
    // OK stays disabled until a class value is selected.
    EXPECT_FALSE(d.OkEnabled());
    EXPECT_EQ(d.LstValuesClass, (std::vector<std::string>{"a", "b"}));
    affectation = d.AffectationEnabled;
    d.Selected = 0;
    d.RgPrm = 1;  // not offered: pure scores
    return true;
  });
  auto other = ScoresOtherDataset(access);
  ASSERT_NE(other, nullptr);
  // Without a class column the second option is not available, and the RgPrm of 1 set by the
  // handler has no effect: the new column is continuous.
  EXPECT_FALSE(affectation);
  const TDataVar& score = *other->Grid.GetDataset().GetVariable(other->Grid.GetDataset().Count() - 1);
  EXPECT_TRUE(score.IsContinuous());
  EXPECT_EQ(score.GetValue(1), 1.0f);  // the whole distribution on a

  Port.Dialogs.push_back([](DialogRequest& r) {
    auto& d = dynamic_cast<TFrmPrmScores&>(r);
    // The main dataset has its class, so the option is available and gives a discrete column
    // instead of scores.
    EXPECT_TRUE(d.AffectationEnabled);
    d.Selected = 1;
    d.RgPrm = 1;
    return true;
  });
  ScoresSameDataset(access);
  const TDataVar& values = *Data.GetVariable(Data.Count() - 1);
  EXPECT_TRUE(values.IsDiscrete());
  EXPECT_EQ(values.GetValue(1), 0.0f);  // a is not the positive value b
}

// The other file's reader coded its categories in its own order: the class
// and a discrete attribute coded b before a come back with the learning
// set's codes, so the scores dialog lists the model's classes in the model's
// order and the attribute's values keep their labels.
TEST_F(TestCommands, AnotherDatasetTakesTheLearningSetCodesByLabel) {
  TListeVariable copy;
  LoadNativeFile(copy, WriteOther({}));
  auto colour = std::make_unique<TDataVar>("colour", nullptr, 6, 1);
  colour->Categories->AddCategory(1, "b");
  colour->Categories->AddCategory(2, "a");
  TDataVar& cls = *copy.FindVariable("class");
  // The list is replaced as a whole, because the old one already uses codes 1 and 2 with the
  // labels the other way round.
  cls.Categories = std::make_unique<TListeModalite>();
  cls.Categories->AddCategory(1, "b");
  cls.Categories->AddCategory(2, "a");
  for (int32_t i = 1; i <= 6; ++i) {
    const float v = cls.GetValue(i);
    // The missing value has to pass unchanged; 3 - v would turn it into an ordinary number.
    const float swapped = IsMissing(v) ? v : 3.0f - v;  // a (1) is now 2, b (2) now 1
    cls.SetValue(i, swapped);
    colour->SetValue(i, swapped);
  }
  copy.AddVariable(std::move(colour));
  // Overwrites the plain copy written by WriteOther, so the recoded version is what the command
  // opens.
  SaveNativeFile(copy, OtherFile);

  Port.Files.push_back(OtherFile);
  Port.Dialogs.push_back([](DialogRequest& r) {
    auto& d = dynamic_cast<TFrmPrmScores&>(r);
    EXPECT_EQ(d.LstValuesClass, (std::vector<std::string>{"a", "b"}));
    d.Selected = 1;  // b
    d.RgPrm = 1;
    return true;
  });
  auto other = ScoresOtherDataset(access);
  ASSERT_NE(other, nullptr);
  const TDataVar& otherClass = *other->Grid.GetDataset().FindVariable("class");
  // The file gave "a" code 2. Labels decide the match, so the code is 1 again and the values of
  // the examples have moved with it: example 1 is a and example 4 is b.
  EXPECT_EQ(otherClass.Categories->CodeOfLabel("a"), 1);
  EXPECT_EQ(otherClass.GetValue(1), 1.0f);
  EXPECT_EQ(otherClass.GetValue(4), 2.0f);

  // A discrete predictive attribute of the main grid, found in the file.
  TDataVar reference("colour", nullptr, 0, 1);
  reference.Categories->AddCategory(1, "a");
  reference.Categories->AddCategory(2, "b");
  TObjectList predictive;
  // The list must not free reference, which is a local variable.
  predictive.OwnsItems = false;
  predictive.Add(&reference);
  // Opening uses up one queued file, so the same path is queued again.
  Port.Files.push_back(OtherFile);
  TAnotherDataset again;
  ASSERT_TRUE(again.Open(predictive));
  const TDataVar& found = *again.Grid.GetDataset().FindVariable("colour");
  EXPECT_EQ(CategoryLabels(found), (std::vector<std::string>{"a", "b"}));
  std::vector<std::string> labels;
  // Stops at 5 because example 6 is missing and has no code to look up.
  for (int32_t i = 1; i <= 5; ++i) labels.push_back(found.Categories->LabelOfCode(int32_t(found.GetValue(i))));
  EXPECT_EQ(labels, (std::vector<std::string>{"a", "a", "a", "b", "b"}));
}
