// The started workbench while its long commands run: each command lets window
// messages run, and the user gives then "Open dataset" and "New - Clear the
// data grid" from the tool bar and "&Define class attribute...": each is
// refused with the box the program gives while a model exists, the dataset
// stays as it was, and "Sto&p analysis" ends the run. Small data and few
// epochs keep it short in a sanitizer build.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QSpinBox>
#include <QTimer>
#include <QToolBar>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "core/data/grid/ApprentissageGrid.h"
#include "core/data/model/UListeVariable.h"
#include "core/methods/UAllMethods.h"
#include "core/methods/ui/UAllMethodForms.h"
#include "core/selection/USelectionCommands.h"
#include "core/selection/ui/USelectionWindows.h"
#include "core/workbench/UCalcComiteLearning.h"
#include "core/workbench/UCalcParameters.h"
#include "core/workbench/ui/UFrmBVDecomposition.h"
#include "core/workbench/ui/UFrmEditor.h"
#include "core/workbench/ui/UFrmMain.h"
#include "core/workbench/ui/pointerform.h"
#include "core/workbench/ui/UWorkbenchStartup.h"
#include "platform/AnalysisRun.h"
#include "platform/qt/QtPort.h"
#include "platform/Random.h"

using namespace varnel;
using namespace varnel::selection;
using namespace varnel::workbench;

namespace {

// The Qt port with the user's answers to the boxes and the file dialogs; the
// forms and windows are the program's own.
class TUserPort : public platform::qt::QtPort {
 public:
  platform::Answer Message(platform::MessageKind, const std::string&, const std::string& text,
                           platform::Buttons) override {
    Messages.push_back(text);
    return platform::Answer::Ok;
  }
  std::optional<std::string> OpenFile(platform::FileRequest& request) override {
    if (Files.empty()) return std::nullopt;
    const std::string path = Files.front();
    Files.pop_front();
    request.FilterIndex = 1;
    return path;
  }
  std::deque<std::string> Files;
  std::vector<std::string> Messages;
};

QAction* ToolButton(TFrmMain& main, const char* name) {
  for (QAction* a : main.ToolBar()->actions())
    if (a->objectName() == QLatin1String(name)) return a;
  return nullptr;
}

}  // namespace

