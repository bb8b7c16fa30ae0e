// The workbench's hand-over of a tree node: the node's examples written as a
// native data file by the node hand-over, and Drovask32 started as the
// hand-over starts it (the file's path its only argument, in its folder)
// opens that file in its data editor.
#include <gtest/gtest.h>

#include <QStringList>
#include <filesystem>

#include "core/data/counting/UListeIndividus.h"
#include "core/data/grid/TransformGrid.h"
#include "core/methods/trees/UCalcDescriptionNode.h"
#include "core/methods/trees/UCalcTreeHandOver.h"
#include "platform/qt/QtTestSupport.h"
#include "platform/ScriptedPort.h"

namespace varnel {
namespace {

namespace fs = std::filesystem;

// The export runs against a scripted port that records the launch, then the recorded command is
// run for real, so both sides of the hand-over are checked on the same file.
TEST(DrovaskNodeHandOver, TheNodeFileOpensInTheRegressionProgram) {
  InitDataModule();
  const fs::path folder = fs::temp_directory_path() / ("drovask_handover_" + std::to_string(::getpid()));
  // The folder name depends only on the process id, so leftovers under a reused id are cleared
  // first; copy_file fails when its target already exists.
  fs::remove_all(folder);
  fs::create_directories(folder);
  fs::copy_file(fs::path(VARNEL_TEST_DATA) / ".." / "examples" / "iris.fvm", folder / "iris.fvm");

  TTransformGrid grid;
  grid.LoadFromFile((folder / "iris.fvm").string());
  TListeVariable& data = grid.GetDataset();
  ASSERT_EQ(data.ExampleCount, 150);
  TObjectList attributes;
  // The variables belong to the grid's dataset; the list only borrows them and must not free them.
  attributes.OwnsItems = false;
  // Stops before the last column, which is the class the tree predicts: with 5 columns, indexes 0
  // to 3 become descriptors and index 4 goes to the node list as target.
  for (int32_t j = 0; j + 1 < data.Count(); ++j) attributes.Add(data.GetVariable(j));
  TTreeParameters parameters;
  TListeNode nodes(*data.GetVariable(data.Count() - 1), parameters, NodeClassOf<TNode>(), &attributes);
  TListeIndividus all(data.ExampleCount);
  all.FillAll();
  TNode* root = nodes.CreateRoot(all);

  platform::ScopedScriptedPort port;
  const std::string path = root->ExportAndLaunch(SRegressionProgram, grid, VARNEL_BIN_DIR);
  EXPECT_EQ(path, (folder / "iris_Node_1_1.fvm").string());
  // Fatal because the next line reads the first recorded process; on failure the first message
  // shown to the user explains why nothing was launched.
  ASSERT_EQ(port.Processes.size(), 1u) << (port.Messages.empty() ? "" : port.Messages[0].Text);
  const auto& started = port.Processes[0];
  EXPECT_EQ(fs::path(started.Program).filename(), "Drovask32");
  ASSERT_EQ(started.Args, std::vector<std::string>{path});

  QStringList args;
  for (const std::string& a : started.Args) args << QString::fromStdString(a);
  // Replays exactly what was recorded, program, arguments and working folder, so a wrong launch
  // fails here too.
  auto run = platform::qt::RunProgramBriefly(QString::fromStdString(started.Program), args, 500, 20000,
                                             QString::fromStdString(started.WorkingDir));
  ASSERT_TRUE(run.Finished) << run.Output.toStdString();
  EXPECT_EQ(run.ExitCode, 0) << run.Output.toStdString();
  EXPECT_TRUE(run.Output.contains(QStringLiteral("status: %1\n").arg(QString::fromStdString(path))))
      << run.Output.toStdString();
  EXPECT_TRUE(run.Output.contains(QStringLiteral("status: Attributes : 5\n"))) << run.Output.toStdString();
  // The root holds every example, so the exported file must have all 150 rows.
  EXPECT_TRUE(run.Output.contains(QStringLiteral("status: Examples : 150\n"))) << run.Output.toStdString();
  fs::remove_all(folder);
}

}  // namespace
}  // namespace varnel
