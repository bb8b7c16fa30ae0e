// Every model window opens at a size that shows what it holds: learned on the
// examples' datasets through the analysis object, as the workbench learns,
// each window in an MDI area of a maximised main window shows every column
// of its tables with a title and wide enough for its values, and every chart
// with its axes titled and its texts whole and inside the chart.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <functional>

#include "core/data/files/UNativeFile.h"
#include "core/data/model/UListeVariable.h"
#include "core/methods/UAllMethods.h"
#include "core/methods/ui/UAllMethodForms.h"
#include "core/methods/ui/UFrmSimpleMLPForms.h"
#include "core/workbench/UAnalysisGrid.h"
#include "core/workbench/UCalcComiteLearning.h"
#include "core/workbench/UCalcParameters.h"
#include "core/workbench/ui/pointerform.h"
#include "platform/qt/QtPort.h"
#include "platform/qt/QtTestSupport.h"
#include "platform/Random.h"

using namespace varnel;

namespace {

// An examples' dataset, its last column the class and the others predicting it.
struct ExampleData {
  explicit ExampleData(const std::string& file) : Grid(Data, file) {
    LoadNativeFile(Data, VARNEL_TEST_DATA "/../examples/" + file);
    const int32_t p = Data.Count();
    Grid.SetClassAttribute(Data.GetVariable(p - 1));
    Grid.GetPredictiveAttributes().OwnsItems = false;
    for (int32_t i = 0; i < p - 1; ++i) Grid.GetPredictiveAttributes().Add(Data.GetVariable(i));
  }
  TListeVariable Data;
  TDatasetAnalysisGrid Grid;
};

struct WindowCase {
  const char* Name;
  const char* Dialog;
  const char* Dataset;
  std::vector<std::pair<std::string, std::string>> Keys;
  // What the user does first to see the window's content, if anything.
  std::function<void(QWidget&)> Show;
};

// Lets the windows follow their content: the queued fits run, and the fits
// they ask for in turn.
void Settle() {
  for (int i = 0; i < 5; ++i) {
    QApplication::sendPostedEvents();
    QApplication::processEvents();
  }
}

void PrintTo(const WindowCase& c, std::ostream* os) { *os << c.Name; }

void ChooseFirstAttribute(QWidget& window) {
  auto* tree = window.findChild<QTreeWidget*>(QStringLiteral("TreeNaive"));
  ASSERT_NE(tree, nullptr);
  tree->setCurrentItem(tree->topLevelItem(0)->child(0));
}

void WaitForTheLastEpoch(QWidget& window) {
  auto* mlp = qobject_cast<methods::TFrmSimpleMLPForm*>(&window);
  ASSERT_NE(mlp, nullptr);
  EXPECT_TRUE(QTest::qWaitFor([&] { return !mlp->Timer->isActive(); }, 3000));
}

const WindowCase Cases[] = {
    {"NaiveBayes", "TFrmDlgNaiveBayes", "vote.fvm", {}, ChooseFirstAttribute},
    {"NaiveBayesIntervals", "TFrmDlgNaiveBayes", "iris.fvm", {}, ChooseFirstAttribute},
    {"LinearDA", "TFrmDlgLinearDA", "iris.fvm", {}, nullptr},
    {"QuadraticDA", "TFrmDlgQuadraticDA", "iris.fvm", {}, nullptr},
    {"MultilayerPerceptron", "TFrmDlgSimpleMLP", "iris.fvm", {{"Max Iter", "40"}}, WaitForTheLastEpoch},
    {"SingleLayerPerceptron", "TFrmDlgSingleLayerPerceptron", "iris.fvm", {{"Max Iter", "40"}}, WaitForTheLastEpoch},
    {"PerceptronTestErrorControl", "TFrmDlgMLP_TERC", "iris.fvm", {{"Max Iter", "40"}}, WaitForTheLastEpoch},
    {"C45Tree", "TFrmDlgC45", "vote.fvm", {}, nullptr},
    {"ObliviousTree", "TFrmDlgObliviousTree", "vote.fvm", {}, nullptr},
    {"MVObliviousTree", "TFrmDlgMVObliviousTree", "vote.fvm", {}, nullptr},
    {"CN2Rules", "TFrmDlgPrmCN2", "vote.fvm", {}, nullptr},
    {"DecisionListCN2", "TFrmDlgDLCN2", "vote.fvm", {}, nullptr},
    {"NeighbourhoodGraph", "TFrmDlgCompGeoRNG", "iris.fvm", {}, nullptr},
    {"NearestNeighbour", "TFrmDlg1NN", "iris.fvm", {}, nullptr},
};

class ModelWindowSize : public ::testing::TestWithParam<WindowCase> {
 protected:
  void SetUp() override {
    InitDataModule();
    InitCalcParameters();
    RegisterLearningFramework();
    RegisterAllMethods();
    methods::RegisterAllMethodForms();
    workbench::RegisterLearningWindows();
    // The MDI area of the workbench maximised on a 1600 x 1000 screen, beside
    // the project explorer.
    Mdi.resize(1380, 860);
    Mdi.show();
    Port.SetMainWindow(&Mdi, &Mdi, nullptr);
    Previous = platform::SetPort(&Port);
    platform::RandomSeed(7);
  }
  void TearDown() override {
    FreeAnalysisObject();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    platform::SetPort(Previous);
    FinalizeCalcParameters();
  }
  QMdiArea Mdi;
  platform::qt::QtPort Port;
  platform::UiPort* Previous = nullptr;
};

}  // namespace

TEST_P(ModelWindowSize, ShowsItsTablesAndChartsWhole) {
  const WindowCase& c = GetParam();
  ExampleData data(c.Dataset);
  auto dialog = ParameterDialogClasses().Create(c.Dialog, SectionParameters);
  ASSERT_NE(dialog, nullptr);
  dialog->Parameters = &AlgoParameters();
  dialog->Confirm();
  for (const auto& [key, value] : c.Keys) AlgoParameters().Store.WriteString(SectionParameters, key, value);

  auto analysis = BuildAnalysisObject(data.Grid, true);
  ASSERT_NE(analysis, nullptr);
  TListeIndividus all(data.Data.ExampleCount);
  all.FillAll();
  analysis->Learn(all, &data.Grid);
  SetAnalysisObject(std::move(analysis));
  Settle();

  ASSERT_EQ(Mdi.subWindowList().size(), 1);
  QMdiSubWindow* frame = Mdi.subWindowList().front();
  QWidget& window = *frame->widget();
  if (c.Show) c.Show(window);
  Settle();

  EXPECT_TRUE(Mdi.viewport()->rect().contains(frame->geometry())) << c.Name;
  for (const std::string& fault : platform::qt::HiddenContent(window)) ADD_FAILURE() << c.Name << ": " << fault;
  platform::qt::SaveShot(window, QString::fromLatin1(c.Name));
}

INSTANTIATE_TEST_SUITE_P(EveryModelWindow, ModelWindowSize, ::testing::ValuesIn(Cases),
                         [](const ::testing::TestParamInfo<WindowCase>& info) { return info.param.Name; });
