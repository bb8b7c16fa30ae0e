// The association-rule program driven as a user drives it, offscreen: a data
// file opened with the tool bar, attributes picked in the picker, the
// parameters typed in their dialog, the run followed by the progress dialog
// until its viewer opens, the rules sorted, copied and saved, and the saved
// table compared with the bench driver's rules on the same data.
#include <gtest/gtest.h>

#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QClipboard>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QCheckBox>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "apps/assoc/ui/tests/PalvornMainFixture.h"
#include "apps/assoc/ui/tests/PalvornTestPort.h"
#include "apps/assoc/miners/UAssocRuleCollect.h"
#include "apps/assoc/ui/UDlgManageZSAssocRuleForm.h"
#include "apps/assoc/ui/UDlgMSAssocRuleForms.h"
#include "apps/assoc/ui/UDlgPrmZSAssocRuleForm.h"
#include "apps/assoc/ui/UDlgSelectAttributesForm.h"
#include "apps/assoc/ui/UFrmPalvorn.h"
#include "apps/assoc/ui/UFrmZSAssocRule.h"
#include "apps/assoc/ui/UPalvornStartup.h"
#include "platform/qt/QtTestSupport.h"
#include "apps/assoc/UFrmZSAssocRuleCommands.h"
#include "apps/assoc/UPalvornGrid.h"
#include "core/data/files/UNumberFormat.h"
#include "core/data/model/UListeVariable.h"
#include "core/data/dialogs/UFrmSelectActiveSample.h"
#include "core/data/ui/UFrmSelectActiveSampleForm.h"
#include "core/data/ui/UManipGridForms.h"
#include "core/workbench/ui/UFrmEditor.h"

using namespace varnel;
using namespace varnel::assoc;
using namespace palvorntest;
namespace fs = std::filesystem;

namespace {

// The public datasets: $VARNEL_SHARED_DATA, the shared folder beside the
// repository, or the workplace's.
std::string SharedData(const std::string& name) {
  if (const char* env = std::getenv("VARNEL_SHARED_DATA")) return std::string(env) + "/" + name;
  const fs::path beside = fs::path(VARNEL_TEST_DATA) / ".." / ".." / "shared" / "data" / name;
  return fs::exists(beside) ? beside.string() : "/work/shared/data/" + name;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(text.substr(start, end - start));
  EXPECT_EQ(start, text.size()) << "a line without CR LF at the end";
  return lines;
}

std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  std::stringstream s(line);
  for (std::string f; std::getline(s, f, '\t');) fields.push_back(f);
  return fields;
}

// The lines of a list of the main window's left panel.
QStringList PanelLines(QListWidget* list) {
  QStringList lines;
  for (int i = 0; i < list->count(); ++i) lines << list->item(i)->text();
  return lines;
}

// A dataset of 30 yes/no attributes drawn at random: mined with a low
// support, it gives rules for a long while.
std::unique_ptr<TListeVariable> LongRunDataset() {
  constexpr int32_t n = 1000;
  std::mt19937 gen(7);
  auto dataset = std::make_unique<TListeVariable>();
  dataset->Init(n, 0);
  for (int k = 0; k < 30; ++k) {
    auto column = dataset->NewColumn("a" + std::to_string(k), n, 1);
    column->Categories->AddCategory(1, "no");
    column->Categories->AddCategory(2, "yes");
    for (int32_t r = 1; r <= n; ++r) column->SetValue(r, static_cast<float>(1 + gen() % 2));
    dataset->AddVariable(std::move(column));
  }
  return dataset;
}

class PalvornRoad : public palvorntest::PalvornMainTest {
 protected:
  TdlgZSAssoc& Progress() { return *Startup->ProgressDialog(); }

