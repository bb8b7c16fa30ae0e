// The hand-over of a node's examples to another program: the program is
// looked for first, the node file is written beside the dataset and named
// after it and the node, the program gets the file's path as its only
// argument and the "Examples" folder as working folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/data/grid/TransformGrid.h"
#include "core/methods/tests/LearnerDataFixtures.h"
#include "core/methods/trees/UCalcTreeHandOver.h"

using namespace varnel;
using namespace varnel::datatest;
namespace fs = std::filesystem;

namespace {

class NodeHandOver : public TreeLearnersOnData {
 protected:
  void SetUp() override {
    TreeLearnersOnData::SetUp();
    if (IsSkipped()) return;
    InitDataModule();
    Folder = fs::temp_directory_path() / ("handover_" + std::to_string(::getpid()));
    fs::remove_all(Folder);
    fs::create_directories(Folder / "Examples");
    Data = std::make_unique<Dataset>("vote.arff");
    ChooseMethod("TFrmDlgID3");
    LearnAndTest(*Data, Data->All(), Data->All(), &Tree);
    ASSERT_NE(Tree, nullptr);
    ASSERT_GT(Tree->Nodes->Count(), 3);
    // The grid shows the learning dataset, read from vote.fvm in the folder.
    Grid.ReplaceDataset(test_support::ReadArffFile(DataFile("vote.arff")));
    Grid.SetFileName((Folder / "vote.fvm").string());
  }
  void TearDown() override {
    TreeLearnersOnData::TearDown();
    if (!Folder.empty()) fs::remove_all(Folder);
  }
  void Program(const std::string& name) { std::ofstream(Folder / name) << "#!/bin/sh\n"; }
  std::string Dir() const { return Folder.string() + "/"; }
  static int32_t ExamplesIn(const std::string& path) {
    TListeVariable read;
    read.LoadFromFile(path);
    return read.ExampleCount;
  }

  fs::path Folder;
  std::unique_ptr<Dataset> Data;
  TArbreDecision* Tree = nullptr;
  TTransformGrid Grid;
};

}  // namespace

TEST_F(NodeHandOver, TheRootsExamplesGoToTheProgramAsOneArgument) {
  Program("Varnel_Research");
  TNode& root = *Tree->Nodes->Root();
  const std::string path = root.ExportAndLaunch("Varnel_Research", Grid, Dir());
  EXPECT_EQ(path, (Folder / "vote_Node_1_1.fvm").string());
  EXPECT_EQ(ExamplesIn(path), Data->Count());
  ASSERT_EQ(Port.Processes.size(), 1u);
  EXPECT_EQ(Port.Processes[0].Program, (Folder / "Varnel_Research").string());
  EXPECT_EQ(Port.Processes[0].Args, std::vector<std::string>{path});  // one argument, whole, unquoted
  EXPECT_EQ(Port.Processes[0].WorkingDir, Dir() + "Examples");
  EXPECT_TRUE(Port.Messages.empty());
}

TEST_F(NodeHandOver, AMissingProgramWritesNothingAndAFailedStartIsReported) {
  TNode& root = *Tree->Nodes->Root();
  EXPECT_EQ(root.ExportAndLaunch("Varnel_Research", Grid, Dir()), "");
  EXPECT_EQ(Port.MessageTexts(), std::vector<std::string>{SExeFileNotFound});
  EXPECT_TRUE(Port.Processes.empty());
  EXPECT_FALSE(fs::exists(Folder / "vote_Node_1_1.fvm"));

  // The regression program's name finds the program whatever its case and
  // extension; a start that fails says so.
  Program("Drovask32");
  Port.Messages.clear();
  Port.ProcessStartSucceeds = false;
  const std::string path = root.ExportAndLaunch(SRegressionProgram, Grid, Dir());
  EXPECT_TRUE(fs::exists(path));
  ASSERT_EQ(Port.Processes.size(), 1u);
  EXPECT_EQ(Port.Processes[0].Program, (Folder / "Drovask32").string());
  EXPECT_EQ(Port.MessageTexts(),
            std::vector<std::string>{SCannotStartProgram + (Folder / "Drovask32").string()});
}

// Labels the node file cannot hold: the user is asked first; No hands
// nothing over.
TEST_F(NodeHandOver, DecliningToLoseCharactersHandsNothingOver) {
  Program("Varnel_Research");
  Grid.GetDataset().SetLabel(1, "\xCE\xB1\xCE\xB2");
  Port.Answers = {platform::Answer::No};
  TNode& root = *Tree->Nodes->Root();
  EXPECT_EQ(root.ExportAndLaunch("Varnel_Research", Grid, Dir()), "");
  EXPECT_EQ(Port.Messages.size(), 1u);
  EXPECT_TRUE(Port.Processes.empty());
  EXPECT_FALSE(fs::exists(Folder / "vote_Node_1_1.fvm"));
}

TEST_F(NodeHandOver, ASplitNodeGivesItsRebuiltExamplesAndLongPathsStayWhole) {
  // A folder whose path is far beyond 255 characters, without "Examples".
  const fs::path deep = Folder / std::string(120, 'd') / std::string(120, 'e') / std::string(60, 'f');
  fs::create_directories(deep);
  Grid.SetFileName((deep / "vote.fvm").string());
  std::ofstream(deep / "Varnel_Research") << "#!/bin/sh\n";

  TNode* split = nullptr;
  for (int32_t i = 1; i < Tree->Nodes->Count() && !split; ++i)
    if (!Tree->Nodes->GetNode(i)->IsLeaf()) split = Tree->Nodes->GetNode(i);
  ASSERT_NE(split, nullptr);
  ASSERT_EQ(split->Examples.Size(), 0);  // given back when it was split
  const std::string path = split->ExportAndLaunch("Varnel_Research", Grid, deep.string());
  const std::string suffix = "Node_" + std::to_string(split->Level) + "_" + std::to_string(split->Position);
  EXPECT_EQ(path, (deep / ("vote_" + suffix + ".fvm")).string());
  EXPECT_GT(path.size(), 300u);
  EXPECT_EQ(ExamplesIn(path), int32_t(split->Total()));
  ASSERT_EQ(Port.Processes.size(), 1u);
  EXPECT_EQ(Port.Processes[0].Args, std::vector<std::string>{path});
  EXPECT_EQ(Port.Processes[0].WorkingDir, deep.string() + "/");  // no "Examples": its own folder
}
