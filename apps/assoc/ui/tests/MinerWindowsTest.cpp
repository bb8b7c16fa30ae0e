// The hidden miners and exports of the main window, offscreen with the real
// forms: MS.1 from its dialog to the rule file in the report window, MS.2
// stopped by "Abort" of "Contrôle exécution", and the A PRIORI rule list
// living as long as its engine.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTextEdit>
#include <QTimer>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "apps/assoc/files/UMSRuleFile.h"
#include "apps/assoc/ui/tests/PalvornMainFixture.h"
#include "apps/assoc/ui/tests/PalvornTestPort.h"
#include "apps/assoc/ui/UDlgMSAssocRuleForms.h"
#include "apps/assoc/ui/UFrmPalvorn.h"
#include "apps/assoc/ui/UFrmShowAssocRule.h"
#include "apps/assoc/ui/UPalvornStartup.h"
#include "core/data/model/UListeVariable.h"
#include "core/data/ui/REMain.h"
#include "core/workbench/ui/UFrmEditor.h"

using namespace varnel;
using namespace varnel::assoc;
using namespace palvorntest;
namespace fs = std::filesystem;

namespace {

class PalvornMinerWindows : public palvorntest::PalvornMainTest {
 protected:
  void SetUp() override {
    PalvornMainTest::SetUp();
    // The weather data in a folder of the test's own (tests may run side by
    // side), every attribute chosen.
    Folder = fs::path(::testing::TempDir()) /
             ("palvorn-miners-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
              std::to_string(QCoreApplication::applicationPid()));
    fs::create_directories(Folder);
    Data = (Folder / "weather.arff").string();
    fs::copy_file(VARNEL_TEST_DATA "/weather.nominal.arff", Data, fs::copy_options::overwrite_existing);
    Port->Files.push_back(Data);
    Editor().ItemAction(TEditorItem::OpenFile)->trigger();
    for (int32_t k = 0; k < Grid().GetDataset().Count(); ++k) Grid().PredictiveAttributes.Add(Grid().GetDataset().GetVariable(k));
  }
  void TearDown() override {
    PalvornMainTest::TearDown();
    fs::remove_all(Folder);
  }

  data::TFrmAnalysisReport& Report() {
    return *qobject_cast<data::TFrmAnalysisReport*>(Startup->Form("TFrmAnalysisReport"));
  }
  // The extractors' dialog as it opens, then OK with the depth and thresholds.
  void AnswerMSDialog(int support, int confidence, int depth, QString fileName = {}, bool visualize = true) {
    QTimer::singleShot(0, [=, this] {
      auto* d = qobject_cast<TfrmMSAssocRuleParameterForm*>(QApplication::activeModalWidget());
      if (!d) return;
      Offered = {d->SpinSupport().value(), d->SpinConfiance().value(), d->SpinDepth().value()};
      OfferedName = d->FileSave().text();
      if (!fileName.isEmpty()) d->FileSave().setText(fileName);
      d->SpinSupport().setValue(support);
      d->SpinConfiance().setValue(confidence);
      d->SpinDepth().setValue(depth);
      d->ChkLoad().setChecked(visualize);
      d->accept();
    });
  }

  fs::path Folder;
  std::string Data;
  std::vector<int> Offered;
  QString OfferedName;
  bool StayedOpen = false;
};

}  // namespace