  void Open(const std::string& path) {
    Port->Files.push_back(path);
    Main().ToolBar()->findChild<QAction*>(QStringLiteral("TBtnOpen"))->trigger();
  }
  // "Select attributes": OK with nothing chosen first (refused), then every
  // attribute chosen and OK.
  void PickEveryAttribute() {
    QTimer::singleShot(0, [this] {
      auto* picker = qobject_cast<TDlgSelectAttributesForm*>(QApplication::activeModalWidget());
      if (!picker) return;
      picker->BtnClear().click();
      picker->BtnOk().click();
      PickerMessage = picker->StMsg().text();
      PickerStayedOpen = picker->isVisible();
      picker->LstSource().selectAll();
      picker->BtnAdd().click();
      picker->BtnAdd().click();  // chosen twice, added once
      picker->BtnOk().click();
    });
    Main().Action(TPalvornItem::SelectAttributes)->trigger();
  }
  // "Start analysis...": a support that is not a number first (refused), then
  // the fields given.
  void StartRun(const char* support, const char* confidence, int length, int consequent) {
    QTimer::singleShot(0, [=, this] {
      auto* dialog = qobject_cast<TdlgPrmZSAssocForm*>(QApplication::activeModalWidget());
      if (!dialog) return;
      dialog->EdSupport().setText(QStringLiteral("ten percent"));
      dialog->OkButton().click();
      ParameterDialogStayedOpen = dialog->isVisible();
      dialog->EdSupport().setText(QString::fromLatin1(support));
      dialog->EdConfidence().setText(QString::fromLatin1(confidence));
      dialog->SpinRuleLength().setValue(length);
      dialog->SpinConsLength().setValue(consequent);
      dialog->OkButton().click();
    });
    Main().Action(TPalvornItem::StartAnalysis)->trigger();
  }
  std::vector<TfrmZSAssocRule*> Viewers() { return Children<TfrmZSAssocRule>(); }
  TfrmZSAssocRule* WaitForTheViewer() {
    if (!WaitUntil([this] { return !Viewers().empty(); })) return nullptr;
    return Viewers().front();
  }

  QString PickerMessage;
  bool PickerStayedOpen = false;
  bool ParameterDialogStayedOpen = false;
};

}  // namespace

