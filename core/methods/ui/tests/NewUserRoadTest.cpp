// The road a new user takes through the started workbench, on the offscreen
// platform with its real forms and windows: open iris, define the class,
// choose test examples, learn C4.5, test and classify on the idle examples,
// try to open credit-g while the model exists (refused), stop, open it, learn
// again and classify.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <deque>

#include "core/data/counting/UListeIndividus.h"
#include "core/data/dialogs/UFrmSelectActiveSample.h"
#include "core/data/ui/UFrmSelectActiveSampleForm.h"
#include "core/methods/tests/LearnerDataFixtures.h"
#include "core/methods/trees/UCalcArbreDecision.h"
#include "core/methods/trees/UFrmDlgDecisionTree.h"
#include "core/methods/UAllMethods.h"
#include "core/methods/ui/UAllMethodForms.h"
#include "core/methods/ui/UFrmDlgDecisionTreeForms.h"
#include "core/workbench/ui/pointerform.h"
#include "core/workbench/ui/UAnalysisDefinitionForms.h"
#include "core/workbench/ui/UFrmEditor.h"
#include "core/workbench/ui/UFrmMain.h"
#include "core/workbench/ui/UFrmSelectSingleInductionMethod.h"
#include "core/workbench/ui/UTestWindows.h"
#include "core/workbench/ui/UWorkbenchStartup.h"
#include "platform/qt/QtPort.h"
#include "platform/Random.h"

using namespace varnel;
using namespace varnel::workbench;

namespace {

// The Qt port with the user's answers to the file dialogs and the message
// boxes: the forms and windows are the program's own.
class TRoadPort : public platform::qt::QtPort {
 public:
  platform::Answer Message(platform::MessageKind, const std::string&, const std::string& text,
                           platform::Buttons) override {
    Messages.push_back(text);
    return platform::Answer::Ok;
  }
  std::optional<std::string> OpenFile(platform::FileRequest& request) override {
    ++FileDialogs;
    if (Files.empty()) return std::nullopt;
    const std::string path = Files.front();
    Files.pop_front();
    request.FilterIndex = 1;
    return path;
  }
  std::deque<std::string> Files;
  std::vector<std::string> Messages;
  int FileDialogs = 0;
};

// Runs f on the modal form once it is shown.
template <class Form, class F>
void OnModal(F f) {
  QTimer::singleShot(0, [f] {
    auto* form = qobject_cast<Form*>(QApplication::activeModalWidget());
    ASSERT_NE(form, nullptr);
    f(*form);
  });
}

void ProcessEvents() {
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QApplication::processEvents();
}

template <class W>
std::vector<W*> ChildWindows(TFrmMain& main) {
  std::vector<W*> found;
  for (QMdiSubWindow* sub : main.MdiArea()->subWindowList(QMdiArea::CreationOrder))
    if (auto* w = qobject_cast<W*>(sub->widget())) found.push_back(w);
  return found;
}

// The error that the status line of a confusion matrix window shows.
double ShownError(const TFrmConfusionMatrix& window) {
  const QString text = window.StBar->text();
  EXPECT_TRUE(text.startsWith(QStringLiteral("Cost : "))) << text.toStdString();
  return text.mid(7).toDouble();
}

}  // namespace