TEST_F(PalvornMinerWindows, MS1FromItsHiddenItemToTheRuleFileInTheReport) {
  QAction* item = Main().Action(TPalvornItem::MS1Extractor);
  ASSERT_NE(item, nullptr);
  EXPECT_FALSE(item->isVisible());
  const std::string rules = (Folder / "weather.rules").string();
  AnswerMSDialog(20, 80, 3, QString::fromStdString(rules));
  item->trigger();
  EXPECT_EQ(Offered, (std::vector<int>{10, 75, 4}));
  // An ARFF file opens as a new native file that does not exist yet: the
  // first name offered is a fresh one in the temporary folder.
  EXPECT_TRUE(OfferedName.endsWith(QStringLiteral(".rules"))) << OfferedName.toStdString();
  EXPECT_FALSE(fs::exists(OfferedName.toStdString()));
  const std::string file = ReadFile(rules);
  ASSERT_TRUE(file.starts_with("RULES\tSupport\tConfidence\tLift\r\n")) << file;
  // "Visualize rules": the file in the report's editor, the window maximised.
  EXPECT_TRUE(Report().TextEditor()->toPlainText().startsWith(QStringLiteral("RULES\tSupport")));
  EXPECT_TRUE(qobject_cast<QMdiSubWindow*>(Report().parentWidget())->isMaximized());
  EXPECT_TRUE(Report().StatusText(2).startsWith(QStringLiteral("Computation time = "))) << Report().StatusText(2).toStdString();
  EXPECT_TRUE(Port->Messages.empty());
  auto* control = Main().findChild<TdlgControlExecution*>();
  ASSERT_NE(control, nullptr);
  EXPECT_FALSE(control->isVisible());
  // The name chosen is offered again at the next run; OK asks before the
  // file is replaced, and "No" keeps the dialog open for another name.
  const std::string other = (Folder / "other.rules").string();
  AnswerMSDialog(20, 80, 3);
  QTimer::singleShot(0, [&] {
    auto* d = qobject_cast<TfrmMSAssocRuleParameterForm*>(QApplication::activeModalWidget());
    if (!d) return;
    StayedOpen = d->isVisible();
    d->FileSave().setText(QString::fromStdString(other));
    d->accept();
  });
  Port->Answers.push_back(platform::Answer::No);
  Main().Action(TPalvornItem::MS2Extractor)->trigger();
  EXPECT_EQ(OfferedName.toStdString(), rules);
  EXPECT_EQ(Offered, (std::vector<int>{20, 80, 3}));
  EXPECT_EQ(Port->Messages, std::vector<std::string>{ReplaceRuleFileQuestion(rules)});
  EXPECT_TRUE(StayedOpen);
  EXPECT_EQ(ReadFile(rules), file);
  EXPECT_TRUE(ReadFile(other).starts_with("RULES\tSupport\tConfidence\tLift\r\n"));
}

// A stopped MS.1 run with "Visualize rules" shows the head of its rule file
// and a line that says how many rules the file holds and where it is, not
// the whole file.
TEST_F(PalvornMinerWindows, AStoppedMS1RunShowsTheHeadOfItsRuleFile) {
  const std::string data = (Folder / "random.arff").string();
  {
    std::ofstream out(data);
    out << "@relation random\n";
    for (int k = 0; k < 12; ++k) out << "@attribute a" << k << " {x,y,z}\n";
    out << "@data\n";
    uint32_t state = 11;
    for (int r = 0; r < 400; ++r)
      for (int k = 0; k < 12; ++k) {
        state = state * 1103515245u + 12345u;
        out << "xyz"[(state >> 16) % 3] << (k == 11 ? "\n" : ",");
      }
  }
  Port->Files.push_back(data);
  Editor().ItemAction(TEditorItem::OpenFile)->trigger();
  for (int32_t k = 0; k < Grid().GetDataset().Count(); ++k) Grid().PredictiveAttributes.Add(Grid().GetDataset().GetVariable(k));
  auto* control = Main().findChild<TdlgControlExecution*>();
  ASSERT_NE(control, nullptr);
  const std::string path = (Folder / "many.rules").string();
  AnswerMSDialog(1, 1, 6, QString::fromStdString(path), true);
  QTimer watch;
  watch.setInterval(20);
  QObject::connect(&watch, &QTimer::timeout, [&] {
    if (!control->isVisible() || Main().Commands().Execution.RulesSoFar() < 2 * kShownRules) return;
    watch.stop();
    control->AbortButton().click();
  });
  watch.start();
  Main().Action(TPalvornItem::MS1Extractor)->trigger();
  const std::string file = ReadFile(path);
  ASSERT_TRUE(file.ends_with("\r\n[STOPPED]\r\n"));
  const auto rulesInFile = std::count(file.begin(), file.end(), '>');
  ASSERT_GT(rulesInFile, 2 * kShownRules);
  const QString shown = Report().TextEditor()->toPlainText();
  EXPECT_EQ(shown.count(QStringLiteral("-->")), kShownRules);
  EXPECT_TRUE(shown.startsWith(QStringLiteral("RULES\tSupport")));
  EXPECT_TRUE(shown.trimmed().endsWith(
      QString::fromStdString(RuleFileHeadLine(kShownRules, rulesInFile, path))))
      << shown.right(300).toStdString();
  EXPECT_TRUE(qobject_cast<QMdiSubWindow*>(Report().parentWidget())->isMaximized());
}