TEST_F(PalvornRoad, OpenPickRunSortCopySaveAndCompareWithTheBenchDriver) {
  const std::string data = VARNEL_TEST_DATA "/weather.nominal.arff";
  Open(data);
  ASSERT_EQ(Grid().GetVariableCount(), 5);
  ASSERT_EQ(Grid().GetExampleCount(), 14);

  PickEveryAttribute();
  EXPECT_EQ(PickerMessage, QStringLiteral("Empty selection"));
  EXPECT_TRUE(PickerStayedOpen);
  QStringList chosen;
  for (int i = 0; i < Main().LstSelectedAttributes()->count(); ++i) chosen << Main().LstSelectedAttributes()->item(i)->text();
  EXPECT_EQ(chosen, (QStringList{"outlook", "temperature", "humidity", "windy", "play"}));

  StartRun("0.05", "0.5", 4, 2);
  EXPECT_TRUE(ParameterDialogStayedOpen);
  EXPECT_EQ(Port->Messages, std::vector<std::string>{"\"ten percent\" is not a valid number for \"Support\""});
  // The run goes on under the progress dialog; a second run is not offered.
  EXPECT_TRUE(Progress().isVisible());
  EXPECT_TRUE(Progress().TimerSuivi().isActive());
  EXPECT_EQ(Progress().TimerSuivi().interval(), 400);
  EXPECT_FALSE(Main().Action(TPalvornItem::StartAnalysis)->isEnabled());
  QStringList parameters;
  for (int i = 0; i < Main().LstParameters()->count(); ++i) parameters << Main().LstParameters()->item(i)->text();
  EXPECT_EQ(parameters, (QStringList{"Min support = 0.0500", "Min confidence = 0.5000", "Max rule length = 4",
                                     "Max cons. length = 2"}));

  TfrmZSAssocRule* viewer = WaitForTheViewer();
  ASSERT_NE(viewer, nullptr);
  // The viewer shows its columns wide enough for the rules' items.
  for (int i = 0; i < 5; ++i) {
    QApplication::sendPostedEvents();
    QApplication::processEvents();
  }
  for (const std::string& fault : varnel::platform::qt::HiddenContent(*viewer)) ADD_FAILURE() << fault;
  varnel::platform::qt::SaveShot(*viewer, QStringLiteral("RuleViewer"));
  EXPECT_FALSE(Progress().isVisible());
  EXPECT_FALSE(Progress().TimerSuivi().isActive());
  emit Main().Action(TPalvornItem::AnalysisMenu)->menu()->aboutToShow();
  EXPECT_TRUE(Main().Action(TPalvornItem::StartAnalysis)->isEnabled());
  const int32_t count = viewer->RuleBase().Count();
  ASSERT_GT(count, 100);
  EXPECT_EQ(viewer->Model().rowCount(), count);
  EXPECT_EQ(viewer->windowTitle(), QStringLiteral("Association rule viewer (Beta = 1.00)"));
  EXPECT_TRUE(viewer->PanelInfo().text().contains(QStringLiteral(", Rules = %1, Calculation time = ").arg(count)))
      << viewer->PanelInfo().text().toStdString();

  // "Support" sorts descending, then "Id" gives back the numbering order.
  QHeaderView* header = viewer->Tree().horizontalHeader();
  emit header->sectionClicked(4);
  EXPECT_EQ(header->sortIndicatorSection(), 4);
  EXPECT_EQ(header->sortIndicatorOrder(), Qt::DescendingOrder);
  for (int32_t i = 1; i < count; ++i)
    ASSERT_GE(viewer->RuleBase().Rule(i - 1).Support, viewer->RuleBase().Rule(i).Support);
  EXPECT_EQ(viewer->Model().index(0, 4).data().toString().toStdString(),
            FormatFloatFixed(viewer->RuleBase().Rule(0).Support, 4));

  // Copied and saved in the order shown, every line ending with CR LF.
  viewer->CopyAction()->trigger();
  const std::string copied = QApplication::clipboard()->text().toStdString();
  EXPECT_EQ(copied, RuleTableText(viewer->RuleBase()));
  const std::vector<std::string> lines = Lines(copied);
  ASSERT_EQ(static_cast<int32_t>(lines.size()), count + 1);
  EXPECT_EQ(Fields(lines[1])[4], FormatFloatFixed(viewer->RuleBase().Rule(0).Support, 4));
  const fs::path folder = fs::temp_directory_path() / "palvorn_road";
  fs::create_directories(folder);
  const std::string bySupport = (folder / "by_support.txt").string();
  Port->Files.push_back(bySupport);
  viewer->SaveAction()->trigger();
  ASSERT_EQ(Port->SaveRequests.size(), 1u);
  EXPECT_EQ(Port->SaveRequests[0].Title, "Save ruleset");
  EXPECT_EQ(ReadFile(bySupport), copied);

  emit header->sectionClicked(0);
  EXPECT_EQ(header->sortIndicatorOrder(), Qt::AscendingOrder);
  for (int32_t i = 0; i < count; ++i) ASSERT_EQ(viewer->RuleBase().Rule(i).Id, i + 1);
  const std::string byId = (folder / "by_id.txt").string();
  Port->Files.push_back(byId);
  viewer->SaveAction()->trigger();
  const std::vector<std::string> saved = Lines(ReadFile(byId));

#ifdef VARNEL_BENCH_DRIVER
  // The bench driver mines the same file with the same parameters; its rules
  // come in the numbering order: antecedent, consequent, support, confidence,
  // recall, lift, conviction, F-measure.
  QProcess driver;
  driver.start(QStringLiteral(VARNEL_BENCH_DRIVER),
               {QStringLiteral("assoc"), QString::fromStdString(data), QStringLiteral("--support"), QStringLiteral("0.05"),
                QStringLiteral("--confidence"), QStringLiteral("0.5"), QStringLiteral("--length"), QStringLiteral("4"),
                QStringLiteral("--consequent"), QStringLiteral("2")});
  ASSERT_TRUE(driver.waitForFinished(60000));
  ASSERT_EQ(driver.exitCode(), 0) << driver.readAllStandardError().toStdString();
  std::vector<std::vector<std::string>> expected;
  for (const QByteArray& line : driver.readAllStandardOutput().split('\n'))
    if (line.startsWith("rule\t")) expected.push_back(Fields(line.toStdString()));
  ASSERT_EQ(expected.size() + 1, saved.size());
  EXPECT_EQ(saved[0], "Id\tAntecedent\tConsequent\tLength\tSupport\tConfidence\tRecall\tF-measure\tLift\tConviction");
  for (size_t i = 0; i < expected.size(); ++i) {
    const std::vector<std::string>& e = expected[i];
    auto fixed = [](const std::string& number) { return FormatFloatFixed(std::stod(number), 4); };
    const int length = 2 + static_cast<int>(std::count(e[1].begin(), e[1].end(), '&') +
                                            std::count(e[2].begin(), e[2].end(), '&'));
    const std::vector<std::string> want = {std::to_string(i + 1), e[1],       e[2],       std::to_string(length),
                                           fixed(e[3]),           fixed(e[4]), fixed(e[5]), fixed(e[8]),
                                           fixed(e[6]),           fixed(e[7])};
    ASSERT_EQ(Fields(saved[i + 1]), want) << "rule " << i + 1;
  }
#else
  EXPECT_EQ(static_cast<int32_t>(saved.size()), count + 1);
#endif
  fs::remove_all(folder);
}