TEST(NewUserRoad, IrisThenCreditGThroughTheMenus) {
  const std::string creditG = datatest::DataFile("credit-g.arff");
  if (!std::filesystem::exists(creditG)) GTEST_SKIP() << "no public datasets at " << datatest::DataFile("");
  TWorkbenchStartup startup(*qApp);
  RegisterLearningFramework();
  RegisterAllMethods();
  RegisterLearningWindows();
  methods::RegisterAllMethodForms();
  TFrmMain& main = startup.Main();
  TRoadPort port;
  port.SetMainWindow(&main, main.MdiArea(), nullptr);
  port.SetStatusSink(
      [&main](int panel, const std::string& text) { main.SetStatusPanel(panel, QString::fromStdString(text)); });
  platform::SetPort(&port);
  platform::RandomSeed(2024);
  main.showMaximized();
  ProcessEvents();
  auto* editor = qobject_cast<TFrmLSEditor*>(startup.Form("TFrmLSEditor"));
  ASSERT_NE(editor, nullptr);
  TApprentissageGrid& grid = editor->Grid();
  auto* catalogue = qobject_cast<TFrmSelectStandardAlgorithmForm*>(startup.Form("TFrmSelectStandardAlgorithm"));
  ASSERT_NE(catalogue, nullptr);

  // The class is the last attribute, every other predicts it.
  auto defineClass = [&] {
    OnModal<TFrmSelectVarForm>([](TFrmSelectVarForm& form) {
      const int last = form.LstBoxVar->count() - 1;
      form.LstBoxVar->setCurrentRow(last);
      form.DropOnClass();
      form.LstBoxVar->clearSelection();
      for (int row = 0; row < last; ++row) form.LstBoxVar->item(row)->setSelected(true);
      form.DropOnAttributes();
      form.BtnOk->click();
    });
    main.Action(TMainItem::DefineClassAttribute)->trigger();
  };
  auto testOnIdleExamples = [&]() -> TFrmConfusionMatrix* {
    OnModal<TFrmChooseTestForm>([](TFrmChooseTestForm& form) {
      form.RgGrpDataset->button(1)->click();  // "Inactive examples of Databases"
      form.accept();
    });
    const size_t before = ChildWindows<TFrmConfusionMatrix>(main).size();
    main.Action(TMainItem::Test)->trigger();
    ProcessEvents();
    const auto windows = ChildWindows<TFrmConfusionMatrix>(main);
    return windows.size() == before + 1 ? windows.back() : nullptr;
  };

  // Open iris in the learning-set editor.
  const std::string iris = VARNEL_TEST_DATA "/../examples/iris.fvm";
  port.Files.push_back(iris);
  editor->ItemAction(TEditorItem::OpenFile)->trigger();
  ASSERT_EQ(grid.GetExampleCount(), 150);
  ASSERT_EQ(grid.GetVariableCount(), 5);

  defineClass();
  ASSERT_NE(grid.ClassAttribute, nullptr);
  EXPECT_EQ(grid.ClassAttribute->Name, "class");
  EXPECT_EQ(grid.PredictiveAttributes.Count(), 4);

  // C4.5 from the catalogue, with its dialog's settings.
  OnModal<TFrmSelectStandardAlgorithmForm>([](TFrmSelectStandardAlgorithmForm& form) {
    const auto found = form.List(0)->findItems(QStringLiteral("C4.5 (Harrowby - 1993)"), Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1);
    form.List(0)->setCurrentItem(found.first());
    OnModal<QDialog>([](QDialog& dialog) { dialog.accept(); });
    form.accept();
  });
  main.Action(TMainItem::StandardAlgorithm)->trigger();
  EXPECT_TRUE(main.StatusPanelText(0).startsWith(QStringLiteral("C4.5"))) << main.StatusPanelText(0).toStdString();

  // 70 % of the examples learn, the others are the test examples.
  OnModal<data::TFrmSelectActiveSampleForm>([](data::TFrmSelectActiveSampleForm& form) {
    form.RgFMethod->button(TFrmSelectActiveSample::RandomSampling)->click();
    form.SpinPercent->setValue(70);
    form.accept();
  });
  main.Action(TMainItem::SelectActiveExamples)->trigger();
  EXPECT_EQ(grid.GetLearningExamples().Size(), 105);
  EXPECT_EQ(grid.GetIdleExamples().Size(), 45);

  main.Action(TMainItem::Learning)->trigger();
  ProcessEvents();
  ASSERT_TRUE(main.Commands().HasAnalysis());
  EXPECT_TRUE(main.StatusPanelText(1).startsWith(QStringLiteral("Exec.Time : ")));

  TFrmConfusionMatrix* tested = testOnIdleExamples();
  ASSERT_NE(tested, nullptr);
  EXPECT_EQ(tested->windowTitle().toStdString(), "Confusion matrix : Test set on " + iris);
  const double irisError = ShownError(*tested);
  EXPECT_LT(irisError, 0.15);
  // Classified: the idle examples that the predictions miss are the errors
  // the test counted.
  main.Action(TMainItem::ClassifySameDataset)->trigger();
  ASSERT_EQ(grid.GetVariableCount(), 7);
  const TDataVar& irisFlag = *grid.GetDataset().GetVariable(6);
  ASSERT_EQ(irisFlag.Name, "MisClassif");
  int32_t idleMissed = 0;
  for (int32_t e : grid.GetIdleExamples()) idleMissed += irisFlag.GetValue(e) == 2.0f;
  EXPECT_NEAR(idleMissed, irisError * 45, 0.01);

  // credit-g while the model exists: refused before any file is asked for.
  port.Files.push_back(creditG);
  editor->ItemAction(TEditorItem::OpenFile)->trigger();
  EXPECT_EQ(port.Messages, std::vector<std::string>{"Stop analysis before selection of new dataset"});
  EXPECT_EQ(port.FileDialogs, 1);
  port.Files.clear();
  EXPECT_EQ(grid.GetExampleCount(), 150);
  EXPECT_EQ(grid.GetVariableCount(), 7);
  EXPECT_EQ(grid.GetFileName(), iris);
  // The model still tests as before.
  tested = testOnIdleExamples();
  ASSERT_NE(tested, nullptr);
  EXPECT_EQ(ShownError(*tested), irisError);

  // Stopped, credit-g opens; the class is defined again and C4.5 learns.
  main.Action(TMainItem::StopAnalysis)->trigger();
  ProcessEvents();
  EXPECT_FALSE(main.Commands().HasAnalysis());
  port.Messages.clear();
  port.Files.push_back(creditG);
  editor->ItemAction(TEditorItem::OpenFile)->trigger();
  ASSERT_EQ(grid.GetExampleCount(), 1000);
  ASSERT_EQ(grid.GetVariableCount(), 21);
  // One label is longer than the 25 characters kept: the user is told.
  ASSERT_EQ(port.Messages.size(), 1u);
  EXPECT_NE(port.Messages[0].find("  category \"critical/other existing credit\" kept as \"critical/other existing c\""),
            std::string::npos)
      << port.Messages[0];
  port.Messages.clear();
  EXPECT_EQ(grid.ClassAttribute, nullptr);
  EXPECT_EQ(grid.GetLearningExamples().Size(), 0);
  defineClass();
  ASSERT_NE(grid.ClassAttribute, nullptr);
  EXPECT_EQ(grid.PredictiveAttributes.Count(), 20);
  main.Action(TMainItem::Learning)->trigger();
  ProcessEvents();
  ASSERT_TRUE(main.Commands().HasAnalysis());
  EXPECT_EQ(grid.GetLearningExamples().Size(), 1000);  // every example, none chosen

  // Classified on the same dataset: every example gets a prediction.
  main.Action(TMainItem::ClassifySameDataset)->trigger();
  ProcessEvents();
  ASSERT_EQ(grid.GetVariableCount(), 23);
  const TDataVar& predicted = *grid.GetDataset().GetVariable(21);
  const TDataVar& flag = *grid.GetDataset().GetVariable(22);
  EXPECT_EQ(predicted.Name, "C_class");
  EXPECT_EQ(flag.Name, "MisClassif");
  int32_t wrong = 0;
  for (int32_t i = 1; i <= 1000; ++i) {
    ASSERT_NE(predicted.GetValue(i), MissingValue) << i;
    EXPECT_EQ(flag.GetValue(i) == 2.0f, predicted.GetValue(i) != grid.ClassAttribute->GetValue(i)) << i;
    wrong += flag.GetValue(i) == 2.0f;
  }
  EXPECT_GT(wrong, 0);
  EXPECT_LT(wrong, 300);  // the majority class alone misses 300
  EXPECT_TRUE(port.Messages.empty());

  main.Commands().StopAnalysis();
  ProcessEvents();
  platform::SetPort(&startup.Port());
  EXPECT_TRUE(main.close());
}