TEST_F(PalvornMinerWindows, AbortOfTheExecutionControlStopsMS2) {
  // 30 yes/no attributes over 1000 examples: at 1 % and depth 10 a long run.
  constexpr int32_t n = 1000;
  auto dataset = std::make_unique<TListeVariable>();
  dataset->Init(n, 0);
  uint32_t state = 7;
  for (int k = 0; k < 30; ++k) {
    auto column = dataset->NewColumn("a" + std::to_string(k), n, 1);
    column->Categories->AddCategory(1, "no");
    column->Categories->AddCategory(2, "yes");
    for (int32_t r = 1; r <= n; ++r) {
      state = state * 1103515245u + 12345u;
      column->SetValue(r, static_cast<float>(1 + (state >> 16) % 2));
    }
    dataset->AddVariable(std::move(column));
  }
  Grid().ReplaceDataset(std::move(dataset));
  for (int32_t k = 0; k < Grid().GetDataset().Count(); ++k) Grid().PredictiveAttributes.Add(Grid().GetDataset().GetVariable(k));

  auto* control = Main().findChild<TdlgControlExecution*>();
  ASSERT_NE(control, nullptr);
  bool shown = false, running = false;
  QString progress;
  const QString path = QString::fromStdString((Folder / "stopped.rules").string());
  AnswerMSDialog(1, 1, 10, path, false);
  // Once the run lets messages run and the window's timer has ticked, Abort.
  QTimer watch;
  watch.setInterval(50);
  QObject::connect(&watch, &QTimer::timeout, [&] {
    if (!control->isVisible() || !control->LblNbRules().text().contains(QStringLiteral("ms."))) return;
    watch.stop();
    shown = true;
    running = Main().Commands().Running();
    progress = control->LblNbRules().text();
    control->AbortButton().click();
  });
  watch.start();
  Main().Action(TPalvornItem::MS2Extractor)->trigger();
  EXPECT_TRUE(shown);
  EXPECT_TRUE(running);
  EXPECT_TRUE(progress.contains(QString::fromUtf8("] règles en "))) << progress.toStdString();
  EXPECT_FALSE(control->isVisible());
  EXPECT_FALSE(Main().Commands().Running());
  EXPECT_TRUE(ReadFile(path.toStdString()).ends_with("\r\n[STOPPED]\r\n"));
}

TEST_F(PalvornMinerWindows, TheAPrioriRuleListLivesAsLongAsItsEngine) {
  QTimer::singleShot(0, [] {
    auto* d = qobject_cast<TdlgPrmAPrioriForm*>(QApplication::activeModalWidget());
    if (!d) return;
    d->SpinSupport().setValue(20);
    d->SpinConfiance().setValue(80);
    d->accept();
  });
  Main().Action(TPalvornItem::APrioriParameters)->trigger();
  ASSERT_EQ(Main().LstParameters()->count(), 2);
  EXPECT_EQ(Main().LstParameters()->item(0)->text(), QStringLiteral("Min. Support = 20 %"));

  Main().Action(TPalvornItem::StartAPriori)->trigger();
  QApplication::processEvents();
  ASSERT_EQ(Children<TFrmShowAssocRule>().size(), 1u);
  QPointer<TFrmShowAssocRule> first = Children<TFrmShowAssocRule>().front();
  const int32_t count = first->Rules().Engine.Rules.Count();
  ASSERT_GT(count, 2);
  EXPECT_EQ(first->PnlNbRules().text(), QString::number(count) + QStringLiteral(" rules"));
  EXPECT_TRUE(qobject_cast<QMdiSubWindow*>(first->parentWidget())->isMaximized());
  // "Support" twice: descending, then ascending.
  first->LstRules().horizontalHeader()->sectionClicked(3);
  EXPECT_GE(first->LstRules().model()->index(0, 3).data().toDouble(),
            first->LstRules().model()->index(count - 1, 3).data().toDouble());
  // Closing only minimises.
  first->parentWidget()->close();
  QApplication::processEvents();
  ASSERT_TRUE(first);
  EXPECT_TRUE(first->parentWidget()->isMinimized());
  // Pruning from the second row keeps one rule.
  first->LstRules().selectRow(1);
  first->PruneAction()->trigger();
  EXPECT_EQ(first->PnlNbRules().text(), QStringLiteral("1 rules"));
  first->DatasetAction()->trigger();
  QPointer<QWidget> dataset = first->DatasetWindow();
  ASSERT_TRUE(dataset);
  EXPECT_EQ(Children<TFrmDataFromRules>().size(), 1u);

  // A new start frees the engine, its list and its dataset window first.
  Main().Action(TPalvornItem::StartAPriori)->trigger();
  QApplication::processEvents();
  EXPECT_FALSE(first);
  EXPECT_FALSE(dataset);
  ASSERT_EQ(Children<TFrmShowAssocRule>().size(), 1u);
  Main().Action(TPalvornItem::StopAPriori)->trigger();
  EXPECT_TRUE(Children<TFrmShowAssocRule>().empty());
  EXPECT_TRUE(Port->Messages.empty());
}