// The supermarket baskets mined with thresholds that give millions of rules,
// stopped after the progress dialog's first tick: the viewer shows the rules
// found so far, sorted and numbered, with the counts reached.
TEST_F(PalvornRoad, ASupermarketRunStoppedAfterTheFirstTickKeepsTheRulesFoundSoFar) {
  const std::string data = SharedData("supermarket.arff");
  if (!fs::exists(data)) GTEST_SKIP() << "no " << data;
  Open(data);
  ASSERT_EQ(Grid().GetVariableCount(), 217);
  PickEveryAttribute();
  StartRun("0.02", "0.5", 6, 3);
  ASSERT_TRUE(WaitUntil([this] { return Progress().LabelNombre().text() != QStringLiteral("0000000"); }));
  const int shownAtTick = Progress().LabelNombre().text().toInt();
  EXPECT_GE(Progress().LabelSeconds().text().toInt(), 0);
  Progress().StopButton().click();
  TfrmZSAssocRule* viewer = WaitForTheViewer();
  ASSERT_NE(viewer, nullptr);

  const TZSRuleBase& rules = viewer->RuleBase();
  ASSERT_GT(rules.Count(), 0);
  EXPECT_GE(rules.Count(), shownAtTick);
  for (int32_t i = 0; i < rules.Count(); ++i) {
    ASSERT_EQ(rules.Rule(i).Id, i + 1);
    if (i > 0) {
      const TZSRule& a = rules.Rule(i - 1);
      const TZSRule& b = rules.Rule(i);
      ASSERT_LE(std::tie(a.Consequent, a.AntecedentLength, a.Antecedent),
                std::tie(b.Consequent, b.AntecedentLength, b.Antecedent));
    }
  }
  const QString info = viewer->PanelInfo().text();
  EXPECT_TRUE(info.startsWith(QStringLiteral("Frequent itemsets = "))) << info.toStdString();
  EXPECT_TRUE(info.contains(QStringLiteral(", Rules = %1, ").arg(rules.Count()))) << info.toStdString();
  EXPECT_EQ(viewer->Model().index(0, 0).data().toString(), QStringLiteral("1"));
  EXPECT_TRUE(Grid().IsEditing());
}

// While a run is going: a second run is not offered, the editor's commands
// that would change the dataset are refused with a message and its "&Data"
// menu is disabled; closing the program then stops the miner and joins its
// worker before the grid it reads goes, and no viewer opens.
TEST_F(PalvornRoad, ARunLocksTheDatasetAndClosingStopsAndJoinsTheWorker) {
  Grid().ReplaceDataset(LongRunDataset());
  for (int32_t k = 0; k < Grid().GetDataset().Count(); ++k) Grid().PredictiveAttributes.Add(Grid().GetDataset().GetVariable(k));
  StartRun("0.01", "0", 8, 3);
  ASSERT_TRUE(Progress().Watch().Watching());
  emit Main().Action(TPalvornItem::AnalysisMenu)->menu()->aboutToShow();
  EXPECT_FALSE(Main().Action(TPalvornItem::StartAnalysis)->isEnabled());

  Port->Messages.clear();
  Editor().ItemAction(TEditorItem::NewFile)->trigger();
  Main().ToolBar()->findChild<QAction*>(QStringLiteral("TBtnOpen"))->trigger();
  Main().Action(TPalvornItem::SelectExamples)->trigger();
  EXPECT_EQ(Port->Messages, std::vector<std::string>(3, SMiningInProgress));
  EXPECT_EQ(Grid().GetVariableCount(), 30);
  Editor().OpenMenu(TEditorItem::DataMenu);
  EXPECT_FALSE(Editor().ItemAction(TEditorItem::DataMenu)->isEnabled());

  ASSERT_TRUE(WaitUntil([this] { return Progress().Watch().RulesSoFar() > 0; }));
  EXPECT_TRUE(Main().close());
  EXPECT_FALSE(Progress().Watch().Watching());
  EXPECT_FALSE(Progress().isVisible());
  EXPECT_EQ(Main().windowTitle(), QStringLiteral("bye"));
  QApplication::processEvents();
  EXPECT_TRUE(Viewers().empty());
  Startup.reset();  // the grid goes; the worker is long over
}