TEST(RunningAnalysis, OpenNewAndTheClassAttributeAreRefusedWhileEachLongCommandRuns) {
  RegisterAllMethods();
  RegisterLearningWindows();
  methods::RegisterAllMethodForms();
  const std::string iris = VARNEL_TEST_DATA "/../examples/iris.fvm";
  TWorkbenchStartup startup(*qApp, {QStringLiteral("Varnel_Research"), QString::fromStdString(iris)});
  RegisterSelectionCommands();
  RegisterSelectionForms();
  TFrmMain& main = startup.Main();
  TUserPort port;
  port.SetMainWindow(&main, main.MdiArea(), nullptr);
  platform::SetPort(&port);
  platform::RandomSeed(53);
  auto* editor = qobject_cast<TFrmLSEditor*>(startup.Form("TFrmLSEditor"));
  ASSERT_NE(editor, nullptr);
  TApprentissageGrid& grid = editor->Grid();
  ASSERT_EQ(grid.GetExampleCount(), 150);
  const TListeVariable* data = &grid.GetDataset();
  // The class is the last attribute, the four others predict it; 100 examples
  // learn, 50 are idle (the bias-variance decomposition tests on them).
  ASSERT_EQ(data->Count(), 5);
  TDataVar* cls = data->GetVariable(4);
  grid.SetClassAttribute(cls);
  for (int32_t j = 0; j < 4; ++j) grid.PredictiveAttributes.Add(data->GetVariable(j));
  // A small perceptron, a few epochs.
  platform::TMemIniFile& store = AlgoParameters().Store;
  store.WriteString(SectionParameters, KeyMethodClassName, "TFastSimpleMLP");
  store.WriteString(SectionParameters, "Max Iter", "4");
  store.WriteString(SectionParameters, "Max Error", "0");
  store.WriteString(SectionParameters, "Layer_1", "2");
  main.show();
  QApplication::processEvents();
  grid.SelectRange(1, 100);

  // Every dialog is taken with its defaults, as a user who clicks OK; the
  // bias-variance decomposition's training pool is 40 of the 100 examples.
  QTimer answer;
  answer.setInterval(5);
  QObject::connect(&answer, &QTimer::timeout, [] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!dialog) return;
    if (auto* bv = qobject_cast<TfrmDlgBVDecompositionForm*>(dialog)) bv->spinTPoolSize->setValue(40);
    dialog->accept();
  });
  answer.start();
  // While a command runs and no dialog waits: the user's clicks, then Stop.
  bool running = false;
  bool clicked = false;
  bool stoppable = false;
  QTimer user;
  user.setInterval(0);
  QObject::connect(&user, &QTimer::timeout, [&] {
    if (!running || clicked || QApplication::activeModalWidget()) return;
    clicked = true;
    port.Files.push_back(iris);
    ToolButton(main, "TBtnOpen")->trigger();
    ToolButton(main, "TBtnNew")->trigger();
    main.Action(TMainItem::DefineClassAttribute)->trigger();
    // "&Analysis" opened: the run may be stopped.
    emit main.Action(TMainItem::AnalysisMenu)->menu()->aboutToShow();
    stoppable = main.Action(TMainItem::StopAnalysis)->isEnabled();
    main.Action(TMainItem::StopAnalysis)->trigger();
  });
  user.start();

  struct Case {
    const char* Command;
    TMainItem Item;
    const char* Aggregating;
  };
  const Case cases[] = {
      {"Cross-Validation", TMainItem::CrossValidation, "TSingleLearning"},
      {".632 Bootstrap", TMainItem::Bootstrap632, "TSingleLearning"},
      {"Multiple Cross-Validation", TMainItem::MultipleCrossValidation, "TSingleLearning"},
      {".632+ Bootstrap", TMainItem::Bootstrap632Plus, "TSingleLearning"},
      {"Stratified cross-validation", TMainItem::StratifiedCrossValidation, "TSingleLearning"},
      {"Clustered cross-validation", TMainItem::ClusteredCrossValidation, "TSingleLearning"},
      {"Bias-Variance Decomposition", TMainItem::BiasVarianceDecomposition, "TSingleLearning"},
      {"Wrapper (forward)", TMainItem::Wrapper, "TSingleLearning"},
      {"ReliefF", TMainItem::ReliefF, "TSingleLearning"},
      {"Feature ranking", TMainItem::FeatureRanking, "TSingleLearning"},
      {"K-Means Filtering Examples", TMainItem::KMeansFilteringExamples, "TSingleLearning"},
      {"Cross-Validation of a bagging", TMainItem::CrossValidation, "TBaggingLearning"},
      {"Learning", TMainItem::Learning, "TSingleLearning"},
  };
  const std::string newDataset = SStopAnalysisBeforeNewDataset;
  for (const Case& c : cases) {
    store.WriteString(SectionGlobal, KeyAggregating, c.Aggregating);
    store.WriteInteger(SectionGlobal, KeyNbDemande, 3);
    port.Messages.clear();
    port.Files.clear();
    clicked = stoppable = false;
    // "&Analysis" opened, then the command chosen.
    emit main.Action(TMainItem::AnalysisMenu)->menu()->aboutToShow();
    ASSERT_TRUE(main.Action(c.Item)->isEnabled()) << c.Command;
    running = true;
    main.Action(c.Item)->trigger();
    running = false;
    QApplication::processEvents();

    EXPECT_TRUE(clicked) << c.Command;
    EXPECT_TRUE(stoppable) << c.Command;
    EXPECT_EQ(port.Messages, (std::vector<std::string>{newDataset, newDataset, SStopAnalysisBeforeNewAttributes}))
        << c.Command;
    // The dataset and its definition are the same, and the run has ended.
    EXPECT_EQ(&grid.GetDataset(), data) << c.Command;
    EXPECT_EQ(grid.GetExampleCount(), 150) << c.Command;
    EXPECT_EQ(grid.GetFileName(), iris) << c.Command;
    EXPECT_EQ(grid.ClassAttribute, cls) << c.Command;
    EXPECT_EQ(grid.PredictiveAttributes.Count(), 4) << c.Command;
    EXPECT_EQ(grid.GetLearningExamples().Size(), 100) << c.Command;
    EXPECT_FALSE(platform::AnalysisRunning()) << c.Command;
    EXPECT_FALSE(main.Commands().HasAnalysis()) << c.Command;
    EXPECT_FALSE(grid.DatasetLocked()) << c.Command;
  }
  answer.stop();
  user.stop();

  // Stopped, the dataset opens again.
  port.Messages.clear();
  port.Files.push_back(iris);
  ToolButton(main, "TBtnOpen")->trigger();
  EXPECT_TRUE(port.Messages.empty());
  EXPECT_EQ(grid.GetExampleCount(), 150);
  EXPECT_EQ(grid.ClassAttribute, nullptr);
  platform::SetPort(&startup.Port());
  main.close();
}