// The editor makes every example a learning example when it is shown, not
// each time the MDI area hides and shows its contents as viewers open and
// close: a chosen selection survives them.
TEST_F(PalvornRoad, TheExampleSelectionSurvivesViewersOpeningAndClosing) {
  Open(VARNEL_TEST_DATA "/weather.nominal.arff");
  Grid().SelectRange(3, 5);
  auto* viewer = new TfrmZSAssocRule(std::make_unique<TZSRuleBase>(1.0));
  Main().AddChildWindow(viewer);
  QApplication::processEvents();
  viewer->parentWidget()->close();
  QApplication::processEvents();
  Startup->Form("TFrmAnalysisReport")->parentWidget()->showNormal();
  QApplication::processEvents();
  EXPECT_EQ(Grid().GetLearningExamples().Size(), 3);
  EXPECT_EQ(Grid().GetIdleExamples().Size(), 11);
  EXPECT_TRUE(Port->Messages.empty());
}

namespace {

class PalvornOpenThenMine : public PalvornRoad {
 protected:
  void SetUp() override {
    PalvornRoad::SetUp();
    Folder = fs::path(::testing::TempDir()) /
             ("palvorn-open-then-mine-" + std::to_string(QCoreApplication::applicationPid()));
    fs::create_directories(Folder);
  }
  void TearDown() override {
    PalvornRoad::TearDown();
    fs::remove_all(Folder);
  }
  // Runs a miner from its menu item; the extractors' dialog is answered with
  // a fresh rule file, whose text is returned; the A PRIORI rules and the ZS
  // viewer's rules come back as their texts.
  std::string Mine(TPalvornItem miner, bool answered) {
    const size_t viewers = Viewers().size();
    std::string rules;
    if (miner == TPalvornItem::StartAnalysis) {
      if (!answered) {
        Main().Action(miner)->trigger();
        return {};
      }
      StartRun("0.3", "0.8", 3, 1);
      if (!WaitUntil([&] { return Viewers().size() > viewers; })) return "no viewer";
      const TZSRuleBase& base = Viewers().back()->RuleBase();
      for (int32_t i = 0; i < base.Count(); ++i) {
        rules += base.Rule(i).Antecedent;
        rules += " -> ";
        rules += base.Rule(i).Consequent;
        rules += '\n';
      }
      return rules;
    }
    const std::string file = (Folder / ("rules-" + std::to_string(++Runs) + ".rules")).string();
    if (answered && miner != TPalvornItem::StartAPriori)
      QTimer::singleShot(0, [file] {
        auto* d = qobject_cast<TfrmMSAssocRuleParameterForm*>(QApplication::activeModalWidget());
        if (!d) return;
        d->FileSave().setText(QString::fromStdString(file));
        d->SpinSupport().setValue(30);
        d->SpinDepth().setValue(3);
        d->ChkLoad().setChecked(false);
        d->accept();
      });
    Main().Action(miner)->trigger();
    if (miner != TPalvornItem::StartAPriori) return ReadFile(file);
    if (!Main().Commands().APrioriEngine) return {};
    const std::unique_ptr<TZSRuleBase> base = RuleBaseOf(*Main().Commands().APrioriEngine, Grid().GetExampleCount());
    for (int32_t i = 0; i < base->Count(); ++i) {
      rules += base->Rule(i).Antecedent;
      rules += " -> ";
      rules += base->Rule(i).Consequent;
      rules += '\n';
    }
    return rules;
  }

  fs::path Folder;
  int Runs = 0;
};

}  // namespace

// A dataset opened after a run replaces the selections of the previous one:
// the left panel empties, every miner refuses to run without attributes of
// the new dataset (instead of reading the columns that went), and, once they
// are chosen, mines the new dataset. Each of the four miners in turn.
TEST_F(PalvornOpenThenMine, OpeningAnotherDatasetLeavesNoMinerOnTheOldSelection) {
  const std::string vote = VARNEL_TEST_DATA "/vote.arff";
  const std::string weather = VARNEL_TEST_DATA "/weather.nominal.arff";
  for (TPalvornItem miner : {TPalvornItem::StartAnalysis, TPalvornItem::MS1Extractor, TPalvornItem::MS2Extractor,
                             TPalvornItem::StartAPriori}) {
    SCOPED_TRACE(PalvornMenuEntry(miner).Caption);
    Open(vote);
    PickEveryAttribute();
    ASSERT_EQ(Main().LstSelectedAttributes()->count(), 17);
    const std::string onVote = Mine(TPalvornItem::StartAnalysis, true);
    ASSERT_NE(onVote.find("physician-fee-freeze="), std::string::npos);

    Open(weather);
    ASSERT_EQ(Grid().GetExampleCount(), 14);
    EXPECT_EQ(Main().LstSelectedAttributes()->count(), 0);
    EXPECT_EQ(PanelLines(Main().LstSelectedExamples()),
              (QStringList{"0 examples - learning set", "0 examples - idle"}));
    Port->Messages.clear();
    EXPECT_TRUE(Mine(miner, false).empty());
    EXPECT_EQ(Port->Messages, std::vector<std::string>{SSelectAttributesFirst});

    PickEveryAttribute();
    Port->Messages.clear();
    const std::string onWeather = Mine(miner, true);
    EXPECT_NE(onWeather.find("play="), std::string::npos) << onWeather;
    EXPECT_EQ(onWeather.find("physician"), std::string::npos);
    // (the ZS dialog's refusal of a support that is not a number aside)
    std::erase_if(Port->Messages, [](const std::string& m) { return m.find("ten percent") != std::string::npos; });
    EXPECT_TRUE(Port->Messages.empty()) << Port->Messages.front();
    EXPECT_EQ(PanelLines(Main().LstSelectedExamples()),
              (QStringList{"14 examples - learning set", "0 examples - idle"}));
  }
}

// The supermarket baskets at a support that gives rules without end, after
// a run on another dataset: the run stops by itself before its rules outgrow
// the memory budget (a small one here), keeps and shows what it found, and
// says why. A run stopped by "Stop process" shows that the stop was taken
// while its rules are sorted.
TEST_F(PalvornOpenThenMine, ALowSupportRunStopsBeforeItsRulesOutgrowTheMemory) {
  const std::string data = SharedData("supermarket.arff");
  if (!fs::exists(data)) GTEST_SKIP() << "no " << data;
  Open(VARNEL_TEST_DATA "/vote.arff");
  PickEveryAttribute();
  ASSERT_FALSE(Mine(TPalvornItem::StartAnalysis, true).empty());
  Open(data);
  ASSERT_EQ(Grid().GetVariableCount(), 217);
  EXPECT_EQ(Main().LstSelectedAttributes()->count(), 0);
  PickEveryAttribute();

  Main().Commands().MemoryBudget = size_t{24} << 20;
  const size_t viewers = Viewers().size();
  Port->Messages.clear();
  StartRun("0.01", "0.5", 6, 1);
  ASSERT_TRUE(WaitUntil([&] { return Viewers().size() > viewers; }));
  TfrmZSAssocRule* viewer = Viewers().back();
  const TZSRuleBase& rules = viewer->RuleBase();
  ASSERT_GT(rules.Count(), 1000);
  EXPECT_LE(rules.MemoryBytes(), size_t{24} << 20);
  for (int32_t i = 0; i < rules.Count(); ++i) ASSERT_EQ(rules.Rule(i).Id, i + 1);
  const std::string why = NotEnoughMemoryText(rules.Count());
  ASSERT_FALSE(Port->Messages.empty());
  EXPECT_EQ(Port->Messages.back(), why);
  EXPECT_TRUE(viewer->PanelInfo().text().endsWith(QString::fromStdString(" " + why)))
      << viewer->PanelInfo().text().toStdString();
  EXPECT_EQ(viewer->Model().rowCount(), rules.Count());
  EXPECT_TRUE(Grid().IsEditing());

  // Stopped by the user: the stop is shown as taken at once, and while the
  // rules found so far are sorted.
  QPointer<TfrmZSAssocRule> closed = viewer;
  viewer->parentWidget()->close();
  QApplication::processEvents();
  EXPECT_FALSE(closed);
  Main().Commands().MemoryBudget = 0;
  StartRun("0.01", "0.5", 6, 1);
  ASSERT_TRUE(WaitUntil([this] { return Progress().LabelNombre().text() != QStringLiteral("0000000"); }));
  EXPECT_TRUE(Progress().LabelState().text().isEmpty());
  Progress().StopButton().click();
  EXPECT_TRUE(Progress().LabelState().text().startsWith(QStringLiteral("Stop taken: "))) << Progress().LabelState().text().toStdString();
  EXPECT_FALSE(Progress().StopButton().isEnabled());
  QStringList states;
  ASSERT_TRUE(WaitUntil([&] {
    if (states.isEmpty() || states.back() != Progress().LabelState().text()) states << Progress().LabelState().text();
    return !Progress().Watch().Watching();
  }));
  for (const QString& state : states)
    EXPECT_TRUE(state.startsWith(QStringLiteral("Stop taken: ")) || state.isEmpty()) << state.toStdString();
  EXPECT_EQ(SortingAfterStopText(12), "Stop taken: sorting the 12 rules found so far...");
}

namespace {

// Ctrl+C where the viewer's table has the focus, as a user presses it: the
// key goes through the application's event delivery.
void PressCtrlC(TfrmZSAssocRule& viewer) {
  viewer.window()->activateWindow();
  QApplication::setActiveWindow(viewer.window());
  viewer.Tree().setFocus();
  QTest::keyClick(&viewer.Tree(), Qt::Key_C, Qt::ControlModifier);
}

}  // namespace

// The supermarket baskets at a support that gives millions of rules, the
// run stopped by its memory budget (a small one here), then "Copy rules to
// clibpoard" with Ctrl+C: the copy holds to the same budget. The clipboard
// gets the first rules in the order shown, as the saved ruleset has them,
// then a line saying how many rules there are and to save them, and the
// same warning is shown. A clipboard that runs out of memory does not end
// the program: "Not enough memory" is shown, the viewer stays, and the next
// copy works.
TEST_F(PalvornRoad, CopyingMillionsOfRulesHoldsToTheRunsMemoryBudget) {
  const std::string data = SharedData("supermarket.arff");
  if (!fs::exists(data)) GTEST_SKIP() << "no " << data;
  Open(data);
  ASSERT_EQ(Grid().GetVariableCount(), 217);
  PickEveryAttribute();
  constexpr size_t budget = size_t{24} << 20;
  Main().Commands().MemoryBudget = budget;
  StartRun("0.01", "0.5", 6, 1);
  TfrmZSAssocRule* viewer = WaitForTheViewer();
  ASSERT_NE(viewer, nullptr);
  const int32_t count = viewer->RuleBase().Count();
  ASSERT_GT(count, 10000);
  emit viewer->Tree().horizontalHeader()->sectionClicked(4);  // by support, as shown

  Port->Messages.clear();
  QApplication::clipboard()->setText(QStringLiteral("held before"));
  PressCtrlC(*viewer);
  const std::string copied = QApplication::clipboard()->text().toStdString();
  const std::vector<std::string> lines = Lines(copied);
  ASSERT_GE(lines.size(), 3u);
  const size_t head = lines.size() - 2;  // the header and the last line aside
  EXPECT_LT(head, static_cast<size_t>(count));
  const std::string told = "Only the first " + std::to_string(head) + " of the " + std::to_string(count) +
                           " rules were copied (not enough memory for all of them): use \"Save ruleset...\" to "
                           "write every rule";
  EXPECT_EQ(lines.back(), told);
  EXPECT_EQ(Port->Messages, std::vector<std::string>{told});
  EXPECT_LE(copied.size() - told.size() - 2, budget / ClipboardBytesPerTextByte);
  EXPECT_GT(copied.size() + 200, budget / ClipboardBytesPerTextByte);  // no more than a line short of it
  const fs::path folder = fs::path(::testing::TempDir()) /
                          ("palvorn-copy-" + std::to_string(QCoreApplication::applicationPid()));
  fs::create_directories(folder);
  const std::string file = (folder / "all.txt").string();
  Port->Files.push_back(file);
  viewer->SaveAction()->trigger();
  const std::vector<std::string> saved = Lines(ReadFile(file));
  fs::remove_all(folder);
  ASSERT_EQ(saved.size(), static_cast<size_t>(count) + 1);
  for (size_t i = 0; i + 1 < lines.size(); ++i) ASSERT_EQ(lines[i], saved[i]) << "line " << i;

  // Memory runs out in the clipboard itself.
  Port->Messages.clear();
  Port->ClipboardFails = true;
  PressCtrlC(*viewer);
  QApplication::processEvents();
  Port->ClipboardFails = false;
  EXPECT_EQ(Port->Messages, std::vector<std::string>{"Not enough memory"});
  ASSERT_EQ(Viewers().size(), 1u);
  EXPECT_TRUE(Main().isVisible());
  QApplication::clipboard()->clear();
  Port->Messages.clear();
  PressCtrlC(*viewer);
  EXPECT_EQ(QApplication::clipboard()->text().toStdString(), copied);
  EXPECT_EQ(Port->Messages, std::vector<std::string>{told});
}

// The left panel follows the examples: a random half chosen with "Select
// examples", a run, then "Data > Add examples..." with ten rows after the
// last: the counts go with the selection that no longer splits the
// examples, and the next run shows and takes every example. A new dataset
// empties the parameters of the previous one's run.
TEST_F(PalvornRoad, TheLeftPanelFollowsAddedExamplesAndANewDatasetClearsTheParameters) {
  Open(VARNEL_TEST_DATA "/../examples/iris.fvm");
  ASSERT_EQ(Grid().GetExampleCount(), 150);
  PickEveryAttribute();
  QTimer::singleShot(0, [] {
    auto* form = qobject_cast<varnel::data::TFrmSelectActiveSampleForm*>(QApplication::activeModalWidget());
    if (!form) return;
    form->RgFMethod->button(TFrmSelectActiveSample::RandomSampling)->click();
    form->SpinPercent->setValue(50);
    form->accept();
  });
  Main().Action(TPalvornItem::SelectExamples)->trigger();
  EXPECT_EQ(PanelLines(Main().LstSelectedExamples()),
            (QStringList{"75 examples - learning set", "75 examples - idle"}));
  StartRun("0.1", "0.8", 3, 1);
  ASSERT_NE(WaitForTheViewer(), nullptr);
  EXPECT_EQ(PanelLines(Main().LstParameters()).size(), 4);

  QTimer::singleShot(0, [] {
    auto* form = qobject_cast<varnel::data::TFrmInsertForm*>(QApplication::activeModalWidget());
    if (!form) return;
    form->CountEdit()->setText(QStringLiteral("10"));
    form->TargetList()->setCurrentIndex(form->TargetList()->count() - 1);
    form->AfterButton()->setChecked(true);
    form->accept();
  });
  Editor().ItemAction(TEditorItem::AddExamples)->trigger();
  ASSERT_EQ(Grid().GetExampleCount(), 160);
  EXPECT_EQ(PanelLines(Main().LstSelectedExamples()), (QStringList{"0 examples - learning set", "0 examples - idle"}));
  const size_t viewers = Viewers().size();
  StartRun("0.1", "0.8", 3, 1);
  ASSERT_TRUE(WaitUntil([&] { return Viewers().size() > viewers; }));
  EXPECT_EQ(Grid().GetLearningExamples().Size(), 160);
  EXPECT_EQ(PanelLines(Main().LstSelectedExamples()),
            (QStringList{"160 examples - learning set", "0 examples - idle"}));

  Open(VARNEL_TEST_DATA "/weather.nominal.arff");
  EXPECT_TRUE(PanelLines(Main().LstParameters()).isEmpty());
  EXPECT_TRUE(PanelLines(Main().LstSelectedAttributes()).isEmpty());
}
